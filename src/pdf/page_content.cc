// A page's content stream held in one block of its own size.
#include "pdf/page_content.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <mutex>
#include <new>
#include <optional>
#include <vector>

#include <hpdf_objects.h>
#include <hpdf_pages.h>
#include <hpdf_streams.h>
#include <zlib.h>

namespace w2forms::pdf {
namespace {

// The block behind one page's stream: its header, then the content. libHaru keeps the count
// of bytes written in the stream itself (stream->size).
struct HeldContent {
  HPDF_UINT capacity;
  HPDF_UINT readAt;
  // The bytes are deflated already, and the content dictionary is left to say so; the count
  // of bytes before deflating, which inflating them again restores.
  bool deflated;
  HPDF_UINT plainSize;
  HPDF_Dict contents;  // the page's content dictionary, while deflated
  HPDF_BYTE* bytes() { return reinterpret_cast<HPDF_BYTE*>(this + 1); }
};

// Enough for a page of a few texts without growing; a full page grows two or three times.
constexpr HPDF_UINT FirstCapacity = 2048;

HeldContent* Held(HPDF_Stream stream) { return static_cast<HeldContent*>(stream->attr); }

HeldContent* Resize(HeldContent* held, HPDF_UINT capacity) {
  auto* resized = static_cast<HeldContent*>(std::realloc(held, sizeof(HeldContent) + capacity));
  if (resized != nullptr) resized->capacity = capacity;
  return resized;
}

bool Inflate(HPDF_Stream stream);

HPDF_STATUS Append(HPDF_Stream stream, const HPDF_BYTE* bytes, HPDF_UINT size) {
  if (Held(stream)->deflated && !Inflate(stream)) {
    return HPDF_SetError(stream->error, HPDF_FAILD_TO_ALLOC_MEM, HPDF_NOERROR);
  }
  HeldContent* held = Held(stream);
  // libHaru adds size to stream->size after this returns. A block past the counter's
  // range could no more be allocated than one the system refuses.
  constexpr HPDF_UINT Most = std::numeric_limits<HPDF_UINT>::max() - sizeof(HeldContent);
  HeldContent* grown = nullptr;
  if (size <= Most - stream->size) {
    const HPDF_UINT needed = stream->size + size;
    if (needed <= held->capacity) {
      grown = held;
    } else {
      const HPDF_UINT doubled = held->capacity <= Most / 2 ? held->capacity * 2 : Most;
      grown = Resize(held, std::max(needed, doubled));
    }
  }
  if (grown == nullptr) return HPDF_SetError(stream->error, HPDF_FAILD_TO_ALLOC_MEM, HPDF_NOERROR);
  stream->attr = held = grown;
  std::memcpy(held->bytes() + stream->size, bytes, size);
  return HPDF_OK;
}

// As libHaru's memory stream reads: what is asked for while it lasts, and HPDF_STREAM_EOF
// with the bytes that were left once a read reaches the end.
HPDF_STATUS Read(HPDF_Stream stream, HPDF_BYTE* out, HPDF_UINT* size) {
  HeldContent* held = Held(stream);
  const HPDF_UINT left = stream->size - held->readAt;
  const HPDF_UINT n = std::min(*size, left);
  std::memcpy(out, held->bytes() + held->readAt, n);
  held->readAt += n;
  const bool shortRead = n < *size;
  *size = n;
  return shortRead ? HPDF_STREAM_EOF : HPDF_OK;
}

HPDF_STATUS Seek(HPDF_Stream stream, HPDF_INT pos, HPDF_WhenceMode mode) {
  HeldContent* held = Held(stream);
  int64_t to = pos;
  if (mode == HPDF_SEEK_CUR) to += held->readAt;
  if (mode == HPDF_SEEK_END) to = int64_t{stream->size} - pos;
  if (to < 0 || to > int64_t{stream->size}) return HPDF_SetError(stream->error, HPDF_STREAM_EOF, 0);
  held->readAt = static_cast<HPDF_UINT>(to);
  return HPDF_OK;
}

HPDF_INT32 Tell(HPDF_Stream stream) { return static_cast<HPDF_INT32>(Held(stream)->readAt); }

HPDF_UINT32 Size(HPDF_Stream stream) { return stream->size; }

void Release(HPDF_Stream stream) {
  std::free(stream->attr);
  stream->attr = nullptr;
}

HPDF_Stream ContentStream(HPDF_Page page) {
  return static_cast<HPDF_PageAttr>(page->attr)->stream;
}

// Content dictionaries whose stream holds deflated bytes: libHaru writes them with no
// filter of its own (it would deflate them again), and this writes the Filter entry it
// would have written, in the same place, after the Length.
HPDF_STATUS WriteFlateFilter(HPDF_Dict, HPDF_Stream stream) {
  return HPDF_Stream_WriteStr(stream, "/Filter [ /FlateDecode ]\012");
}

// zlib's deflate state is some 270 KB in blocks of 64 KB, which the allocator takes back
// and consolidates each time one is freed: a page at a time, that cost as much as the
// deflating of a small page. So finished deflaters wait in a pool for the next page, of
// any document on any thread, and the pool lets them go when the library is unloaded.
class DeflaterPool {
 public:
  ~DeflaterPool() {
    for (z_stream* z : idle_) Release(z);
  }
  // A deflater at zlib's default level, ready for a new stream; null when memory runs out.
  z_stream* Take() {
    {
      std::lock_guard lock(mutex_);
      if (!idle_.empty()) {
        z_stream* z = idle_.back();
        idle_.pop_back();
        return z;
      }
    }
    auto* z = new (std::nothrow) z_stream{};
    if (z != nullptr && deflateInit(z, Z_DEFAULT_COMPRESSION) != Z_OK) {
      delete z;
      z = nullptr;
    }
    return z;
  }
  void Give(z_stream* z) {
    if (deflateReset(z) == Z_OK) {
      std::lock_guard lock(mutex_);
      if (idle_.size() < MaxIdle) {
        idle_.push_back(z);
        return;
      }
    }
    Release(z);
  }

