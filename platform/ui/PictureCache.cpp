/*
 * Loads PNG files from the resources folder by name into a process-wide hash and hands out the
 * same shared image on later calls.
 */
#include "platform/ui/PictureCache.h"

#include "platform/ResourcesFolder.h"

#include <QDir>
#include <QHash>

namespace PictureCache {

namespace {
QHash<QString, Picture>& cache() {
    static QHash<QString, Picture> pictures;
    return pictures;
}
// Counts only file reads, not cache hits; clear() leaves it as it is.
int loads = 0;
}  // namespace

Picture named(const QString& name) {
    if (auto found = cache().constFind(name); found != cache().constEnd()) return *found;
    ++loads;
    // For example, the name "logo" reads "logo.png" in the resources folder.
    QImage image(QDir(ResourcesFolder::path()).filePath(name + QStringLiteral(".png")));
    if (image.isNull()) return nullptr;
    auto picture = std::make_shared<const QImage>(std::move(image));
    cache().insert(name, picture);
    return picture;
}

int loadCount() { return loads; }

void clear() { cache().clear(); }

}  // namespace PictureCache
