/*
 * Runs the gold and correction commands of an editor window: each refuses early with a message,
 * leaves the slow reading, checking and writing to the background, and updates the window
 * afterwards. The gold's path is derived from the text's path, and an analysis must spell the
 * window's text before it is written or shown as gold. An import writes the gold and then goes
 * through the same opening step as an existing file. Menu entries are enabled from the window's
 * state when the menu is built.
 */
#include "GoldCommands.h"

#include "GoldFile.h"
#include "GoldImport.h"
#include "RowCorrection.h"
#include "ScoreHistory.h"
#include "frmCorrectRow.h"
#include "frmGoldScore.h"
#include "frmScoreChange.h"
#include "analysis/AnalyzerCommand.h"
#include "analysis/ResultModel.h"
#include "common/BackgroundTask.h"
#include "common/TextFile.h"
#include "documents/DocumentTable.h"
#include "documents/PaneText.h"
#include "documents/RawOutputView.h"
#include "documents/SourceFiller.h"
#include "documents/frmEditor1.h"
#include "settings/AnalyzerRoot.h"
#include "settings/Globals.h"
#include "ui/FileDialog.h"
#include "ui/Shell.h"
#include "ui/Toolkit.h"

#include <QDir>
#include <QFileInfo>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTextDocument>

namespace {

const QString kSaveCaption = QStringLiteral("正解として保存");
const QString kOpenCaption = QStringLiteral("正解を開く");

void tell(const QString &text, const QString &title, ui::Icon icon = ui::Icon::Exclamation)
{
    ui::MsgBox(text, ui::Buttons::OK, icon, title);
}

int solutions()
{
    return solutionCount(Globals::settings().gAnsNum).value_or(0);
}

QString windowText(frmEditor1 *editor)
{
    SourceFiller::finishFilling(editor->RichTextBox1); // the whole text is checked
    return fileTextFromRaw(editor->RichTextBox1->document()->toRawText());
}

} // namespace

// The file the window's text was opened from or saved to; empty for an untitled window.
QString textPathOf(frmEditor1 *editor)
{
    // A slot of 0 or below, or one past the end of gDocs, gives an empty name, which is not
    // absolute and so comes out as an empty path.
    const qint16 s = editor->slot();
    const QString name = s > 0 && size_t(s) < gDocs.size() ? gDocs[size_t(s)].FileName : QString();
    // An untitled window carries its caption there.
    return QFileInfo(name).isAbsolute() ? name : QString();
}

bool saveGold(frmEditor1 *editor)
{
    const SharedOutput output = editor->ListItems->output();
    if (!output || output->rowLines.empty()) {
        tell(QStringLiteral("正解にする解析結果がありません。先にﾊﾟｰｻﾞｰ実行を行ってください。"), kSaveCaption);
        return false;
    }
    const QString textPath = textPathOf(editor);
    if (textPath.isEmpty()) {
        tell(QStringLiteral("正解は文章のファイルの隣に保存します。先に文章を保存してください。"), kSaveCaption);
        return false;
    }
    // The text is taken from the widgets here, so the background work gets a plain string and does
    // not touch the editor.
    const QString text = windowText(editor);
    const int n = solutions();
    QString problem;
    // The lambda fills locals by reference and they are read on the next line, so this relies on
    // runInBackground returning only when the work is done. The other background calls below do
    // too.
    runInBackground([&] { problem = spellingProblem(text, *output, n); });
    if (!problem.isEmpty()) {
        tell(QStringLiteral("解析結果が本文と合わないため、正解として保存できません。\r\n") + problem, kSaveCaption);
        return false;
    }
    // The question about replacing comes after the checks, so the user is asked only about an
    // analysis that spells the text.
    const QString goldPath = goldPathOf(textPath);
    if (QFileInfo::exists(goldPath) &&
        ui::MsgBox(QDir::toNativeSeparators(goldPath) + QStringLiteral(" はすでにあります。置き換えますか？"), ui::Buttons::YesNo,
                   ui::Icon::Question, kSaveCaption) != ui::Answer::Yes)
        return false;
    QString error;
    bool written = false;
    // Uses the same output and the same n as the spelling check, so the sentences written are the
    // ones that were checked.
    runInBackground([&] { written = writeGoldFile(goldPath, *output, n, &error); });
    if (!written) {
        tell(QDir::toNativeSeparators(goldPath) + QStringLiteral(" を書き込めません。\r\n") + error, kSaveCaption);
        return false;
    }
    tell(QStringLiteral("正解として保存しました。\r\n") + QDir::toNativeSeparators(goldPath), kSaveCaption, ui::Icon::Information);
    return true;
}

