// The toolbar's 16 x 16 images by key: from the icon theme, else drawn here, never blank.
#pragma once

#include <QIcon>
#include <QString>

namespace ui {

QIcon toolbarIcon(const QString &key);

} // namespace ui
