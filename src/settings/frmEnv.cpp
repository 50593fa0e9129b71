/*
 * Edits the analyzer paths, output switches, format, resource file and solution count of the
 * shared settings record in a child window. The constructor builds and connects the widgets, then
 * Form_Load copies the record into them. Nothing flows back until OK, when programAccepted checks
 * the program path and storeSettings fills the record and writes the file. Cancel and Escape share
 * cmdOK_Click with index 1, which closes without storing.
 */
#include "frmEnv.h"

#include "AnalyzerRoot.h"
#include "EnvOptions.h"
#include "Globals.h"
#include "SettingsFile.h"
#include "ui/FileDialog.h"
#include "ui/Toolkit.h"
#include "ui/Units.h"
#include "ui/UpDown.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QShortcut>
#include <QTimer>

namespace {

// Falls to null by itself when the dialog is destroyed, so closing from the title bar leaves no
// stale pointer behind.
QPointer<frmEnv> s_open;

constexpr quint32 kBackColor = 0x0080FF80;
constexpr quint32 kFrameColor = 0x00C0FFFF;

QGroupBox *frame(const QString &caption, QWidget *parent, const QRect &geometry)
{
    auto *box = new QGroupBox(caption, parent);
    box->setGeometry(geometry);
    box->setAutoFillBackground(true);
    QPalette p = box->palette();
    p.setColor(QPalette::Window, ui::vbColor(kFrameColor));
    box->setPalette(p);
    QFont f = box->font();
    f.setBold(true);
    box->setFont(f);
    return box;
}

// Controls inside a frame keep the normal weight; only the caption is bold.
template <class W> W *plain(W *widget)
{
    // A widget made with a frame as parent inherits the frame's bold font; setting the weight here
    // makes it the widget's own.
    QFont f = widget->font();
    f.setBold(false);
    widget->setFont(f);
    return widget;
}

} // namespace

frmEnv *frmEnv::openDialog()
{
    return s_open;
}

frmEnv *frmEnv::showDialog()
{
    return showChildDialog(s_open);
}

