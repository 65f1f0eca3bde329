/*
 * Answers help requests given as a command number, a file text of the form file::topic>window, and
 * a data variant. htmlHelp splits the file text and handles close-all and text popups first. It
 * then turns a numbered context into a topic, finds or creates a HelpWindow through windowFor, and
 * routes the command to that window; keyword and link lookups go through lookUp. Open windows are
 * kept as guarded pointers in m_windows, and at most one TextPopup is kept in m_popup. chmViewer()
 * holds the single viewer; installHelpViewer registers it and records library paths in the machine
 * registry.
 */
#include "help/ChmViewer.h"

#include "help/ChmFile.h"
#include "help/HelpWindow.h"
#include "help/TextPopup.h"
#include "platform/MachineRegistry.h"
#include "platform/Prompter.h"

#include <QCursor>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTextBrowser>
#include <QTimer>
#include <QWhatsThis>
#include <QWidget>
#include <QWindow>
#include <chm_lib.h>
#include <dlfcn.h>

namespace {

// sendSystemCommand acts on this command number only and ignores every other.
constexpr int ContextHelpCommand = 61824;

// Byte strings from callers are read in the local eight-bit encoding, not as UTF-8; every text
// taken from request data passes through here.
QString fromEightBit(const QByteArray& text) {
    return QString::fromLocal8Bit(text);
}

// The help file text, split into the file, the topic after "::" and the window definition after ">".
struct Target {
    QString file;
    QString topic;
    QString definition;
};
// The window part is cut off first, after the last '>', and only it is trimmed; then the first
// "::" separates file from topic. Example: "a.chm::/p.htm>main" gives file "a.chm", topic "/p.htm"
// and definition "main", while "a.chm" alone leaves topic and definition empty.
Target splitTarget(const QString& text) {
    Target t;
    QString rest = text;
    const qsizetype window = rest.lastIndexOf(u'>');
    if (window >= 0) {
        t.definition = rest.mid(window + 1).trimmed();
        rest = rest.left(window);
    }
    const qsizetype inside = rest.indexOf(QStringLiteral("::"));
    if (inside >= 0) {
        t.topic = rest.mid(inside + 2);
        rest = rest.left(inside);
    }
    t.file = rest;
    return t;
}

// Zero means no widget. Otherwise the handle is widened through an unsigned 32-bit value, so a
// negative qint32 maps back to the same window id instead of being sign-extended.
QWidget* widgetOf(qint32 handle) {
    return handle ? QWidget::find(static_cast<WId>(static_cast<quint32>(handle))) : nullptr;
}

// A handle is the native window id cut to 32 bits, which widgetOf reverses; zero stands for no
// window and is also the failure result of the request methods.
qint32 handleOf(QWidget* w) {
    return w ? static_cast<qint32>(w->winId()) : 0;
}

// The text of a numbered entry of a popup text file: ".topic N" lines, each followed by its text.
QString popupEntry(const QByteArray& file, quint32 id) {
    QString out;
    bool inEntry = false;
    for (const QString& line : QString::fromUtf8(file).split(u'\n')) {
        const QString t = line.trimmed();
        if (t.startsWith(QStringLiteral(".topic"), Qt::CaseInsensitive)) {
            // The next ".topic" line ends the wanted entry, so only that entry's own lines are
            // collected.
            if (inEntry) break;
            bool ok = false;
            // An entry matches only when the number after ".topic" parses and equals id: with id
            // 12, ".topic 12" starts collecting and ".topic x" never does.
            inEntry = t.mid(6).trimmed().toUInt(&ok) == id && ok;
            continue;
        }
        // Lines are trimmed and joined with newlines, so blank lines inside the entry stay; the
        // final trim drops the leading and trailing ones.
        if (inEntry) out += (out.isEmpty() ? QString() : QStringLiteral("\n")) + line.trimmed();
    }
    return out.trimmed();
}

// The file a loaded library was read from, as its real name (with the full version).
QString libraryOf(const void* symbol) {
    Dl_info info{};
    // When dladdr cannot place the symbol in a loaded object, or gives no file name, the result is
    // empty.
    if (!dladdr(symbol, &info) || !info.dli_fname) return {};
    const QFileInfo file(QFile::decodeName(info.dli_fname));
    const QString real = file.canonicalFilePath();
    // The canonical path resolves symbolic links to the real file; when it cannot be resolved, the
    // absolute path is used instead.
    return real.isEmpty() ? file.absoluteFilePath() : real;
}

} // namespace

