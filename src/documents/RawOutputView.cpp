/*
 * Draws the visible lines of a shared output and keeps a selection over it as two offsets into its
 * text, an anchor and a caret. Mouse points become a line and column and then an offset; these and
 * the moves made by keys reach moveCaret, which scrolls the caret into view and requests a
 * repaint. Painting takes its origin from the scroll bars, the vertical one counting lines and the
 * horizontal one pixels. The methods rely on an output being set, which the constructor sees to,
 * and on a line index with at least one line.
 */
#include "RawOutputView.h"

#include "TextSearch.h"

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QPainter>
#include <QScrollBar>
#include <algorithm>

namespace {

constexpr int kMargin = 4; // pixels left of the text, as a text pane keeps
constexpr qsizetype kFindPiece = 1 << 20;

} // namespace

RawOutputView::RawOutputView(QWidget *parent) : QAbstractScrollArea(parent)
{
    setFocusPolicy(Qt::StrongFocus);
    viewport()->setCursor(Qt::IBeamCursor);
    viewport()->setBackgroundRole(QPalette::Base);
    // paintEvent draws only text, selection and caret, so the viewport has to fill its own
    // background.
    viewport()->setAutoFillBackground(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // Makes m_output non-null from the start; the other methods dereference it without a test.
    setOutput(nullptr);
}

void RawOutputView::setOutput(SharedOutput output)
{
    m_output = output ? std::move(output) : indexOutput(QString());
    m_anchor = m_caret = 0;
    // The widest line is looked for by its length, and measured once it is drawn.
    qsizetype longest = 0, longestLine = 0;
    const qsizetype n = lineCount();
    // Lengths are differences of neighbouring line starts, so they include the line end, and the
    // last line, which has no successor, is left out. If that line is the widest, paintEvent finds
    // out when it draws it.
    for (qsizetype i = 0; i + 1 < n; ++i) {
        const qsizetype len = qsizetype(m_output->viewLines[std::size_t(i + 1)] - m_output->viewLines[std::size_t(i)]);
        if (len > longest) {
            longest = len;
            longestLine = i;
        }
    }
    m_widest = n > 0 ? fontMetrics().horizontalAdvance(line(n > 1 ? longestLine : 0).toString()) : 0;
    verticalScrollBar()->setValue(0);
    horizontalScrollBar()->setValue(0);
    updateScrollBars();
    viewport()->update();
    emit textChanged();
}

void RawOutputView::setPlainText(const QString &text)
{
    setOutput(indexOutput(text));
}

QString RawOutputView::toPlainText() const
{
    QString out;
    out.reserve(m_output->text.size());
    const qsizetype n = lineCount();
    for (qsizetype i = 0; i < n; ++i) {
        if (i > 0)
            out += u'\n';
        out += line(i);
    }
    return out;
}

bool RawOutputView::isEmpty() const
{
    return m_output->text.isEmpty();
}

int RawOutputView::lineCount() const
{
    return int(m_output->viewLines.size());
}

qsizetype RawOutputView::textLength() const
{
    return m_output->text.size();
}

qsizetype RawOutputView::selectionStart() const
{
    // The caret stands before the anchor after an upward drag, so the lower of the two is the
    // start.
    return std::min(m_anchor, m_caret);
}

qsizetype RawOutputView::selectionLength() const
{
    return std::max(m_anchor, m_caret) - selectionStart();
}

QString RawOutputView::selectedText() const
{
    const QStringView raw = QStringView(m_output->text).mid(selectionStart(), selectionLength());
    QString out;
    out.reserve(raw.size());
    for (qsizetype i = 0; i < raw.size(); ++i) {
        const QChar c = raw[i];
        // CR LF and a lone CR both give one line break, while a lone LF is copied by the other
        // branch: "a\r\nb" becomes "a\nb".
        if (c == u'\r') {
            out += u'\n';
            if (i + 1 < raw.size() && raw[i + 1] == u'\n')
                ++i;
        } else {
            out += c;
        }
    }
    return out;
}

void RawOutputView::select(qsizetype start, qsizetype length)
{
    const qsizetype n = textLength();
    m_anchor = std::clamp<qsizetype>(start, 0, n);
    // A negative length puts the caret before the anchor.
    m_caret = std::clamp<qsizetype>(start + length, 0, n);
    // An end inside a line end moves to the end of its line.
    m_anchor = positionOf(placeOf(m_anchor));
    m_caret = positionOf(placeOf(m_caret));
    ensureCaretVisible();
    viewport()->update();
}

void RawOutputView::selectAll()
{
    // Unlike select, this does not scroll, so the view stays where it was.
    m_anchor = 0;
    m_caret = textLength();
    viewport()->update();
}

int RawOutputView::firstVisibleLine() const
{
    return verticalScrollBar()->value();
}

qsizetype RawOutputView::find(const QString &needle, qsizetype from, bool downward, bool caseSensitive) const
{
    const QString &text = m_output->text;
    if (needle.isEmpty() || needle.size() > text.size())
        return -1;
    // Folding has to keep the length, because a hit in a folded piece is used as an offset into
    // the original text.
    const QString pin = caseSensitive ? needle : upperSameLength(needle);
    const qsizetype overlap = pin.size() - 1;
    // Searched in pieces, each folded on its own, so that a long output is never copied whole.
    if (downward) {
        for (qsizetype at = std::max<qsizetype>(from, 0); at < text.size(); at += kFindPiece) {
            // The overlap lets a match begin on the last character of a step and still be seen
            // whole. With a needle of 3 each piece is 2 characters longer than the step, so no
            // match is lost at a seam.
            const qsizetype len = std::min(kFindPiece + overlap, text.size() - at);
            const QStringView piece = QStringView(text).mid(at, len);
            const qsizetype hit = caseSensitive ? piece.indexOf(pin) : upperSameLength(piece.toString()).indexOf(pin);
            if (hit >= 0)
                return at + hit;
        }
        return -1;
    }
    // Upward: matches that start before `from`.
    qsizetype end = std::min(from - 1 + pin.size(), text.size());
    // A match may start at from - 1 at the latest, and end marks where that one would stop: from =
    // 10 and a needle of 3 give 12 in a long enough text. With from = 0, end is shorter than the
    // needle and the search fails at once.
    while (end >= pin.size()) {
        const qsizetype at = std::max<qsizetype>(0, end - kFindPiece - overlap);
        const QStringView piece = QStringView(text).mid(at, end - at);
        const qsizetype hit =
            caseSensitive ? piece.lastIndexOf(pin) : upperSameLength(piece.toString()).lastIndexOf(pin);
        if (hit >= 0)
            return at + hit;
        if (at == 0)
            break;
        // The latest start in the next piece is then at - 1, directly before the starts already
        // tried. The end drops by kFindPiece each round, so the loop finishes.
        end = at + overlap;
    }
    return -1;
}

QStringView RawOutputView::line(qsizetype i) const
{
    return m_output->viewLine(i);
}

RawOutputView::Place RawOutputView::placeOf(qsizetype position) const
{
    const auto &starts = m_output->viewLines;
    // Finds the first line start beyond the position; the line before it holds the position.
    const auto it = std::upper_bound(starts.begin(), starts.end(), quint32(std::max<qsizetype>(position, 0)));
    Place p;
    p.line = std::max<qsizetype>(0, qsizetype(it - starts.begin()) - 1);
    p.column = std::min(position - qsizetype(starts[std::size_t(p.line)]), line(p.line).size());
    return p;
}

qsizetype RawOutputView::positionOf(Place place) const
{
    // Both parts are clamped, so callers may pass a line before the first or after the last, or a
    // column longer than the line. The arrow and page keys depend on this.
    const qsizetype l = std::clamp<qsizetype>(place.line, 0, lineCount() - 1);
    return qsizetype(m_output->viewLines[std::size_t(l)]) + std::clamp<qsizetype>(place.column, 0, line(l).size());
}

RawOutputView::Place RawOutputView::placeAt(const QPoint &point) const
{
    Place p;
    const int lh = lineHeight();
    // Division rounds toward zero, so rows above the view need the shift: with a line height of
    // 20, y = -1 gives row -1 rather than 0.
    const int row = point.y() >= 0 ? point.y() / lh : (point.y() - lh + 1) / lh; // above the view: lines before
    p.line = std::clamp<qsizetype>(firstVisibleLine() + row, 0, lineCount() - 1);
    const QString text = line(p.line).toString();
    const int x = point.x() + horizontalScrollBar()->value() - kMargin;
    const QFontMetrics fm = fontMetrics();
    // The advance grows with the column: the column whose left edge is nearest to x.
    qsizetype lo = 0, hi = text.size();
    // Ends with lo as the last column whose left edge is not beyond x. The midpoint rounds up, as
    // otherwise lo would stay put when hi is lo + 1.
    while (lo < hi) {
        const qsizetype mid = (lo + hi + 1) / 2;
        if (fm.horizontalAdvance(text.left(mid)) <= x)
            lo = mid;
        else
            hi = mid - 1;
    }
    if (lo < text.size()) {
        const int left = fm.horizontalAdvance(text.left(lo));
        const int right = fm.horizontalAdvance(text.left(lo + 1));
        // Between edges at 40 and 50, x = 46 goes to the right one; a tie at 45 stays left.
        if (x - left > right - x)
            ++lo;
    }
    p.column = lo;
    return p;
}

void RawOutputView::moveCaret(qsizetype position, bool extend)
{
    m_caret = std::clamp<qsizetype>(position, 0, textLength());
    // Without extend the anchor follows the caret, which drops the selection.
    if (!extend)
        m_anchor = m_caret;
    ensureCaretVisible();
    viewport()->update();
}

void RawOutputView::ensureCaretVisible()
{
    const Place p = placeOf(m_caret);
    QScrollBar *v = verticalScrollBar();
    if (p.line < v->value())
        v->setValue(int(p.line));
    else if (p.line >= v->value() + visibleLines())
        v->setValue(int(p.line) - visibleLines() + 1);
    const int x = kMargin + fontMetrics().horizontalAdvance(line(p.line).left(p.column).toString());
    QScrollBar *h = horizontalScrollBar();
    if (x < h->value())
        h->setValue(std::max(0, x - kMargin));
    else if (x > h->value() + viewport()->width() - kMargin)
        h->setValue(x - viewport()->width() + kMargin * 2);
}

int RawOutputView::lineHeight() const
{
    // At least 1, because visibleLines and placeAt divide by it.
    return std::max(1, fontMetrics().lineSpacing());
}

int RawOutputView::visibleLines() const
{
    return std::max(1, viewport()->height() / lineHeight());
}

void RawOutputView::updateScrollBars()
{
    QScrollBar *v = verticalScrollBar();
    v->setRange(0, std::max(0, lineCount() - visibleLines()));
    v->setPageStep(visibleLines());
    v->setSingleStep(1);
    QScrollBar *h = horizontalScrollBar();
    h->setRange(0, std::max(0, m_widest + kMargin * 2 - viewport()->width()));
    h->setPageStep(viewport()->width());
    h->setSingleStep(fontMetrics().averageCharWidth() * 2);
}

void RawOutputView::paintEvent(QPaintEvent *)
{
    QPainter painter(viewport());
    painter.setFont(font());
    const QFontMetrics fm = fontMetrics();
    const int lh = lineHeight();
    const int first = firstVisibleLine();
    // One row more than fits whole, for the line cut off at the bottom edge.
    const int last = std::min(lineCount() - 1, first + visibleLines());
    const int dx = kMargin - horizontalScrollBar()->value();
    const qsizetype selStart = selectionStart();
    const qsizetype selEnd = selStart + selectionLength();
    const QPalette &pal = palette();
    int widest = m_widest;
    for (int i = first; i <= last; ++i) {
        const QString text = line(i).toString();
        const int y = (i - first) * lh;
        const qsizetype start = m_output->viewLines[std::size_t(i)];
        const qsizetype end = start + text.size();
        // A selection that starts exactly at the line's end still counts, so that its line end can
        // be highlighted. The last test excludes an empty selection.
        if (selEnd > start && selStart <= end && selEnd > selStart) {
            const qsizetype a = std::max(selStart, start) - start;
            const qsizetype b = std::min(selEnd, end) - start;
            const int x0 = dx + fm.horizontalAdvance(text.left(a));
            // A selection that goes on past the line end shows a little of it, as a pane does.
            const int x1 = dx + fm.horizontalAdvance(text.left(b)) + (selEnd > end ? fm.averageCharWidth() : 0);
            painter.fillRect(QRect(x0, y, x1 - x0, lh), pal.brush(QPalette::Highlight));
            painter.setPen(pal.color(QPalette::Text));
            painter.drawText(QPoint(dx, y + fm.ascent()), text.left(a));
            painter.setPen(pal.color(QPalette::HighlightedText));
            painter.drawText(QPoint(x0, y + fm.ascent()), text.mid(a, b - a));
            painter.setPen(pal.color(QPalette::Text));
            painter.drawText(QPoint(dx + fm.horizontalAdvance(text.left(b)), y + fm.ascent()), text.mid(b));
        } else {
            painter.setPen(pal.color(QPalette::Text));
            painter.drawText(QPoint(dx, y + fm.ascent()), text);
        }
        widest = std::max(widest, fm.horizontalAdvance(text));
    }
    if (hasFocus()) {
        const Place p = placeOf(m_caret);
        if (p.line >= first && p.line <= last) {
            const int x = dx + fm.horizontalAdvance(line(p.line).left(p.column).toString());
            painter.fillRect(QRect(x, int(p.line - first) * lh, 1, lh), pal.color(QPalette::Text));
        }
    }
    // Drawing has measured a wider line than any before, so the horizontal range grows. m_widest
    // does not shrink until setOutput measures afresh.
    if (widest != m_widest) {
        m_widest = widest;
        updateScrollBars();
    }
}

void RawOutputView::resizeEvent(QResizeEvent *event)
{
    QAbstractScrollArea::resizeEvent(event);
    // The page sizes and both ranges depend on the viewport's size.
    updateScrollBars();
}

void RawOutputView::scrollContentsBy(int, int)
{
    // Replaces the base class's handling: a full repaint reads the new scroll bar values, so no
    // pixels need to be moved.
    viewport()->update();
}

void RawOutputView::keyPressEvent(QKeyEvent *event)
{
    if (event == QKeySequence::Copy) {
        // With nothing selected the clipboard keeps its content, yet the key counts as handled.
        if (selectionLength() > 0)
            QGuiApplication::clipboard()->setText(selectedText());
        return;
    }
    if (event == QKeySequence::SelectAll) {
        selectAll();
        return;
    }
    const bool extend = event->modifiers() & Qt::ShiftModifier;
    const bool ctrl = event->modifiers() & Qt::ControlModifier;
    Place p = placeOf(m_caret);
    switch (event->key()) {
    case Qt::Key_Left:
        // Stepping back from column 0 jumps over the whole line end: in "ab\r\ncd" the caret goes
        // from 4 to 2. Column 0 with a caret above 0 implies an earlier line.
        if (m_caret > 0)
            moveCaret(p.column > 0 ? m_caret - 1 : positionOf({p.line - 1, line(p.line - 1).size()}), extend);
        return;
    case Qt::Key_Right:
        if (p.column < line(p.line).size())
            moveCaret(m_caret + 1, extend);
        else if (p.line + 1 < lineCount())
            moveCaret(positionOf({p.line + 1, 0}), extend);
        return;
    case Qt::Key_Up:
        // No preferred column is remembered: a caret at column 40 that passes a line of 5
        // characters goes on at column 5.
        moveCaret(positionOf({p.line - 1, p.column}), extend);
        return;
    case Qt::Key_Down:
        moveCaret(positionOf({p.line + 1, p.column}), extend);
        return;
    case Qt::Key_PageUp:
        moveCaret(positionOf({p.line - visibleLines(), p.column}), extend);
        return;
    case Qt::Key_PageDown:
        moveCaret(positionOf({p.line + visibleLines(), p.column}), extend);
        return;
    case Qt::Key_Home:
        moveCaret(ctrl ? 0 : positionOf({p.line, 0}), extend);
        return;
    case Qt::Key_End:
        moveCaret(ctrl ? textLength() : positionOf({p.line, line(p.line).size()}), extend);
        return;
    default:
        QAbstractScrollArea::keyPressEvent(event);
    }
}

void RawOutputView::mousePressEvent(QMouseEvent *event)
{
    setFocus(Qt::MouseFocusReason);
    // With Shift the old anchor stays, so the click extends the selection; other buttons only take
    // the focus.
    if (event->button() == Qt::LeftButton)
        moveCaret(positionOf(placeAt(event->position().toPoint())), event->modifiers() & Qt::ShiftModifier);
}

void RawOutputView::mouseMoveEvent(QMouseEvent *event)
{
    // The anchor set by the press stays. A point outside the view gives a line beyond its edge,
    // and moveCaret then scrolls there.
    if (event->buttons() & Qt::LeftButton)
        moveCaret(positionOf(placeAt(event->position().toPoint())), true);
}

void RawOutputView::mouseDoubleClickEvent(QMouseEvent *event)
{
    // A word of the output is a field between blanks.
    const Place p = placeAt(event->position().toPoint());
    const QStringView text = line(p.line);
    qsizetype a = p.column, b = p.column;
    // In "ab cd ef" a click at column 4 widens to 3 and 5, selecting "cd". Only the blank
    // separates fields, and a click between two blanks selects nothing.
    while (a > 0 && text[a - 1] != u' ')
        --a;
    while (b < text.size() && text[b] != u' ')
        ++b;
    // The anchor is set first, and the move then extends from it; a plain move would collapse the
    // selection.
    m_anchor = positionOf({p.line, a});
    moveCaret(positionOf({p.line, b}), true);
}
