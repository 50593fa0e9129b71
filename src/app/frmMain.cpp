#include "frmMain.h"

#include "Startup.h"
#include "documents/DocumentTable.h"
#include "settings/SettingsFile.h"
#include "ui/Toolkit.h"
#include "ui/Units.h"

#include <QApplication>
#include <QCloseEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScreen>

namespace {
frmMain *s_instance = nullptr;

constexpr int kWidthTwips = 11445;
constexpr int kHeightTwips = 8310;
constexpr quint32 kBackColor = 0x0080FFFF;
} // namespace

frmMain::frmMain(QWidget *parent) : QMainWindow(parent)
{
    s_instance = this;
    setWindowTitle(QStringLiteral("SORVANTA"));
    m_mdiArea = new QMdiArea(this);
    m_mdiArea->setBackground(ui::vbColor(kBackColor));
    setCentralWidget(m_mdiArea);
}

frmMain::~frmMain()
{
    if (s_instance == this)
        s_instance = nullptr;
}

frmMain *frmMain::instance()
{
    return s_instance;
}

bool frmMain::Form_Load()
{
    resize(ui::twipsToPixels(kWidthTwips), ui::twipsToPixels(kHeightTwips));
    if (const QScreen *screen = QGuiApplication::primaryScreen()) {
        QRect frame = frameGeometry();
        frame.moveCenter(screen->availableGeometry().center());
        move(frame.topLeft());
    }
    show();

    QString fatal;
    if (!RunStartupSteps(&fatal)) {
        ui::MsgBox(fatal);
        return false;
    }
    return true;
}

void frmMain::closeEvent(QCloseEvent *event)
{
    Form_QueryUnload();
    if (!closeChildWindows()) {
        event->ignore(); // an editor window's save prompt was cancelled: keep running
        return;
    }
    event->accept();
    Form_Unload();
}

void frmMain::Form_QueryUnload()
{
    // Written before any editor window is asked, whatever the user answers there.
    LoadSaveSettings(kSettingsWrite);
}

bool frmMain::closeChildWindows()
{
    for (QMdiSubWindow *w : m_mdiArea->subWindowList()) {
        if (!w->close())
            return false;
    }
    return true;
}

void frmMain::Form_Unload()
{
    if (!AnyDocOpen()) {
        // Also the windows that are not children of the main window (find dialog, choosers).
        QApplication::closeAllWindows();
        QCoreApplication::quit();
    }
}
