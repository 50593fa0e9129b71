#include "Translation.h"

#include <QLibraryInfo>
#include <QTranslator>

namespace ui {

bool loadQtTranslation(QTranslator &translator)
{
    // The workbench speaks Japanese whatever the system locale is.
    return translator.load(QStringLiteral("qtbase_ja"), QLibraryInfo::path(QLibraryInfo::TranslationsPath));
}

} // namespace ui
