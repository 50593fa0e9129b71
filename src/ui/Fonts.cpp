/*
 * Chooses each form font by trying family names in order of preference against the installed ones,
 * with a system font as the last resort.
 */
#include "Fonts.h"

#include <QFontDatabase>
#include <QStringList>

namespace ui {
namespace {

QFont firstInstalled(const QStringList &families, QFont::StyleHint hint, int pointSize)
{
    const QStringList installed = QFontDatabase::families();
    for (const QString &family : families) {
        // Case is ignored, since the system may spell a family name differently from the list.
        if (installed.contains(family, Qt::CaseInsensitive)) {
            QFont f(family, pointSize);
            f.setStyleHint(hint);
            return f;
        }
    }
    // The fixed system font stands in for a monospace request, so columns still line up. Its own
    // size is then replaced by the requested one.
    QFont f(QFontDatabase::systemFont(hint == QFont::Monospace ? QFontDatabase::FixedFont : QFontDatabase::GeneralFont));
    f.setPointSize(pointSize);
    f.setStyleHint(hint);
    return f;
}

} // namespace

QFont proportionalGothic(int pointSize)
{
    // The Latin and the Japanese name of the same font are both listed, because a system may
    // report either.
    return firstInstalled({QStringLiteral("MS PGothic"), QStringLiteral("ＭＳ Ｐゴシック"), QStringLiteral("IPAPGothic"),
                           QStringLiteral("Noto Sans CJK JP"), QStringLiteral("VL PGothic"),
                           QStringLiteral("TakaoPGothic")},
                          QFont::SansSerif, pointSize);
}

QFont monospaceGothic(int pointSize)
{
    return firstInstalled({QStringLiteral("ＭＳ ゴシック"), QStringLiteral("MS Gothic"), QStringLiteral("IPAGothic"),
                           QStringLiteral("Noto Sans Mono CJK JP"), QStringLiteral("VL Gothic"),
                           QStringLiteral("TakaoGothic")},
                          QFont::Monospace, pointSize);
}

} // namespace ui
