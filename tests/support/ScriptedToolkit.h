// A toolkit for tests: records every message and file dialog, answers from queues, and
// never opens a window.
#pragma once

#include "ui/FileDialog.h"
#include "ui/Toolkit.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

class ScriptedToolkit : public ui::Toolkit {
public:
    ScriptedToolkit() { ui::install(this); }
    ~ScriptedToolkit() override { ui::install(nullptr); }

    ui::Answer showMessage(const ui::Message &message) override;
    QString chooseFile(const ui::FileDialog &dialog, ui::FileDialogMode mode) override;
    void setBusy(bool busy) override;

    // Answers for the next messages, in order; without one the first button is taken.
    QList<ui::Answer> answers;
    // Paths for the next file dialogs, in order; an empty path cancels; none left cancels.
    QStringList files;
    // File dialogs act on the activation as the real modal dialog does: it takes the
    // activation from the main window while it is open, and once it has closed no window is
    // active until the window manager activates the main window again (which a test does
    // with QApplication::setActiveWindow after the command).
    bool dialogsTakeActivation = false;

    QList<ui::Message> messages;
    // The texts of the messages shown, in order.
    QStringList messageTexts() const
    {
        QStringList texts;
        for (const ui::Message &m : messages)
            texts << m.text;
        return texts;
    }
    // Called with each message before it is answered, as a user would act meanwhile.
    std::function<void(const ui::Message &)> onMessage;
    struct DialogCall {
        ui::FileDialogMode mode;
        QString filter;
        QString fileName;
        QString initDir;
        QString startFolder; // where a real dialog would open
    };
    QList<DialogCall> dialogs;
    int busySets = 0;
    bool busy = false;
};
