#include "OpenSave.h"

void OpenFileCommand()
{
}

QString AskSaveFileName(const QString &)
{
    return QString();
}
