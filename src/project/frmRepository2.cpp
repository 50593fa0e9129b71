/*
 * Builds a set of dictionary files and hands it to the register dialog, which writes it as a
 * dictionary index file. Dictionaries come from the *.dic files of a chosen folder or from an
 * existing index file, and both ways go through addRows, which drops paths already listed.
 * ListView1 holds the set itself; m_listed is a count of its rows by path, kept in step through
 * the list model's signals, so code that changes rows need not touch it. The register dialog asks
 * for the lines only when its own button is pressed, so this form is hidden, not closed, while
 * that dialog is up.
 */
#include "frmRepository2.h"

#include "FormWork.h"
#include "frmRecDialog.h"
#include "ui/FileDialog.h"
#include "ui/Toolkit.h"
#include "ui/Units.h"

#include <QCloseEvent>
#include <QDir>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QSet>
#include <QTreeWidget>

namespace {

// A QPointer, so it turns null by itself if the form is destroyed without passing through unload.
QPointer<frmRepository2> s_open;

constexpr quint32 kBackColor = 0x00C0C0C0;
constexpr int kNameColumnTwips = 1500;

QPushButton *button(const QString &caption, QWidget *parent, const QRect &geometry)
{
    auto *b = new QPushButton(caption, parent);
    b->setGeometry(geometry);
    return b;
}

// The main window's dialog is shared with other forms, so Filter has to be set before each use;
// whatever was set last is still there.
ui::FileDialog &commonDialog()
{
    static ui::FileDialog alone; // a form tried without a main window
    ui::Shell *shell = ui::shell();
    return shell ? shell->commonDialog() : alone;
}

} // namespace

frmRepository2 *frmRepository2::openForm()
{
    return s_open;
}

frmRepository2 *frmRepository2::showForm()
{
    return showChildDialog(s_open);
}

frmRepository2::frmRepository2() : ChildDialog(QStringLiteral("辞書ｲﾝﾃﾞｯｸｽﾌｧｲﾙの登録"), kBackColor)
{
    QWidget *client = this->client();
    lblCrtDicDir = new QLabel(client);
    lblCrtDicDir->setGeometry(12, 10, 400, 22);
    lblCrtDicDir->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    lblCrtDicDir->setAutoFillBackground(true);
    QPalette pal = lblCrtDicDir->palette();
    pal.setColor(QPalette::Window, Qt::white);
    lblCrtDicDir->setPalette(pal);
    cmdCngDicDir = button(QStringLiteral("辞書ディレクトリ変更"), client, {420, 8, 156, 26});

    File1 = new QListWidget(client);
    File1->setGeometry(12, 42, 200, 240);
    File1->setSelectionMode(QAbstractItemView::ExtendedSelection);

    Command1 = button(QStringLiteral("追加"), client, {222, 70, 80, 28});
    Command3 = button(QStringLiteral("全追加"), client, {222, 106, 80, 28});
    Command2 = button(QStringLiteral("削除"), client, {222, 170, 80, 28});
    Command4 = button(QStringLiteral("全削除"), client, {222, 206, 80, 28});

    ListView1 = new QTreeWidget(client);
    ListView1->setGeometry(312, 42, 264, 240);
    ListView1->setRootIsDecorated(false);
    ListView1->setSelectionMode(QAbstractItemView::ExtendedSelection);
    ListView1->setHeaderLabels({QStringLiteral("辞書名"), QStringLiteral("ﾃﾞｨﾚｸﾄﾘ")});
    ListView1->header()->setStretchLastSection(true);
    ListView1->setColumnWidth(0, ui::twipsToPixels(kNameColumnTwips));

    Command7 = button(QStringLiteral("読込"), client, {312, 292, 80, 28});
    Command5 = button(QStringLiteral("登録"), client, {404, 292, 80, 28});
    Command6 = button(QStringLiteral("Cancel"), client, {496, 292, 80, 28});
    setFixedSize(ui::twipsToPixels(8880), ui::twipsToPixels(5340));

    connect(cmdCngDicDir, &QPushButton::clicked, this, &frmRepository2::cmdCngDicDir_Click);
    connect(Command1, &QPushButton::clicked, this, &frmRepository2::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &frmRepository2::Command2_Click);
    connect(Command3, &QPushButton::clicked, this, &frmRepository2::Command3_Click);
    connect(Command4, &QPushButton::clicked, this, &frmRepository2::Command4_Click);
    connect(Command5, &QPushButton::clicked, this, &frmRepository2::Command5_Click);
    connect(Command6, &QPushButton::clicked, this, &frmRepository2::Command6_Click);
    connect(Command7, &QPushButton::clicked, this, &frmRepository2::Command7_Click);

    // IsListed looks the rows up instead of going through them: a set of many thousand is
    // added in one pass.
    QAbstractItemModel *rows = ListView1->model();
    // Inserted rows are counted after they are in the list and removed rows before they leave it,
    // because countRows reads their texts through their row numbers. Both ends of the range are
    // inclusive.
    connect(rows, &QAbstractItemModel::rowsInserted, this, [this](const QModelIndex &parent, int first, int last) {
        if (!parent.isValid())
            countRows(first, last, 1);
    });
    connect(rows, &QAbstractItemModel::rowsAboutToBeRemoved, this, [this](const QModelIndex &parent, int first, int last) {
        if (!parent.isValid())
            countRows(first, last, -1);
    });
    // When a row's text has changed its old path is already gone and cannot be counted down, so
    // everything is counted again. clear() arrives here as a model reset, not as removed rows.
    connect(rows, &QAbstractItemModel::dataChanged, this, &frmRepository2::recountRows);
    connect(rows, &QAbstractItemModel::modelReset, this, &frmRepository2::recountRows);
    connect(rows, &QAbstractItemModel::layoutChanged, this, &frmRepository2::recountRows);

    // Comes last because it fills the label and File1, which have to exist by then.
    setDictionaryFolder(QDir::currentPath());
}

