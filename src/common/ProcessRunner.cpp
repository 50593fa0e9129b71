#include "ProcessRunner.h"

#include "AnsiFunc.h"
#include "TextFile.h"
#include "ui/Toolkit.h"

#include <QEventLoop>
#include <QFile>
#include <QPointer>
#include <QProcess>

#include <algorithm>
#include <functional>
#include <csignal>
#include <cstring>
#include <memory>
#include <vector>
#include <sys/stat.h>
#include <unistd.h>

qint16 gRunState = 0;
qint64 gRunProcess = 0;
qint32 gRunExitCode = 0;
int gRunExitSignal = 0;
QByteArray gRunErrorOutput;

namespace {

// The wait in progress: its programs, its loop and whether it was cancelled. Only one at a
// time; the cancel is this wait's own, so that nothing of another run decides it.
struct Wait {
    QList<QPointer<QProcess>> processes;
    QEventLoop loop;
    bool cancelled = false;
};
Wait *s_wait = nullptr;

// The tasks holding the runner (a parser build between its tools), the innermost last.
QStringList s_holds;
std::function<void(bool)> s_busyListener;

bool busy()
{
    return s_wait || !s_holds.isEmpty();
}

// Tells the listener when the runner becomes busy or free; `was` is the state before.
void busyChanged(bool was)
{
    if (s_busyListener && was != busy())
        s_busyListener(busy());
}

// Bound to a scope, so that a RunError leaving RunAllAndWait also ends the busy state.
class BusyPointer {
public:
    BusyPointer() { ui::setBusy(true); }
    ~BusyPointer() { ui::setBusy(false); }
};

// One program of a wait, with its standard error read as it comes, kept up to the bound and
// the rest dropped: the pipe never fills up.
struct Child {
    QProcess process;
    QByteArray errorOutput;

    void keep(const QByteArray &chunk)
    {
        // With 65000 bytes held, a chunk of 1000 adds its first 536 and reaches the bound of
        // 65536.
        if (errorOutput.size() < kRunErrorKept)
            errorOutput += chunk.left(kRunErrorKept - errorOutput.size());
    }
};

void start(const Command &command, Child &child)
{
    if (command.program.isEmpty())
        throw RunError(QStringLiteral("起動するプログラムが指定されていません。"));
    QProcess &process = child.process;
    process.setProgram(command.program);
    process.setArguments(command.arguments);
    if (!command.workingFolder.isEmpty())
        process.setWorkingDirectory(command.workingFolder);
    if (!command.inputFile.isEmpty()) {
        // A standard input that cannot be opened fails the start as if the program were
        // missing: the reason told is the file's.
        QFile input(command.inputFile);
        if (!input.open(QIODevice::ReadOnly))
            throw RunError(command.inputFile + QStringLiteral(" を開けません: ") + input.errorString());
        process.setStandardInputFile(command.inputFile);
    }
    process.setStandardOutputFile(command.outputFile.isEmpty() ? QProcess::nullDevice() : command.outputFile,
                                  command.appendOutput ? QIODevice::Append : QIODevice::Truncate);
    process.setProcessChannelMode(QProcess::SeparateChannels);
    QObject::connect(&process, &QProcess::readyReadStandardError, [&child] { child.keep(child.process.readAllStandardError()); });
    // Its own process group, so that a cancel also ends whatever the program started.
    process.setChildProcessModifier([] { ::setpgid(0, 0); });
    process.start();
    if (!process.waitForStarted(-1))
        throw RunError(command.program + QStringLiteral(": ") + process.errorString());
}

} // namespace

RunError::RunError(const QString &message) : std::runtime_error(message.toStdString()), m_message(message) {}

qint16 RunAllAndWait(const QList<Command> &commands, QList<RunResult> *results)
{
    // One outside program at a time: a run asked for from an event during a wait (a button
    // the wait keeps live) is refused before anything is touched, the pointer included.
    if (s_wait)
        throw RunError(QStringLiteral("%1が終わるまで、ほかのプログラムは始められません。").arg(runnerBusyWith()));
    BusyPointer busyPointer;
    std::vector<std::unique_ptr<Child>> children;
    try {
        for (const Command &command : commands) {
            children.push_back(std::make_unique<Child>());
            start(command, *children.back());
        }
    } catch (const RunError &) {
        for (const auto &c : children)
            if (c->process.state() != QProcess::NotRunning) {
                ::kill(-static_cast<pid_t>(c->process.processId()), SIGKILL);
                c->process.waitForFinished(-1);
            }
        throw;
    }

    gRunProcess = children.empty() ? 0 : children.front()->process.processId();
    gRunState = 1;
    gRunExitCode = kStillActive;

    Wait wait;
    auto allEnded = [&children] {
        return std::all_of(children.begin(), children.end(),
                           [](const auto &c) { return c->process.state() == QProcess::NotRunning; });
    };
    for (const auto &c : children) {
        QObject::connect(&c->process, &QProcess::finished, &wait.loop, [&] {
            if (allEnded())
                wait.loop.quit();
        });
        QObject::connect(&c->process, &QProcess::errorOccurred, &wait.loop, [&] {
            if (allEnded())
                wait.loop.quit();
        });
        wait.processes << &c->process;
    }
    const bool was = busy();
    s_wait = &wait;
    busyChanged(was);
    if (!allEnded())
        wait.loop.exec();
    for (const auto &c : children)
        if (c->process.state() != QProcess::NotRunning)
            c->process.waitForFinished(-1); // cancelled: the group has been killed, reap it
    s_wait = nullptr;
    gRunState = wait.cancelled ? 2 : 1;

    if (results)
        results->clear();
    gRunErrorOutput.clear();
    qint32 firstFailure = 0;
    int firstSignal = 0;
    for (const auto &c : children) {
        c->keep(c->process.readAllStandardError());
        RunResult r;
        // A program ended by a signal has no exit code; QProcess holds the signal's number.
        const bool crashed = c->process.exitStatus() != QProcess::NormalExit;
        r.exitCode = crashed ? -1 : c->process.exitCode();
        r.exitSignal = crashed ? c->process.exitCode() : 0;
        r.errorOutput = c->errorOutput;
        if (firstFailure == 0 && r.exitCode != 0) {
            firstFailure = r.exitCode;
            firstSignal = r.exitSignal;
        }
        if (gRunErrorOutput.size() < kRunErrorKept)
            gRunErrorOutput += r.errorOutput.left(kRunErrorKept - gRunErrorOutput.size());
        if (results)
            results->append(r);
    }
    gRunExitCode = firstFailure;
    gRunExitSignal = firstSignal;
    busyChanged(true);
    return wait.cancelled ? 2 : 1;
}

