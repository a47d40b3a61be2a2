// The form backgrounds: a bitmap file reduced to black and white, as a 1-bit gray image.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include <hpdf.h>

#include "platform/bitmap_file.h"

namespace w2forms::pdf {

// libHaru takes an image's size as a signed 32-bit count of bytes.
inline constexpr uint64_t MaxRasterBytes = INT32_MAX;

// Rows of (width + 7) / 8 bytes, top row first, the leftmost pixel in the high bit; 1 is
// white, 0 black. A pixel is white when the average of its blue, green and red, the
// remainder dropped, is above 128. The bits past the last pixel of a row are 0.
// The raster must be at most MaxRasterBytes long.
// A 1-bit bitmap (bitmap.oneBit) goes straight to the raster: the rule above decides each of
// its two palette colours once, and every pixel takes its entry's colour. Either way the
// raster is the one its colours would give.
std::vector<uint8_t> ThresholdToRaster(const platform::BitmapPixels& bitmap);

// The bitmap at path as a DeviceGray image of 1 bit a pixel owned by the document, or null
// when the file cannot be read or decoded, has no pixels, is too large for libHaru, or
// libHaru refuses it. Writes no message; the caller reports the failure. Throws
// std::bad_alloc when the memory that libHaru needs to store the image is not there.
// A bitmap is decoded and encoded once a process for each path, size and modification time;
// every later document gets a copy of the image object libHaru made (the same dictionary, the
// same encoded bytes). A few such images are kept, safe to share between threads, and
// released when the library is unloaded.
HPDF_Image LoadBackgroundImage(HPDF_Doc document, std::u16string_view path);

// Drops every image kept, so that the next load of each path decodes its file again.
void ForgetEncodedBackgrounds();

}  // namespace w2forms::pdf
