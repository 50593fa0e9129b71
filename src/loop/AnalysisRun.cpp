#include "AnalysisRun.h"

#include "analysis/OutputReader.h"
#include "common/BackgroundTask.h"
#include "common/ProcessRunner.h"
#include "common/ShiftJis.h"
#include "common/TextFile.h"
#include "documents/DocumentTable.h"
#include "documents/EditorWindows.h"
#include "documents/PaneText.h"
#include "documents/RawOutputView.h"
#include "documents/SourceFiller.h"
#include "documents/SourceText.h"
#include "documents/frmEditor1.h"
#include "settings/AnalyzerRoot.h"
#include "settings/Globals.h"
#include "settings/RootLock.h"
#include "settings/frmEnv.h"
#include "ui/Shell.h"
#include "ui/StatusProgress.h"
#include "ui/Toolkit.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTextDocument>
#include <QTableView>

namespace {

bool s_running = false; // one run at a time, whichever button or menu asks

QString libFolder()
{
    return analyzerRoot() + QStringLiteral("lib");
}

QString libFile(const QString &name)
{
    return QDir(libFolder()).filePath(name);
}

void tell(const QString &text, ui::Icon icon = ui::Icon::Exclamation)
{
    ui::MsgBox(text, ui::Buttons::OK, icon);
}

// A plain file stands where the lib folder belongs: ask, then move it to lib.bak.
bool replaceLibFile()
{
    const QString lib = libFolder();
    const ui::Answer answer = ui::MsgBox(
        lib + QStringLiteral(" ﾌｫﾙﾀﾞが作成できません。\r\n'lib'ファイルを'lib.bak'にリネームします"), ui::Buttons::OKCancel);
    if (answer != ui::Answer::OK) {
        tell(QStringLiteral("処理を中断します。"));
        return false;
    }
    QFile file(lib);
    if (!file.rename(lib + QStringLiteral(".bak"))) {
        // An existing lib.bak is never replaced.
        tell(lib + QStringLiteral(" を lib.bak に移せません。\r\n") + file.errorString());
        return false;
    }
    return true;
}

bool makeLibFolder()
{
    if (QDir().mkdir(libFolder()))
        return true;
    tell(libFolder() + QStringLiteral(" ﾌｫﾙﾀﾞが作成できません。"));
    return false;
}

enum class Prepared { Ready, Stopped, AnalyzerMissing };

Prepared prepare(frmEditor1 *target, AnalyzerCommandLine &line)
{
    const Settings &s = Globals::settings();
    // Everything that can stop the run is found out before anything is written: a folder
    // that is not an analyzer's is left exactly as it is.
    const RootCheck root = checkAnalyzerRoot(analyzerRoot(), analyzerProgram());
    if (root.problem == RootProblem::Missing)
        return Prepared::AnalyzerMissing;
    if (root.problem == RootProblem::NotAnalyzerRoot) {
        tell(root.reason);
        return Prepared::Stopped;
    }
    const std::optional<int> solutions = solutionCount(s.gAnsNum);
    if (!solutions) {
        tell(QStringLiteral("曖昧解の数「") + s.gAnsNum + QStringLiteral("」は数ではありません。環境設定で直してください。"));
        frmEnv::showDialog();
        return Prepared::Stopped;
    }

    switch (PathKind(libFolder())) {
    case kPathFile:
        if (!replaceLibFile() || !makeLibFolder())
            return Prepared::Stopped;
        break;
    case kPathNone:
        if (!makeLibFolder())
            return Prepared::Stopped;
        break;
    case kPathOther:
        tell(libFolder() + QStringLiteral(" はﾌｫﾙﾀﾞではありません。"));
        return Prepared::Stopped;
    default:
        break;
    }

    // The text is taken here; converting, encoding and writing it, long for a corpus, happen
    // beside the window, which stays live meanwhile.
    SourceFiller::finishFilling(target->RichTextBox1); // the whole text goes to the analyzer
    const QString raw = target->RichTextBox1->document()->toRawText();
    const QString input = libFile(kAnalyzerInput);
    QString error;
    bool written = false;
    {
        ui::ProgressScope progress(QStringLiteral("解析する文章を書き出しています…"));
        runInBackground([&] {
            QByteArray bytes;
            written = encodeText(fileTextFromRaw(raw), bytes, &error) && writeFileBytes(input, bytes, &error);
        });
    }
    if (!written) {
        tell(input + QStringLiteral(" を書き込めません。\r\n") + error);
        return Prepared::Stopped;
    }
    const QString output = libFile(kAnalyzerOutput);
    if (QFile::exists(output) && !QFile::remove(output)) {
        // A stale output would pass for this run's.
        tell(output + QStringLiteral(" を削除できません。"));
        return Prepared::Stopped;
    }

    if (!QDir::setCurrent(libFolder()))
        return Prepared::AnalyzerMissing;
    line = analyzerCommandLine(analyzerProgram(), *solutions);
    return Prepared::Ready;
}

} // namespace

