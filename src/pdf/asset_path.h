// Where the form backgrounds are found in the asset folder.
#pragma once

#include <string>
#include <string_view>

namespace w2forms::pdf {

inline constexpr std::u16string_view CopyBFile = u"W2-CopyB.bmp";
inline constexpr std::u16string_view CopyCFile = u"W2-CopyC.bmp";
inline constexpr std::u16string_view Copy2File = u"W2-Copy2.bmp";

// The file name alone for an empty folder; folder + file name when the folder ends in a
// separator; otherwise folder + "/" + file name. Nothing else is normalised.
std::u16string JoinAssetPath(std::u16string_view folder, std::u16string_view fileName);

}  // namespace w2forms::pdf
