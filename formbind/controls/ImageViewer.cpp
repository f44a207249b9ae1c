#include "formbind/controls/ImageViewer.h"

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
    Event_DropObject(event->mimeData(), event->dropAction());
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

}  // namespace FormBind
