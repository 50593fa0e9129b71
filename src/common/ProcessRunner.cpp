#include "ProcessRunner.h"

#include "AnsiFunc.h"
#include "TextFile.h"
#include "ui/Toolkit.h"

#include <QEventLoop>
#include <QFile>
#include <QPointer>
#include <QProcess>

#include <csignal>
#include <sys/stat.h>
#include <unistd.h>

qint16 gRunState = 0;
qint64 gRunProcess = 0;
qint32 gRunExitCode = 0;
QByteArray gRunErrorOutput;

namespace {
QPointer<QProcess> s_running;   // the process of the wait in progress
QPointer<QEventLoop> s_waiting; // the loop of that wait

class BusyPointer {
public:
    BusyPointer() { ui::setBusy(true); }
    ~BusyPointer() { ui::setBusy(false); }
};
} // namespace

RunError::RunError(const QString &message) : std::runtime_error(message.toStdString()), m_message(message) {}

qint16 RunAndWait(const Command &command, qint16 /*windowStyle*/)
{
    BusyPointer busy;
    if (command.program.isEmpty())
        throw RunError(QStringLiteral("起動するプログラムが指定されていません。"));

    QProcess process;
    process.setProgram(command.program);
    process.setArguments(command.arguments);
    if (!command.workingFolder.isEmpty())
        process.setWorkingDirectory(command.workingFolder);
    if (!command.inputFile.isEmpty())
        process.setStandardInputFile(command.inputFile);
    process.setStandardOutputFile(command.outputFile.isEmpty() ? QProcess::nullDevice() : command.outputFile,
                                  command.appendOutput ? QIODevice::Append : QIODevice::Truncate);
    process.setProcessChannelMode(QProcess::SeparateChannels);
    // Read as it comes, kept up to the bound and the rest dropped: the pipe never fills up.
    QByteArray errorOutput;
    QObject::connect(&process, &QProcess::readyReadStandardError, [&] {
        const QByteArray chunk = process.readAllStandardError();
        if (errorOutput.size() < kRunErrorKept)
            errorOutput += chunk.left(kRunErrorKept - errorOutput.size());
    });
    // Its own process group, so that a cancel also ends whatever the program started.
    process.setChildProcessModifier([] { ::setpgid(0, 0); });

    process.start();
    if (!process.waitForStarted(-1))
        throw RunError(command.program + QStringLiteral(": ") + process.errorString());

    gRunProcess = process.processId();
    gRunState = 1;
    gRunExitCode = kStillActive;

    QEventLoop loop;
    QObject::connect(&process, &QProcess::finished, &loop, &QEventLoop::quit);
    QObject::connect(&process, &QProcess::errorOccurred, &loop, [&] {
        if (process.state() == QProcess::NotRunning)
            loop.quit();
    });
    const QPointer<QProcess> outerProcess = s_running;
    const QPointer<QEventLoop> outerLoop = s_waiting;
    s_running = &process;
    s_waiting = &loop;
    if (process.state() != QProcess::NotRunning && gRunState != 2)
        loop.exec();
    if (process.state() != QProcess::NotRunning)
        process.waitForFinished(-1); // cancelled: the group has been killed, reap it
    s_running = outerProcess;
    s_waiting = outerLoop;

    const QByteArray rest = process.readAllStandardError();
    if (errorOutput.size() < kRunErrorKept)
        errorOutput += rest.left(kRunErrorKept - errorOutput.size());
    gRunErrorOutput = errorOutput;
    gRunExitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    return gRunState;
}

QString errorOutputExcerpt(const QByteArray &errorOutput, int maxLines, int maxBytes)
{
    const QString text = decodeFileText(errorOutput).text;
    QStringList lines;
    for (const QStringView line : QStringView(text).split(u'\n')) {
        if (lines.size() == maxLines)
            break;
        lines << line.toString().remove(u'\r');
    }
    while (!lines.isEmpty() && lines.last().trimmed().isEmpty())
        lines.removeLast();
    const QString joined = lines.join(QStringLiteral("\r\n"));
    // The longest prefix within maxBytes, cut between characters.
    qsizetype fits = 0, over = joined.size() + 1;
    while (over - fits > 1) {
        const qsizetype mid = (fits + over) / 2;
        (AnsiLenB(joined.left(mid)) <= maxBytes ? fits : over) = mid;
    }
    if (fits > 0 && fits < joined.size() && joined.at(fits - 1).isHighSurrogate())
        --fits;
    return joined.left(fits);
}

void CancelRun()
{
    if (gRunExitCode != kStillActive || !s_running)
        return;
    const qint64 pid = s_running->processId();
    if (pid > 0)
        ::kill(-static_cast<pid_t>(pid), SIGKILL);
    gRunState = 2;
    if (s_waiting)
        s_waiting->quit();
}

qint16 PathKind(const QString &path)
{
    QString p = path;
    if (p.size() > 1 && p.endsWith(QLatin1Char('/')))
        p.chop(1);
    if (p.isEmpty())
        return kPathNone;
    struct stat st {};
    if (::stat(QFile::encodeName(p).constData(), &st) != 0)
        return kPathNone;
    if (S_ISDIR(st.st_mode))
        return kPathFolder;
    if (S_ISREG(st.st_mode))
        return kPathFile;
    return kPathOther;
}
