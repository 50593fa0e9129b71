// Fills a source pane with a long text in pieces of whole lines: the first piece at once,
// the rest from the event loop, so that a corpus shows at once and the window stays live
// while the pane fills. Meanwhile the pane is read-only and the status bar shows how far it
// has come; whatever needs the whole text (saving, the analysis, find) first calls
// finishFilling, which adds the rest at once.
#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>
#include <memory>

class QPlainTextEdit;
namespace ui {
class ProgressScope;
}

class SourceFiller : public QObject {
    Q_OBJECT
public:
    // Starts filling `pane` with `text`; `done` runs once the whole text is in.
    static void start(QPlainTextEdit *pane, QString text, std::function<void()> done);
    // True while `pane` is still being filled.
    static bool isFilling(const QPlainTextEdit *pane);
    // Adds the rest of the text now, if any is left.
    static void finishFilling(QPlainTextEdit *pane);

    ~SourceFiller() override;

private:
    SourceFiller(QPlainTextEdit *pane, QString text, std::function<void()> done);
    static SourceFiller *of(const QPlainTextEdit *pane);
    // Adds the next piece; false when the text is all in.
    bool addPiece();
    void addLater();
    void finish();

    QPointer<QPlainTextEdit> m_pane;
    QString m_text;
    qsizetype m_at = 0;
    std::function<void()> m_done;
    std::unique_ptr<ui::ProgressScope> m_progress;
    bool m_finished = false;
};
