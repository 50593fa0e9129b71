// The dictionary set form: dictionary files picked from a folder or taken from an existing
// dictionary index file, registered as a dictionary index file through the register dialog.
#pragma once

#include "IndexFiles.h"
#include "ui/ChildDialog.h"

#include <QHash>

class QLabel;
class QListWidget;
class QPushButton;
class QTreeWidget;

class frmRepository2 : public ChildDialog {
    Q_OBJECT
public:
    // Loads the form when it is not open, shows it with its list as it was and activates it.
    static frmRepository2 *showForm();
    static frmRepository2 *openForm();
    ~frmRepository2() override;

    QLabel *lblCrtDicDir = nullptr;
    QPushButton *cmdCngDicDir = nullptr;
    QListWidget *File1 = nullptr;
    QPushButton *Command1 = nullptr; // 追加
    QPushButton *Command2 = nullptr; // 削除
    QPushButton *Command3 = nullptr; // 全追加
    QPushButton *Command4 = nullptr; // 全削除
    QTreeWidget *ListView1 = nullptr;
    QPushButton *Command5 = nullptr; // 登録
    QPushButton *Command6 = nullptr; // Cancel
    QPushButton *Command7 = nullptr; // 読込

    void cmdCngDicDir_Click();
    void Command1_Click();
    void Command2_Click();
    void Command3_Click();
    void Command4_Click();
    void Command5_Click();
    void Command6_Click();
    void Command7_Click();

    // True when a row's folder + "/" + file name is `path`, letter case counting.
    bool IsListed(const QString &path) const;
    // The rows in list order.
    QList<IndexFiles::Dictionary> dictionaries() const;
    // Shows `folder` (without trailing separator) in the label and its *.dic files in File1.
    void setDictionaryFolder(const QString &folder);

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    template <class T> friend T *showChildDialog(QPointer<T> &open);
    frmRepository2();
    void addFiles(bool selectedOnly);
    // The dictionaries not yet listed (nor earlier in `dictionaries`), in order; touches no widget.
    QList<IndexFiles::Dictionary> unlisted(const QList<IndexFiles::Dictionary> &dictionaries) const;
    // Adds a row for each of them.
    void addRows(const QList<IndexFiles::Dictionary> &dictionaries);
    // The list's rows as IsListed compares them, kept as the list changes however it does.
    void countRows(int first, int last, int by);
    void recountRows();
    void unload();

    QHash<QString, int> m_listed; // folder + "/" + file name: how many rows hold it
    bool m_busy = false;          // a large index file is being read: the form stays
};
