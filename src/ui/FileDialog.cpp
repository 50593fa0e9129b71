/*
 * Runs the open, save and folder dialogs through the toolkit in use and keeps their outcome for
 * the next call. Each Show call hands the whole object to chooseFile, so the caller's fields must
 * be set beforehand; the Qt toolkit reads them back through startFolder and qtNameFilters. An
 * empty path means a cancel and leaves all state as it was. A choice updates both FileName and the
 * remembered folder.
 */
#include "FileDialog.h"

#include "Toolkit.h"

#include <QFileInfo>
#include <QRegularExpression>

namespace ui {

bool FileDialog::ShowOpen()
{
    const QString path = toolkit().chooseFile(*this, FileDialogMode::Open);
    if (path.isEmpty())
        return false;
    FileName = path;
    m_lastFolder = QFileInfo(path).absolutePath();
    return true;
}

bool FileDialog::ShowSave()
{
    const QString path = toolkit().chooseFile(*this, FileDialogMode::Save);
    if (path.isEmpty())
        return false;
    FileName = withDefaultExtension(path);
    m_lastFolder = QFileInfo(FileName).absolutePath();
    return true;
}

bool FileDialog::ShowFolder()
{
    const QString path = toolkit().chooseFile(*this, FileDialogMode::Folder);
    if (path.isEmpty())
        return false;
    FileName = path;
    m_lastFolder = path;
    return true;
}

QString FileDialog::startFolder() const
{
    if (!InitDir.isEmpty())
        return InitDir;
    // A bare name such as "a.txt" tells no folder, and absolutePath would resolve it against the
    // current directory, so it falls through to the remembered one.
    if (!FileName.isEmpty() && QFileInfo(FileName).isAbsolute())
        return QFileInfo(FileName).absolutePath();
    return m_lastFolder;
}

QStringList FileDialog::qtNameFilters() const
{
    const QStringList parts = Filter.split(QLatin1Char('|'));
    QStringList filters;
    // Reads whole pairs only: "Text|*.txt|" splits into three parts, and the empty last one is
    // dropped. An empty Filter is a single part and gives no filters.
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        QString description = parts[i].trimmed();
        QStringList patterns = parts[i + 1].split(QLatin1Char(';'), Qt::SkipEmptyParts);
        for (QString &p : patterns) {
            p = p.trimmed();
            if (p == QLatin1String("*.*"))
                p = QStringLiteral("*");
        }
        const QString list = patterns.join(QLatin1Char(' '));
        // A description that already names its patterns in parentheses is shown as it is,
        // since Qt reads the patterns from the last parentheses.
        static const QRegularExpression named(QStringLiteral("\\(([^()]*)\\)$"));
        const auto m = named.match(description);
        // With the patterns "*.txt;*.log", the description "Text" becomes "Text (*.txt *.log)",
        // while "Text (*.txt;*.log)" matches once its separators are replaced and stays as
        // written.
        if (!m.hasMatch() || m.captured(1).replace(QLatin1String("*.*"), QLatin1String("*")).replace(u';', u' ') != list)
            description += QStringLiteral(" (") + list + QLatin1Char(')');
        filters << description;
    }
    return filters;
}

QString FileDialog::withDefaultExtension(const QString &path) const
{
    // With "TXT" as the default, "/d/report" becomes "/d/report.TXT" and "/d/report.c" is kept.
    if (DefaultExt.isEmpty() || !QFileInfo(path).suffix().isEmpty())
        return path;
    return path + QLatin1Char('.') + DefaultExt;
}

} // namespace ui
