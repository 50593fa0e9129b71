// Sorvanta: a workbench for Japanese morphological analysis.
#include "frmMain.h"
#include "ui/QtToolkit.h"
#include "ui/Toolkit.h"
#include "ui/Translation.h"

#include <QApplication>
#include <QTranslator>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Sorvanta"));
    // Created after the application and before the window, so it is destroyed in between. It must
    // live as long as the application uses it, because installTranslator() keeps only a pointer.
    QTranslator qtTexts;
    if (ui::loadQtTranslation(qtTexts))
        QApplication::installTranslator(&qtTexts);
    ui::QtToolkit toolkit;
    ui::install(&toolkit);

    frmMain main;
    if (!main.Form_Load())
        return 1;
    const int rc = app.exec();
    ui::install(nullptr);
    return rc;
}