frmRepository2::~frmRepository2()
{
    // The list goes after this form's members, and tells of its rows going.
    ListView1->model()->disconnect(this);
}

namespace {

// The key of m_listed. unlisted builds the same folder + "/" + file string, and the two have to
// stay alike or duplicates are no longer found.
QString listedPath(const QTreeWidgetItem *row)
{
    return row->text(1) + u'/' + row->text(0);
}

} // namespace

// Adds `by` to the count of each path in rows first to last. A count rather than a set keeps a
// path listed while another row still shows it: with two equal rows the count is 2, and removing
// one leaves 1.
void frmRepository2::countRows(int first, int last, int by)
{
    for (int i = first; i <= last; ++i) {
        const QTreeWidgetItem *row = ListView1->topLevelItem(i);
        if (!row)
            continue;
        auto it = m_listed.find(listedPath(row));
        if (it == m_listed.end())
            it = m_listed.insert(listedPath(row), 0);
        *it += by;
        // No entry stays at zero or below, since IsListed only asks whether the key is there.
        if (*it <= 0)
            m_listed.erase(it);
    }
}

void frmRepository2::recountRows()
{
    m_listed.clear();
    // With an empty list the range is 0 to -1 and nothing is counted.
    countRows(0, ListView1->topLevelItemCount() - 1, 1);
}

void frmRepository2::setDictionaryFolder(const QString &folder)
{
    lblCrtDicDir->setText(folder);
    File1->clear();
    // An empty folder is the root: the label + "/" + a file name is then still its path.
    const QDir dir(folder.isEmpty() ? QStringLiteral("/") : folder);
    File1->addItems(dir.entryList({QStringLiteral("*.dic")}, QDir::Files, QDir::Name));
}

void frmRepository2::cmdCngDicDir_Click()
{
    ui::Shell *shell = ui::shell();
    if (!shell)
        return;
    ui::FileDialog &dialog = shell->commonDialog();
    dialog.Filter = QStringLiteral("辞書ﾌｧｲﾙ|*.dic|すべてのﾌｧｲﾙ|*.*|");
    if (!dialog.ShowOpen())
        return;
    const QString path = dialog.FileName;
    // Only the folder of the chosen file matters. "/dic/a.dic" is cut at 4 and gives "/dic";
    // "/a.dic" is cut at 0 and gives an empty folder, which setDictionaryFolder lists as the root.
    const qsizetype cut = path.lastIndexOf(u'/');
    setDictionaryFolder(cut < 0 ? QString() : path.left(cut));
}

bool frmRepository2::IsListed(const QString &path) const
{
    return m_listed.contains(path);
}

QList<IndexFiles::Dictionary> frmRepository2::dictionaries() const
{
    QList<IndexFiles::Dictionary> list;
    for (int i = 0; i < ListView1->topLevelItemCount(); ++i) {
        const QTreeWidgetItem *row = ListView1->topLevelItem(i);
        list.append({row->text(1), row->text(0)});
    }
    return list;
}

// Keeps the order of the input and reads m_listed, not the widget, so Command7_Click can run it as
// a step of its work.
QList<IndexFiles::Dictionary> frmRepository2::unlisted(const QList<IndexFiles::Dictionary> &dictionaries) const
{
    QList<IndexFiles::Dictionary> missing;
    QSet<QString> adding;
    for (const IndexFiles::Dictionary &d : dictionaries) {
        const QString path = d.folder + u'/' + d.file;
        // m_listed does not know the rows about to be added, so repeats within the batch are
        // caught by `adding`. With a.dic listed, the input a, b, b of one folder gives a single b.
        if (IsListed(path) || adding.contains(path))
            continue;
        adding.insert(path);
        missing << d;
    }
    return missing;
}

