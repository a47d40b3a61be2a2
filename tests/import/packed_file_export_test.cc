// The blank-row rule, the counts and the packed file of one worksheet, on a fake sheet.
#include "import/packed_file_export.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "import/fake_sheet.h"
#include "import/import_columns.h"
#include "record/w2_record.h"
#include "support/test_support.h"

namespace w2forms::import {
namespace {

using w2test::FakeSheet;
using w2test::ReadFile;
using w2test::TempDir;

using Code = ImportErrorCode;

std::u16string PathOf(const std::filesystem::path& p) { return w2test::U16(p.string()); }

// One record of the file, from the format's rules: fields given, the rest empty.
std::string RecordBytes(std::initializer_list<std::pair<int, const char*>> fields) {
  std::string fieldText[W2FieldCount];
  for (const auto& [index, text] : fields) fieldText[index] = text;
  std::string out;
  for (int f = 0; f < W2FieldCount; ++f) out += (f ? "\x1F" : "") + fieldText[f];
  return out;
}

TEST(IsBlankRow, ValuesInColumnsAToBI) {
  const struct { const char* name; int col; FakeSheet::Cell cell; bool blank; } cases[] = {
      {"blanks and no-break spaces", 5, {CellKind::Text, 0, u" \u00A0\t \u00A0", false}, true},
      {"text with null readStr", 5, {CellKind::Text, 0, std::nullopt, false}, true},
      {"formatted blank", 5, {CellKind::NoValue, 0, {}, false}, true},
      {"text beyond BI", 61, {CellKind::Text, 0, u"x", false}, true},
      {"number beyond BI", 62, {CellKind::Number, 7, {}, false}, true},
      {"box 14b's code in BI", 60, {CellKind::Text, 0, u"102", false}, false},
      {"text", 5, {CellKind::Text, 0, u" x ", false}, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    FakeSheet sheet;
    sheet.Set(2, c.col, c.cell);
    EXPECT_EQ(IsBlankRow(sheet, 2), c.blank);
  }
  // A number 0 or a boolean false makes a row a record in every one of the 61 columns.
  for (int col = 0; col < ImportColumnCount; ++col) {
    SCOPED_TRACE(col);
    EXPECT_FALSE(IsBlankRow(FakeSheet().Number(2, col, 0), 2));
    EXPECT_FALSE(IsBlankRow(FakeSheet().Boolean(2, col, false), 2));
  }
  EXPECT_TRUE(IsBlankRow(FakeSheet(), 2));
}

class ExportSheetTest : public testing::Test {
 protected:
  // 1 when the export wrote records, else 0; the counts and the error land in the fields.
  int Export(const FakeSheet& sheet, std::u16string_view path) {
    const ImportOutcome outcome = ExportSheetToPackedFile(sheet, path);
    records = outcome.counts.records;
    blanks = outcome.counts.blankRows;
    error = outcome.error ? std::optional<Code>(outcome.error->code) : std::nullopt;
    return outcome.error ? 0 : 1;
  }
  int Export(const FakeSheet& sheet) { return Export(sheet, PathOf(out)); }

  TempDir dir;
  std::filesystem::path out = dir / "import.w2p";
  int32_t records = -5, blanks = -5;
  std::optional<Code> error;
};

TEST_F(ExportSheetTest, RowsBecomeRecordsInOrderAndBlankRowsAreCounted) {
  FakeSheet sheet;
  sheet.Text(0, 0, u"Void").Text(0, 1, u"SSN");  // headings: never read into a record
  sheet.Text(1, 3, u"Acme").Number(1, 19, 1000);
  sheet.Number(2, 3, 12);  // a value that its column's reader drops: still a record
  sheet.Text(3, 4, u"\u00A0 ");
  sheet.Text(3, 70, u"past BH");  // so row 3 is blank
  sheet.Boolean(4, 0, false);
  EXPECT_EQ(Export(sheet), 1);
  EXPECT_EQ(records, 3);
  EXPECT_EQ(blanks, 1);
  EXPECT_EQ(error, std::nullopt);
  EXPECT_EQ(ReadFile(out), RecordBytes({{3, "Acme"}, {19, "1000.00"}}) + "\x1E" +
                               RecordBytes({}) + "\x1E" + RecordBytes({{0, "0"}}));
}

// Records before the row are not written either: the old file stays, and the error names
// the row as Excel numbers it.
TEST_F(ExportSheetTest, Box14bCodesWithFourBox14LinesFailAtTheirRow) {
  w2test::WriteFile(out, "an earlier import");
  FakeSheet sheet;
  sheet.Text(1, 3, u"Acme").Text(1, 60, u"102");
  for (int line = 0; line < 4; ++line) sheet.Text(2, 42 + line, u"UNION 42");
  sheet.Number(2, 60, 305);
  sheet.Text(3, 3, u"later");
  const ImportOutcome outcome = ExportSheetToPackedFile(sheet, PathOf(out));
  ASSERT_TRUE(outcome.error);
  EXPECT_EQ(outcome.error->code, Code::Box14bNoFreeLine);
  EXPECT_EQ(outcome.error->row, 3);
  EXPECT_EQ(outcome.counts.records, 0);
  EXPECT_EQ(ReadFile(out), "an earlier import");
}

TEST_F(ExportSheetTest, OnlyTheHeadingRow) {
  w2test::WriteFile(out, "an earlier import");
  FakeSheet sheet;
  sheet.Text(0, 0, u"Void");
  EXPECT_EQ(Export(sheet), 0);
  EXPECT_EQ(error, Code::NoDataRows);
  EXPECT_EQ(records, 0);
  EXPECT_EQ(blanks, 0);
  ASSERT_TRUE(std::filesystem::exists(out));
  EXPECT_EQ(ReadFile(out), "");
}

TEST_F(ExportSheetTest, OnlyBlankRowsStoreTheBlankCount) {
  FakeSheet sheet;
  sheet.Text(0, 0, u"Void").Text(1, 2, u" ").Typed(2, 2, CellKind::NoValue).Text(3, 2, u"\u00A0");
  EXPECT_EQ(Export(sheet), 0);
  EXPECT_EQ(error, Code::NoDataRows);
  EXPECT_EQ(records, 0);
  EXPECT_EQ(blanks, 3);
  EXPECT_EQ(ReadFile(out), "");
}

TEST_F(ExportSheetTest, EmptySheet) {
  EXPECT_EQ(Export(FakeSheet()), 0);
  EXPECT_EQ(error, Code::NoDataRows);
  EXPECT_EQ(records, 0);
  EXPECT_EQ(blanks, 0);
}

TEST_F(ExportSheetTest, FileThatCannotBeCreated) {
  FakeSheet sheet;
  sheet.Text(1, 3, u"Acme");
  EXPECT_EQ(Export(sheet, PathOf(dir / "missing" / "x.w2p")), 0);
  EXPECT_EQ(error, Code::OutputNotCreated);
  EXPECT_EQ(records, 0);
  EXPECT_EQ(blanks, 0);
}

TEST_F(ExportSheetTest, RecordsPastTheFileBoundFailAndLeaveNoFile) {
  FakeSheet sheet;
  sheet.Text(1, 3, u"first").Text(2, 3, u"second").Text(3, 3, u"third");
  const uint64_t twoRecords = RecordBytes({{3, "first"}}).size() + 1 + RecordBytes({{3, "second"}}).size();
  const ImportOutcome fits = ExportSheetToPackedFile(sheet, PathOf(out), twoRecords + 1 + RecordBytes({{3, "third"}}).size());
  EXPECT_FALSE(fits.error);
  std::filesystem::remove(out);
  const ImportOutcome over = ExportSheetToPackedFile(sheet, PathOf(out), twoRecords);
  ASSERT_TRUE(over.error);
  EXPECT_EQ(over.error->code, Code::OutputTooLarge);
  EXPECT_EQ(over.counts.records, 0);
  EXPECT_FALSE(std::filesystem::exists(out));
  EXPECT_TRUE(std::filesystem::is_empty(out.parent_path()));
}

TEST_F(ExportSheetTest, OutOfMemoryPassesOnAndLeavesTheOldFile) {
  FakeSheet sheet;
  sheet.Text(1, 3, u"first").Text(2, 3, u"second").Text(3, 3, u"third").ThrowFromRow(3);
  w2test::WriteFile(out, "old");
  EXPECT_THROW(ExportSheetToPackedFile(sheet, PathOf(out)), std::bad_alloc);
  // No part of the import reached the path: the new file was removed as the exception left.
  EXPECT_EQ(ReadFile(out), "old");
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(out.parent_path()), {}), 1);
}

}  // namespace
}  // namespace w2forms::import
