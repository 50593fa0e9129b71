#include "frmProject.h"

#include "FormWork.h"
#include "IndexFiles.h"
#include "ProjectFile.h"
#include "common/ProcessRunner.h"
#include "frmDirectoryOpen.h"
#include "frmRecDialog.h"
#include "settings/AnalyzerRoot.h"
#include "settings/Globals.h"
#include "settings/SettingsFile.h"
#include "ui/Icons.h"
#include "ui/FileDialog.h"
#include "ui/Toolkit.h"
#include "ui/Units.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QStyle>
#include <QTreeWidget>

namespace {

// Empties itself when the form is destroyed; unload() clears it earlier, so that a form being
// closed is not handed out again.
QPointer<frmProject> s_open;

constexpr quint32 kBackColor = 0x00E0E0E0;

// The main window's dialog is shared with other forms and keeps what was last set in it, so a
// caller sets Filter before showing it.
ui::FileDialog &commonDialog()
{
    static ui::FileDialog alone; // a form tried without a main window
    ui::Shell *shell = ui::shell();
    return shell ? shell->commonDialog() : alone;
}

const QString kNothingAdded = QStringLiteral("\r\n何も追加しませんでした。");

// What the items of the tree show besides their text.
struct TreeLook {
    std::array<QIcon, 5> pictures; // by level; drawn once for the whole tree, not once a node
    QBrush greyed;
    QIcon picture(int level) const { return level >= 1 && level <= 4 ? pictures[std::size_t(level)] : QIcon(); }
};

// The items of `nodes` and of all below them, made apart from the widget: items added to a
// widget one by one, each expanded as it comes, cost time in the number already shown.
QList<QTreeWidgetItem *> itemsOf(const std::vector<DicNode> &nodes, const TreeLook &look)
{
    QList<QTreeWidgetItem *> items;
    items.reserve(qsizetype(nodes.size()));
    for (const DicNode &node : nodes) {
        auto *item = new QTreeWidgetItem;
        item->setText(0, node.text);
        item->setIcon(0, look.picture(node.level));
        item->setData(0, Qt::UserRole, int(node.level));
        // Level 4 is shown and not compiled (a duplicate, the placeholder): greyed, its text
        // as its picture.
        if (node.level == 4)
            item->setForeground(0, look.greyed);
        item->addChildren(itemsOf(node.children, look));
        items << item;
    }
    return items;
}

// Called when OK's Yes asks for the parser build: the Project menu's build item, through the
// main window, since the build form reads the project room and not the other way round.
void showParserBuildForm()
{
    if (ui::Shell *shell = ui::shell())
        shell->projectCommand(1);
}

} // namespace

frmProject *frmProject::openForm()
{
    return s_open;
}

frmProject *frmProject::showForm()
{
    // A large project file is read while the window stays live: the menu may ask again.
    static bool loading = false;
    if (loading)
        return nullptr;
    if (!s_open) {
        const QScopedValueRollback<bool> busy(loading, true);
        // A project file that cannot be read is refused before the form opens: with an empty
        // tree its OK would replace the project with one without dictionaries.
        auto *form = new frmProject;
        if (form->m_refused) {
            delete form;
            return nullptr;
        }
        s_open = form;
        if (ui::Shell *shell = ui::shell())
            shell->addChildWindow(form);
    }
    return showChildDialog(s_open);
}

