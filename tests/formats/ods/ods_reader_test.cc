// The OpenDocument reader against packages built here, each small enough to show its one
// point, and the hostile ones refused in bounded time.
#include "formats/ods/ods_reader.h"

#include <gtest/gtest.h>

#include "formats/ods/odf_values.h"
#include "formats/package/zip_builder.h"
#include "formats/sheet/recording_sink.h"
#include "support/test_support.h"

namespace w2forms::formats::ods {
namespace {

using w2test::BuildOpenDocument;
using w2test::BuildZip;
using w2test::Parts;
using w2test::RawPart;
using w2test::RecordingSink;
using V = std::vector<std::string>;

constexpr const char* kTooLarge = "The workbook is too large to import.";
constexpr const char* kDamaged = "The workbook is damaged: its part content.xml could not be read.";
constexpr const char* kTooLong =
    "The workbook is damaged: a cell holds more than the 32,767 characters Excel allows.";

// A spreadsheet package whose content part holds these tables and automatic styles.
Parts Spreadsheet(const std::string& tables, const std::string& styles = "") {
  return Parts{
      {"mimetype", "application/vnd.oasis.opendocument.spreadsheet"},
      {"content.xml",
       "<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
       "<office:document-content"
       " xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\""
       " xmlns:style=\"urn:oasis:names:tc:opendocument:xmlns:style:1.0\""
       " xmlns:text=\"urn:oasis:names:tc:opendocument:xmlns:text:1.0\""
       " xmlns:table=\"urn:oasis:names:tc:opendocument:xmlns:table:1.0\""
       " xmlns:draw=\"urn:oasis:names:tc:opendocument:xmlns:drawing:1.0\""
       " xmlns:calcext=\"urn:org:documentfoundation:names:experimental:calc:xmlns:calcext:1.0\">"
       "<office:automatic-styles>" + styles + "</office:automatic-styles>"
       "<office:body><office:spreadsheet>" + tables +
       "</office:spreadsheet></office:body></office:document-content>"}};
}

std::string Table(const std::string& name, const std::string& rows, const std::string& style = "") {
  return "<table:table table:name=\"" + name + "\"" +
         (style.empty() ? "" : " table:style-name=\"" + style + "\"") + ">" + rows + "</table:table>";
}

// One row of the first table, the cells given as their XML.
Parts OneRow(const std::string& cells) { return Spreadsheet(Table("S", "<table:table-row>" + cells + "</table:table-row>")); }

// Bytes in memory that count what is read of them.
class CountingSource final : public ByteSource {
 public:
  CountingSource(std::span<const uint8_t> bytes, uint64_t* read) : bytes_(bytes), read_(read) {}
  uint64_t size() const override { return bytes_.size(); }
  std::optional<size_t> ReadAt(uint64_t offset, void* buffer, size_t count) override {
    const std::optional<size_t> n = bytes_.ReadAt(offset, buffer, count);
    if (n) *read_ += *n;
    return n;
  }

 private:
  MemorySource bytes_;
  uint64_t* read_;
};

class Opened {
 public:
  // unlisted: opened as an import opens it, the sheets left to the first sheet read.
  explicit Opened(std::string bytes, bool unlisted = false)
      : bytes_(std::move(bytes)),
        result_((unlisted ? OdsReader::OpenUnlisted : OdsReader::Open)(
            std::make_unique<CountingSource>(
                std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(bytes_.data()),
                                         bytes_.size()),
                &bytesRead_),
            package::PackageLimits{})) {}
  explicit Opened(const Parts& parts, bool unlisted = false) : Opened(BuildZip(parts), unlisted) {}

  // What has been read of the file so far, in bytes, and the file's size.
  uint64_t bytesRead() const { return bytesRead_; }
  uint64_t fileBytes() const { return bytes_.size(); }

  std::string LoadMessage() const { return result_ ? "loaded" : PackageErrorMessage(result_.error()); }
  OdsReader& reader() { return *result_.value(); }
  // The cells of a sheet, and "error: " with the sentence when the reading failed.
  V Cells(size_t index = 0, size_t stopAfter = SIZE_MAX) {
    if (!result_) return {"not loaded: " + PackageErrorMessage(result_.error())};
    RecordingSink sink;
    sink.stopAfter = stopAfter;
    if (auto failure = reader().StreamCells(index, sink)) sink.cells.push_back("error: " + *failure);
    return sink.cells;
  }

