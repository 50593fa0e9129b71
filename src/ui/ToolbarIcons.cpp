/*
 * Finds a toolbar image by translating its key to a theme icon name and asking the icon theme for
 * it. When the theme has nothing, a 16 x 16 tile with the key's first letter is drawn instead. The
 * theme fallback is settled once, before the first lookup.
 */
#include "ToolbarIcons.h"

#include <QPainter>
#include <QPixmap>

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
    // The empty name matches no theme icon, which leads an unknown key to the drawn tile.
    return QString();
}

// The key's first letter on a small tile, for machines without an icon theme.
QIcon drawn(const QString &key)
{
    QPixmap pm(16, 16);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(QColor(0x40, 0x70, 0xB0));
    p.setPen(Qt::NoPen);
    p.drawRoundedRect(QRectF(0.5, 0.5, 15, 15), 3, 3);
    p.setPen(Qt::white);
    QFont f = p.font();
    f.setPixelSize(11);
    f.setBold(true);
    p.setFont(f);
    p.drawText(pm.rect(), Qt::AlignCenter, key.left(1));
    return QIcon(pm);
}

} // namespace

QIcon toolbarIcon(const QString &key)
{
    // The static initialiser makes this a one-time step; a configured fallback theme other than
    // "hicolor" is respected.
    static const bool themed = [] {
        if (QIcon::fallbackThemeName().isEmpty() || QIcon::fallbackThemeName() == QLatin1String("hicolor"))
            QIcon::setFallbackThemeName(QStringLiteral("Adwaita"));
        return true;
    }();
    Q_UNUSED(themed);
    const QIcon icon = QIcon::fromTheme(themeName(key));
    return icon.isNull() ? drawn(key) : icon;
}

} // namespace ui