std::optional<AnalyzerCommandLine> PrepareAnalyzerRun()
{
    for (;;) {
        frmEditor1 *target = activeEditorWindow();
        if (!target || target->slot() == 0) {
            tell(QStringLiteral("解析するｴﾃﾞｨﾀｳｨﾝﾄﾞｳがありません。"));
            return std::nullopt;
        }
        gCurrentDoc = target->slot();
        AnalyzerCommandLine line;
        switch (prepare(target, line)) {
        case Prepared::Ready:
            return line;
        case Prepared::Stopped:
            return std::nullopt;
        case Prepared::AnalyzerMissing:
            if (ui::MsgBox(QStringLiteral("BreakFast(cbf.exe)が存在しません。"), ui::Buttons::RetryCancel) !=
                ui::Answer::Retry) {
                // The project form, through the main window: the run is no room of forms.
                if (ui::Shell *shell = ui::shell())
                    shell->projectCommand(0);
                return std::nullopt;
            }
            break;
        }
    }
}

namespace {

qint64 outputLimitBytes()
{
    return Globals::settings().outputLimitBytes();
}

QString megabytes(qint64 bytes)
{
    return QString::number(double(bytes) / double(1 << 20), 'f', bytes < (10 << 20) ? 1 : 0);
}

// A run that showed nothing new may be tried again at once: the run button, off since the
// run began, comes back without waiting for the text to change.
void allowAnotherRun(qint16 slot)
{
    if (frmEditor1 *w = editorOf(slot))
        w->cmdECommand[1]->setEnabled(true);
}

} // namespace

void ReadOutput(qint16 slot)
{
    const QString path = libFile(kAnalyzerOutput);
    const qint64 size = QFileInfo(path).size();
    if (size > outputLimitBytes()) {
        // A runaway output must not take the machine's memory, and the unsaved text with it.
        const QString question = QStringLiteral("解析結果が %1 MB あり、読み込む上限の %2 MB を超えています。\r\n"
                                                "読み込むと多くのメモリを使います。読み込みますか ?")
                                     .arg(megabytes(size), megabytes(outputLimitBytes()));
        if (ui::MsgBox(question, ui::Buttons::YesNo, ui::Icon::Exclamation) != ui::Answer::Yes) {
            tell(QStringLiteral("解析結果を読み込みませんでした。表示は前のままです。\r\n結果は %1 にあります。").arg(path),
                 ui::Icon::Information);
            allowAnotherRun(slot);
            return;
        }
    }
    // Decoded once, beside the window: the raw pane and the list both show this one copy.
    auto output = std::make_shared<AnalysisOutput>();
    OutputReadControl control;
    OutputReadResult result = OutputReadResult::Failed;
    QString error;
    {
        ui::ProgressScope progress(QStringLiteral("解析結果を読み込んでいます…"), [&control] { control.cancel = true; });
        progress.follow([&control] {
            const qint64 total = control.bytesTotal;
            return total > 0 ? double(control.bytesDone) / double(total) : -1.0;
        });
        runInBackground([&] { result = readOutputFile(path, *output, &control, &error); });
    }
    if (result == OutputReadResult::Cancelled) {
        tell(QStringLiteral("解析結果の読み込みを中止しました。表示は前のままです。"), ui::Icon::Information);
        allowAnotherRun(slot);
        return;
    }
    if (result == OutputReadResult::Failed) {
        tell(path + QStringLiteral(" を読み込めません。\r\n") + error);
        allowAnotherRun(slot);
        return;
    }
    frmEditor1 *w = editorOf(slot);
    if (!w) // closed meanwhile: nothing to show the output in
        return;
    const SharedOutput shared = std::move(output);
    w->RichTextBox2->setOutput(shared);
    w->RichTextBox2->setVisible(true);
    w->ListView1->setVisible(false);
    ui::setBusy(true);
    w->ListItems->setOutput(shared);
    w->RichTextBox2->setVisible(false);
    w->ListView1->setVisible(true);
    ui::setBusy(false);
}

