// The encoding of a text file and its characters decoded chunk by chunk: UTF-8 with or
// without its byte-order mark, UTF-16 with its mark, and Windows-1252 for the rest, as a
// spreadsheet program on Windows reads a file whose bytes are no UTF-8.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "formats/byte_source.h"
#include "formats/csv/csv_error.h"
#include "formats/result.h"

namespace w2forms::formats::csv {

// Unmarked: no byte-order mark, and no byte past ASCII seen yet; the first chunk that holds
// one decides between UTF-8 and Windows-1252.
enum class TextEncoding { Unmarked, Utf8, Utf16Le, Utf16Be, Windows1252 };

struct DetectedEncoding {
  TextEncoding encoding;
  size_t markBytes;  // the byte-order mark, skipped before the text
};

// The bytes read per call: large enough that a read costs nothing beside the parse.
inline constexpr size_t TextChunkBytes = 256 * 1024;

// The encoding a byte-order mark at the file's start names, else Unmarked; CannotOpen when
// the first bytes cannot be read.
Result<DetectedEncoding, CsvError> DetectEncoding(ByteSource& source);

class TextDecoder {
 public:
  explicit TextDecoder(TextEncoding encoding) : encoding_(encoding) {}
  // Appends the characters of bytes to out. A sequence that the chunk's end splits is kept
  // for the next call; a sequence that is no character gives U+FFFD. An unmarked file is
  // UTF-8 when the first chunk holding a byte past ASCII is UTF-8 from that byte on (a
  // sequence the chunk's end splits counts as whole), else Windows-1252: the file is never
  // read twice, and a chunk of 256 KB tells a real file's encoding.
  TextEncoding encoding() const { return encoding_; }
  void Decode(std::span<const uint8_t> bytes, std::u16string& out);
  // The end of the file: a sequence left incomplete gives U+FFFD.
  void Finish(std::u16string& out);

 private:
  void DecodeUtf8(std::span<const uint8_t> bytes, std::u16string& out);
  void DecodeUtf16(std::span<const uint8_t> bytes, std::u16string& out);

  TextEncoding encoding_;
  uint8_t carry_[4] = {};  // the start of a split sequence
  size_t carried_ = 0;
};

}  // namespace w2forms::formats::csv