frmProject::frmProject() : ChildDialog(QStringLiteral("ﾌﾟﾛｼﾞｪｸﾄ定義"), kBackColor)
{
    // Done before the form is shown, since changing the flags of a visible widget hides it.
    setWindowFlags(windowFlags() & ~(Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
    QWidget *client = this->client();

    Label2[0] = new QLabel(QStringLiteral("規則ﾌｧｲﾙﾃﾞｨﾚｸﾄﾘ/規則ｲﾝﾃﾞｯｸｽﾌｧｲﾙ"), client);
    Label2[0]->setGeometry(10, 8, 400, 18);
    txtFile[0] = new QLineEdit(client);
    txtFile[0]->setGeometry(10, 28, 368, 24);
    txtFile[0]->setToolTip(QStringLiteral("jumanrcなどがあるディレクトリを指定してください。"));
    txtFile[0]->installEventFilter(this);
    cmdRef = new QPushButton(QStringLiteral("参照"), client);
    cmdRef->setGeometry(384, 27, 60, 26);
    Command4[0] = new QPushButton(QStringLiteral("▼"), client);
    Command4[0]->setGeometry(448, 27, 26, 26);

    Label2[1] = new QLabel(QStringLiteral("辞書ファイル/辞書インデックスファイル"), client);
    Label2[1]->setGeometry(10, 64, 400, 18);
    TreeView1 = new QTreeWidget(client);
    TreeView1->setGeometry(10, 84, 368, 292);
    TreeView1->setHeaderHidden(true);
    TreeView1->setColumnCount(1);

    Command1 = new QPushButton(QStringLiteral("追加"), client);
    Command1->setGeometry(388, 84, 86, 28);
    Command2 = new QPushButton(QStringLiteral("削除"), client);
    Command2->setGeometry(388, 118, 86, 28);
    Command3 = new QPushButton(QStringLiteral("登録"), client);
    Command3->setGeometry(388, 152, 86, 28);
    Command3->setToolTip(QStringLiteral("新たに 辞書ｲﾝﾃﾞｯｸｽﾌｧｲﾙとして登録"));

    cmdOK[0] = new QPushButton(QStringLiteral("OK"), client);
    cmdOK[0]->setGeometry(292, 388, 86, 28);
    cmdOK[1] = new QPushButton(QStringLiteral("Cancel"), client);
    cmdOK[1]->setGeometry(388, 388, 86, 28);

    connect(cmdRef, &QPushButton::clicked, this, &frmProject::cmdRef_Click);
    connect(Command4[0], &QPushButton::clicked, this, [this] { Command4_Click(0); });
    connect(Command1, &QPushButton::clicked, this, &frmProject::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &frmProject::Command2_Click);
    connect(Command3, &QPushButton::clicked, this, &frmProject::Command3_Click);
    for (int i = 0; i < 2; ++i)
        connect(cmdOK[std::size_t(i)], &QPushButton::clicked, this, [this, i] { cmdOK_Click(i); });

    // Last, because it fills TreeView1 and txtFile[0], which must exist by then.
    Form_Load();
}

frmProject::~frmProject() = default;

void frmProject::Form_Load()
{
    setFixedSize(ui::twipsToPixels(7380), ui::twipsToPixels(6900));
    // Must come before the field is filled: loading may replace gDicDir with the rule source
    // stored in the project file, and the field is to show that one.
    LoadProjectFile();
    txtFile[0]->setText(Globals::settings().gDicDir);
}

bool frmProject::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == txtFile[0]) {
        if (event->type() == QEvent::FocusIn) {
            // The caret goes to the end of the rule source.
            txtFile[0]->deselect();
            txtFile[0]->setCursorPosition(int(txtFile[0]->text().size()));
        } else if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent *>(event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter)
                return true; // swallowed: Enter neither submits nor types
        }
    }
    return ChildDialog::eventFilter(watched, event);
}

void showDictionaryTree(QTreeWidget *widget, const DicForest &tree)
{
    TreeLook look;
    for (int level = 1; level <= 4; ++level)
        look.pictures[std::size_t(level)] = ui::projectTreePicture(level);
    look.greyed = widget->palette().brush(QPalette::Disabled, QPalette::Text);
    widget->clear();
    widget->addTopLevelItems(itemsOf(tree, look));
    widget->expandAll();
}

void frmProject::showTree()
{
    showDictionaryTree(TreeView1, m_tree);
}

int frmProject::selectedPosition() const
{
    // An item can be current without being selected, so both are tested before it counts.
    const QTreeWidgetItem *selected = TreeView1->currentItem();
    if (!selected || !selected->isSelected())
        return 0;
    int position = 0;
    // The iterator visits a node before its children, whether or not the branch is open. With a
    // root and two children, the second child is at position 3.
    for (QTreeWidgetItemIterator it(TreeView1); *it; ++it) {
        ++position;
        if (*it == selected)
            return position;
    }
    return 0;
}

QString frmProject::GetFileNameFromX(const QString &path)
{
    // The leading :: is needed here and in the wrappers below: without it the name would resolve
    // to the member itself, whose parameters differ.
    return ::GetFileNameFromX(path, LastFolder);
}

