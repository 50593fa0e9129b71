/*
 * Routes messages and the busy state to the installed toolkit, or to a built-in one that never
 * waits for a user.
 */
#include "Toolkit.h"

#include <cstdio>

namespace ui {
namespace {

class StandardErrorToolkit : public Toolkit {
public:
    Answer showMessage(const Message &m) override
    {
        std::fprintf(stderr, "%s: %s\n", qPrintable(m.title), qPrintable(m.text));
        switch (m.buttons) {
        case Buttons::YesNo:
        case Buttons::YesNoCancel:
            return Answer::Yes;
        case Buttons::RetryCancel:
            return Answer::Retry;
        default:
            return Answer::OK;
        }
    }
    // The empty path reads as a cancel, so callers keep their previous file name.
    QString chooseFile(const FileDialog &, FileDialogMode) override { return QString(); }
    void setBusy(bool) override {}
};

Toolkit *s_toolkit = nullptr;
bool s_busy = false;

} // namespace

Toolkit &toolkit()
{
    static StandardErrorToolkit fallback;
    return s_toolkit ? *s_toolkit : fallback;
}

void install(Toolkit *t)
{
    s_toolkit = t;
    // A newly installed toolkit has not been told of any busy state. A flag left set would swallow
    // its first setBusy(true).
    s_busy = false;
}

Answer MsgBox(const QString &text, Buttons buttons, Icon icon, const QString &title)
{
    return toolkit().showMessage(Message{text, buttons, icon, title});
}

void setBusy(bool busy)
{
    // Only changes pass: two sets followed by one clear reach the toolkit as one set and one
    // clear.
    if (busy == s_busy)
        return;
    s_busy = busy;
    toolkit().setBusy(busy);
}

} // namespace ui
