// A spinner of two arrow buttons with a value and no text of its own; its owner writes the
// value wherever it belongs.
#pragma once

#include <QWidget>

class QToolButton;

class UpDown : public QWidget {
    Q_OBJECT
public:
    explicit UpDown(QWidget *parent = nullptr);

    int value() const { return m_value; }
    // Sets the value without reporting a change (clamped to the range).
    void setValueQuietly(int value);
    void setRange(int minimum, int maximum);
    void stepUp();
    void stepDown();

signals:
    void Change(int value);

private:
    void step(int delta);
    int m_value = 0;
    int m_min = 0;
    int m_max = 10;
    QToolButton *m_up = nullptr;
    QToolButton *m_down = nullptr;
};
