#include "frmDirectoryOpen.h"

#include "DirectoryListing.h"
#include "settings/AnalyzerRoot.h"
#include "settings/Globals.h"
#include "ui/Fonts.h"
#include "ui/Shell.h"
#include "ui/Toolkit.h"
#include "ui/Units.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QTreeView>

namespace {

QPointer<frmDirectoryOpen> s_open;

constexpr quint32 kButtonColor = 0x00FFFFC0; // OK and Cancel

} // namespace

frmDirectoryOpen *frmDirectoryOpen::instance(bool create)
{
    // A window of its own, not one of the main window's children; the main window is its
    // owner so that the window manager keeps the two together.
    if (!s_open && create)
        s_open = new frmDirectoryOpen(ui::shell() ? ui::shell()->window() : nullptr);
    return s_open;
}

frmDirectoryOpen::frmDirectoryOpen(QWidget *owner) : QWidget(owner, Qt::Window)
{
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("ﾃﾞｨﾚｸﾄﾘの選択"));
    setFont(ui::proportionalGothic(9));
    resize(ui::twipsToPixels(6660), ui::twipsToPixels(5010));

    Drive1 = new QComboBox(this);
    Drive1->setGeometry(8, 8, 200, 24);
    cmdDef = new QPushButton(QStringLiteral("規定値"), this);
    cmdDef->setGeometry(214, 8, 64, 24);
    const QString captions[2] = {QStringLiteral("OK"), QStringLiteral("Cancel")};
    for (int i = 0; i < 2; ++i) {
        QPushButton *b = new QPushButton(captions[i], this);
        b->setGeometry(292 + i * 74, 8, 70, 24);
        QPalette pal = b->palette();
        pal.setColor(QPalette::Button, ui::vbColor(kButtonColor));
        b->setPalette(pal);
        cmdOK[std::size_t(i)] = b;
        connect(b, &QPushButton::clicked, this, [this, i] { cmdOK_Click(i); });
    }

    // Folders only, read when a branch opens, and not watched: a tree over a whole volume
    // must cost nothing for the folders the user never opens.
    m_folders = new QFileSystemModel(this);
    m_folders->setOptions(QFileSystemModel::DontWatchForChanges | QFileSystemModel::DontUseCustomDirectoryIcons);
    m_folders->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot);
    m_folders->setReadOnly(true);
    Dir1 = new QTreeView(this);
    Dir1->setGeometry(8, 40, 210, 250);
    Dir1->setModel(m_folders);
    Dir1->setHeaderHidden(true);
    Dir1->setUniformRowHeights(true);
    for (int column = 1; column < m_folders->columnCount(); ++column)
        Dir1->hideColumn(column);
    // A folder is listed only once its parent has been read, in the background: the tree
    // opens the way to its current folder as each folder on the way arrives.
    connect(m_folders, &QFileSystemModel::directoryLoaded, this, [this](const QString &folder) {
        if (m_dirPath == folder || m_dirPath.startsWith(folder.endsWith(u'/') ? folder : folder + u'/'))
            revealCurrentFolder();
    });
    connect(Dir1->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex &current) { Dir1_Change(current); });

    File1 = new QListWidget(this);
    File1->setGeometry(226, 40, 210, 214);

    auto *maskLabel = new QLabel(QStringLiteral("マスク："), this);
    maskLabel->setGeometry(226, 262, 52, 24);
    cmbMask = new QComboBox(this);
    cmbMask->setEditable(true);
    cmbMask->setInsertPolicy(QComboBox::NoInsert);
    cmbMask->setCompleter(nullptr); // a typed beginning of a mask is not finished for the user
    cmbMask->setGeometry(278, 262, 158, 24);
    cmbMask->setEditText(QStringLiteral("*.*"));
    maskLabel->setBuddy(cmbMask);

    txtDPath = new QLineEdit(this);
    txtDPath->setGeometry(8, 300, 428, 24);
    txtDPath->installEventFilter(this);

    connect(Drive1, &QComboBox::currentIndexChanged, this, &frmDirectoryOpen::Drive1_Change);
    connect(cmbMask, &QComboBox::editTextChanged, this, &frmDirectoryOpen::cmbMask_Change);
    connect(cmbMask, &QComboBox::activated, this, &frmDirectoryOpen::cmbMask_Change);
    connect(cmdDef, &QPushButton::clicked, this, &frmDirectoryOpen::cmdDef_Click);
    Form_Load();
}

void frmDirectoryOpen::Form_Load()
{
    {
        const QSignalBlocker quiet(Drive1);
        Drive1->addItems(DirectoryListing::mountedVolumeRoots());
    }
    // The lists start, as a new folder list does, in the current folder.
    if (!moveTo(QDir::currentPath()))
        moveTo(QDir::rootPath());
}

void frmDirectoryOpen::Main()
{
    show();
    txtDPath->setText(m_dirPath);
}

QString frmDirectoryOpen::drivePath() const
{
    return Drive1->currentText();
}

QString frmDirectoryOpen::volumeOf(const QString &folder) const
{
    QStringList roots;
    for (int i = 0; i < Drive1->count(); ++i)
        roots << Drive1->itemText(i);
    return DirectoryListing::volumeOfPath(roots, folder);
}

QString frmDirectoryOpen::folderPath(const QString &path) const
{
    if (path.trimmed().isEmpty())
        return QString();
    return QDir::cleanPath(QDir(m_dirPath.isEmpty() ? QDir::currentPath() : m_dirPath).absoluteFilePath(path));
}

