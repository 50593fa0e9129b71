/*
 * Sizes and places a window by its outer rectangle, although Qt sizes only the client area. A
 * helper object applies the rectangle at once and, if the window has no frame yet, watches its
 * events until the margins become known. It then applies the rectangle again and removes itself.
 */
#include "WindowFrame.h"

#include <QEvent>
#include <QWidget>

namespace ui {
namespace {

QMargins frameMargins(const QWidget *window)
{
    const QRect inner = window->geometry();
    const QRect outer = window->frameGeometry();
    return QMargins(inner.left() - outer.left(), inner.top() - outer.top(), outer.right() - inner.right(),
                    outer.bottom() - inner.bottom());
}

// Applies the outer rectangle, and applies it again when the window's frame changes from
// what it was applied with, until it has been applied with a real frame.
class OuterGeometry : public QObject {
public:
    OuterGeometry(QWidget *window, const QRect &outer, bool fixedSize)
        : QObject(window), m_window(window), m_outer(outer), m_fixedSize(fixedSize)
    {
        apply();
        // Null margins mean that all four are zero, so no frame exists yet.
        if (m_applied.isNull())
            window->installEventFilter(this);
        else
            deleteLater();
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == m_window) {
            switch (event->type()) {
            case QEvent::Show:
            case QEvent::Move:
            case QEvent::Resize:
            case QEvent::WindowActivate:
                // apply() itself causes move and resize events that come back here. It records the
                // margins first, so those nested events find them unchanged and do not apply
                // again.
                if (frameMargins(m_window) != m_applied) {
                    apply();
                    if (!m_applied.isNull()) {
                        m_window->removeEventFilter(this);
                        deleteLater();
                    }
                }
                break;
            default:
                break;
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    void apply()
    {
        m_applied = frameMargins(m_window);
        // An outer size of 400 x 300 with margins of 8 left, right and bottom and 31 on top leaves
        // a client size of 384 x 261.
        const QSize size = innerGeometry(m_outer, m_applied).size();
        if (m_fixedSize)
            m_window->setFixedSize(size);
        else
            m_window->resize(size);
        m_window->move(m_outer.topLeft()); // a window's position is that of its frame
    }

    QWidget *m_window;
    QRect m_outer;
    bool m_fixedSize;
    QMargins m_applied;
};

} // namespace

QRect innerGeometry(const QRect &outer, const QMargins &frame)
{
    return outer.marginsRemoved(frame);
}

void setOuterGeometry(QWidget *window, const QRect &outer, bool fixedSize)
{
    // No pointer is kept: the helper deletes itself when done, or goes with the window.
    new OuterGeometry(window, outer, fixedSize);
}

} // namespace ui
