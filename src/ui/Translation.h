// Qt's own texts (standard buttons, file dialogs) in Japanese, from the Qt translations that
// the system installs.
#pragma once

class QTranslator;

namespace ui {

// Loads Qt's Japanese translation into `translator`; false when it is not installed, and Qt's
// texts then stay in English.
bool loadQtTranslation(QTranslator &translator);

} // namespace ui