bool frmDirectoryOpen::moveTo(const QString &path)
{
    return setDrivePath(path) && setDirPath(path) && setFilePath(path);
}

bool frmDirectoryOpen::setDrivePath(const QString &path)
{
    const QString folder = folderPath(path);
    if (folder.isEmpty() || !QFileInfo(folder).isDir())
        return false;
    const int index = Drive1->findText(volumeOf(folder), Qt::MatchExactly);
    if (index < 0 || DirectoryListing::folderReadError(Drive1->itemText(index)) != 0)
        return false;
    const QSignalBlocker quiet(Drive1); // a move by the program is no choice of the user's
    Drive1->setCurrentIndex(index);
    return true;
}

bool frmDirectoryOpen::setDirPath(const QString &path)
{
    const QString folder = folderPath(path);
    if (folder.isEmpty() || !QFileInfo(folder).isDir())
        return false;
    const QModelIndex index = m_folders->index(folder);
    if (!index.isValid())
        return false;
    // The tree stands on the volume that holds the folder.
    QString root = volumeOf(folder);
    if (root.isEmpty())
        root = QDir::rootPath();
    if (m_folders->rootPath() != root) {
        m_folders->setRootPath(root);
        Dir1->setRootIndex(m_folders->index(root));
    }
    if (Dir1->currentIndex() == index)
        Dir1_Change(index); // the path box shows the folder again, whatever was typed in it
    else
        Dir1->setCurrentIndex(index);
    Dir1->collapseAll(); // the tree shows the way to the new folder only
    revealCurrentFolder();
    return true;
}

void frmDirectoryOpen::revealCurrentFolder()
{
    const QModelIndex current = Dir1->currentIndex();
    if (!current.isValid())
        return;
    QModelIndexList way;
    for (QModelIndex i = current; i.isValid() && i != Dir1->rootIndex(); i = i.parent())
        way.prepend(i);
    for (const QModelIndex &i : way)
        Dir1->expand(i);
    // Once the rows just opened have been laid out.
    QTimer::singleShot(0, Dir1, [this] { Dir1->scrollTo(Dir1->currentIndex()); });
}

bool frmDirectoryOpen::setFilePath(const QString &path)
{
    const QString folder = folderPath(path);
    if (folder.isEmpty() || !QFileInfo(folder).isDir())
        return false;
    m_filePath = folder;
    refreshFiles();
    return true;
}

void frmDirectoryOpen::setFilePattern(const QString &pattern)
{
    m_pattern = pattern;
    refreshFiles();
}

void frmDirectoryOpen::refreshFiles()
{
    File1->clear();
    if (m_filePath.isEmpty())
        return;
    File1->addItems(QDir(m_filePath).entryList(DirectoryListing::nameFilters(m_pattern), QDir::Files,
                                               QDir::Name | QDir::IgnoreCase));
}

void frmDirectoryOpen::Drive1_Change(int index)
{
    const QString root = Drive1->itemText(index);
    if (const int error = DirectoryListing::folderReadError(root)) {
        ui::MsgBox(QStringLiteral("ﾄﾞﾗｲﾌﾞの準備が出来ていません"), ui::Buttons::OK, ui::Icon::None,
                   QStringLiteral("ｴﾗｰ:") + QString::number(error));
        // The list goes back to the volume the tree stands in.
        const QSignalBlocker quiet(Drive1);
        Drive1->setCurrentIndex(Drive1->findText(volumeOf(m_dirPath)));
        return;
    }
    setDirPath(root);
}

void frmDirectoryOpen::Dir1_Change(const QModelIndex &current)
{
    if (!current.isValid())
        return;
    m_dirPath = m_folders->filePath(current);
    setFilePath(m_dirPath);
    txtDPath->setText(m_dirPath);
}

void frmDirectoryOpen::cmbMask_Change()
{
    setFilePattern(cmbMask->currentText());
}

void frmDirectoryOpen::cmdDef_Click()
{
    // An empty or missing BreakFast folder leaves the lists where they are.
    const QString root = analyzerRoot();
    if (root.isEmpty() || !QFileInfo(root).isDir())
        return;
    setDrivePath(root) && setDirPath(root);
}

void frmDirectoryOpen::txtDPath_KeyPress()
{
    // A path that cannot be entered leaves everything as it was, without a word.
    const QString typed = txtDPath->text();
    setFilePath(typed) && setDirPath(typed) && setDrivePath(typed);
}

void frmDirectoryOpen::cmdOK_Click(int index)
{
    if (index == 0) {
        bool isIndex = false;
        const int tag = Tag.toInt(&isIndex);
        if (isIndex)
            emit pathChosen(tag, txtDPath->text());
    }
    close();
}

void frmDirectoryOpen::closeEvent(QCloseEvent *event)
{
    // Closing unloads the chooser; nothing is handed back.
    if (s_open == this)
        s_open = nullptr;
    event->accept();
}

bool frmDirectoryOpen::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == txtDPath) {
        if (event->type() == QEvent::FocusIn) {
            // After the click that gave the focus has placed the caret.
            QTimer::singleShot(0, txtDPath, &QLineEdit::selectAll);
        } else if (event->type() == QEvent::KeyPress) {
            const auto *key = static_cast<QKeyEvent *>(event);
            if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
                txtDPath_KeyPress();
                return true; // swallowed: nothing typed, no default button
            }
        }
    }
    return QWidget::eventFilter(watched, event);
}
