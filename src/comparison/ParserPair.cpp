/*
 * Runs the analyzer on one input with the previous and the current parser, or the current one
 * alone, and gives the outputs read into memory. The problem checks tell beforehand whether the
 * program and the parser folders are complete; the analysis does not repeat them. Both public
 * analyses go through analyseSides, which builds a command per side, takes a shared lock on the
 * root, runs the commands together, checks exit codes and sizes, and only then reads. The output
 * names in the work folder are fixed, so two analyses must not share a work folder at the same
 * time.
 */
#include "ParserPair.h"

#include "analysis/AnalyzerCommand.h"
#include "common/BackgroundTask.h"
#include "common/ProcessRunner.h"
#include "common/TextFile.h"
#include "settings/Globals.h"
#include "settings/RootLock.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <thread>

namespace {

const QString kBackup = QStringLiteral("Backup");
const QString kLib = QStringLiteral("lib");

// What a parser folder must hold for the analyzer to load it: the files a build installs.
const QStringList kParserFiles{QStringLiteral("profile"), QStringLiteral("pct"),         QStringLiteral("ctb"),
                               QStringLiteral("sct"),     QStringLiteral("sym"),         QStringLiteral("pos"),
                               QStringLiteral("sys.dic.rcd"), QStringLiteral("sys.dic.idx")};

// Gives the first name in list order that is no regular file in `folder`, or an empty string when
// all are there. A folder that does not exist therefore reports "profile".
QString missingFile(const QString &folder)
{
    for (const QString &name : kParserFiles)
        if (!QFileInfo(QDir(folder).filePath(name)).isFile())
            return name;
    return QString();
}

} // namespace

ParserPair::ParserPair(QString root, QString program) : m_root(std::move(root)), m_program(std::move(program)) {}

QString ParserPair::previousFolder() const
{
    return QDir(m_root).filePath(kBackup);
}

QString ParserPair::currentFolder() const
{
    return QDir(m_root).filePath(kLib);
}

bool ParserPair::hasPrevious(const QString &root)
{
    // Only the profile is looked for, so a true answer does not mean that the previous parser is
    // complete; problem() checks the rest.
    return QFileInfo(QDir(root).filePath(kBackup + QStringLiteral("/profile"))).isFile();
}

QString ParserPair::currentProblem() const
{
    if (!QFileInfo(m_program).isFile())
        return QStringLiteral("解析プログラム %1 がありません。環境設定で指定してください。").arg(m_program);
    const QString currentLacks = missingFile(currentFolder());
    if (!currentLacks.isEmpty())
        return QStringLiteral("現在のパーザー（%1）は壊れています。%2 がありません。\r\nパーザーを作成し直してください。")
            .arg(currentFolder(), currentLacks);
    return QString();
}

QString ParserPair::problem() const
{
    // The order decides which message the user gets: the program first, then a previous parser
    // that was never left, then one that is incomplete, then the current one. A Backup without its
    // profile thus counts as no previous parser rather than a broken one.
    if (!QFileInfo(m_program).isFile())
        return QStringLiteral("解析プログラム %1 がありません。環境設定で指定してください。").arg(m_program);
    if (!hasPrevious(m_root))
        return QStringLiteral("以前のパーザーがありません（%1）。\r\nパーザーを作成し直すと、前のパーザーが Backup に残り、比較できるようになります。")
            .arg(previousFolder());
    const QString previousLacks = missingFile(previousFolder());
    if (!previousLacks.isEmpty())
        return QStringLiteral("以前のパーザー（%1）は壊れています。%2 がありません。\r\n比較できません。")
            .arg(previousFolder(), previousLacks);
    return currentProblem();
}

PairOutcome ParserPair::analyse(const QString &input, const QString &workFolder, int solutions) const
{
    return analyseSides(true, input, workFolder, solutions);
}

PairOutcome ParserPair::analyseCurrent(const QString &input, const QString &workFolder, int solutions) const
{
    return analyseSides(false, input, workFolder, solutions);
}

