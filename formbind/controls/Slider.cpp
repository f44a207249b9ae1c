#include "formbind/controls/Slider.h"

namespace FormBind {

Slider::Slider(QWidget* parent) : QSlider(Qt::Horizontal, parent) {
    connect(this, &QSlider::valueChanged, this, &Slider::Event_ValueChanged);
}

void Slider::Event_Opening() {
    setEnabled(false);
    emit Opening();
}

void Slider::Event_ValueChanged() {
    emit ValueChanged();
    notifyRowChange();
}

}  // namespace FormBind
