// Sorvanta: a workbench for Japanese morphological analysis.
#include "frmMain.h"
#include "ui/QtToolkit.h"
#include "ui/Toolkit.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Sorvanta"));
    ui::QtToolkit toolkit;
    ui::install(&toolkit);

    frmMain main;
    if (!main.Form_Load())
        return 1;
    const int rc = app.exec();
    ui::install(nullptr);
    return rc;
}
