// Rule index files (.rif) and dictionary index files (.dif): Shift-JIS text with CR LF, no
// quoting. Line 1 is a fixed header followed at once by the date of writing; then a rule
// index file holds the seven rule rows, a dictionary index file pairs of lines (folder, then
// file name) for each dictionary.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace IndexFiles {

// Both headers end in blanks, which the date follows without a separator.
inline const QString kRuleIndexHeader = QStringLiteral("Sorvanta 規則ｲﾝﾃﾞｯｸｽﾌｧｲﾙ   ");        // 25 characters
inline const QString kDictionaryIndexHeader = QStringLiteral("Sorvanta 辞書ｲﾝﾃﾞｯｸｽﾌｧｲﾙ    "); // 26 characters
inline const QString kRuleIndexExtension = QStringLiteral("rif");
inline const QString kDictionaryIndexExtension = QStringLiteral("dif");
constexpr int kRuleRows = 7; // rows 0 to 4 are the rule files, 5 and 6 are kept empty

// Today's date as the files carry it (after the header, after 作成日：): yyyy/MM/dd.
QString today();

// `name` with "." + extension appended unless its last three characters are exactly the
// extension: letter case counts, so "set.RIF" becomes "set.RIF.rif".
QString withExtension(const QString &name, const QString &extension);

// Empty when every line can be written into the index file that `header` begins and read
// back as it was; else the message that refuses the first line that cannot, by name. A rule
// index row must hold no comma, begin with no blank and hold no double quote or line break
// (it ends up quoted in the project file); a dictionary index line must hold no double quote
// or line break (its dictionaries end up quoted in the project file too).
QString unwritableLine(const QString &header, const QStringList &lines);

// Writes `header` + `date` as line 1 and then `lines`, each ended by CR LF, through a save
// file. On failure (a line unwritableLine refuses, a character CP932 lacks, a file that
// cannot be written) nothing on disk changes and `error` says why.
bool write(const QString &path, const QString &header, const QString &date, const QStringList &lines,
           QString *error);

struct Dictionary {
    QString folder; // without trailing separator
    QString file;
    bool operator==(const Dictionary &o) const { return folder == o.folder && file == o.file; }
};

// The lines after the header: folder, then file name, for each dictionary in order.
QStringList dictionaryLines(const QList<Dictionary> &dictionaries);

// Reads a dictionary index file: line 1 into `header` (its content is not examined here),
// then the pairs to the end of the file. A file that readShiftJisFile refuses, or one with an
// odd number of lines after the header, gives false, no pairs and a message.
bool readDictionaryIndex(const QString &path, QString *header, QList<Dictionary> *dictionaries, QString *error);

// Reads a rule index file: line 1 as one item, then the seven rows. Items end at a line end
// and also at a comma, and blanks at the start of an item are skipped. A file that
// readShiftJisFile refuses, or one with fewer than seven items after the header, gives false
// and a message.
bool readRuleIndex(const QString &path, QStringList *rows, QString *error);

} // namespace IndexFiles
