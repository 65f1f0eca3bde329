/*
 * Builds a meeting label's caption from its time and title, cuts the title to a count of graphemes
 * with an ellipsis, and picks one line or two by measured width. setMeeting stores the lines and
 * their size, which sizeHint reports, and paintEvent draws those lines itself, leaving drawing to
 * QLabel until a meeting is set.
 */
#include "orbin/MeetingLabel.h"

#include <QPainter>
#include <QTextBoundaryFinder>
#include <QTime>
#include <algorithm>

namespace {

// The first count characters of text as a reader counts them (a letter with its accents is one), or the
// whole text when it holds no more; cut tells which.
QString firstCharacters(const QString& text, int count, bool* cut) {
    QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, text);
    qsizetype end = 0;
    // Stops early when toNextBoundary gives -1; "abcdef" with count 3 ends at 3, below 6, so it is
    // cut to "abc".
    for (int n = 0; n < count && end >= 0 && end < text.size(); ++n)
        end = graphemes.toNextBoundary();
    *cut = end >= 0 && end < text.size();
    return *cut ? text.left(end) : text;
}

} // namespace

MeetingLabel::MeetingLabel(QWidget* parent) : QLabel(parent) {
    setTextFormat(Qt::PlainText);
    setContentsMargins(Margin, 0, Margin, 0);
}

void MeetingLabel::setMeeting(const QTime& time, const QString& title, int boxWidth) {
    const QString hour = QStringLiteral("%1:%2 -")
                             .arg(time.hour(), 2, 10, QLatin1Char('0'))
                             .arg(time.minute(), 2, 10, QLatin1Char('0'));
    bool cut = false;
    QString shown = firstCharacters(title, TitleCharacters, &cut);
    if (cut) shown += QChar(0x2026);
    const QFontMetrics fm(font());
    // A box no wider than both margins still gets a room of 1, so the caption then splits into two
    // lines.
    const int room = std::max(1, boxWidth - 2 * Margin);
    const QString oneLine = hour + QLatin1Char(' ') + shown;
    m_lines = fm.horizontalAdvance(oneLine) <= room ? QStringList{oneLine} : QStringList{hour, shown};
    setText(oneLine);
    setToolTip(cut ? title : QString());
    int width = 0;
    for (const QString& line : m_lines)
        width = std::max(width, fm.horizontalAdvance(line));
    // Height is one line spacing per line; width is the widest line plus both margins.
    m_textSize = QSize(width + 2 * Margin, static_cast<int>(m_lines.size()) * fm.lineSpacing());
}

void MeetingLabel::paintEvent(QPaintEvent* event) {
    if (m_lines.isEmpty()) {
        QLabel::paintEvent(event);
        return;
    }
    QPainter p(this);
    p.setFont(font());
    p.setPen(palette().color(QPalette::WindowText));
    const QFontMetrics fm(font());
    QRect line = contentsRect();
    line.setHeight(fm.lineSpacing());
    // Each rect is one line tall, so only horizontal alignment is kept and the text sits at its
    // top.
    const int align = static_cast<int>(alignment() & Qt::AlignHorizontal_Mask) | Qt::AlignTop;
    for (const QString& text : m_lines) {
        p.drawText(line, align, text);
        line.translate(0, fm.lineSpacing());
    }
}
