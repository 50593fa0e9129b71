// The find dialog: a top-level window kept above all others, created on first use and
// destroyed by its cancel button or close box.
#pragma once

#include <QDialog>
#include <array>

class QCheckBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

class frmFind : public QDialog {
    Q_OBJECT
public:
    // The open dialog; with create, a new one when none is open.
    static frmFind *instance(bool create);

    QLineEdit *Text1 = nullptr;
    std::array<QRadioButton *, 2> optDirection{}; // 0 up, 1 down
    QCheckBox *chkCase = nullptr;
    std::array<QPushButton *, 2> cmdFind{}; // 0 search, 1 cancel

    void Text1_Change();
    void optDirection_Click(int index);
    void chkCase_Click();
    void cmdFind_Click(int index);

protected:
    void reject() override; // Escape
    void closeEvent(QCloseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    explicit frmFind(QWidget *parent = nullptr);
    void Form_Load();
};