QList<HelpWindow*> ChmViewer::windows() const {
    QList<HelpWindow*> out;
    // The guarded pointers go null once a window is deleted, so only live windows are returned.
    for (const QPointer<HelpWindow>& w : m_windows)
        if (w) out.append(w);
    return out;
}

void ChmViewer::closeAll() {
    for (const QPointer<HelpWindow>& w : m_windows)
        if (w) w->close(); // each deletes itself
    // The list is emptied outright instead of waiting for each guarded pointer to go null.
    m_windows.clear();
    if (m_popup) m_popup->close();
}

HelpWindow* ChmViewer::windowFor(const QString& file, const QString& definition, qint32 owner) {
    // Files are compared by canonical path, so two spellings of the same file share their windows.
    const QString canonical = QFileInfo(file).canonicalFilePath();
    // Removing the entries of deleted windows keeps the list from growing as windows are closed.
    m_windows.removeAll(nullptr);
    HelpWindow* window = nullptr;
    for (HelpWindow* w : windows()) {
        if (QFileInfo(w->file().path()).canonicalFilePath() != canonical) continue;
        // No definition asked for is the file's default window.
        const QString wanted = definition.isEmpty() && w->file().window(w->file().defaultWindow())
                                   ? w->file().defaultWindow()
                                   : definition;
        // Definitions are compared without regard to case, and when several windows match, the
        // last one in the list is used.
        if (w->definition().compare(wanted, Qt::CaseInsensitive) == 0) window = w;
    }
    if (!window) {
        std::shared_ptr<const ChmFile> chm = ChmFile::open(file);
        if (!chm) {
            sayUnreadable(file);
            return nullptr;
        }
        // An empty definition falls back to the file's default window.
        QString def = definition.isEmpty() ? chm->defaultWindow() : definition;
        // A window the file does not define cannot be shown.
        if (!definition.isEmpty() && !chm->window(definition)) return nullptr;
        // When the default names no defined window, the window opens with an empty definition and
        // uses the file's own values.
        if (!chm->window(def)) def.clear();
        // The window shares ownership of the ChmFile, so the file stays open for as long as the
        // window lives.
        window = new HelpWindow(chm, def);
        m_windows.append(window);
    }
    // An ordinary window, over its owner when it has one; of the program's windows only the orbin is kept
    // above every other.
    if (QWidget* ownerWidget = widgetOf(owner)) {
        // winId() creates the native window, so windowHandle() exists before the transient parent
        // is set.
        window->winId();
        if (window->windowHandle() && ownerWidget->window()->windowHandle())
            window->windowHandle()->setTransientParent(ownerWidget->window()->windowHandle());
    }
    return window;
}

void ChmViewer::sayUnreadable(const QString& file) {
    // One request may call the viewer twice (a topic, then a lookup): one box is enough for it.
    if (m_saidUnreadable) return;
    m_saidUnreadable = true;
    prompter().messageBox(QStringLiteral("The help file ") + file +
                              QStringLiteral(" cannot be read: it is damaged, or it is no help file."),
                          Prompter::Buttons::OK, Prompter::Icon::Exclamation, QStringLiteral("Help"));
    // The flag is reset on the next turn of the event loop, so both calls of one request see it
    // set, but a later request can show the box again.
    QTimer::singleShot(0, [this] { m_saidUnreadable = false; });
}

