#pragma once

#include "formbind/controls/BoundEntryControl.h"
#include "formbind/OpeningHandler.h"
#include "platform/ui/PictureCache.h"

#include <QLabel>

class QMimeData;

namespace FormBind {

// A picture bound to a blob column. The user sets it by dropping a picture or
// a JPEG file on it. It starts disabled.
// Offered by the module; no window of Vantrel uses it.
class ImageViewer : public QLabel, public BoundEntryControl, public OpeningHandler {
    Q_OBJECT
public:
    explicit ImageViewer(QWidget* parent = nullptr);

    // The picture that stands for the column's value, at its full size.
    Picture CurrentImage;

    // The picture on screen: the dropped one itself, or a copy of a loaded one scaled to the viewer.
    Picture Image() const { return image_; }
    void setImage(const Picture& picture);

    bool HasValue() const override { return bool(image_); }
    QWidget* widget() override { return this; }
    void ShowColumnValue(const DatabaseColumn* value) override;
    ControlValue ReadValue(const std::function<int()>& columnType) const override;
    bool ShowsValueAsText() const override { return false; }

    // A picture fitted into a box of the given size, keeping its proportions; none
    // when the picture or the box is empty.
    static Picture ScaleImageTo(const Picture& picture, int width, int height);
    void Event_Opening() override;
    // Takes the dropped item's picture, else the picture of its file, else none.
    void Event_DropObject(const QMimeData* item, Qt::DropAction action);

signals:
    void DropObject(const QMimeData* item, Qt::DropAction action);
    void Opening();

protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    Picture image_;
};

}  // namespace FormBind
