// The project's dictionary tree without its widget: roots (level 1: "辞書ファイル" or the name
// of a dictionary index file), folders (level 2) and dictionaries (level 3, or 4 for a copy of
// one that came earlier), and the placeholder "なし" (level 4) under an empty "辞書ファイル".
// Positions count the nodes in tree order from 1, as the form's handlers do.
#pragma once

#include "ProjectFile.h"

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <vector>

inline const QString kDirectRoot = QStringLiteral("辞書ファイル");
inline const QString kPlaceholder = QStringLiteral("なし");
// Sorts the root of dictionaries added one by one among the roots of index files; never shown.
inline const QString kDirectRootKeyPrefix = QStringLiteral("・・");

struct DicNode {
    QString text;
    qint16 level = 0; // also the node's picture
    bool expanded = false;
    std::vector<DicNode> children;
};
using DicForest = std::vector<DicNode>;

struct DicEntry {
    QString SortKey;
    QString RootText;
    QString FolderText;
    QString FileText;
    qint16 Level = 3;
};
using DicEntries = QList<DicEntry>;

// What 追加 takes, and what a rebuild of the tree keeps, by one rule: a dictionary is a file
// whose name ends in ".dic", a dictionary index file one whose name ends in ".dif", in any
// letter case.
bool isDictionaryFileName(const QString &name);
bool isDictionaryIndexName(const QString &name);

// The text after the last separator; `lastFolder` gets the text before it. With no separator
// both are empty.
QString GetFileNameFromX(const QString &path, QString &lastFolder);

// The root "辞書ファイル", expanded, with the placeholder below it: the tree of a new project.
DicNode emptyDirectRoot();

// Every dictionary node (a child of a folder whose name isDictionaryFileName) as an entry; an
// empty tree leaves the entries as they were.
void LoadTVItems(const DicForest &tree, DicEntries &entries);

// True when an entry before the last one holds `FullPathFN` as folder + "/" + file name.
bool TV_Dcheck(const DicEntries &entries, const QString &FullPathFN);

// Appends one dictionary added by itself, level 4 when it is already there.
void addDictionaryFile(DicEntries &entries, const QString &path);
// Appends the dictionaries of an index file (folder and file name pairs) under its file name.
void addDictionaryIndex(DicEntries &entries, const QString &indexFileName, const QList<QPair<QString, QString>> &pairs);

// Stable sort by the key in plain code-point order.
void SortTVItems(DicEntries &entries);

// The tree the entries make, with "辞書ファイル" and its placeholder when no entry is under it.
DicForest ShowTVItems(const DicEntries &entries);

// Removes the node at `position`: a dictionary alone, promoting the first remaining copy of it
// (same text, same parent text) to level 3 and returning that copy's position; any other node
// with everything below it, returning 0.
int RemoveTVItem(DicForest &tree, int position);

// "削除" of the node at `position`: the dictionaries below it one by one from the last (each
// promoting its copy), then the node; then the placeholder rule.
void removeNodeAt(DicForest &tree, int position);

// Expands the first "辞書ファイル"; gives it the placeholder when it has no child, and adds it with
// the placeholder when there is none.
void ensurePlaceholder(DicForest &tree);

int nodeCount(const DicForest &tree);
// The node at a position and its parent (null for a root); null when there is none.
const DicNode *nodeAt(const DicForest &tree, int position, const DicNode **parent = nullptr);

// The tree as the project file stores it, and back. Reading places a level-1 node as a root, a
// level-2 node under the last root, any other under the last folder, or under the last root
// when the entry before was that root; it stops at an entry that finds no node to go under.
QList<ProjectNode> flattenTree(const DicForest &tree);
DicForest treeFromNodes(const QList<ProjectNode> &nodes);

// For each level-3 node in tree order its parent's text then its own: the lines of a
// dictionary index file registered from the project.
QStringList dictionaryIndexLines(const DicForest &tree);

