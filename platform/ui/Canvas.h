#pragma once

#include "platform/ui/DrawingBoundary.h"

#include <QWidget>
#include <functional>

// A control that its owner draws: Paint is called with a painter on the
// control and the control's size, and draws the whole control each time.
class Canvas : public QWidget {
    Q_OBJECT
public:
    explicit Canvas(QWidget* parent = nullptr);

    std::function<void(QPainter& g, QSize size)> Paint;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    DrawingBoundary boundary_;
};