 private:
  static constexpr size_t MaxIdle = 4;
  static void Release(z_stream* z) {
    deflateEnd(z);
    delete z;
  }
  std::mutex mutex_;
  std::vector<z_stream*> idle_;
};

DeflaterPool& Deflaters() {
  static DeflaterPool pool;
  return pool;
}

// Deflates size bytes into out, which holds capacity bytes (compressBound(size) is enough);
// the deflated length, or nothing when memory runs out.
std::optional<uLong> DeflateInto(const HPDF_BYTE* in, HPDF_UINT size, HPDF_BYTE* out,
                                 uLong capacity) {
  z_stream* z = Deflaters().Take();
  if (z == nullptr) return std::nullopt;
  z->next_in = const_cast<HPDF_BYTE*>(in);
  z->avail_in = size;
  z->next_out = out;
  z->avail_out = static_cast<uInt>(capacity);
  const int status = deflate(z, Z_FINISH);
  const uLong written = z->total_out;
  Deflaters().Give(z);
  if (status != Z_STREAM_END) return std::nullopt;
  return written;
}

// The stream's bytes replaced by their deflated form, as libHaru's own deflate at the save
// would have written them (zlib's default level). False, with the stream as it was, when
// memory runs out.
bool Deflate(HPDF_Stream stream, HPDF_Dict contents) {
  HeldContent* held = Held(stream);
  uLongf size = compressBound(stream->size);
  if (size > std::numeric_limits<HPDF_UINT>::max() - sizeof(HeldContent)) return false;
  HeldContent* deflated = Resize(nullptr, static_cast<HPDF_UINT>(size));
  if (deflated == nullptr) return false;
  const std::optional<uLong> written =
      DeflateInto(held->bytes(), stream->size, deflated->bytes(), size);
  if (!written) {
    std::free(deflated);
    return false;
  }
  size = *written;
  if (HeldContent* cut = Resize(deflated, static_cast<HPDF_UINT>(size))) deflated = cut;
  deflated->readAt = 0;
  deflated->deflated = true;
  deflated->plainSize = stream->size;
  deflated->contents = contents;
  std::free(held);
  stream->attr = deflated;
  stream->size = static_cast<HPDF_UINT>(size);
  return true;
}

// Brings deflated content back for more drawing, and the dictionary back to libHaru's own
// deflate at the save.
bool Inflate(HPDF_Stream stream) {
  HeldContent* held = Held(stream);
  HeldContent* plain = Resize(nullptr, std::max<HPDF_UINT>(held->plainSize, FirstCapacity));
  if (plain == nullptr) return false;
  uLongf size = held->plainSize;
  if (uncompress(plain->bytes(), &size, held->bytes(), stream->size) != Z_OK ||
      size != held->plainSize) {
    std::free(plain);
    return false;
  }
  plain->readAt = 0;
  plain->deflated = false;
  plain->plainSize = 0;
  plain->contents = nullptr;
  held->contents->filter = HPDF_STREAM_FILTER_FLATE_DECODE;
  held->contents->write_fn = nullptr;
  std::free(held);
  stream->attr = plain;
  stream->size = static_cast<HPDF_UINT>(size);
  return true;
}

}  // namespace

void HoldContentCompactly(HPDF_Page page) {
  HPDF_Stream stream = ContentStream(page);
  if (stream->type != HPDF_STREAM_MEMORY || stream->size != 0) return;
  HeldContent* held = Resize(nullptr, FirstCapacity);
  if (held == nullptr) return;
  held->readAt = 0;
  held->deflated = false;
  held->plainSize = 0;
  held->contents = nullptr;
  stream->free_fn(stream);  // libHaru's block list, empty yet
  stream->type = HPDF_STREAM_CALLBACK;
  stream->attr = held;
  stream->write_fn = Append;
  stream->read_fn = Read;
  stream->seek_fn = Seek;
  stream->tell_fn = Tell;
  stream->size_fn = Size;
  stream->free_fn = Release;
}

bool ShowSharedContent(HPDF_Page page, HPDF_Dict shared) {
  // libHaru's HPDF_Page_Insert_Shared_Content_Stream would add an empty stream of the
  // page's own after the shared one, an object more a page; the array is made as it makes
  // it, with the two streams only.
  HPDF_Array contents = HPDF_Array_New(page->mmgr);
  if (contents == nullptr) return false;
  if (HPDF_Array_Add(contents, static_cast<HPDF_PageAttr>(page->attr)->contents) != HPDF_OK) {
    HPDF_Array_Free(contents);
    return false;
  }
  if (HPDF_Dict_Add(page, "Contents", contents) != HPDF_OK) return false;  // frees the array
  return HPDF_Array_Add(contents, shared) == HPDF_OK;
}

HPDF_Dict StartSharedContent(HPDF_Page page) {
  HPDF_PageAttr attr = static_cast<HPDF_PageAttr>(page->attr);
  // Made here rather than by HPDF_Page_New_Content_Stream, which uses the new stream before
  // it checks that its allocation succeeded, and which gives it the page's filter: the
  // dictionary of a stream deflated already names none of libHaru's.
  const bool deflates = attr->contents->filter == HPDF_STREAM_FILTER_FLATE_DECODE ||
                        attr->contents->write_fn == WriteFlateFilter;
  HPDF_Dict shared = HPDF_DictStream_New(page->mmgr, attr->xref);
  if (shared == nullptr || !ShowSharedContent(page, shared)) return nullptr;
  shared->filter = deflates ? HPDF_STREAM_FILTER_FLATE_DECODE : HPDF_STREAM_FILTER_NONE;
  attr->contents = shared;
  attr->stream = shared->stream;
  HoldContentCompactly(page);
  return shared;
}

void FinishContent(HPDF_Page page) {
  HPDF_Stream stream = ContentStream(page);
  if (stream->free_fn != Release || Held(stream)->deflated) return;
  HPDF_Dict contents = static_cast<HPDF_PageAttr>(page->attr)->contents;
  if (contents->filter == HPDF_STREAM_FILTER_FLATE_DECODE && contents->write_fn == nullptr &&
      stream->size > 0 && Deflate(stream, contents)) {
    contents->filter = HPDF_STREAM_FILTER_NONE;
    contents->write_fn = WriteFlateFilter;
    return;
  }
  if (Held(stream)->capacity == stream->size) return;
  // A failed trim keeps the larger block, which still holds every byte.
  if (HeldContent* trimmed = Resize(Held(stream), stream->size)) stream->attr = trimmed;
}

std::optional<DeflatedContent> CopyDeflatedContent(HPDF_Page page) {
  HPDF_Stream stream = ContentStream(page);
  if (stream->free_fn != Release || !Held(stream)->deflated) return std::nullopt;
  HeldContent* held = Held(stream);
  DeflatedContent copy;
  try {
    copy.bytes.assign(held->bytes(), held->bytes() + stream->size);
  } catch (const std::bad_alloc&) {
    return std::nullopt;
  }
  copy.plainSize = held->plainSize;
  return copy;
}

bool SetDeflatedContent(HPDF_Page page, std::span<const uint8_t> bytes, uint32_t plainSize) {
  HPDF_Stream stream = ContentStream(page);
  HPDF_Dict contents = static_cast<HPDF_PageAttr>(page->attr)->contents;
  if (stream->free_fn != Release || Held(stream)->deflated || stream->size != 0 ||
      contents->filter != HPDF_STREAM_FILTER_FLATE_DECODE || contents->write_fn != nullptr ||
      bytes.empty() || plainSize == 0 ||
      bytes.size() > std::numeric_limits<HPDF_UINT>::max() - sizeof(HeldContent)) {
    return false;
  }
  HeldContent* held = Resize(Held(stream), static_cast<HPDF_UINT>(bytes.size()));
  if (held == nullptr) return false;
  std::memcpy(held->bytes(), bytes.data(), bytes.size());
  held->readAt = 0;
  held->deflated = true;
  held->plainSize = plainSize;
  held->contents = contents;
  stream->attr = held;
  stream->size = static_cast<HPDF_UINT>(bytes.size());
  contents->filter = HPDF_STREAM_FILTER_NONE;
  contents->write_fn = WriteFlateFilter;
  return true;
}

}  // namespace w2forms::pdf
