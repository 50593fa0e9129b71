// Running outside programs, one at a time or a few together, and waiting for them with the
// interface alive.
//
// A command is a program, its arguments and optional files for standard input and output;
// no shell is ever involved, so a path with blanks, quotes or "$(...)" stays one argument.
// The wait runs a local event loop woken by the process's own signals: the processor stays
// idle while the child works, and a Cancel button can still be pressed.
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <stdexcept>

struct Command {
    QString program;
    QStringList arguments;
    QString workingFolder;  // empty: the current working folder
    QString inputFile;      // standard input read from this file, or nothing
    QString outputFile;     // standard output written to this file, or discarded
    bool appendOutput = false;
};

// The program could not be started; what() and message() carry the platform's text.
class RunError : public std::runtime_error {
public:
    explicit RunError(const QString &message);
    QString message() const { return m_message; }

private:
    QString m_message;
};

constexpr qint32 kStillActive = 259;

extern qint16 gRunState;    // 0 before the first run, 1 running or ended by itself, 2 cancelled
extern qint64 gRunProcess;  // process id of the current or last run
extern qint32 gRunExitCode; // kStillActive while the process runs
extern int gRunExitSignal;  // the signal that ended the program of gRunExitCode, 0 when it ended by itself

// The standard error of a run is read while it runs, so that a chatty program never blocks,
// and its first kRunErrorKept bytes are kept: what a failed program said about itself.
constexpr qsizetype kRunErrorKept = 64 * 1024;
extern QByteArray gRunErrorOutput; // of the current or last run

// windowStyle is accepted for its callers (0 hidden, 1 normal); programs here have no window.
// Returns 2 when this run was cancelled, else 1 (and leaves that in gRunState). Throws
// RunError when the program cannot be started, or when another wait is in progress (a run
// asked for from an event during a wait), leaving the run state as it was.
qint16 RunAndWait(const Command &command, qint16 windowStyle = 0);

// Several programs started together and waited for together (the two parsers of a
// comparison), each with its own files: `results` gets each one's exit code and standard
// error, in order; gRunExitCode is the first non-zero exit code (0 when all ended well) and
// gRunErrorOutput their standard errors joined. Cancelling ends them all. Throws RunError,
// with none left running, when one cannot be started.
struct RunResult {
    qint32 exitCode = -1;
    int exitSignal = 0; // the signal that ended the program (SIGKILL from outside, SIGSEGV), 0 when it ended by itself
    QByteArray errorOutput;
};
qint16 RunAllAndWait(const QList<Command> &commands, QList<RunResult> *results);

// The first lines of a program's standard error for a message: at most maxLines lines and
// maxBytes bytes of Shift-JIS, decoded as the workbench reads files (CP932 or UTF-8), without
// trailing blank lines; empty when it said nothing. When lines must be left out (and three
// or more may be shown), the last line is kept after a line that counts those left out.
QString errorOutputExcerpt(const QByteArray &errorOutput, int maxLines = 10, int maxBytes = 2048);

// How a program that did not end well ended, for a message: "終了コード 3", or for one ended by
// a signal its number and name, "シグナル 9 (SIGKILL)".
QString exitText(qint32 exitCode, int exitSignal);

// Ends the program of the wait in progress and everything it started, and marks that wait
// cancelled; does nothing when no program is running.
void CancelRun();

// Whether an outside program is being waited for, or a task that runs several in turn holds
// the runner: the commands that start runs are off meanwhile. What holds it, for a message
// ("パーザーの作成").
bool runnerBusy();
QString runnerBusyWith();
// Told each time the runner becomes busy or free (the main window switches the commands
// that start runs); one listener.
void setRunnerBusyListener(std::function<void(bool busy)> listener);

// Holds the runner for as long as it lives: a parser build, from its first step to its last,
// so that no analysis starts between its tools.
class RunnerHold {
public:
    explicit RunnerHold(const QString &task);
    ~RunnerHold();
    RunnerHold(const RunnerHold &) = delete;
    RunnerHold &operator=(const RunnerHold &) = delete;
};

enum : qint16 { kPathNone = 0, kPathFolder = 1, kPathFile = 2, kPathOther = 3 };

// 0 nothing there, 1 a folder, 2 a regular file, 3 anything else (fifo, socket, device).
// One trailing separator is ignored.
qint16 PathKind(const QString &path);
