#pragma once

#include "platform/Picture.h"

#include <QString>

// Pictures shipped in the resources folder, loaded by name on first use and
// shared for the rest of the run. A picture that cannot be loaded gives no
// picture (nullptr) and is tried again on the next call.
namespace PictureCache {

Picture named(const QString& name);
// How many times a picture file has been read; lets tests see the cache work.
int loadCount();
// Forgets every cached picture (tests only: the resources folder changed).
void clear();

}  // namespace PictureCache
