// Loading a background bitmap into the document.
#include "pdf/background_image.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cstdint>
#include <cstring>
#include <list>
#include <memory>
#include <mutex>
#include <new>
#include <string>
#include <utility>
#include <variant>

#include <hpdf_doc.h>
#include <hpdf_error.h>
#include <hpdf_mmgr.h>
#include <hpdf_objects.h>
#include <hpdf_streams.h>

#include "platform/files.h"

namespace w2forms::pdf {
namespace {

uint64_t RowBytes(uint32_t width) { return (uint64_t{width} + 7) / 8; }

bool IsWhite(unsigned blue, unsigned green, unsigned red) { return (blue + green + red) / 3 > 128; }

// Each stored byte maps to its raster byte through the two entries' colours: the bits of
// index 1 are white when entry 1 is, those of index 0 when entry 0 is.
// The raster is the stored bits themselves where index 1 is the white one, as it is in a
// bitmap saved black on white, and then only each row's last byte changes.
std::vector<uint8_t> OneBitToRaster(const platform::BitmapPixels& bitmap,
                                    std::vector<uint8_t> raster) {
  const size_t rowBytes = static_cast<size_t>(RowBytes(bitmap.width));
  const auto white = [&](int i) {
    const auto& c = bitmap.palette[static_cast<size_t>(i)];
    return IsWhite(c[0], c[1], c[2]);
  };
  const uint8_t whereOne = white(1) ? 0xFF : 0x00, whereZero = white(0) ? 0xFF : 0x00;
  // The bits past the last pixel of a row stay 0.
  const unsigned tail = bitmap.width % 8;
  const uint8_t lastMask = tail == 0 ? 0xFF : static_cast<uint8_t>(0xFF00u >> tail);
  const bool asStored = whereOne == 0xFF && whereZero == 0x00;
  for (size_t at = 0; at < raster.size(); at += rowBytes) {
    for (size_t i = 0; !asStored && i < rowBytes; ++i) {
      const uint8_t b = raster[at + i];
      raster[at + i] = static_cast<uint8_t>((b & whereOne) | (~b & whereZero));
    }
    raster[at + rowBytes - 1] &= lastMask;
  }
  return raster;
}

// libHaru stores a 1-bit image CCITT Group 4 encoded, and when one of the allocations of
// that encoding fails it goes on with a null image and crashes (libHaru 2.3.0,
// HPDF_Image_LoadRaw1BitImageFromMem). So the memory the load needs is made sure of first.
// The encoder's own buffers: a 16 KB output buffer, two run arrays of 2 * (width rounded up
// to 32) + 3 entries of 4 bytes each, and one reference line.
uint64_t EncoderBytes(uint32_t width, uint64_t rowBytes) {
  const uint64_t runs = 2 * ((uint64_t{width} + 31) / 32 * 32) + 3;
  return 16 * 1024 + 2 * runs * 4 + rowBytes;
}

// The number of 1 bits of each byte value. A table, since without the POPCNT instruction the
// compiler's popcount is a library call for every byte of every background.
constexpr auto BitsSet = [] {
  std::array<uint8_t, 256> table{};
  for (unsigned v = 1; v < 256; ++v) table[v] = static_cast<uint8_t>(table[v >> 1] + (v & 1));
  return table;
}();

// The encoded image: every changing pixel of a row, and every one of the row above, is coded
// at most once, by a mode code and, in horizontal mode, a run length; neither is longer
// than 26 bits, and each row adds two changing elements at its ends.
// The same bound with every pixel changing, which needs no reading of the raster: a form
// background's is some 16 MB, taken and given back untouched, where memory is not short.
uint64_t MostEncodedBytes(uint64_t rowBytes, uint32_t height) {
  return (2 * (rowBytes * 8 + 1) * height + 4 * uint64_t{height}) * 26 / 8;
}

uint64_t EncodedBytesBound(const std::vector<uint8_t>& raster, uint64_t rowBytes, uint32_t height) {
  uint64_t changes = 0;
  for (uint32_t y = 0; y < height; ++y) {
    const uint8_t* row = raster.data() + y * rowBytes;
    unsigned previous = 1;  // a row starts white
    for (uint64_t i = 0; i < rowBytes; ++i) {
      // Bit changes inside the byte and from the last bit of the byte before.
      const unsigned b = row[i];
      const unsigned shifted = (previous << 7) | (b >> 1);
      changes += BitsSet[(b ^ shifted) & 0xFF];
      previous = b & 1;
    }
  }
  return (2 * changes + 4 * uint64_t{height}) * 26 / 8;
}

// Page-sized slack for libHaru's dictionaries and the growth of its stream's chunk list.
constexpr uint64_t HaruSlackBytes = 1 << 20;

// Takes the whole amount at once and gives it back: what a single block of it could have,
// the load's many smaller allocations can then have too. Throws std::bad_alloc when the
// memory is not there, which ends the generation as running out of memory.
// libHaru (2.3 and 2.4) keeps a 1-bit image's CCITT parameters in filterParams and hands them
// to the image's dictionary, which frees them, only when the image is written: a document
// freed without its save (a background or the disk failed) leaked them, some 900 bytes an
// image. So they go into the dictionary now, as the write would put them, and the write,
// finding no filterParams, adds nothing further: the PDF is the same, and HPDF_Free frees
// them on every path.
void HandParametersToTheImage(HPDF_Image image) {
  if (image == nullptr || image->filterParams == nullptr) return;
  HPDF_Array params = HPDF_Array_New(image->mmgr);
  // Short of memory the parameters stay where libHaru left them (and leak as before); the
  // error handler has the failure, so the document is never saved.
  if (params == nullptr || HPDF_Dict_Add(image, "DecodeParms", params) != HPDF_OK) return;
  HPDF_Dict filterParams = image->filterParams;
  image->filterParams = nullptr;
  HPDF_Array_Add(params, filterParams);  // which frees them itself if it fails
}

bool HaveMemoryFor(uint64_t bytes) {
  if (bytes > SIZE_MAX) return false;
  std::unique_ptr<uint8_t[]> block(new (std::nothrow) uint8_t[static_cast<size_t>(bytes)]);
  return block != nullptr;
}

void EnsureMemoryFor(uint64_t bytes) {
  if (!HaveMemoryFor(bytes)) throw std::bad_alloc();
}

// Loads the bitmap at path into document the way libHaru loads any 1-bit raster: decoded,
// thresholded and CCITT encoded.
HPDF_Image EncodeBackground(HPDF_Doc document, std::u16string_view path) {
  std::optional<platform::BitmapPixels> bitmap = platform::DecodeBitmapFile(path);
  // libHaru cannot take a 1-bit image without rows or columns.
  if (!bitmap || bitmap->width == 0 || bitmap->height == 0) return nullptr;
  if (bitmap->width > INT_MAX || bitmap->height > INT_MAX) return nullptr;
  if (RowBytes(bitmap->width) * bitmap->height > MaxRasterBytes) return nullptr;
  const std::vector<uint8_t> raster = bitmap->oneBit.empty()
                                          ? ThresholdToRaster(*bitmap)
                                          : OneBitToRaster(*bitmap, std::move(bitmap->oneBit));
  const uint64_t rowBytes = RowBytes(bitmap->width);
  const uint64_t besides = EncoderBytes(bitmap->width, rowBytes) + HaruSlackBytes;
  // The bound that needs no reading first; where memory is short, the raster's own.
  if (!HaveMemoryFor(besides + MostEncodedBytes(rowBytes, bitmap->height))) {
    EnsureMemoryFor(besides + EncodedBytesBound(raster, rowBytes, bitmap->height));
  }
  return HPDF_LoadRawImageFromMem(document, raster.data(), bitmap->width, bitmap->height,
                                  HPDF_CS_DEVICE_GRAY, 1);
}

// One direct value of an image dictionary: all that libHaru's raster loader puts there.
// HPDF_BOOL is an integer type too, so a truth value has a type of its own here.
struct Truth {
  HPDF_BOOL value;
};
using PlainValue = std::variant<std::string, HPDF_INT32, Truth, HPDF_REAL>;
using PlainEntries = std::vector<std::pair<std::string, PlainValue>>;

// A dictionary's entries, in libHaru's order, skipping the Length that every stream
// dictionary gets anew; false when one of them is not a plain value.
bool CopyEntries(HPDF_Dict dict, PlainEntries& out) {
  for (HPDF_UINT i = 0; i < dict->list->count; ++i) {
    const auto* element = static_cast<HPDF_DictElement>(HPDF_List_ItemAt(dict->list, i));
    const std::string key = element->key;
    if (key == "Length") continue;
    const auto* header = static_cast<const HPDF_Obj_Header*>(element->value);
    switch (header->obj_class & HPDF_OCLASS_ANY) {
      case HPDF_OCLASS_NAME:
        out.emplace_back(key, std::string(static_cast<HPDF_Name>(element->value)->value));
        break;
      case HPDF_OCLASS_NUMBER:
        out.emplace_back(key, static_cast<HPDF_Number>(element->value)->value);
        break;
      case HPDF_OCLASS_BOOLEAN:
        out.emplace_back(key, Truth{static_cast<HPDF_Boolean>(element->value)->value});
        break;
      case HPDF_OCLASS_REAL:
        out.emplace_back(key, static_cast<HPDF_Real>(element->value)->value);
        break;
      default:
        return false;
    }
  }
  return true;
}

HPDF_STATUS AddEntries(HPDF_Dict dict, const PlainEntries& entries) {
  for (const auto& [key, value] : entries) {
    HPDF_STATUS s = HPDF_OK;
    if (const auto* name = std::get_if<std::string>(&value)) {
      s = HPDF_Dict_AddName(dict, key.c_str(), name->c_str());
    } else if (const auto* number = std::get_if<HPDF_INT32>(&value)) {
      s = HPDF_Dict_AddNumber(dict, key.c_str(), *number);
    } else if (const auto* flag = std::get_if<Truth>(&value)) {
      s = HPDF_Dict_AddBoolean(dict, key.c_str(), flag->value);
    } else {
      s = HPDF_Dict_AddReal(dict, key.c_str(), std::get<HPDF_REAL>(value));
    }
    if (s != HPDF_OK) return s;
  }
  return HPDF_OK;
}

// A background as libHaru stored it once: the image dictionary's entries, its filter and
// the filter's parameters, and the encoded bytes of its stream.
struct EncodedImage {
  PlainEntries entries;
  HPDF_UINT filter = HPDF_STREAM_FILTER_NONE;
  bool hasParams = false;
  PlainEntries params;
  std::vector<uint8_t> bytes;
};

std::optional<EncodedImage> CaptureImage(HPDF_Image image) {
  EncodedImage captured;
  if (!CopyEntries(image, captured.entries)) return std::nullopt;
  if (image->filterParams != nullptr) {
    captured.hasParams = true;
    if (!CopyEntries(image->filterParams, captured.params)) return std::nullopt;
  }
  captured.filter = image->filter;
  const HPDF_UINT32 size = HPDF_Stream_Size(image->stream);
  captured.bytes.resize(size);
  if (HPDF_Stream_Seek(image->stream, 0, HPDF_SEEK_SET) != HPDF_OK) return std::nullopt;
  HPDF_UINT got = size;
  const HPDF_STATUS s = HPDF_Stream_Read(image->stream, captured.bytes.data(), &got);
  if ((s != HPDF_OK && s != HPDF_STREAM_EOF) || got != size) return std::nullopt;
  return captured;
}

// The stream of a rebuilt image: libHaru reads the bytes of the one encoded copy when it
// saves, so that no document copies them in (byte by byte, in libHaru's memory stream) or
// holds them. Read-only, as the stream of an image that is only drawn may be.
struct SharedBytes {
  std::shared_ptr<const EncodedImage> image;
  size_t position = 0;
};

HPDF_STATUS ReadShared(HPDF_Stream stream, HPDF_BYTE* ptr, HPDF_UINT* size) {
  auto* shared = static_cast<SharedBytes*>(stream->attr);
  const std::vector<uint8_t>& bytes = shared->image->bytes;
  const size_t n = std::min<size_t>(*size, bytes.size() - shared->position);
  if (n > 0) std::memcpy(ptr, bytes.data() + shared->position, n);
  shared->position += n;
  *size = static_cast<HPDF_UINT>(n);
  return shared->position == bytes.size() ? HPDF_STREAM_EOF : HPDF_OK;
}

HPDF_STATUS SeekShared(HPDF_Stream stream, HPDF_INT pos, HPDF_WhenceMode mode) {
  auto* shared = static_cast<SharedBytes*>(stream->attr);
  const int64_t size = static_cast<int64_t>(shared->image->bytes.size());
  const int64_t from = mode == HPDF_SEEK_SET ? 0 : mode == HPDF_SEEK_CUR
                                                       ? static_cast<int64_t>(shared->position)
                                                       : size;
  const int64_t to = from + pos;
  if (to < 0 || to > size) return HPDF_SetError(stream->error, HPDF_STREAM_EOF, 0);
  shared->position = static_cast<size_t>(to);
  return HPDF_OK;
}

HPDF_INT32 TellShared(HPDF_Stream stream) {
  return static_cast<HPDF_INT32>(static_cast<SharedBytes*>(stream->attr)->position);
}

HPDF_UINT32 SizeShared(HPDF_Stream stream) {
  return static_cast<HPDF_UINT32>(static_cast<SharedBytes*>(stream->attr)->image->bytes.size());
}

void FreeShared(HPDF_Stream stream) { delete static_cast<SharedBytes*>(stream->attr); }

// Made in the document's memory, which HPDF_Stream_Free gives it back to; nothing when an
// allocation is refused.
HPDF_Stream SharedStream(HPDF_Doc document, std::shared_ptr<const EncodedImage> encoded) {
  auto* shared = new (std::nothrow) SharedBytes{std::move(encoded)};
  if (shared == nullptr) return nullptr;
  auto* stream = static_cast<HPDF_Stream>(HPDF_GetMem(document->mmgr, sizeof(HPDF_Stream_Rec)));
  if (stream == nullptr) {
    delete shared;
    return nullptr;
  }
  *stream = HPDF_Stream_Rec{};
  stream->sig_bytes = HPDF_STREAM_SIG_BYTES;
  stream->type = HPDF_STREAM_CALLBACK;
  stream->mmgr = document->mmgr;
  stream->error = document->mmgr->error;
  stream->size = static_cast<HPDF_UINT>(shared->image->bytes.size());
  stream->read_fn = ReadShared;
  stream->seek_fn = SeekShared;
  stream->tell_fn = TellShared;
  stream->size_fn = SizeShared;
  stream->free_fn = FreeShared;
  stream->attr = shared;
  return stream;
}

// The image object libHaru's loader would have made in document, built from what it made
// once: the same entries in the same order, the same filter, the bytes it encoded.
HPDF_Image RebuildImage(HPDF_Doc document, const std::shared_ptr<const EncodedImage>& shared) {
  const EncodedImage& encoded = *shared;
  HPDF_Dict image = HPDF_DictStream_New(document->mmgr, document->xref);
  if (image == nullptr) return nullptr;
  image->header.obj_class |= HPDF_OSUBCLASS_XOBJECT;
  if (AddEntries(image, encoded.entries) != HPDF_OK) return nullptr;
  if (encoded.hasParams) {
    image->filterParams = HPDF_Dict_New(document->mmgr);
    if (image->filterParams == nullptr) return nullptr;
    if (AddEntries(image->filterParams, encoded.params) != HPDF_OK) {
      // The image's own dictionary never frees its filter parameters.
      HPDF_Dict_Free(image->filterParams);
      image->filterParams = nullptr;
      return nullptr;
    }
  }
  image->filter = encoded.filter;
  HPDF_Stream bytes = SharedStream(document, shared);
  if (bytes == nullptr) return nullptr;
  HPDF_Stream_Free(image->stream);
  image->stream = bytes;
  return image;
}

// The backgrounds encoded in this process, by path and file stamp, the most recently used
// first. Decoding and encoding the three bitmaps costs more than a record's pages, and every
// document of a process (a split run's thousands, a host's repeated calls) draws the same
// three, so each is encoded once and copied into each document. Few are kept: a fourth
// path pushes out the one used longest ago.
class EncodedBackgrounds {
 public:
  static constexpr size_t MaxKept = 3;

