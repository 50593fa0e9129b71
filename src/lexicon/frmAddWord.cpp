/*
 * Runs the form that turns a row of the result list into a user dictionary entry. showFor loads
 * the parser's catalogue and setProposal fills the fields from it; a change of part of speech
 * refills the conjugation types, and a change of type refills the forms. OK reads the fields back,
 * checks them, and lets storeEntry write the dictionary before the project. The form closes only
 * when both are in order, and the user may then have the parser rebuilt.
 */
#include "frmAddWord.h"

#include "ParserRebuild.h"
#include "documents/frmEditor1.h"
#include "UserDictionary.h"
#include "project/ProjectFile.h"
#include "settings/AnalyzerRoot.h"
#include "settings/Globals.h"
#include "settings/RootLock.h"
#include "settings/SettingsFile.h"
#include "ui/FileDialog.h"
#include "ui/Shell.h"
#include "ui/Toolkit.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

// Turns null by itself when the form is destroyed, so openForm never returns a dangling pointer.
QPointer<frmAddWord> s_open;

constexpr quint32 kBackColor = 0x00E0E0E0;

void tell(const QString &text)
{
    ui::MsgBox(text, ui::Buttons::OK, ui::Icon::Exclamation);
}

QString libFolder()
{
    return analyzerRoot() + QStringLiteral("lib");
}

} // namespace

frmAddWord *frmAddWord::openForm()
{
    return s_open;
}

frmAddWord *frmAddWord::showFor(frmEditor1 *editor, const ResultRow &row)
{
    ParserCatalogue catalogue;
    QString error;
    // Loaded before the form is shown, so a parser that cannot be read leaves only the message.
    // Each call loads again, and the form thus follows the parser now in lib.
    if (!ParserCatalogue::load(libFolder(), catalogue, &error)) {
        tell(error);
        return nullptr;
    }
    frmAddWord *form = showChildDialog(s_open);
    form->setProposal(editor, catalogue, proposeEntry(catalogue, row));
    form->txtHeadword->setFocus();
    return form;
}

