#include "help/Sitemap.h"

#include <QRegularExpression>
#include <QTextDocumentFragment>

namespace {

constexpr int MostLevels = 32;
// The contents and the index are lists that the viewer fills and lays out in the event loop: 500 000
// entries took 6.2 s and 630 MB as the contents and 74 s as the index; bounded, 0.2 s and 80 MB. Each
// name is laid out whole for its width: 100 names of 100 000 characters took 3.2 s, 0.2 s bounded. Both
// lists full, 20 000 entries of 128 characters each: 0.7 s.
constexpr int MostEntries = 20'000;
constexpr qsizetype MostNameChars = 128;
const QString LeftOut =
    QStringLiteral("(The rest is left out: this list of the help file is damaged or too large.)");

bool isAsciiLetter(QChar c) {
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}

struct Tag {
    bool closing = false;
    QString name; // in lower case
    QString attributes;
};

// Calls visit with each tag of an HTML text, in order, until it answers false; comments are passed over.
// Read in one pass: a pattern that looks for the end of each tag anew took minutes over a damaged file of a
// few hundred "<a " without a '>'.
template <class Visit> void forEachTag(const QString& html, Visit visit) {
    bool commentsEnd = true; // whether a "-->" is still ahead
    for (qsizetype at = html.indexOf(u'<'); at >= 0; at = html.indexOf(u'<', at + 1)) {
        if (commentsEnd && QStringView(html).mid(at).startsWith(u"<!--")) {
            const qsizetype end = html.indexOf(QStringLiteral("-->"), at + 4);
            if (end >= 0) {
                at = end + 2;
                continue;
            }
            commentsEnd = false;
        }
        qsizetype p = at + 1;
        const auto skipSpace = [&] {
            while (p < html.size() && html[p].isSpace())
                ++p;
        };
        skipSpace();
        const bool closing = p < html.size() && html[p] == u'/';
        if (closing) {
            ++p;
            skipSpace();
        }
        const qsizetype nameAt = p;
        if (p >= html.size() || !isAsciiLetter(html[p])) continue;
        while (p < html.size() && (isAsciiLetter(html[p]) || (html[p] >= u'0' && html[p] <= u'9')))
            ++p;
        const qsizetype end = html.indexOf(u'>', p);
        if (end < 0) break; // no tag can end after this
        if (!visit(Tag{closing, html.mid(nameAt, p - nameAt).toLower(), html.mid(p, end - p)})) return;
        at = end;
    }
}

QString unescape(const QString& text) {
    if (!text.contains(u'&')) return text;
    return QTextDocumentFragment::fromHtml(
               text.toHtmlEscaped().replace(QStringLiteral("&amp;"), QStringLiteral("&")))
        .toPlainText();
}

QString attribute(const QString& attributes, const QString& name) {
    static const QRegularExpression attr(
        QStringLiteral(R"re(([A-Za-z_:][-A-Za-z0-9_:.]*)\s*=\s*(?:"([^"]*)"|'([^']*)'|([^\s"'>]+)))re"));
    for (auto it = attr.globalMatch(attributes); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        if (m.captured(1).compare(name, Qt::CaseInsensitive) != 0) continue;
        for (int g = 2; g <= 4; ++g)
            if (m.capturedStart(g) >= 0) return unescape(m.captured(g));
    }
    return {};
}

QString decode(const QByteArray& html) {
    return QString::fromUtf8(html);
}

} // namespace

QList<SitemapEntry> sitemap::parse(const QByteArray& bytes) {
    QList<SitemapEntry> root;
    // The lists being filled, outermost first; a nested list belongs to the last entry of the list around
    // it.
    QList<QList<SitemapEntry>*> open{&root};
    QList<bool> nests{false}; // whether each of them hangs on an entry, one level deeper
    int levels = 0;
    std::optional<SitemapEntry> entry;
    int depth = 0; // lists opened, including any that hold no entry yet
    int entries = 0;
    bool cut = bytes.size() >= MostBytes;
    forEachTag(decode(bytes), [&](const Tag& t) {
        if (t.name == QStringLiteral("ul")) {
            if (!t.closing) {
                ++depth;
                // Lists nested deeper than any reader could follow keep their entries at the deepest level.
                if (depth > 1 && levels < MostLevels) {
                    QList<SitemapEntry>* around = open.back();
                    if (!around->isEmpty()) {
                        open.append(&around->back().children);
                        nests.append(true);
                        ++levels;
                        return true;
                    }
                }
                open.append(open.back()); // a list with no entry to hang on: its entries stay at this level
                nests.append(false);
            } else if (depth > 0) {
                --depth;
                if (open.size() > 1) {
                    open.removeLast();
                    if (nests.takeLast()) --levels;
                }
            }
        } else if (t.name == QStringLiteral("object")) {
            if (!t.closing) {
                if (attribute(t.attributes, QStringLiteral("type"))
                        .compare(QStringLiteral("text/sitemap"), Qt::CaseInsensitive) == 0)
                    entry.emplace();
            } else if (entry) {
                if (!entry->name.isEmpty() || !entry->topics.isEmpty()) {
                    if (++entries > MostEntries) {
                        cut = true;
                        return false;
                    }
                    open.back()->append(*entry);
                }
                entry.reset();
            }
        } else if (t.name == QStringLiteral("param") && entry) {
            const QString name = attribute(t.attributes, QStringLiteral("name"));
            const QString value = attribute(t.attributes, QStringLiteral("value"));
            if (name.compare(QStringLiteral("Name"), Qt::CaseInsensitive) == 0 && entry->name.isEmpty())
                entry->name = value.left(MostNameChars);
            else if (name.compare(QStringLiteral("Local"), Qt::CaseInsensitive) == 0 && !value.isEmpty())
                entry->topics.append(value);
        }
        return true;
    });
    if (cut) root.append(SitemapEntry{LeftOut, {}, {}});
    return root;
}

QStringList sitemap::linkNames(const QByteArray& bytes) {
    QStringList out;
    forEachTag(decode(bytes), [&](const Tag& t) {
        if (t.closing || t.name != QStringLiteral("param")) return true;
        if (attribute(t.attributes, QStringLiteral("name"))
                .compare(QStringLiteral("ALink Name"), Qt::CaseInsensitive) != 0)
            return true;
        for (const QString& n :
             attribute(t.attributes, QStringLiteral("value")).split(u';', Qt::SkipEmptyParts))
            if (!n.trimmed().isEmpty()) out.append(n.trimmed());
        return true;
    });
    return out;
}

QString sitemap::pageTitle(const QByteArray& bytes) {
    static const QRegularExpression title(QStringLiteral(R"(<title[^>]*>(.*?)</title>)"),
                                          QRegularExpression::CaseInsensitiveOption |
                                              QRegularExpression::DotMatchesEverythingOption);
    const QRegularExpressionMatch m = title.match(decode(bytes));
    return m.hasMatch() ? unescape(m.captured(1).simplified()) : QString();
}
