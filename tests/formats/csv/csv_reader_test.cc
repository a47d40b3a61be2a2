// The text file reader: which fields are numbers, which delimiter a heading row names, how
// records and encodings are read, and the refusals of hostile files in bounded time.
#include "formats/csv/csv_reader.h"

#include <gtest/gtest.h>

#include <cstring>

#include "formats/csv/delimiter.h"
#include "formats/csv/number_field.h"
#include "formats/csv/text_decoder.h"
#include "formats/sheet/recording_sink.h"
#include "support/test_support.h"

namespace w2forms::formats::csv {
namespace {

using w2test::RecordingSink;

// The file's bytes, kept beside the reader.
struct TextFile {
  std::string bytes;
  // The cells read, one line each, or "error: " and the sentence.
  std::vector<std::string> Read(size_t stopAfter = SIZE_MAX) const {
    auto reader = CsvReader::Open(
        std::make_unique<MemorySource>(std::span<const uint8_t>(
            reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size())),
        u"staff");
    if (!reader) return {"error: " + CsvErrorSentence(reader.error())};
    RecordingSink sink;
    sink.stopAfter = stopAfter;
    if (auto failure = reader.value()->StreamCells(0, sink)) sink.cells.push_back("error: " + *failure);
    return sink.cells;
  }
};

std::vector<std::string> Read(std::string bytes) { return TextFile{std::move(bytes)}.Read(); }

// A file of `size` bytes made on the fly, each byte `fill` except the ones the test sets:
// a 2 GB file costs nothing to make, and the reader shows how far it reads into it.
class GeneratedSource final : public ByteSource {
 public:
  GeneratedSource(uint64_t size, char fill) : size_(size), fill_(fill) {}
  uint64_t size() const override { return size_; }
  std::optional<size_t> ReadAt(uint64_t offset, void* buffer, size_t count) override {
    if (offset >= size_) return 0;
    const size_t n = static_cast<size_t>(std::min<uint64_t>(count, size_ - offset));
    std::memset(buffer, fill_, n);
    read += n;
    return n;
  }
  uint64_t read = 0;

