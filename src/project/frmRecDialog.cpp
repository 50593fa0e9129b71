#include "frmRecDialog.h"

#include "IndexFiles.h"
#include "ProjectFile.h"
#include "ui/FileDialog.h"
#include "ui/Toolkit.h"
#include "ui/Units.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>

namespace {

QPointer<frmRecDialog> s_open;

constexpr quint32 kBackColor = 0x00C0C0C0;

const QString kRuleFilter = QStringLiteral("規則ｲﾝﾃﾞｯｸｽﾌｧｲﾙ(*.rif)|*.rif|すべてのﾌｧｲﾙ|*.*|");
const QString kDictionaryFilter = QStringLiteral("辞書ｲﾝﾃﾞｯｸｽﾌｧｲﾙ(*.dif)|*.dif|すべてのﾌｧｲﾙ|*.*|");

} // namespace

frmRecDialog *frmRecDialog::openDialog()
{
    return s_open;
}

frmRecDialog *frmRecDialog::showDialog(const Request &request)
{
    // Noted before showChildDialog() fills s_open. Only a newly loaded dialog has its focus set;
    // one already open keeps its text and focus.
    const bool loaded = s_open;
    frmRecDialog *d = showChildDialog(s_open);
    d->m_request = request;
    ++d->m_requestNumber;
    d->Tag = request.kind;
    d->setWindowTitle(request.caption);
    if (!loaded)
        d->Text1->setFocus();
    return d;
}

frmRecDialog::frmRecDialog() : ChildDialog(QStringLiteral("××の登録"), kBackColor)
{
    QWidget *client = this->client();
    Label1 = new QLabel(QStringLiteral("ファイル名を指定してください。"), client);
    Label1->setGeometry(12, 10, 300, 20);
    Text1 = new QLineEdit(client);
    Text1->setGeometry(12, 34, 330, 24);
    Command1 = new QPushButton(QStringLiteral("参照"), client);
    Command1->setGeometry(350, 33, 64, 26);
    Command2 = new QPushButton(QStringLiteral("登録"), client);
    Command3 = new QPushButton(QStringLiteral("戻る"), client);
    Command4 = new QPushButton(QStringLiteral("Cancel"), client);
    Command2->setGeometry(158, 72, 80, 28);
    Command3->setGeometry(246, 72, 80, 28);
    Command4->setGeometry(334, 72, 80, 28);
    setFixedSize(ui::twipsToPixels(6420), ui::twipsToPixels(2100));

    Text1->installEventFilter(this);
    connect(Command1, &QPushButton::clicked, this, &frmRecDialog::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &frmRecDialog::Command2_Click);
    connect(Command3, &QPushButton::clicked, this, &frmRecDialog::Command3_Click);
    connect(Command4, &QPushButton::clicked, this, &frmRecDialog::Command4_Click);
}

void frmRecDialog::closeWithOpener(QObject *opener)
{
    // Copied so that the opener's end closes the dialog only while its own request is current. If
    // it opened request 3 and another form has since made request 4, 3 no longer matches and the
    // dialog stays.
    const int number = m_requestNumber;
    connect(opener, &QObject::destroyed, this, [this, number] {
        if (s_open == this && m_requestNumber == number)
            Command4_Click();
    });
}

bool frmRecDialog::eventFilter(QObject *watched, QEvent *event)
{
    // Enter in the name field registers, and goes no further.
    if (watched == Text1 && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            Command2_Click();
            return true;
        }
    }
    return ChildDialog::eventFilter(watched, event);
}

void frmRecDialog::Command1_Click()
{
    ui::Shell *shell = ui::shell();
    if (!shell)
        return;
    ui::FileDialog &dialog = shell->commonDialog();
    // The filter is the one the opener sets; it is set here again so that a dialog left open
    // while another form used the common dialog still offers its own kind of file. The
    // default extension is the index file's own while this dialog asks, and is put back.
    dialog.Filter = isRuleIndex() ? kRuleFilter : kDictionaryFilter;
    dialog.FileName = Text1->text();
    const QString defaultExt = dialog.DefaultExt;
    dialog.DefaultExt = isRuleIndex() ? IndexFiles::kRuleIndexExtension : IndexFiles::kDictionaryIndexExtension;
    // Kept in a variable so that the default extension is put back after a cancel as well.
    const bool chosen = dialog.ShowSave();
    dialog.DefaultExt = defaultExt;
    if (chosen)
        Text1->setText(dialog.FileName);
}

void frmRecDialog::Command2_Click()
{
    if (Text1->text().isEmpty())
        return;
    const bool rules = isRuleIndex();
    const QString path = IndexFiles::withExtension(
        Text1->text(), rules ? IndexFiles::kRuleIndexExtension : IndexFiles::kDictionaryIndexExtension);
    Text1->setText(path);
    const QStringList lines = m_request.lines ? m_request.lines() : QStringList();
    const QString header = rules ? IndexFiles::kRuleIndexHeader : IndexFiles::kDictionaryIndexHeader;
    // A name the file cannot hold is the opener's to change, not the file name's.
    const QString refused = IndexFiles::unwritableLine(header, lines);
    if (!refused.isEmpty()) {
        ui::MsgBox(path + QStringLiteral("\r\n") + refused + kNothingWritten, ui::Buttons::OK, ui::Icon::Exclamation);
        return;
    }
    QString error;
    if (!IndexFiles::write(path, header, IndexFiles::today(), lines, &error)) {
        // Nothing was written and the dialog stays, so the name can be corrected.
        ui::MsgBox(path + QStringLiteral("\r\nﾌｧｲﾙに書き込めませんでした。\r\n") + error +
                       QStringLiteral("\r\nﾌｧｲﾙ名を確かめて、もう一度登録してください。"),
                   ui::Buttons::OK, ui::Icon::Exclamation);
        Text1->setFocus();
        return;
    }
    const std::function<void()> written = m_request.written; // a copy: it may show this dialog anew
    if (written)
        written();
    unload();
}

void frmRecDialog::Command3_Click()
{
    // Copied before unloading, so the call does not depend on this dialog's members afterwards.
    // s_open is null by then, so `back` can load a new dialog.
    const std::function<void()> back = m_request.back;
    unload();
    if (back)
        back();
}

void frmRecDialog::Command4_Click()
{
    // Neither `written` nor `back` is called on this way out.
    unload();
}

void frmRecDialog::unload()
{
    // The test keeps a dialog that is no longer the registered one from clearing its successor's
    // pointer.
    if (s_open == this)
        s_open = nullptr;
    close();
}
