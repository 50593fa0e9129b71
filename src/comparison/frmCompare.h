// The comparison window: the analysis of the same text by the previous parser (in Backup) and
// by the new one, side by side. At the top the counts of sentences and morphemes changed, a
// check box for the changed sentences alone and a button for a corpus folder; then the
// sentences, the changed first; below, the chosen sentence's morphemes under each parser,
// those that changed marked with a colour and a sign. A child window of the main window.
#pragma once

#include "ComparedTexts.h"

#include <QMdiSubWindow>

class QCheckBox;
class QLabel;
class QListWidget;
class QPushButton;
class QTableView;
class frmEditor1;
class ComparisonListModel;

class frmCompare : public QMdiSubWindow {
    Q_OBJECT
public:
    // Analyses the editor window's text with both parsers and opens a window with the
    // comparison; null, with the user told why, when there is nothing to compare.
    static frmCompare *compareEditor(frmEditor1 *editor);

    // The signs before a changed morpheme, so that the marks read without colour too.
    static const QString kSegmentationSign; // its span is not in the other analysis
    static const QString kAttributeSign;    // another part of speech, reading, base or pronunciation

    QLabel *lblCounts = nullptr;
    QCheckBox *chkChangedOnly = nullptr;
    QPushButton *cmdFolder = nullptr;
    QTableView *lstSentences = nullptr;
    QListWidget *lstPrevious = nullptr;
    QListWidget *lstNext = nullptr;

    void cmdFolder_Click();
    void chkChangedOnly_Click();
    // Shows row `row` of the sentence list side by side.
    void lstSentences_ItemClick(int row);

    // What the window shows, and the caption it is shown under.
    void setTexts(std::vector<std::shared_ptr<const ComparedText>> texts, const ComparisonCounts &counts,
                  const QString &caption, bool corpus);
    const std::vector<std::shared_ptr<const ComparedText>> &texts() const { return m_texts; }
    ComparisonListModel *sentences() const { return m_model; }

    // Shows the morphemes of sentences [first, first + count) of one side in `list`, those
    // that changed with their sign and colour.
    static void fillSide(QListWidget *list, const ComparisonSide &side, qsizetype first, qsizetype count);

private:
    frmCompare();

    std::vector<std::shared_ptr<const ComparedText>> m_texts;
    ComparisonListModel *m_model = nullptr;
    bool m_corpus = false; // a folder's files rather than one window's text
};
