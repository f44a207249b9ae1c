#pragma once

#include <QObject>

// While it lives, the user's input to the application goes nowhere: clicks, keys, wheel,
// touch, tablet and drag-and-drop events are dropped, not kept for later. Repaints, timers
// and everything else go on, so a window stays painted while it works behind its overlay.
class InputBlock : public QObject {
public:
    explicit InputBlock(QObject* parent = nullptr);
    ~InputBlock() override;
    InputBlock(const InputBlock&) = delete;
    InputBlock& operator=(const InputBlock&) = delete;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};
