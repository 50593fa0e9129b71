/*
 * Builds a list of dictionary files and hands it to the register dialog as the lines of a
 * dictionary index file. Candidates come from the *.dic files of the folder shown in the label, or
 * from an existing index file; both ways end in addRow, which drops duplicates. The list widget
 * itself is the data: there is no separate model, and dictionaries() reads the rows back when the
 * register dialog asks for the lines. The form is therefore only hidden while that dialog is in
 * use.
 */
#include "frmRepository2.h"

#include "frmRecDialog.h"
#include "ui/FileDialog.h"
#include "ui/Toolkit.h"
#include "ui/Units.h"

#include <QDir>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QTreeWidget>

namespace {

// Null while no form is open, and reset by Qt if the form is destroyed some other way than through
// unload().
QPointer<frmRepository2> s_open;

constexpr quint32 kBackColor = 0x00C0C0C0;
constexpr int kNameColumnTwips = 1500;

// The parent widget owns the button, so nobody has to delete it.
QPushButton *button(const QString &caption, QWidget *parent, const QRect &geometry)
{
    auto *b = new QPushButton(caption, parent);
    b->setGeometry(geometry);
    return b;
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
    // Without this the label would not paint the white Window colour set in its palette below.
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
    // Column 0 is the file name and column 1 the folder. IsListed, dictionaries and addRow rely on
    // this order, which is the reverse of the folder, file order of IndexFiles::Dictionary.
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

    // Has to come after the label and File1 are created, since it writes to both.
    setDictionaryFolder(QDir::currentPath());
}

void frmRepository2::setDictionaryFolder(const QString &folder)
{
    // The label is more than display: addFiles takes the folder from it, so it must change
    // together with the contents of File1.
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
    // The file chosen serves only to point at its folder: "/opt/dic/a.dic" has its last separator
    // at index 8, which gives "/opt/dic". For "/a.dic" the cut is 0 and the folder is empty, which
    // setDictionaryFolder lists as the root.
    const QString path = dialog.FileName;
    const qsizetype cut = path.lastIndexOf(u'/');
    setDictionaryFolder(cut < 0 ? QString() : path.left(cut));
}

bool frmRepository2::IsListed(const QString &path) const
{
    for (int i = ListView1->topLevelItemCount() - 1; i >= 0; --i) {
        const QTreeWidgetItem *row = ListView1->topLevelItem(i);
        // Compares the joined text exactly, so the same file written as two different paths counts
        // as two entries.
        if (row->text(1) + u'/' + row->text(0) == path)
            return true;
    }
    return false;
}

QList<IndexFiles::Dictionary> frmRepository2::dictionaries() const
{
    QList<IndexFiles::Dictionary> list;
    for (int i = 0; i < ListView1->topLevelItemCount(); ++i) {
        const QTreeWidgetItem *row = ListView1->topLevelItem(i);
        // Folder first, then file: the columns are swapped back here.
        list.append({row->text(1), row->text(0)});
    }
    return list;
}

// The one place where rows enter the list. A duplicate is skipped silently and the earlier row
// keeps its position.
void frmRepository2::addRow(const IndexFiles::Dictionary &dictionary)
{
    if (IsListed(dictionary.folder + u'/' + dictionary.file))
        return;
    // The tree widget takes ownership of the new item.
    ListView1->addTopLevelItem(new QTreeWidgetItem({dictionary.file, dictionary.folder}));
}

void frmRepository2::addFiles(bool selectedOnly)
{
    const QString folder = lblCrtDicDir->text();
    for (int i = 0; i < File1->count(); ++i) {
        const QListWidgetItem *file = File1->item(i);
        // Files already in the list can stay selected in File1; addRow skips them.
        if (!selectedOnly || file->isSelected())
            addRow({folder, file->text()});
    }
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
    // Runs from the bottom up because taking a row out moves the later ones up by one; going
    // forward would skip the row after each removed one.
    for (int i = ListView1->topLevelItemCount() - 1; i >= 0; --i) {
        if (ListView1->topLevelItem(i)->isSelected())
            delete ListView1->takeTopLevelItem(i);
    }
}

void frmRepository2::Command4_Click()
{
    // Deletes the rows as well, but leaves File1 and the folder as they are.
    ListView1->clear();
}

void frmRepository2::Command7_Click()
{
    ui::Shell *shell = ui::shell();
    if (!shell)
        return;
    ui::FileDialog &dialog = shell->commonDialog();
    dialog.Filter = QStringLiteral("辞書ｲﾝﾃﾞｯｸｽﾌｧｲﾙ|*.dif|");
    if (!dialog.ShowOpen())
        return;
    QString header, error;
    QList<IndexFiles::Dictionary> read;
    // A file that cannot be read whole adds nothing, so no half of it lands in the list.
    if (!IndexFiles::readDictionaryIndex(dialog.FileName, &header, &read, &error)) {
        ui::MsgBox(error, ui::Buttons::OK, ui::Icon::Exclamation);
        return;
    }
    // The entries are added to the rows already there instead of replacing them, and repeats
    // within the file are dropped too.
    for (const IndexFiles::Dictionary &d : read)
        addRow(d);
}

void frmRepository2::Command5_Click()
{
    if (ui::Shell *shell = ui::shell())
        shell->commonDialog().Filter = QStringLiteral("辞書ｲﾝﾃﾞｯｸｽﾌｧｲﾙ(*.dif)|*.dif|すべてのﾌｧｲﾙ|*.*|");
    // The lines callback can run after the form is gone; the guarded pointer then yields an empty
    // list.
    const QPointer<frmRepository2> form = this;
    frmRecDialog::Request request;
    request.caption = QStringLiteral("辞書インデックスファイルの登録");
    request.kind = QStringLiteral("1");
    request.lines = [form] {
        // Evaluated at the time of the call, so it gives the rows as they are then, not as they
        // were when the button was pressed.
        return form ? IndexFiles::dictionaryLines(form->dictionaries()) : QStringList();
    };
    frmRecDialog::showDialog(request)->closeWithOpener(this);
    hide();
}

void frmRepository2::Command6_Click()
{
    unload();
}

void frmRepository2::unload()
{
    // Resets the pointer before closing, so that openForm() stops returning this form at once.
    if (s_open == this)
        s_open = nullptr;
    close();
}