qint16 RunAndWait(const Command &command, qint16 /*windowStyle*/)
{
    return RunAllAndWait({command}, nullptr);
}

namespace {

// The longest prefix of `text` within maxBytes of Shift-JIS, cut between characters.
QString withinBytes(const QString &text, int maxBytes)
{
    qsizetype fits = 0, over = text.size() + 1;
    while (over - fits > 1) {
        const qsizetype mid = (fits + over) / 2;
        (AnsiLenB(text.left(mid)) <= maxBytes ? fits : over) = mid;
    }
    if (fits > 0 && fits < text.size() && text.at(fits - 1).isHighSurrogate())
        --fits;
    return text.left(fits);
}

} // namespace

QString errorOutputExcerpt(const QByteArray &errorOutput, int maxLines, int maxBytes)
{
    const QString text = decodeFileText(errorOutput).text;
    QStringList lines;
    for (const QStringView line : QStringView(text).split(u'\n'))
        lines << line.toString().remove(u'\r');
    while (!lines.isEmpty() && lines.last().trimmed().isEmpty())
        lines.removeLast();
    if (lines.size() <= maxLines || maxLines < 3)
        return withinBytes(QStringList(lines.mid(0, maxLines)).join(QStringLiteral("\r\n")), maxBytes);
    // The last line stays: a program sums up there what it did not say (the analyzer's
    // 「ほかに同じような警告が N 件あります」), and the lines left out between are counted.
    const QString tail = QStringLiteral("\r\n…（途中の %1 行は省略）\r\n").arg(lines.size() - (maxLines - 1)) + lines.last();
    const QString head = QStringList(lines.mid(0, maxLines - 2)).join(QStringLiteral("\r\n"));
    const int room = maxBytes - AnsiLenB(tail);
    return room > 0 ? withinBytes(head, room) + tail : withinBytes(head + tail, maxBytes);
}

QString exitText(qint32 exitCode, int exitSignal)
{
    if (exitSignal <= 0)
        return QStringLiteral("終了コード %1").arg(exitCode);
    const char *name = ::sigabbrev_np(exitSignal);
    return name ? QStringLiteral("シグナル %1 (SIG%2)").arg(exitSignal).arg(QLatin1String(name))
                : QStringLiteral("シグナル %1").arg(exitSignal);
}

void CancelRun()
{
    if (!s_wait)
        return;
    const bool running = std::any_of(s_wait->processes.begin(), s_wait->processes.end(), [](const QPointer<QProcess> &p) {
        return p && p->state() != QProcess::NotRunning;
    });
    if (!running)
        return;
    for (const QPointer<QProcess> &process : s_wait->processes) {
        const qint64 pid = process ? process->processId() : 0;
        if (pid > 0)
            ::kill(-static_cast<pid_t>(pid), SIGKILL);
    }
    s_wait->cancelled = true;
    gRunState = 2;
    s_wait->loop.quit();
}

bool runnerBusy()
{
    return busy();
}

QString runnerBusyWith()
{
    return s_holds.isEmpty() ? QStringLiteral("実行中の外部プログラム") : s_holds.last();
}

void setRunnerBusyListener(std::function<void(bool)> listener)
{
    s_busyListener = std::move(listener);
}

RunnerHold::RunnerHold(const QString &task)
{
    const bool was = busy();
    s_holds << task;
    busyChanged(was);
}

RunnerHold::~RunnerHold()
{
    const bool was = busy();
    s_holds.removeLast();
    busyChanged(was);
}

qint16 PathKind(const QString &path)
{
    QString p = path;
    // "/tmp/" is looked up as "/tmp", while the root "/" stays as it is.
    if (p.size() > 1 && p.endsWith(QLatin1Char('/')))
        p.chop(1);
    if (p.isEmpty())
        return kPathNone;
    struct stat st {};
    // stat follows symbolic links, so a link counts as its target and a dangling one as kPathNone.
    // Other failures, such as a folder that may not be searched, also give kPathNone.
    if (::stat(QFile::encodeName(p).constData(), &st) != 0)
        return kPathNone;
    if (S_ISDIR(st.st_mode))
        return kPathFolder;
    if (S_ISREG(st.st_mode))
        return kPathFile;
    return kPathOther;
}
