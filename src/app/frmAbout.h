// The version box: the application's title, its version, its makers, and a button that starts
// the machine's system-information tool where there is one.
#pragma once

#include <QDialog>

class QLabel;
class QPushButton;

class frmAbout : public QDialog {
    Q_OBJECT
public:
    // Shows the one box, modeless and apart from the main window.
    static frmAbout *showBox();

    QLabel *lblTitle = nullptr;
    QLabel *lblVersion = nullptr;
    QPushButton *cmdOK = nullptr;
    QPushButton *cmdSysInfo = nullptr; // hidden when the machine has no such tool

    void cmdSysInfo_Click();

private:
    frmAbout();

    QString m_systemInfoTool;
};
