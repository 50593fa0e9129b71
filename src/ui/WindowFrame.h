// Top-level windows placed by their outer rectangle, frame included, as the forms give it.
#pragma once

#include <QMargins>
#include <QRect>

class QWidget;

namespace ui {

// The client rectangle of a window whose frame, with these margins, covers `outer`.
QRect innerGeometry(const QRect &outer, const QMargins &frame);

// Places a top-level window so that its outer rectangle is `outer` (pixels). The window
// manager frames a window only after it is shown; until then the frame counts as none, and
// the size is set again once, when the frame is known. With fixedSize the window keeps the
// client size it gets.
void setOuterGeometry(QWidget *window, const QRect &outer, bool fixedSize = false);

} // namespace ui
