#include "AnalyzerRoot.h"

#include "Globals.h"
#include "common/ProcessRunner.h"

#include <QDir>
#include <QRegularExpression>
#include <QStringList>

namespace {

// What the analysis run and a parser build leave in lib: the exchange files, the project
// file, the nine parser files and the analyzer's record of the parser it last checked.
const QStringList kLibNames{
    QStringLiteral("temp.txt"), QStringLiteral("outtemp.txt"), QStringLiteral("Dictionaries.ini"),
    QStringLiteral("profile"),  QStringLiteral("ctb"),         QStringLiteral("pct"),
    QStringLiteral("sct"),      QStringLiteral("sym"),         QStringLiteral("pos"),
    QStringLiteral("sys.dic.bin"), QStringLiteral("sys.dic.rcd"), QStringLiteral("sys.dic.idx"),
    QStringLiteral("nkj2tsv.tmp"), QStringLiteral("parser.verified")};

// Their temporary files: "NAME.part" of the analyzer and the build tools, "NAME.XXXXXX" of a
// file the workbench saves.
bool isOurs(const QString &entry)
{
    static const QRegularExpression temporary(QStringLiteral("^(.+)\\.(part|[A-Za-z0-9]{6})$"));
    if (kLibNames.contains(entry))
        return true;
    const QRegularExpressionMatch m = temporary.match(entry);
    return m.hasMatch() && kLibNames.contains(m.captured(1));
}

RootCheck missing(const QString &reason)
{
    return {RootProblem::Missing, reason};
}

RootCheck notRoot(const QString &reason)
{
    return {RootProblem::NotAnalyzerRoot, reason};
}

} // namespace

RootCheck checkAnalyzerRoot(const QString &root, const QString &program)
{
    if (root.isEmpty())
        return missing(QStringLiteral("BreakFast のフォルダが決まっていません。環境設定で BreakFast のプログラムを指定してください。"));
    if (PathKind(root) != kPathFolder)
        return missing(QStringLiteral("BreakFast のフォルダ ") + root + QStringLiteral(" がありません。"));

    const QString bin = root + QStringLiteral("bin/");
    const QString name = program.startsWith(bin) ? program.mid(bin.size()) : QString();
    if (name.isEmpty() || name.contains(QLatin1Char('/')))
        return notRoot(QStringLiteral("BreakFast のプログラム ") + program + QStringLiteral(" が ") + bin +
                       QStringLiteral(" にありません。BreakFast のフォルダの bin にあるプログラムを指定してください。"));
    if (PathKind(program) != kPathFile)
        return missing(QStringLiteral("BreakFast のプログラム ") + program + QStringLiteral(" がありません。"));

    const QString lib = root + QStringLiteral("lib");
    if (PathKind(lib) != kPathFolder)
        return {}; // none yet, or a file the run offers to move aside
    const QDir libDir(lib);
    if (QFileInfo(libDir.filePath(QStringLiteral("profile"))).isFile())
        return {};
    const QStringList entries =
        libDir.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    for (const QString &entry : entries) {
        if (!isOurs(entry))
            return notRoot(lib + QStringLiteral(" には BreakFast のものではない ") + entry +
                           QStringLiteral(" があります。BreakFast のフォルダではないため使えません。"
                                          "BreakFast のフォルダの bin にあるプログラムを指定してください。"));
    }
    return {};
}

QString analyzerRoot()
{
    return Globals::resolvePath(Globals::settings().gEnginePath[2]);
}

QString analyzerProgram()
{
    return Globals::resolvePath(Globals::settings().gEnginePath[0]);
}
