#pragma once

#include "platform/ui/PictureCache.h"

// The pictures that ship with the program, each loaded once by its name and shared.
namespace Pictures {

Picture DonatePayPal();
Picture backicon();
Picture doneicon();
Picture editicon();
Picture plusicon();
Picture undoicon();
Picture minusicon();
Picture fitness200();

}  // namespace Pictures
