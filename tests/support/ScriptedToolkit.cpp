/*
 * Each request is recorded first and then answered from the front of its queue, so a test can
 * queue answers beforehand and read the records afterwards.
 */
#include "ScriptedToolkit.h"

#include <QApplication>
#include <QDialog>

ui::Answer ScriptedToolkit::showMessage(const ui::Message &message)
{
    messages.append(message);
    // Runs before the queue is looked at, so the hook can still add the answer to this very
    // message.
    if (onMessage)
        onMessage(message);
    if (!answers.isEmpty())
        return answers.takeFirst();
    switch (message.buttons) {
    case ui::Buttons::YesNo:
    case ui::Buttons::YesNoCancel:
        return ui::Answer::Yes;
    case ui::Buttons::RetryCancel:
        return ui::Answer::Retry;
    default:
        return ui::Answer::OK;
    }
}

QString ScriptedToolkit::chooseFile(const ui::FileDialog &dialog, ui::FileDialogMode mode)
{
    dialogs.append(DialogCall{mode, dialog.Filter, dialog.FileName, dialog.InitDir, dialog.startFolder()});
    if (dialogsTakeActivation) {
        QDialog shown(QApplication::activeWindow());
        shown.show();
        QApplication::setActiveWindow(&shown);
        shown.hide();
        // Clears the activation even if hiding the dialog handed it back to its parent.
        QApplication::setActiveWindow(nullptr);
    }
    return files.isEmpty() ? QString() : files.takeFirst();
}

void ScriptedToolkit::setBusy(bool b)
{
    // Counts only switching on: true then false leaves busySets one higher and busy false.
    if (b)
        ++busySets;
    busy = b;
}