  std::shared_ptr<const EncodedImage> Find(std::u16string_view path,
                                           const platform::FileStamp& stamp) {
    std::lock_guard lock(mutex_);
    for (auto it = kept_.begin(); it != kept_.end(); ++it) {
      if (it->path != path) continue;
      if (it->stamp != stamp) {
        kept_.erase(it);  // the file changed: it is read again
        return nullptr;
      }
      kept_.splice(kept_.begin(), kept_, it);
      return it->image;
    }
    return nullptr;
  }

  void Keep(std::u16string_view path, const platform::FileStamp& stamp,
            std::shared_ptr<const EncodedImage> image) {
    std::lock_guard lock(mutex_);
    for (auto it = kept_.begin(); it != kept_.end(); ++it) {
      if (it->path == path) {
        kept_.erase(it);
        break;
      }
    }
    kept_.push_front({std::u16string(path), stamp, std::move(image)});
    if (kept_.size() > MaxKept) kept_.pop_back();
  }

  void Clear() {
    std::lock_guard lock(mutex_);
    kept_.clear();
  }

 private:
  struct Kept {
    std::u16string path;
    platform::FileStamp stamp;
    std::shared_ptr<const EncodedImage> image;
  };
  std::mutex mutex_;
  std::list<Kept> kept_;
};

// Destroyed, and its memory released, when the library is unloaded.
EncodedBackgrounds& Backgrounds() {
  static EncodedBackgrounds backgrounds;
  return backgrounds;
}

// Encodes the bitmap in a document of its own, whose image is then captured. Nothing when the
// file cannot be loaded; a file that changed while it was read is encoded but not kept.
std::shared_ptr<const EncodedImage> EncodeOnce(std::u16string_view path,
                                               const platform::FileStamp& stamp) {
  struct DocumentFree {
    void operator()(HPDF_Doc d) const { HPDF_Free(d); }
  };
  std::unique_ptr<HPDF_Doc_Rec, DocumentFree> scratch(HPDF_New(nullptr, nullptr));
  if (!scratch) throw std::bad_alloc();
  HPDF_SetCompressionMode(scratch.get(), HPDF_COMP_ALL);
  HPDF_Image image = EncodeBackground(scratch.get(), path);
  if (image == nullptr) {
    if (HPDF_GetError(scratch.get()) == HPDF_FAILD_TO_ALLOC_MEM) throw std::bad_alloc();
    return nullptr;
  }
  std::optional<EncodedImage> captured = CaptureImage(image);
  // libHaru 2.3.0 frees a stream dictionary without its filter parameters; this document is
  // never saved, which is where they would otherwise have been let go.
  if (image->filterParams != nullptr) {
    HPDF_Dict_Free(image->filterParams);
    image->filterParams = nullptr;
  }
  if (!captured) return nullptr;
  auto shared = std::make_shared<const EncodedImage>(std::move(*captured));
  if (platform::StampFile(path) == stamp) Backgrounds().Keep(path, stamp, shared);
  return shared;
}

}  // namespace

std::vector<uint8_t> ThresholdToRaster(const platform::BitmapPixels& bitmap) {
  const uint64_t rowBytes = RowBytes(bitmap.width);
  if (!bitmap.oneBit.empty()) return OneBitToRaster(bitmap, bitmap.oneBit);
  std::vector<uint8_t> raster(static_cast<size_t>(rowBytes * bitmap.height), 0);
  const uint8_t* px = bitmap.bgr.data();
  for (uint32_t y = 0; y < bitmap.height; ++y) {
    uint8_t* row = raster.data() + y * rowBytes;
    for (uint32_t x = 0; x < bitmap.width; ++x, px += 3) {
      if (IsWhite(px[0], px[1], px[2])) row[x / 8] |= static_cast<uint8_t>(0x80u >> (x % 8));
    }
  }
  return raster;
}

HPDF_Image LoadBackgroundImage(HPDF_Doc document, std::u16string_view path) {
  HPDF_Image image = nullptr;
  const std::optional<platform::FileStamp> stamp = platform::StampFile(path);
  std::shared_ptr<const EncodedImage> encoded;
  if (stamp) {
    encoded = Backgrounds().Find(path, *stamp);
    if (!encoded) encoded = EncodeOnce(path, *stamp);
  }
  if (encoded) {
    // Like the encoding, the image's objects must not meet a failed allocation halfway.
    EnsureMemoryFor(HaruSlackBytes);
    image = RebuildImage(document, encoded);
  } else {
    image = EncodeBackground(document, path);  // no file, or none kept: the load reports it
  }
  HandParametersToTheImage(image);
  return image;
}

void ForgetEncodedBackgrounds() { Backgrounds().Clear(); }

}  // namespace w2forms::pdf
