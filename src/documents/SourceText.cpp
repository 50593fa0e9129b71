#include "SourceText.h"

#include "common/TextFile.h"
#include "frmEditor1.h"
#include "ui/Toolkit.h"

#include <QPlainTextEdit>

QString toPaneText(const QString &fileText)
{
    QString text = fileText;
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    return text;
}

bool loadSourceText(frmEditor1 *window, const QString &path)
{
    TextFileContent content;
    QString error;
    if (!readTextFile(path, content, &error)) {
        ui::MsgBox(path + QStringLiteral(" ﾌｧｲﾙを開けません。\r\n") + error, ui::Buttons::OK, ui::Icon::Exclamation);
        return false;
    }
    window->RichTextBox1->setPlainText(toPaneText(content.text));
    if (content.encoding == TextEncoding::Utf8) {
        ui::MsgBox(path + QStringLiteral("\r\nこのファイルは UTF-8 で書かれています。保存するときは Shift-JIS で書き込みます。"),
                   ui::Buttons::OK, ui::Icon::Information);
    } else if (!content.invalid.ok()) {
        ui::MsgBox(path +
                       QStringLiteral("\r\nShift-JIS として読めないバイトが %1 個あります（最初は %2 バイト目）。"
                                      "読めないバイトは保存するときにそのまま書き戻します。")
                           .arg(content.invalid.invalidBytes)
                           .arg(content.invalid.firstInvalid + 1),
                   ui::Buttons::OK, ui::Icon::Exclamation);
    }
    return true;
}
