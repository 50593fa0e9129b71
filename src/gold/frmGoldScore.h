// The score window: how the current parser's analysis agrees with the gold standard, for an
// editor window's text or for a folder's texts with gold files. At the top the precision,
// recall and F1 of word boundaries, of boundaries with the first level of the part of speech
// and with the whole part of speech, and the agreement of readings and base forms; then the
// table by part of speech (sortable by any column); then the sentences that differ, each
// shown below as the gold and the parser have it, with the words that differ marked as the
// comparison window marks them. A double click opens the sentence in its text.
#pragma once

#include "GoldScore.h"

#include <QMdiSubWindow>
#include <QPointer>

class QLabel;
class QListWidget;
class QPushButton;
class QTableView;
class QTableWidget;
class frmEditor1;
class ComparisonListModel;

class frmGoldScore : public QMdiSubWindow {
    Q_OBJECT
public:
    // Scores the editor window's analysis against the gold beside its text and opens a window
    // with the score; null, with the user told why, when there is nothing to score.
    static frmGoldScore *scoreEditor(frmEditor1 *editor);
    // Asks for a folder and scores its texts with gold files in a window of its own.
    static frmGoldScore *scoreFolder();

    QTableWidget *tblFigures = nullptr;
    QLabel *lblAgreement = nullptr;
    QTableWidget *tblPartsOfSpeech = nullptr;
    QTableView *lstSentences = nullptr;
    QListWidget *lstGold = nullptr;
    QListWidget *lstParser = nullptr;
    QPushButton *cmdFolder = nullptr;

    void cmdFolder_Click();
    void lstSentences_ItemClick(int row);
    // Opens the sentence of the row in its editor window, its first line selected.
    void lstSentences_DblClick(int row);

    void setScore(std::vector<std::shared_ptr<const ComparedText>> texts, const GoldScore &score, const QString &caption,
                  bool corpus);
    const GoldScore &score() const { return m_score; }
    ComparisonListModel *sentences() const { return m_model; }

private:
    frmGoldScore();

    std::vector<std::shared_ptr<const ComparedText>> m_texts;
    GoldScore m_score;
    ComparisonListModel *m_model = nullptr;
    QPointer<frmEditor1> m_editor; // the scored window, when one is
    bool m_corpus = false;
};
