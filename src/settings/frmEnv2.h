// The save-format dialog: text and result in one file or two, the separator line, the
// result as delimited rows or untouched, the result file's extension and the delimiter.
// A child window of the main window; OK stores and writes at once.
#pragma once

#include "ui/ChildDialog.h"
#include <array>

class QComboBox;
class QPushButton;
class QRadioButton;

class frmEnv2 : public ChildDialog {
    Q_OBJECT
public:
    static frmEnv2 *showDialog();
    static frmEnv2 *openDialog();

    std::array<QRadioButton *, 2> optSaveType{};      // 0 separate files, 1 one file
    QComboBox *CmbSepareter = nullptr;
    std::array<QRadioButton *, 2> optAnlydSaveType{}; // 0 delimited rows, 1 untouched
    std::array<QComboBox *, 2> cmbCSVSet{};           // 0 extension, 1 delimiter
    std::array<QPushButton *, 2> cmdOK{};

    void optSaveType_Click();
    void optAnlydSaveType_Click();
    void cmdOK_Click(int index);

private:
    template <class T> friend T *showChildDialog(QPointer<T> &open);
    frmEnv2();
    void Form_Load();
};
