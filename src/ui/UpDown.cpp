/*
 * Keeps a bounded number that two stacked arrow buttons move by one, and signals only the changes
 * made by stepping.
 */
#include "UpDown.h"

#include <QToolButton>
#include <QVBoxLayout>

UpDown::UpDown(QWidget *parent) : QWidget(parent)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_up = new QToolButton(this);
    m_up->setArrowType(Qt::UpArrow);
    m_down = new QToolButton(this);
    m_down->setArrowType(Qt::DownArrow);
    for (QToolButton *b : {m_up, m_down}) {
        // Holding an arrow down repeats clicked, so each repeat is one more step.
        b->setAutoRepeat(true);
        b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
        layout->addWidget(b);
    }
    connect(m_up, &QToolButton::clicked, this, &UpDown::stepUp);
    connect(m_down, &QToolButton::clicked, this, &UpDown::stepDown);
}

void UpDown::setValueQuietly(int value)
{
    m_value = qBound(m_min, value, m_max);
}

void UpDown::setRange(int minimum, int maximum)
{
    m_min = minimum;
    m_max = maximum;
    // A value outside the new range moves to the nearest limit without a Change signal, so the
    // owner must read value() again. The minimum must not exceed the maximum.
    m_value = qBound(m_min, m_value, m_max);
}

void UpDown::stepUp()
{
    step(1);
}

void UpDown::stepDown()
{
    step(-1);
}

void UpDown::step(int delta)
{
    const int next = qBound(m_min, m_value + delta, m_max);
    // At a limit nothing is signalled: with a maximum of 10, stepping up from 10 gives 10 again.
    if (next == m_value)
        return;
    m_value = next;
    emit Change(m_value);
}
