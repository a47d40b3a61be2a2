// The record parser: one pass over the decoded characters, as RFC 4180 describes records,
// with the line breaks and lone quotes spreadsheet programs also accept.
#include "formats/csv/csv_reader.h"

#include <vector>

#include "formats/csv/delimiter.h"
#include "formats/csv/number_field.h"
#include "formats/csv/text_decoder.h"
#include "formats/sheet/cell_text_limit.h"

namespace w2forms::formats::csv {
namespace {

// What opening reads of the file: a heading row and a record or two of any real file.
constexpr size_t OpeningBytes = 64 * 1024;

// Splits characters into fields and records and hands each field to the sink.
class RecordParser {
 public:
  RecordParser(char16_t delimiter, CellSink& sink) : delimiter_(delimiter), sink_(sink) {}

  // Nothing while the characters parse, else why they do not.
  std::optional<CsvError> Feed(std::u16string_view chars);
  std::optional<CsvError> Finish();

 private:
  enum class State { FieldStart, Unquoted, Quoted, QuoteInQuoted };

  std::optional<CsvError> Append(char16_t c) {
    if (field_.size() >= MaxCellTextChars) return CsvError::CellTextTooLong;
    field_ += c;
    return std::nullopt;
  }
  std::optional<CsvError> EndField();
  std::optional<CsvError> EndRecord();

  const char16_t delimiter_;
  CellSink& sink_;
  State state_ = State::FieldStart;
  bool afterCarriageReturn_ = false;  // a "\n" right after it ends nothing more
  bool recordOpen_ = false;           // the record at hand has a character
  std::u16string field_;
  uint64_t row_ = 0;  // past MaxRows only blank lines follow, which never wrap it
  uint32_t column_ = 0;
  uint64_t cells_ = 0;
};

std::optional<CsvError> RecordParser::Feed(std::u16string_view chars) {
  for (const char16_t c : chars) {
    if (c == 0) return CsvError::NotText;
    // U+001E and U+001F separate a packed record file's records and fields; read as text
    // they would make one row of every record.
    if (c == 0x1E || c == 0x1F) return CsvError::PackedRecords;
    if (afterCarriageReturn_) {
      afterCarriageReturn_ = false;
      if (c == u'\n') continue;
    }
    switch (state_) {
      case State::Quoted:
        if (c == u'"') {
          state_ = State::QuoteInQuoted;
        } else if (c == u'\r') {
          // A line break inside a field is a "\n", however the file writes it.
          if (auto e = Append(u'\n')) return e;
          afterCarriageReturn_ = true;
        } else if (auto e = Append(c)) {
          return e;
        }
        continue;
      case State::QuoteInQuoted:
        if (c == u'"') {  // a doubled quote is one quote
          state_ = State::Quoted;
          if (auto e = Append(c)) return e;
          continue;
        }
        state_ = State::Unquoted;  // the field's closing quote; what follows is read as is
        break;
      default: break;
    }
    if (c == delimiter_) {
      recordOpen_ = true;
      if (auto e = EndField()) return e;
    } else if (c == u'\n' || c == u'\r') {
      if (auto e = EndRecord()) return e;
      afterCarriageReturn_ = c == u'\r';
    } else if (c == u'"' && state_ == State::FieldStart) {
      recordOpen_ = true;
      state_ = State::Quoted;
    } else {
      recordOpen_ = true;
      state_ = State::Unquoted;
      if (auto e = Append(c)) return e;
    }
  }
  return std::nullopt;
}

std::optional<CsvError> RecordParser::EndField() {
  if (column_ >= MaxColumns) return CsvError::TooManyColumns;
  if (!field_.empty()) {
    if (row_ >= MaxRows || ++cells_ > MaxCells) return CsvError::TooLarge;
    const auto column = static_cast<uint16_t>(column_);
    const std::optional<double> number = PlainDecimal(field_);
    const auto row = static_cast<uint32_t>(row_);
    const bool taken = number ? sink_.Number(row, column, *number) : sink_.Text(row, column, field_);
    // A sink that stops knows why; the reading only has to end.
    if (!taken) return CsvError::TooLarge;
    field_.clear();
  }
  ++column_;
  state_ = State::FieldStart;
  return std::nullopt;
}

std::optional<CsvError> RecordParser::EndRecord() {
  if (recordOpen_ || state_ != State::FieldStart) {
    if (auto e = EndField()) return e;
  }
  recordOpen_ = false;
  column_ = 0;
  ++row_;  // a blank line is an empty row, as a spreadsheet program reads it
  return std::nullopt;
}

std::optional<CsvError> RecordParser::Finish() {
  // The last record needs no line break after it; a quote left open ends at the file's end.
  if (recordOpen_ || state_ != State::FieldStart) return EndRecord();
  return std::nullopt;
}

}  // namespace

Result<std::unique_ptr<CsvReader>, CsvError> CsvReader::Open(std::unique_ptr<ByteSource> source,
                                                             std::u16string sheetName) {
  // The first bytes tell a binary file or a packed record file at once, so that even the
  // sheet count refuses it; the stream checks the rest as it reads.
  std::vector<uint8_t> head(OpeningBytes);
  const std::optional<size_t> got = source->ReadAt(0, head.data(), head.size());
  if (!got) return Fail(CsvError::CannotOpen);
  const std::span<const uint8_t> start(head.data(), *got);
  const bool utf16 = start.size() >= 2 && ((start[0] == 0xFF && start[1] == 0xFE) ||
                                           (start[0] == 0xFE && start[1] == 0xFF));
  for (const uint8_t b : start) {
    if (b == 0 && !utf16) return Fail(CsvError::NotText);
    if (b == 0x1E || b == 0x1F) return Fail(CsvError::PackedRecords);
  }
  return std::unique_ptr<CsvReader>(new CsvReader(std::move(source), std::move(sheetName)));
}

std::optional<std::string> CsvReader::StreamCells(size_t, CellSink& sink) {
  if (auto error = Stream(sink)) return CsvErrorSentence(*error);
  return std::nullopt;
}

std::optional<CsvError> CsvReader::Stream(CellSink& sink) {
  auto detected = DetectEncoding(*source_);
  if (!detected) return detected.error();
  TextDecoder decoder(detected->encoding);
  std::vector<uint8_t> bytes(TextChunkBytes);
  std::u16string chars;
  std::optional<RecordParser> parser;
  const auto feed = [&]() -> std::optional<CsvError> {
    // The heading row, in the first chunk, names the delimiter: a heading longer than a
    // chunk is no heading a clerk wrote.
    if (!parser) parser.emplace(FindDelimiter(chars), sink);
    auto e = parser->Feed(chars);
    chars.clear();
    return e;
  };
  for (uint64_t offset = detected->markBytes;;) {
    const std::optional<size_t> n = source_->ReadAt(offset, bytes.data(), bytes.size());
    if (!n) return CsvError::ReadFailed;
    if (*n == 0) break;
    offset += *n;
    decoder.Decode(std::span<const uint8_t>(bytes.data(), *n), chars);
    if (auto e = feed()) return e;
  }
  decoder.Finish(chars);
  if (auto e = feed()) return e;
  return parser->Finish();
}

}  // namespace w2forms::formats::csv
