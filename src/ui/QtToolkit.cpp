/*
 * Carries out toolkit requests with modal Qt dialogs and the application's override cursor.
 * Messages go through choicesFor, whose list drives the buttons shown, the default, the Esc button
 * and the translation of the click back into an Answer. File requests copy the FileDialog's
 * settings into a fresh QFileDialog and return one path, leaving it to the caller to store the
 * result.
 */
#include "QtToolkit.h"

#include "FileDialog.h"

#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>

namespace ui {
namespace {

struct Choice {
    QMessageBox::StandardButton button;
    Answer answer;
};

// The order of each list matters: showMessage makes the first entry the default and the last the
// one for Esc. For YesNoCancel, Enter therefore means Yes and Esc means Cancel.
std::vector<Choice> choicesFor(Buttons buttons)
{
    switch (buttons) {
    case Buttons::OKCancel: return {{QMessageBox::Ok, Answer::OK}, {QMessageBox::Cancel, Answer::Cancel}};
    case Buttons::YesNo: return {{QMessageBox::Yes, Answer::Yes}, {QMessageBox::No, Answer::No}};
    case Buttons::YesNoCancel:
        return {{QMessageBox::Yes, Answer::Yes}, {QMessageBox::No, Answer::No}, {QMessageBox::Cancel, Answer::Cancel}};
    case Buttons::RetryCancel: return {{QMessageBox::Retry, Answer::Retry}, {QMessageBox::Cancel, Answer::Cancel}};
    case Buttons::OK: break;
    }
    // The list is never empty, which front() and back() in showMessage rely on.
    return {{QMessageBox::Ok, Answer::OK}};
}

} // namespace

Answer QtToolkit::showMessage(const Message &m)
{
    // The active window becomes the parent, so the box stays above it; with none active the box
    // has no parent.
    QMessageBox box(QApplication::activeWindow());
    box.setWindowTitle(m.title);
    box.setText(m.text);
    switch (m.icon) {
    case Icon::Critical: box.setIcon(QMessageBox::Critical); break;
    case Icon::Question: box.setIcon(QMessageBox::Question); break;
    case Icon::Exclamation: box.setIcon(QMessageBox::Warning); break;
    case Icon::Information: box.setIcon(QMessageBox::Information); break;
    case Icon::None: break;
    }
    const std::vector<Choice> choices = choicesFor(m.buttons);
    QMessageBox::StandardButtons buttons;
    for (const Choice &c : choices)
        buttons |= c.button;
    box.setStandardButtons(buttons);
    box.setDefaultButton(choices.front().button);
    box.setEscapeButton(choices.back().button);
    const auto clicked = static_cast<QMessageBox::StandardButton>(box.exec());
    for (const Choice &c : choices)
        if (c.button == clicked)
            return c.answer;
    // A result that matches no listed button counts as the last choice, the same as Esc.
    return choices.back().answer;
}

QString QtToolkit::chooseFile(const FileDialog &dialog, FileDialogMode mode)
{
    QFileDialog fd(QApplication::activeWindow(), dialog.DialogTitle);
    fd.setAcceptMode(mode == FileDialogMode::Save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    fd.setFileMode(mode == FileDialogMode::Open     ? QFileDialog::ExistingFile
                   : mode == FileDialogMode::Folder ? QFileDialog::Directory
                                                    : QFileDialog::AnyFile);
    if (mode == FileDialogMode::Folder)
        fd.setOption(QFileDialog::ShowDirsOnly);
    const QStringList filters = dialog.qtNameFilters();
    // Name filters apply to files and are left out when a folder is chosen.
    if (!filters.isEmpty() && mode != FileDialogMode::Folder)
        fd.setNameFilters(filters);
    // The folder is set before the file name, so that a name without a path is selected inside
    // that folder.
    if (!dialog.startFolder().isEmpty())
        fd.setDirectory(dialog.startFolder());
    if (!dialog.FileName.isEmpty())
        fd.selectFile(dialog.FileName);
    if (fd.exec() != QDialog::Accepted || fd.selectedFiles().isEmpty())
        return QString();
    return fd.selectedFiles().constFirst();
}

void QtToolkit::setBusy(bool busy)
{
    // Qt stacks override cursors, so each set needs its own restore. ui::setBusy forwards only
    // changes of state, which keeps the two paired.
    if (busy)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    else
        QApplication::restoreOverrideCursor();
}

} // namespace ui
