/*
 * Reads and rewrites a per-user INI file as a list of Line records, each keeping its raw bytes
 * beside the section, name or value parsed from them. Every query calls readLines afresh, so
 * nothing is cached and each call sees the file as it stands now. A file that cannot be read
 * counts as empty for reading but stops any write. setValue and removeValue edit the list in
 * memory, and writeLines joins the raw bytes back with line feeds and replaces the file through
 * atomicfile, as the owner's alone when the General section holds a non-empty password.
 * decodeValue reads back what encodeValue writes, and leaves hand-written text that does not
 * follow its escapes as it stands.
 */
#include "platform/IniStore.h"

#include "platform/AppPaths.h"
#include "platform/AtomicFile.h"
#include "platform/OwnFile.h"
#include "platform/TextDecoding.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <algorithm>
#include <fcntl.h>
#include <iterator>
#include <sys/stat.h>

namespace {

// Every section and name comparison goes through here, so "general" and "General" are one section.
bool sameName(const QString& a, const QString& b) {
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// Blanks at either end would be lost to the trimming that decodeValue and parseLine do, and a
// leading quote would be read as a quoted value. Control characters include line breaks, which
// would split the line. An empty value is stored as nothing after "=".
bool needsQuotes(const QString& v) {
    if (v.isEmpty()) return false;
    if (v.front().isSpace() || v.back().isSpace() || v.front() == u'"') return true;
    for (QChar c : v)
        if (c.unicode() < 0x20 || c.unicode() == 0x7f) return true;
    return false;
}

// The escapes of a quoted value: each character written as a backslash and a letter, both ways.
struct Escape {
    char16_t character;
    char16_t letter;
};
// Each character and each letter appears once, so a lookup either way finds at most one entry.
constexpr Escape Escapes[] = {{u'\\', u'\\'}, {u'"', u'"'}, {u'\n', u'n'}, {u'\r', u'r'}, {u'\t', u't'}};

} // namespace

IniStore::IniStore(QString path) : m_path(std::move(path)) {}

// XDG_CONFIG_HOME counts only when it is an absolute path; a relative one falls back to ".config"
// in the home folder, as when it is unset.
QString IniStore::defaultPath() {
    const QString overridden = environmentPath("QUORVANE_SETTINGS_FILE");
    if (!overridden.isEmpty()) return overridden;
    QString base = environmentPath("XDG_CONFIG_HOME");
    if (base.isEmpty() || !QDir::isAbsolutePath(base)) base = homeFolder() + QStringLiteral("/.config");
    return base + QStringLiteral("/Quorvane/Quorvane.ini");
}

QString IniStore::machineSettingsPath() {
    const QString overridden = environmentPath("QUORVANE_MACHINE_SETTINGS_FILE");
    if (!overridden.isEmpty()) return overridden;
    // When the user's store is moved by its environment variable, Machine.ini follows it into that
    // file's folder.
    return QFileInfo(defaultPath()).absolutePath() + QStringLiteral("/Machine.ini");
}

QString IniStore::encodeValue(const QString& value) {
    if (!needsQuotes(value)) return value;
    QString out = QStringLiteral("\"");
    for (QChar c : value) {
        // The table's escapes come first, other control characters become \x and two hex digits,
        // and anything else is copied as is. For example, a tab between a and b, then a space, is
        // stored as "a\tb " in quotes.
        const auto escape = std::find_if(std::begin(Escapes), std::end(Escapes),
                                         [c](const Escape& e) { return e.character == c.unicode(); });
        if (escape != std::end(Escapes)) {
            out += u'\\';
            out += QChar(escape->letter);
        } else if (c.unicode() < 0x20 || c.unicode() == 0x7f) {
            // Width 2, base 16, padded with '0': code 0x07 gives \x07, and 0x7f gives \x7f.
            out += QStringLiteral("\\x%1").arg(c.unicode(), 2, 16, QLatin1Char('0'));
        } else {
            out += c;
        }
    }
    out += u'"';
    return out;
}

QString IniStore::decodeValue(const QString& stored) {
    const QString t = stored.trimmed();
    // The text is trimmed first, so an unquoted value loses its outer blanks. A lone quote, or a
    // text not both opened and closed by quotes, comes back trimmed but otherwise unchanged.
    if (t.size() < 2 || t.front() != u'"' || t.back() != u'"') return t;
    QString out;
    const qsizetype end = t.size() - 1; // the closing quote
    for (qsizetype i = 1; i < end; ++i) {
        const QChar c = t[i];
        // The whole trimmed text is returned, its outer quotes included.
        if (c == u'"') return t; // an unescaped quote inside: not ours, keep the text as it stands
        // A backslash just before the closing quote has no letter after it and is kept as a plain
        // character.
        if (c != u'\\' || i + 1 >= end) {
            out += c;
            continue;
        }
        // A backslash that starts no escape of ours (a folder written by hand, "C:\Users\me") stays.
        const char16_t letter = t[i + 1].unicode();
        const auto escape = std::find_if(std::begin(Escapes), std::end(Escapes),
                                         [letter](const Escape& e) { return e.letter == letter; });
        if (escape != std::end(Escapes)) {
            out += QChar(escape->character);
            ++i;
            continue;
        }
        bool ok = false;
        // \x counts only with two characters left before the closing quote that read as hex.
        // "\xg1" fails, so the backslash is kept, and x, g and 1 follow as plain characters.
        const int code = letter == u'x' && i + 3 < end ? t.mid(i + 2, 2).toInt(&ok, 16) : 0;
        if (!ok) {
            out += c;
            continue;
        }
        out += QChar(code);
        // Steps past the x and both digits; the loop's ++i then moves past the last digit.
        i += 3;
    }
    return out;
}

IniStore::Line IniStore::parseLine(const QByteArray& raw) {
    Line line;
    line.raw = raw;
    QByteArray bytes = raw;
    // The carriage return is dropped only for parsing. raw keeps it, so a CRLF file is written
    // back with its line endings as they were.
    if (bytes.endsWith('\r')) bytes.chop(1);
    const QString text = QString::fromUtf8(textdecoding::toValidUtf8(bytes));
    const QString t = text.trimmed();
    // A line that starts with "[" is never an entry, even if it holds "=". It is a header only if
    // a "]" follows, and anything after the first "]" is ignored.
    if (t.startsWith(u'[')) {
        const qsizetype close = t.indexOf(u']');
        if (close > 0) {
            line.kind = Line::Section;
            line.section = t.mid(1, close - 1).trimmed();
        }
        return line;
    }
    if (t.startsWith(u';') || t.startsWith(u'#')) return line;
    // Only the first "=" splits the line, so a value may itself hold "=". A line with an empty
    // name stays Other.
    const qsizetype eq = text.indexOf(u'=');
    if (eq < 0) return line;
    const QString name = text.left(eq).trimmed();
    if (name.isEmpty()) return line;
    line.kind = Line::Entry;
    line.name = name;
    line.value = decodeValue(text.mid(eq + 1));
    return line;
}

std::optional<QList<IniStore::Line>> IniStore::readLines() const {
    QList<Line> lines;
    // Only a regular file is read (a pipe in its place would hold the start up for good).
    const ownfile::Contents file = ownfile::read(m_path);
    // A missing file is an empty store; every other refusal from ownfile::read makes the whole
    // store unreadable.
    if (file.refusal == ownfile::Refusal::Missing) return lines;
    if (!file.ok()) return std::nullopt;
    const QByteArray& all = file.bytes;
    if (all.isEmpty()) return lines;
    qsizetype start = 0;
    // A final line feed adds no empty line: "a\nb\n" gives two lines, and "a\n\nb" gives three
    // with an empty one between.
    while (start < all.size()) {
        qsizetype nl = all.indexOf('\n', start);
        if (nl < 0) nl = all.size();
        lines.append(parseLine(all.mid(start, nl - start)));
        start = nl + 1;
    }
    return lines;
}

std::optional<QString> IniStore::value(const QString& section, const QString& name) const {
    bool inSection = false;
    // Entries before the first header belong to no section. Where a section appears twice, the
    // first matching name in file order wins.
    for (const Line& l : readLines().value_or(QList<Line>())) {
        if (l.kind == Line::Section)
            inSection = sameName(l.section, section);
        else if (inSection && l.kind == Line::Entry && sameName(l.name, name))
            return l.value;
    }
    return std::nullopt;
}

QList<QPair<QString, QString>> IniStore::sectionValues(const QString& section) const {
    QList<QPair<QString, QString>> out;
    bool inSection = false;
    for (const Line& l : readLines().value_or(QList<Line>())) {
        if (l.kind == Line::Section) {
            inSection = sameName(l.section, section);
        } else if (inSection && l.kind == Line::Entry) {
            // Repeated headers of a section are merged, and a name's first value wins, as in
            // value().
            const bool seen = std::any_of(out.cbegin(), out.cend(),
                                          [&](const auto& p) { return sameName(p.first, l.name); });
            if (!seen) out.append({l.name, l.value});
        }
    }
    return out;
}

bool IniStore::setValue(const QString& section, const QString& name, const QString& value) {
    // A name is refused when it could not be read back as written: outer blanks are trimmed on
    // reading, and "=", "[", ";" or "#" would change how the line parses. A section name may hold
    // "=", but not "]".
    auto badName = [](const QString& n, bool isSection) {
        if (n.isEmpty() || n.trimmed() != n) return true;
        if (n.contains(u'\n') || n.contains(u'\r')) return true;
        if (isSection) return n.contains(u']');
        return n.contains(u'=') || n.startsWith(u'[') || n.startsWith(u';') || n.startsWith(u'#');
    };
    if (badName(section, true) || badName(name, false)) return false;

    // A store that is there but cannot be read is never written over with the one value.
    const std::optional<QList<Line>> read = readLines();
    // An unreadable file returns here, before anything is written.
    if (!read) return false;
    QList<Line> lines = *read;
    const QByteArray newEntry = (name + u'=' + encodeValue(value)).toUtf8();
    qsizetype sectionHeader = -1; // first header of the section
    qsizetype lastOfSection = -1; // last non-blank line of the section's first block
    bool inSection = false;
    bool inFirstBlock = false;
    bool done = false;
    // The loop stops at the first entry with that name in any block of the section, the one
    // value() reads. Other copies stay as they are.
    for (qsizetype i = 0; i < lines.size() && !done; ++i) {
        Line& l = lines[i];
        if (l.kind == Line::Section) {
            inSection = sameName(l.section, section);
            // Only the first header of the section opens the block where a new entry goes; later
            // repeats are still searched for the name.
            inFirstBlock = inSection && sectionHeader < 0;
            if (inFirstBlock) sectionHeader = lastOfSection = i;
            continue;
        }
        if (!inSection) continue;
        if (l.kind == Line::Entry && sameName(l.name, name)) {
            const bool crlf = l.raw.endsWith('\r');
            // The old line keeps its spelling of the name and its carriage return, and only the
            // value is re-encoded.
            l.raw = (l.name + u'=' + encodeValue(value)).toUtf8() + (crlf ? "\r" : "");
            l.value = value;
            done = true;
        } else if (inFirstBlock && !l.raw.trimmed().isEmpty()) {
            // Blank lines are skipped, so a new entry goes after the section's last non-blank line
            // and before the blanks that set off the next section. With "[A]", "x=1", "", "[B]",
            // it goes at index 2.
            lastOfSection = i;
        }
    }
    if (!done) {
        Line entry;
        entry.raw = newEntry;
        entry.kind = Line::Entry;
        entry.name = name;
        entry.value = value;
        if (sectionHeader >= 0) {
            lines.insert(lastOfSection + 1, entry);
        } else {
            // A new section goes at the end, after one blank line, unless the file is empty or
            // already ends blank.
            if (!lines.isEmpty() && !lines.back().raw.trimmed().isEmpty()) lines.append(Line{});
            Line header;
            header.raw = '[' + section.toUtf8() + ']';
            header.kind = Line::Section;
            header.section = section;
            lines.append(header);
            lines.append(entry);
        }
    }

    return writeLines(lines);
}

bool IniStore::removeValue(const QString& section, const QString& name) {
    const std::optional<QList<Line>> read = readLines();
    if (!read) return false;
    QList<Line> lines;
    bool inSection = false;
    for (const Line& l : *read) {
        if (l.kind == Line::Section) inSection = sameName(l.section, section);
        if (!(inSection && l.kind == Line::Entry && sameName(l.name, name))) lines.append(l);
    }
    // Nothing matched, so the file is not rewritten and its identity and mode stay.
    if (lines.size() == read->size()) return true;
    return writeLines(lines);
}

QStringList IniStore::sectionNames() const {
    QStringList out;
    for (const Line& l : readLines().value_or(QList<Line>()))
        if (l.kind == Line::Section && !out.contains(l.section, Qt::CaseInsensitive)) out.append(l.section);
    return out;
}

bool IniStore::hasSection(const QString& section) const {
    return sectionNames().contains(section, Qt::CaseInsensitive);
}

bool IniStore::holdsPassword(const QList<Line>& lines) {
    bool inGeneral = false;
    for (const Line& l : lines) {
        // Only a non-empty "password" entry in the General section counts, matched without regard
        // to case.
        if (l.kind == Line::Section) inGeneral = sameName(l.section, QStringLiteral("General"));
        if (inGeneral && l.kind == Line::Entry && sameName(l.name, QStringLiteral("password")) &&
            !l.value.isEmpty())
            return true;
    }
    return false;
}

void IniStore::keepPasswordPrivate() const {
    const std::optional<QList<Line>> lines = readLines();
    if (!lines || !holdsPassword(*lines)) return;
    const ownfile::Opened file = ownfile::openInPlace(m_path, O_RDONLY);
    // The mode is changed on the open file in place, and only when group or other bits are set.
    // Changing a mode needs ownership, not write access, so a read-only descriptor is enough.
    if (file && (file.status().st_mode & 077) != 0) ::fchmod(file.fd(), 0600);
}

bool IniStore::writeLines(const QList<Line>& lines) {
    QByteArray out;
    for (const Line& l : lines) {
        // Every line gets a line feed, the last included, so a file without a final one gains it
        // when rewritten.
        out += l.raw;
        out += '\n';
    }
    // A store that holds the start-up password is the user's alone, whatever mode it was given.
    const bool password = holdsPassword(lines);
    // Any exception from atomicfile::write becomes false, and the file stays as it was before.
    try {
        atomicfile::write(m_path, out, password ? atomicfile::Access::Private : atomicfile::Access::Kept);
    } catch (const std::exception&) {
        return false;
    }
    return true;
}

bool IniStore::isReadable() const {
    return readLines().has_value();
}

bool IniStore::removeAll() {
    // A missing file counts as already removed.
    if (!QFile::exists(m_path)) return true;
    return QFile::remove(m_path);
}