frmEnv::frmEnv() : ChildDialog(QStringLiteral("環境設定"), kBackColor)
{
    QWidget *client = this->client();

    QGroupBox *parser = frame(QStringLiteral("パーザー"), client, {8, 6, 470, 78});
    plain(new QLabel(QStringLiteral("BreakFast"), parser))->setGeometry(10, 22, 70, 22);
    plain(new QLabel(QStringLiteral("********"), parser))->setGeometry(10, 48, 70, 22);
    // Rows are 26 pixels apart: i = 1 puts the box at y 48, level with the second label.
    for (int i = 0; i < 2; ++i) {
        txtE[std::size_t(i)] = plain(new QLineEdit(parser));
        txtE[std::size_t(i)]->setGeometry(80, 22 + 26 * i, 318, 22);
        cmdRef[std::size_t(i)] = plain(new QPushButton(QStringLiteral("参照"), parser));
        cmdRef[std::size_t(i)]->setGeometry(404, 21 + 26 * i, 56, 24);
    }

    QGroupBox *ambiguity = frame(QStringLiteral("解が曖昧性を含む場合の表示方法"), client, {8, 84, 470, 128});
    const QString ambiguityCaptions[3] = {QStringLiteral("後方最長一致の解を一つだけ表示する"),
                                          QStringLiteral("曖昧性のある部分だけ、複数の形態素を表示する"),
                                          QStringLiteral("曖昧性の組み合わせを展開し、すべての解を個別に表示する")};
    auto *ambiguityGroup = new QButtonGroup(this);
    for (int i = 0; i < 3; ++i) {
        // Slots 0 to 2 follow the order of kAmbiguityFlags; Form_Load and storeSettings use one
        // index for both, so the captions must keep that order too.
        Option1[std::size_t(i)] = plain(new QRadioButton(ambiguityCaptions[i], ambiguity));
        Option1[std::size_t(i)]->setGeometry(10, 18 + 21 * i, 450, 21);
        ambiguityGroup->addButton(Option1[std::size_t(i)]);
    }
    QGroupBox *count = frame(QStringLiteral("曖昧解の数"), ambiguity, {10, 82, 150, 42});
    txtE[4] = plain(new QLineEdit(count));
    txtE[4]->setGeometry(10, 16, 100, 22);
    txtE[4]->setAlignment(Qt::AlignRight);
    UpDown1 = new UpDown(count);
    UpDown1->setGeometry(112, 16, 18, 22);
    // Limits the spinner only; text typed into txtE[4] is stored as it stands.
    UpDown1->setRange(0, 10);

    QGroupBox *display = frame(QStringLiteral("各形態素の表示方法"), client, {8, 216, 470, 150});
    const QString displayCaptions[5] = {QStringLiteral("カラムを整えて表示"), QStringLiteral("完全な形態素情報を文字で表示"),
                                        QStringLiteral("完全な形態素情報をコードで表示"),
                                        QStringLiteral("各形態素を Prolog の複合項で表示"),
                                        QStringLiteral("形態素を指定フォーマットで表示")};
    auto *displayGroup = new QButtonGroup(this);
    for (int i = 0; i < 5; ++i) {
        QRadioButton *b = plain(new QRadioButton(displayCaptions[i], display));
        b->setGeometry(10, 18 + 21 * i, 450, 21);
        displayGroup->addButton(b);
        // Display choice i sits at slot 3 + i and pairs with kDisplayFlags[i]. The last, slot 7,
        // is the one that brings up the format box.
        Option1[std::size_t(3 + i)] = b;
    }
    txtE[2] = plain(new QLineEdit(display));
    txtE[2]->setGeometry(30, 122, 430, 22);

    QGroupBox *other = frame(QStringLiteral("その他"), client, {8, 370, 470, 88});
    Check1[0] = plain(new QCheckBox(QStringLiteral("句点を文の区切りとして解析"), other));
    Check1[0]->setGeometry(10, 18, 450, 21);
    Check1[1] = plain(new QCheckBox(QStringLiteral("デフォルト以外のリソースファイルを指定"), other));
    Check1[1]->setGeometry(10, 39, 450, 21);
    txtE[3] = plain(new QLineEdit(other));
    txtE[3]->setGeometry(30, 61, 368, 22);
    cmdRef[3] = plain(new QPushButton(QStringLiteral("参照"), other));
    cmdRef[3]->setGeometry(404, 60, 56, 24);

    cmdOK[0] = new QPushButton(QStringLiteral("OK"), client);
    cmdOK[1] = new QPushButton(QStringLiteral("Cancel"), client);
    cmdOK[0]->setGeometry(300, 464, 84, 26);
    cmdOK[1]->setGeometry(394, 464, 84, 26);

    // Only what the dialog lets the user change is enabled.
    for (int i : {5, 6, 7})
        Option1[std::size_t(i)]->setEnabled(false);
    // A disabled box still takes the state Form_Load gives it and storeSettings reads that back,
    // so "-j" or "-r" from the file survives OK.
    Check1[0]->setEnabled(false);
    Check1[1]->setEnabled(false);

    for (int i = 0; i < 2; ++i)
        connect(cmdOK[std::size_t(i)], &QPushButton::clicked, this, [this, i] { cmdOK_Click(i); });
    // Slot 2 stays null, as the format box has no browse button, so this loop must not run over
    // the whole array.
    for (int i : {0, 1, 3})
        connect(cmdRef[std::size_t(i)], &QPushButton::clicked, this, [this, i] { cmdRef_Click(i); });
    // clicked is not emitted by setChecked, which is why Form_Load sets the format box's
    // visibility itself.
    for (QRadioButton *b : Option1)
        connect(b, &QRadioButton::clicked, this, &frmEnv::Option1_Click);
    for (int i = 0; i < 2; ++i)
        connect(Check1[std::size_t(i)], &QCheckBox::clicked, this, [this, i] { Check1_Click(i); });
    connect(UpDown1, &UpDown::Change, this, &frmEnv::UpDown1_Change);
    for (QLineEdit *t : txtE)
        t->installEventFilter(this);
    auto *escape = new QShortcut(QKeySequence(Qt::Key_Escape), client);
    // Escape cancels only while the focus is on the client or a widget inside it.
    escape->setContext(Qt::WidgetWithChildrenShortcut);
    connect(escape, &QShortcut::activated, this, [this] { cmdOK_Click(1); });

    // Must come last: it fills widgets created throughout the constructor.
    Form_Load();
}

void frmEnv::Form_Load()
{
    move(0, 0);
    setFixedSize(ui::twipsToPixels(7500), ui::twipsToPixels(8000));
    const Settings &s = Globals::settings();
    txtE[0]->setText(s.gEnginePath[0]);
    txtE[1]->setText(s.gEnginePath[1]);
    // The fallback: indexOf gives -1 for a flag not in the list, the first button then stays
    // checked, and OK stores that button's flag instead.
    Option1[0]->setChecked(true);
    if (const qsizetype i = kAmbiguityFlags.indexOf(s.gOptions[0]); i >= 0)
        Option1[std::size_t(i)]->setChecked(true);
    txtE[2]->setVisible(false);
    Option1[3]->setChecked(true);
    // A flag at position 4 of the list checks Option1[7], so the format box is shown just below;
    // that is why its visibility is set after this.
    if (const qsizetype i = kDisplayFlags.indexOf(s.gOptions[1]); i >= 0)
        Option1[std::size_t(3 + i)]->setChecked(true);
    txtE[2]->setVisible(Option1[7]->isChecked());
    txtE[2]->setText(s.gFormat);
    Check1[0]->setChecked(s.gOptions[2] == QLatin1String("-j"));
    Check1[1]->setChecked(s.gOptions[3] == QLatin1String("-r"));
    txtE[3]->setVisible(Check1[1]->isChecked());
    cmdRef[3]->setVisible(Check1[1]->isChecked());
    txtE[3]->setText(s.gResource);
    txtE[4]->setText(s.gAnsNum);
    // A stored text that yields no spinner value starts the spinner at 0, the low end of its
    // range.
    UpDown1->setValueQuietly(spinnerValueFor(s.gAnsNum).value_or(0));
}

