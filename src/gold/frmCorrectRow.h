// The correction form of a result list's row: the word's part of speech (chosen from the
// current parser's list, with conjugation type and form for a word that conjugates),
// reading, base form and pronunciation; in its split mode, the character before which the
// word is cut and the same fields for each of the two parts. OK puts the corrected row (or
// rows) in the window's analysis, marked as changed. A child window of the main window.
#pragma once

#include "RowCorrection.h"
#include "ui/ChildDialog.h"

#include <QList>
#include <QPointer>
#include <array>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class frmEditor1;

class frmCorrectRow : public ChildDialog {
    Q_OBJECT
public:
    // The form for row `row` of the editor's list; with `split`, to cut the word in two.
    static frmCorrectRow *showFor(frmEditor1 *editor, int row, bool split);
    frmCorrectRow();

    QSpinBox *spnSplitAt = nullptr; // split mode: the characters of the first part
    QLabel *lblSplit = nullptr;
    std::array<QLabel *, 2> lblSurface{};
    std::array<QComboBox *, 2> cmbPos{}, cmbType{}, cmbForm{};
    std::array<QLineEdit *, 2> txtReading{}, txtBase{}, txtPron{};
    QPushButton *cmdOK = nullptr;
    QPushButton *cmdCancel = nullptr;

    void cmdOK_Click();
    void cmdCancel_Click();
    void cmbPos_Click(int part);
    void cmbType_Click(int part);
    void spnSplitAt_Change();

private:
    void setRow(frmEditor1 *editor, int row, bool split, PartOfSpeechChoices choices);
    void setPart(int part, const CorrectedFields &w);
    CorrectedFields partFields(int part) const;

    std::array<QList<QWidget *>, 2> m_partWidgets; // the captions and fields of each part
    PartOfSpeechChoices m_choices;
    QPointer<frmEditor1> m_editor;
    int m_row = -1;
    bool m_split = false;
    QString m_line; // the row as it stood when the form opened
};

// Puts a correction into the editor window: both views show the corrected analysis, its
// changed rows marked, the first corrected row current.
void showCorrection(frmEditor1 *editor, const CorrectedAnalysis &c);
