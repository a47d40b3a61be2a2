// The zip container of an Office Open XML package, read with minizip from a ByteSource: an index of its
// entries from the central directory, and each part inflated as a stream under the caps.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "formats/byte_source.h"
#include "formats/package/package_error.h"
#include "formats/package/package_limits.h"
#include "formats/result.h"

namespace w2forms::formats::package {

struct ZipEntry {
  std::string name;      // the part name as stored, without a leading "/"
  std::string key;       // the name folded to ASCII lower case, for lookup
  uint64_t size;         // uncompressed size, as the central directory declares it
  uint64_t directoryPos; // where minizip finds the entry again
  uint64_t entryNumber;
};

class ZipArchive;

// One part being inflated. Read gives at most the declared size and never more than the
// caps allow; Finish checks the CRC once the part has been read to its end. A deflated part
// is inflated by ISA-L in a build that has it (W2FORMS_USE_ISAL), fed the raw bytes that
// minizip reads; any other part, and every part in a build without it, by minizip and zlib.
// Either way a part fails with the same error at the same call.
class PartReader {
 public:
  PartReader(PartReader&& other) noexcept;
  PartReader& operator=(PartReader&&) = delete;
  ~PartReader();

  // Up to `capacity` bytes into `buffer`; 0 at the end of the part; -1 on failure (see error).
  long Read(char* buffer, size_t capacity);
  // After Read gave 0: nothing when the part inflated whole and intact.
  std::optional<PackageError> Finish();
  const PackageError& error() const { return error_; }

 private:
  friend class ZipArchive;
  struct Inflater;  // ISA-L's state for a deflated part, with its input; null otherwise
  struct InflaterFree {
    void operator()(Inflater* inflater) const;
  };
  PartReader(ZipArchive* archive, const ZipEntry* entry) : archive_(archive), entry_(entry) {}
  long Inflate(char* buffer, size_t capacity);
  bool CrcMatches() const;

  ZipArchive* archive_;
  const ZipEntry* entry_;
  uint64_t produced_ = 0;
  bool open_ = false;
  std::unique_ptr<Inflater, InflaterFree> inflater_;
  PackageError error_{PackageErrorCode::DamagedPart, {}};
};

class ZipArchive {
 public:
  // The zip read from source, which the archive keeps. A source that starts as a zip but
  // whose directory cannot be read is DamagedZip, any other that is no zip NotWorkbook; one
  // whose first bytes cannot be read is CannotOpen.
  static Result<ZipArchive, PackageError> Open(std::unique_ptr<ByteSource> source,
                                            const PackageLimits& limits);

  ZipArchive(ZipArchive&& other) noexcept;
  ZipArchive& operator=(ZipArchive&&) = delete;
  ~ZipArchive();

  // The entry of a part name; part names compare without regard to ASCII case.
  const ZipEntry* Find(std::string_view partName) const;
  // Starts inflating a part: refused (TooLarge) when its declared size passes the part
  // cap, or would take the archive's running total past the total cap.
  Result<PartReader, PackageError> Open(const ZipEntry& entry);

  const PackageLimits& limits() const { return limits_; }

 private:
  friend class PartReader;
  struct Cursor;
  ZipArchive(void* unz, std::unique_ptr<Cursor> cursor, const PackageLimits& limits);
  static Result<ZipArchive, PackageError> Index(ZipArchive archive);

  void* unz_;                       // minizip's unzFile
  std::unique_ptr<Cursor> cursor_;  // the source and minizip's position in it
  PackageLimits limits_;
  std::vector<ZipEntry> entries_;   // sorted by key
  uint64_t inflated_ = 0;           // bytes produced by every part read so far
  bool partOpen_ = false;
};

}  // namespace w2forms::formats::package
