#include "DictionaryTree.h"

#include <QHash>
#include <QSet>

#include <algorithm>

namespace {

// Plain code-point order: UTF-16 order except that characters beyond the BMP (surrogate
// pairs) sort after U+E000 to U+FFFF, as their code points do. Compared unit by unit, with
// the units at the first difference moved into code-point order.
char16_t inCodePointOrder(char16_t c)
{
    if (c >= 0xE000)
        return char16_t(c - 0x800);
    if (c >= 0xD800)
        return char16_t(c + 0x2000);
    return c;
}

bool codePointLess(const QString &a, const QString &b)
{
    const qsizetype n = std::min(a.size(), b.size());
    const char16_t *pa = reinterpret_cast<const char16_t *>(a.constData());
    const char16_t *pb = reinterpret_cast<const char16_t *>(b.constData());
    for (qsizetype i = 0; i < n; ++i) {
        if (pa[i] != pb[i])
            return inCodePointOrder(pa[i]) < inCodePointOrder(pb[i]);
    }
    return a.size() < b.size();
}

// A node found by position: the list holding it, its index there, its parent and its depth
// (0 for a root).
struct Location {
    std::vector<DicNode> *siblings = nullptr;
    std::size_t index = 0;
    DicNode *parent = nullptr;
    int depth = 0;
    DicNode &node() const { return (*siblings)[index]; }
};

bool locate(std::vector<DicNode> &list, DicNode *parent, int depth, int &remaining, Location &found)
{
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (--remaining == 0) {
            found = {&list, i, parent, depth};
            return true;
        }
        if (locate(list[i].children, &list[i], depth + 1, remaining, found))
            return true;
    }
    return false;
}

bool locate(DicForest &tree, int position, Location &found)
{
    if (position < 1)
        return false;
    int remaining = position;
    return locate(tree, nullptr, 0, remaining, found);
}

int count(const std::vector<DicNode> &list)
{
    int n = 0;
    for (const DicNode &node : list)
        n += 1 + count(node.children);
    return n;
}

// Calls f(node, parent, path, position, depth) for every node in tree order; the path is the
// texts from the node's root down to it, joined by "|"; a root has depth 0.
template <class F>
void walk(const std::vector<DicNode> &list, const DicNode *parent, const QString &parentPath, int depth, int &position,
          F &&f)
{
    for (const DicNode &node : list) {
        ++position;
        const QString path = parent ? parentPath + u'|' + node.text : node.text;
        f(node, parent, path, position, depth);
        walk(node.children, &node, path, depth + 1, position, f);
    }
}
template <class F> void walk(const DicForest &tree, F &&f)
{
    int position = 0;
    walk(tree, nullptr, QString(), 0, position, f);
}

// Calls f(node, position) for every node in tree order.
template <class F> void walkNodes(const std::vector<DicNode> &list, int &position, F &&f)
{
    for (const DicNode &node : list) {
        f(node, ++position);
        walkNodes(node.children, position, f);
    }
}
template <class F> void walkNodes(const DicForest &tree, F &&f)
{
    int position = 0;
    walkNodes(tree, position, f);
}