void frmProject::LoadProjectFile()
{
    const QString path = projectFilePath();
    if (PathKind(path) == kPathNone) {
        m_tree = {emptyDirectRoot()};
        showTree();
        return;
    }
    ProjectFileContent content;
    bool hasRuleSection = false;
    QString error;
    bool read = false;
    DicForest tree;
    bool cancelled = false;
    {
        FormWork work(this, m_busy, QStringLiteral("ﾌﾟﾛｼﾞｪｸﾄﾌｧｲﾙを読み込んでいます…"), 1);
        cancelled = !work.step([&] {
            read = readProjectFile(path, content, &hasRuleSection, &error);
            if (read)
                tree = treeFromNodes(content.nodes);
        });
    }
    if (cancelled) {
        // Not read to its end: the form does not open, as for a file that cannot be read.
        m_refused = true;
        return;
    }
    if (!read) {
        m_refused = true;
        m_tree = {emptyDirectRoot()};
        showTree();
        ui::MsgBox(error + QStringLiteral("\r\nﾌﾟﾛｼﾞｪｸﾄﾌｧｲﾙを読めないため、ﾌﾟﾛｼﾞｪｸﾄ定義を開きませんでした。ﾌｧｲﾙは書き換えていません。"),
                   ui::Buttons::OK, ui::Icon::Exclamation);
        return;
    }
    if (hasRuleSection)
        Globals::settings().gDicDir = content.ruleSource;
    m_tree = std::move(tree);
    showTree();
}

// m_entries is a working copy. A removal made in m_tree does not show in it until this runs again.
void frmProject::LoadTVItems()
{
    ::LoadTVItems(m_tree, m_entries);
}

bool frmProject::TV_Dcheck(const QString &FullPathFN) const
{
    // Answers from m_entries, so the result is only as recent as the last LoadTVItems() or
    // AddTVItems().
    return ::TV_Dcheck(m_entries, FullPathFN);
}

void frmProject::SortTVItems()
{
    ::SortTVItems(m_entries);
}

void frmProject::ShowTVItems()
{
    // Replaces the whole tree, so m_entries must have been loaded from it first; a dictionary
    // absent from the list would be lost.
    m_tree = ::ShowTVItems(m_entries);
    showTree();
}

int frmProject::RemoveTVItem(int position)
{
    const int promoted = ::RemoveTVItem(m_tree, position);
    showTree();
    return promoted;
}

bool frmProject::AddTVItems()
{
    ui::FileDialog &dialog = commonDialog();
    dialog.Filter = QStringLiteral("辞書･辞書ｲﾝﾃﾞｯｸｽ|*.dic;*.dif|すべてのﾌｧｲﾙ|*.*|");
    if (!dialog.ShowOpen())
        return false;
    const QString path = dialog.FileName;
    // The work ends before a message, so that no progress stands behind it.
    auto refuse = [this](const QString &text) {
        m_work.reset();
        ui::MsgBox(text);
        return false;
    };
    if (isDictionaryIndexName(path)) {
        const QString indexName = GetFileNameFromX(path);
        QString header, error;
        QList<IndexFiles::Dictionary> dictionaries;
        bool read = false;
        m_work = std::make_unique<FormWork>(this, m_busy, QStringLiteral("辞書を追加しています…"), 4);
        if (!m_work->step([&] { read = IndexFiles::readDictionaryIndex(path, &header, &dictionaries, &error); }))
            return false;
        if (!read)
            return refuse(error + kNothingAdded);
        // Only a file that begins with the index header is taken, and without a word.
        if (!header.startsWith(IndexFiles::kDictionaryIndexHeader.trimmed()))
            return false;
        // An entry the tree would not keep as a dictionary, or the project file could not
        // hold, is not taken in the first place.
        if (!fitsQuotedItem(indexName))
            return refuse(unwritableNameMessage(indexName, kProjectFileKind, kQuotedItemBreakers) + kNothingAdded);
        for (const IndexFiles::Dictionary &d : dictionaries) {
            if (!isDictionaryFileName(d.file))
                return refuse(path + QStringLiteral("\r\n%1 は辞書ﾌｧｲﾙ（.dic）ではありません。").arg(d.folder + u'/' + d.file) +
                              kNothingAdded);
            if (!fitsQuotedItem(d.folder + d.file))
                return refuse(path + QStringLiteral("\r\n") +
                              unwritableNameMessage(d.folder + u'/' + d.file, kProjectFileKind, kQuotedItemBreakers) +
                              kNothingAdded);
        }
        return m_work->step([&] {
            QList<QPair<QString, QString>> pairs;
            pairs.reserve(dictionaries.size());
            for (const IndexFiles::Dictionary &d : dictionaries)
                pairs << qMakePair(d.folder, d.file);
            addDictionaryIndex(m_entries, indexName, pairs);
        });
    }
    if (isDictionaryFileName(path)) {
        if (!fitsQuotedItem(path)) {
            ui::MsgBox(unwritableNameMessage(path, kProjectFileKind, kQuotedItemBreakers) + kNothingAdded);
            return false;
        }
        GetFileNameFromX(path);
        // One dictionary, but checked against a project that may hold many thousand.
        m_work = std::make_unique<FormWork>(this, m_busy, QStringLiteral("辞書を追加しています…"), 3);
        return m_work->step([&] { addDictionaryFile(m_entries, path); });
    }
    ui::MsgBox(QStringLiteral("ﾌｧｲﾙが不正である可能性があります\r\n処理を中止します"));
    return false;
}

