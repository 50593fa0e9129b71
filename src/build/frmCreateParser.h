// The parser build form: the project's rule files and dictionaries as the project file lists
// them, the two category texts for unknown numerals, "実行" that runs the build with the
// steps, the row pictures and the elapsed time shown, and Cancel that ends the running tool.
// A child window of the main window.
#pragma once

#include "ui/ChildDialog.h"

#include <QElapsedTimer>
#include <QPointer>
#include <array>

class QComboBox;
class QLabel;
class QPushButton;
class QTimer;
class QTreeWidget;
struct ParserProject;

// The elapsed time of a build as the form shows it: minutes with at least three digits, a
// colon, seconds with two ("001:15" for 75 seconds).
QString elapsedText(qint64 seconds);

class frmCreateParser : public ChildDialog {
    Q_OBJECT
public:
    // Loads the form when it is not open, shows and activates it.
    static frmCreateParser *showForm();
    // The loaded form, or null.
    static frmCreateParser *openForm();

    // The small picture number of a row is kept in column 0 under this role.
    static constexpr int PictureRole = Qt::UserRole;

    QTreeWidget *ListView1 = nullptr; // rule files
    QTreeWidget *ListView2 = nullptr; // dictionaries
    std::array<QLabel *, 2> lblOP{};
    std::array<QComboBox *, 2> cmbCtg{};
    QPushButton *cmdCreate = nullptr;
    QPushButton *cmdCancel = nullptr;
    std::array<QLabel *, 2> lblTime{}; // 0 the time, 1 its caption
    QLabel *lblMessage = nullptr;
    QTimer *Timer1 = nullptr;

    void cmdCreate_Click();
    void cmdCancel_Click();
    void Timer1_Timer();
    void cmbCtg_GotFocus(int index);
    // Sets the small picture of a row (from 1) of the rule list.
    void ListItem1_Icon(int row, int picture);
    // The same for the dictionary list.
    void setDictionaryPicture(int row, int picture);

    bool isBuilding() const { return m_building; }
    // Cancel (or Yes to the close box) was pressed during this form's build.
    bool cancelRequested() const { return m_building && m_closeAfterBuild; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    template <class T> friend T *showChildDialog(QPointer<T> &open);
    frmCreateParser();
    void Form_Load();
    // The build's input as the two lists hold it.
    ParserProject projectFromLists() const;
    // Back to the state after loading: "実行" enabled, time hidden.
    void showReady();

    QElapsedTimer m_clock;
    bool m_building = false;
    bool m_closeAfterBuild = false;
    bool m_tooManyDictionaries = false; // the project file named more than a build takes
    QString m_unreadable; // why the project file could not be read: the build says it
};
