// The rule source of a project: a folder holding one rule file set (JUMAN or ChaSen names,
// told apart by its rc file) or a rule index file that names the five files.
#pragma once

#include <QString>
#include <array>

// The five rule files in fixed order: rc file, grammar, connect, kankei/ctypes, katuyou/cforms.
using RuleFileSet = std::array<QString, 5>;

enum class RuleDialect { None, Juman, Chasen };

// What the OK button takes for a rule index file: the last three characters, in any case, "rif".
bool isRuleIndexPath(const QString &path);

// The dialect of the first plain file of `folder` (not hidden) whose lower-cased name is
// "jumanrc" or "chasenrc", in the order in which the folder listing returns them.
RuleDialect detectRuleDialect(const QString &folder);

// The five file names of a dialect (all empty for None).
RuleFileSet ruleFileNames(RuleDialect dialect);

// The dialect an rc file's name stands for where only its name is known (the rule set
// form): ChaSen's for a name that is "chasenrc" once lower-cased, JUMAN's for any other.
RuleDialect dialectOfRcName(const QString &rcName);

// `folder` (ending in a separator) followed by each file name of the dialect.
RuleFileSet ruleFilesOf(const QString &folder, RuleDialect dialect);

