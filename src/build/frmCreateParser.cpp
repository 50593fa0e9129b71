// The parser build form: its controls, the lists filled from the project file, and the build
// driven through the stages with the steps, pictures and elapsed time shown on the form.
#include "frmCreateParser.h"

#include "ParserBuild.h"
#include "common/ProcessRunner.h"
#include "project/ProjectFile.h"
#include "settings/AnalyzerRoot.h"
#include "settings/Globals.h"
#include "settings/RootLock.h"
#include "ui/Icons.h"
#include "ui/Toolkit.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QTimer>
#include <QTreeWidget>

namespace {

// A QPointer turns null by itself when the form is destroyed, so openForm() gives null after that
// and not a dangling pointer.
QPointer<frmCreateParser> s_open;

constexpr quint32 kBackColor = 0x00E0E0E0;

// The number goes into the item's data beside the icon, because an icon cannot be turned back into
// its number.
void setPicture(QTreeWidgetItem *item, int number)
{
    // topLevelItem() gives null for a row the list does not have, so a picture for such a row is
    // dropped here.
    if (!item)
        return;
    item->setIcon(0, ui::buildListPicture(number));
    item->setData(0, frmCreateParser::PictureRole, number);
}

QTreeWidget *makeList(QWidget *parent, const QRect &geometry)
{
    auto *list = new QTreeWidget(parent);
    list->setGeometry(geometry);
    list->setRootIsDecorated(false);
    list->setIconSize(QSize(16, 16));
    list->setHeaderLabels({QStringLiteral("A"), QStringLiteral("B")});
    list->header()->setStretchLastSection(false);
    // The second column alone is as wide as the inside of the list, so long folders are reached by
    // scrolling sideways. With a frame of 1, a list 500 wide gets columns of 249 and 498.
    const int width = geometry.width() - 2 * list->frameWidth();
    list->setColumnWidth(0, width / 2);
    list->setColumnWidth(1, width);
    return list;
}

void addRow(QTreeWidget *list, const QString &name, const QString &folder)
{
    // Giving the list as parent both appends the row and makes the list its owner. Rows therefore
    // stand in the order of the calls.
    auto *item = new QTreeWidgetItem(list, {name, folder});
    setPicture(item, 3);
}

// What a running build shows on the form.
class FormObserver : public BuildObserver {
public:
    // Keeps only a reference, so the form must outlive the observer. cmdCreate_Click() holds it on
    // its stack for one build.
    explicit FormObserver(frmCreateParser &form) : m_form(form) {}
    void step(const QString &caption) override { m_form.lblMessage->setText(caption); }
    void ruleRowPicture(int row, int picture) override { m_form.ListItem1_Icon(row, picture); }
    void dictionaryRowPicture(int row, int picture) override { m_form.setDictionaryPicture(row, picture); }
    bool cancelRequested() const override { return m_form.cancelRequested(); }

private:
    frmCreateParser &m_form;
};

} // namespace

QString elapsedText(qint64 seconds)
{
    // The widths are minimums: 3725 seconds give "062:05", and 60000 seconds give "1000:00" with
    // nothing cut off.
    return QStringLiteral("%1:%2").arg(seconds / 60, 3, 10, QLatin1Char('0')).arg(seconds % 60, 2, 10, QLatin1Char('0'));
}

frmCreateParser *frmCreateParser::openForm()
{
    return s_open;
}

frmCreateParser *frmCreateParser::showForm()
{
    return showChildDialog(s_open);
}

