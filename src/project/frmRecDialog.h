// The register dialog: asks for the name of an index file and writes it, for the rule set
// form (kind "0", a rule index file), the dictionary set form (kind "1") and the project form
// (kind "2"), both dictionary index files.
#pragma once

#include "ui/ChildDialog.h"

#include <QString>
#include <QStringList>
#include <functional>

class QLabel;
class QLineEdit;
class QPushButton;

class frmRecDialog : public ChildDialog {
public:
    struct Request {
        QString caption;                    // "規則インデックスファイルの登録" / "辞書インデックスファイルの登録"
        QString kind;                       // RegisterKind: "0", "1" or "2" (the dialog's Tag)
        std::function<QStringList()> lines; // the file's lines after the header, asked for when 登録 is pressed
        std::function<void()> written;      // after the file was written (kind "0": close the rule set form, ask "辞書ﾌｧｲﾙの登録をしますか？", on Yes show the dictionary set form)
        std::function<void()> back;         // "戻る" (may be empty)
    };
    static frmRecDialog *showDialog(const Request &request);
    QString Tag;
    QLabel *Label1; QLineEdit *Text1; QPushButton *Command1, *Command2, *Command3, *Command4;
};
