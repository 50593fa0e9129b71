/*
 * Builds child dialogs around a coloured client widget and puts finished sub-windows into the main
 * window. Without a shell the window is simply shown by itself.
 */
#include "ChildDialog.h"

#include "Units.h"

ChildDialog::ChildDialog(const QString &caption, quint32 backColor)
{
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowFlags(Qt::SubWindow | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);
    setWindowTitle(caption);
    m_client = new QWidget;
    m_client->setAutoFillBackground(true);
    QPalette pal = m_client->palette();
    pal.setColor(QPalette::Window, ui::vbColor(backColor));
    m_client->setPalette(pal);
    setWidget(m_client);
}

void ui::showChildWindow(QMdiSubWindow *window)
{
    Shell *shell = ui::shell();
    if (!shell) {
        window->show();
        return;
    }
    shell->addChildWindow(window);
    const QSize area = shell->clientAreaSize();
    // Each dimension takes the smaller value: a 900 x 500 window in an 800 x 600 area becomes 800
    // x 500. With an invalid or empty area the shell's placement stands.
    if (area.isValid() && !area.isEmpty())
        window->setGeometry(QRect(QPoint(0, 0), window->size().boundedTo(area)));
    window->show();
    shell->activateChildWindow(window);
}
