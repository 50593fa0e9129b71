// The register dialog: asks for the name of an index file and writes it. The opener says
// what is written (RegisterKind "0" a rule index file, "1" and "2" a dictionary index file)
// and gives the lines after the header; the dialog adds the extension, the header and the
// date.
#pragma once

#include "ui/ChildDialog.h"

#include <QStringList>
#include <functional>

class QLabel;
class QLineEdit;
class QPushButton;

class frmRecDialog : public ChildDialog {
    Q_OBJECT
public:
    struct Request {
        QString caption;                    // "規則インデックスファイルの登録" / "辞書インデックスファイルの登録"
        QString kind;                       // RegisterKind: "0", "1" or "2" (the dialog's Tag)
        std::function<QStringList()> lines; // the file's lines after the header, asked for when 登録 is pressed
        std::function<void()> written;      // after the file was written
        std::function<void()> back;         // "戻る" (may be empty)
    };
    // Loads the dialog when it is not open, takes the request and shows the dialog.
    static frmRecDialog *showDialog(const Request &request);
    static frmRecDialog *openDialog();
    // Closes the dialog when `opener`, whose contents the lines are made of, goes away while
    // the dialog still serves the request it gave.
    void closeWithOpener(QObject *opener);

    QString Tag;
    QLabel *Label1 = nullptr;
    QLineEdit *Text1 = nullptr;
    QPushButton *Command1 = nullptr;
    QPushButton *Command2 = nullptr;
    QPushButton *Command3 = nullptr;
    QPushButton *Command4 = nullptr;

    void Command1_Click();
    void Command2_Click();
    void Command3_Click();
    void Command4_Click();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    template <class T> friend T *showChildDialog(QPointer<T> &open);
    frmRecDialog();
    void unload();
    bool isRuleIndex() const { return Tag == QLatin1String("0"); }

    Request m_request;
    int m_requestNumber = 0;
};