void frmRepository2::addRows(const QList<IndexFiles::Dictionary> &dictionaries)
{
    QList<QTreeWidgetItem *> rows;
    rows.reserve(dictionaries.size());
    for (const IndexFiles::Dictionary &d : unlisted(dictionaries))
        rows << new QTreeWidgetItem({d.file, d.folder});
    // Added in one call, so the model reports one range of rows instead of a signal for each. The
    // list takes ownership of the items.
    ListView1->addTopLevelItems(rows);
}

void frmRepository2::addFiles(bool selectedOnly)
{
    const QString folder = lblCrtDicDir->text();
    QList<IndexFiles::Dictionary> files;
    for (int i = 0; i < File1->count(); ++i) {
        const QListWidgetItem *file = File1->item(i);
        if (!selectedOnly || file->isSelected())
            files.append({folder, file->text()});
    }
    addRows(files);
}

void frmRepository2::Command1_Click()
{
    addFiles(true);
}

void frmRepository2::Command3_Click()
{
    addFiles(false);
}

void frmRepository2::Command2_Click()
{
    // Runs from the end because taking a row moves the later ones up: with rows 1 and 2 selected,
    // going forward would take 1 and then step over the old row 2. A taken item belongs to the
    // caller, hence the delete.
    for (int i = ListView1->topLevelItemCount() - 1; i >= 0; --i) {
        if (ListView1->topLevelItem(i)->isSelected())
            delete ListView1->takeTopLevelItem(i);
    }
}

void frmRepository2::Command4_Click()
{
    ListView1->clear();
}

void frmRepository2::Command7_Click()
{
    ui::FileDialog &dialog = commonDialog();
    dialog.Filter = QStringLiteral("辞書ｲﾝﾃﾞｯｸｽﾌｧｲﾙ|*.dif|");
    if (!dialog.ShowOpen())
        return;
    if (m_busy)
        return;
    QString header, error;
    QList<IndexFiles::Dictionary> read;
    bool readWhole = false;
    {
        // A set of many thousand is read and checked while the window stays live; 中止 adds nothing.
        FormWork work(this, m_busy, QStringLiteral("辞書ｲﾝﾃﾞｯｸｽﾌｧｲﾙを読み込んでいます…"), 2);
        // Copied before the work starts, as the dialog is shared and the window stays live
        // meanwhile.
        const QString path = dialog.FileName;
        if (!work.step([&] { readWhole = IndexFiles::readDictionaryIndex(path, &header, &read, &error); }))
            return;
        // A false step means the user stopped the work, which ends without a message; a failed
        // read skips this step and is reported below, once the work is gone.
        if (readWhole && !work.step([&] { read = unlisted(read); }))
            return;
    }
    // A file that cannot be read whole adds nothing, so no half of it lands in the list.
    if (!readWhole) {
        ui::MsgBox(error, ui::Buttons::OK, ui::Icon::Exclamation);
        return;
    }
    addRows(read);
}

void frmRepository2::Command5_Click()
{
    if (ui::Shell *shell = ui::shell())
        shell->commonDialog().Filter = QStringLiteral("辞書ｲﾝﾃﾞｯｸｽﾌｧｲﾙ(*.dif)|*.dif|すべてのﾌｧｲﾙ|*.*|");
    const QPointer<frmRepository2> form = this;
    frmRecDialog::Request request;
    request.caption = QStringLiteral("辞書インデックスファイルの登録");
    request.kind = QStringLiteral("1");
    // Runs when the register dialog writes, so it takes the rows as they are then. The guarded
    // pointer gives no lines if the form is gone.
    request.lines = [form] {
        return form ? IndexFiles::dictionaryLines(form->dictionaries()) : QStringList();
    };
    frmRecDialog::showDialog(request)->closeWithOpener(this);
    hide();
}

// The work in Command7_Click holds this form and m_busy, and its steps read m_listed, so the form
// has to outlast it.
void frmRepository2::closeEvent(QCloseEvent *event)
{
    if (m_busy) {
        event->ignore(); // the list is being filled
        return;
    }
    ChildDialog::closeEvent(event);
}

void frmRepository2::Command6_Click()
{
    unload();
}

void frmRepository2::unload()
{
    // Cleared before closing, so that a later showForm does not pick up the form being closed; the
    // comparison leaves a newer form's pointer alone.
    if (s_open == this)
        s_open = nullptr;
    close();
}
