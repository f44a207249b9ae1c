#include "formbind/controls/ImageViewer.h"
#include <QPainter>
#include "platform/db/DatabaseColumn.h"
#include "platform/ui/HandlerBoundary.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QMimeDatabase>
#include <QPixmap>
#include <QUrl>

namespace FormBind {

namespace {

// The local file a drag carries first; only the first item of a drag counts.
QString droppedFile(const QMimeData& item) {
    const QList<QUrl> urls = item.urls();
    return urls.isEmpty() || !urls.first().isLocalFile() ? QString() : urls.first().toLocalFile();
}

bool isJpegFile(const QString& path) {
    return !path.isEmpty() && QMimeDatabase().mimeTypeForFile(path).inherits(QStringLiteral("image/jpeg"));
}

}  // namespace

ImageViewer::ImageViewer(QWidget* parent) : QLabel(parent) { setAlignment(Qt::AlignCenter); }

void ImageViewer::setImage(const Picture& picture) {
    image_ = picture;
    setPixmap(picture ? QPixmap::fromImage(*picture) : QPixmap());
}

void ImageViewer::Event_Opening() {
    setEnabled(false);
    // Pictures and JPEG files may be dropped on it from now on.
    setAcceptDrops(true);
    emit Opening();
}

void ImageViewer::dragEnterEvent(QDragEnterEvent* event) {
    if (event->mimeData()->hasImage() || isJpegFile(droppedFile(*event->mimeData())))
        event->acceptProposedAction();
}

void ImageViewer::dropEvent(QDropEvent* event) {
    ui::atHandlerBoundary([&] { Event_DropObject(event->mimeData(), event->dropAction()); });
    event->acceptProposedAction();
}

void ImageViewer::Event_DropObject(const QMimeData* item, Qt::DropAction action) {
    // A picture in the item wins over a file; an item with neither, or a file that
    // holds no readable picture, leaves the viewer empty.
    QImage dropped;
    if (item->hasImage()) {
        dropped = qvariant_cast<QImage>(item->imageData());
    } else if (const QString file = droppedFile(*item); !file.isEmpty()) {
        dropped.load(file);
    }
    const Picture picture = dropped.isNull() ? nullptr : std::make_shared<const QImage>(std::move(dropped));
    CurrentImage = picture;
    // Shown as dropped, at its own size: the very picture that will be stored.
    setImage(picture);
    emit DropObject(item, action);
    notifyRowChange();
}

void ImageViewer::ShowColumnValue(const DatabaseColumn* value) {
    const Picture picture = value ? value->PictureValue() : nullptr;
    CurrentImage = picture;
    setImage(picture ? ScaleImageTo(picture, int(width() * 0.9), int(height() * 0.9)) : nullptr);
}

ControlValue ImageViewer::ReadValue(const std::function<int()>&) const {
    if (!CurrentImage) return ControlValue::plain(QVariant());
    return {ControlValue::PictureValue, {}, CurrentImage};
}

Picture ImageViewer::ScaleImageTo(const Picture& picture, int width, int height) {
    if (!picture || picture->isNull() || width <= 0 || height <= 0) return nullptr;
    const double byWidth = double(width) / picture->width();
    const double byHeight = double(height) / picture->height();
    const double factor = byHeight > byWidth ? byWidth : byHeight;
    const int scaledWidth = int(picture->width() * factor);
    const int scaledHeight = int(picture->height() * factor);
    if (scaledWidth <= 0 || scaledHeight <= 0) return nullptr;
    QImage scaled(scaledWidth, scaledHeight, QImage::Format_ARGB32_Premultiplied);
    scaled.fill(Qt::transparent);
    QPainter painter(&scaled);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(QRect(0, 0, scaledWidth, scaledHeight), *picture);
    painter.end();
    return std::make_shared<const QImage>(std::move(scaled));
}

}  // namespace FormBind
