/*
 * Builds small help files with HelpFileMaker and opens them in a HelpWindow, or passes HTML
 * straight through pagebounds::bounded and lays the result out in a fresh QTextDocument to measure
 * it. measure walks frames to find table nesting and cell counts, and textShapeOf walks blocks and
 * fragments for list length, format runs, anchor names and word length. The Pages fixture keeps
 * one window per test; open creates it and TearDown deletes it and delivers deferred deletes.
 * seen() must come after showFirstTopic, because it processes events before grabbing the viewport.
 */
#include "help/ChmFile.h"
#include "help/HelpBrowser.h"
#include "help/HelpWindow.h"
#include "help/PageBounds.h"
#include "tests/help/HelpFileMaker.h"
#include "tests/support/TestEnv.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QImage>
#include <QListWidget>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextList>
#include <QTextTable>
#include <gtest/gtest.h>

// The pages of a help file as the viewer shows them: only from inside the file, and never a page that
// would hold the program up for seconds, however the file was made or damaged.

namespace {

// holdsColor compares exact pixel values, so this must stay distinct from Inside; the style sheet
// written in the first test uses the same value, #13579b.
const QColor Secret(0x13, 0x57, 0x9b); // the colour of the machine's own picture and style sheet
const QColor Inside(0x2e, 0x8b, 0x57); // the colour of the help file's picture

// Encodes a solid picture as PNG bytes in memory. PNG is lossless and Format_RGB32 has no alpha,
// so each decoded pixel compares equal to color.rgb() in holdsColor.
QByteArray png(int width, int height, const QColor& color) {
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(color);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// Writes a sitemap with one entry per page, in the order given, using the path both as the shown
// Name and as the Local target. Paths are inserted as they are, without escaping.
QByteArray contents(const QStringList& pages) {
    QByteArray hhc = "<UL>\n";
    for (const QString& p : pages)
        hhc += "<LI><OBJECT type=\"text/sitemap\"><param name=\"Name\" value=\"" + p.toUtf8() +
               "\"><param name=\"Local\" value=\"" + p.toUtf8() + "\"></OBJECT>\n";
    return hhc + "</UL>\n";
}

// One exactly matching pixel is enough to return true. Blended edge pixels do not match, which is
// why the test pictures are solid fills. An empty image returns false.
bool holdsColor(const QImage& image, const QColor& color) {
    const QRgb wanted = color.rgb();
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) == wanted) return true;
    return false;
}

// How a laid-out page is built: tables within tables, cells, and characters.
struct Shape {
    // A top-level table counts as 1, and each table inside a cell adds one.
    int tableDepth = 0;
    // Sums rows times columns over every table at every depth. It is 64-bit because one huge span
    // can exceed an int.
    qint64 cells = 0;
};
// Only a QTextTable adds a level; other frames are walked at the same depth. For example, three
// nested one-cell tables give tableDepth 3 and cells 3.
void measure(QTextFrame* frame, int depth, Shape& shape) {
    for (QTextFrame* child : frame->childFrames()) {
        if (auto* table = qobject_cast<QTextTable*>(child)) {
            shape.tableDepth = std::max(shape.tableDepth, depth + 1);
            shape.cells += qint64(table->rows()) * table->columns();
            measure(child, depth + 1, shape);
        } else {
            measure(child, depth, shape);
        }
    }
}
// The document has no parent and no resources, so the measure reflects only what Qt builds from
// the markup.
Shape shapeOf(const QString& html) {
    QTextDocument doc;
    doc.setHtml(html);
    Shape shape;
    measure(doc.rootFrame(), 0, shape);
    return shape;
}

// How the text of a laid-out page is built: its longest list, the most runs of one format in a paragraph,
// the names to jump to, and its longest word.
struct TextShape {
    // Every block of a list reports the same QTextList, so the maximum is that list's full item
    // count.
    qsizetype largestList = 0;
    // The largest number of fragments in one block, where a fragment is a run of one character
    // format.
    int mostRuns = 0;
    // A total over the whole document, not a count per block.
    qsizetype anchors = 0;
    qsizetype longestWord = 0;
};
TextShape textShapeOf(const QString& html) {
    QTextDocument doc;
    doc.setHtml(html);
    TextShape shape;
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) {
        if (b.textList()) shape.largestList = std::max<qsizetype>(shape.largestList, b.textList()->count());
        int runs = 0;
        // runs is incremented alongside the iterator, so it ends at the block's fragment count,
        // and 0 for an empty block.
        for (auto it = b.begin(); !it.atEnd(); ++it, ++runs)
            shape.anchors += it.fragment().charFormat().anchorNames().size();
        shape.mostRuns = std::max(shape.mostRuns, runs);
    }
    // Words are split at whitespace and at U+200B, the zero-width space, so a long run broken only
    // by zero-width spaces counts as short words. For example, "ab cd" gives a longest word of 2.
    qsizetype word = 0;
    for (const QChar c : doc.toPlainText()) {
        word = c.isSpace() || c == QChar(0x200b) ? 0 : word + 1;
        shape.longestWord = std::max(shape.longestWord, word);
    }
    return shape;
}

