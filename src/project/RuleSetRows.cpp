/*
 * Finds the rule files for rows 1 to 4 by deriving their names from the rc file's name and keeping
 * those that exist in its folder.
 */
#include "RuleSetRows.h"

#include "RuleSource.h"

#include <QFileInfo>

namespace RuleSetRows {

std::array<QString, 4> ruleFileNames(const QString &rcName)
{
    const RuleFileSet all = ::ruleFileNames(dialectOfRcName(rcName));
    return {all[1], all[2], all[3], all[4]}; // the rc file itself is row 0
}

std::array<QString, 4> existingRuleFiles(const QString &rcPath)
{
    const qsizetype cut = rcPath.lastIndexOf(u'/');
    const QString folder = cut < 0 ? QString() : rcPath.left(cut);
    const QString rcName = cut < 0 ? QString() : rcPath.mid(cut + 1);
    std::array<QString, 4> found;
    const std::array<QString, 4> names = ruleFileNames(rcName);
    for (std::size_t i = 0; i < names.size(); ++i) {
        const QString path = folder + u'/' + names[i];
        // A missing file leaves its own slot empty instead of closing the gap, so index i stays
        // row i + 1.
        if (QFileInfo(path).isFile())
            found[i] = path;
    }
    return found;
}

} // namespace RuleSetRows
