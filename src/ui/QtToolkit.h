// The toolkit of the running application: Qt message boxes, Qt file dialogs, the wait cursor.
#pragma once

#include "Toolkit.h"

namespace ui {

class QtToolkit : public Toolkit {
public:
    Answer showMessage(const Message &message) override;
    QString chooseFile(const FileDialog &dialog, FileDialogMode mode) override;
    void setBusy(bool busy) override;
};

} // namespace ui
