#include "frmAbout.h"

#include "ui/Fonts.h"

#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#ifndef SORVANTA_VERSION
#define SORVANTA_VERSION "0.0.0"
#endif

frmAbout *frmAbout::showBox()
{
    static QPointer<frmAbout> box;
    if (!box)
        box = new frmAbout;
    box->show();
    box->raise();
    box->activateWindow();
    return box;
}

frmAbout::frmAbout() : QDialog(nullptr, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Sorvanta のバージョン情報"));
    setFont(ui::proportionalGothic(9));
    auto *layout = new QVBoxLayout(this);
    auto *title = new QLabel(QStringLiteral("Sorvanta"), this);
    QFont big = title->font();
    big.setPointSize(16);
    big.setBold(true);
    title->setFont(big);
    layout->addWidget(title);
    layout->addWidget(new QLabel(QStringLiteral("バージョン %1").arg(QLatin1String(SORVANTA_VERSION)), this));
    layout->addWidget(new QLabel(QStringLiteral("日本語形態素解析ワークベンチ"), this));
    layout->addWidget(new QLabel(QStringLiteral("Sorvanta の開発者"), this));
    auto *ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::close);
    layout->addWidget(ok, 0, Qt::AlignRight);
}
