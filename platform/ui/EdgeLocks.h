#pragma once

#include <QObject>
#include <QPointer>
#include <QRect>
#include <vector>

class QWidget;

// Keeps controls at their distances to the locked edges of an area as the area
// is resized; a control locked on two opposite edges stretches. Rectangles are
// given in the area's coordinates for the area's design size, also for a
// control that lies inside another control.
class EdgeLocks : public QObject {
    Q_OBJECT
public:
    enum Edge { Left = 1, Top = 2, Right = 4, Bottom = 8 };
    Q_DECLARE_FLAGS(Edges, Edge)

    EdgeLocks(QWidget* area, QSize designSize);

    // Places the control now and after every resize of the area. Parents go before their children.
    void lock(QWidget* control, const QRect& designRect, Edges edges);

    // Where a rectangle designed for an area of `design` goes in an area of `size`.
    static QRect placed(const QRect& designRect, Edges edges, QSize design, QSize size);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Entry {
        QPointer<QWidget> control;
        QRect designRect;
        Edges edges;
    };
    void place(const Entry& entry) const;

    QWidget* area_;
    QSize design_;
    std::vector<Entry> entries_;
};

Q_DECLARE_OPERATORS_FOR_FLAGS(EdgeLocks::Edges)
