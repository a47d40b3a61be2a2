// Zip entries indexed from the central directory and inflated through minizip's unzip API.
#include "formats/package/zip_archive.h"

#include <minizip/unzip.h>
#if W2FORMS_USE_ISAL
#include <isa-l/igzip_lib.h>
#endif

#include <algorithm>
#include <cstring>
#include <new>
#include <vector>

#include "formats/signatures.h"
#include "formats/text/ascii.h"

namespace w2forms::formats::package {
namespace {

unzFile Unz(void* p) { return static_cast<unzFile>(p); }

// Part names are compared without regard to ASCII case (OPC part names are
// case-insensitive); a few writers store Windows separators.
std::string FoldPartName(std::string_view name) {
  if (!name.empty() && name.front() == '/') name.remove_prefix(1);
  std::string key(name);
  for (char& c : key) {
    if (c == '\\') c = '/';
    c = static_cast<char>(text::AsciiLower(static_cast<unsigned char>(c)));
  }
  return key;
}

}  // namespace

#if W2FORMS_USE_ISAL
// ISA-L's state is some 85 KB (its output window and decoding tables inline), so it is
// allocated once for the part, together with the buffer of raw bytes it is fed from. Those
// are read from the source directly, where minizip has found them: through minizip's raw
// mode each byte would be copied once more and run through a CRC that nothing checks.
struct PartReader::Inflater {
  // minizip reads a part in blocks of UNZ_BUFSIZE (16 KB) from its start and fails at the
  // first that the file cuts short; the input holds four of them, so that ISA-L, which
  // keeps its window in a buffer of its own between calls, is called less often.
  static constexpr size_t kBlockBytes = 16 * 1024;
  static constexpr size_t kInputBytes = 4 * kBlockBytes;
  inflate_state state;
  uint32_t crc;               // what the central directory says the part's CRC-32 is
  uint64_t rawAt = 0;         // where the part's next raw bytes lie in the source
  uint64_t rawLeft = 0;       // how many of them the central directory still declares
  bool cutShort = false;      // the file ended inside the raw bytes: the next read fails
  unsigned char input[kInputBytes];
};
#else
struct PartReader::Inflater {};
#endif

void PartReader::InflaterFree::operator()(Inflater* inflater) const { delete inflater; }

// Where minizip reads: the package's source and minizip's position in it.
struct ZipArchive::Cursor {
  std::unique_ptr<ByteSource> source;
  uint64_t pos = 0;
  bool failed = false;  // a read of the source failed: minizip sees the end and an error

  static voidpf Open(voidpf opaque, const void*, int mode) {
    return (mode & ZLIB_FILEFUNC_MODE_WRITE) ? nullptr : opaque;
  }
  // minizip reads the fields of every directory record a byte or two at a time, so small
  // reads come from a window read ahead: a directory of 65,535 entries is otherwise millions
  // of reads of the file. A page is window enough for that (inflating reads 16 KB at a time,
  // past the window), and a small block keeps a host that loads and frees the DLL many
  // times from growing: under a Windows heap a large block freed in every call leaves a
  // hole that the loader's own blocks split, and the next call's block no longer fits.
  static constexpr size_t WindowBytes = 4 * 1024;
  std::vector<uint8_t> window;
  uint64_t windowStart = 0;
  bool windowEnds = false;  // the window runs to the end of the source

