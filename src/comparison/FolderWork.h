// A folder's texts gone through one by one in the window's thread (compared, counted or
// scored), the way every folder command of the workbench does it: in a work folder of its
// own, with the status bar's progress and 中止/Esc.
#pragma once

#include "common/ProcessRunner.h"
#include "ui/StatusProgress.h"

#include <QString>
#include <QTemporaryDir>

#include <algorithm>
#include <atomic>
#include <functional>

// Why the work folder cannot serve, for the user; empty when it can.
inline QString workFolderProblem(const QTemporaryDir &work)
{
    return work.isValid() ? QString() : QStringLiteral("作業用のフォルダを作れません。\r\n") + work.errorString();
}

// Runs work(done, cancelled) with `caption` and a progress bar in the status bar: `done(n)`
// moves the bar to n of `files`; 中止 or Esc sets `cancelled`, which the work looks at between
// files, and ends the analyzer it is waiting for. Gives what the work gives.
template <class Work>
auto withFolderProgress(const QString &caption, qsizetype files, Work work)
{
    std::atomic<bool> cancelled{false};
    ui::ProgressScope progress(caption, [&cancelled] {
        cancelled = true;
        CancelRun();
    });
    const std::function<void(int)> done = [&progress, files](int n) {
        progress.setDone(double(n) / double(std::max<qsizetype>(files, 1)));
    };
    return work(done, cancelled);
}