bool openGold(frmEditor1 *editor)
{
    const QString textPath = textPathOf(editor);
    if (textPath.isEmpty()) {
        tell(QStringLiteral("正解は文章のファイルの隣にあります。先に文章を保存してください。"), kOpenCaption);
        return false;
    }
    const QString goldPath = goldPathOf(textPath);
    if (!QFileInfo(goldPath).isFile()) {
        tell(QDir::toNativeSeparators(goldPath) + QStringLiteral(" がありません。"), kOpenCaption);
        return false;
    }
    const QString text = windowText(editor);
    auto gold = std::make_shared<AnalysisOutput>();
    QString error, problem;
    bool read = false;
    runInBackground([&] {
        read = readGoldFile(goldPath, *gold, &error);
        if (read)
            problem = spellingProblem(text, *gold, 1);
    });
    if (!read) {
        tell(QDir::toNativeSeparators(goldPath) + QStringLiteral(" を読み込めません。\r\n") + error, kOpenCaption);
        return false;
    }
    if (!problem.isEmpty()) {
        tell(QDir::toNativeSeparators(goldPath) + QStringLiteral(" は本文と合いません。\r\n") + problem, kOpenCaption);
        return false;
    }
    // Both panes get the same object. joinWithNext compares the list's output with the one it
    // started from, so a new output set here makes a join begun on the old one give up.
    const SharedOutput shared = std::move(gold);
    editor->RichTextBox2->setOutput(shared);
    editor->ListItems->setOutput(shared);
    const qint16 s = editor->slot();
    if (s > 0 && size_t(s) < gDocs.size())
        gDocs[size_t(s)].ResultChanged = true;
    return true;
}

void addCorrectionCommands(QMenu *menu, frmEditor1 *editor, int row)
{
    menu->addSeparator();
    const SharedOutput output = editor->ListItems->output();
    // True for an existing row that is not a sentence's cost line. The range is tested before
    // rowLine(row), so a row of -1 just leaves the entry greyed.
    const bool word = output && row >= 0 && row < editor->ListItems->rowTotal() &&
                      !output->rowLine(row).startsWith(QLatin1String("accumulated cost ="));
    // The actions hold the editor as a QPointer, which turns null when the window is destroyed,
    // and the row as it was when the menu was built.
    const QPointer<frmEditor1> target = editor;
    QAction *correct = menu->addAction(QStringLiteral("形態素の訂正..."));
    correct->setShortcut(Qt::Key_F2);
    correct->setEnabled(word);
    QObject::connect(correct, &QAction::triggered, editor, [target, row] {
        if (target)
            frmCorrectRow::showFor(target, row, false);
    });
    QAction *join = menu->addAction(QStringLiteral("次の形態素と結合"));
    join->setShortcut(Qt::CTRL | Qt::Key_J);
    // There must be an output before canJoinWithNext can look at it. joinWithNext repeats the
    // test, since the output may have been replaced by then.
    join->setEnabled(output && canJoinWithNext(*output, row));
    QObject::connect(join, &QAction::triggered, editor, [target, row] {
        if (target)
            joinWithNext(target, row);
    });
    QAction *split = menu->addAction(QStringLiteral("形態素の分割..."));
    split->setShortcut(Qt::CTRL | Qt::Key_K);
    split->setEnabled(output && canSplit(*output, row));
    QObject::connect(split, &QAction::triggered, editor, [target, row] {
        if (target)
            frmCorrectRow::showFor(target, row, true);
    });
}

bool joinWithNext(frmEditor1 *editor, int row)
{
    const SharedOutput output = editor->ListItems->output();
    if (!output || !canJoinWithNext(*output, row))
        return false;
    const std::vector<bool> changed = editor->ListItems->changedRows();
    const QPointer<frmEditor1> target = editor;
    CorrectedAnalysis c;
    // Two rows from `row` on give way to one line: for row 5, the lines of rows 5 and 6 are joined
    // and take their place.
    runInBackground(
        [&] { c = replaceRows(*output, changed, row, 2, {joinedLine(output->rowLine(row), output->rowLine(row + 1))}); });
    // The pointer is tested first, as a closed window has no list to ask. With another output,
    // `row` and `changed` no longer describe what is shown, so the result is dropped.
    if (!target || target->ListItems->output() != output) // closed or analysed again meanwhile
        return false;
    showCorrection(target, c);
    return true;
}

