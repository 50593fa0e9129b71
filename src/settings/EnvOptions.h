// What the two settings dialogs derive from and map onto the settings record.
#pragma once

#include <QString>
#include <QStringList>
#include <optional>

// The analyzer's root folder from its program path: the text up to and including the
// second separator from the end ("/opt/bf/bin/cbf" gives "/opt/bf/"); empty with fewer.
QString breakFastFolderFromProgram(const QString &programPath);

// The flags of the ambiguity display (buttons 0 to 2) and of the morpheme display (3 to 7).
inline const QStringList kAmbiguityFlags{QStringLiteral("-b"), QStringLiteral("-m"), QStringLiteral("-p")};
inline const QStringList kDisplayFlags{QStringLiteral("-f"), QStringLiteral("-e"), QStringLiteral("-c"),
                                       QStringLiteral("-d"), QStringLiteral("-F")};

// The spinner's value for a stored count: its integer part when it is a number from 0 to 10.
std::optional<int> spinnerValueFor(const QString &ansNum);

// The count box after the spinner moved: four blanks and the value.
QString countBoxText(int value);

// The entries of the save-format dialog's lists.
inline const QStringList kSeparatorChoices{QStringLiteral("**********ここから解析結果"), QStringLiteral("改行ｺｰﾄﾞ(LfCr)")};
inline const QStringList kExtensionChoices{QStringLiteral("csv"), QStringLiteral("txt")};
inline const QStringList kDelimiterChoices{QStringLiteral("タブ区切り(9)"), QStringLiteral("ｽﾍﾟｰｽ区切り(32)"),
                                           QStringLiteral("ｶﾝﾏ区切り( , )"), QStringLiteral("ﾀﾞﾌﾞﾙｸｫｰﾄとｶﾝﾏ(\",\")")};
