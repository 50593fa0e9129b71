// The directory chooser: a window of its own beside the main window, with the volumes that
// stand for drives, a folder tree, the files of the tree's folder that match a mask, and the
// path box whose text OK hands back to the field the caller named in Tag.
#pragma once

#include <QString>
#include <QWidget>
#include <array>

class QComboBox;
class QFileSystemModel;
class QLineEdit;
class QListWidget;
class QModelIndex;
class QPushButton;
class QTreeView;

class frmDirectoryOpen : public QWidget {
    Q_OBJECT
public:
    // The loaded chooser; with create, a new one when none is loaded.
    static frmDirectoryOpen *instance(bool create);

    // Shows the window; the path box takes the tree's folder.
    void Main();
    // Drive1, then Dir1, then File1 to `path`; false at the first step that fails, and
    // nothing after it moves.
    bool moveTo(const QString &path);
    void setFilePattern(const QString &pattern);

    QString Tag; // the index of the caller's path field, as text

    QComboBox *Drive1 = nullptr;
    QPushButton *cmdDef = nullptr;
    std::array<QPushButton *, 2> cmdOK{}; // 0 OK, 1 Cancel
    QTreeView *Dir1 = nullptr;
    QListWidget *File1 = nullptr;
    QComboBox *cmbMask = nullptr;
    QLineEdit *txtDPath = nullptr;

    // The folders the lists show now.
    QString dirPath() const { return m_dirPath; }
    QString filePath() const { return m_filePath; }
    QString drivePath() const;

    void Drive1_Change(int index);
    void Dir1_Change(const QModelIndex &current);
    void cmbMask_Change();
    void cmdDef_Click();
    void txtDPath_KeyPress();
    void cmdOK_Click(int index);

signals:
    // OK: the text of the path box, unchanged, for the caller's field named by Tag.
    void pathChosen(int tag, const QString &path);

protected:
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    explicit frmDirectoryOpen(QWidget *owner);
    void Form_Load();

    // The single moves; each is false, and changes nothing, when the folder cannot be entered.
    bool setDrivePath(const QString &path);
    bool setDirPath(const QString &path);
    bool setFilePath(const QString &path);
    void refreshFiles();
    // Opens the tree's branches down to its current folder and scrolls it into view.
    void revealCurrentFolder();
    // A typed or given path as an absolute, clean folder path; relative to the tree's folder.
    QString folderPath(const QString &path) const;

    // The volume of the drive list that holds the folder.
    QString volumeOf(const QString &folder) const;

    QFileSystemModel *m_folders = nullptr;
    QString m_dirPath;
    QString m_filePath;
    QString m_pattern = QStringLiteral("*.*");
};
