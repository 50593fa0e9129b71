/*
 * Builds the version box and keeps at most one of it open. showBox makes the box on first use or
 * brings the open one to the front; closing deletes it, and the next call makes a new one. The
 * system tool is looked up once per box, in the constructor, and the click handler starts what was
 * found there.
 */
#include "frmAbout.h"

#include "AboutInfo.h"
#include "ui/Fonts.h"
#include "ui/Toolkit.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

#ifndef SORVANTA_VERSION
// Used when the build defines no version.
#define SORVANTA_VERSION "0.0.0"
#endif

namespace {

// Room the window manager takes beside the caption: the window's icon and its buttons.
constexpr int kTitleBarExtra = 140;

} // namespace

frmAbout *frmAbout::showBox()
{
    // The guarded pointer turns null when the box deletes itself on closing, so the test below
    // never sees a dangling pointer.
    static QPointer<frmAbout> box;
    if (!box)
        box = new frmAbout;
    box->show();
    box->raise();
    box->activateWindow();
    return box;
}

frmAbout::frmAbout()
    : QDialog(nullptr, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      m_systemInfoTool(systemInfoTool())
{
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Sorvanta のバージョン情報"));
    setFont(ui::proportionalGothic(9));

    auto *icon = new QLabel(this);
    icon->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxInformation).pixmap(32, 32));
    icon->setAlignment(Qt::AlignTop);

    lblTitle = new QLabel(QStringLiteral("Sorvanta"), this);
    // Read after the dialog's own font was set, so the title keeps that face and differs in size
    // and weight.
    QFont big = lblTitle->font();
    big.setPointSize(16);
    big.setBold(true);
    lblTitle->setFont(big);
    lblVersion = new QLabel(versionText(QLatin1String(SORVANTA_VERSION)), this);
    auto *text = new QVBoxLayout;
    text->addWidget(lblTitle);
    text->addWidget(lblVersion);
    text->addWidget(new QLabel(QStringLiteral("日本語形態素解析ワークベンチ"), this));
    text->addSpacing(8);
    text->addWidget(new QLabel(QStringLiteral("開発: Sorvanta 開発チーム"), this));
    text->addWidget(new QLabel(QStringLiteral("Copyright (C) Sorvanta の開発者"), this));

    auto *body = new QHBoxLayout;
    body->addWidget(icon);
    body->addSpacing(12);
    body->addLayout(text, 1);

    cmdSysInfo = new QPushButton(QStringLiteral("システム情報(&S)..."), this);
    // A hidden button takes no room in the layout, so OK stands alone when no tool was found.
    cmdSysInfo->setVisible(!m_systemInfoTool.isEmpty());
    connect(cmdSysInfo, &QPushButton::clicked, this, &frmAbout::cmdSysInfo_Click);
    cmdOK = new QPushButton(QStringLiteral("OK"), this);
    cmdOK->setDefault(true);
    connect(cmdOK, &QPushButton::clicked, this, &QDialog::close);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(cmdSysInfo);
    buttons->addWidget(cmdOK);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 16, 16, 12);
    layout->addLayout(body);
    layout->addSpacing(12);
    layout->addLayout(buttons);

    // The window manager draws the caption in a bold face of about the application's font;
    // a box as narrow as its text would cut the caption off.
    QFont captionFont = QApplication::font();
    captionFont.setBold(true);
    // A caption 200 pixels wide asks for a box of at least 340. The height of 0 below leaves the
    // layout's own height in force, since expandedTo takes the larger value in each direction.
    const int captionWidth = QFontMetrics(captionFont).horizontalAdvance(windowTitle()) + kTitleBarExtra;
    setFixedSize(sizeHint().expandedTo(QSize(captionWidth, 0)));
}

void frmAbout::cmdSysInfo_Click()
{
    // The tool runs on its own and outlives this program; the result tells only whether it could
    // be started.
    if (!QProcess::startDetached(m_systemInfoTool, {}))
        ui::MsgBox(QStringLiteral("システム情報のツールを起動できませんでした。\r\n") + m_systemInfoTool,
                   ui::Buttons::OK, ui::Icon::Exclamation);
}
