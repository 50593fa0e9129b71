// The environment dialog: the analyzer's program path (its root folder is derived from it),
// a second program path, the display options, the output format, the resource file and the
// number of solutions. A child window of the main window; OK stores and writes at once.
#pragma once

#include "ui/ChildDialog.h"
#include <array>

class QCheckBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class UpDown;

class frmEnv : public ChildDialog {
    Q_OBJECT
public:
    // Shows the dialog, loading it when it is not open.
    static frmEnv *showDialog();
    static frmEnv *openDialog(); // the open dialog, or null

    std::array<QLineEdit *, 5> txtE{};
    std::array<QPushButton *, 4> cmdRef{}; // 0, 1 and 3
    std::array<QRadioButton *, 8> Option1{};
    std::array<QCheckBox *, 2> Check1{};
    std::array<QPushButton *, 2> cmdOK{};
    UpDown *UpDown1 = nullptr;

    void cmdOK_Click(int index);
    void cmdRef_Click(int index);
    void Option1_Click();
    void Check1_Click(int index);
    void txtE_GotFocus(int index);
    void UpDown1_Change(int value);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    template <class T> friend T *showChildDialog(QPointer<T> &open);
    frmEnv();
    void Form_Load();
    bool programAccepted();
    void storeSettings();
};
