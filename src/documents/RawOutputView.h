// The result pane: the analyzer's raw output, read-only, shown line by line as a text pane
// would show it. It lays out only the lines on screen, so an output of hundreds of megabytes
// scrolls as easily as a sentence, and it shares the one decoded copy of the output with the
// result list. Selection with mouse and keys, copy, select all and find work as in a pane.
#pragma once

#include "analysis/AnalysisOutput.h"

#include <QAbstractScrollArea>

class RawOutputView : public QAbstractScrollArea {
    Q_OBJECT
public:
    explicit RawOutputView(QWidget *parent = nullptr);

    // Shows an output (null: nothing) with the caret at its start; emits textChanged.
    void setOutput(SharedOutput output);
    const SharedOutput &output() const { return m_output; }
    // Shows a text held in memory, as a pane's setPlainText would.
    void setPlainText(const QString &text);

    // The text as a pane would hold it: every line end one "\n".
    QString toPlainText() const;
    bool isEmpty() const;
    int lineCount() const;

    // Positions are offsets into the output text; a line end is never inside a selection's
    // ends, and the selected text has each line end as one "\n".
    qsizetype textLength() const;
    qsizetype selectionStart() const;
    qsizetype selectionLength() const;
    QString selectedText() const;
    void select(qsizetype start, qsizetype length);
    void selectAll();

    // The position of the first match of `needle` at or after `from` (downward) or of the
    // last match that starts before `from` (upward), or -1. Case is folded unless
    // caseSensitive. A match never spans a line end.
    qsizetype find(const QString &needle, qsizetype from, bool downward, bool caseSensitive) const;

    // The first line on screen.
    int firstVisibleLine() const;

signals:
    void textChanged();

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    // A place in the text: a line and a column in it.
    struct Place {
        qsizetype line = 0;
        qsizetype column = 0;
    };
    QStringView line(qsizetype i) const;
    Place placeOf(qsizetype position) const;
    qsizetype positionOf(Place place) const;
    Place placeAt(const QPoint &point) const;
    void moveCaret(qsizetype position, bool extend);
    void ensureCaretVisible();
    void updateScrollBars();
    int lineHeight() const;
    int visibleLines() const;

    SharedOutput m_output;
    qsizetype m_anchor = 0;
    qsizetype m_caret = 0;
    int m_widest = 0; // pixels of the widest line measured so far
};
