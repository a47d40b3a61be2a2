// Joining the asset folder and a background's file name.
#include "pdf/asset_path.h"

namespace w2forms::pdf {

std::u16string JoinAssetPath(std::u16string_view folder, std::u16string_view fileName) {
  std::u16string path(folder);
  if (!path.empty() && path.back() != u'/') path += u'/';
  path += fileName;
  return path;
}

}  // namespace w2forms::pdf
