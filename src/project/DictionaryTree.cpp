#include "DictionaryTree.h"

#include <algorithm>

namespace {

// Plain code-point order: UTF-16 order except that characters beyond the BMP (surrogate
// pairs) sort after U+E000 to U+FFFF, as their code points do.
bool codePointLess(const QString &a, const QString &b)
{
    const QList<uint> ua = a.toUcs4();
    const QList<uint> ub = b.toUcs4();
    return std::lexicographical_compare(ua.begin(), ua.end(), ub.begin(), ub.end());
}

// A node found by position: the list holding it, its index there and its parent.
struct Location {
    std::vector<DicNode> *siblings = nullptr;
    std::size_t index = 0;
    DicNode *parent = nullptr;
    DicNode &node() const { return (*siblings)[index]; }
};

bool locate(std::vector<DicNode> &list, DicNode *parent, int &remaining, Location &found)
{
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (--remaining == 0) {
            found = {&list, i, parent};
            return true;
        }
        if (locate(list[i].children, &list[i], remaining, found))
            return true;
    }
    return false;
}

bool locate(DicForest &tree, int position, Location &found)
{
    if (position < 1)
        return false;
    int remaining = position;
    return locate(tree, nullptr, remaining, found);
}

int count(const std::vector<DicNode> &list)
{
    int n = 0;
    for (const DicNode &node : list)
        n += 1 + count(node.children);
    return n;
}

// Calls f(node, parent, path, position) for every node in tree order; the path is the texts
// from the node's root down to it, joined by "|".
template <class F>
void walk(const std::vector<DicNode> &list, const DicNode *parent, const QString &parentPath, int &position, F &&f)
{
    for (const DicNode &node : list) {
        ++position;
        const QString path = parent ? parentPath + u'|' + node.text : node.text;
        f(node, parent, path, position);
        walk(node.children, &node, path, position, f);
    }
}
template <class F> void walk(const DicForest &tree, F &&f)
{
    int position = 0;
    walk(tree, nullptr, QString(), position, f);
}

DicNode node(const QString &text, qint16 level)
{
    DicNode n;
    n.text = text;
    n.level = level;
    return n;
}

// A dictionary of the tree: named as one, and below a folder (a root's child may be named
// like a dictionary, yet it is a folder).
bool isDictionaryNode(const DicForest &tree, const DicNode &node, const DicNode *parent)
{
    if (!parent || !isDictionaryFileName(node.text))
        return false;
    for (const DicNode &root : tree)
        if (&root == parent)
            return false;
    return true;
}

} // namespace

bool isDictionaryFileName(const QString &name)
{
    return name.endsWith(QLatin1String(".dic"), Qt::CaseInsensitive);
}

bool isDictionaryIndexName(const QString &name)
{
    return name.endsWith(QLatin1String(".dif"), Qt::CaseInsensitive);
}

QString GetFileNameFromX(const QString &path, QString &lastFolder)
{
    const qsizetype slash = path.lastIndexOf(u'/');
    if (slash < 0) {
        lastFolder.clear();
        return QString();
    }
    lastFolder = path.left(slash);
    return path.mid(slash + 1);
}

DicNode emptyDirectRoot()
{
    DicNode root = node(kDirectRoot, 1);
    root.expanded = true;
    root.children.push_back(node(kPlaceholder, 4));
    return root;
}

void LoadTVItems(const DicForest &tree, DicEntries &entries)
{
    if (tree.empty())
        return;
    entries.clear();
    const DicNode *root = nullptr;
    walk(tree, [&entries, &tree, &root](const DicNode &n, const DicNode *parent, const QString &path, int) {
        if (!parent)
            root = &n;
        if (!isDictionaryNode(tree, n, parent))
            return;
        DicEntry e;
        // The root's own text: a name may hold the "|" that joins the path.
        e.RootText = root->text;
        e.FolderText = parent->text;
        e.FileText = n.text;
        e.Level = n.level;
        e.SortKey = e.RootText == kDirectRoot ? kDirectRootKeyPrefix + path : path;
        entries << e;
    });
}

bool TV_Dcheck(const DicEntries &entries, const QString &FullPathFN)
{
    for (qsizetype i = 0; i + 1 < entries.size(); ++i) {
        if (entries[i].FolderText + u'/' + entries[i].FileText == FullPathFN)
            return true;
    }
    return false;
}

namespace {

void appendEntry(DicEntries &entries, const QString &key, const QString &root, const QString &folder, const QString &file)
{
    entries << DicEntry{key, root, folder, file, 3};
    if (TV_Dcheck(entries, folder + u'/' + file))
        entries.last().Level = 4;
}

} // namespace

void addDictionaryFile(DicEntries &entries, const QString &path)
{
    QString folder;
    const QString file = GetFileNameFromX(path, folder);
    appendEntry(entries, kDirectRootKeyPrefix + kDirectRoot + u'|' + folder + u'|' + file, kDirectRoot, folder, file);
}

