/*
 * Runs a parser build behind a status-bar progress display, reports how it ended, and then
 * analyses the given editor's text with the new parser. A notice is shown whatever the result; a
 * result other than Built ends with its message and false, so the analysis starts only after a
 * successful build.
 */
#include "ParserRebuild.h"

#include "loop/AnalysisRun.h"
#include "build/ParserBuild.h"
#include "common/ProcessRunner.h"
#include "documents/frmEditor1.h"
#include "project/ProjectFile.h"
#include "settings/AnalyzerRoot.h"
#include "settings/Globals.h"
#include "ui/Shell.h"
#include "ui/StatusProgress.h"
#include "ui/Toolkit.h"

#include <QPointer>

bool rebuildParserAndAnalyse(frmEditor1 *editor)
{
    // The pointer turns null if the editor is destroyed during the build, and the check further
    // down then skips the analysis.
    const QPointer<frmEditor1> target = editor;
    const auto confirmDeleteBackup = [](const QString &reason) {
        return ui::MsgBox(reason, ui::Buttons::YesNo, ui::Icon::Question) == ui::Answer::Yes;
    };
    // The status bar shows the build as one task; its cancel is this build's own.
    class Observer : public BuildObserver {
    public:
        bool cancelRequested() const override { return cancelled; }
        bool cancelled = false;
    } observer;
    BuildOutcome outcome;
    {
        ui::ProgressScope progress(QStringLiteral("パーザーを作り直しています…"), [&observer] {
            observer.cancelled = true;
            CancelRun();
        });
        // A negative share stands for an unknown total, as in ReadOutput.
        progress.setDone(-1.0);
        outcome = runParserBuild(analyzerRoot(),
                                 readParserProject(projectFilePath()), kDefaultCategory0, kDefaultCategory1, observer,
                                 confirmDeleteBackup);
    }
    ui::setBusy(false);
    if (!outcome.notice.isEmpty())
        ui::MsgBox(outcome.notice, ui::Buttons::OK, ui::Icon::Information);
    if (outcome.result != BuildResult::Built) {
        ui::MsgBox(outcome.message, ui::Buttons::OK, ui::Icon::Exclamation);
        return false;
    }
    if (target) {
        // The analysis runs over the active window: the editor the word came from.
        if (ui::Shell *shell = ui::shell())
            shell->activateChildWindow(target);
        RunAnalysis();
    }
    // Reached even when the editor is gone, since the build itself succeeded.
    tellParserBuilt();
    return true;
}