void frmEnv::storeSettings()
{
    Settings &s = Globals::settings();
    s.gEnginePath[0] = txtE[0]->text();
    s.gEnginePath[1] = txtE[1]->text();
    // The root folder has no box of its own, so it is derived afresh from the program path on each
    // OK.
    s.gEnginePath[2] = breakFastFolderFromProgram(txtE[0]->text());
    for (int i = 0; i < 3; ++i)
        if (Option1[std::size_t(i)]->isChecked())
            s.gOptions[0] = kAmbiguityFlags[i];
    for (int i = 0; i < 5; ++i)
        if (Option1[std::size_t(3 + i)]->isChecked())
            s.gOptions[1] = kDisplayFlags[i];
    // Stored even while the format box is hidden, so the text is still there when that display
    // choice is picked again. The resource path is treated the same way.
    s.gFormat = txtE[2]->text();
    s.gOptions[2] = Check1[0]->isChecked() ? QStringLiteral("-j") : QString();
    s.gOptions[3] = Check1[1]->isChecked() ? QStringLiteral("-r") : QString();
    s.gResource = txtE[3]->text();
    s.gAnsNum = txtE[4]->text();
    // Reports a failed write in its own message box and returns nothing, so the record keeps the
    // new values and the dialog closes either way.
    LoadSaveSettings(kSettingsWrite);
}

// A program path names the root whose lib the runs write into: refused, with the reason,
// unless that folder is an analyzer's. An empty path leaves the analyzer unset.
bool frmEnv::programAccepted()
{
    const QString program = txtE[0]->text();
    if (program.isEmpty())
        return true;
    // Both paths are resolved for the check alone; storeSettings keeps the path as typed.
    const RootCheck check = checkAnalyzerRoot(Globals::resolvePath(breakFastFolderFromProgram(program)),
                                              Globals::resolvePath(program));
    if (check.problem == RootProblem::None)
        return true;
    ui::MsgBox(check.reason, ui::Buttons::OK, ui::Icon::Exclamation);
    txtE[0]->setFocus();
    return false;
}

void frmEnv::cmdOK_Click(int index)
{
    if (index == 0) {
        if (!programAccepted())
            return; // stays open with what was typed, for the user to correct or cancel
        storeSettings();
    }
    // Deletion on close is deferred to the event loop, and until then openDialog would still
    // return this dialog. The comparison leaves the pointer alone if it already refers to another
    // one.
    if (s_open == this)
        s_open = nullptr;
    close();
}

// The index names button and box alike: cmdRef[i] fills txtE[i]. Cancelling the file dialog leaves
// the text as it was, and without a shell only the focus moves.
void frmEnv::cmdRef_Click(int index)
{
    if (ui::Shell *shell = ui::shell()) {
        ui::FileDialog &dialog = shell->commonDialog();
        // The program has no ".exe" here: the first choice shows the analyzer itself.
        dialog.Filter = index == 3 ? QStringLiteral("すべてのﾌｧｲﾙ (*.*)|*.*|")
                                            : QStringLiteral("cbf|cbf|すべてのﾌｧｲﾙ (*.*)|*.*|");
        if (dialog.ShowOpen())
            txtE[std::size_t(index)]->setText(dialog.FileName);
    }
    txtE[std::size_t(index)]->setFocus();
}

void frmEnv::Option1_Click()
{
    txtE[2]->setVisible(Option1[7]->isChecked());
}

void frmEnv::Check1_Click(int index)
{
    if (index == 1) {
        txtE[3]->setVisible(Check1[1]->isChecked());
        cmdRef[3]->setVisible(Check1[1]->isChecked());
    }
}

void frmEnv::txtE_GotFocus(int index)
{
    QLineEdit *box = txtE[std::size_t(index)];
    if (index != 4) {
        box->selectAll();
    } else if (box->text().size() > 4) {
        // With four blanks before "12" the size is 6, so two characters from position 4 are
        // selected. At four characters or fewer there is no number to select.
        box->setSelection(4, int(box->text().size()) - 4); // the number after the four blanks
    } else {
        box->deselect();
    }
}

void frmEnv::UpDown1_Change(int value)
{
    txtE[4]->setText(countBoxText(value));
}

// Watches the text boxes for focus. The delayed call has this dialog as its context, so it is
// dropped if the dialog is destroyed first.
bool frmEnv::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::FocusIn) {
        for (int i = 0; i < int(txtE.size()); ++i) {
            if (watched == txtE[std::size_t(i)]) {
                // After the toolkit has placed the caret for the click that gave the focus.
                QTimer::singleShot(0, this, [this, i] { txtE_GotFocus(i); });
                // Called directly too, so the selection does not wait for the event loop to reach
                // the timer.
                txtE_GotFocus(i);
            }
        }
    }
    // The focus event is not consumed here: the line edit still needs it, and the base class has
    // filtering of its own.
    return QMdiSubWindow::eventFilter(watched, event);
}