 private:
  uint64_t size_;
  char fill_;
};

TEST(PlainDecimal, ReadsOnlyWhatASpreadsheetReadsAsAPlainNumber) {
  const struct {
    const char16_t* field;
    std::optional<double> value;
  } cases[] = {
      {u"12", 12},           {u"-3.25", -3.25},    {u"0", 0},          {u"0.5", 0.5},
      {u"50000.50", 50000.5}, {u"123456789", 123456789},
      {u"007", std::nullopt},  // leading zeros are an identifier's: they must stay
      {u"02134", std::nullopt}, {u"00.5", std::nullopt}, {u"1,234", std::nullopt},
      {u"$12", std::nullopt},   {u"12$", std::nullopt},  {u"1e5", std::nullopt},
      {u".5", std::nullopt},    {u"5.", std::nullopt},   {u"+5", std::nullopt},
      {u" 12", std::nullopt},   {u"12 ", std::nullopt},  {u"", std::nullopt},
      {u"-", std::nullopt},     {u"1.2.3", std::nullopt}, {u"123-45-6789", std::nullopt},
      {u"\uFF11", std::nullopt},  // a full-width digit is no ASCII digit
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(w2test::Utf8(c.field));
    EXPECT_EQ(PlainDecimal(c.field), c.value);
  }
}

TEST(FindDelimiter, TheMostFrequentOutsideQuotesInTheHeadingRow) {
  const struct {
    const char16_t* text;
    char16_t delimiter;
  } cases[] = {
      {u"a,b,c\n1;2;3;4;5", u','},           // only the heading row counts
      {u"a;b;c\r\n1,2", u';'},               // as European spreadsheet programs write
      {u"a\tb\tc", u'\t'},
      {u"\"x;y;z\",b,c", u','},              // delimiters inside quotes do not count
      {u"\"a\"\"; b\";c;d", u';'},           // nor after a doubled quote inside them
      {u"single", u','},                     // none: the comma
      {u"a,b;c", u','},                      // a tie: the comma first
      {u"a;b\tc", u';'},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(w2test::Utf8(c.text));
    EXPECT_EQ(FindDelimiter(c.text), c.delimiter);
  }
}

TEST(CsvReader, RecordsAndFields) {
  using V = std::vector<std::string>;
  const struct {
    const char* name;
    std::string bytes;
    V cells;
  } cases[] = {
      {"numbers and texts", "SSN,Pay\n012345678,50000.5\n", V{"A1 t SSN", "B1 t Pay", "A2 t 012345678", "B2 n 50000.5"}},
      {"quoted fields", "\"a,b\",\"say \"\"hi\"\"\"\n", V{"A1 t a,b", "B1 t say \"hi\""}},
      {"a quoted number is a number", "\"12.5\"\n", V{"A1 n 12.5"}},
      {"line breaks inside quotes", "\"Apt 4\r\nBldg 2\",x\r\n\"a\rb\"", V{"A1 t Apt 4\nBldg 2", "B1 t x", "A2 t a\nb"}},
      {"empty fields are no cells", "a,,c\n,,\n", V{"A1 t a", "C1 t c"}},
      {"a blank line is an empty row", "a\n\nb\n", V{"A1 t a", "A3 t b"}},
      {"CR alone ends a record", "a\rb\r", V{"A1 t a", "A2 t b"}},
      {"no line break after the last record", "a,b", V{"A1 t a", "B1 t b"}},
      {"a quote inside an unquoted field", "5\" disk,x\n", V{"A1 t 5\" disk", "B1 t x"}},
      {"text after a closing quote", "\"ab\"cd,x\n", V{"A1 t abcd", "B1 t x"}},
      {"a quote left open ends at the end", "\"ab,c\nd", V{"A1 t ab,c\nd"}},
      {"semicolons", "a;b\n1,5;2\n", V{"A1 t a", "B1 t b", "A2 t 1,5", "B2 n 2"}},
      {"tabs", "a\tb\n-1\t02134\n", V{"A1 t a", "B1 t b", "A2 n -1", "B2 t 02134"}},
      {"blanks are kept", " a , b \n", V{"A1 t  a ", "B1 t  b "}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Read(c.bytes), c.cells);
  }
}

TEST(CsvReader, Encodings) {
  using V = std::vector<std::string>;
  const std::string zoeUtf8 = "Zo\xC3\xAB";
  const struct {
    const char* name;
    std::string bytes;
    V cells;
  } cases[] = {
      {"UTF-8", zoeUtf8 + ",1\n", V{"A1 t " + zoeUtf8, "B1 n 1"}},
      {"UTF-8 with its mark", "\xEF\xBB\xBF" + zoeUtf8 + "\n", V{"A1 t " + zoeUtf8}},
      {"Windows-1252", "Zo\xEB,\x80 5\n", V{"A1 t " + zoeUtf8, "B1 t \xE2\x82\xAC 5"}},
      {"UTF-16 little-endian", std::string("\xFF\xFEZ\0o\0\xEB\0,\0" "1\0\n\0", 14), V{"A1 t " + zoeUtf8, "B1 n 1"}},
      {"UTF-16 big-endian", std::string("\xFE\xFF\0Z\0o\0\xEB\0,\0" "1", 12), V{"A1 t " + zoeUtf8, "B1 n 1"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Read(c.bytes), c.cells);
  }
}

TEST(CsvReader, AUtf8CharacterSplitByTheChunkEndIsOneCharacter) {
  // The euro sign's three bytes straddle the first chunk's end, one byte before it.
  static_assert(TextChunkBytes % 2 == 0);
  std::string bytes;
  for (size_t i = 0; i < TextChunkBytes / 2 - 1; ++i) bytes += "a\n";
  bytes += "b\xE2\x82\xAC\n";
  ASSERT_EQ(bytes.find('\xE2'), TextChunkBytes - 1);
  const auto cells = Read(bytes);
  ASSERT_EQ(cells.size(), TextChunkBytes / 2);
  EXPECT_EQ(cells.back(), "A" + std::to_string(TextChunkBytes / 2) + " t b\xE2\x82\xAC");
}

TEST(CsvReader, HostileFilesAreRefusedWithTheirSentence) {
  const struct {
    const char* name;
    std::string bytes;
    std::string sentence;
  } cases[] = {
      {"NUL bytes", std::string(1000, '\0'), "The file is not a text file: it holds a NUL character."},
      {"a NUL after text", std::string("a,b\nc\0d", 7), "The file is not a text file: it holds a NUL character."},
      {"a NUL past the first 64 KB", [] {
         std::string s;
         for (int i = 0; i < 40000; ++i) s += "x\n";
         return s + std::string(1, '\0');
       }(), "The file is not a text file: it holds a NUL character."},
      {"UTF-16 holding U+0000", std::string("\xFF\xFE" "a\0\0\0", 6), "The file is not a text file: it holds a NUL character."},
      {"a packed record file", "012345678\x1F" "Ann\x1E", "The file is a packed record file of W-2 records, not a worksheet."},
      {"a field past 32,767 characters", std::string(32768, 'x'), "The workbook is damaged: a cell holds more than the 32,767 characters Excel allows."},
      {"a quoted field past the cap", "\"" + std::string(40000, '\n') + "\"", "The workbook is damaged: a cell holds more than the 32,767 characters Excel allows."},
      {"a record past 16,384 fields", std::string(16384, ',') + "x", "The file is damaged: a row holds more than the 16,384 fields a worksheet has columns for."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto cells = Read(c.bytes);
    ASSERT_FALSE(cells.empty());
    EXPECT_EQ(cells.back(), "error: " + c.sentence);
  }
  // A field exactly at the cap is a cell, and 16,384 fields are a row.
  EXPECT_EQ(Read(std::string(32767, 'x')).size(), 1u);
  EXPECT_EQ(Read(std::string(16383, ',') + "x").back(), "XFD1 t x");
}

TEST(CsvReader, ATwoGigabyteLineIsRefusedAfterItsFirstChunk) {
  // One line of 2 GB without a delimiter or a line break, one of delimiters, and one of
  // quotes (a quoted field of doubled quotes): each ends at its cap having read a chunk or
  // two, not the file.
  for (const char fill : {'a', ',', '"'}) {
    SCOPED_TRACE(fill);
    auto source = std::make_unique<GeneratedSource>(uint64_t{2} << 30, fill);
    GeneratedSource* generated = source.get();
    auto reader = CsvReader::Open(std::move(source), u"big");
    ASSERT_TRUE(reader);
    RecordingSink sink;
    const std::optional<std::string> failure = reader.value()->StreamCells(0, sink);
    ASSERT_TRUE(failure.has_value());
    EXPECT_EQ(*failure, fill == ','
                            ? "The file is damaged: a row holds more than the 16,384 fields a worksheet has columns for."
                            : "The workbook is damaged: a cell holds more than the 32,767 characters Excel allows.");
    EXPECT_LE(generated->read, 4 * TextChunkBytes);
  }
}

TEST(CsvReader, RowsPastAWorksheetsAreTooLarge) {
  std::string bytes;
  for (uint32_t i = 0; i <= MaxRows; ++i) bytes += "1\n";
  const auto cells = Read(bytes);
  ASSERT_EQ(cells.size(), MaxRows + 1u);
  EXPECT_EQ(cells.back(), "error: The workbook is too large to import.");
  // Blank lines past the last row cost nothing and are no error.
  EXPECT_EQ(Read("1\n" + std::string(2 * MaxRows, '\n')).size(), 1u);
}

TEST(CsvReader, ASinkThatStopsEndsTheReading) {
  EXPECT_EQ(TextFile{"a,b,c,d\n"}.Read(2).size(), 3u);  // two cells and the failure
}

TEST(CsvReader, OneSheetNamedByTheCaller) {
  const std::string bytes = "a\n";
  auto reader = CsvReader::Open(std::make_unique<MemorySource>(std::span<const uint8_t>(
                                    reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size())),
                                u"Staff 2026");
  ASSERT_TRUE(reader);
  EXPECT_EQ(reader.value()->sheetCount(), 1u);
  EXPECT_EQ(reader.value()->sheetName(0), u"Staff 2026");
  EXPECT_FALSE(reader.value()->sheetHidden(0));
}

}  // namespace
}  // namespace w2forms::formats::csv
