/*
 * Collects the paths of five rule files and hands them, with two disabled empty rows, to the
 * register dialog as the lines of a rule index file. Row 0 drives the rest: browsing for its file
 * or pressing a key in it looks for companion files and fills those of rows 1 to 4 that are still
 * empty. Registering hides the form instead of unloading it, because the register dialog's
 * callbacks read the rows later and unload the form once the file is written. s_open is what
 * showing, finding and unloading the form share.
 */
#include "frmRepository1.h"

#include "IndexFiles.h"
#include "RuleSetRows.h"
#include "frmRecDialog.h"
#include "frmRepository2.h"
#include "ui/FileDialog.h"
#include "ui/Toolkit.h"
#include "ui/Units.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>

namespace {

// Null while no form is open; being a QPointer, it also turns null by itself when the form is
// destroyed.
QPointer<frmRepository1> s_open;

constexpr quint32 kBackColor = 0x00C0C0C0;

struct RowLabel {
    const char *caption;
    const char *tooltip;
};
constexpr RowLabel kRowLabels[5] = {
    {"ｒｃファイル", "jumanrc/chasenrc"},
    {"品詞分類辞書", "JUMAN.grammer/chasen.grammer"},
    {"連結接続辞書", "JUMAN.connect/chasen.connect"},
    {"活用関係辞書", "JUMAN.kankei/chasen.ctypes"},
    {"活用分類辞書", "JUMAN.katuyou/chasen.cforms"},
};

// Enter moves on among the first four rows only: from row 3 back to row 0, from row 4 to row 1.
constexpr int kEnterCycle = 4;

} // namespace

frmRepository1 *frmRepository1::openForm()
{
    return s_open;
}

frmRepository1 *frmRepository1::showForm()
{
    return showChildDialog(s_open);
}

frmRepository1::frmRepository1() : ChildDialog(QStringLiteral("規則ﾌｧｲﾙの選択"), kBackColor)
{
    QWidget *client = this->client();
    constexpr int kTop = 12, kStep = 32;
    // Row i starts at 12 + i * 32, so the last row, 6, starts at 204 and the buttons below the
    // rows at 12 + 7 * 32 + 6 = 242.
    for (int i = 0; i < kRows; ++i) {
        const std::size_t r = std::size_t(i);
        const int y = kTop + i * kStep;
        Label1[r] = new QLabel(client);
        Label1[r]->setGeometry(12, y + 2, 96, 22);
        Text1[r] = new QLineEdit(client);
        Text1[r]->setGeometry(112, y, 360, 24);
        Command1[r] = new QPushButton(QStringLiteral("参照"), client);
        Command1[r]->setGeometry(480, y - 1, 64, 26);
        if (i < 5) {
            Label1[r]->setText(QString::fromUtf8(kRowLabels[i].caption));
            Label1[r]->setToolTip(QString::fromUtf8(kRowLabels[i].tooltip));
        } else {
            // Reserved rows: always empty, written as empty lines.
            Text1[r]->setEnabled(false);
            Command1[r]->setEnabled(false);
        }
        Text1[r]->installEventFilter(this);
        // i is captured by value, since a click comes long after the loop variable is gone.
        connect(Command1[r], &QPushButton::clicked, this, [this, i] { Command1_Click(i); });
    }
    const int buttonsTop = kTop + kRows * kStep + 6;
    Command2 = new QPushButton(QStringLiteral("登録"), client);
    Command3 = new QPushButton(QStringLiteral("Cancel"), client);
    Command2->setGeometry(376, buttonsTop, 80, 28);
    Command3->setGeometry(464, buttonsTop, 80, 28);
    setFixedSize(ui::twipsToPixels(8430), ui::twipsToPixels(4530));

    connect(Command2, &QPushButton::clicked, this, &frmRepository1::Command2_Click);
    connect(Command3, &QPushButton::clicked, this, &frmRepository1::Command3_Click);
}

bool frmRepository1::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        for (int i = 0; i < kRows; ++i) {
            if (watched != Text1[std::size_t(i)])
                continue;
            // Row 0 fills the empty rows from what it holds before the key takes effect.
            if (i == 0)
                FillEmptyRows();
            const int key = static_cast<QKeyEvent *>(event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                Text1[std::size_t((i + 1) % kEnterCycle)]->setFocus();
                // Returning true ends the event here, so the line edit never gets the Enter.
                return true;
            }
            break;
        }
    }
    return ChildDialog::eventFilter(watched, event);
}

void frmRepository1::Command1_Click(int index)
{
    ui::Shell *shell = ui::shell();
    if (!shell)
        return;
    ui::FileDialog &dialog = shell->commonDialog();
    dialog.Filter = QStringLiteral("すべてのﾌｧｲﾙ|*.*|");
    if (!dialog.ShowOpen())
        return;
    Text1[std::size_t(index)]->setText(dialog.FileName);
    // setText raises no key press, so the event filter does not do this for a browsed path.
    if (index == 0)
        FillEmptyRows();
}

void frmRepository1::FillEmptyRows()
{
    const std::array<QString, 4> found = RuleSetRows::existingRuleFiles(Text1[0]->text());
    // found[0] belongs to row 1 and found[3] to row 4, hence the i + 1 below.
    for (std::size_t i = 0; i < found.size(); ++i) {
        QLineEdit *row = Text1[i + 1];
        // A path already in the row wins over the one found, and a file that was not found leaves
        // its row empty for the next attempt.
        if (row->text().isEmpty() && !found[i].isEmpty())
            row->setText(found[i]);
    }
}

QStringList frmRepository1::rows() const
{
    QStringList texts;
    for (const QLineEdit *row : Text1)
        texts << row->text();
    return texts;
}

void frmRepository1::Command2_Click()
{
    if (ui::Shell *shell = ui::shell())
        shell->commonDialog().Filter = QStringLiteral("規則ｲﾝﾃﾞｯｸｽﾌｧｲﾙ(*.rif)|*.rif|すべてのﾌｧｲﾙ|*.*|");
    // The callbacks run after this method has returned, so they test a guarded pointer instead of
    // relying on this.
    const QPointer<frmRepository1> form = this;
    frmRecDialog::Request request;
    request.caption = QStringLiteral("規則インデックスファイルの登録");
    request.kind = QStringLiteral("0");
    request.lines = [form] { return form ? form->rows() : QStringList(); };
    request.written = [form] {
        // The form goes first; the question and the next form below use nothing of it.
        if (form)
            form->unload();
        if (ui::MsgBox(QStringLiteral("辞書ﾌｧｲﾙの登録をしますか？"), ui::Buttons::YesNo) == ui::Answer::Yes)
            frmRepository2::showForm();
    };
    frmRecDialog::showDialog(request)->closeWithOpener(this);
    hide();
}

void frmRepository1::Command3_Click()
{
    unload();
}

void frmRepository1::unload()
{
    // Cleared before close(), so that openForm() no longer returns a form that is closing. The
    // comparison keeps this from dropping a pointer to another form.
    if (s_open == this)
        s_open = nullptr;
    close();
}