// Calls f(node, parent, depth) for every node in tree order, a root at depth 0.
template <class F> void visit(std::vector<DicNode> &list, DicNode *parent, int depth, F &&f)
{
    for (DicNode &node : list) {
        f(node, parent, depth);
        visit(node.children, &node, depth + 1, f);
    }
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
bool isDictionaryNode(const DicNode &node, int depth)
{
    return depth >= 2 && isDictionaryFileName(node.text);
}

// The key by which TV_Dcheck compares: folder + "/" + file name, exactly.
QString dictionaryPath(const QString &folder, const QString &file)
{
    return folder + u'/' + file;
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
    // "/dic/noun.dic" gives "/dic" and "noun.dic". A file directly under "/" gets an empty folder,
    // and joining the two with "/" again restores the path.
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
    walk(tree, [&entries, &root](const DicNode &n, const DicNode *parent, const QString &path, int, int depth) {
        if (!parent)
            root = &n;
        if (!isDictionaryNode(n, depth))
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
        if (dictionaryPath(entries[i].FolderText, entries[i].FileText) == FullPathFN)
            return true;
    }
    return false;
}

namespace {

// TV_Dcheck for a run of appended entries at once: the paths of the entries before are
// hashed once, so that a set of many thousand dictionaries is checked in one pass.
class DuplicateCheck {
public:
    explicit DuplicateCheck(const DicEntries &entries)
    {
        m_seen.reserve(entries.size());
        for (const DicEntry &e : entries)
            m_seen.insert(dictionaryPath(e.FolderText, e.FileText));
    }
    // Whether an entry before held the path; from now on one does.
    bool seen(const QString &folder, const QString &file)
    {
        const qsizetype before = m_seen.size();
        m_seen.insert(dictionaryPath(folder, file));
        return m_seen.size() == before;
    }

private:
    QSet<QString> m_seen;
};

void appendEntry(DicEntries &entries, DuplicateCheck &check, const QString &key, const QString &root,
                 const QString &folder, const QString &file)
{
    entries << DicEntry{key, root, folder, file, qint16(check.seen(folder, file) ? 4 : 3)};
}

} // namespace

void addDictionaryFile(DicEntries &entries, const QString &path)
{
    QString folder;
    const QString file = GetFileNameFromX(path, folder);
    DuplicateCheck check(entries);
    appendEntry(entries, check, kDirectRootKeyPrefix + kDirectRoot + u'|' + folder + u'|' + file, kDirectRoot, folder, file);
}

void addDictionaryIndex(DicEntries &entries, const QString &indexFileName, const QList<QPair<QString, QString>> &pairs)
{
    DuplicateCheck check(entries);
    entries.reserve(entries.size() + pairs.size());
    for (const auto &[folder, file] : pairs)
        appendEntry(entries, check, indexFileName + u'|' + folder + u'|' + file, indexFileName, folder, file);
}

void SortTVItems(DicEntries &entries)
{
    // Stability matters for equal keys: a dictionary added before its copy under the same root and
    // folder stays ahead of it.
    std::stable_sort(entries.begin(), entries.end(),
                     [](const DicEntry &a, const DicEntry &b) { return codePointLess(a.SortKey, b.SortKey); });
}

DicForest ShowTVItems(const DicEntries &entries)
{
    DicForest tree;
    bool directRoot = false;
    for (const DicEntry &e : entries) {
        bool newRoot = false;
        // Only the last root is compared, so entries in the order A, B, A would give two roots A.
        if (tree.empty() || tree.back().text != e.RootText) {
            tree.push_back(node(e.RootText, 1));
            newRoot = true;
        }
        DicNode &root = tree.back();
        // A new root starts its own folder node even when the previous root ended with the same
        // folder text.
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
    // locate() only reads the tree; the cast lets one search serve both this function and the
    // editing ones.
    if (!locate(const_cast<DicForest &>(tree), position, found))
        return nullptr;
    if (parent)
        *parent = found.parent;
    return &found.node();
}

namespace {

// The dictionaries of the tree by text and parent's text, each list in tree order: where
// 削除 looks for the copy to promote.
class CopyIndex {
public:
    explicit CopyIndex(DicForest &tree)
    {
        visit(tree, nullptr, 0, [this](DicNode &n, DicNode *parent, int depth) {
            if (isDictionaryNode(n, depth))
                m_copies[key(n, *parent)].push_back({&n, false});
        });
    }
    // `n` goes; the first copy of it that stays becomes a normal dictionary, or null.
    DicNode *remove(const DicNode &n, const DicNode &parent)
    {
        Copies &copies = m_copies[key(n, parent)];
        for (Copy &c : copies.list)
            if (c.node == &n)
                c.removed = true;
        while (copies.first < copies.list.size() && copies.list[copies.first].removed)
            ++copies.first; // removed ones stay removed: the search only goes forward
        if (copies.first == copies.list.size())
            return nullptr;
        DicNode *copy = copies.list[copies.first].node;
        copy->level = 3;
        return copy;
    }

private:
    struct Copy {
        DicNode *node;
        bool removed;
    };
    struct Copies {
        std::vector<Copy> list;
        std::size_t first = 0;
        void push_back(Copy c) { list.push_back(c); }
    };
    static QString key(const DicNode &n, const DicNode &parent) { return parent.text + u'\n' + n.text; }
    QHash<QString, Copies> m_copies;
};

// The position of `wanted` in tree order, or 0.
int positionOf(const DicForest &tree, const DicNode *wanted)
{
    int found = 0;
    walkNodes(tree, [&](const DicNode &n, int position) {
        if (!found && &n == wanted)
            found = position;
    });
    return found;
}

} // namespace

int RemoveTVItem(DicForest &tree, int position)
{
    Location found;
    if (!locate(tree, position, found))
        return 0;
    if (!isDictionaryNode(found.node(), found.depth)) {
        found.siblings->erase(found.siblings->begin() + qsizetype(found.index));
        return 0;
    }
    const QString text = found.node().text;
    const QString parentText = found.parent->text;
    found.siblings->erase(found.siblings->begin() + qsizetype(found.index));
    DicNode *promoted = nullptr;
    visit(tree, nullptr, 0, [&](DicNode &n, DicNode *parent, int depth) {
        if (!promoted && isDictionaryNode(n, depth) && n.text == text && parent->text == parentText)
            promoted = &n;
    });
    if (!promoted)
        return 0;
    promoted->level = 3;
    return positionOf(tree, promoted);
}

void removeNodeAt(DicForest &tree, int position)
{
    Location found;
    if (!locate(tree, position, found))
        return;
    // Every dictionary below the node goes one by one, the last first, each promoting the
    // first copy of it that stays (which may be below the node too, and go later); then the
    // node itself. One index of the copies serves them all, so that a root of many thousand
    // dictionaries goes in one pass.
    CopyIndex copies(tree);
    const int depth = found.depth;
    std::vector<std::pair<const DicNode *, const DicNode *>> below; // node, parent; in tree order
    visit(found.node().children, &found.node(), depth + 1, [&below](DicNode &n, DicNode *parent, int d) {
        if (isDictionaryNode(n, d))
            below.push_back({&n, parent});
    });
    for (auto it = below.rbegin(); it != below.rend(); ++it)
        copies.remove(*it->first, *it->second);
    if (isDictionaryNode(found.node(), depth))
        copies.remove(found.node(), *found.parent);
    found.siblings->erase(found.siblings->begin() + qsizetype(found.index));
    ensurePlaceholder(tree);
}

void ensurePlaceholder(DicForest &tree)
{
    DicNode *first = nullptr;
    visit(tree, nullptr, 0, [&first](DicNode &n, DicNode *, int) {
        if (!first && n.text == kDirectRoot)
            first = &n;
    });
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
    nodes.reserve(count(tree));
    walkNodes(tree, [&nodes](const DicNode &n, int) { nodes << ProjectNode{n.text, n.level}; });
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
            // Taken anew after each push, because growing root.children may move the folders
            // already in it.
            folder = &root.children.back();
        } else if (afterRoot) {
            // Reached by a node right after its root, whatever its level: this is how the
            // placeholder returns to its place.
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
    visit(const_cast<DicForest &>(tree), nullptr, 0, [&lines](const DicNode &n, const DicNode *parent, int) {
        if (parent && n.level == 3)
            lines << parent->text << n.text;
    });
    return lines;
}