 private:
  std::string bytes_;
  uint64_t bytesRead_ = 0;
  Result<std::unique_ptr<OdsReader>, PackageError> result_;
};

TEST(OdfValues, NumbersAndDurations) {
  EXPECT_EQ(ParseOdfNumber("1234.5"), 1234.5);
  EXPECT_EQ(ParseOdfNumber(" -1E-3 "), -0.001);
  EXPECT_EQ(ParseOdfNumber("+7"), 7);
  for (const char* bad : {"", "1,5", "abc", "1.5x", "inf", "nan"}) {
    SCOPED_TRACE(bad);
    EXPECT_EQ(ParseOdfNumber(bad), std::nullopt);
  }
  const struct {
    const char* text;
    std::optional<double> day;
  } cases[] = {
      {"PT10H30M00S", 10.5 / 24}, {"PT12H", 0.5},       {"PT36H00M00S", 1.5},
      {"P1DT6H", 1.25},           {"-PT6H", -0.25},     {"PT00H00M01.5S", 1.5 / 86400},
      {"PT", std::nullopt},       {"P1Y", std::nullopt}, {"10:30", std::nullopt},
      {"PT10X", std::nullopt},    {"", std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(ParseOdfDuration(c.text), c.day);
  }
}

TEST(OdsReader, SheetsNamesAndHiddenState) {
  const std::string hidden =
      "<style:style style:name=\"ta2\" style:family=\"table\">"
      "<style:table-properties table:display=\"false\"/></style:style>"
      "<style:style style:name=\"ta1\" style:family=\"table\">"
      "<style:table-properties table:display=\"true\"/></style:style>";
  Opened book(Spreadsheet(Table("Employees", "", "ta1") + Table("Hidden", "", "ta2") +
                              Table("Zweigstelle K\xC3\xB6ln", "") + Table("\xE5\xA4\xA7\xE9\x98\xAA", ""),
                          hidden));
  ASSERT_EQ(book.LoadMessage(), "loaded");
  ASSERT_EQ(book.reader().sheetCount(), 4u);
  const char16_t* names[] = {u"Employees", u"Hidden", u"Zweigstelle K\u00F6ln", u"\u5927\u962A"};
  for (size_t i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(book.reader().sheetName(i), names[i]);
    EXPECT_EQ(book.reader().sheetHidden(i), i == 1);
  }
  EXPECT_EQ(book.Cells(1), V{});
}

TEST(OdsReader, ValueTypesBecomeTheCellKindsOfTheImport) {
  const struct {
    const char* name;
    std::string cell;
    V cells;
  } cases[] = {
      {"float", "<table:table-cell office:value-type=\"float\" office:value=\"50000.5\"><text:p>50,000.50</text:p></table:table-cell>", V{"A1 n 50000.5"}},
      {"currency", "<table:table-cell office:value-type=\"currency\" office:currency=\"USD\" office:value=\"1500\"><text:p>$1,500.00</text:p></table:table-cell>", V{"A1 n 1500"}},
      {"percentage", "<table:table-cell office:value-type=\"percentage\" office:value=\"0.25\"><text:p>25%</text:p></table:table-cell>", V{"A1 n 0.25"}},
      {"date", "<table:table-cell office:value-type=\"date\" office:date-value=\"2026-01-15\"/>", V{"A1 n 46037"}},
      {"date and time", "<table:table-cell office:value-type=\"date\" office:date-value=\"2024-01-01T12:00:00\"/>", V{"A1 n 45292.5"}},
      {"time", "<table:table-cell office:value-type=\"time\" office:time-value=\"PT18H00M00S\"/>", V{"A1 n 0.75"}},
      {"boolean", "<table:table-cell office:value-type=\"boolean\" office:boolean-value=\"true\"/><table:table-cell office:value-type=\"boolean\" office:boolean-value=\"false\"/>", V{"A1 b 1", "B1 b 0"}},
      {"string", "<table:table-cell office:value-type=\"string\"><text:p>Acme</text:p></table:table-cell>", V{"A1 t Acme"}},
      {"string value attribute", "<table:table-cell office:value-type=\"string\" office:string-value=\"012345678\"><text:p>12345678</text:p></table:table-cell>", V{"A1 t 012345678"}},
      {"a formula by its cached value", "<table:table-cell table:formula=\"of:=[.B1]*2\" office:value-type=\"float\" office:value=\"4\"/>", V{"A1 n 4"}},
      {"a formula's text result", "<table:table-cell table:formula=\"of:=&quot;a&quot;\" office:value-type=\"string\"><text:p>a</text:p></table:table-cell>", V{"A1 t a"}},
      {"a formula without a result", "<table:table-cell table:formula=\"of:=1/0\"><text:p>#DIV/0!</text:p></table:table-cell>", V{"A1 -"}},
      {"LibreOffice's error result", "<table:table-cell table:formula=\"of:=1/0\" office:value-type=\"string\" office:string-value=\"\" calcext:value-type=\"error\"><text:p>#DIV/0!</text:p></table:table-cell>", V{"A1 -"}},
      {"an error formula with nothing", "<table:table-cell table:formula=\"of:=1/0\"/>", V{"A1 -"}},
      {"LibreOffice's boolean formula", "<table:table-cell table:formula=\"of:=TRUE()\" office:value-type=\"float\" office:value=\"1\"><text:p>TRUE</text:p></table:table-cell>", V{"A1 b 1"}},
      {"an empty cell is no cell", "<table:table-cell table:style-name=\"ce1\"/><table:table-cell office:value-type=\"float\" office:value=\"1\"/>", V{"B1 n 1"}},
      {"a covered cell is read where it stands", "<table:table-cell table:number-columns-spanned=\"2\" office:value-type=\"string\"><text:p>a</text:p></table:table-cell><table:covered-table-cell office:value-type=\"float\" office:value=\"3\"/>", V{"A1 t a", "B1 n 3"}},
      {"an untyped text is text", "<table:table-cell><text:p>x</text:p></table:table-cell>", V{"A1 t x"}},
      {"a damaged number", "<table:table-cell office:value-type=\"float\" office:value=\"1,5\"/>", V{std::string("error: ") + kDamaged}},
      {"a damaged boolean", "<table:table-cell office:value-type=\"boolean\" office:boolean-value=\"yes\"/>", V{std::string("error: ") + kDamaged}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Opened(OneRow(c.cell)).Cells(), c.cells);
  }
}

TEST(OdsReader, TextFromParagraphsSpacesTabsAndLineBreaks) {
  const struct {
    const char* name;
    std::string content;
    std::string text;
  } cases[] = {
      {"runs of blanks", "<text:p>Acme <text:s text:c=\"2\"/>Tools</text:p>", "Acme   Tools"},
      {"one blank by default", "<text:p>a<text:s/>b</text:p>", "a b"},
      {"a tab", "<text:p>Main St<text:tab/>Rear</text:p>", "Main St\tRear"},
      {"a line break", "<text:p>Apt 4<text:line-break/>Bldg 2</text:p>", "Apt 4\nBldg 2"},
      {"two paragraphs", "<text:p>Apt 4</text:p><text:p>Bldg 2</text:p>", "Apt 4\nBldg 2"},
      {"white space collapses", "<text:p>\n  a  \n b</text:p>", "a b"},
      {"spans and links", "<text:p><text:span>Zo</text:span><text:a>\xC3\xAB</text:a></text:p>", "Zo\xC3\xAB"},
      {"a comment is no text", "<office:annotation><text:p>note</text:p></office:annotation><text:p>v</text:p>", "v"},
      {"a drawing is no text", "<draw:frame><draw:text-box><text:p>box</text:p></draw:text-box></draw:frame><text:p>v</text:p>", "v"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Opened(OneRow("<table:table-cell office:value-type=\"string\">" + c.content + "</table:table-cell>")).Cells(),
              V{"A1 t " + c.text});
  }
}

TEST(OdsReader, RepeatedRowsAndCellsAreExpanded) {
  const std::string rows =
      "<table:table-row><table:table-cell table:number-columns-repeated=\"2\"/>"
      "<table:table-cell table:number-columns-repeated=\"3\" office:value-type=\"float\" office:value=\"0\"/>"
      "<table:table-cell office:value-type=\"string\"><text:p>x</text:p></table:table-cell></table:table-row>"
      "<table:table-row table:number-rows-repeated=\"2\"><table:table-cell office:value-type=\"string\"><text:p>same</text:p></table:table-cell>"
      "<table:table-cell table:number-columns-repeated=\"2\" office:value-type=\"float\" office:value=\"7\"/></table:table-row>"
      "<table:table-row table:number-rows-repeated=\"3\"><table:table-cell table:number-columns-repeated=\"1024\"/></table:table-row>"
      "<table:table-row><table:table-cell office:value-type=\"float\" office:value=\"9\"/></table:table-row>"
      "<table:table-row table:number-rows-repeated=\"1048000\"><table:table-cell table:number-columns-repeated=\"16384\"/></table:table-row>";
  EXPECT_EQ(Opened(Spreadsheet(Table("S", rows))).Cells(),
            (V{"C1 n 0", "D1 n 0", "E1 n 0", "F1 t x", "A2 t same", "B2 n 7", "C2 n 7",
               "A3 t same", "B3 n 7", "C3 n 7", "A7 n 9"}));
}

TEST(OdsReader, RowGroupsAndHeaderRowsHoldRows) {
  const std::string rows =
      "<table:table-header-rows><table:table-row><table:table-cell office:value-type=\"string\"><text:p>h</text:p></table:table-cell></table:table-row></table:table-header-rows>"
      "<table:table-row-group><table:table-row table:visibility=\"collapse\"><table:table-cell office:value-type=\"float\" office:value=\"1\"/></table:table-row></table:table-row-group>";
  EXPECT_EQ(Opened(Spreadsheet(Table("S", rows))).Cells(), (V{"A1 t h", "A2 n 1"}));
}

TEST(OdsReader, OnlyTheChosenSheetsCells) {
  const std::string one = "<table:table-row><table:table-cell office:value-type=\"float\" office:value=\"1\"/></table:table-row>";
  const std::string two = "<table:table-row><table:table-cell office:value-type=\"float\" office:value=\"2\"/></table:table-row>";
  Opened book(Spreadsheet(Table("A", one) + Table("B", two)));
  EXPECT_EQ(book.Cells(0), V{"A1 n 1"});
  EXPECT_EQ(book.Cells(1), V{"A1 n 2"});
}

TEST(OdsReader, AnUnlistedReaderListsTheSheetsOnItsWayThroughTheSheet) {
  const std::string hidden =
      "<style:style style:name=\"ta2\" style:family=\"table\">"
      "<style:table-properties table:display=\"false\"/></style:style>";
  const std::string two = "<table:table-row><table:table-cell office:value-type=\"float\" office:value=\"2\"/></table:table-row>";
  const Parts parts = Spreadsheet(Table("First", "", "ta2") + Table("Second", two) + Table("Third", ""), hidden);
  Opened book(parts, /*unlisted=*/true);
  ASSERT_EQ(book.LoadMessage(), "loaded");
  EXPECT_TRUE(book.reader().sheetsPending());
  EXPECT_EQ(book.reader().sheetCount(), 0u);
  EXPECT_EQ(book.Cells(1), V{"A1 n 2"});
  EXPECT_FALSE(book.reader().sheetsPending());
  ASSERT_EQ(book.reader().sheetCount(), 3u);
  EXPECT_EQ(book.reader().sheetName(0), u"First");
  EXPECT_TRUE(book.reader().sheetHidden(0));
  EXPECT_EQ(book.reader().sheetName(2), u"Third");
  EXPECT_FALSE(book.reader().sheetHidden(2));
  // An index past the tables reads no cell and fails nothing: the list says there is none.
  Opened past(parts, /*unlisted=*/true);
  EXPECT_EQ(past.Cells(7), V{});
  EXPECT_FALSE(past.reader().sheetsPending());
  EXPECT_EQ(past.reader().sheetCount(), 3u);
  // ListSheets() lists a pending reader as Open() does.
  Opened listed(parts, /*unlisted=*/true);
  EXPECT_EQ(listed.reader().ListSheets(), std::nullopt);
  EXPECT_EQ(listed.reader().sheetCount(), 3u);
}

TEST(OdsReader, AnImportsOpeningAndReadingReadTheContentPartOnce) {
  // Texts of letters that do not repeat, so that the content part is most of the file (about
  // a megabyte) however it deflates, and far more than a read of the zip's directory.
  std::string rows;
  uint32_t x = 12345;
  for (int r = 0; r < 40; ++r) {
    std::string letters(30000, 'a');
    for (char& c : letters) {
      x = x * 1103515245u + 12345u;
      c = static_cast<char>('a' + (x >> 16) % 26);
    }
    rows += "<table:table-row><table:table-cell office:value-type=\"string\"><text:p>" + letters +
            "</text:p></table:table-cell></table:table-row>";
  }
  const Parts parts = Spreadsheet(Table("S", rows) + Table("T", ""));
  Opened book(parts, /*unlisted=*/true);
  ASSERT_EQ(book.LoadMessage(), "loaded");
  ASSERT_GT(book.fileBytes(), 500'000u);
  // The search for the zip's directory reads the same in both openings; only the listing
  // one reads the content part.
  const uint64_t opening = book.bytesRead();
  EXPECT_GT(Opened(parts).bytesRead(), opening + book.fileBytes() / 2);
  EXPECT_EQ(book.Cells(0).size(), 40u);
  EXPECT_EQ(book.reader().sheetCount(), 2u);
  EXPECT_LT(book.bytesRead() - opening, book.fileBytes() * 3 / 2);
}

TEST(OdsReader, AnUnlistedReadingTellsTheWorkbooksFaultFromTheSheets) {
  const std::string one = "<table:table-row><table:table-cell office:value-type=\"float\" office:value=\"1\"/></table:table-row>";
  std::string tenThousand;
  for (int i = 0; i < 10'000; ++i) tenThousand += "<table:table/>";
  const struct {
    const char* name;
    std::string tables;
    V cells;
    bool ofWorkbook;  // listingFailed(): what a listing on opening would have refused
  } cases[] = {
      {"the part damaged after the sheet", Table("A", one) + "<table:table table:name=\"B\"><x></table:table>",
       V{"A1 n 1", std::string("error: ") + kDamaged}, true},
      {"sheets past what Calc holds after it", Table("A", one) + tenThousand, V{"A1 n 1", std::string("error: ") + kTooLarge}, true},
      {"a damaged value in the sheet", Table("A", "<table:table-row><table:table-cell office:value-type=\"float\" office:value=\"1,5\"/></table:table-row>"),
       V{std::string("error: ") + kDamaged}, false},
      {"a cell past the columns", Table("A", "<table:table-row><table:table-cell table:number-columns-repeated=\"16385\" office:value-type=\"float\" office:value=\"1\"/></table:table-row>"),
       V{std::string("error: ") + kDamaged}, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Opened book(Spreadsheet(c.tables), /*unlisted=*/true);
    EXPECT_EQ(book.Cells(0), c.cells);
    EXPECT_EQ(book.reader().listingFailed(), c.ofWorkbook);
    EXPECT_TRUE(book.reader().sheetsPending());
    // The same file opened with its list is refused on opening, or fails in the same cell.
    Opened listed(Spreadsheet(c.tables));
    if (c.ofWorkbook) EXPECT_EQ(listed.LoadMessage(), c.cells.back().substr(7));
    else EXPECT_EQ(listed.Cells(0), c.cells);
  }
}

TEST(OdsReader, HostilePackagesAreRefusedWithTheirSentence) {
  const std::string value = "<table:table-cell office:value-type=\"float\" office:value=\"1\"/>";
  const struct {
    const char* name;
    std::string rows;
    std::string sentence;
  } cases[] = {
      // A billion copies of a row with a value: refused once they pass the sheet's rows.
      {"a billion-row repeat", "<table:table-row table:number-rows-repeated=\"1000000000\">" + value + "</table:table-row>", kTooLarge},
      {"a repeat past the columns", "<table:table-row><table:table-cell table:number-columns-repeated=\"16385\" office:value-type=\"float\" office:value=\"1\"/></table:table-row>", kDamaged},
      {"a repeat that is no number", "<table:table-row table:number-rows-repeated=\"many\">" + value + "</table:table-row>", kDamaged},
      {"a repeat of 0", "<table:table-row><table:table-cell table:number-columns-repeated=\"0\"/></table:table-row>", kDamaged},
      // 16,384 cells of 2,000 characters, copied a thousand times: 32 G characters.
      {"copies past the characters a package shares", "<table:table-row table:number-rows-repeated=\"1000\"><table:table-cell table:number-columns-repeated=\"16384\" office:value-type=\"string\"><text:p>" + std::string(2000, 'x') + "</text:p></table:table-cell></table:table-row>", kTooLarge},
      {"a text past 32,767 characters", "<table:table-row><table:table-cell office:value-type=\"string\"><text:p>" + std::string(32768, 'x') + "</text:p></table:table-cell></table:table-row>", kTooLong},
      {"blanks past 32,767 characters", "<table:table-row><table:table-cell office:value-type=\"string\"><text:p><text:s text:c=\"4000000000\"/></text:p></table:table-cell></table:table-row>", kTooLong},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const V cells = Opened(Spreadsheet(Table("S", c.rows))).Cells();
    ASSERT_FALSE(cells.empty());
    EXPECT_EQ(cells.back(), "error: " + c.sentence);
    EXPECT_LE(cells.size(), 1'048'577u);
  }
  // A text exactly at the cap is a cell.
  EXPECT_EQ(Opened(OneRow("<table:table-cell office:value-type=\"string\"><text:p>" + std::string(32767, 'x') + "</text:p></table:table-cell>")).Cells().size(), 1u);
}

TEST(OdsReader, SheetsPastWhatCalcHoldsAreTooLarge) {
  std::string tables;
  for (int i = 0; i < 10'000; ++i) tables += "<table:table/>";
  EXPECT_EQ(Opened(Spreadsheet(tables)).LoadMessage(), "loaded");
  EXPECT_EQ(Opened(Spreadsheet(tables + "<table:table/>")).LoadMessage(), kTooLarge);
}

TEST(OdsReader, AContentPartDeclaredPastThePartCapIsNeverInflated) {
  // A zip bomb's central directory says what it will inflate to: refused before a byte is.
  Parts parts = Spreadsheet(Table("S", ""));
  const RawPart bomb{"content.xml", parts["content.xml"], package::kMaxPartBytes + 1};
  parts.erase("content.xml");
  EXPECT_EQ(Opened(BuildZip(parts, &bomb)).LoadMessage(), kTooLarge);
  // One that declares less than it holds stops at what it declared.
  Parts liarParts = Spreadsheet(Table("S", std::string(100000, ' ')));
  const RawPart liar{"content.xml", liarParts["content.xml"], 100};
  liarParts.erase("content.xml");
  EXPECT_EQ(Opened(BuildZip(liarParts, &liar)).LoadMessage(), kDamaged);
}

TEST(OdsReader, PackagesThatAreNoSpreadsheet) {
  Parts text = Spreadsheet(Table("S", ""));
  text["mimetype"] = "application/vnd.oasis.opendocument.text";
  EXPECT_EQ(Opened(text).LoadMessage(), "The file is an OpenDocument file, but not a spreadsheet.");
  Parts noContent = Spreadsheet("");
  noContent.erase("content.xml");
  EXPECT_EQ(Opened(noContent).LoadMessage(), "The workbook is damaged: its part content.xml is missing.");
  Parts doctype = Spreadsheet("");
  doctype["content.xml"] = "<!DOCTYPE x [<!ENTITY a \"b\">]><x/>";
  EXPECT_EQ(Opened(doctype).LoadMessage(),
            "The workbook is damaged: its part content.xml holds a document type declaration.");
  Parts broken = Spreadsheet("");
  broken["content.xml"] = "<office:document-content";
  EXPECT_EQ(Opened(broken).LoadMessage(), kDamaged);
}

TEST(OdsReader, ASinkThatStopsEndsTheReading) {
  const std::string row = "<table:table-row table:number-rows-repeated=\"100\"><table:table-cell office:value-type=\"float\" office:value=\"1\"/></table:table-row>";
  EXPECT_EQ(Opened(Spreadsheet(Table("S", row))).Cells(0, 3).size(), 4u);  // three and the failure
}

TEST(StartsWithOpenDocument, TheMimetypeEntryFirst) {
  const std::string head = std::string("PK\3\4") + std::string(26, '\0') +
                           "mimetypeapplication/vnd.oasis.opendocument.spreadsheet";
  const auto bytes = [](const std::string& s) {
    return std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(s.data()), s.size());
  };
  EXPECT_TRUE(StartsWithOpenDocument(bytes(head)));
  const std::string zip = BuildOpenDocument("application/vnd.oasis.opendocument.spreadsheet", {});
  EXPECT_TRUE(StartsWithOpenDocument(bytes(zip.substr(0, 96))));
  EXPECT_FALSE(StartsWithOpenDocument(bytes(BuildZip({{"mimetype", "application/vnd.oasis.opendocument.spreadsheet"}}))));  // deflated
  EXPECT_FALSE(StartsWithOpenDocument(bytes(head.substr(0, 60))));
  std::string xlsx = head;
  xlsx.replace(30, 8, "[Content");
  EXPECT_FALSE(StartsWithOpenDocument(bytes(xlsx)));
  std::string notZip = head;
  notZip[2] = 5;
  EXPECT_FALSE(StartsWithOpenDocument(bytes(notZip)));
}

}  // namespace
}  // namespace w2forms::formats::ods
