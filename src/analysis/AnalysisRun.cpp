#include "AnalysisRun.h"

#include "OutputReader.h"
#include "app/frmMain.h"
#include "common/ProcessRunner.h"
#include "common/ShiftJis.h"
#include "common/TextFile.h"
#include "documents/DocumentTable.h"
#include "documents/EditorWindows.h"
#include "documents/PaneText.h"
#include "documents/RawOutputView.h"
#include "documents/SourceText.h"
#include "documents/frmEditor1.h"
#include "settings/AnalyzerRoot.h"
#include "settings/Globals.h"
#include "settings/frmEnv.h"
#include "ui/Toolkit.h"

#include <QDir>
#include <QFile>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTreeView>

namespace {

bool s_running = false; // one run at a time, whichever button or menu asks

// The root and the program as the settings name them, relative ones below the application
// folder.
QString analyzerRoot()
{
    return Globals::resolvePath(Globals::settings().gEnginePath[2]);
}

QString analyzerProgram()
{
    return Globals::resolvePath(Globals::settings().gEnginePath[0]);
}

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

    QString error;
    QByteArray input;
    if (!encodeText(documentFileText(*target->RichTextBox1->document()), input, &error) ||
        !writeFileBytes(libFile(kAnalyzerInput), input, &error)) {
        tell(libFile(kAnalyzerInput) + QStringLiteral(" を書き込めません。\r\n") + error);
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
        frmMain *main = frmMain::instance();
        frmEditor1 *target = main ? main->activeEditor() : nullptr;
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
                ui::Answer::Retry)
                return std::nullopt; // the project form, where the paths are set, is not built yet
            break;
        }
    }
}

namespace {
void showResults(frmEditor1 *w, const QString &output)
{
    fillResults(*w->ListItems, output);
    w->RichTextBox2->setVisible(false);
    w->ListView1->setVisible(true);
}
} // namespace

void ReadOutput(qint16 slot)
{
    frmEditor1 *w = editorOf(slot);
    if (!w)
        return;
    QByteArray bytes;
    readFileBytes(libFile(kAnalyzerOutput), bytes, nullptr);
    showResults(w, fromShiftJis(bytes));
}

void RunAnalysis()
{
    if (s_running)
        return;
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
    try {
        RunAndWait(line->command, 0);
    } catch (const RunError &e) {
        s_running = false;
        tell(QStringLiteral("解析プログラムを起動できません。\r\n") + e.message());
        return;
    }
    s_running = false;
    const QString output = libFile(kAnalyzerOutput);
    if (!QFile::exists(output)) {
        // What the analyzer said about its failure (a damaged parser file, a full disk).
        const QString said = errorOutputExcerpt(gRunErrorOutput);
        ui::MsgBox(QStringLiteral("解析に失敗しました｡ﾊﾟｰｻﾞｰが破損している可能性があります。") +
                       (said.isEmpty() ? QString() : QStringLiteral("\r\n\r\n") + said),
                   ui::Buttons::OK, ui::Icon::None, line->text);
        return;
    }
    if (!target) // closed during the run: nothing to show the output in
        return;
    // Read and decoded once: the raw pane and the list both come from this text.
    QByteArray bytes;
    readFileBytes(output, bytes, nullptr);
    const QString text = fromShiftJis(bytes);
    target->RichTextBox2->setPlainText(text);
    target->RichTextBox2->setVisible(true);
    target->ListView1->setVisible(false);
    ui::setBusy(true);
    showResults(target, text);
    ui::setBusy(false);
}
