// The export names and imported DLL names of a 32-bit PE file, read from its bytes.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace w2win {

struct PeTables {
  uint16_t machine = 0;
  std::vector<std::string> exportNames;  // in the order of the name table
  std::vector<std::string> importedDlls;
};

// Nothing when the bytes are not a well-formed PE32 or PE32+ image; every offset is checked
// against the file before it is read.
std::optional<PeTables> ReadPeTables(const std::string& file);

}  // namespace w2win