// Builds the large inputs below; a times of 0 or less gives an empty string.
QString repeated(const QString& text, int times) {
    QString out;
    for (int i = 0; i < times; ++i)
        out += text;
    return out;
}

class Pages : public ::testing::Test {
protected:
    // The window is deleted here. Delivering DeferredDelete afterwards also removes objects it
    // scheduled with deleteLater before the next test starts.
    void TearDown() override {
        delete window;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // Makes a help file of the pages (and pictures) and opens it in a window of the viewer.
    HelpWindow* open(const QList<std::pair<QString, QByteArray>>& files) {
        // Only .htm paths go into the contents. Pictures and other files are stored in the help
        // file but are not listed.
        HelpFileMaker maker;
        QStringList pages;
        for (const auto& [path, bytes] : files) {
            maker.add(path, bytes);
            if (path.endsWith(QStringLiteral(".htm"))) pages << path;
        }
        maker.add(QStringLiteral("contents.hhc"), contents(pages));
        const QString file = env.root() + QStringLiteral("made.chm");
        // EXPECT rather than ASSERT, because ASSERT_* can only return from a void function; the
        // null check below stops the test instead.
        EXPECT_TRUE(maker.write(file));
        std::shared_ptr<const ChmFile> chm = ChmFile::open(file);
        EXPECT_TRUE(chm);
        if (!chm) return nullptr;
        // This is stored in the member so TearDown deletes it; the fixture tracks one window.
        window = new HelpWindow(chm, QString());
        // A fixed size gives the viewport a known area to grab in seen().
        window->resize(800, 600);
        window->show();
        return window;
    }
    // Processing events first lets the page paint. Only the viewport is grabbed, so the colours of
    // the contents tree and buttons are left out.
    QImage seen() const {
        QCoreApplication::processEvents();
        return window->page()->viewport()->grab().toImage();
    }

    TestEnv env;
    HelpWindow* window = nullptr;
};

} // namespace

TEST_F(Pages, APageShowsPicturesAndStylesFromInsideTheHelpFileOnly) {
    // The machine's own picture and style sheet, each named every way a page could name it.
    const QString local = env.root() + QStringLiteral("local");
    QDir().mkpath(local);
    // picture.png exists only on disk here, not in the help file, so a lookup by relative name
    // beside the program would find this Secret picture.
    TestEnv::writeFile(local + QStringLiteral("/secret.png"), png(40, 30, Secret));
    TestEnv::writeFile(local + QStringLiteral("/picture.png"), png(40, 30, Secret));
    // Every colour here equals Secret, so applying the sheet anywhere would put Secret pixels in
    // the grab or in the text format.
    TestEnv::writeFile(local + QStringLiteral("/secret.css"),
                       "p { color: #13579b; background-color: #13579b } body { background-color: #13579b }");
    // The same directory is named two ways, as a file: URL and as a bare path.
    const QByteArray url = QUrl::fromLocalFile(local).toEncoded();
    const QByteArray path = local.toUtf8();
    // Secret files are referred to through link href, @import, body and table background, and img
    // src. An img path climbs with ../ segments. inside.png is the only picture the help file
    // holds that should decode; broken.png holds bytes that are not a picture.
    const QByteArray page = "<html><head>"
                            "<link rel=\"stylesheet\" type=\"text/css\" href=\"" +
                            url +
                            "/secret.css\">"
                            "<link rel=\"stylesheet\" type=\"text/css\" href=\"" +
                            path +
                            "/secret.css\">"
                            "<style>@import url(" +
                            url +
                            "/secret.css);</style></head>"
                            "<body background=\"" +
                            url +
                            "/secret.png\">"
                            "<p id=\"words\">Words of the page</p>"
                            "<table background=\"" +
                            path +
                            "/secret.png\"><tr><td>cell</td></tr></table>"
                            "<p><img src=\"" +
                            url + "/secret.png\"> <img src=\"" + path +
                            "/secret.png\"> "
                            "<img src=\"../../../../../../../../" +
                            path +
                            "/secret.png\"> "
                            "<img src=\"picture.png\"> <img src=\"images/inside.png\"> "
                            "<img src=\"images/broken.png\"></p></body></html>";
    HelpWindow* w = open({{QStringLiteral("local.htm"), page},
                          {QStringLiteral("images/inside.png"), png(40, 30, Inside)},
                          {QStringLiteral("images/broken.png"), "not a picture"}});
    ASSERT_TRUE(w);
    // A relative name that the file does not hold is not looked for beside the program either.
    const QString before = QDir::currentPath();
    // The current directory is moved to local so that a relative lookup on disk would hit
    // picture.png. It is restored right after the grab, with no assertion in between that could
    // skip the restore.
    QDir::setCurrent(local);
    w->showFirstTopic();
    const QImage image = seen();
    QDir::setCurrent(before);

    EXPECT_EQ(w->page()->topic(), QStringLiteral("/local.htm"));
    EXPECT_TRUE(w->page()->toPlainText().contains(QStringLiteral("Words of the page")));
    EXPECT_TRUE(holdsColor(image, Inside)) << "the help file's own picture is shown";
    EXPECT_FALSE(holdsColor(image, Secret)) << "a picture or style sheet of the machine is shown";
    QTextCursor words = w->page()->document()->find(QStringLiteral("Words"));
    ASSERT_FALSE(words.isNull());
    // The text format is checked directly as well, because antialiased glyphs may not leave an
    // exact Secret pixel for holdsColor to find.
    EXPECT_NE(words.charFormat().foreground().color(), Secret);
}

