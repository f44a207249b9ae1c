#pragma once

#include <QLabel>
#include <functional>

// A label (text or picture) that tells its owner of every mouse press on it,
// the way a link or a clickable picture does.
class PressableLabel : public QLabel {
    Q_OBJECT
public:
    explicit PressableLabel(QWidget* parent = nullptr);

    // Called with the press position in the label's coordinates; true means the owner took the
    // press, false lets it pass on to the label's parent as well.
    std::function<bool(int x, int y)> MouseDown;

protected:
    void mousePressEvent(QMouseEvent* event) override;
};
