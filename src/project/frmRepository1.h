// The rule set form: the five rule files of one dialect, picked wherever they lie, and two
// reserved rows, registered as a rule index file through the register dialog.
#pragma once

#include "ui/ChildDialog.h"

#include <QStringList>
#include <array>

class QLabel;
class QLineEdit;
class QPushButton;

class frmRepository1 : public ChildDialog {
    Q_OBJECT
public:
    static constexpr int kRows = 7;

    // Loads the form when it is not open, shows it with its rows as they were and activates it.
    static frmRepository1 *showForm();
    static frmRepository1 *openForm();

    std::array<QLabel *, kRows> Label1{};
    std::array<QLineEdit *, kRows> Text1{};
    std::array<QPushButton *, kRows> Command1{};
    QPushButton *Command2 = nullptr;
    QPushButton *Command3 = nullptr;

    void Command1_Click(int index);
    void Command2_Click();
    void Command3_Click();
    // Puts the rule files beside row 0's rc file into the rows 1 to 4 that are empty.
    void FillEmptyRows();
    QStringList rows() const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    template <class T> friend T *showChildDialog(QPointer<T> &open);
    frmRepository1();
    void unload();
};