bool importGold(frmEditor1 *editor)
{
    const QString caption = QStringLiteral("正解を読み込む");
    const QString textPath = textPathOf(editor);
    if (textPath.isEmpty()) {
        tell(QStringLiteral("正解は文章のファイルの隣に保存します。先に文章を保存してください。"), caption);
        return false;
    }
    ui::Shell *shell = ui::shell();
    // Used when there is no shell to lend its common dialog. It is declared out here so that the
    // reference below stays valid to the end.
    ui::FileDialog alone;
    ui::FileDialog &dialog = shell ? shell->commonDialog() : alone;
    dialog.DialogTitle = QStringLiteral("ChaSen・MeCab・JUMAN の解析結果");
    dialog.Filter = QStringLiteral("すべてのﾌｧｲﾙ (*.*)|*.*|");
    dialog.FileName.clear();
    if (!dialog.ShowOpen())
        return false;
    const QString source = dialog.FileName;
    const QString text = windowText(editor);
    TextFileContent content;
    QString error, problem;
    bool read = false;
    ImportFormat format = ImportFormat::Unknown;
    ImportedAnalysis imported;
    runInBackground([&] {
        read = readTextFile(source, content, &error);
        if (!read)
            return;
        format = detectFormat(content.text);
        if (format == ImportFormat::Unknown)
            return;
        imported = importAnalysis(content.text, format);
        // indexOutput's result is a temporary that lives until this statement ends, which is long
        // enough because spellingProblem returns a string of its own.
        problem = spellingProblem(text, *indexOutput(imported.output), 1);
    });
    if (!read) {
        tell(QDir::toNativeSeparators(source) + QStringLiteral(" を読み込めません。\r\n") + error, caption);
        return false;
    }
    if (format == ImportFormat::Unknown) {
        tell(QDir::toNativeSeparators(source) + QStringLiteral(" は ChaSen・MeCab・JUMAN のどの解析結果の形式でもありません。"), caption);
        return false;
    }
    // Reported before the spelling, because a line that could not be converted is left out of the
    // output and would often show up again as a spelling problem.
    if (!imported.problems.isEmpty()) {
        // With 13 unreadable lines, ten are shown and a last line counts the other 3.
        QStringList shown = imported.problems.mid(0, 10);
        if (imported.problems.size() > 10)
            shown << QStringLiteral("ほか %1 行").arg(imported.problems.size() - 10);
        tell(QStringLiteral("%1 の形式として読めない行があるため、正解にできません。\r\n").arg(formatName(format)) + shown.join(QStringLiteral("\r\n")),
             caption);
        return false;
    }
    if (!problem.isEmpty()) {
        tell(QDir::toNativeSeparators(source) + QStringLiteral(" は本文と合いません。\r\n") + problem, caption);
        return false;
    }
    const QString goldPath = goldPathOf(textPath);
    if (QFileInfo::exists(goldPath) &&
        ui::MsgBox(QDir::toNativeSeparators(goldPath) + QStringLiteral(" はすでにあります。置き換えますか？"), ui::Buttons::YesNo,
                   ui::Icon::Question, caption) != ui::Answer::Yes)
        return false;
    bool written = false;
    // imported.output already has a cost line before the words of each sentence, so it is written
    // as it stands rather than through writeGoldFile.
    runInBackground([&] { written = writeEncodedText(goldPath, {QStringView(imported.output)}, &error); });
    if (!written) {
        tell(QDir::toNativeSeparators(goldPath) + QStringLiteral(" を書き込めません。\r\n") + error, caption);
        return false;
    }
    // Reads the new file back and shows it. The result is openGold's, so false can also mean that
    // the gold was written but could not be shown.
    return openGold(editor);
}

// The row goes unnamed because these commands concern the whole window or a folder.
void addGoldCommands(QMenu *menu, frmEditor1 *editor, int)
{
    menu->addSeparator();
    const bool analysed = editor->ListItems->output() && !editor->ListItems->output()->rowLines.empty();
    const bool named = !textPathOf(editor).isEmpty();
    const bool hasGold = named && QFileInfo(goldPathOf(textPathOf(editor))).isFile();
    const QPointer<frmEditor1> target = editor;
    QAction *save = menu->addAction(kSaveCaption);
    save->setEnabled(analysed);
    QObject::connect(save, &QAction::triggered, editor, [target] {
        if (target)
            saveGold(target);
    });
    QAction *open = menu->addAction(kOpenCaption);
    open->setEnabled(hasGold);
    QObject::connect(open, &QAction::triggered, editor, [target] {
        if (target)
            openGold(target);
    });
    QAction *import = menu->addAction(QStringLiteral("正解を読み込む..."));
    import->setEnabled(named);
    QObject::connect(import, &QAction::triggered, editor, [target] {
        if (target)
            importGold(target);
    });
    QAction *score = menu->addAction(QStringLiteral("正解と比較"));
    score->setEnabled(analysed && hasGold);
    QObject::connect(score, &QAction::triggered, editor, [target] {
        if (target)
            frmGoldScore::scoreEditor(target);
    });
    // Stays enabled whatever this window holds; the editor is just the context of the connection.
    QAction *folder = menu->addAction(QStringLiteral("フォルダを採点..."));
    QObject::connect(folder, &QAction::triggered, editor, [] { frmGoldScore::scoreFolder(); });
    QAction *history = menu->addAction(QStringLiteral("採点の推移"));
    history->setEnabled(!goldFolderOf(analyzerRoot()).isEmpty());
    QObject::connect(history, &QAction::triggered, editor, [] { frmScoreChange::openHistory(); });
}
