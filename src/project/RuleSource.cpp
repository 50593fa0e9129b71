#include "RuleSource.h"

#include "ProjectFile.h"
#include "common/ShiftJis.h"
#include "common/TextFile.h"

#include <QDir>

bool isRuleIndexPath(const QString &path)
{
    return path.right(3).toLower() == QLatin1String("rif");
}

RuleDialect detectRuleDialect(const QString &folder)
{
    const QStringList names = QDir(folder).entryList(QDir::Files | QDir::NoDotAndDotDot, QDir::Unsorted);
    for (const QString &name : names) {
        const QString lower = name.toLower();
        if (lower == QLatin1String("jumanrc"))
            return RuleDialect::Juman;
        if (lower == QLatin1String("chasenrc"))
            return RuleDialect::Chasen;
    }
    return RuleDialect::None;
}

RuleFileSet ruleFilesOf(const QString &folder, RuleDialect dialect)
{
    static const RuleFileSet juman{QStringLiteral("jumanrc"), QStringLiteral("JUMAN.grammar"),
                                   QStringLiteral("JUMAN.connect"), QStringLiteral("JUMAN.kankei"),
                                   QStringLiteral("JUMAN.katuyou")};
    static const RuleFileSet chasen{QStringLiteral("chasenrc"), QStringLiteral("chasen.grammar"),
                                    QStringLiteral("chasen.connect"), QStringLiteral("chasen.ctypes"),
                                    QStringLiteral("chasen.cforms")};
    RuleFileSet files;
    if (dialect == RuleDialect::None)
        return files;
    const RuleFileSet &names = dialect == RuleDialect::Juman ? juman : chasen;
    for (std::size_t i = 0; i < files.size(); ++i)
        files[i] = folder + names[i];
    return files;
}

RuleIndexRead readRuleIndexFile(const QString &path, RuleFileSet &files, QString *error)
{
    QByteArray bytes;
    if (!readFileBytes(path, bytes, error))
        return RuleIndexRead::CannotOpen;
    QStringList items;
    for (const QStringList &line : readQuotedItemLines(fromShiftJis(bytes)))
        items << line;
    if (items.size() < 1 + 7)
        return RuleIndexRead::TooShort;
    for (std::size_t i = 0; i < files.size(); ++i)
        files[i] = items[qsizetype(1 + i)];
    return RuleIndexRead::Ok;
}
