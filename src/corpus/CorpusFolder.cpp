/*
 * Runs the analyser over the text files of a folder and gathers its output into one CorpusWords.
 * analyseFolder deals with the user: it checks the analyser, asks for the folder, shows progress
 * and reports problems. analyseFiles does the work without any dialog and returns a FolderOutcome.
 */
#include "CorpusFolder.h"

#include "analysis/AnalyzerCommand.h"
#include "comparison/CorpusComparison.h"
#include "comparison/FolderWork.h"
#include "comparison/ParserPair.h"
#include "settings/Globals.h"
#include "ui/FileDialog.h"
#include "ui/Shell.h"
#include "ui/Toolkit.h"

#include <QDir>
#include <QTemporaryDir>

namespace {

const QString kCaption = QStringLiteral("フォルダを集計");

void tell(const QString &text, ui::Icon icon = ui::Icon::Exclamation)
{
    ui::MsgBox(text, ui::Buttons::OK, icon, kCaption);
}

} // namespace

FolderOutcome analyseFiles(const QString &root, const QString &program, const QStringList &files,
                           const QString &workFolder, int solutions, const std::function<void(int done)> &done,
                           const std::atomic<bool> &cancelled)
{
    FolderOutcome outcome;
    const ParserPair parser(root, program);
    auto words = std::make_shared<CorpusWords>();
    // Each file is analysed by the first callback and its output added by the second. Both use the
    // same solutions value, so the output is read with the setting it was made with.
    const CorpusWalk walk = walkCorpus(
        files, workFolder, [&](const QString &input) { return parser.analyseCurrent(input, workFolder, solutions); },
        [&](int i, const QString &, const PairOutcome &run) { words->addOutput(files[i], *run.next, solutions); }, done,
        cancelled);
    outcome.result = walk.result == PairResult::Done        ? FolderResult::Done
                     : walk.result == PairResult::Cancelled ? FolderResult::Cancelled
                                                            : FolderResult::Failed;
    outcome.message = walk.message;
    // Words are handed over on success alone; after a cancelled or failed walk the partial counts
    // are dropped.
    if (outcome.result == FolderResult::Done)
        outcome.words = std::move(words);
    return outcome;
}

// True means words holds the new corpus; otherwise words is untouched, though folder may already
// name the chosen folder. Closing the folder dialog returns false without a message.
bool analyseFolder(std::shared_ptr<CorpusWords> &words, QString &folder)
{
    const Settings &s = Globals::settings();
    const QString root = Globals::resolvePath(s.gEnginePath[2]);
    const QString program = Globals::resolvePath(s.gEnginePath[0]);
    const QString problem = ParserPair(root, program).currentProblem();
    if (!problem.isEmpty()) {
        tell(problem);
        return false;
    }
    ui::Shell *shell = ui::shell();
    ui::FileDialog alone;
    ui::FileDialog &dialog = shell ? shell->commonDialog() : alone;
    dialog.DialogTitle = QStringLiteral("集計する文章のフォルダ");
    // The shell's dialog is shared, so a filter or name from an earlier use is cleared first.
    dialog.Filter.clear();
    dialog.FileName.clear();
    if (!dialog.ShowFolder())
        return false;
    folder = dialog.FileName;
    const QStringList files = corpusFiles(folder);
    if (files.isEmpty()) {
        tell(folder + QStringLiteral(" に文章のファイル（.txt）がありません。"));
        return false;
    }
    // Deleted with its contents when this goes out of scope, so it must outlive the analysis
    // below, which works in it.
    QTemporaryDir work;
    if (const QString problem = workFolderProblem(work); !problem.isEmpty()) {
        tell(problem);
        return false;
    }
    FolderOutcome outcome = withFolderProgress(
        QStringLiteral("フォルダの文章を解析して集計しています…"), files.size(), [&](const auto &done, const auto &cancelled) {
            // Passes on the progress callback and the cancel flag that withFolderProgress
            // supplies; a setting that yields no solution count becomes 0.
            return analyseFiles(root, program, files, work.path(), solutionCount(s.gAnsNum).value_or(0), done, cancelled);
        });
    if (outcome.result == FolderResult::Cancelled) {
        tell(QStringLiteral("フォルダの集計を中止しました。"), ui::Icon::Information);
        return false;
    }
    if (outcome.result == FolderResult::Failed) {
        tell(outcome.message);
        return false;
    }
    words = std::move(outcome.words);
    return true;
}
