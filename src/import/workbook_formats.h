// The workbook formats the import reads, and the one table that chooses a reader for a file.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "formats/result.h"
#include "formats/sheet/workbook_reader.h"
#include "platform/files.h"

namespace w2forms::import {

// A reader with the mapping of the file it views, if it views one: the mapping is declared
// first, so that it outlives the reader.
struct OpenedReader {
  std::optional<platform::MappedFile> mapped;
  std::unique_ptr<formats::WorkbookReader> reader;
};

struct WorkbookFormat {
  // The extensions (lower case, with the dot) of the names this format is read under.
  std::span<const std::u16string_view> extensions;
  // Whether the file's first bytes are this format's own signature, which no other format
  // shares (null for none).
  bool (*claims)(std::span<const uint8_t> head);
  // Whether the first bytes are of a container this format is stored in, which it may share
  // with others (a zip); null for a format without one (text), read only when its name says.
  bool (*container)(std::span<const uint8_t> head);
  // The reader of the file at path, already open; or the reader's sentence on why not.
  formats::Result<OpenedReader, std::string> (*open)(platform::InputFile file,
                                                     std::u16string_view path);
};

// How many first bytes a format's signature may need.
inline constexpr size_t SignatureBytes = 96;

// The format whose name the extension is (see WorkbookExtension), or null.
const WorkbookFormat* FormatNamed(std::u16string_view extension);
// The format of a file by its first bytes: the one whose own signature they are; else the
// first format whose container they are; else `named`, the format its name says.
const WorkbookFormat& FormatOf(std::span<const uint8_t> head, const WorkbookFormat& named);

}  // namespace w2forms::import
