/*
 * Appends a text to a pane piece by piece, with a zero-delay timer between pieces. The filler is a
 * child of its pane, which is how of finds it and why it is destroyed with the pane. Both the
 * timer and finishFilling end in finish, which unlocks the pane and runs the callback once.
 */
#include "SourceFiller.h"

#include "ui/StatusProgress.h"

#include <QPlainTextEdit>
#include <QTextCursor>
#include <QTimer>

namespace {
// About twenty milliseconds of work for the text document each.
constexpr qsizetype kPieceCharacters = 256 * 1024;
} // namespace

SourceFiller::SourceFiller(QPlainTextEdit *pane, QString text, std::function<void()> done)
    : QObject(pane), m_pane(pane), m_text(std::move(text)), m_done(std::move(done))
{
}

SourceFiller::~SourceFiller() = default;

SourceFiller *SourceFiller::of(const QPlainTextEdit *pane)
{
    return pane ? pane->findChild<SourceFiller *>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
}

void SourceFiller::start(QPlainTextEdit *pane, QString text, std::function<void()> done)
{
    // An earlier fill is completed first, callback included, so two fillers never write to one
    // pane.
    finishFilling(pane);
    auto *filler = new SourceFiller(pane, std::move(text), std::move(done));
    pane->document()->setUndoRedoEnabled(false); // the load is no edit to undo
    pane->clear();
    const bool more = filler->addPiece();
    pane->moveCursor(QTextCursor::Start); // where opening a text leaves the caret
    // A short or empty text ends here, so done runs before start returns.
    if (!more) {
        filler->finish();
        return;
    }
    pane->setReadOnly(true);
    filler->m_progress = std::make_unique<ui::ProgressScope>(QStringLiteral("文章を開いています…"));
    filler->addLater();
}

bool SourceFiller::isFilling(const QPlainTextEdit *pane)
{
    return of(pane) != nullptr;
}

void SourceFiller::finishFilling(QPlainTextEdit *pane)
{
    if (SourceFiller *filler = of(pane)) {
        while (filler->addPiece()) {
        }
        filler->finish();
    }
}

bool SourceFiller::addPiece()
{
    if (!m_pane || m_finished)
        return false;
    const qsizetype n = m_text.size();
    if (m_at >= n)
        return false;
    qsizetype end = std::min(n, m_at + kPieceCharacters);
    // The cut moves forward to just after the next line break; without one, the piece takes all
    // the rest.
    if (end < n) {
        // Whole lines: the next piece then begins a line of its own.
        const qsizetype lineEnd = m_text.indexOf(u'\n', end);
        end = lineEnd < 0 ? n : lineEnd + 1;
    }
    QTextCursor cursor(m_pane->document());
    cursor.movePosition(QTextCursor::End);
    cursor.insertText(m_text.mid(m_at, end - m_at));
    m_at = end;
    if (m_progress)
        m_progress->setDone(double(m_at) / double(n));
    return m_at < n;
}

void SourceFiller::addLater()
{
    // With this as context, the call is dropped if the filler is destroyed first.
    QTimer::singleShot(0, this, [this] {
        if (addPiece())
            addLater();
        else
            finish();
    });
}

void SourceFiller::finish()
{
    if (m_finished)
        return;
    m_finished = true;
    m_progress.reset();
    std::function<void()> done = std::move(m_done);
    if (m_pane) {
        m_pane->setReadOnly(false);
        m_pane->document()->setUndoRedoEnabled(true);
    }
    // Once detached, the filler is no longer found by of, so done may start another fill. Deletion
    // is deferred because callers up the stack are still using the object.
    setParent(nullptr);
    deleteLater();
    if (done)
        done();
}
