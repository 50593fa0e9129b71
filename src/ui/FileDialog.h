// The main window's common file dialog: callers set its filter (and file name or start
// folder) right before showing it and read the chosen path from FileName.
#pragma once

#include <QString>
#include <QStringList>

namespace ui {

class FileDialog {
public:
    // "description|pattern|description|pattern|", patterns separated by ";".
    QString Filter;
    QString FileName;
    QString InitDir;
    QString DefaultExt = QStringLiteral("TXT");
    QString DialogTitle;

    // True when a file was chosen; FileName then holds its path. A cancel leaves FileName.
    bool ShowOpen();
    bool ShowSave();
    // A folder instead of a file: true when one was chosen; FileName then holds its path.
    bool ShowFolder();

    // Where the dialog opens: InitDir when the caller set one, else the folder of a FileName
    // given with its folder, else the folder of the last file chosen, as the platform's
    // common dialog remembers it.
    QString startFolder() const;

    // The filter as Qt name filters; a pattern "*.*" means every file.
    QStringList qtNameFilters() const;
    // The name the user chose, with DefaultExt added when it has no extension.
    QString withDefaultExtension(const QString &path) const;

private:
    QString m_lastFolder;
};

} // namespace ui
