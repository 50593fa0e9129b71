// Gold standards from annotated corpora: the output of other analyzers converted into the
// analyzer's layout, a cost line before each sentence and one line a morpheme.
//   - ChaSen's -f output: surface, reading, base form, part of speech, type, form, tab
//     separated, a sentence ended by EOS. It has no pronunciation: the reading stands for it.
//     未知語 becomes 未定義語.
//   - MeCab's default output with IPA features: surface, a tab, then part of speech and its
//     three levels, type, form, base form, reading, pronunciation, comma separated ("*" for
//     none); a word without reading and pronunciation (an unknown one) keeps "*".
//   - JUMAN's output: surface, reading, base form, part of speech, its number, the second
//     level, its number, type, its number, form, its number and the meaning, blank separated;
//     "@" lines (the other readings of an ambiguous word) are left out; 未定義語 keeps its
//     class. Its parts of speech are JUMAN's own: score it against a JUMAN-dialect parser.
// What cannot be mapped is named by its line and left out.
#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>

enum class ImportFormat { ChaSen, MeCab, Juman, Unknown };

// The format of an analysis, from its first morpheme lines.
ImportFormat detectFormat(QStringView text);
QString formatName(ImportFormat format);

struct ImportedAnalysis {
    QString output;       // in the analyzer's layout, CR LF
    QStringList problems; // "第12行: …" for each line that could not be mapped
    qsizetype sentences = 0, words = 0;
};

ImportedAnalysis importAnalysis(QStringView text, ImportFormat format);
