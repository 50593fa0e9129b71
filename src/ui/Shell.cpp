/*
 * Holds the process-wide Shell pointer, which is not owned here and stays null until installShell
 * sets it.
 */
#include "Shell.h"

namespace ui {
namespace {
Shell *s_shell = nullptr;
}

Shell *shell()
{
    return s_shell;
}

void installShell(Shell *shell)
{
    s_shell = shell;
}

} // namespace ui
