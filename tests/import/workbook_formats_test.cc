// Every format the import reads, on the real files of tests/data/ods and tests/data/csv
// (made by tests/data/ods/make_ods_corpus.py): the same data saved by one program as .ods
// or as CSV gives the same packed file as when it saved it as .xlsx, and the fields that
// the column rules fix come out as they say.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "import/open_workbook.h"
#include "formats/package/zip_builder.h"
#include "import/packed_file_export.h"
#include "support/test_support.h"

namespace w2forms::import {
namespace {

using w2test::TempDir;

std::u16string DataPath(const std::string& relative) {
  return w2test::U16(w2test::TestData(relative).string());
}

// The packed file the import writes for a sheet, or the failure's code and reason.
std::string PackedFile(const std::string& relative, int sheet) {
  TempDir dir;
  const std::u16string out = w2test::U16((dir / "out.w2p").string());
  const ImportOutcome outcome = ImportToPackedFile(DataPath(relative).c_str(), sheet, out.c_str());
  if (outcome.error) {
    return "failed " + std::to_string(static_cast<int>(outcome.error->code)) + ": " +
           outcome.error->readerReason.value_or("");
  }
  return w2test::ReadFile(dir / "out.w2p");
}

// The fields of each record of a packed file.
std::vector<std::vector<std::string>> Records(const std::string& packed) {
  std::vector<std::vector<std::string>> records;
  size_t start = 0;
  while (start < packed.size()) {
    size_t end = packed.find('\x1e', start);
    if (end == std::string::npos) end = packed.size();
    std::vector<std::string> fields;
    const std::string record = packed.substr(start, end - start);
    for (size_t f = 0;;) {
      const size_t sep = record.find('\x1f', f);
      fields.push_back(record.substr(f, sep == std::string::npos ? std::string::npos : sep - f));
      if (sep == std::string::npos) break;
      f = sep + 1;
    }
    records.push_back(std::move(fields));
    start = end + 1;
  }
  return records;
}

int Column(const char* letters) {
  int n = 0;
  for (const char* c = letters; *c; ++c) n = n * 26 + (*c - 'A' + 1);
  return n - 1;
}

TEST(WorkbookFormats, TheSameDataGivesTheSamePackedFileAsTheXlsx) {
  const struct {
    const char* file;
    const char* xlsx;
    int sheets;
  } cases[] = {
      {"ods/libreoffice_types.ods", "ods/libreoffice_types.xlsx", 4},
      {"ods/odfpy_types.ods", "ods/openpyxl_types.xlsx", 4},
      {"csv/libreoffice_comma.csv", "csv/libreoffice_plain.xlsx", 1},
      {"csv/libreoffice_semicolon.csv", "csv/libreoffice_plain.xlsx", 1},
      {"csv/libreoffice_cp1252.csv", "csv/libreoffice_plain.xlsx", 1},
      {"csv/python_comma.csv", "csv/python_plain.xlsx", 1},
      {"csv/python_bom.csv", "csv/python_plain.xlsx", 1},
      {"csv/python_semicolon.csv", "csv/python_plain.xlsx", 1},
      {"csv/python_utf16.csv", "csv/python_plain.xlsx", 1},
      {"csv/python_tab.tsv", "csv/python_plain.xlsx", 1},
  };
  for (const auto& c : cases) {
    for (int sheet = 0; sheet < c.sheets; ++sheet) {
      SCOPED_TRACE(std::string(c.file) + " sheet " + std::to_string(sheet));
      const std::string packed = PackedFile(c.file, sheet);
      ASSERT_EQ(packed.rfind("failed", 0), std::string::npos) << packed;
      EXPECT_EQ(packed, PackedFile(c.xlsx, sheet));
    }
  }
}

TEST(WorkbookFormats, TypedCellsByTheColumnRules) {
  // The script's first employee, whose values the rules of each column turn into these.
  for (const char* file : {"ods/libreoffice_types.ods", "ods/odfpy_types.ods"}) {
    SCOPED_TRACE(file);
    const auto records = Records(PackedFile(file, 0));
    ASSERT_EQ(records.size(), 4u);  // the blank row is skipped, the repeated row is two
    const std::vector<std::string>& first = records[0];
    ASSERT_EQ(first.size(), 60u);
    const struct {
      const char* column;
      std::string field;
    } fields[] = {
        {"B", "012345678"},          {"D", "Acme  Tools, Inc."},  // text:s keeps both blanks
        {"E", "100 Main St\tRear"},  {"I", "02134"},
        {"K", "Zo\xC3\xAB"},         {"O", "Apt 4\nBldg 2"},
        {"S", "00501"},              // a number 501 gets its ZIP code zeros back
        {"T", "50000.50"},           // currency
        {"V", "0.25"},               // percentage
        {"Z", "46037.00"},           // 2026-01-15 as its serial day
        {"AA", "0.44"},              // 10:30 as a fraction of a day
        {"AC", "100001.00"},         // a formula by its cached value
        {"BH", "Z\xC3\xBCrich \xE2\x82\xAC"},
    };
    for (const auto& f : fields) {
      SCOPED_TRACE(f.column);
      EXPECT_EQ(first[Column(f.column)], f.field);
    }
    EXPECT_EQ(records[1], records[2]);  // LibreOffice stores the two as one repeated row
    EXPECT_EQ(records[3][Column("D")], "Gamma");
  }
}

TEST(WorkbookFormats, PlainTextFieldsKeepTheirZerosAndNumbersAreNumbers) {
  const auto records = Records(PackedFile("csv/python_semicolon.csv", 0));
  ASSERT_EQ(records.size(), 3u);
  const std::vector<std::string>& first = records[0];
  const struct {
    const char* column;
    std::string field;
  } fields[] = {
      {"B", "012345678"},   {"C", "01-2345678"}, {"D", "Acme, Tools; Inc."},
      {"E", "The \"Depot\""}, {"I", "02134"},   {"M", "M\xC3\xBCller"},
      {"O", "Apt 4\nBldg 2"}, {"S", "00501"},   {"T", "50000.50"},
      {"W", "-0.50"},       {"Y", "$1,234.56"},  // text, never parsed
      {"BH", "\xE2\x82\xAC 12"},
  };
  for (const auto& f : fields) {
    SCOPED_TRACE(f.column);
    EXPECT_EQ(first[Column(f.column)], f.field);
  }
}

TEST(WorkbookFormats, SheetNamesAndCounts) {
  auto ods = OpenWorkbook(DataPath("ods/libreoffice_types.ods").c_str());
  ASSERT_TRUE(ods);
  ASSERT_EQ(ods->sheetCount(), 4);  // the hidden sheet counts
  EXPECT_EQ(ods->sheetName(1), u"Hidden");
  EXPECT_EQ(ods->sheetName(2), u"Zweigstelle K\u00F6ln");
  EXPECT_EQ(ods->sheetName(3), u"\u5927\u962A \u014Csaka");
  auto csv = OpenWorkbook(DataPath("csv/python_tab.tsv").c_str());
  ASSERT_TRUE(csv);
  EXPECT_EQ(csv->sheetCount(), 1);
  EXPECT_EQ(csv->sheetName(0), u"python_tab");  // named after the file
}

TEST(WorkbookFormats, TheContentChoosesTheReaderWhateverTheName) {
  // An .ods saved under .xlsx, and an .xlsx saved under .ods, read as what they are; a
  // CSV under .xlsx is no workbook.
  TempDir dir;
  const auto copy = [&](const std::string& from, const std::string& to) {
    w2test::WriteFile(dir / to, w2test::ReadFile(w2test::TestData(from)));
    return w2test::U16((dir / to).string());
  };
  const std::u16string odsAsXlsx = copy("ods/odfpy_types.ods", "book.xlsx");
  const std::u16string xlsxAsOds = copy("ods/openpyxl_types.xlsx", "book.ods");
  const std::u16string csvAsXlsx = copy("csv/python_comma.csv", "staff.xlsx");
  EXPECT_EQ(OpenWorkbook(odsAsXlsx.c_str())->sheetCount(), 4);
  EXPECT_EQ(OpenWorkbook(xlsxAsOds.c_str())->sheetCount(), 4);
  auto refused = OpenWorkbook(csvAsXlsx.c_str());
  ASSERT_FALSE(refused);
  EXPECT_EQ(refused.error().readerReason, "The file is not an Office Open XML workbook.");

  // A zip that does not say it is OpenDocument (its mimetype entry first, as ODF requires)
  // is read as .xlsx, whatever its name.
  const std::string anonymous = w2test::BuildZip(
      {{"content.xml",
        "<office:document-content xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\""
        " xmlns:table=\"urn:oasis:names:tc:opendocument:xmlns:table:1.0\"><office:body>"
        "<office:spreadsheet><table:table table:name=\"Only\"/></office:spreadsheet>"
        "</office:body></office:document-content>"}});
  w2test::WriteFile(dir / "plain.ods", anonymous);
  auto asCsv = OpenWorkbook(w2test::U16((dir / "plain.ods").string()).c_str());
  ASSERT_FALSE(asCsv);
  EXPECT_EQ(asCsv.error().readerReason, "The file is not an Office Open XML workbook.");
}

}  // namespace
}  // namespace w2forms::import
