// The project form: the rule source (a rule folder or a rule index file) and the tree of
// dictionaries the parser is built from; OK stores them in lib/Dictionaries.ini below the
// analyzer's root and offers the parser build. A child window of the main window.
#pragma once

#include "DictionaryTree.h"
#include "RuleSource.h"
#include "ui/ChildDialog.h"

#include <QPointer>
#include <array>
#include <memory>

class FormWork;
class QLabel;
class QLineEdit;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

class frmProject : public ChildDialog {
    Q_OBJECT
public:
    // Loads the form when it is not open, shows and activates it.
    static frmProject *showForm();
    // The loaded form, or null.
    static frmProject *openForm();
    ~frmProject() override;

    std::array<QLabel *, 2> Label2{};
    std::array<QLineEdit *, 1> txtFile{};
    QPushButton *cmdRef = nullptr;
    std::array<QPushButton *, 1> Command4{};
    QTreeWidget *TreeView1 = nullptr; // a node's Level in column 0, role Qt::UserRole
    QPushButton *Command1 = nullptr;
    QPushButton *Command2 = nullptr;
    QPushButton *Command3 = nullptr;
    std::array<QPushButton *, 2> cmdOK{};

    void cmdRef_Click();
    void Command4_Click(int index);
    void Command1_Click();
    void Command2_Click();
    void Command3_Click();
    void cmdOK_Click(int index);

    QString GetFileNameFromX(const QString &path);
    void LoadTVItems();
    // Once a file is chosen, the work that 追加 goes on with (m_work) is running.
    bool AddTVItems();
    bool TV_Dcheck(const QString &FullPathFN) const;
    void SortTVItems();
    void ShowTVItems();
    int RemoveTVItem(int position);
    void LoadProjectFile();

    // The tree the widget shows, in tree order.
    const DicForest &tree() const { return m_tree; }
    QString LastFolder;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    template <class T> friend T *showChildDialog(QPointer<T> &open);
    frmProject();
    void Form_Load();
    // Puts m_tree into the widget.
    void showTree();
    // The 1-based position of the selected node in tree order, or 0.
    int selectedPosition() const;
    // The rule files for the rule source in the field; false, after telling the user, when there are none.
    bool composeRuleFileSet(RuleFileSet &files);
    void unload();
    // The directory chooser's OK: its path into the field named by its Tag.
    void takeChosenPath(int tag, const QString &path);

    DicForest m_tree;
    DicEntries m_entries;
    bool m_refused = false; // the project file is there and could not be read
    bool m_busy = false;    // a large set is being read or added: the form stays
    std::unique_ptr<FormWork> m_work; // 追加 from the chosen file on
};

// Fills the widget with the tree, every node expanded, a node of level 4 greyed.
void showDictionaryTree(QTreeWidget *widget, const DicForest &tree);
