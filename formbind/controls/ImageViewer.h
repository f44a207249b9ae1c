#pragma once

#include "formbind/controls/BoundEntryControl.h"
#include "formbind/controls/OpeningHandler.h"
#include "platform/ui/PictureCache.h"

#include <QLabel>

namespace FormBind {

// A picture bound to a blob column; it shows a scaled copy of the picture it
// holds. It starts disabled.
class ImageViewer : public QLabel, public BoundEntryControl, public OpeningHandler {
    Q_OBJECT
public:
    explicit ImageViewer(QWidget* parent = nullptr);

    // The picture as stored, unscaled.
    Picture CurrentImage;

    Picture Image() const { return image_; }
    void setImage(const Picture& picture);

    bool HasValue() const override { return bool(image_); }
    QWidget* widget() override { return this; }
    void Event_Opening() override;

signals:
    void Opening();

private:
    Picture image_;
};

}  // namespace FormBind
