// The analyzer's tests share these: the tools run the way a parser build starts them, the
// tiny rule sets, a parser built from one of them with the nine tools, and the default parser
// built as the set-up builds it.
#pragma once

#include "common/ShiftJis.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QString>
#include <QStringList>

namespace breakfast {

inline const QString kBin = QStringLiteral(BREAKFAST_BIN);
inline const QString kData = QStringLiteral(BREAKFAST_DATA);

inline QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

struct Run {
    int exitCode = -1;
    QByteArray out;
    QString err;
};

// One tool in `folder`, standard input from a file or bytes, standard output kept or
// appended to a file: the way a parser build starts them.
inline Run run(const QString &folder, const QString &tool, const QStringList &args, const QByteArray &input = {},
        const QString &appendTo = {})
{
    QProcess p;
    p.setWorkingDirectory(folder);
    if (!appendTo.isEmpty())
        p.setStandardOutputFile(appendTo, QIODevice::Append);
    p.start(QDir(kBin).filePath(tool), args);
    p.waitForStarted();
    p.write(input);
    p.closeWriteChannel();
    p.waitForFinished(60000);
    return Run{p.exitCode(), p.readAllStandardOutput(), QString::fromLocal8Bit(p.readAllStandardError())};
}

// The same with standard input redirected from a file and standard output, when named, to
// one (a device such as /dev/full included), as a shell's "< DIC > OUT" does.
inline Run runFiles(const QString &folder, const QString &tool, const QStringList &args, const QString &inputFile,
                    const QString &outputFile = {})
{
    QProcess p;
    p.setWorkingDirectory(folder);
    p.setStandardInputFile(inputFile.isEmpty() ? QProcess::nullDevice() : inputFile);
    if (!outputFile.isEmpty())
        p.setStandardOutputFile(outputFile);
    p.start(QDir(kBin).filePath(tool), args);
    p.waitForFinished(60000);
    return Run{p.exitCode(), p.readAllStandardOutput(), QString::fromLocal8Bit(p.readAllStandardError())};
}

// The rule files of a rule set, in the order of a project's rule file set.
struct RuleSet {
    QString folder, rc, grammar, connect, kankei, katuyou, dictionary;
};

inline const RuleSet kChaSen{kData + QStringLiteral("/tiny/"), "chasenrc", "chasen.grammar", "chasen.connect",
                      "chasen.ctypes", "chasen.cforms", "tiny.dic"};
inline const RuleSet kJuman{kData + QStringLiteral("/tiny-juman/"), "jumanrc", "JUMAN.grammar", "JUMAN.connect",
                     "JUMAN.kankei", "JUMAN.katuyou", "tiny.dic"};

// Builds a parser into root/lib with the nine tools, in the order and with the command
// lines of a parser build; what the tools said on standard error is kept in `said`.
inline bool buildParser(const QString &root, const RuleSet &set, QString *said = nullptr)
{
    const QDir r(root);
    r.mkpath(QStringLiteral("bin"));
    r.mkpath(QStringLiteral("lib"));
    const QString bin = r.filePath(QStringLiteral("bin"));
    const QString rules = set.folder;
    const QString rc = rules + set.rc, cforms = rules + set.katuyou;
    auto write = [&](const QString &name, const QByteArray &bytes) {
        QFile f(QDir(bin).filePath(name));
        return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
    };
    const Run tables = run(bin, QStringLiteral("nkcmplc2"),
                           {rules + set.grammar, rules + set.kankei, cforms, rules + set.connect, QStringLiteral("ctb"),
                            QStringLiteral("pct")});
    if (said)
        *said += tables.err;
    if (tables.exitCode != 0)
        return false;
    const Run pct = run(bin, QStringLiteral("nkrc2pct"), {rc, QStringLiteral("pct")});
    const Run sym = [&] {
        write(QStringLiteral("pct"), pct.out);
        return run(bin, QStringLiteral("nkpct2sm"), {QStringLiteral("pct")});
    }();
    const Run pos = run(bin, QStringLiteral("nkrp2pos"), {rc, QStringLiteral("pct")});
    if (pct.exitCode || sym.exitCode || pos.exitCode || !write(QStringLiteral("sym"), sym.out) ||
        !write(QStringLiteral("pos"), pos.out) || !write(QStringLiteral("sct"), "# \r\n"))
        return false;
    const Run entries = run(bin, QStringLiteral("nkj2tsv"), {cforms, QStringLiteral("pct")},
                            readAll(rules + set.dictionary));
    if (said)
        *said += entries.err;
    if (entries.exitCode != 0 ||
        run(bin, QStringLiteral("nktxt2bn"),
            QStringLiteral("-k -w -0 -S sym -y -p 2").split(u' '), entries.out, QDir(bin).filePath(QStringLiteral("sys.dic.bin")))
                .exitCode != 0)
        return false;
    const Run rcd = run(bin, QStringLiteral("srtbnr"), {QStringLiteral("-u"), QStringLiteral("sys.dic.bin")});
    const Run idx = run(bin, QStringLiteral("trcrtid"), QStringLiteral("-q -S -H 7 -b 1 -c 2").split(u' '), rcd.out);
    const Run tail = run(bin, QStringLiteral("nkrc2prf"), {rc});
    const QByteArray profile =
        toShiftJis(u"辞書検索パス: .;C:\\bf;C:\\Temp\\4.0.4\\lib\r\n辞書ファイル名: sys.dic\r\n接続表ファイル名: ctb\r\n"
                   u"接続表修正情報ファイル名: sct\r\n記号表ファイル名: sym\r\n品詞定義ファイル名: pos\r\n"
                   u"品詞接続情報対応表ファイル名: pct\r\n") + tail.out;
    if (rcd.exitCode || idx.exitCode || tail.exitCode || !write(QStringLiteral("sys.dic.rcd"), rcd.out) ||
        !write(QStringLiteral("sys.dic.idx"), idx.out) || !write(QStringLiteral("profile"), profile))
        return false;
    for (const char *product : {"pct", "ctb", "sct", "sym", "pos", "sys.dic.bin", "sys.dic.rcd", "sys.dic.idx", "profile"})
        if (!QFile::rename(QDir(bin).filePath(QLatin1String(product)), r.filePath(QStringLiteral("lib/")) + QLatin1String(product)))
            return false;
    return QFile::copy(QDir(kBin).filePath(QStringLiteral("cbf")), QDir(bin).filePath(QStringLiteral("cbf")));
}

// The default parser, built from Debian's ipadic into `root` by the script the set-up runs,
// with the tools as built and the workbench's parser build. The exit code is -1 when the
// script did not finish or ipadic is missing; `err` is all that was said.
inline Run buildDefaultParser(const QString &root)
{
    if (!QFileInfo::exists(QStringLiteral("/usr/share/chasen/ipadic/grammar.cha")))
        return Run{-1, {},
                   QStringLiteral("Debian's ipadic is missing from /usr/share/chasen/ipadic: install ipadic-common "
                                  "(scripts/setup.sh does)")};
    QProcess build;
    build.setProcessChannelMode(QProcess::MergedChannels);
    build.start(QStringLiteral("bash"),
                {QStringLiteral(DEFAULT_PARSER_SCRIPT), root, kBin, QStringLiteral(BUILD_PARSER)});
    const bool finished = build.waitForFinished(100000) && build.exitStatus() == QProcess::NormalExit;
    const QString said = QString::fromUtf8(build.readAll());
    return Run{finished ? build.exitCode() : -1, {}, finished ? said : said + QStringLiteral("\n(did not finish)")};
}

} // namespace breakfast
