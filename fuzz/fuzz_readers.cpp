// libFuzzer target over the workbench's readers of files from outside: the analyzer's
// output (indexed whole and read from a file in pieces, which must agree), the settings
// file, the project file and the rule and dictionary index files. A crash, a sanitizer
// report or a disagreement is a finding.
#include "analysis/AnalysisOutput.h"
#include "analysis/OutputReader.h"
#include "common/ShiftJis.h"
#include "common/TextFile.h"
#include "project/DictionaryTree.h"
#include "project/IndexFiles.h"
#include "project/ProjectFile.h"
#include "settings/SettingsFile.h"

#include <QFile>
#include <QTemporaryDir>

#include <cstdint>
#include <cstdlib>

namespace {

const QTemporaryDir &folder()
{
    static QTemporaryDir dir;
    return dir;
}

QString fileWith(const QByteArray &bytes)
{
    const QString path = folder().filePath(QStringLiteral("input"));
    QFile f(path);
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        f.write(bytes);
    return path;
}

void output(const QByteArray &bytes, qsizetype piece)
{
    const SharedOutput whole = indexOutput(fromShiftJis(bytes));
    ResultModel::Row row;
    bool icon = false;
    for (qsizetype i = 0; i < qsizetype(whole->rowLines.size()); ++i)
        AddResultLine(whole->rowLine(i), row, icon);
    for (qsizetype i = 0; i < qsizetype(whole->viewLines.size()); ++i)
        (void)whole->viewLine(i);
    (void)whole->fileText();

    AnalysisOutput read;
    QString error;
    if (readOutputFile(fileWith(bytes), read, nullptr, &error, piece) != OutputReadResult::Read)
        std::abort();
    if (read.text != whole->text || read.viewLines != whole->viewLines || read.rowLines != whole->rowLines ||
        read.invalid.invalidBytes != [&] {
            cp932::DecodeStats s;
            fromShiftJis(bytes, &s);
            return s.invalidBytes;
        }())
        std::abort(); // read in pieces, the output must be what it is whole
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 1)
        return 0;
    const int which = data[0] % 5;
    const QByteArray bytes(reinterpret_cast<const char *>(data + 1), qsizetype(size - 1));
    switch (which) {
    case 0:
        output(bytes, 1 + (size > 1 ? data[1] % 64 : 0));
        break;
    case 1: {
        Settings s = Settings::defaults();
        QString error;
        parseSettings(bytes, s, &error);
        break;
    }
    case 2: {
        bool rules = false;
        treeFromNodes(parseProjectFile(decodeFileText(bytes).text, &rules).nodes);
        break;
    }
    case 3: {
        QString header, error;
        QList<IndexFiles::Dictionary> dictionaries;
        IndexFiles::readDictionaryIndex(fileWith(bytes), &header, &dictionaries, &error);
        break;
    }
    case 4: {
        QStringList rows;
        QString error;
        IndexFiles::readRuleIndex(fileWith(bytes), &rows, &error);
        break;
    }
    }
    return 0;
}
