// Where the bundled form artwork lives when --assets is not given.
#pragma once

#include <string>

namespace w2cli {

// <prefix>/share/w2forms/assets beside the installed program when it is there, otherwise
// the source tree's assets folder (the program runs from its build folder).
std::string DefaultAssetFolder();

}  // namespace w2cli
