/*
 * Turns a rule source into the five rule files it stands for. A folder is scanned by
 * detectRuleDialect for an rc file, and the dialect found picks one of two fixed name tables,
 * which ruleFilesOf joins to the folder. An index path is only recognised here, by its ending; no
 * file is opened.
 */
#include "RuleSource.h"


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

RuleFileSet ruleFileNames(RuleDialect dialect)
{
    // Both tables keep RuleFileSet's slot order, so slot 3 is JUMAN.kankei in one and
    // chasen.ctypes in the other.
    static const RuleFileSet juman{QStringLiteral("jumanrc"), QStringLiteral("JUMAN.grammar"),
                                   QStringLiteral("JUMAN.connect"), QStringLiteral("JUMAN.kankei"),
                                   QStringLiteral("JUMAN.katuyou")};
    static const RuleFileSet chasen{QStringLiteral("chasenrc"), QStringLiteral("chasen.grammar"),
                                    QStringLiteral("chasen.connect"), QStringLiteral("chasen.ctypes"),
                                    QStringLiteral("chasen.cforms")};
    if (dialect == RuleDialect::None)
        return RuleFileSet{};
    return dialect == RuleDialect::Juman ? juman : chasen;
}

RuleDialect dialectOfRcName(const QString &rcName)
{
    return rcName.toLower() == QLatin1String("chasenrc") ? RuleDialect::Chasen : RuleDialect::Juman;
}

RuleFileSet ruleFilesOf(const QString &folder, RuleDialect dialect)
{
    RuleFileSet files;
    if (dialect == RuleDialect::None)
        return files;
    const RuleFileSet names = ruleFileNames(dialect);
    // Plain joining: "/r/" gives "/r/jumanrc" in slot 0, while "/r" would give "/rjumanrc".
    for (std::size_t i = 0; i < files.size(); ++i)
        files[i] = folder + names[i];
    return files;
}
