// The project file lib/Dictionaries.ini: the date line, the rule source and its five rule
// files, then the dictionary tree one node a line in tree order (text and level). Every line
// is in the quoted-item form: a text in double quotes, a number bare, items separated by a
// comma. The parser build reads the same file by position.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <array>

// The items of one line. An item in double quotes is the text between them (a comma inside
// belongs to the text; anything after the closing quote up to the next comma is dropped; a
// quote left open runs to the line end); an unquoted item runs to the next comma or the line
// end. Blanks before an item are skipped, blanks after an unquoted one dropped. An empty line
// is one empty item.
QStringList readQuotedItems(const QString &line);

// Every line of a text split into its items, line ends CR LF, CR or LF.
QList<QStringList> readQuotedItemLines(const QString &text);

// A number item; a missing or non-numeric one reads as 0.
qint16 itemNumber(const QStringList &items, int index);

// One node of the dictionary tree as the project file stores it.
struct ProjectNode {
    QString text;
    qint16 level = 0;
    bool operator==(const ProjectNode &o) const { return text == o.text && level == o.level; }
};

struct ProjectFileContent {
    QString date;                    // as written after "作成日："
    QString ruleSource;              // gDicDir: a rule folder ending in a separator or a .rif path
    std::array<QString, 5> ruleFiles; // the RuleFileSet
    QList<ProjectNode> nodes;        // tree order
};

inline const QString kProjectFileName = QStringLiteral("Dictionaries.ini");

// The lib folder's project file below the analyzer's root in the settings.
QString projectFilePath();
inline const QString kRuleSection = QStringLiteral("[規則ﾌｧｲﾙ]");
inline const QString kDictionarySection = QStringLiteral("[辞書ﾌｧｲﾙ]");
// For messages: what the file is called, and the characters a quoted item cannot hold.
inline const QString kProjectFileKind = QStringLiteral("ﾌﾟﾛｼﾞｪｸﾄﾌｧｲﾙ");
inline const QString kQuotedItemBreakers = QStringLiteral("\"、改行");
inline const QString kNothingWritten = QStringLiteral("\r\n何も書き込みませんでした。");

// The file's text with CR LF line ends, the date line holding `content.date`.
QString composeProjectFile(const ProjectFileContent &content);

// Reads what the file holds. The rule source is the item after "[規則ﾌｧｲﾙ]" and the five rule
// files the items after it; the nodes are the lines after "[辞書ﾌｧｲﾙ]". A short or broken text
// gives what was read before the break. `hasRuleSection` tells whether "[規則ﾌｧｲﾙ]" and the
// item after it were there.
ProjectFileContent parseProjectFile(const QString &text, bool *hasRuleSection = nullptr);


// The most a file of the project (the project file, a rule or dictionary index file) may
// hold: far more than any project needs, and a bound on what a wrong file costs to read.
constexpr qint64 kMostProjectFileBytes = qint64(16) << 20;

// The text of a file of the project: a plain file of at most kMostProjectFileBytes, Shift-JIS
// throughout. A file that cannot be read, is no plain file, is longer, is written in UTF-8
// or holds bytes CP932 cannot decode gives false and a message that begins with the path.
bool readShiftJisFile(const QString &path, QString &text, QString *error);

// Whether a text can be a quoted item of the project file and be read back as it was: one
// with a double quote or a line break would be read as another text.
bool fitsQuotedItem(const QString &text);

// The message that refuses `name` for a file (`fileKind`, e.g. "ﾌﾟﾛｼﾞｪｸﾄﾌｧｲﾙ") that cannot
// hold `characters`; line breaks in the name are shown as <CR> and <LF>.
QString unwritableNameMessage(const QString &name, const QString &fileKind, const QString &characters);

// Writes the project file (Shift-JIS, CR LF) through a save file; false with the reason. A
// text that is no fitting quoted item (the rule source, a rule file, a node) is refused by
// name, and nothing is written.
bool writeProjectFile(const QString &path, const ProjectFileContent &content, QString *error);
// Reads it; false with a message (as readShiftJisFile gives it) when it cannot be read.
bool readProjectFile(const QString &path, ProjectFileContent &content, bool *hasRuleSection, QString *error);
