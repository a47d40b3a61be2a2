// The import reads its sheet (.xls or .xlsx) row by row, holding one row; every sheet must import
// exactly as the whole-sheet read imports it, rows out of order included.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "formats/package/zip_builder.h"
#include "import/open_workbook.h"
#include "import/packed_file_export.h"
#include "support/test_support.h"

namespace w2forms::import {
namespace {

namespace fs = std::filesystem;

struct Imported {
  ImportOutcome outcome;
  std::string file;  // empty when no file was left
};

std::u16string PathOf(const fs::path& p) { return w2test::U16(p.string()); }

std::string Contents(const fs::path& p) { return fs::exists(p) ? w2test::ReadFile(p) : ""; }

// Through the import's own steps, which stream the sheet.
Imported Streamed(const fs::path& book, const fs::path& out, int32_t sheetIndex = 0) {
  const ImportOutcome o =
      ImportToPackedFile(PathOf(book).c_str(), sheetIndex, PathOf(out).c_str());
  return {o, Contents(out)};
}

// The sheet read whole, then exported.
Imported Whole(const fs::path& book, const fs::path& out, int32_t sheetIndex = 0) {
  auto b = OpenWorkbook(PathOf(book).c_str());
  if (!b) return {{{}, b.error()}, ""};
  const auto sheet = b->sheet(sheetIndex);
  if (!sheet) return {{{}, sheet.error()}, ""};
  const ImportOutcome o = ExportSheetToPackedFile(*sheet.value(), PathOf(out));
  return {o, Contents(out)};
}

// The rows a consumer is handed, and the outcome.
struct Handed final : RowConsumer {
  std::vector<int> rows;
  bool Row(const Sheet&, int row) override {
    rows.push_back(row);
    return true;
  }
};

constexpr const char* Heading = R"(<row r="1"><c r="A1" t="inlineStr"><is><t>Void</t></is></c></row>)";

TEST(StreamedImport, EverySheetImportsAsTheWholeSheetDoes) {
  const struct {
    const char* name;
    std::string sheetData;
    std::string sharedStrings;
    bool streamed;  // read row by row, not whole
  } cases[] = {
      {"blank rows between row numbers, a last row of no value and one past BH",
       std::string(Heading) +
           R"(<row r="3"><c r="D3" t="inlineStr"><is><t> Acme </t></is></c></row>)"
           R"(<row r="5"><c r="A5" t="e"><v>#N/A</v></c></row>)"
           R"(<row r="7"><c r="T7"><v>1234.5</v></c><c r="B7"><v>12345678</v></c></row>)"
           R"(<row r="9"><c r="BI9"><v>1</v></c></row>)",
       "", true},
      {"rows and cells without their numbers", std::string(Heading) +
           R"(<row><c><v>1</v></c><c t="b"><v>0</v></c></row><row><c t="s"><v>0</v></c></row>)",
       "<si><t>shared</t></si>", true},
      {"a later cell at the same place wins, columns in any order",
       std::string(Heading) +
           R"(<row r="2"><c r="U2"><v>2</v></c><c r="T2"><v>1</v></c><c r="T2"><v>3</v></c>)"
           R"(<c r="K2" t="inlineStr"><is><t>Ann</t></is></c></row>)",
       "", true},
      {"a cell in a later row than its row element", std::string(Heading) +
           R"(<row r="2"><c r="A4"><v>1</v></c></row><row r="6"><c r="A6"><v>2</v></c></row>)",
       "", true},
      {"texts with a NUL, separators, no-break spaces and an unpaired surrogate, shared, "
       "inline, twice in a row and in a row of blanks only",
       std::string(Heading) +
           R"(<row r="2"><c r="D2" t="s"><v>0</v></c><c r="E2" t="s"><v>1</v></c>)"
           R"(<c r="F2" t="s"><v>2</v></c><c r="G2" t="s"><v>3</v></c><c r="K2" t="s"><v>0</v></c>)"
           R"(<c r="M2" t="inlineStr"><is><t>Le_x0000_e</t></is></c><c r="A2" t="s"><v>5</v></c></row>)"
           R"(<row r="3"><c r="D3" t="s"><v>4</v></c><c r="E3" t="s"><v>4</v></c></row>)"
           R"(<row r="4"><c r="H4" t="s"><v>3</v></c><c r="D4" t="s"><v>2</v></c></row>)",
       "<si><t>Ac_x0000_me</t></si><si><t>x_x001E_y_x001F_z</t></si>"
       "<si><t>\u00A0Main\u00A0St </t></si><si><t>ab_xD800_c</t></si><si><t> \u00A0 </t></si>"
       "<si><t> yes </t></si>",
       true},
      {"texts at the edges of printable ASCII: a tab inside, a tilde, DEL and NEL at the ends",
       std::string(Heading) +
           R"(<row r="2"><c r="D2" t="inlineStr"><is><t>a	b</t></is></c>)"
           R"(<c r="E2" t="inlineStr"><is><t> ~x~ </t></is></c>)"
           "<c r=\"F2\" t=\"inlineStr\"><is><t>\x7F" "Suite\x7F</t></is></c>"
           "<c r=\"G2\" t=\"s\"><v>0</v></c></row>",
       "<si><t>\u0085Boston\u0085</t></si>", true},
      {"only the headings", Heading, "", true},
      {"no row at all", "", "", true},
      {"no heading row", R"(<row r="4"><c r="M4" t="inlineStr"><is><t>Lee</t></is></c></row>)",
       "", true},
      {"rows out of order", std::string(Heading) +
           R"(<row r="5"><c r="A5"><v>5</v></c></row><row r="3"><c r="A3"><v>3</v></c></row>)"
           R"(<row r="4"><c r="A4"><v>4</v></c></row>)",
       "", false},
      {"a cell of an earlier row inside a later one", std::string(Heading) +
           R"(<row r="4"><c r="A4"><v>4</v></c><c r="B2"><v>2</v></c></row>)",
       "", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    w2test::TempDir dir;
    w2test::WriteFile(dir / "book.xlsx",
                      w2test::BuildZip(w2test::MinimalWorkbook(c.sheetData, c.sharedStrings)));
    const Imported streamed = Streamed(dir / "book.xlsx", dir / "streamed.w2p");
    const Imported whole = Whole(dir / "book.xlsx", dir / "whole.w2p");
    EXPECT_EQ(streamed.file, whole.file);
    EXPECT_EQ(streamed.outcome.counts.records, whole.outcome.counts.records);
    EXPECT_EQ(streamed.outcome.counts.blankRows, whole.outcome.counts.blankRows);
    ASSERT_EQ(streamed.outcome.error.has_value(), whole.outcome.error.has_value());
    if (whole.outcome.error) {
      EXPECT_EQ(streamed.outcome.error->code, whole.outcome.error->code);
    }

    // Whether the rows were handed over one by one, in increasing order.
    auto book = OpenWorkbook(PathOf(dir / "book.xlsx").c_str());
    ASSERT_TRUE(book);
    Handed handed;
    const auto outcome = book->streamSheet(0, handed);
    ASSERT_TRUE(outcome);
    EXPECT_EQ(outcome.value(), c.streamed ? StreamOutcome::Read : StreamOutcome::Unordered);
    if (c.streamed) {
      EXPECT_TRUE(std::is_sorted(handed.rows.begin(), handed.rows.end()));
    }
  }
}

// Every sheet of the real workbooks (xlwt, LibreOffice, openpyxl, XlsxWriter) streamed, in
// both formats: the same records and counts as the whole read, and streamed it was.
TEST(StreamedImport, RealWorkbooksImportAsTheWholeSheetDoes) {
  int sheets = 0;
  for (const char* folder : {"xls", "xlsx", "import"}) {
    for (const auto& entry : fs::directory_iterator(w2test::TestData(folder))) {
      const fs::path book = entry.path();
      if (book.extension() != ".xls" && book.extension() != ".xlsx") continue;
      auto opened = OpenWorkbook(PathOf(book).c_str());
      ASSERT_TRUE(opened) << book;
      for (int32_t s = 0; s < opened->sheetCount(); ++s) {
        SCOPED_TRACE(testing::Message() << book.filename() << " sheet " << s);
        w2test::TempDir dir;
        const Imported streamed = Streamed(book, dir / "streamed.w2p", s);
        const Imported whole = Whole(book, dir / "whole.w2p", s);
        EXPECT_EQ(streamed.file, whole.file);
        EXPECT_EQ(streamed.outcome.counts.records, whole.outcome.counts.records);
        EXPECT_EQ(streamed.outcome.counts.blankRows, whole.outcome.counts.blankRows);
        EXPECT_EQ(streamed.outcome.error.has_value(), whole.outcome.error.has_value());
        Handed handed;
        const auto outcome = opened->streamSheet(s, handed);
        ASSERT_TRUE(outcome);
        EXPECT_EQ(outcome.value(), StreamOutcome::Read);
        ++sheets;
      }
    }
  }
  EXPECT_GE(sheets, 15);
}

// A fault found after rows were handed over fails the import as the whole read does, with
// the reader's reason.
TEST(StreamedImport, ADamagedCellLateInTheSheetFailsTheImport) {
  w2test::TempDir dir;
  w2test::WriteFile(dir / "book.xlsx",
                    w2test::BuildZip(w2test::MinimalWorkbook(
                        std::string(Heading) + R"(<row r="2"><c r="A2"><v>1</v></c></row>)"
                                               R"(<row r="3"><c r="A3"><v>x1</v></c></row>)")));
  const Imported streamed = Streamed(dir / "book.xlsx", dir / "streamed.w2p");
  const Imported whole = Whole(dir / "book.xlsx", dir / "whole.w2p");
  ASSERT_TRUE(streamed.outcome.error && whole.outcome.error);
  EXPECT_EQ(streamed.outcome.error->code, ImportErrorCode::SheetNotOpened);
  EXPECT_EQ(whole.outcome.error->code, ImportErrorCode::SheetNotOpened);
  EXPECT_EQ(streamed.outcome.error->readerReason, whole.outcome.error->readerReason);
  EXPECT_EQ(streamed.outcome.counts.records, 0);
}

}  // namespace
}  // namespace w2forms::import