TEST_F(Pages, ThePicturesOfAPageAreKeptWithinBounds) {
    // Pictures of 36 megabytes each, once decoded (one of them named twice): the first is shown, the others
    // are marked missing.
    const QByteArray big = png(3000, 3000, Inside);
    HelpWindow* w =
        open({{QStringLiteral("big.htm"),
               "<p><img src=\"a.png\"><img src=\"b.png\"><img src=\"c.png\"><img src=\"A.PNG\"></p>"},
              {QStringLiteral("a.png"), big},
              {QStringLiteral("b.png"), big},
              {QStringLiteral("c.png"), big}});
    ASSERT_TRUE(w);
    w->showFirstTopic();
    QTextDocument* doc = w->page()->document();
    int shown = 0;
    // Each name is looked up in the document's resources. A picture that is missing or replaced is
    // null or of another size, so only full-width images count; A.PNG is a separate URL key from
    // a.png.
    for (const char* name : {"a.png", "b.png", "c.png", "A.PNG"})
        if (doc->resource(QTextDocument::ImageResource, QUrl(QString::fromLatin1(name)))
                .value<QImage>()
                .width() == 3000)
            ++shown;
    EXPECT_EQ(shown, 1);
}

TEST(PageBounds, TheHelpFilesOwnPagesAreShownAsWritten) {
    int pages = 0;
    // pages is incremented after each file. The lower bound below makes a wrong or empty
    // QV_HELP_SOURCES directory fail instead of passing with nothing checked.
    for (QDirIterator it(QStringLiteral(QV_HELP_SOURCES), {QStringLiteral("*.htm")}); it.hasNext(); ++pages) {
        QFile f(it.next());
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QString html = QString::fromUtf8(f.readAll());
        // bounded must return the very same string for a page that is within every bound.
        EXPECT_EQ(pagebounds::bounded(html), html) << it.filePath().toStdString();
    }
    EXPECT_GE(pages, 13);
    // Nor is a page of moderate size and shape changed: a table of a thousand cells, tables three deep,
    // a long page of paragraphs with pictures and a style.
    const QStringList kept{
        QStringLiteral("<table>") +
            repeated(QStringLiteral("<tr><td>name</td><td>what it does</td></tr>\n"), 500) +
            QStringLiteral("</table>"),
        QStringLiteral("<table><tr><td><table><tr><td><table><tr><td>deep</td></tr></table></td></tr></table>"
                       "</td></tr></table>"),
        QStringLiteral("<style>p { color: blue }</style>") +
            repeated(QStringLiteral("<p>A paragraph of words <img src=\"x.png\"> and more words.</p>\n"), 60),
        QStringLiteral("<p>a<p><b>b<p>c <ul><li>one<li>two</ul>") + repeated(QStringLiteral("<p>more"), 300),
        // A list of 300 items, a paragraph of 200 words in bold and 200 places to jump to, Hebrew and
        // English in one paragraph, an address of 300 characters.
        QStringLiteral("<ol>") + repeated(QStringLiteral("<li>an item</li>\n"), 300) +
            QStringLiteral("</ol>"),
        QStringLiteral("<p>") + repeated(QStringLiteral("<b>bold</b> and <a name=\"here\">plain</a> "), 200),
        QStringLiteral("<p>") + repeated(QStringLiteral("\u05e9\u05dc\u05d5\u05dd world 12, "), 200),
        QStringLiteral("<p>See <a href=\"https://example.org/") + QString(300, u'x') +
            QStringLiteral("\">the page</a>.</p>")};
    // The first 80 characters identify a failing case in the message.
    for (const QString& html : kept)
        EXPECT_EQ(pagebounds::bounded(html), html) << html.left(80).toStdString();
}

