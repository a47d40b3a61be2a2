#include "windows/pe_tables.h"

namespace w2win {
namespace {

class Image {
 public:
  explicit Image(const std::string& bytes) : b_(bytes) {}

  bool Has(uint64_t offset, uint64_t size) const {
    return offset <= b_.size() && size <= b_.size() - offset;
  }
  uint32_t U16(uint64_t o) const { return Has(o, 2) ? Byte(o) | Byte(o + 1) << 8 : Bad(); }
  uint32_t U32(uint64_t o) const {
    return Has(o, 4) ? Byte(o) | Byte(o + 1) << 8 | Byte(o + 2) << 16 | Byte(o + 3) << 24
                     : Bad();
  }
  // A NUL-terminated name at a file offset; nothing past the end of the file.
  std::string Name(uint64_t o) const {
    std::string s;
    while (Has(o, 1) && b_[o] != 0 && s.size() < 512) s += b_[o++];
    if (!Has(o, 1)) Bad();
    return s;
  }
  bool ok() const { return ok_; }

  struct Section {
    uint32_t address, size, rawOffset, rawSize;
  };
  std::vector<Section> sections;

  // The file offset of a relative virtual address, through the section that holds it.
  uint64_t Offset(uint32_t rva) const {
    for (const Section& s : sections) {
      const uint32_t extent = s.size > s.rawSize ? s.size : s.rawSize;
      if (rva >= s.address && rva - s.address < extent) {
        if (rva - s.address >= s.rawSize) break;  // in memory only
        return uint64_t{s.rawOffset} + (rva - s.address);
      }
    }
    Bad();
    return b_.size();
  }

 private:
  uint32_t Byte(uint64_t o) const { return static_cast<uint8_t>(b_[o]); }
  uint32_t Bad() const {
    ok_ = false;
    return 0;
  }
  const std::string& b_;
  mutable bool ok_ = true;
};

}  // namespace

std::optional<PeTables> ReadPeTables(const std::string& file) {
  Image img(file);
  if (img.U16(0) != 0x5A4D) return std::nullopt;  // "MZ"
  const uint32_t pe = img.U32(0x3C);
  if (img.U32(pe) != 0x00004550) return std::nullopt;  // "PE\0\0"
  PeTables t;
  t.machine = static_cast<uint16_t>(img.U16(pe + 4));
  const uint32_t sectionCount = img.U16(pe + 6);
  const uint32_t optionalSize = img.U16(pe + 20);
  const uint64_t opt = uint64_t{pe} + 24;
  // PE32 (32-bit) or PE32+ (64-bit, whose 64-bit fields move the data directories 16 bytes).
  const uint16_t magic = static_cast<uint16_t>(img.U16(opt));
  if (magic != 0x10B && magic != 0x20B) return std::nullopt;
  const uint32_t directories = magic == 0x10B ? 96 : 112;
  if (optionalSize < directories + 2 * 8) return std::nullopt;
  const uint32_t directoryCount = img.U32(opt + directories - 4);
  if (directoryCount < 2 || directories + uint64_t{directoryCount} * 8 > optionalSize)
    return std::nullopt;
  const uint32_t exportRva = img.U32(opt + directories), importRva = img.U32(opt + directories + 8);
  const uint64_t sectionTable = opt + optionalSize;
  for (uint32_t i = 0; i < sectionCount; ++i) {
    const uint64_t s = sectionTable + uint64_t{i} * 40;
    img.sections.push_back({img.U32(s + 12), img.U32(s + 8), img.U32(s + 20), img.U32(s + 16)});
  }
  if (!img.ok()) return std::nullopt;

  if (exportRva != 0) {
    const uint64_t dir = img.Offset(exportRva);
    const uint32_t nameCount = img.U32(dir + 24);
    const uint64_t names = img.Offset(img.U32(dir + 32));
    if (!img.ok() || !img.Has(names, uint64_t{nameCount} * 4)) return std::nullopt;
    for (uint32_t i = 0; i < nameCount && img.ok(); ++i) {
      t.exportNames.push_back(img.Name(img.Offset(img.U32(names + uint64_t{i} * 4))));
    }
  }
  if (importRva != 0) {
    // Descriptors of 20 bytes, up to one that is all zero.
    for (uint64_t d = img.Offset(importRva); img.ok() && img.Has(d, 20); d += 20) {
      const uint32_t name = img.U32(d + 12);
      if (name == 0 && img.U32(d) == 0 && img.U32(d + 16) == 0) break;
      t.importedDlls.push_back(img.Name(img.Offset(name)));
      if (t.importedDlls.size() > 4096) return std::nullopt;
    }
  }
  if (!img.ok()) return std::nullopt;
  return t;
}

}  // namespace w2win
