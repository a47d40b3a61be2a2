// Locating the bundled artwork from the program's own location.
#include "assets.h"

#include <filesystem>
#include <system_error>

namespace w2cli {

namespace fs = std::filesystem;

std::string DefaultAssetFolder() {
  std::error_code ec;
  // The kernel's link to the running executable, whatever name or PATH entry started it.
  const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  if (!ec) {
    const fs::path installed =
        (exe.parent_path() / W2FORMS_ASSETS_FROM_BINDIR).lexically_normal();
    if (fs::is_regular_file(installed / "W2-CopyB.bmp", ec)) return installed.string();
  }
  return W2FORMS_SOURCE_ASSETS;
}

}  // namespace w2cli
