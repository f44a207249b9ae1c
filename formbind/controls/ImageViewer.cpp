#include "formbind/controls/ImageViewer.h"

#include <QPixmap>

namespace FormBind {

ImageViewer::ImageViewer(QWidget* parent) : QLabel(parent) { setAlignment(Qt::AlignCenter); }

void ImageViewer::setImage(const Picture& picture) {
    image_ = picture;
    setPixmap(picture ? QPixmap::fromImage(*picture) : QPixmap());
}

void ImageViewer::Event_Opening() {
    setEnabled(false);
    emit Opening();
}

}  // namespace FormBind