qint32 ChmViewer::htmlHelp(qint32 owner, const QByteArray& fileText, int command, const hh::Data& data) {
    // Close-all needs no file, so it is answered before the file text is parsed.
    if (command == hh::CloseAll) {
        closeAll();
        return 0;
    }
    const Target target = splitTarget(fromEightBit(fileText));
    // A text popup is handled before the file check because its text can come in the data with no
    // file at all.
    if (command == hh::DisplayTextPopup) {
        const auto* record = std::get_if<hh::Popup>(&data);
        return record ? popUp(owner, target.file, target.topic, *record) : 0;
    }
    // Every other command needs an existing file; without one, 0 is returned and no window is
    // made.
    if (target.file.isEmpty() || !QFileInfo(target.file).isFile()) return 0;

    // A lookup by number needs its topic before a window is worth showing.
    QString topic = target.topic;
    if (command == hh::HelpContext) {
        const auto* id = std::get_if<qint64>(&data);
        std::unique_ptr<ChmFile> chm = ChmFile::open(target.file);
        // The id is mapped to a topic through a separately opened copy of the file. A missing id,
        // an unreadable file or an unmapped number gives an empty topic, and the request returns 0
        // without opening a window.
        topic = id && chm ? chm->topicOfId(*id) : QString();
        if (topic.isEmpty()) return 0;
    }

    HelpWindow* window = windowFor(target.file, target.definition, owner);
    if (!window) return 0;
    switch (command) {
    case hh::DisplayTopic: {
        // An address in the data overrides the topic from the file text; when neither is given,
        // the window's first topic is shown.
        if (const auto* address = std::get_if<QByteArray>(&data); address && !address->isEmpty())
            topic = fromEightBit(*address);
        if (topic.isEmpty())
            window->showFirstTopic();
        else
            window->showTopic(topic);
        break;
    }
    case hh::HelpContext:
        window->showTopic(topic);
        break;
    case hh::DisplayToc:
        // showFirstTopic does nothing when a page is already shown, so switching panes on an open
        // window keeps its page.
        window->showPane(HelpWindow::Pane::Contents);
        window->showFirstTopic();
        break;
    case hh::DisplayIndex:
        window->showPane(HelpWindow::Pane::Index);
        window->showFirstTopic();
        break;
    case hh::DisplaySearch: {
        window->showFirstTopic();
        const auto* query = std::get_if<hh::SearchQuery>(&data);
        if (query && !query->query.isEmpty())
            window->search(fromEightBit(query->query));
        else
            window->showPane(HelpWindow::Pane::Search);
        break;
    }
    case hh::KeywordLookup:
    case hh::ALinkLookup: {
        const auto* record = std::get_if<hh::LinkLookup>(&data);
        if (!record) return 0;
        // lookUp decides on its own whether to show the window, so this path returns before the
        // shared show steps at the end.
        return lookUp(window, *record, command == hh::ALinkLookup);
    }
    default:
        // Unknown commands return 0 without showing the window.
        return 0;
    }
    window->show();
    window->raise();
    window->activateWindow();
    return handleOf(window);
}

