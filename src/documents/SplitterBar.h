// The bar between the source pane and the result views; reports presses, moves and
// releases with the pointer's offset from its top edge in twips.
#pragma once

#include <QWidget>

class SplitterBar : public QWidget {
    Q_OBJECT
public:
    explicit SplitterBar(QWidget *parent = nullptr);
    void setColor(const QColor &color);

signals:
    void pressed();
    void moved(int yTwips);
    void released();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
};
