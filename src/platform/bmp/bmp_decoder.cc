// Placeholder until the decoder lands.
#include "platform/bmp/bmp_decoder.h"

namespace w2forms::platform {

std::optional<Bitmap> DecodeBmp(std::span<const uint8_t>) { return std::nullopt; }

}  // namespace w2forms::platform
