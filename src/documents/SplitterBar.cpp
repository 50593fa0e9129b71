/*
 * Reports a drag as signals and leaves moving the bar to whoever receives them.
 */
#include "SplitterBar.h"

#include "ui/Units.h"

#include <QMouseEvent>

SplitterBar::SplitterBar(QWidget *parent) : QWidget(parent)
{
    // setColor changes only the palette's Window colour, which a plain widget paints only with
    // auto-fill on.
    setAutoFillBackground(true);
    setCursor(Qt::SplitVCursor);
}

void SplitterBar::setColor(const QColor &color)
{
    QPalette p = palette();
    p.setColor(QPalette::Window, color);
    setPalette(p);
}

void SplitterBar::mousePressEvent(QMouseEvent *event)
{
    event->accept();
    emit pressed();
}

void SplitterBar::mouseMoveEvent(QMouseEvent *event)
{
    event->accept();
    emit moved(ui::pixelsToTwips(qRound(event->position().y())));
}

void SplitterBar::mouseReleaseEvent(QMouseEvent *event)
{
    event->accept();
    emit released();
}
