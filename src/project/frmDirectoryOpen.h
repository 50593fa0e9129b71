// The directory chooser: a drive list, a folder tree, a file list with a mask and a path box;
// OK hands the path box's text to the field of the caller named by Tag.
#pragma once

#include <QString>
#include <QWidget>
#include <array>

class QComboBox;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTreeView;

class frmDirectoryOpen : public QWidget {   // a top-level window owned by ui::shell()->window(), caption "ﾃﾞｨﾚｸﾄﾘの選択", 6660 x 5010 twips
    Q_OBJECT
public:
    static frmDirectoryOpen *instance(bool create); // the loaded chooser (null when none and !create)
    void Main();                                   // show it; txtDPath = Dir1's path
    QString Tag;                                   // the index of the caller's path field ("0")
    // Drive1, then Dir1, then File1 to `path`; false at the first step that fails (nothing after it moves).
    bool moveTo(const QString &path);
    void setFilePattern(const QString &pattern);   // File1's pattern
    QComboBox *Drive1; QPushButton *cmdDef; std::array<QPushButton*,2> cmdOK; QTreeView *Dir1; QListWidget *File1; QComboBox *cmbMask; QLineEdit *txtDPath;
signals:
    void pathChosen(int tag, const QString &path);  // OK: the text of txtDPath, unchanged, for the field named by Tag
};