frmCreateParser::frmCreateParser() : ChildDialog(QStringLiteral("パーザーの作成"), kBackColor)
{
    setWindowFlags(windowFlags() & ~(Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
    QWidget *client = this->client();

    ListView1 = makeList(client, QRect(10, 10, 500, 128));
    ListView2 = makeList(client, QRect(10, 146, 500, 150));

    const std::array<const char16_t *, 2> captions{u"形態品詞：", u"品詞細分類："};
    for (int i = 0; i < 2; ++i) {
        const auto n = std::size_t(i);
        lblOP[n] = new QLabel(QString::fromUtf16(captions[n]), client);
        // The second pair starts 255 further right: its label is at 265 and its box at 355, which
        // ends at 510, level with the right edge of the lists.
        lblOP[n]->setGeometry(10 + 255 * i, 309, 90, 20);
        cmbCtg[n] = new QComboBox(client);
        cmbCtg[n]->setEditable(true);
        // Without a completer the typed text is not changed into a listed item, and NoInsert keeps
        // Enter from adding it to the list. The build takes the text as it stands.
        cmbCtg[n]->setCompleter(nullptr);
        cmbCtg[n]->setInsertPolicy(QComboBox::NoInsert);
        cmbCtg[n]->setGeometry(100 + 255 * i, 306, 155, 26);
        cmbCtg[n]->installEventFilter(this); // the box takes the focus for its line edit
    }

    lblMessage = new QLabel(QStringLiteral("辞書のｺﾝﾊﾟｲﾙはかなりの時間を要します。"), client);
    lblMessage->setGeometry(10, 344, 500, 20);

    lblTime[1] = new QLabel(QStringLiteral("経過時間："), client);
    lblTime[1]->setGeometry(10, 380, 80, 20);
    lblTime[0] = new QLabel(QStringLiteral("000:00"), client);
    lblTime[0]->setGeometry(90, 380, 80, 20);

    cmdCreate = new QPushButton(QStringLiteral("実行"), client);
    cmdCreate->setGeometry(330, 376, 86, 28);
    cmdCancel = new QPushButton(QStringLiteral("Cancel"), client);
    cmdCancel->setGeometry(424, 376, 86, 28);

    Timer1 = new QTimer(this);
    Timer1->setInterval(1000);

    connect(cmdCreate, &QPushButton::clicked, this, &frmCreateParser::cmdCreate_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmCreateParser::cmdCancel_Click);
    connect(Timer1, &QTimer::timeout, this, &frmCreateParser::Timer1_Timer);

    // Comes last, because it fills and hides widgets made above.
    Form_Load();
}

void frmCreateParser::Form_Load()
{
    setFixedSize(540, 450);
    cmbCtg[0]->addItems({QStringLiteral("名詞"), QStringLiteral("算用系数量語基")});
    cmbCtg[1]->addItems({QStringLiteral("数詞"), QStringLiteral("算用系数")});
    // Set after the items, since filling an empty box puts its first item into the edit line.
    cmbCtg[0]->setEditText(kDefaultCategory0);
    cmbCtg[1]->setEditText(kDefaultCategory1);
    showReady();

    // A build cut short (here or in another workbench) may have left lib without its project
    // file: put right before the project is read.
    const QString putRight = putRightUnfinishedBuildIfIdle(analyzerRoot());
    if (!putRight.isEmpty())
        ui::MsgBox(putRight, ui::Buttons::OK, ui::Icon::Information);
    // A rule path without a separator has no folder and gets no row.
    const ParserProject project = readParserProject(projectFilePath());
    for (const QString &path : project.rules) {
        // "/a/b.dic" becomes the row "b.dic" with folder "/a", and projectFromLists() joins the
        // two again. A path that is skipped leaves fewer than five rows, which the build refuses.
        const qsizetype cut = path.lastIndexOf(u'/');
        if (cut >= 0)
            addRow(ListView1, path.mid(cut + 1), path.left(cut));
    }
    for (const auto &[name, folder] : project.dictionaries)
        addRow(ListView2, name, folder);
    // The lists cannot show these two conditions, so they are kept until projectFromLists() hands
    // them to the build.
    m_tooManyDictionaries = project.tooManyDictionaries;
    m_unreadable = project.unreadable;
}

void frmCreateParser::showReady()
{
    cmdCreate->setEnabled(true);
    lblTime[0]->hide();
    lblTime[1]->hide();
}

ParserProject frmCreateParser::projectFromLists() const
{
    ParserProject project;
    project.ruleRows = ListView1->topLevelItemCount();
    // rules has room for five paths, while ruleRows keeps the full count. With fewer rows the
    // remaining paths stay empty.
    for (int row = 0; row < qMin(project.ruleRows, 5); ++row) {
        const QTreeWidgetItem *item = ListView1->topLevelItem(row);
        project.rules[std::size_t(row)] = item->text(1) + u'/' + item->text(0);
    }
    for (int row = 0; row < ListView2->topLevelItemCount(); ++row) {
        const QTreeWidgetItem *item = ListView2->topLevelItem(row);
        project.dictionaries.append({item->text(0), item->text(1)});
    }
    project.tooManyDictionaries = m_tooManyDictionaries; // the list is empty then, and the build says why
    project.unreadable = m_unreadable;
    project.complete = true;
    return project;
}

void frmCreateParser::cmdCreate_Click()
{
    // Events are still handled while a build waits for a tool, so a second click could otherwise
    // start another build inside this one. Only a refused build enables the button again.
    cmdCreate->setEnabled(false);
    m_clock.start();
    lblTime[0]->setText(elapsedText(0));
    lblTime[0]->show();
    lblTime[1]->show();
    Timer1->start();

    FormObserver observer(*this);
    // The reason asks whether the old backup may go for good.
    const auto confirmDeleteBackup = [](const QString &reason) {
        return ui::MsgBox(reason, ui::Buttons::YesNo, ui::Icon::Question) == ui::Answer::Yes;
    };
    // True exactly while runParserBuild() is on the stack. The cancel button, the close box and
    // cancelRequested() all go by it.
    m_building = true;
    const BuildOutcome outcome =
        runParserBuild(analyzerRoot(), projectFromLists(),
                       cmbCtg[0]->currentText(), cmbCtg[1]->currentText(), observer, confirmDeleteBackup);
    m_building = false;
    Timer1->stop();
    ui::setBusy(false);

    if (outcome.result == BuildResult::Refused) {
        showReady();
    } else {
        // One last update by hand, so that the time left on the form is the whole build's and not
        // that of the last tick.
        Timer1_Timer();
        cmdCancel->setText(QStringLiteral("Exit"));
    }
    if (!outcome.notice.isEmpty())
        ui::MsgBox(outcome.notice, ui::Buttons::OK, ui::Icon::Information);
    if (outcome.result != BuildResult::Built)
        ui::MsgBox(outcome.message, ui::Buttons::OK, ui::Icon::Exclamation);
    // m_building is already false, so closeEvent() lets this through. A cancel that came too late
    // to stop the build still closes the form.
    if (m_closeAfterBuild)
        close();
    // Comes after the messages and the close, and reads only the local outcome, not the form.
    if (outcome.result == BuildResult::Built)
        tellParserBuilt();
}

void frmCreateParser::cmdCancel_Click()
{
    if (m_building) {
        // The build stops when the running tool has ended; the form closes after it.
        m_closeAfterBuild = true;
        // The flag is set before this call, because the build learns through cancelRequested()
        // that the user wanted the stop.
        CancelRun();
        return;
    }
    ui::setBusy(false);
    close();
}

void frmCreateParser::Timer1_Timer()
{
    // Taken from the clock and not by counting ticks, so late or missed ticks add no error.
    // Rounding shows 3 for 2995 ms, where cutting off would show 2.
    lblTime[0]->setText(elapsedText(qRound64(double(m_clock.elapsed()) / 1000.0)));
}

void frmCreateParser::cmbCtg_GotFocus(int index)
{
    cmbCtg[std::size_t(index)]->lineEdit()->selectAll();
}

void frmCreateParser::ListItem1_Icon(int row, int picture)
{
    // Rows count from 1 and list items from 0, so row 1 is item 0.
    setPicture(ListView1->topLevelItem(row - 1), picture);
}

void frmCreateParser::setDictionaryPicture(int row, int picture)
{
    setPicture(ListView2->topLevelItem(row - 1), picture);
}

bool frmCreateParser::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::FocusIn) {
        for (int i = 0; i < 2; ++i) {
            if (watched == cmbCtg[std::size_t(i)]) {
                // Again after the toolkit has placed the caret for the click that gave the focus.
                cmbCtg_GotFocus(i);
                // With the form as context, the delayed call is dropped if the form is destroyed
                // first.
                QTimer::singleShot(0, this, [this, i] { cmbCtg_GotFocus(i); });
            }
        }
    }
    // The event is passed on and not swallowed, so the box still takes the focus as usual.
    return ChildDialog::eventFilter(watched, event);
}

void frmCreateParser::closeEvent(QCloseEvent *event)
{
    if (m_building) {
        // The build is on the stack below this event: it stops first, and the form closes after it.
        event->ignore();
        // After a cancel the question is not asked again. While it is open the build below cannot
        // return, so m_building still holds when cmdCancel_Click() runs and it takes the branch
        // that stops the build.
        if (!m_closeAfterBuild &&
            ui::MsgBox(QStringLiteral("パーザーを作成中です。作成を中止しますか？"), ui::Buttons::YesNo,
                       ui::Icon::Question) == ui::Answer::Yes)
            cmdCancel_Click();
        return;
    }
    ui::setBusy(false);
    ChildDialog::closeEvent(event);
}
