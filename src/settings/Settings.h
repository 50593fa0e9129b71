// The one settings record of the workbench, kept in Sorvanta.ini beside the program.
#pragma once

#include <QString>
#include <QStringList>
#include <array>

struct Settings {
    QString gParser;                     // "chasen" or "breakfast"
    QString gDicDir;                     // rule folder (ending in a separator) or rule index file
    std::array<QString, 5> gChaDic;      // dictionary paths; empty slots are not written
    std::array<QString, 3> gEnginePath;  // 0 analyzer program, 1 second program, 2 analyzer root folder
    std::array<QString, 4> gOptions;     // 0 ambiguity display, 1 output form, 2 "-j", 3 "-r"
    QString gFormat;                     // output format that goes with "-F"
    QString gResource;                   // resource file that goes with "-r"
    QStringList gChasenrc;               // the free lines of "[chasenrc]", carried verbatim
    QString gAnsNum;                     // number of solutions, as typed
    bool gSaveType = false;              // true: text and result in separate files
    QString gSepareter;                  // separator line; "改行ｺｰﾄﾞ(LfCr)" is an empty line
    bool gAnlydSaveType = false;         // true: result as delimited rows, false: raw output
    QString gCSVSet0;                    // extension of result files
    QString gCSVSet1;                    // delimiter choice for result rows
    QString gOutputLimitMB;              // analyzer output above this many megabytes is read only if the user agrees
    QString gUserDictionaryFolder;       // where the user dictionary of words added from the result list lives

    // The values assigned at start-up before the file is read.
    static Settings defaults();
    // gOutputLimitMB in bytes: the most of an analyzer's output (or a text to analyse) read
    // without asking; the default's for a value that is no positive number.
    qint64 outputLimitBytes() const;
};
