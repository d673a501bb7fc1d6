#pragma once

#include <optional>
#include <string>

#include "platform/presenter_picture.h"

namespace korval {

// The picture as one sixel image (DCS ... ST) with its own palette, pixel for pixel; nullopt
// when the build has no sixel support or the encoder fails.
std::optional<std::string> EncodeSixel(const IndexedPicture& picture);

}  // namespace korval
