// Scores over time: after a rebuild, the previous parser and the new one scored against the
// project's gold folder side by side (the three F1 figures), the gold sentences the new one
// fixed and broke, and the history of the scores kept beside the gold, as a table and a line
// chart. A child window of the
// main window.
#pragma once

#include "CorpusScore.h"

#include <QMdiSubWindow>

class QListWidget;
class ScoreChart;
class QTableWidget;

class frmScoreChange : public QMdiSubWindow {
    Q_OBJECT
public:
    // After a build: when the project has a gold folder, asks whether to score the new parser
    // against it, then scores it and the previous one and opens the window; null otherwise.
    static frmScoreChange *offerAfterBuild();
    // The history of the project's gold folder alone, as a table and a chart; null, with the
    // user told why, when no folder has been scored yet.
    static frmScoreChange *openHistory();

    QTableWidget *tblChange = nullptr;
    QListWidget *lstSentences = nullptr;
    QTableWidget *tblHistory = nullptr;

    void setChange(const GoldScore &after, const ScoreChange &change, const QString &goldFolder);
    // The scores kept in the gold folder, oldest first.
    void showHistory(const QString &goldFolder);
    // Opens the changed sentence of the row in its text.
    void lstSentences_DblClick(int row);

private:
    frmScoreChange();
    std::vector<SentenceChange> m_sentences;
    ScoreChart *m_chart = nullptr;
    QWidget *m_sentencesBox = nullptr; // the fixed and broken sentences, with their title
};
