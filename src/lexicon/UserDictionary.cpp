/*
 * Keeps the user dictionary file and its place in the project tree. One function appends an
 * encoded entry to the file's bytes, the other puts the file's name into the project's node list.
 * Neither calls the other: the caller appends first, then registers the dictionary and writes the
 * project itself.
 */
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
    QByteArray entry;
    QString reason;
    // Encoding comes before the file is opened, so a word the file's encoding cannot hold fails
    // with nothing read or written.
    if (!encodeForFile(entryLine + QStringLiteral("\r\n"), entry, &reason)) {
        if (error)
            *error = path + QStringLiteral(" に書き込めません。\r\n") + reason;
        return false;
    }
    QByteArray bytes;
    // A file that does not exist leaves bytes empty, and the write below then creates it. One that
    // exists but cannot be read stops here, since writing would replace its content with the
    // single entry.
    if (QFileInfo::exists(path) && !readFileBytes(path, bytes, &reason)) {
        if (error)
            *error = path + QStringLiteral(" を読めません。\r\n") + reason;
        return false;
    }
    // A last line without its line end would run into the new entry.
    if (!bytes.isEmpty() && !bytes.endsWith('\n') && !bytes.endsWith('\r'))
        bytes += "\r\n";
    bytes += entry;
    if (!writeFileBytes(path, bytes, &reason)) {
        if (error)
            *error = path + QStringLiteral(" に書き込めません。\r\n") + reason;
        return false;
    }
    return true;
}

bool addUserDictionary(ProjectFileContent &project, const QString &folder, const QString &fileName)
{
    // The nodes are worked on as a tree and flattened back only at the end, so the early return
    // leaves the project unchanged. Folder and file match by level and exact text.
    DicForest tree = treeFromNodes(project.nodes);
    // Under any root, the dictionary is already part of the build.
    for (const DicNode &r : tree)
        for (const DicNode &f : r.children)
            if (f.level == 2 && f.text == folder)
                for (const DicNode &d : f.children)
                    if (d.level == 3 && d.text == fileName)
                        return false;
    if (tree.empty())
        tree.push_back(DicNode{kDirectRoot, 1, true, {}});
    DicNode &root = tree.front();
    // The placeholder of an empty root goes once the root holds a dictionary.
    root.children.erase(std::remove_if(root.children.begin(), root.children.end(),
                                       [](const DicNode &n) { return n.text == kPlaceholder && n.level == 4; }),
                        root.children.end());
    auto folderNode = std::find_if(root.children.begin(), root.children.end(),
                                   [&](const DicNode &n) { return n.level == 2 && n.text == folder; });
    if (folderNode == root.children.end()) {
        root.children.push_back(DicNode{folder, 2, true, {}});
        // push_back may move the children and invalidate iterators, so the new folder is taken
        // from the end again.
        folderNode = root.children.end() - 1;
    }
    folderNode->children.push_back(DicNode{fileName, 3, false, {}});
    project.nodes = flattenTree(tree);
    return true;
}
