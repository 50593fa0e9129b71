// The rule set form's rows without the widgets: which rule files of the rc file's folder go
// into the empty rows 1 to 4.
#pragma once

#include <QString>
#include <array>

namespace RuleSetRows {

// The four rule file names that go with an rc file: ChaSen's only for an rc name that is
// "chasenrc" once lower-cased, JUMAN's for any other.
std::array<QString, 4> ruleFileNames(const QString &rcName);

// For rows 1 to 4 (index 0 to 3): the folder of `rcPath` + "/" + that row's rule file name
// when that file exists, else an empty text. A path without a separator has an empty folder
// and an empty rc name.
std::array<QString, 4> existingRuleFiles(const QString &rcPath);

} // namespace RuleSetRows
