// A small zip writer: entries stored without compression, in the order given (so that a
// format that wants one entry first, as OpenDocument's mimetype, gets it there).
#pragma once

#include <string>
#include <vector>

namespace w2cli {

struct ZipEntry {
  std::string name, data;
};

// The bytes of a zip archive holding the entries.
std::string Zip(const std::vector<ZipEntry>& entries);

}  // namespace w2cli
