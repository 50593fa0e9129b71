// The analysis loop as a linguist drives it, on generated prose of a few sizes: opening the
// text into an editor window, then ﾊﾟｰｻﾞｰ実行 until both result views are filled, with the
// real analyzer and the default parser. Reports the time of each step, the longest time the
// event loop was blocked, and the peak memory.
//
//   bench_analysis_loop [--root BREAKFAST_ROOT] [MEGABYTES ...]     (default: 2 50)
//
// "shown" is when the window shows the text and can be read and scrolled, "whole" when the
// last of a long text is in the pane. Targets: 2 MB from the run to both views within 1.0 s;
// 50 MB opened within 1.0 s and run within 20 s at a peak of at most 3 GB; the event loop
// never blocked for more than 100 ms.
#include "ProcessMemory.h"
#include "app/frmMain.h"
#include "analysis/ResultModel.h"
#include "documents/OpenSave.h"
#include "documents/RawOutputView.h"
#include "documents/SourceFiller.h"
#include "documents/frmEditor1.h"
#include "common/ShiftJis.h"
#include "documents/DocumentTable.h"
#include "settings/Globals.h"
#include "ui/StatusProgress.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QElapsedTimer>
#include <QFile>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdio>
#include <fstream>
#include <random>
#include <string>

namespace {

// Prose of plain sentences from a small vocabulary, the same on every run.
QByteArray prose(qint64 bytes)
{
    const QStringList nouns = QStringLiteral("今日 天気 学校 先生 学生 本 図書館 電車 駅 会社 仕事 言葉 日本語 辞書 文章 "
                                             "研究 結果 問題 方法 時間 友達 家族 映画 音楽 料理 季節 春 夏 秋 冬 山 川 海 町 道")
                                  .split(u' ');
    const QStringList verbs = QStringLiteral("行きます 見ました 読みます 書いた 話します 考えている 使います 作った 調べます 始めました")
                                  .split(u' ');
    const QStringList adjectives = QStringLiteral("良い 新しい 古い 大きい 小さい 美しい 難しい 面白い 静かな 便利な").split(u' ');
    const QStringList patterns = {QStringLiteral("NはANです。"), QStringLiteral("NでNをV。"), QStringLiteral("ANがNにV。"),
                                  QStringLiteral("私はNのNについてV。"), QStringLiteral("昨日、NとNをV。")};
    std::mt19937 random(1);
    auto pick = [&](const QStringList &list) { return list[int(random() % list.size())]; };
    QString text;
    qint64 size = 0;
    while (size < bytes) {
        QString line;
        for (int k = 0, n = 2 + int(random() % 4); k < n; ++k) {
            for (QChar c : pick(patterns)) {
                if (c == u'N')
                    line += pick(nouns);
                else if (c == u'A')
                    line += pick(adjectives);
                else if (c == u'V')
                    line += pick(verbs);
                else
                    line += c;
            }
        }
        size += line.size() * 2 + 2; // every character here takes two bytes in Shift-JIS
        text += line;
        text += QStringLiteral("\r\n");
    }
    return toShiftJis(text);
}

// Measures the longest pause between two turns of the event loop.
class Watchdog : public QObject {
public:
    Watchdog()
    {
        m_timer.setInterval(5);
        connect(&m_timer, &QTimer::timeout, this, [this] {
            m_longest = std::max(m_longest, m_clock.restart());
        });
    }
    void start()
    {
        m_longest = 0;
        m_clock.start();
        m_timer.start();
    }
    qint64 stop()
    {
        m_timer.stop();
        return std::max(m_longest, m_clock.elapsed());
    }

private:
    QTimer m_timer;
    QElapsedTimer m_clock;
    qint64 m_longest = 0;
};

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QString root = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("../breakfast-root"));
    QList<int> sizes;
    const QStringList args = app.arguments().mid(1);
    for (int i = 0; i < args.size(); ++i) {
        if (args[i] == QLatin1String("--root") && i + 1 < args.size())
            root = args[++i];
        else
            sizes << args[i].toInt();
    }
    if (sizes.isEmpty())
        sizes = {2, 50};
    root = QDir(root).absolutePath() + QLatin1Char('/');
    if (!QFile::exists(root + QStringLiteral("bin/cbf"))) {
        std::fprintf(stderr, "no analyzer at %sbin/cbf (run scripts/setup.sh first)\n", qPrintable(root));
        return 2;
    }

    QTemporaryDir folder;
    Globals::setApplicationFolder(folder.path());
    frmMain main;
    main.Form_Load();
    Settings &s = Globals::settings();
    s.gEnginePath[0] = root + QStringLiteral("bin/cbf");
    s.gEnginePath[2] = root;

    std::printf("%-8s %8s %8s %12s %8s %12s %10s %10s %9s\n", "text", "shown s", "whole s", "blocked ms", "run s",
                "blocked ms", "rows", "output MB", "peak MB");
    Watchdog watchdog;
    for (int mb : sizes) {
        const QString path = QDir(folder.path()).filePath(QStringLiteral("prose-%1.txt").arg(mb));
        {
            QFile f(path);
            f.open(QIODevice::WriteOnly);
            f.write(prose(qint64(mb) << 20));
        }
        QApplication::processEvents();
        resetPeak();
        const long before = statusKiB("VmRSS:");
        watchdog.start();
        QElapsedTimer clock;
        clock.start();
        OpenDocument(path);
        QApplication::processEvents();
        const double open = clock.elapsed() / 1000.0;
        frmEditor1 *w = main.activeEditor();
        // A long text goes on filling the pane from the event loop: the linguist can read and
        // scroll meanwhile; the run waits for the whole text.
        while (w && SourceFiller::isFilling(w->RichTextBox1))
            QApplication::processEvents(QEventLoop::WaitForMoreEvents);
        const double filled = clock.elapsed() / 1000.0;
        const qint64 openBlocked = watchdog.stop();
        watchdog.start();
        clock.restart();
        main.mnuProjectItem_Click(2);
        // The list is given its rows a million at a time from the event loop.
        while (w && w->ListItems->rowCount() < w->ListItems->rowTotal())
            QApplication::processEvents(QEventLoop::WaitForMoreEvents);
        QApplication::processEvents();
        const double run = clock.elapsed() / 1000.0;
        const qint64 runBlocked = watchdog.stop();
        const long peak = statusKiB("VmHWM:") - before;
        const QFileInfo output(root + QStringLiteral("lib/outtemp.txt"));
        std::printf("%-8s %8.2f %8.2f %12lld %8.2f %12lld %10d %10.0f %9.0f\n", qPrintable(QStringLiteral("%1 MB").arg(mb)),
                    open, filled, openBlocked, run, runBlocked, w ? w->ListItems->rowCount() : -1, double(output.size()) / 1e6,
                    double(peak) / 1024.0);
        std::fflush(stdout);
        // Esc while the output is read: how long until the window is the linguist's again.
        if (w) {
            QTimer watch;
            QElapsedTimer since;
            QObject::connect(&watch, &QTimer::timeout, [&] {
                ui::StatusProgress *progress = ui::StatusProgress::instance();
                if (!since.isValid() && progress->isActive() && progress->text().startsWith(QStringLiteral("解析結果を読み込んで"))) {
                    since.start();
                    progress->cancel();
                }
            });
            watch.start(2);
            main.mnuProjectItem_Click(2);
            if (since.isValid())
                std::printf("%-8s cancel during the read: the window is free again after %lld ms\n",
                            qPrintable(QStringLiteral("%1 MB").arg(mb)), since.elapsed());
            std::fflush(stdout);
        }
        if (w) {
            w->setAttribute(Qt::WA_DeleteOnClose);
            gDocs[std::size_t(w->slot())].TextChanged = false;
            gDocs[std::size_t(w->slot())].ResultChanged = false;
            w->close();
            QApplication::processEvents();
        }
    }
    return 0;
}