PairOutcome ParserPair::analyseSides(bool withPrevious, const QString &input, const QString &workFolder, int solutions) const
{
    // The outcome starts as Failed, so the early returns below need to set no more than the
    // message.
    PairOutcome outcome;
    struct Side {
        QString folder, output, name;
    };
    const Side previousSide{previousFolder(), QDir(workFolder).filePath(QStringLiteral("previous.txt")), QStringLiteral("以前のパーザー")};
    const Side currentSide{currentFolder(), QDir(workFolder).filePath(QStringLiteral("new.txt")), QStringLiteral("現在のパーザー")};
    QList<Side> sides;
    if (withPrevious)
        sides << previousSide;
    // The previous side, when asked for, stands before the current one. `commands` and `results`
    // follow the same order, so index i means the same parser in all three lists.
    sides << currentSide;
    // Both parsers analyse at once, each in its own folder with its own output: the pair
    // takes about as long as one analysis.
    QList<Command> commands;
    for (const auto &side : sides) {
        QFile::remove(side.output); // a stale output would pass for this run's
        AnalyzerCommandLine line = analyzerCommandLine(m_program, solutions, input, side.output);
        line.command.workingFolder = side.folder;
        commands << line.command;
    }
    // The two parsers' folders stay where they are while the analyzer reads them: a build (of
    // this workbench, another or the command line) moves them, so the pair waits for none.
    const RootLock rootLock(m_root.endsWith(u'/') ? m_root : m_root + u'/', RootLock::Kind::Shared);
    // The lock is held until the function returns, so it covers the whole run. When a build has
    // the root, the analysis gives up at once with a message instead of waiting.
    if (rootLock.busy()) {
        outcome.message = QStringLiteral("%1 ではパーザーの作成が進んでいます。作成が終わってから、もう一度実行してください。")
                              .arg(QDir::toNativeSeparators(m_root));
        return outcome;
    }
    QList<RunResult> results;
    try {
        RunAllAndWait(commands, &results);
    } catch (const RunError &e) {
        outcome.message = QStringLiteral("解析プログラムを起動できません。\r\n") + e.message();
        return outcome;
    }
    // Looked at before the exit codes: a run ended by the user may leave a bad exit code or no
    // output, and would otherwise be reported as a failed analysis.
    if (gRunState == 2) {
        outcome.result = PairResult::Cancelled;
        return outcome;
    }
    for (int i = 0; i < sides.size(); ++i) {
        const auto &side = sides[i];
        // An exit code of 0 is not enough; the output must exist too. When both sides fail, the
        // previous parser is the one named, being first in the list.
        if (results.value(i).exitCode != 0 || !QFile::exists(side.output)) {
            const QString said = errorOutputExcerpt(results.value(i).errorOutput);
            outcome.message = QStringLiteral("%1（%2）で解析できませんでした。").arg(side.name, side.folder) +
                              (said.isEmpty() ? QString() : QStringLiteral("\r\n\r\n") + said);
            return outcome;
        }
    }
    // An output is read whole, twice over for the pair: above the settings' limit it is not
    // read at all.
    const qint64 limit = Globals::settings().outputLimitBytes();
    for (const auto &side : sides) {
        const qint64 size = QFileInfo(side.output).size();
        // The limit holds for each output by itself, not for their sum: with a limit of 100 MB,
        // outputs of 90 and 95 MB are both read, while one of 101 MB stops the pair and removes
        // both files.
        if (size > limit) {
            for (const auto &other : sides)
                QFile::remove(other.output);
            outcome.message = QStringLiteral("%1（%2）の解析結果が %3 MB あり、読み込む上限の %4 MB を超えています。")
                                  .arg(side.name, side.folder, megabytesText(size), megabytesText(limit));
            return outcome;
        }
    }
    auto previous = std::make_shared<AnalysisOutput>(), next = std::make_shared<AnalysisOutput>();
    QString error, nextError;
    bool read = false;
    const QString nextOutput = sides.back().output;
    runInBackground([&] {
        // The two outputs are read side by side.
        bool nextRead = false;
        // The second thread writes only `next`, `nextError` and `nextRead`. They are looked at
        // after join(), which must also come before the lambda ends, since the thread holds
        // references to its locals.
        std::thread other([&] { nextRead = readOutputFile(currentSide.output, *next, nullptr, &nextError) == OutputReadResult::Read; });
        // Without a previous side the first test is already true, so no file is read for it and
        // `error` stays empty.
        read = !withPrevious || readOutputFile(previousSide.output, *previous, nullptr, &error) == OutputReadResult::Read;
        other.join();
        // When both reads fail, the previous side's error is kept; the current side's is passed on
        // only when it failed alone.
        if (read && !nextRead)
            error = nextError;
        read = read && nextRead;
    });
    for (const auto &side : sides)
        QFile::remove(side.output);
    if (!read) {
        outcome.message = QStringLiteral("解析結果を読み込めません。\r\n") + error;
        return outcome;
    }
    outcome.result = PairResult::Done;
    // With the current parser alone, `previous` stays null in the outcome.
    if (withPrevious)
        outcome.previous = std::move(previous);
    outcome.next = std::move(next);
    return outcome;
}
