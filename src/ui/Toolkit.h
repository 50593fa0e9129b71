// The seam between the workbench and the windowing toolkit: every message box, every file
// dialog and the busy pointer go through here. The application installs the Qt toolkit;
// tests install a scripted one that records each message and answers from a queue.
#pragma once

#include <QString>

namespace ui {

inline const QString kAppTitle = QStringLiteral("Sorvanta");

enum class Buttons { OK, OKCancel, YesNo, YesNoCancel, RetryCancel };
enum class Icon { None, Critical, Question, Exclamation, Information };
enum class Answer { OK, Cancel, Yes, No, Retry };

struct Message {
    QString text;
    Buttons buttons = Buttons::OK;
    Icon icon = Icon::None;
    QString title;
};

class FileDialog;
enum class FileDialogMode { Open, Save, Folder };

class Toolkit {
public:
    virtual ~Toolkit() = default;
    virtual Answer showMessage(const Message &message) = 0;
    // Shows the dialog; returns the chosen path, or an empty text when it was cancelled.
    virtual QString chooseFile(const FileDialog &dialog, FileDialogMode mode) = 0;
    virtual void setBusy(bool busy) = 0;
};

// The toolkit in use; without one installed, messages go to standard error and are
// answered with their first button.
Toolkit &toolkit();
void install(Toolkit *toolkit);

Answer MsgBox(const QString &text, Buttons buttons = Buttons::OK, Icon icon = Icon::None,
              const QString &title = kAppTitle);

// Sets or clears the busy pointer; never stacked, so one clear undoes any number of sets.
void setBusy(bool busy);

} // namespace ui
