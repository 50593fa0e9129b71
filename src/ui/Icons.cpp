/*
 * Supplies small icons from three sources: the icon theme, the application's current style, and
 * drawings made here. A toolbar key is looked up in the theme first and falls back to a drawn
 * letter tile, so that path never yields a null icon. The numbered pictures come from the style,
 * which needs a running QApplication, and an unknown number yields a null icon.
 */
#include "Icons.h"

#include <QApplication>
#include <QPainter>
#include <QPixmap>
#include <QStyle>

namespace ui {
namespace {

QString themeName(const QString &key)
{
    static const std::pair<const char *, const char *> names[] = {
        {"New", "document-new"}, {"Open", "document-open"}, {"Save", "document-save"}, {"Cut", "edit-cut"},
        {"Copy", "edit-copy"},   {"Paste", "edit-paste"},   {"Find", "edit-find"},
    };
    for (const auto &[k, name] : names)
        if (key == QLatin1String(k))
            return QLatin1String(name);
    // An unknown key gives an empty name, for which the theme has no icon, so toolbarIcon draws
    // the letter tile. Keys are compared with case.
    return QString();
}

// A 16 x 16 image drawn by `paint` on a transparent ground.
template <class Paint> QIcon painted(Paint paint)
{
    QPixmap pm(16, 16);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    paint(p);
    // Painting must be finished before the icon takes its copy of the pixmap, which should not be
    // shared while a painter is active on it.
    p.end();
    return QIcon(pm);
}

// The key's first letter on a small tile, for machines without an icon theme.
QIcon drawn(const QString &key)
{
    return painted([&](QPainter &p) {
        p.setBrush(QColor(0x40, 0x70, 0xB0));
        p.setPen(Qt::NoPen);
        p.drawRoundedRect(QRectF(0.5, 0.5, 15, 15), 3, 3);
        p.setPen(Qt::white);
        QFont f = p.font();
        f.setPixelSize(11);
        f.setBold(true);
        p.setFont(f);
        // "Save" shows as "S".
        p.drawText(QRect(0, 0, 16, 16), Qt::AlignCenter, key.left(1));
    });
}

} // namespace

QIcon costIcon()
{
    return painted([](QPainter &p) {
        p.setBrush(QColor(0x20, 0x60, 0xC0));
        p.setPen(Qt::NoPen);
        p.drawEllipse(QRectF(2, 2, 12, 12));
        p.setPen(Qt::white);
        p.drawLine(QPointF(5, 8), QPointF(11, 8));
    });
}

QIcon toolbarIcon(const QString &key)
{
    // Runs on the first call only, as the fallback theme is a setting of the whole application. A
    // fallback other than the bare "hicolor" is left in place.
    static const bool themed = [] {
        if (QIcon::fallbackThemeName().isEmpty() || QIcon::fallbackThemeName() == QLatin1String("hicolor"))
            QIcon::setFallbackThemeName(QStringLiteral("Adwaita"));
        return true;
    }();
    Q_UNUSED(themed);
    const QIcon icon = QIcon::fromTheme(themeName(key));
    return icon.isNull() ? drawn(key) : icon;
}

QIcon projectTreePicture(int number)
{
    QStyle *style = QApplication::style();
    switch (number) {
    case 1: return style->standardIcon(QStyle::SP_DriveHDIcon);
    case 2: return style->standardIcon(QStyle::SP_DirIcon);
    case 3: return style->standardIcon(QStyle::SP_FileIcon);
    case 4: // shown but not compiled: the dictionary's picture, greyed
        // The disabled rendering is stored as the icon's normal picture, so it looks grey even on
        // an item that is itself enabled.
        return QIcon(style->standardIcon(QStyle::SP_FileIcon).pixmap(16, 16, QIcon::Disabled));
    default: return QIcon();
    }
}

QIcon buildListPicture(int number)
{
    QStyle *style = QApplication::style();
    switch (number) {
    case 1: return style->standardIcon(QStyle::SP_DialogApplyButton);
    case 2: return style->standardIcon(QStyle::SP_MediaPlay);
    case 3: return style->standardIcon(QStyle::SP_FileIcon);
    default: return QIcon();
    }
}

} // namespace ui
