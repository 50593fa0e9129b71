// The workbench's 16 x 16 images: the toolbar's by key (from the icon theme, else drawn here,
// never blank) and the result list's cost-line icon.
#pragma once

#include <QIcon>
#include <QString>

namespace ui {

QIcon toolbarIcon(const QString &key);
QIcon costIcon();

} // namespace ui
