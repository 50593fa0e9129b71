// "辞書に登録": a small child window that proposes a word from a row of the result list, lets
// the linguist correct it, appends it to the project's user dictionary and offers to build
// the parser again.
#pragma once

#include "EntryProposal.h"
#include "ParserCatalogue.h"
#include "ui/ChildDialog.h"

#include <QPointer>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class frmEditor1;

class frmAddWord : public ChildDialog {
    Q_OBJECT
public:
    // Shows the form for a row of the editor's list, reading the current parser's grammar;
    // null, with a message, when there is no parser to read.
    static frmAddWord *showFor(frmEditor1 *editor, const ResultRow &row);
    static frmAddWord *openForm();
    frmAddWord();

    QLineEdit *txtHeadword = nullptr;
    QLineEdit *txtReading = nullptr;
    QLineEdit *txtPron = nullptr;
    QComboBox *cmbPos = nullptr;
    QComboBox *cmbType = nullptr;
    QComboBox *cmbForm = nullptr;
    QLineEdit *txtCost = nullptr;
    QLabel *lblCostDefault = nullptr;
    QPushButton *cmdOK = nullptr;
    QPushButton *cmdCancel = nullptr;

    void cmdOK_Click();
    void cmdCancel_Click();
    void cmbPos_Click(int index);
    void cmbType_Click(int index);

private:
    void setProposal(frmEditor1 *editor, const ParserCatalogue &catalogue, const EntryProposal &proposal);
    DictionaryEntry entryFromFields() const;
    // The folder of the user dictionary, asked for the first time; empty when the user cancels.
    QString userDictionaryFolder();

    ParserCatalogue m_catalogue;
    QPointer<frmEditor1> m_editor;
    // The entry line and dictionary this form has appended already: an OK pressed again after
    // the project could not be written does not add the word twice.
    QString m_appendedLine, m_appendedTo;
    // Writes the entry to the user dictionary and the dictionary to the project; false, with
    // the user told why, when something was not written.
    bool storeEntry(const DictionaryEntry &entry);
};
