#pragma once

#include <QImage>
#include <memory>

// A picture shared by everyone who shows or stores it; nullptr is no picture.
using Picture = std::shared_ptr<const QImage>;
