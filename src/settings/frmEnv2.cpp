/*
 * Edits how text and analysis results are saved, working on the same settings record and file as
 * the environment dialog. The constructor builds the widgets and ends with Form_Load, which fills
 * them from the record. The two radio pairs then switch the combo boxes that depend on them on or
 * off. Only OK copies the widgets back and writes the file; Cancel just closes.
 */
#include "frmEnv2.h"

#include "EnvOptions.h"
#include "Globals.h"
#include "SettingsFile.h"
#include "ui/Units.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QMdiArea>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>

namespace {

QPointer<frmEnv2> s_open;

constexpr quint32 kBackColor = 0x0080FF80; // the window, its frames, labels and buttons

QGroupBox *frame(const QString &caption, QWidget *parent, const QRect &geometry)
{
    auto *box = new QGroupBox(caption, parent);
    box->setGeometry(geometry);
    return box;
}

// An editable box whose text is what the user typed or picked. Qt's default completer would
// finish a typed beginning of a list entry ("cs" to "csv") and put a list entry in place of
// a text that differs from it only in case ("CSV").
QComboBox *combo(QWidget *parent, const QRect &geometry)
{
    auto *box = new QComboBox(parent);
    box->setEditable(true);
    // By default, pressing Enter in an editable box would add the typed text to its list.
    box->setInsertPolicy(QComboBox::NoInsert);
    box->setCompleter(nullptr);
    box->setGeometry(geometry);
    return box;
}

} // namespace

frmEnv2 *frmEnv2::openDialog()
{
    return s_open;
}

frmEnv2 *frmEnv2::showDialog()
{
    return showChildDialog(s_open);
}

frmEnv2::frmEnv2() : ChildDialog(QStringLiteral("環境変数設定2"), kBackColor)
{
    QWidget *client = this->client();
    QPalette pal = client->palette();
    // The child widgets inherit this palette; ChildDialog colours only the Window role, which
    // leaves push buttons in their usual colour.
    pal.setColor(QPalette::Button, ui::vbColor(kBackColor));
    client->setPalette(pal);

    QGroupBox *saveType = frame(QStringLiteral("原文と解析結果の保存の形式"), client, {8, 6, 448, 84});
    optSaveType[0] = new QRadioButton(QStringLiteral("別個に保存"), saveType);
    optSaveType[0]->setGeometry(12, 22, 130, 22);
    optSaveType[1] = new QRadioButton(QStringLiteral("同一ファイルに保存"), saveType);
    optSaveType[1]->setGeometry(12, 50, 150, 22);
    (new QLabel(QStringLiteral("ｾﾊﾟﾚｰﾀｰの形式："), saveType))->setGeometry(170, 22, 200, 22);
    CmbSepareter = combo(saveType, {170, 48, 266, 24});
    auto *saveGroup = new QButtonGroup(this);
    saveGroup->addButton(optSaveType[0]);
    saveGroup->addButton(optSaveType[1]);

    QGroupBox *anlyd = frame(QStringLiteral("解析結果の保存の扱い"), client, {8, 96, 180, 110});
    optAnlydSaveType[0] = new QRadioButton(QStringLiteral("CSVに整形する"), anlyd);
    optAnlydSaveType[0]->setGeometry(12, 26, 160, 22);
    optAnlydSaveType[1] = new QRadioButton(QStringLiteral("手を加えない"), anlyd);
    optAnlydSaveType[1]->setGeometry(12, 62, 160, 22);
    auto *anlydGroup = new QButtonGroup(this);
    anlydGroup->addButton(optAnlydSaveType[0]);
    anlydGroup->addButton(optAnlydSaveType[1]);

    QGroupBox *csv = frame(QStringLiteral("CSVの設定"), client, {196, 96, 260, 110});
    (new QLabel(QStringLiteral("ﾃﾞﾌｫﾙﾄの拡張子："), csv))->setGeometry(10, 26, 110, 22);
    cmbCSVSet[0] = combo(csv, {122, 24, 128, 24});
    (new QLabel(QStringLiteral("区切り文字："), csv))->setGeometry(10, 64, 110, 22);
    cmbCSVSet[1] = combo(csv, {122, 62, 128, 24});

    cmdOK[0] = new QPushButton(QStringLiteral("ＯＫ"), client);
    cmdOK[1] = new QPushButton(QStringLiteral("Ｃａｎｃｅｌ"), client);
    cmdOK[0]->setGeometry(272, 218, 88, 28);
    cmdOK[1]->setGeometry(368, 218, 88, 28);

    // The enabling follows every change of the selection, however it is made.
    for (QRadioButton *b : optSaveType)
        connect(b, &QRadioButton::toggled, this, &frmEnv2::optSaveType_Click);
    for (QRadioButton *b : optAnlydSaveType)
        connect(b, &QRadioButton::toggled, this, &frmEnv2::optAnlydSaveType_Click);
    for (int i = 0; i < 2; ++i)
        connect(cmdOK[std::size_t(i)], &QPushButton::clicked, this, [this, i] { cmdOK_Click(i); });

    Form_Load();
}

void frmEnv2::Form_Load()
{
    setFixedSize(ui::twipsToPixels(7215), ui::twipsToPixels(4290));
    const Settings &s = Globals::settings();
    // The lists go in before the texts: adding items to an empty combo box selects the first one
    // and would overwrite a text set earlier.
    CmbSepareter->addItems(kSeparatorChoices);
    cmbCSVSet[0]->addItems(kExtensionChoices);
    cmbCSVSet[1]->addItems(kDelimiterChoices);
    // Slot 0 stands for true, so a gSaveType of false checks slot 1, the single file. The result
    // choice below maps the same way.
    optSaveType[s.gSaveType ? 0 : 1]->setChecked(true);
    CmbSepareter->setEditText(s.gSepareter);
    optAnlydSaveType[s.gAnlydSaveType ? 0 : 1]->setChecked(true);
    cmbCSVSet[0]->setEditText(s.gCSVSet0);
    cmbCSVSet[1]->setEditText(s.gCSVSet1);
    // Called directly so that the enabling matches the record without relying on a toggled signal
    // during loading.
    optSaveType_Click();
    optAnlydSaveType_Click();
}

// Runs twice for each switch, once for the button going off and once for the one going on. It
// reads the current state, so the last run settles the result.
void frmEnv2::optSaveType_Click()
{
    CmbSepareter->setEnabled(optSaveType[1]->isChecked());
}

void frmEnv2::optAnlydSaveType_Click()
{
    const bool rows = optAnlydSaveType[0]->isChecked();
    cmbCSVSet[0]->setEnabled(rows);
    cmbCSVSet[1]->setEnabled(rows);
}

void frmEnv2::cmdOK_Click(int index)
{
    if (index == 0) {
        Settings &s = Globals::settings();
        s.gSaveType = optSaveType[0]->isChecked();
        // A disabled combo box keeps its text, so the separator is stored even when separate files
        // are chosen.
        s.gSepareter = CmbSepareter->currentText();
        s.gAnlydSaveType = optAnlydSaveType[0]->isChecked();
        s.gCSVSet0 = cmbCSVSet[0]->currentText();
        s.gCSVSet1 = cmbCSVSet[1]->currentText();
        // Writes the whole record, including the fields that the other dialog edits.
        LoadSaveSettings(kSettingsWrite);
    }
    // Cleared before close, since the object lives on until the event loop deletes it and
    // openDialog would still return it.
    if (s_open == this)
        s_open = nullptr;
    close();
}