void addDictionaryIndex(DicEntries &entries, const QString &indexFileName, const QList<QPair<QString, QString>> &pairs)
{
    for (const auto &[folder, file] : pairs)
        appendEntry(entries, indexFileName + u'|' + folder + u'|' + file, indexFileName, folder, file);
}

void SortTVItems(DicEntries &entries)
{
    std::stable_sort(entries.begin(), entries.end(),
                     [](const DicEntry &a, const DicEntry &b) { return codePointLess(a.SortKey, b.SortKey); });
}

DicForest ShowTVItems(const DicEntries &entries)
{
    DicForest tree;
    bool directRoot = false;
    for (const DicEntry &e : entries) {
        bool newRoot = false;
        if (tree.empty() || tree.back().text != e.RootText) {
            tree.push_back(node(e.RootText, 1));
            newRoot = true;
        }
        DicNode &root = tree.back();
        if (newRoot || root.children.empty() || root.children.back().text != e.FolderText)
            root.children.push_back(node(e.FolderText, 2));
        root.children.back().children.push_back(node(e.FileText, e.Level));
        directRoot = directRoot || e.RootText == kDirectRoot;
    }
    if (!directRoot)
        tree.push_back(emptyDirectRoot());
    return tree;
}

int nodeCount(const DicForest &tree)
{
    return count(tree);
}

const DicNode *nodeAt(const DicForest &tree, int position, const DicNode **parent)
{
    Location found;
    if (!locate(const_cast<DicForest &>(tree), position, found))
        return nullptr;
    if (parent)
        *parent = found.parent;
    return &found.node();
}

int RemoveTVItem(DicForest &tree, int position)
{
    Location found;
    if (!locate(tree, position, found))
        return 0;
    const QString text = found.node().text;
    if (!isDictionaryNode(tree, found.node(), found.parent)) {
        found.siblings->erase(found.siblings->begin() + qsizetype(found.index));
        return 0;
    }
    const QString parentText = found.parent->text;
    found.siblings->erase(found.siblings->begin() + qsizetype(found.index));
    int promoted = 0;
    walk(tree, [&](const DicNode &n, const DicNode *parent, const QString &, int pos) {
        if (!promoted && isDictionaryNode(tree, n, parent) && n.text == text && parent->text == parentText)
            promoted = pos;
    });
    if (promoted) {
        Location copy;
        locate(tree, promoted, copy);
        copy.node().level = 3;
    }
    return promoted;
}

void removeNodeAt(DicForest &tree, int position)
{
    const DicNode *selected = nodeAt(tree, position);
    if (!selected)
        return;
    // Every dictionary below the node, last first, so that the positions before it hold.
    const int below = count(selected->children);
    for (int p = position + below; p > position; --p) {
        const DicNode *parent = nullptr;
        const DicNode *n = nodeAt(tree, p, &parent);
        if (n && isDictionaryNode(tree, *n, parent))
            RemoveTVItem(tree, p);
    }
    // Only nodes after it went, so the node is still at its position.
    RemoveTVItem(tree, position);
    ensurePlaceholder(tree);
}

void ensurePlaceholder(DicForest &tree)
{
    DicNode *first = nullptr;
    const int total = count(tree);
    for (int p = 1; p <= total && !first; ++p) {
        Location at;
        if (locate(tree, p, at) && at.node().text == kDirectRoot)
            first = &at.node();
    }
    if (!first) {
        tree.push_back(emptyDirectRoot());
        return;
    }
    first->expanded = true;
    if (first->children.empty())
        first->children.push_back(node(kPlaceholder, 4));
}

QList<ProjectNode> flattenTree(const DicForest &tree)
{
    QList<ProjectNode> nodes;
    walk(tree, [&nodes](const DicNode &n, const DicNode *, const QString &, int) { nodes << ProjectNode{n.text, n.level}; });
    return nodes;
}

DicForest treeFromNodes(const QList<ProjectNode> &nodes)
{
    DicForest tree;
    DicNode *folder = nullptr;
    bool afterRoot = false;
    for (const ProjectNode &p : nodes) {
        if (p.level == 1) {
            tree.push_back(node(p.text, 1));
            folder = nullptr;
            afterRoot = true;
            continue;
        }
        if (tree.empty())
            break;
        DicNode &root = tree.back();
        if (p.level == 2) {
            root.children.push_back(node(p.text, 2));
            folder = &root.children.back();
        } else if (afterRoot) {
            root.children.push_back(node(p.text, p.level));
            folder = nullptr; // a node under the root is no folder
        } else if (folder) {
            folder->children.push_back(node(p.text, p.level));
        } else {
            break;
        }
        afterRoot = false;
    }
    return tree;
}

QStringList dictionaryIndexLines(const DicForest &tree)
{
    QStringList lines;
    walk(tree, [&lines](const DicNode &n, const DicNode *parent, const QString &, int) {
        if (parent && n.level == 3)
            lines << parent->text << n.text;
    });
    return lines;
}
