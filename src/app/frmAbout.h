// The version box: the application's title, its version and its makers' notice.
#pragma once

#include <QDialog>

class frmAbout : public QDialog {
    Q_OBJECT
public:
    // Shows the one box, modeless and apart from the main window.
    static frmAbout *showBox();

private:
    frmAbout();
};
