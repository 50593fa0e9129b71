#include "SourceText.h"

#include "common/TextFile.h"
#include "frmEditor1.h"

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
    if (!readTextFile(path, content, nullptr))
        return false;
    window->RichTextBox1->setPlainText(toPaneText(content.text));
    return true;
}
