// Small zips built in a test, each showing one fault of a package, written with minizip's
// zip API so that the container itself is a real one.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>

namespace w2test {

// Part name to content.
using Parts = std::map<std::string, std::string>;

struct RawPart {
  std::string name;
  std::string content;      // deflated as it is
  uint64_t declaredSize;    // what the central directory and local header claim
  // The bytes written for the part in place of content deflated (a damaged or cut stream, or
  // a stored part's bytes); the CRC is still content's.
  std::optional<std::string> data = std::nullopt;
  bool stored = false;      // method 0: no compression
  uint32_t crcFlip = 0;     // bits flipped in the CRC written
};

// content as raw deflate data: a complete stream, or one that stops after a full flush with
// no final block, for a test to append blocks of its own.
std::string RawDeflate(const std::string& content, bool final = true);

// The zip file's bytes. A raw part is stored with its deflated content but a size of the
// test's choosing, as a zip bomb or a lying header would be.
std::string BuildZip(const Parts& parts, const RawPart* raw = nullptr);
// The same, after an OpenDocument package's first entry: "mimetype", stored, holding the type.
std::string BuildOpenDocument(const std::string& mimetype, const Parts& parts,
                              const RawPart* raw = nullptr);

// A complete transitional workbook with one sheet ("Sheet1") holding `sheetData` (the
// children of <sheetData>) and the given shared string items (the children of <sst>).
Parts MinimalWorkbook(const std::string& sheetData, const std::string& sharedStrings = "");

}  // namespace w2test
