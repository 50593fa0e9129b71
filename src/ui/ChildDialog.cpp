/*
 * Gives child dialogs their common window: a title bar with system menu and close button, deletion
 * on close, and a coloured client widget to hold the controls.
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