void frmProject::cmdRef_Click()
{
    ui::FileDialog &dialog = commonDialog();
    dialog.Filter = QStringLiteral("規則ｲﾝﾃﾞｯｸｽﾌｧｲﾙ(*.rif)|*.rif|すべてのﾌｧｲﾙ|*.*|");
    if (!dialog.ShowOpen())
        return;
    const QString path = dialog.FileName;
    // An index file is taken by its full path; any other file stands for the folder it lies in.
    // "/r/jumanrc" has its last slash at 2, so the field gets "/r/", with the ending separator
    // that composeRuleFileSet() needs.
    if (path.right(3) == QLatin1String("rif")) {
        txtFile[0]->setText(path);
    } else {
        const qsizetype slash = path.lastIndexOf(u'/');
        txtFile[0]->setText(slash < 0 ? QString() : path.left(slash + 1));
    }
}

void frmProject::Command4_Click(int)
{
    if (txtFile[0]->text().isEmpty())
        txtFile[0]->setText(analyzerRoot());
    frmDirectoryOpen *chooser = frmDirectoryOpen::instance(true);
    // One connection however often "▼" is pressed (a lambda could not be made unique).
    connect(chooser, &frmDirectoryOpen::pathChosen, this, &frmProject::takeChosenPath, Qt::UniqueConnection);
    chooser->Main();
    chooser->Tag = QStringLiteral("0");
    chooser->cmbMask->clear();
    chooser->cmbMask->addItems({QStringLiteral("JUMAN*.*"), QStringLiteral("chasen*.*"), QStringLiteral("*.*")});
    chooser->setFilePattern(QStringLiteral("JUMAN*.*"));
    chooser->cmbMask->setEditText(QStringLiteral("JUMAN*.*"));
    chooser->moveTo(Globals::resolvePath(txtFile[0]->text()));
}

void frmProject::takeChosenPath(int tag, const QString &path)
{
    // txtFile has one element, so tag 0 is the only one accepted.
    if (tag >= 0 && std::size_t(tag) < txtFile.size())
        txtFile[std::size_t(tag)]->setText(path);
}

void frmProject::Command1_Click()
{
    if (m_busy)
        return;
    LoadTVItems();
    // Nothing added, nothing rebuilt: a rebuild drops what holds no dictionary (a folder
    // emptied by 削除, a root of an index file whose dictionaries are gone). 中止 leaves the
    // tree as it was too.
    if (!AddTVItems() || !m_work) {
        m_work.reset();
        return;
    }
    // Sorted and made into a tree on the work's thread, shown here.
    DicForest tree;
    const bool done =
        m_work->step([this] { ::SortTVItems(m_entries); }) && m_work->step([&] { tree = ::ShowTVItems(m_entries); });
    m_work.reset();
    if (!done)
        return;
    m_tree = std::move(tree);
    showTree();
}

void frmProject::closeEvent(QCloseEvent *event)
{
    if (m_busy) {
        event->ignore(); // the work in progress holds this form's tree
        return;
    }
    ChildDialog::closeEvent(event);
}

