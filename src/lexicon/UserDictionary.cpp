#include "UserDictionary.h"

#include "common/TextFile.h"
#include "project/DictionaryTree.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>

QString userDictionaryPath(const QString &folder)
{
    return QDir(folder).filePath(kUserDictionaryName);
}

bool appendToUserDictionary(const QString &path, const QString &entryLine, QString *error)
{
    QString reason;
    QByteArray bytes;
    if (QFileInfo::exists(path) && !readFileBytes(path, bytes, &reason)) {
        if (error)
            *error = path + QStringLiteral(" を読めません。\r\n") + reason;
        return false;
    }
    // The entry goes in the file's own encoding and line ends: a dictionary kept in UTF-8
    // with one Shift-JIS line in it could no longer be read at all.
    const bool utf8 = decodeFileText(bytes).encoding == TextEncoding::Utf8;
    const QByteArray lineEnd = bytes.contains("\r\n") || !bytes.contains('\n') ? QByteArrayLiteral("\r\n") : QByteArrayLiteral("\n");
    QByteArray entry;
    if (utf8) {
        entry = entryLine.toUtf8();
    } else if (!encodeText(entryLine, entry, &reason)) {
        if (error)
            *error = path + QStringLiteral(" に書き込めません。\r\n") + reason;
        return false;
    }
    // A last line without its line end would run into the new entry.
    if (!bytes.isEmpty() && !bytes.endsWith('\n') && !bytes.endsWith('\r'))
        bytes += lineEnd;
    bytes += entry + lineEnd;
    if (!writeFileBytes(path, bytes, &reason)) {
        if (error)
            *error = path + QStringLiteral(" に書き込めません。\r\n") + reason;
        return false;
    }
    return true;
}

QString userDictionaryFolderProblem(const QString &folder, const QString &analyzerRoot)
{
    const QString chosen = QFileInfo(folder).absoluteFilePath();
    for (const char *managed : {"lib", "Backup"}) {
        const QString inRoot = QFileInfo(QDir(analyzerRoot).filePath(QLatin1String(managed))).absoluteFilePath();
        if (chosen == inRoot || chosen.startsWith(inRoot + u'/'))
            return folder + QStringLiteral("\r\nこのフォルダーは解析プログラムの %1 フォルダーの中にあり、パーザーを作るたびに移されるため、"
                                           "ユーザー辞書は置けません。ほかのフォルダーを選んでください。")
                                .arg(QLatin1String(managed));
    }
    return QString();
}

bool addUserDictionary(ProjectFileContent &project, const QString &folder, const QString &fileName)
{
    // The nodes are changed where they stand, never rebuilt from a tree: a tree read from the
    // file keeps only what its reading reached, and the build reads every node.
    QList<ProjectNode> &nodes = project.nodes;
    auto runEnd = [&](qsizetype from, int upTo) { // the first node at or above level `upTo` after `from`
        qsizetype i = from + 1;
        while (i < nodes.size() && (nodes[i].level < 1 || nodes[i].level > upTo))
            ++i;
        return i;
    };
    qsizetype folderAt = -1;
    for (qsizetype i = 0; i < nodes.size(); ++i) {
        if (nodes[i].level != 2 || nodes[i].text != folder)
            continue;
        const qsizetype end = runEnd(i, 2);
        for (qsizetype k = i + 1; k < end; ++k)
            if (nodes[k].level == 3 && nodes[k].text == fileName)
                return false; // under any root, the dictionary is already part of the build
        if (folderAt < 0)
            folderAt = i;
    }
    qsizetype root = -1;
    for (qsizetype i = 0; i < nodes.size() && root < 0; ++i)
        if (nodes[i].level == 1)
            root = i;
    if (folderAt >= 0 && (root < 0 || folderAt < runEnd(root, 1))) {
        nodes.insert(runEnd(folderAt, 2), ProjectNode{fileName, 3});
        return true;
    }
    if (root < 0) {
        root = nodes.size();
        nodes.append(ProjectNode{kDirectRoot, 1});
    }
    // The placeholder of an empty root goes once the root holds a dictionary.
    if (root + 1 < nodes.size() && nodes[root + 1].level == 4 && nodes[root + 1].text == kPlaceholder)
        nodes.removeAt(root + 1);
    const qsizetype end = runEnd(root, 1);
    nodes.insert(end, ProjectNode{folder, 2});
    nodes.insert(end + 1, ProjectNode{fileName, 3});
    return true;
}