qint32 ChmViewer::lookUp(HelpWindow* window, const hh::LinkLookup& record, bool links) {
    const QStringList names = fromEightBit(record.keywords).split(u';', Qt::SkipEmptyParts);
    const QStringList topics = links ? window->linkTopics(names) : window->keywordTopics(names);
    // Visibility is noted before anything is shown, so a window that was opened only for this
    // lookup can be closed again on failure.
    const bool wasShown = window->isVisible();
    if (!topics.isEmpty()) {
        window->showTopic(topics.front());
        if (!links && !names.isEmpty()) {
            // The index stands at the keyword, so that the other topics it leads to are at hand.
            window->showPane(HelpWindow::Pane::Index);
            window->findInIndex(names.front().trimmed());
        }
    } else {
        // When nothing matches, the caller's message (if any) is shown first, followed by one
        // fallback: the given URL, else the index pane, else none.
        if (!record.msgText.isEmpty())
            prompter().messageBox(fromEightBit(record.msgText), Prompter::Buttons::OK,
                                  Prompter::Icon::Information, fromEightBit(record.msgTitle));
        if (!record.url.isEmpty()) {
            window->showTopic(fromEightBit(record.url));
        } else if (record.indexOnFail) {
            window->showPane(HelpWindow::Pane::Index);
            window->showFirstTopic();
        } else {
            // A window opened only for this lookup is closed and 0 is returned; a window already
            // on screen stays open and its handle is returned.
            if (!wasShown) window->close();
            return wasShown ? handleOf(window) : 0;
        }
    }
    window->show();
    window->raise();
    window->activateWindow();
    return handleOf(window);
}

qint32 ChmViewer::popUp(qint32, const QString& file, const QString& inner, const hh::Popup& record) {
    QString text = fromEightBit(record.text);
    // Text in the record wins. Only when it is empty is the numbered entry read from the file
    // named by inner inside the help file.
    if (text.isEmpty() && !file.isEmpty() && !inner.isEmpty()) {
        const std::unique_ptr<ChmFile> chm = ChmFile::open(file);
        if (const auto bytes = chm ? chm->read(inner) : std::nullopt)
            text = popupEntry(*bytes, record.idString);
    }
    if (text.isEmpty()) return 0;
    // Only one popup exists at a time, so the previous one is closed before the new one is made.
    if (m_popup) m_popup->close();
    TextPopup::Style style;
    style.textColor = record.textColor;
    style.backColor = record.backColor;
    style.font = fromEightBit(record.font);
    style.margins = QMargins(record.margins.left(), record.margins.top(), record.margins.right(),
                             record.margins.bottom());
    m_popup = new TextPopup(text, style);
    m_popup->popUpAt(record.pt);
    // The result is the popup's own handle; the owner argument is not used.
    return handleOf(m_popup);
}

QPoint ChmViewer::cursorPosition() {
    return QCursor::pos();
}

void ChmViewer::deleteSystemMenuCommand(qint32, int) {
    // The window manager draws the window menus here, and none of them has a jump-to-address command.
}

void ChmViewer::sendSystemCommand(qint32 window, int command) {
    // What's This mode starts only for this command on a window known to this process; any other
    // command or handle does nothing.
    if (command == ContextHelpCommand && widgetOf(window)) QWhatsThis::enterWhatsThisMode();
}

ChmViewer& chmViewer() {
    // The function-local static is created on first use and shared by every caller.
    static ChmViewer viewer;
    return viewer;
}

void installHelpViewer() {
    setHelpViewer(&chmViewer());
    // The viewer is the help file reader and the page component is the widget library that draws the
    // pages: their class entries name those libraries.
    MachineRegistry::provideKey(
        MachineRegistry::LocalMachine,
        QStringLiteral("SOFTWARE\\Classes\\TypeLib\\{ADB880A2-D8FF-11CF-9377-00AA003B7A11}"));
    // This class entry names the library that provides chm_open, found from that function's
    // address.
    MachineRegistry::provide(MachineRegistry::ClassesRoot,
                             QStringLiteral("CLSID\\{4662DAB0-D393-11D0-9A56-00C04FB68B66}\\InprocServer32"),
                             QString(), libraryOf(reinterpret_cast<const void*>(&chm_open)));
    // This entry names the library that holds QTextBrowser, found through its static meta-object.
    MachineRegistry::provide(MachineRegistry::ClassesRoot,
                             QStringLiteral("CLSID\\{0A89A860-D7B1-11CE-8350-444553540000}\\InProcServer32"),
                             QString(), libraryOf(&QTextBrowser::staticMetaObject));
}
