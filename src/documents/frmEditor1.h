// An editor window: the source text above, the splitter bar, the raw result pane or the
// five-column result list below, and two buttons in a column at the right.
#pragma once

#include <QMdiSubWindow>
#include <array>

class QPlainTextEdit;
class QPushButton;
class QTableView;
class RawOutputView;
class ResultModel;
class SplitterBar;

class frmEditor1 : public QMdiSubWindow {
    Q_OBJECT
public:
    explicit frmEditor1(QWidget *parent = nullptr);

    // The slot number as decimal text; empty until the window is given its slot.
    QString Tag;
    // The slot from Tag; 0 while it is empty.
    qint16 slot() const;

    QWidget *client() const { return m_client; }
    int innerWidthTwips() const;
    int innerHeightTwips() const;

    QPlainTextEdit *RichTextBox1 = nullptr; // source text
    RawOutputView *RichTextBox2 = nullptr;  // raw analyzer output, read-only
    QTableView *ListView1 = nullptr;        // result list
    ResultModel *ListItems = nullptr;       // its rows
    SplitterBar *Picture1 = nullptr;        // splitter bar
    std::array<QPushButton *, 2> cmdECommand{}; // 0 toggle view, 1 run parser

    // The window's back colour, &H00C0C0C0&.
    static QColor backColor();

    void Form_Activate();
    void Form_GotFocus();
    void Form_Resize();
    void RichTextBox1_Change();
    void RichTextBox2_Change();
    void ListView1_ItemClick(int row);
    // The selected rows of the result list on the clipboard, as the tab-delimited save writes
    // them; nothing when none is selected.
    void copySelectedRows();
    void cmdECommand_Click(int index);
    void Picture1_MouseDown();
    void Picture1_MouseMove(int yTwips);
    void Picture1_MouseUp();

protected:
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // Asked before the window closes; false keeps it open.
    bool Form_QueryUnload();
    void Form_Unload();
    void Form_Load();

    QWidget *m_client = nullptr;
    bool m_unloaded = false;
};
