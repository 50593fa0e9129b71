// The workbench's 16 x 16 images: the toolbar's by key (from the icon theme, else drawn here,
// never blank), the result list's cost-line icon, and the pictures of the project tree and
// of the parser build's lists by their numbers.
#pragma once

#include <QIcon>
#include <QString>

namespace ui {

QIcon toolbarIcon(const QString &key);
QIcon costIcon();
// 1 a root, 2 a folder, 3 a dictionary, 4 a duplicate or the placeholder (greyed).
QIcon projectTreePicture(int number);
// 1 a dictionary converted, 2 a file in use by the running tool, 3 a file waiting or done.
QIcon buildListPicture(int number);

} // namespace ui