  static uLong ReadFn(voidpf, voidpf stream, void* buf, uLong size) {
    auto* c = static_cast<Cursor*>(stream);
    if (size < WindowBytes / 4) {
      // Refilled when the read does not lie wholly inside the window, unless the window
      // already runs to the end of the source.
      const bool inside = c->pos >= c->windowStart && c->pos - c->windowStart <= c->window.size() &&
                          (c->window.size() - (c->pos - c->windowStart) >= size ||
                           c->windowEnds);
      if (!inside) {
        c->window.resize(WindowBytes);
        const std::optional<size_t> got = c->source->ReadAt(c->pos, c->window.data(), WindowBytes);
        if (!got) {
          c->window.clear();
          c->windowEnds = false;
          c->failed = true;
          return 0;
        }
        c->window.resize(*got);
        c->windowStart = c->pos;
        c->windowEnds = *got < WindowBytes;
      }
      const size_t at = static_cast<size_t>(c->pos - c->windowStart);
      const size_t n = std::min<size_t>(size, c->window.size() - at);
      if (n) std::memcpy(buf, c->window.data() + at, n);
      c->pos += n;
      return static_cast<uLong>(n);
    }
    const std::optional<size_t> n = c->source->ReadAt(c->pos, buf, size);
    if (!n) {
      c->failed = true;
      return 0;
    }
    c->pos += *n;
    return static_cast<uLong>(*n);
  }
  static uLong WriteFn(voidpf, voidpf, const void*, uLong) { return 0; }
  static ZPOS64_T Tell(voidpf, voidpf stream) { return static_cast<Cursor*>(stream)->pos; }
  static long Seek(voidpf, voidpf stream, ZPOS64_T offset, int origin) {
    auto* c = static_cast<Cursor*>(stream);
    const uint64_t size = c->source->size();
    uint64_t base = 0;
    switch (origin) {
      case ZLIB_FILEFUNC_SEEK_SET: base = 0; break;
      case ZLIB_FILEFUNC_SEEK_CUR: base = c->pos; break;
      case ZLIB_FILEFUNC_SEEK_END: base = size; break;
      default: return -1;
    }
    if (offset > size || base > size - offset) return -1;
    c->pos = base + offset;
    return 0;
  }
  static int Close(voidpf, voidpf) { return 0; }
  static int Error(voidpf, voidpf stream) { return static_cast<Cursor*>(stream)->failed ? 1 : 0; }
};

ZipArchive::ZipArchive(void* unz, std::unique_ptr<Cursor> cursor, const PackageLimits& limits)
    : unz_(unz), cursor_(std::move(cursor)), limits_(limits) {}

ZipArchive::ZipArchive(ZipArchive&& other) noexcept
    : unz_(other.unz_),
      cursor_(std::move(other.cursor_)),
      limits_(other.limits_),
      entries_(std::move(other.entries_)),
      inflated_(other.inflated_),
      partOpen_(other.partOpen_) {
  other.unz_ = nullptr;
}

ZipArchive::~ZipArchive() {
  if (unz_) unzClose(Unz(unz_));
}

Result<ZipArchive, PackageError> ZipArchive::Open(std::unique_ptr<ByteSource> source,
                                               const PackageLimits& limits) {
  uint8_t head[sizeof ZipSignature] = {};
  const std::optional<size_t> got = source->ReadAt(0, head, sizeof head);
  if (!got) return Fail(MakePackageError(PackageErrorCode::CannotOpen));
  const bool startsAsZip = StartsWithZip(std::span<const uint8_t>(head, *got));

  auto cursor = std::make_unique<Cursor>();
  cursor->source = std::move(source);
  zlib_filefunc64_def io{};
  io.zopen64_file = &Cursor::Open;
  io.zread_file = &Cursor::ReadFn;
  io.zwrite_file = &Cursor::WriteFn;
  io.ztell64_file = &Cursor::Tell;
  io.zseek64_file = &Cursor::Seek;
  io.zclose_file = &Cursor::Close;
  io.zerror_file = &Cursor::Error;
  io.opaque = cursor.get();
  unzFile unz = unzOpen2_64("", &io);
  if (!unz) {
    return Fail(MakePackageError(startsAsZip ? PackageErrorCode::DamagedZip : PackageErrorCode::NotWorkbook));
  }
  return Index(ZipArchive(unz, std::move(cursor), limits));
}

Result<ZipArchive, PackageError> ZipArchive::Index(ZipArchive archive) {
  unzFile unz = Unz(archive.unz_);
  unz_global_info64 global{};
  if (unzGetGlobalInfo64(unz, &global) != UNZ_OK)
    return Fail(MakePackageError(PackageErrorCode::NotWorkbook));
  if (global.number_entry > kMaxZipEntries) return Fail(MakePackageError(PackageErrorCode::TooLarge));

  // A part name is rarely longer than a few dozen bytes, so the buffer starts small and
  // grows to a longer name's size (at most 65,535: the name field is 16 bits long) when one
  // comes. A 64 KB block allocated and freed by every open would be needless work, and
  // under a Windows heap it is a hole that a DLL loaded and freed many times by one host
  // keeps growing past.
  std::vector<char> name(256);
  int status = unzGoToFirstFile(unz);
  while (status == UNZ_OK) {
    if (archive.entries_.size() >= kMaxZipEntries)
      return Fail(MakePackageError(PackageErrorCode::TooLarge));
    unz_file_info64 info{};
    if (unzGetCurrentFileInfo64(unz, &info, name.data(), static_cast<uLong>(name.size()),
                                nullptr, 0, nullptr, 0) != UNZ_OK)
      return Fail(MakePackageError(PackageErrorCode::DamagedZip));
    if (info.size_filename > name.size()) {
      name.resize(info.size_filename);
      if (unzGetCurrentFileInfo64(unz, &info, name.data(), static_cast<uLong>(name.size()),
                                  nullptr, 0, nullptr, 0) != UNZ_OK)
        return Fail(MakePackageError(PackageErrorCode::DamagedZip));
    }
    unz64_file_pos pos{};
    if (unzGetFilePos64(unz, &pos) != UNZ_OK)
      return Fail(MakePackageError(PackageErrorCode::DamagedZip));
    const std::string_view stored(name.data(), std::min<size_t>(info.size_filename, name.size()));
    ZipEntry entry{std::string(stored.substr(!stored.empty() && stored[0] == '/')),
                   FoldPartName(stored), info.uncompressed_size, pos.pos_in_zip_directory,
                   pos.num_of_file};
    archive.entries_.push_back(std::move(entry));
    status = unzGoToNextFile(unz);
    // minizip takes an entry count of 0xFFFF as "not known" (a writer may put it there for
    // 65,535 entries or more without a ZIP64 record) and reads on until an entry does not
    // parse: past the last one, into the end record. The count cannot say more, so there
    // the list has ended.
    if (status != UNZ_OK && global.number_entry == 0xFFFF && archive.entries_.size() >= 0xFFFF)
      status = UNZ_END_OF_LIST_OF_FILE;
  }
  if (status != UNZ_END_OF_LIST_OF_FILE) return Fail(MakePackageError(PackageErrorCode::DamagedZip));

  std::sort(archive.entries_.begin(), archive.entries_.end(),
            [](const ZipEntry& a, const ZipEntry& b) { return a.key < b.key; });
  // A package never holds a part twice; which copy to believe is not ours to guess.
  for (size_t i = 1; i < archive.entries_.size(); ++i) {
    if (archive.entries_[i].key == archive.entries_[i - 1].key)
      return Fail(MakePackageError(PackageErrorCode::DamagedPart, archive.entries_[i].name));
  }
  return archive;
}

const ZipEntry* ZipArchive::Find(std::string_view partName) const {
  const std::string key = FoldPartName(partName);
  auto it = std::lower_bound(entries_.begin(), entries_.end(), key,
                             [](const ZipEntry& e, const std::string& k) { return e.key < k; });
  return it != entries_.end() && it->key == key ? &*it : nullptr;
}

Result<PartReader, PackageError> ZipArchive::Open(const ZipEntry& entry) {
  if (entry.size > limits_.partBytes || entry.size > limits_.totalBytes - std::min(inflated_, limits_.totalBytes))
    return Fail(MakePackageError(PackageErrorCode::TooLarge, entry.name));
  if (partOpen_) return Fail(MakePackageError(PackageErrorCode::DamagedPart, entry.name));
  unzFile unz = Unz(unz_);
  unz64_file_pos pos{entry.directoryPos, entry.entryNumber};
  if (unzGoToFilePos64(unz, &pos) != UNZ_OK) return Fail(MakePackageError(PackageErrorCode::DamagedPart, entry.name));
  PartReader reader(this, &entry);
#if W2FORMS_USE_ISAL
  unz_file_info64 info{};
  if (unzGetCurrentFileInfo64(unz, &info, nullptr, 0, nullptr, 0, nullptr, 0) != UNZ_OK)
    return Fail(MakePackageError(PackageErrorCode::DamagedPart, entry.name));
  if (info.compression_method == Z_DEFLATED) {
    reader.inflater_.reset(new (std::nothrow) PartReader::Inflater);
    if (!reader.inflater_) return Fail(MakePackageError(PackageErrorCode::OutOfMemory));
    isal_inflate_init(&reader.inflater_->state);
    // The CRC-32 of the inflated bytes, the one zip keeps, without a gzip header to read.
    reader.inflater_->state.crc_flag = ISAL_GZIP_NO_HDR;
    reader.inflater_->crc = static_cast<uint32_t>(info.crc);
  }
#endif
  // minizip answers a failed allocation of its buffers with UNZ_INTERNALERROR, and passes on
  // zlib's Z_MEM_ERROR from inflateInit2: memory ran short, the part may well be sound. In
  // raw mode it checks the local header as it does otherwise, and says where the bytes start.
  int method = 0, level = 0;
  const int opened = reader.inflater_ ? unzOpenCurrentFile2(unz, &method, &level, /*raw=*/1)
                                      : unzOpenCurrentFile(unz);
  if (opened == UNZ_INTERNALERROR || opened == Z_MEM_ERROR) return Fail(MakePackageError(PackageErrorCode::OutOfMemory));
  if (opened != UNZ_OK) return Fail(MakePackageError(PackageErrorCode::DamagedPart, entry.name));
#if W2FORMS_USE_ISAL
  if (reader.inflater_) {
    reader.inflater_->rawAt = unzGetCurrentFileZStreamPos64(unz);
    reader.inflater_->rawLeft = info.compressed_size;
    reader.inflater_->state.next_in = reader.inflater_->input;
  }
#endif
  reader.open_ = true;
  partOpen_ = true;
  return reader;
}

PartReader::PartReader(PartReader&& other) noexcept
    : archive_(other.archive_),
      entry_(other.entry_),
      produced_(other.produced_),
      open_(other.open_),
      inflater_(std::move(other.inflater_)),
      error_(std::move(other.error_)) {
  other.open_ = false;
}

PartReader::~PartReader() {
  if (open_) {
    unzCloseCurrentFile(Unz(archive_->unz_));
    archive_->partOpen_ = false;
  }
}

long PartReader::Read(char* buffer, size_t capacity) {
  if (!open_) return -1;
  // minizip stops at the declared size by itself; the caps are enforced here as well, on
  // the bytes really produced, so that no declaration can carry a part past them.
  const PackageLimits& limits = archive_->limits_;
  const uint64_t allowed = std::min(limits.partBytes, entry_->size);
  const uint64_t chunk = std::min<uint64_t>(capacity, 1u << 30);
  const long n = inflater_ ? Inflate(buffer, static_cast<size_t>(chunk))
                           : unzReadCurrentFile(Unz(archive_->unz_), buffer, static_cast<unsigned>(chunk));
  if (n < 0) {
    // inflate allocates its window at the first bytes it inflates.
    error_ = n == Z_MEM_ERROR ? MakePackageError(PackageErrorCode::OutOfMemory)
                              : MakePackageError(PackageErrorCode::DamagedPart, entry_->name);
    return -1;
  }
  produced_ += static_cast<uint64_t>(n);
  archive_->inflated_ += static_cast<uint64_t>(n);
  if (produced_ > allowed || archive_->inflated_ > limits.totalBytes) {
    error_ = MakePackageError(
        produced_ > entry_->size ? PackageErrorCode::DamagedPart : PackageErrorCode::TooLarge,
        entry_->name);
    return -1;
  }
  return n;
}

std::optional<PackageError> PartReader::Finish() {
  if (!open_) return error_;
  open_ = false;
  archive_->partOpen_ = false;
  // unzCloseCurrentFile reports a CRC mismatch once the part was read to its end (in raw
  // mode it checks none, and the inflater's CRC is compared instead).
  const int status = unzCloseCurrentFile(Unz(archive_->unz_));
  if (status != UNZ_OK || produced_ != entry_->size || !CrcMatches())
    return MakePackageError(PackageErrorCode::DamagedPart, entry_->name);
  return std::nullopt;
}

#if W2FORMS_USE_ISAL
// As unzReadCurrentFile answers: never past the declared size (0 there, as at the stream's
// end), and -1 for deflate data that is damaged or ends before its final block, without the
// bytes inflated in that call, as minizip drops them.
long PartReader::Inflate(char* buffer, size_t capacity) {
  Inflater& in = *inflater_;
  inflate_state& st = in.state;
  const uint64_t room = std::min<uint64_t>(capacity, entry_->size - std::min(produced_, entry_->size));
  if (room == 0 || st.block_state == ISAL_BLOCK_FINISH) return 0;
  st.next_out = reinterpret_cast<uint8_t*>(buffer);
  st.avail_out = static_cast<uint32_t>(room);  // at most the 1 GiB chunk Read allows
  while (st.avail_out > 0 && st.block_state != ISAL_BLOCK_FINISH) {
    if (st.avail_in == 0 && in.rawLeft > 0) {
      if (in.cutShort) return UNZ_ERRNO;
      const size_t want = static_cast<size_t>(std::min<uint64_t>(in.rawLeft, Inflater::kInputBytes));
      const std::optional<size_t> got = archive_->cursor_->source->ReadAt(in.rawAt, in.input, want);
      if (!got) return UNZ_ERRNO;  // the file could not be read
      size_t usable = std::min(*got, want);
      if (usable < want) {
        // Only the blocks minizip would have read whole before the one cut short.
        usable -= usable % Inflater::kBlockBytes;
        in.cutShort = true;
        if (usable == 0) return UNZ_ERRNO;
      }
      in.rawAt += usable;
      in.rawLeft -= usable;
      st.next_in = in.input;
      st.avail_in = static_cast<uint32_t>(usable);
    }
    const uint32_t inBefore = st.avail_in, outBefore = st.avail_out;
    const isal_block_state stateBefore = st.block_state;
    if (isal_inflate(&st) < 0) return Z_DATA_ERROR;
    // No byte taken, none given and the block where it was: the raw bytes have run out
    // inside the stream (or ISA-L can go no further on them).
    if (st.avail_in == inBefore && st.avail_out == outBefore && st.block_state == stateBefore &&
        st.block_state != ISAL_BLOCK_FINISH)
      return Z_DATA_ERROR;
  }
  return static_cast<long>(room - st.avail_out);
}

bool PartReader::CrcMatches() const { return !inflater_ || inflater_->state.crc == inflater_->crc; }
#else
long PartReader::Inflate(char*, size_t) { return Z_DATA_ERROR; }
bool PartReader::CrcMatches() const { return true; }
#endif

}  // namespace w2forms::formats::package