void RunAnalysis()
{
    if (s_running)
        return;
    if (runnerBusy()) {
        // One outside program at a time: during a build the parser is being replaced.
        tell(QStringLiteral("%1が終わるまで、解析は始められません。").arg(runnerBusyWith()));
        return;
    }
    // The root is shared with any other analysis for the run, and never with a build (of
    // another workbench, or of the command line), which moves lib away. A build cut short is
    // put right first. A folder that is not an analyzer's gets no lock file: the run refuses it.
    std::optional<RootLock> rootLock;
    if (checkAnalyzerRoot(analyzerRoot(), analyzerProgram()).problem == RootProblem::None) {
        const QString putRight = putRightUnfinishedBuildIfIdle(analyzerRoot());
        if (!putRight.isEmpty())
            tell(putRight, ui::Icon::Information);
        rootLock.emplace(analyzerRoot(), RootLock::Kind::Shared);
        if (rootLock->busy()) {
            tell(QStringLiteral("%1 ではパーザーの作成が進んでいます。作成が終わってから解析してください。")
                     .arg(QDir::toNativeSeparators(analyzerRoot())));
            return;
        }
    }
    if (frmEditor1 *current = editorOf(gCurrentDoc))
        current->cmdECommand[1]->setEnabled(false);
    if (Globals::settings().gParser == QLatin1String("chasen")) {
        tell(QStringLiteral("ChaSen の解析は使えません。ﾊﾟｰｻﾞ切替で breakfast を選んでください。"));
        return;
    }
    s_running = true;
    const std::optional<AnalyzerCommandLine> line = PrepareAnalyzerRun();
    if (!line) {
        s_running = false;
        return;
    }
    const qint16 slot = gCurrentDoc;
    const QPointer<frmEditor1> target = editorOf(slot);
    qint16 state = 0;
    try {
        ui::ProgressScope progress(QStringLiteral("解析しています…"), [] { CancelRun(); });
        state = RunAndWait(line->command, 0);
    } catch (const RunError &e) {
        s_running = false;
        tell(QStringLiteral("解析プログラムを起動できません。\r\n") + e.message());
        return;
    }
    if (state == 2) {
        s_running = false;
        // Ended by the user: the parser is fine, and the views keep what they showed.
        tell(QStringLiteral("解析を中止しました。表示は前のままです。"), ui::Icon::Information);
        allowAnotherRun(slot);
        return;
    }
    const QString output = libFile(kAnalyzerOutput);
    if (!QFile::exists(output)) {
        s_running = false;
        // What the analyzer said about its failure (a damaged parser file, a full disk), and
        // the signal that ended it when it crashed or was killed.
        QString said = errorOutputExcerpt(gRunErrorOutput);
        if (gRunExitSignal != 0)
            said += (said.isEmpty() ? QString() : QStringLiteral("\r\n")) +
                    QStringLiteral("解析プログラムが%1 で終了しました。").arg(exitText(gRunExitCode, gRunExitSignal));
        ui::MsgBox(QStringLiteral("解析に失敗しました｡ﾊﾟｰｻﾞｰが破損している可能性があります。") +
                       (said.isEmpty() ? QString() : QStringLiteral("\r\n\r\n") + said),
                   ui::Buttons::OK, ui::Icon::None, line->text);
        return;
    }
    // A run that succeeded may still have warned (a sentence analysed in pieces, one it could
    // connect no path through): the linguist hears of it, since the rows alone do not say.
    const QString warned = errorOutputExcerpt(gRunErrorOutput);
    if (target) // else closed during the run: nothing to show the output in
        ReadOutput(slot);
    s_running = false;
    if (!warned.isEmpty())
        ui::MsgBox(QStringLiteral("解析は終わりましたが、解析プログラムから次の注意がありました。\r\n\r\n") + warned,
                   ui::Buttons::OK, ui::Icon::Information, line->text);
}