frmAddWord::frmAddWord() : ChildDialog(QStringLiteral("辞書に登録"), kBackColor)
{
    setWindowFlags(windowFlags() & ~(Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
    QWidget *client = this->client();
    const QStringList captions{QStringLiteral("見出し語："), QStringLiteral("読み："), QStringLiteral("発音："),
                               QStringLiteral("品詞："),     QStringLiteral("活用型："), QStringLiteral("活用形："),
                               QStringLiteral("コスト：")};
    // Row i has its label at 14 + 34 * i and its field at 12 + 34 * i; the cost, row 6, stands at
    // 216. The captions' order must match the numbers given to line and combo below.
    for (int i = 0; i < captions.size(); ++i)
        (new QLabel(captions[i], client))->setGeometry(12, 14 + 34 * i, 80, 24);
    auto line = [client](int i) {
        auto *edit = new QLineEdit(client);
        edit->setGeometry(92, 12 + 34 * i, 260, 26);
        return edit;
    };
    auto combo = [client](int i) {
        auto *box = new QComboBox(client);
        box->setGeometry(92, 12 + 34 * i, 260, 26);
        return box;
    };
    txtHeadword = line(0);
    txtReading = line(1);
    txtPron = line(2);
    cmbPos = combo(3);
    cmbType = combo(4);
    cmbForm = combo(5);
    txtCost = line(6);
    txtCost->setGeometry(92, 12 + 34 * 6, 100, 26);
    lblCostDefault = new QLabel(client);
    lblCostDefault->setGeometry(200, 14 + 34 * 6, 152, 24);

    cmdOK = new QPushButton(QStringLiteral("OK"), client);
    cmdOK->setGeometry(174, 262, 86, 28);
    cmdOK->setDefault(true);
    cmdCancel = new QPushButton(QStringLiteral("Cancel"), client);
    cmdCancel->setGeometry(266, 262, 86, 28);

    connect(cmdOK, &QPushButton::clicked, this, &frmAddWord::cmdOK_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmAddWord::cmdCancel_Click);
    // currentIndexChanged also fires when code changes the box, which is why the refills below
    // block signals.
    connect(cmbPos, &QComboBox::currentIndexChanged, this, &frmAddWord::cmbPos_Click);
    connect(cmbType, &QComboBox::currentIndexChanged, this, &frmAddWord::cmbType_Click);
    connect(txtHeadword, &QLineEdit::returnPressed, this, &frmAddWord::cmdOK_Click);
    setFixedSize(380, 336);
}

void frmAddWord::setProposal(frmEditor1 *editor, const ParserCatalogue &catalogue, const EntryProposal &proposal)
{
    m_editor = editor;
    m_catalogue = catalogue;
    const DictionaryEntry &e = proposal.entry;
    const bool juman = catalogue.dialect == DictionaryDialect::Juman;
    txtHeadword->setText(e.headword);
    txtReading->setText(e.reading);
    txtPron->setText(e.pron);
    txtPron->setEnabled(!juman); // JUMAN's dictionaries have no pronunciation
    // Blocked to the end of the function: otherwise the first item added would already run
    // cmbPos_Click. It is called once by hand when the list is complete.
    QSignalBlocker block(cmbPos);
    cmbPos->clear();
    for (const CataloguePos &p : catalogue.partsOfSpeech)
        cmbPos->addItem(p.path);
    // Items are added in catalogue order, so a row of this box is also an index into
    // partsOfSpeech; entryFromFields relies on that. Without a proposed part of speech the first
    // is taken.
    cmbPos->setCurrentIndex(proposal.pos >= 0 ? proposal.pos : 0);
    cmbPos_Click(cmbPos->currentIndex());
    // Chosen by name because the box holds only the types of this part of speech: with types 2 and
    // 5, type 5 stands at row 1. The signal is not blocked here, so a changed type refills the
    // forms.
    if (proposal.type >= 0)
        cmbType->setCurrentText(catalogue.types[proposal.type].name);
    // Must come last: cmbPos_Click has just put the default cost in this field.
    txtCost->setText(costText(catalogue.dialect, e.cost));
}

void frmAddWord::cmbPos_Click(int index)
{
    const bool valid = index >= 0 && index < m_catalogue.partsOfSpeech.size();
    const bool conjugates = valid && m_catalogue.partsOfSpeech[index].conjugates;
    {
        // The inner block ends the signal blocking once the types are in, and cmbType_Click then
        // runs once, also for an empty list.
        QSignalBlocker block(cmbType);
        cmbType->clear();
        if (conjugates)
            for (int t : m_catalogue.partsOfSpeech[index].types)
                cmbType->addItem(m_catalogue.types[t].name);
    }
    // Set before cmbType_Click, which reads isEnabled to decide whether to list forms.
    cmbType->setEnabled(conjugates);
    cmbForm->setEnabled(conjugates);
    cmbType_Click(cmbType->currentIndex());
    if (valid) {
        // Each part of speech has its own usual cost: the one of the parser's words.
        const QString cost = costText(m_catalogue.dialect, m_catalogue.partsOfSpeech[index].defaultCost);
        // Choosing another part of speech replaces a cost typed by hand.
        txtCost->setText(cost);
        lblCostDefault->setText(QStringLiteral("（既定値 %1）").arg(cost));
    }
}

// The index is ignored, since it counts rows of the box and not catalogue types; the name finds
// the type. Clearing first leaves no forms of an earlier type behind when there is none now.
void frmAddWord::cmbType_Click(int)
{
    cmbForm->clear();
    const int type = m_catalogue.typeIndex(cmbType->currentText());
    if (type < 0 || !cmbType->isEnabled())
        return;
    // "*": every form of the type, the headword standing in its basic form.
    cmbForm->addItem(QStringLiteral("*"));
    for (const CatalogueForm &f : m_catalogue.types[type].forms)
        cmbForm->addItem(f.name);
}

DictionaryEntry frmAddWord::entryFromFields() const
{
    DictionaryEntry e;
    e.headword = txtHeadword->text().trimmed();
    e.reading = txtReading->text().trimmed();
    // A disabled field gives an empty pronunciation, whatever text it still shows.
    e.pron = txtPron->isEnabled() ? txtPron->text().trimmed() : QString();
    const int pos = cmbPos->currentIndex();
    if (pos >= 0 && pos < m_catalogue.partsOfSpeech.size()) {
        e.posNames = m_catalogue.partsOfSpeech[pos].names;
        if (m_catalogue.partsOfSpeech[pos].conjugates) {
            e.type = cmbType->currentText();
            e.form = cmbForm->currentText();
        }
    }
    // Text that parseCost cannot read becomes 0 here; cmdOK_Click puts the same text through
    // costProblem before it stores the entry.
    e.cost = parseCost(m_catalogue.dialect, txtCost->text()).value_or(0);
    return e;
}

QString frmAddWord::userDictionaryFolder()
{
    // A kept folder that no longer exists is asked for again, with the dialog opening at the old
    // path.
    const QString kept = Globals::settings().gUserDictionaryFolder;
    if (!kept.isEmpty() && QFileInfo(kept).isDir())
        return kept;
    static ui::FileDialog own;
    ui::FileDialog &dialog = ui::shell() ? ui::shell()->commonDialog() : own;
    // The shell's dialog is shared, so leftovers of another use are cleared before it opens, and
    // this use's title and start folder afterwards.
    dialog.DialogTitle = QStringLiteral("ユーザー辞書を置くフォルダーを選んでください");
    dialog.Filter.clear();
    dialog.FileName.clear();
    dialog.InitDir = kept.isEmpty() ? analyzerRoot() : kept;
    const bool chosen = dialog.ShowFolder();
    dialog.InitDir.clear();
    dialog.DialogTitle.clear();
    // Cleaned because addUserDictionary compares folder names as text: "D:/dic/" and "D:/dic"
    // would become two nodes.
    return chosen ? QDir::cleanPath(dialog.FileName) : QString();
}

bool frmAddWord::storeEntry(const DictionaryEntry &entry)
{
    // No build may move lib while the word and the project are written: one of this
    // workbench's is refused by then, one of another process or the command line is waited for
    // by none.
    const QString root = analyzerRoot();
    // Held until the function returns, across the folder dialog and every write.
    const RootLock rootLock(root.endsWith(u'/') ? root : root + u'/', RootLock::Kind::Shared);
    if (rootLock.busy()) {
        tell(QStringLiteral("%1 ではパーザーの作成が進んでいます。作成が終わってから登録してください。").arg(QDir::toNativeSeparators(root)));
        return false;
    }
    // The project is read before anything is written, so that a project that cannot be
    // read leaves the dictionary as it was.
    const QString projectPath = projectFilePath();
    ProjectFileContent project;
    QString error;
    if (!readProjectFile(projectPath, project, nullptr, &error)) {
        tell(projectPath + QStringLiteral(" を読めません。プロジェクトを作ってから登録してください。\r\n") + error);
        return false;
    }
    const QString folder = userDictionaryFolder();
    if (folder.isEmpty())
        return false; // the user chose no folder: nothing is written
    // Checks a folder kept in the settings as well as one just chosen.
    const QString inRoot = userDictionaryFolderProblem(folder, analyzerRoot());
    if (!inRoot.isEmpty()) {
        tell(inRoot);
        return false;
    }
    const QString path = userDictionaryPath(folder);
    const QString line = entryText(m_catalogue.dialect, entry);
    if (line != m_appendedLine || path != m_appendedTo) {
        if (!appendToUserDictionary(path, line, &error)) {
            tell(QStringLiteral("ユーザー辞書に登録できませんでした。\r\n") + error);
            return false;
        }
        m_appendedLine = line;
        m_appendedTo = path;
    }
    // Kept only after the append succeeded, so a newly chosen folder that cannot be written to is
    // not remembered.
    if (Globals::settings().gUserDictionaryFolder != folder) {
        Globals::settings().gUserDictionaryFolder = folder;
        LoadSaveSettings(kSettingsWrite);
    }
    // When addUserDictionary returns false the project already names the dictionary, and nothing
    // needs writing.
    if (addUserDictionary(project, folder, kUserDictionaryName) && !writeProjectFile(projectPath, project, &error)) {
        tell(QStringLiteral("辞書には登録しましたが、プロジェクトに加えられませんでした。\r\n") + error);
        return false;
    }
    return true;
}

void frmAddWord::cmdOK_Click()
{
    const DictionaryEntry entry = entryFromFields();
    QString problem = entryProblem(entry);
    // The problem's first words name the field at fault and so choose where the focus goes; other
    // texts lead to the pronunciation. With no problem the choice has no effect, as the cost check
    // replaces it.
    QLineEdit *wrong = problem.startsWith(QStringLiteral("見出し語")) ? txtHeadword
                       : problem.startsWith(QStringLiteral("読み"))   ? txtReading
                                                                     : txtPron;
    if (problem.isEmpty()) {
        problem = costProblem(m_catalogue.dialect, txtCost->text());
        wrong = txtCost;
    }
    if (!problem.isEmpty()) {
        tell(problem);
        wrong->setFocus();
        wrong->selectAll();
        return;
    }
    // On failure the form stays open with its fields, so OK can be pressed again.
    if (!storeEntry(entry))
        return;
    // Copied before close, so that nothing afterwards depends on this form still existing.
    const QPointer<frmEditor1> editor = m_editor;
    close();
    if (ui::MsgBox(QStringLiteral("辞書に登録しました。今すぐパーザーを作り直しますか？"), ui::Buttons::YesNo,
                   ui::Icon::Question) == ui::Answer::Yes)
        rebuildParserAndAnalyse(editor);
}

void frmAddWord::cmdCancel_Click()
{
    close();
}
