// フォルダを集計: every text of a folder analysed by the current parser, file after file, in
// the background with progress and 中止 (Esc), as the comparison walks a folder; the words of
// each analysis taken into one corpus and the output let go before the next.
#pragma once

#include "CorpusWords.h"

#include <QStringList>
#include <atomic>
#include <functional>
#include <memory>

enum class FolderResult { Done, Cancelled, Failed };

struct FolderOutcome {
    FolderResult result = FolderResult::Failed;
    std::shared_ptr<CorpusWords> words;
    QString message; // why it failed, for the user
};

// Analyses `files` in `workFolder` with the parser of `root` run by `program`. `done` is told
// how many files are through; `cancelled` is looked at between the steps.
FolderOutcome analyseFiles(const QString &root, const QString &program, const QStringList &files,
                           const QString &workFolder, int solutions, const std::function<void(int done)> &done,
                           const std::atomic<bool> &cancelled);

// Asks for a folder and analyses its texts with the settings' parser, with progress in the
// status bar. False, with the user told why, when there is nothing to show.
bool analyseFolder(std::shared_ptr<CorpusWords> &words, QString &folder);
