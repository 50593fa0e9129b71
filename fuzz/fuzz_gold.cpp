// libFuzzer target over the gold standard's readers of files from outside: an annotated
// corpus's analysis imported (its format found from its lines), a gold file read and checked
// against a text and scored against an analysis of that text, and the history of scores.
// A crash or a sanitizer report is a finding.
#include "analysis/AnalysisOutput.h"
#include "common/ShiftJis.h"
#include "gold/GoldFile.h"
#include "gold/GoldImport.h"
#include "gold/GoldScore.h"
#include "gold/ScoreHistory.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstdint>

namespace {

const QTemporaryDir &folder()
{
    static QTemporaryDir dir;
    return dir;
}

QString fileWith(const QString &name, const QByteArray &bytes)
{
    const QString path = folder().filePath(name);
    QFile f(path);
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        f.write(bytes);
    return path;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 2)
        return 0;
    const int which = data[0] % 3;
    const int solutions = data[1] % 4;
    const QByteArray bytes(reinterpret_cast<const char *>(data + 2), qsizetype(size - 2));
    switch (which) {
    case 0: { // an import, in the format its lines show and in each of the others
        const QString text = QString::fromUtf8(bytes);
        (void)importAnalysis(text, detectFormat(text));
        for (ImportFormat f : {ImportFormat::ChaSen, ImportFormat::MeCab, ImportFormat::Juman})
            (void)importAnalysis(text, f);
        break;
    }
    case 1: { // a gold file: read, checked against the text it spells, scored against itself
        AnalysisOutput gold;
        QString error;
        if (!readGoldFile(fileWith(QStringLiteral("a.gold"), bytes), gold, &error))
            break;
        const SharedOutput shared = std::make_shared<AnalysisOutput>(gold);
        QString text;
        for (qsizetype i = 0; i < qsizetype(gold.rowLines.size()); ++i)
            text += gold.rowLine(i).left(gold.rowLine(i).indexOf(u' '));
        (void)spellingProblem(text, gold, solutions);
        (void)scoreText(QStringLiteral("a.txt"), text, shared, indexOutput(fromShiftJis(bytes)), solutions);
        break;
    }
    case 2: // the history of scores in a gold folder
        fileWith(QStringLiteral("scores.txt"), bytes);
        (void)readHistory(folder().path());
        break;
    }
    return 0;
}
