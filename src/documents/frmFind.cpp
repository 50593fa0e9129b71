/*
 * Keeps at most one find dialog registered and carries its settings in the shared variables
 * gSearchText, gSearchDirection and gSearchCaseSensitive. Direction and case are stored when
 * clicked, the text only when the search or cancel button is used, just before FindText runs in
 * the case of a search. s_open names the dialog from instance until it closes, and both ways of
 * closing clear it before the object is deleted.
 */
#include "frmFind.h"

#include "FindCommands.h"
#include "SearchState.h"
#include "ui/Fonts.h"
#include "ui/Shell.h"
#include "ui/Units.h"
#include "ui/WindowFrame.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>

namespace {
// A QPointer turns null by itself if the dialog is destroyed along with its owner.
QPointer<frmFind> s_open;

QRect twips(int left, int top, int width, int height)
{
    return QRect(ui::twipsToPixels(left), ui::twipsToPixels(top), ui::twipsToPixels(width), ui::twipsToPixels(height));
}
} // namespace

frmFind *frmFind::instance(bool create)
{
    // A window of its own above the main window, which it names as its owner so that the
    // window manager gives it the focus when it opens.
    if (!s_open && create)
        s_open = new frmFind(ui::shell() ? ui::shell()->window() : nullptr);
    return s_open;
}

frmFind::frmFind(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowStaysOnTopHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                          Qt::MSWindowsFixedSizeDialogHint)
{
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("文字列の検索"));
    setFont(ui::monospaceGothic(9));
    // The controls fit in the client area that the title bar and the frame leave.
    ui::setOuterGeometry(this, twips(1125, 3420, 6990, 1590), true);

    auto *label = new QLabel(QStringLiteral("検索する文字列(&N):"), this);
    label->setGeometry(twips(120, 150, 1755, 255));
    Text1 = new QLineEdit(this);
    Text1->setGeometry(twips(1890, 105, 3495, 330));
    label->setBuddy(Text1);

    auto *frame = new QGroupBox(QStringLiteral("検索方向"), this);
    frame->setGeometry(twips(3240, 525, 2145, 630));
    optDirection[0] = new QRadioButton(QStringLiteral("上へ(&U)"), frame);
    optDirection[0]->setGeometry(twips(120, 240, 945, 330));
    optDirection[1] = new QRadioButton(QStringLiteral("下へ(&D)"), frame);
    optDirection[1]->setGeometry(twips(1080, 240, 945, 330));
    optDirection[1]->setChecked(true);

    chkCase = new QCheckBox(QStringLiteral("大文字と小文字を区別する(&C)"), this);
    chkCase->setGeometry(twips(120, 720, 3060, 330));

    const QString captions[2] = {QStringLiteral("検索(&F)"), QStringLiteral("ｷｬﾝｾﾙ")};
    for (int i = 0; i < 2; ++i) {
        cmdFind[std::size_t(i)] = new QPushButton(captions[i], this);
        cmdFind[std::size_t(i)]->setGeometry(twips(5580, 105 + i * 450, 1275, 375));
        // Otherwise the button with the focus would become the default and take Enter from the
        // search button.
        cmdFind[std::size_t(i)]->setAutoDefault(false);
        connect(cmdFind[std::size_t(i)], &QPushButton::clicked, this, [this, i] { cmdFind_Click(i); });
    }
    cmdFind[0]->setDefault(true);

    connect(Text1, &QLineEdit::textChanged, this, &frmFind::Text1_Change);
    for (int i = 0; i < 2; ++i)
        connect(optDirection[std::size_t(i)], &QRadioButton::clicked, this, [this, i] { optDirection_Click(i); });
    connect(chkCase, &QCheckBox::clicked, this, &frmFind::chkCase_Click);
    Form_Load();
}

void frmFind::Form_Load()
{
    // The search box starts empty; Text1_Change turns the button on with the first character.
    cmdFind[0]->setEnabled(false);
    // A value other than 0 or 1 leaves the downward default set by the constructor. setChecked
    // does not emit clicked, so gSearchDirection is not written back.
    if (gSearchDirection == 0 || gSearchDirection == 1)
        optDirection[std::size_t(gSearchDirection)]->setChecked(true);
}

void frmFind::Text1_Change()
{
    cmdFind[0]->setEnabled(!Text1->text().isEmpty());
}

void frmFind::optDirection_Click(int index)
{
    gSearchDirection = qint16(index);
}

void frmFind::chkCase_Click()
{
    gSearchCaseSensitive = chkCase->isChecked();
}

void frmFind::cmdFind_Click(int index)
{
    // Stored before either branch: FindText takes no argument, and cancel keeps the typed text as
    // well.
    gSearchText = Text1->text();
    if (index == 0) {
        FindText();
    } else {
        gSearchCaseSensitive = chkCase->isChecked();
        // deleteLater acts only once control is back in the event loop; clearing s_open now lets
        // instance build a new dialog in the meantime.
        if (s_open == this)
            s_open = nullptr;
        hide();
        deleteLater();
    }
}

void frmFind::closeEvent(QCloseEvent *event)
{
    // The close box only closes; the dialog is destroyed with it.
    event->accept();
    if (s_open == this)
        s_open = nullptr;
    deleteLater();
}

void frmFind::reject()
{
    // Escape goes the way of the cancel button, so the text is stored here too, unlike with the
    // close box.
    cmdFind_Click(1);
}

void frmFind::keyPressEvent(QKeyEvent *event)
{
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && event->modifiers() == Qt::NoModifier) {
        // With the button off, Enter is swallowed and does not reach QDialog.
        if (cmdFind[0]->isEnabled())
            cmdFind_Click(0);
        return;
    }
    QDialog::keyPressEvent(event);
}
