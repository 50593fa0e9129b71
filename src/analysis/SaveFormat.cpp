#include "SaveFormat.h"

#include "ResultModel.h"

namespace {
const QString kCrLf = QStringLiteral("\r\n");
}

RowFormat rowFormatFor(const QString &choice)
{
    if (choice == QStringLiteral("タブ区切り(9)"))
        return {QString(), QStringLiteral("\t"), QString()};
    if (choice == QStringLiteral("ｽﾍﾟｰｽ区切り(32)"))
        return {QString(), QStringLiteral(" "), QString()};
    if (choice == QStringLiteral("ｶﾝﾏ区切り( , )"))
        return {QString(), QStringLiteral(","), QString()};
    if (choice == QStringLiteral("ﾀﾞﾌﾞﾙｸｫｰﾄとｶﾝﾏ(\",\")"))
        return {QStringLiteral("\""), QStringLiteral("\",\""), QStringLiteral("\"")};
    return {QString(), choice, QString()};
}

QString resultRowsText(const ResultModel &rows, const QString &choice)
{
    const RowFormat f = rowFormatFor(choice);
    QString out;
    const int n = rows.rowTotal();
    for (int r = 0; r < n; ++r) {
        out += f.start;
        const ResultModel::Row cells = rows.row(r);
        for (int c = 0; c < ResultModel::kColumns; ++c) {
            if (c > 0)
                out += f.delimiter;
            out += cells[std::size_t(c)];
        }
        out += f.end;
        out += kCrLf;
    }
    return out;
}

QString separatorLine(const QString &separator)
{
    return separator == kSeparatorEmptyLine ? kCrLf : separator;
}

QString oneFileText(const QString &text, const QString &separator, const QString &result)
{
    return text + kCrLf + kCrLf + separatorLine(separator) + kCrLf + result;
}

QString derivedResultPath(const QString &textPath, const QString &extension)
{
    if (textPath.size() < 3 || textPath.right(3).toLower() != QLatin1String("txt"))
        return QString();
    return textPath.left(textPath.size() - 3) + extension;
}