TEST(PageBounds, APageThatWouldHoldTheProgramUpIsShownSimplerAndReadable) {
    struct Case {
        const char* what;
        QString html;
        QString words; // still to be read
        // Whether the output must begin with the damaged-page notice. This is true unless a case
        // sets it false, as the row-group case does while its bounds are still checked.
        bool simpler = true;
    };
    // Sizes in the cases below: "word " is 5 characters × 2,000,000 = 10,000,000; colspan ×
    // rowspan is 100000 × 100000 = 10^10 per cell, which is why Shape counts cells in 64 bits.
    const QList<Case> cases{
        {"tables nested 40 deep",
         repeated(QStringLiteral("<table><tr><td>level "), 40) + QStringLiteral("deepest"),
         QStringLiteral("deepest")},
        {"nested tables, closed",
         repeated(QStringLiteral("<table border=1><tr><td>a</td><td>"), 20) + QStringLiteral("deepest") +
             repeated(QStringLiteral("</td></tr></table>"), 20),
         QStringLiteral("deepest")},
        {"rows without end",
         QStringLiteral("<table>") + repeated(QStringLiteral("<tr><td>a<td>b<td>c"), 10000) +
             QStringLiteral("last"),
         QStringLiteral("last")},
        {"spans of millions",
         QStringLiteral("<table>") +
             repeated(QStringLiteral("<tr><td colspan=100000 rowspan=\"100000\">x"), 100) +
             QStringLiteral("<tr><td>last"),
         QStringLiteral("last")},
        {"cells without rows or table", repeated(QStringLiteral("<td>cell "), 5000) + QStringLiteral("last"),
         QStringLiteral("last")},
        {"rows closed by their row group",
         repeated(QStringLiteral("<table><tbody><tr></tbody><td>x"), 30) + QStringLiteral("last"),
         QStringLiteral("last"), false},
        {"ten megabytes", QStringLiteral("<p>") + repeated(QStringLiteral("word "), 2'000'000),
         QStringLiteral("word word")},
        {"elements 30 000 deep", repeated(QStringLiteral("<div>"), 30000) + QStringLiteral("deepest"),
         QStringLiteral("deepest")},
        {"pictures in a long paragraph",
         QStringLiteral("<p>") + repeated(QStringLiteral("a <img src=\"x.png\" align=left> "), 5000) +
             QStringLiteral("last"),
         QStringLiteral("last")},
        {"style rules times elements",
         QStringLiteral("<style>") + repeated(QStringLiteral("*{color:red}"), 5000) +
             QStringLiteral("</style>") + repeated(QStringLiteral("<b>x</b>"), 10000) +
             QStringLiteral("last"),
         QStringLiteral("last")},
        {"names Qt reads otherwise",
         QStringLiteral("<table>") + repeated(QStringLiteral("<\"table\"><t&#114;><td>x"), 40) +
             QStringLiteral("last"),
         QStringLiteral("last")},
    };
    for (const Case& c : cases) {
        // Each output is checked against the same limits whatever it was cut from: table depth,
        // cells, characters, pictures, and whether its words are still readable.
        const QString out = pagebounds::bounded(c.html);
        const Shape shape = shapeOf(out);
        EXPECT_LE(shape.tableDepth, 9) << c.what;
        EXPECT_LE(shape.cells, 10000) << c.what;
        // out.size() counts QChars, so the limit is 400 × 1024 = 409,600 characters, not bytes.
        EXPECT_LE(out.size(), 400 * 1024) << c.what;
        QTextDocument doc;
        doc.setHtml(out);
        // The words passed in are taken from the end or the depths of the input, so they show that
        // the tail was kept rather than dropped.
        EXPECT_TRUE(doc.toPlainText().contains(c.words)) << c.what;
        EXPECT_EQ(doc.toPlainText().startsWith(QStringLiteral("This page of the help file is damaged")),
                  c.simpler)
            << c.what;
        // Image fragments are counted across all blocks; the limit of 64 covers the whole page.
        int pictures = 0;
        for (QTextBlock b = doc.begin(); b.isValid(); b = b.next())
            for (auto it = b.begin(); !it.atEnd(); ++it)
                if (it.fragment().charFormat().isImageFormat()) ++pictures;
        EXPECT_LE(pictures, 64) << c.what;
    }
}