void frmProject::Command2_Click()
{
    const int position = selectedPosition();
    if (position == 0)
        return;
    // A position counted in the widget is valid for m_tree because the widget is redrawn after
    // every change to it.
    removeNodeAt(m_tree, position);
    showTree();
}

void frmProject::Command3_Click()
{
    commonDialog().Filter = QStringLiteral("辞書ｲﾝﾃﾞｯｸｽﾌｧｲﾙ(*.dif)|*.dif|すべてのﾌｧｲﾙ|*.*|");
    frmRecDialog::Request request;
    request.caption = QStringLiteral("辞書インデックスファイルの登録");
    request.kind = QStringLiteral("2");
    QPointer<frmProject> self(this);
    request.lines = [self] { return self ? dictionaryIndexLines(self->tree()) : QStringList(); };
    // The dialog writes this form's tree: it goes when the form does.
    frmRecDialog::showDialog(request)->closeWithOpener(this);
    hide();
}

bool frmProject::composeRuleFileSet(RuleFileSet &files)
{
    // A path typed relative to the application folder is checked there, and the field (and
    // so the project file and the settings) takes the path that was checked: the build runs
    // in another folder and would not find the rule files by the typed path.
    QString source = txtFile[0]->text();
    if (!source.isEmpty() && !QDir::isAbsolutePath(source)) {
        const bool folder = source.endsWith(u'/');
        source = QDir::cleanPath(Globals::resolvePath(source));
        if (folder)
            source += u'/';
    }
    if (isRuleIndexPath(source)) {
        QStringList rows;
        QString error;
        if (!IndexFiles::readRuleIndex(source, &rows, &error)) {
            ui::MsgBox(QStringLiteral("規則ｲﾝﾃﾞｯｸｽﾌｧｲﾙが読めません。\r\n") + error);
            return false;
        }
        txtFile[0]->setText(source);
        for (std::size_t i = 0; i < files.size(); ++i)
            files[i] = rows[qsizetype(i)];
        return true;
    }
    if (!source.endsWith(u'/'))
        source += u'/';
    txtFile[0]->setText(source);
    const RuleDialect dialect = detectRuleDialect(source);
    if (dialect == RuleDialect::None) {
        ui::MsgBox(QStringLiteral("規則ﾌｧｲﾙの指定に問題があります"));
        return false;
    }
    files = ruleFilesOf(source, dialect);
    return true;
}

void frmProject::cmdOK_Click(int index)
{
    if (index == 1) {
        unload();
        return;
    }
    if (m_refused)
        return; // the project file could not be read, and is not replaced
    RuleFileSet files;
    if (!composeRuleFileSet(files))
        return;

    ProjectFileContent content;
    content.date = IndexFiles::today();
    content.ruleSource = txtFile[0]->text();
    content.ruleFiles = files;
    content.nodes = flattenTree(m_tree);
    const QString path = projectFilePath();
    const QString lib = QFileInfo(path).path();
    if (!QFileInfo(lib).isDir()) {
        ui::MsgBox(lib + QStringLiteral(" ﾌｫﾙﾀﾞがありません。\r\nBreakFastのﾌｫﾙﾀﾞを環境設定で確かめてください。"));
        return;
    }
    QString error;
    if (!writeProjectFile(path, content, &error)) {
        ui::MsgBox(QStringLiteral("ﾌﾟﾛｼﾞｪｸﾄﾌｧｲﾙが書けません。\r\n") + path + QStringLiteral("\r\n") + error);
        return;
    }
    Globals::settings().gDicDir = content.ruleSource;
    LoadSaveSettings(kSettingsWrite);

    if (ui::MsgBox(QStringLiteral("引き続きパーザーの作成を行いますか？"), ui::Buttons::YesNo) == ui::Answer::Yes)
        showParserBuildForm();
    else
        ui::MsgBox(QStringLiteral("パーザーの作成をするまで、辞書は無効です。"), ui::Buttons::OK, ui::Icon::Information);
    unload();
}

void frmProject::unload()
{
    // Cleared before closing, so the next showForm() loads a new form from the project file and
    // edits not confirmed with OK are dropped.
    if (s_open == this)
        s_open = nullptr;
    close();
}