TEST(PageBounds, APageThatWouldTakeSecondsToLayOutIsCutDownToWhatLaysOutAtOnce) {
    struct Case {
        const char* what;
        QString html;
        QString words; // still to be read
        QString gone;  // cut off with the rest of the page
    };
    // Builds 10,000 anchors with distinct names n0 to n9999, each in its own fragment, far above
    // the limit of 1000 names.
    QString anchors = QStringLiteral("<p>");
    for (int i = 0; i < 10000; ++i)
        anchors += QStringLiteral("<a name=\"n%1\">x</a>").arg(i);
    const QList<Case> cases{
        {"50 000 list items in a page of 200 KB",
         QStringLiteral("<ul>") + repeated(QStringLiteral("<li>x"), 50000) + QStringLiteral("<li>last</ul>"),
         QStringLiteral("last"),
         {}},
        {"Hebrew and Latin changing at each letter",
         QStringLiteral("<p>first ") + repeated(QStringLiteral("\u05e9a"), 128000) + QStringLiteral(" last"),
         QStringLiteral("first"), QStringLiteral("last")},
        {"long runs of bold",
         QStringLiteral("<p>") + repeated(QStringLiteral("<b>x</b>y"), 28000) + "last",
         QStringLiteral("last"),
         {}},
        {"one word of 250 000 characters",
         QStringLiteral("<p>") + QString(250000, u'x') + " last",
         QStringLiteral("last"),
         {}},
        {"runs of places to jump to",
         anchors + QStringLiteral("<span id=\"s\">last</span>"),
         QStringLiteral("last"),
         {}},
    };
    // Unlike the cases above, every case here must carry the damaged-page notice, since each one
    // is cut.
    for (const Case& c : cases) {
        const QString out = pagebounds::bounded(c.html);
        const TextShape shape = textShapeOf(out);
        EXPECT_LE(shape.largestList, 1000) << c.what;
        EXPECT_LE(shape.mostRuns, 5000) << c.what;
        EXPECT_LE(shape.anchors, 1000) << c.what;
        EXPECT_LE(shape.longestWord, 1000) << c.what;
        QTextDocument doc;
        doc.setHtml(out);
        const QString text = doc.toPlainText();
        EXPECT_TRUE(text.startsWith(QStringLiteral("This page of the help file is damaged"))) << c.what;
        EXPECT_TRUE(text.contains(c.words)) << c.what;
        // An empty gone means the case keeps its end, so there is nothing to check as removed.
        if (!c.gone.isEmpty()) {
            EXPECT_FALSE(text.contains(c.gone)) << c.what;
        }
    }
}

TEST_F(Pages, ADamagedPageIsShownSimplerInTheViewerAndItsWordsAreFound) {
    // Deep enough to take seconds here without the bound, and hours at twice the depth.
    const QByteArray nested =
        (repeated(QStringLiteral("<table><tr><td>level "), 18) + QStringLiteral("the deepest words"))
            .toUtf8();
    HelpWindow* w = open({{QStringLiteral("nested.htm"), nested}});
    ASSERT_TRUE(w);
    w->showFirstTopic();
    EXPECT_EQ(w->page()->topic(), QStringLiteral("/nested.htm"));
    // Measures the viewer's own document, so the table bound is shown to apply on the path from
    // help file to page and not only in pagebounds.
    Shape shape;
    measure(w->page()->document()->rootFrame(), 0, shape);
    EXPECT_LE(shape.tableDepth, 9);
    EXPECT_TRUE(w->page()->toPlainText().contains(QStringLiteral("the deepest words")));
    w->search(QStringLiteral("deepest words"));
    // Exactly one result means the page is indexed for search, and its deepest words still count
    // after the page is made simpler.
    ASSERT_EQ(w->searchResults()->count(), 1);
}
