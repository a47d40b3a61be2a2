// The reader against packages built here, each small enough to show its one point.
#include "formats/ooxml/xlsx_reader.h"

#include <gtest/gtest.h>

#include <charconv>

#include "formats/package/zip_builder.h"
#include "support/test_support.h"

namespace w2forms::formats::ooxml {
namespace {

using w2test::BuildZip;
using w2test::MinimalWorkbook;
using w2test::Parts;
using w2test::RawPart;

constexpr const char* kSheet = "xl/worksheets/sheet1.xml";
constexpr const char* kDamagedSheet =
    "The workbook is damaged: its part xl/worksheets/sheet1.xml could not be read.";
constexpr const char* kTooLarge = "The workbook is too large to import.";

// A package opened from memory, with the bytes kept alive beside the reader.
class Opened {
 public:
  explicit Opened(std::string bytes, const PackageLimits& limits = {})
      : bytes_(std::move(bytes)),
        result_(XlsxReader::OpenMemory(reinterpret_cast<const uint8_t*>(bytes_.data()),
                                       bytes_.size(), limits)) {}
  explicit Opened(const Parts& parts, const PackageLimits& limits = {})
      : Opened(BuildZip(parts), limits) {}

  // "loaded", or the sentence of the failure.
  std::string LoadMessage() const {
    return result_ ? "loaded" : PackageErrorMessage(result_.error());
  }
  XlsxReader& reader() { return *result_.value(); }
  // "read", or the sentence of the failure; the cells land in `cells`.
  std::string ReadMessage(size_t index = 0) {
    if (!result_) return "not loaded: " + PackageErrorMessage(result_.error());
    auto read = reader().ReadSheet(index);
    if (!read) return PackageErrorMessage(read.error());
    cells = std::move(read.value());
    return "read";
  }
  CellTable cells;

 private:
  std::string bytes_;
  Result<std::unique_ptr<XlsxReader>, PackageError> result_;
};

std::string Describe(const CellTable& table, uint32_t row, uint32_t column) {
  const StoredCell* c = table.Find(row, column);
  if (!c) return "absent";
  switch (c->kind) {
    case CellKind::Number: {
      char buf[32];
      const auto end = std::to_chars(buf, buf + sizeof buf, c->number).ptr;
      return "number " + std::string(buf, end);
    }
    case CellKind::Text: return "text '" + w2test::Utf8(table.String(c->text)) + "'";
    case CellKind::Boolean: return c->boolean ? "true" : "false";
    case CellKind::NoValue: return c->boolean ? "formula without value" : "none";
    case CellKind::Empty: return "absent";  // never stored
  }
  return "?";
}

// Three shared strings: plain, rich text runs with a phonetic guide, and an escape.
constexpr const char* kSharedStrings =
    "<si><t>first</t></si>"
    "<si><r><t>Rich </t></r><r><rPr><b/></rPr><t>text</t></r>"
    "<rPh sb=\"0\" eb=\"4\"><t>\xE3\x81\xB5\xE3\x82\x8A</t></rPh><phoneticPr fontId=\"1\"/></si>"
    "<si><t>_x001F_</t></si>";

TEST(XlsxReader, EachCellTypeGivesItsValue) {
  const struct {
    const char* cell;
    const char* expected;
  } cases[] = {
      {R"(<c r="A1"><v>1234.56</v></c>)", "number 1234.56"},
      {R"(<c r="A1" t="n"><v> 1.5E3 </v></c>)", "number 1500"},
      {R"(<c r="A1"><v>-0.25</v></c>)", "number -0.25"},
      {R"(<c r="A1" t="s"><v>0</v></c>)", "text 'first'"},
      {R"(<c r="A1" t="s"><v>1</v></c>)", "text 'Rich text'"},
      {R"(<c r="A1" t="s"><v>2</v></c>)", "text '\x1F'"},
      {R"(<c r="A1" t="inlineStr"><is><t>inline</t></is></c>)", "text 'inline'"},
      {R"(<c r="A1" t="inlineStr"><is><r><t>Rich </t></r><r><t>text</t></r><rPh><t>x</t></rPh></is></c>)",
       "text 'Rich text'"},
      {R"(<c r="A1" t="inlineStr"><is><t>_x005F_x0041_</t></is></c>)", "text '_x0041_'"},
      {R"(<c r="A1" t="inlineStr"><is><t xml:space="preserve">  a  </t></is></c>)",
       "text '  a  '"},
      {R"(<c r="A1" t="inlineStr"><is><t>&lt;&amp;&#x1F600;</t></is></c>)",
       "text '<&\xF0\x9F\x98\x80'"},
      {R"(<c r="A1" t="str"><f>"W-"&amp;"2"</f><v>W-2</v></c>)", "text 'W-2'"},
      {R"(<c r="A1" t="str"><f>""</f><v></v></c>)", "text ''"},
      {R"(<c r="A1" t="b"><v>1</v></c>)", "true"},
      {R"(<c r="A1" t="b"><v>0</v></c>)", "false"},
      {R"(<c r="A1" t="b"><f>A2&gt;0</f><v>1</v></c>)", "true"},
      {R"(<c r="A1" t="e"><v>#N/A</v></c>)", "none"},
      {R"(<c r="A1" t="e"><f>1/0</f><v>#DIV/0!</v></c>)", "none"},
      {R"(<c r="A1" t="d"><v>2024-03-15T12:00:00</v></c>)", "number 45366.5"},
      {R"(<c r="A1"><f>1+1</f><v>2</v></c>)", "number 2"},
      // A formula that a writer never calculated: no <v>, or an empty one (openpyxl).
      {R"(<c r="A1"><f>A2*2</f></c>)", "formula without value"},
      {R"(<c r="A1"><f>A2*2</f><v></v></c>)", "formula without value"},
      {R"(<c r="A1" t="str"><f>A2</f></c>)", "formula without value"},
      {R"(<c r="A1" t="b"><f>A2&gt;0</f><v> </v></c>)", "formula without value"},
      {R"(<c r="A1" s="2"><f t="shared" si="0"/></c>)", "formula without value"},
      {R"(<c r="A1" t="e"><f>1/0</f></c>)", "none"},
      {R"(<c r="A1"><v></v></c>)", "none"},
      {R"(<c r="A1" s="3"/>)", "none"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.cell);
    Opened book(MinimalWorkbook(std::string("<row r=\"1\">") + c.cell + "</row>", kSharedStrings));
    ASSERT_EQ(book.ReadMessage(), "read");
    EXPECT_EQ(Describe(book.cells, 0, 0), c.expected);
    EXPECT_EQ(book.cells.rowExtent(), 1u);
  }
}

TEST(XlsxReader, DatesAreSerialsInTheWorkbooksOwnSystem) {
  Parts parts = MinimalWorkbook(R"(<row r="1"><c r="A1" t="d"><v>2024-03-15</v></c></row>)");
  std::string& workbook = parts["xl/workbook.xml"];
  workbook.insert(workbook.find("<sheets>"), R"(<workbookPr date1904="1"/>)");
  Opened book(parts);
  ASSERT_EQ(book.ReadMessage(), "read");
  EXPECT_EQ(book.reader().dateSystem(), DateSystem::Excel1904);
  EXPECT_EQ(Describe(book.cells, 0, 0), "number 43904");  // 45366 in the 1900 system
}

TEST(XlsxReader, CellsThatCannotBeReadDamageTheSheet) {
  const char* cells[] = {
      R"(<row r="1"><c r="A1" t="s"><v>3</v></c></row>)",  // past the last shared string
      R"(<row r="1"><c r="A1" t="s"><v>-1</v></c></row>)",
      R"(<row r="1"><c r="A1" t="s"><v>0x1</v></c></row>)",
      R"(<row r="1"><c r="A1" t="q"><v>1</v></c></row>)",  // no such type
      R"(<row r="1"><c r="A1" t="b"><v>yes</v></c></row>)",
      R"(<row r="1"><c r="A1"><v>12abc</v></c></row>)",
      R"(<row r="1"><c r="A1"><v>inf</v></c></row>)",
      R"(<row r="1"><c r="A1"><v>nan</v></c></row>)",
      R"(<row r="1"><c r="A1"><v>1e999</v></c></row>)",
      R"(<row r="1"><c r="A1" t="d"><v>2024-02-30</v></c></row>)",
      R"(<row r="1"><c r="A0"><v>1</v></c></row>)",
      R"(<row r="0"><c><v>1</v></c></row>)",
      R"(<row r="1"><c r="XFD1"/><c/></row>)",  // the next cell would be off the grid
      R"(<row r="1048576"/><row/>)",
      R"(<row r="1"><c r="A1"><v>1</v></c>)",    // not well-formed
      R"(<row r="1"><c r="A1"><v>&bogus;</v></c></row>)",  // an entity no DTD declared
  };
  for (const char* sheetData : cells) {
    SCOPED_TRACE(sheetData);
    Opened book(MinimalWorkbook(sheetData, kSharedStrings));
    EXPECT_EQ(book.ReadMessage(), kDamagedSheet);
  }
}

TEST(XlsxReader, PositionsFollowThePreviousCellAndRow) {
  // Cells without r, a row without r, a numbered row, rows out of order, an empty row.
  Opened book(MinimalWorkbook(
      R"(<row><c><v>1</v></c><c><v>2</v></c></row>)"
      R"(<row><c r="C2"><v>3</v></c><c><v>4</v></c></row>)"
      R"(<row r="9"><c r="A9"><v>9</v></c></row>)"
      R"(<row r="5"><c><v>5</v></c></row><row><c r="B6"><v>6</v></c></row>)"
      R"(<row r="12" ht="20" customHeight="1"/>)"));
  ASSERT_EQ(book.ReadMessage(), "read");
  const struct {
    uint32_t row, column;
    const char* expected;
  } cells[] = {{0, 0, "number 1"}, {0, 1, "number 2"}, {1, 2, "number 3"}, {1, 3, "number 4"},
               {4, 0, "number 5"}, {5, 1, "number 6"}, {8, 0, "number 9"}, {1, 0, "absent"},
               {6, 0, "absent"}};
  for (const auto& c : cells) {
    SCOPED_TRACE(std::to_string(c.row) + "," + std::to_string(c.column));
    EXPECT_EQ(Describe(book.cells, c.row, c.column), c.expected);
  }
  EXPECT_EQ(book.cells.rowExtent(), 9u);  // the cell-less row 12 holds no cell
}

TEST(XlsxReader, ALaterCellAtTheSamePositionWins) {
  Opened book(MinimalWorkbook(R"(<row r="2"><c r="A2"><v>1</v></c><c r="A2"><v>7</v></c></row>)"
                              R"(<row r="1"><c r="A1"><v>3</v></c></row>)"));
  ASSERT_EQ(book.ReadMessage(), "read");
  EXPECT_EQ(Describe(book.cells, 1, 0), "number 7");
  EXPECT_EQ(Describe(book.cells, 0, 0), "number 3");
}

TEST(XlsxReader, NamespacesAreMatchedByUriNotPrefix) {
  // A writer may bind SpreadsheetML to a prefix; elements of other namespaces with the same
  // local names are no cells.
  Parts parts = MinimalWorkbook("");
  parts[kSheet] =
      R"(<x:worksheet xmlns:x="http://schemas.openxmlformats.org/spreadsheetml/2006/main" )"
      R"(xmlns:o="urn:example:other"><x:sheetData><x:row r="1">)"
      R"(<x:c r="A1" t="inlineStr"><x:is><x:t>p</x:t><o:t>not this</o:t></x:is></x:c>)"
      R"(<o:c r="B1"><o:v>2</o:v></o:c><x:c r="C1"><o:v>5</o:v><x:v>3</x:v></x:c>)"
      R"(</x:row></x:sheetData></x:worksheet>)";
  Opened book(parts);
  ASSERT_EQ(book.ReadMessage(), "read");
  EXPECT_EQ(Describe(book.cells, 0, 0), "text 'p'");
  EXPECT_EQ(Describe(book.cells, 0, 1), "absent");
  EXPECT_EQ(Describe(book.cells, 0, 2), "number 3");
}

TEST(XlsxReader, StrictNamespacesAndRelationshipTypes) {
  Parts parts;
  parts["[Content_Types].xml"] = MinimalWorkbook("")["[Content_Types].xml"];
  parts["_rels/.rels"] =
      R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)"
      R"(<Relationship Id="rId1" Type="http://purl.oclc.org/ooxml/officeDocument/relationships/officeDocument" Target="xl/workbook.xml"/>)"
      R"(</Relationships>)";
  parts["xl/workbook.xml"] =
      R"(<workbook xmlns="http://purl.oclc.org/ooxml/spreadsheetml/main" )"
      R"(xmlns:r="http://purl.oclc.org/ooxml/officeDocument/relationships">)"
      R"(<workbookPr dateCompatibility="false"/>)"
      R"(<sheets><sheet name="Strict" sheetId="1" r:id="rId1"/></sheets></workbook>)";
  parts["xl/_rels/workbook.xml.rels"] =
      R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)"
      R"(<Relationship Id="rId1" Type="http://purl.oclc.org/ooxml/officeDocument/relationships/worksheet" Target="worksheets/sheet1.xml"/>)"
      R"(<Relationship Id="rId2" Type="http://purl.oclc.org/ooxml/officeDocument/relationships/sharedStrings" Target="sharedStrings.xml"/>)"
      R"(</Relationships>)";
  parts[kSheet] =
      R"(<worksheet xmlns="http://purl.oclc.org/ooxml/spreadsheetml/main"><sheetData>)"
      R"(<row r="1"><c r="A1" t="s"><v>0</v></c><c r="B1"><v>2.5</v></c></row>)"
      R"(</sheetData></worksheet>)";
  parts["xl/sharedStrings.xml"] =
      R"(<sst xmlns="http://purl.oclc.org/ooxml/spreadsheetml/main"><si><t>strict</t></si></sst>)";
  Opened book(parts);
  ASSERT_EQ(book.LoadMessage(), "loaded");
  ASSERT_EQ(book.reader().sheetCount(), 1u);
  EXPECT_EQ(book.reader().sheet(0).name, u"Strict");
  ASSERT_EQ(book.ReadMessage(), "read");
  EXPECT_EQ(Describe(book.cells, 0, 0), "text 'strict'");
  EXPECT_EQ(Describe(book.cells, 0, 1), "number 2.5");
}

TEST(XlsxReader, SheetsInWorkbookOrderWithTheirTargets) {
  // Workbook order is not relationship order; a target may be absolute, and part names
  // match without regard to case.
  Parts parts = MinimalWorkbook(R"(<row r="1"><c r="A1"><v>1</v></c></row>)");
  parts["xl/workbook.xml"] =
      R"(<workbook xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" )"
      R"(xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships"><sheets>)"
      R"(<sheet name="Second" sheetId="2" r:id="rId7" state="hidden"/>)"
      R"(<sheet name="First_x0020_Sheet" sheetId="1" r:id="rId1"/></sheets></workbook>)";
  parts["xl/_rels/workbook.xml.rels"] =
      R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)"
      R"(<Relationship Id="rId1" Type="t" Target="WorkSheets/Sheet1.XML"/>)"
      R"(<Relationship Id="rId9" Type="t" Target="http://example.com/x.xml" TargetMode="External"/>)"
      R"(<Relationship Id="rId7" Type="t" Target="/xl/worksheets/other.xml"/></Relationships>)";
  parts["xl/worksheets/other.xml"] =
      R"(<worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main">)"
      R"(<sheetData><row r="3"><c r="B3" t="inlineStr"><is><t>two</t></is></c></row></sheetData></worksheet>)";
  Opened book(parts);
  ASSERT_EQ(book.LoadMessage(), "loaded");
  ASSERT_EQ(book.reader().sheetCount(), 2u);
  EXPECT_EQ(book.reader().sheet(0).name, u"Second");
  EXPECT_TRUE(book.reader().sheet(0).hidden);
  EXPECT_EQ(book.reader().sheet(1).name, u"First Sheet");
  ASSERT_EQ(book.ReadMessage(0), "read");
  EXPECT_EQ(Describe(book.cells, 2, 1), "text 'two'");
  ASSERT_EQ(book.ReadMessage(1), "read");
  EXPECT_EQ(Describe(book.cells, 0, 0), "number 1");
}

// The classic entity bomb: ten levels of ten references each, a billion "lol"s.
std::string BillionLaughs(const std::string& root) {
  std::string dtd = "<?xml version=\"1.0\"?><!DOCTYPE " + root + " [<!ENTITY lol0 \"lol\">";
  for (int i = 1; i <= 9; ++i) {
    dtd += "<!ENTITY lol" + std::to_string(i) + " \"";
    for (int k = 0; k < 10; ++k) dtd += "&lol" + std::to_string(i - 1) + ";";
    dtd += "\">";
  }
  return dtd + "]>";
}

TEST(XlsxReader, DamagedAndHostilePackagesFailToLoadWithTheirSentence) {
  const std::string ns = R"(xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main")";
  const struct {
    const char* name;
    std::function<void(Parts&)> edit;
    const char* message;
  } cases[] = {
      {"workbook part missing", [](Parts& p) { p.erase("xl/workbook.xml"); },
       "The workbook is damaged: its part xl/workbook.xml is missing."},
      {"sheet part missing", [](Parts& p) { p.erase(kSheet); },
       "The workbook is damaged: its part xl/worksheets/sheet1.xml is missing."},
      {"shared strings missing", [](Parts& p) { p.erase("xl/sharedStrings.xml"); },
       "The workbook is damaged: its part xl/sharedStrings.xml is missing."},
      {"workbook relationships missing", [](Parts& p) { p.erase("xl/_rels/workbook.xml.rels"); },
       "The workbook is damaged: its part xl/_rels/workbook.xml.rels is missing."},
      {"package relationships missing", [](Parts& p) { p.erase("_rels/.rels"); },
       "The workbook is damaged: its part _rels/.rels is missing."},
      {"a zip of something else",
       [](Parts& p) {
         p.erase("_rels/.rels");
         p.erase("[Content_Types].xml");
       },
       "The file is not an Office Open XML workbook."},
      {"a word-processing document",
       [](Parts& p) {
         p["xl/workbook.xml"] =
             R"(<w:document xmlns:w="http://schemas.openxmlformats.org/wordprocessingml/2006/main"/>)";
       },
       "The file is not an Office Open XML workbook."},
      {"no office document relationship",
       [](Parts& p) {
         p["_rels/.rels"] =
             R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships"/>)";
       },
       "The file is not an Office Open XML workbook."},
      {"a sheet's r:id without a relationship",
       [](Parts& p) {
         std::string& w = p["xl/workbook.xml"];
         w.replace(w.find("rId1"), 4, "rId5");
       },
       "The workbook is damaged: its part xl/_rels/workbook.xml.rels could not be read."},
      {"an entity bomb in the workbook part",
       [&](Parts& p) {
         p["xl/workbook.xml"] = BillionLaughs("workbook") + "<workbook " + ns +
                                "><sheets><sheet name=\"&lol9;\"/></sheets></workbook>";
       },
       "The workbook is damaged: its part xl/workbook.xml holds a document type declaration."},
      {"an external entity in the package relationships",
       [](Parts& p) {
         p["_rels/.rels"] =
             R"(<!DOCTYPE r [<!ENTITY x SYSTEM "file:///etc/passwd">]><Relationships>&x;</Relationships>)";
       },
       "The workbook is damaged: its part _rels/.rels holds a document type declaration."},
      {"a workbook part that is not XML",
       [](Parts& p) { p["xl/workbook.xml"] = "PK\x03\x04 binary"; },
       "The workbook is damaged: its part xl/workbook.xml could not be read."},
      {"a relationship target above the root",
       [](Parts& p) {
         std::string& r = p["xl/_rels/workbook.xml.rels"];
         r.replace(r.find("worksheets/sheet1.xml"), 21, "../../sheet1.xml");
       },
       "The workbook is damaged: its part xl/_rels/workbook.xml.rels could not be read."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Parts parts = MinimalWorkbook(R"(<row r="1"><c r="A1"><v>1</v></c></row>)", "<si><t>a</t></si>");
    c.edit(parts);
    EXPECT_EQ(Opened(parts).LoadMessage(), c.message);
  }
}

TEST(XlsxReader, HostileSheetPartsFailWhenTheSheetIsRead) {
  const std::string ns = R"(xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main")";
  Parts parts = MinimalWorkbook("");
  parts[kSheet] = BillionLaughs("worksheet") + "<worksheet " + ns +
                  "><sheetData><row r=\"1\"><c r=\"A1\" t=\"inlineStr\"><is><t>&lol9;</t></is>"
                  "</c></row></sheetData></worksheet>";
  Opened book(parts);
  ASSERT_EQ(book.LoadMessage(), "loaded");  // sheets are read only when asked for
  EXPECT_EQ(book.ReadMessage(),
            "The workbook is damaged: its part xl/worksheets/sheet1.xml holds a document type "
            "declaration.");

  Parts strings = MinimalWorkbook("");
  strings["xl/sharedStrings.xml"] = "<!DOCTYPE sst><sst " + ns + "/>";
  EXPECT_EQ(Opened(strings).ReadMessage(),
            "The workbook is damaged: its part xl/sharedStrings.xml holds a document type "
            "declaration.");
}

// A tag that never ends within a megabyte (a 900 MB attribute compresses to under 1 MB)
// would be held whole by expat; the tags of every real workbook are far shorter.
TEST(XlsxReader, AnAttributeOrElementNameOfMegabytesDamagesThePart) {
  const std::string ns = R"(xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main")";
  const std::string huge(3 << 20, 'A');
  const struct {
    const char* name;
    std::string tag;
  } cases[] = {
      {"attribute value", "<c r=\"A1\" s=\"" + huge + "\"/>"},
      {"element name", "<c" + huge + "/>"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Parts parts = MinimalWorkbook("");
    parts[kSheet] = "<worksheet " + ns + "><sheetData><row r=\"1\">" + c.tag + "</row></sheetData></worksheet>";
    Opened book(parts);
    ASSERT_EQ(book.LoadMessage(), "loaded");
    EXPECT_EQ(book.ReadMessage(), kDamagedSheet);
  }
  // Just under the cap, a long attribute is only read (and ignored).
  Parts parts = MinimalWorkbook("");
  parts[kSheet] = "<worksheet " + ns + "><sheetData><row r=\"1\" spans=\"" + std::string(900 << 10, '1') +
                  "\"><c r=\"A1\"><v>5</v></c></row></sheetData></worksheet>";
  EXPECT_EQ(Opened(parts).ReadMessage(), "read");
}

// Every sheet pointing at one part, as a crafted package of a megabyte can: up to the cap
// of 4,096 they are all listed (their relationships matched by id, not each against all),
// past it the workbook is too large.
TEST(XlsxReader, TheSheetCountIsCapped) {
  for (const int count : {4096, 4097}) {
    SCOPED_TRACE(count);
    Parts parts = MinimalWorkbook("");
    std::string sheets, rels;
    for (int i = count; i >= 1; --i) {
      const std::string n = std::to_string(i);
      sheets += "<sheet name=\"S" + n + "\" sheetId=\"" + n + "\" r:id=\"rId" + n + "x\"/>";
      rels += "<Relationship Id=\"rId" + n + "x\" Type=\"http://schemas.openxmlformats.org/officeDocument/"
              "2006/relationships/worksheet\" Target=\"worksheets/sheet1.xml\"/>";
    }
    parts["xl/workbook.xml"] =
        R"(<workbook xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" )"
        R"(xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships"><sheets>)" +
        sheets + "</sheets></workbook>";
    parts["xl/_rels/workbook.xml.rels"] =
        R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)" + rels +
        "</Relationships>";
    Opened book(parts);
    if (count > 4096) {
      EXPECT_EQ(book.LoadMessage(), kTooLarge);
      continue;
    }
    ASSERT_EQ(book.LoadMessage(), "loaded");
    ASSERT_EQ(book.reader().sheetCount(), 4096u);
    EXPECT_EQ(w2test::Utf8(book.reader().sheet(0).name), "S4096");
    EXPECT_EQ(w2test::Utf8(book.reader().sheet(4095).name), "S1");
  }
}

TEST(XlsxReader, APartDeclaredPastThePartCapIsNeverInflated) {
  // A zip bomb's central directory says what it will inflate to: 1.5 GiB here, refused
  // before a byte is inflated (the real content is tiny).
  Parts parts = MinimalWorkbook("");
  const std::string sheet = parts[kSheet];
  parts.erase(kSheet);
  const RawPart bomb{kSheet, sheet, kMaxPartBytes + (kMaxPartBytes >> 1)};
  Opened book(BuildZip(parts, &bomb));
  ASSERT_EQ(book.LoadMessage(), "loaded");
  EXPECT_EQ(book.ReadMessage(), kTooLarge);
}

TEST(XlsxReader, APartThatInflatesPastItsDeclaredSizeIsDamaged) {
  // A lying header declares 100 bytes for 4 MB of rows: inflating stops at the declared
  // size, and what came out is not the whole part.
  Parts parts = MinimalWorkbook("");
  std::string rows;
  for (int i = 1; i <= 200000; ++i) rows += "<row r=\"1\"/>";
  const std::string sheet = MinimalWorkbook(rows)[kSheet];
  parts.erase(kSheet);
  const RawPart liar{kSheet, sheet, 100};
  Opened book(BuildZip(parts, &liar));
  ASSERT_EQ(book.LoadMessage(), "loaded");
  EXPECT_EQ(book.ReadMessage(), kDamagedSheet);
}

TEST(XlsxReader, ALargeSheetReadsTheSameBesideItsInflatingThread) {
  // About 2 MB of rows: a sheet this size inflates on a second thread while it is parsed.
  constexpr int kRows = 40000;
  std::string rows;
  for (int i = 1; i <= kRows; ++i) {
    const std::string n = std::to_string(i);
    rows += "<row r=\"" + n + "\"><c r=\"A" + n + "\"><v>" + n + "</v></c></row>";
  }
  const Parts parts = MinimalWorkbook(rows);
  const std::string sheet = parts.at(kSheet);
  ASSERT_GT(sheet.size(), 1600000u);

  Opened whole(parts);
  ASSERT_EQ(whole.ReadMessage(), "read");
  EXPECT_EQ(whole.cells.rowExtent(), static_cast<uint32_t>(kRows));
  EXPECT_EQ(Describe(whole.cells, 0, 0), "number 1");
  EXPECT_EQ(Describe(whole.cells, kRows - 1, 0), "number 40000");

  // The parse stopping early ends the thread that is reading ahead of it.
  PackageLimits fewCells;
  fewCells.cells = 1000;
  EXPECT_EQ(Opened(parts, fewCells).ReadMessage(), kTooLarge);

  Parts cut = parts;
  cut[kSheet] = sheet.substr(0, sheet.size() - 20);
  EXPECT_EQ(Opened(cut).ReadMessage(), kDamagedSheet);

  // A header that claims less than the part inflates to, but still a large part.
  Parts others = parts;
  others.erase(kSheet);
  const RawPart liar{kSheet, sheet, sheet.size() - 100000};
  EXPECT_EQ(Opened(BuildZip(others, &liar)).ReadMessage(), kDamagedSheet);
}

TEST(XlsxReader, CapsOnPartSizeTotalSizeCellsAndSharedStrings) {
  std::string rows;
  for (int i = 1; i <= 400; ++i) rows += "<row r=\"" + std::to_string(i) + "\"/>";
  rows += R"(<row r="401"><c r="A401"><v>1</v></c><c><v>2</v></c><c><v>3</v></c></row>)";
  const Parts parts = MinimalWorkbook(rows, "<si><t>a</t></si><si><t>b</t></si>");
  const uint64_t sheetBytes = parts.at(kSheet).size();

  PackageLimits limits;
  EXPECT_EQ(Opened(parts, limits).ReadMessage(), "read");
  limits.partBytes = sheetBytes - 1;
  EXPECT_EQ(Opened(parts, limits).ReadMessage(), kTooLarge);

  // Everything read at load, plus the shared strings, fits; the sheet does not.
  limits = PackageLimits{};
  uint64_t others = 0;
  for (const auto& [name, content] : parts)
    if (name != kSheet && name != "[Content_Types].xml") others += content.size();
  limits.totalBytes = others + sheetBytes - 1;
  Opened total(parts, limits);
  EXPECT_EQ(total.LoadMessage(), "loaded");
  EXPECT_EQ(total.ReadMessage(), kTooLarge);
  limits.totalBytes = others + sheetBytes;
  EXPECT_EQ(Opened(parts, limits).ReadMessage(), "read");

  limits = PackageLimits{};
  limits.cells = 3;
  EXPECT_EQ(Opened(parts, limits).ReadMessage(), "read");
  limits.cells = 2;
  EXPECT_EQ(Opened(parts, limits).ReadMessage(), kTooLarge);
  limits.cells = 1;
  EXPECT_EQ(Opened(parts, limits).ReadMessage(), kTooLarge);

  limits = PackageLimits{};
  limits.sharedStrings = 2;  // there are two
  EXPECT_EQ(Opened(parts, limits).ReadMessage(), "read");
  limits.sharedStrings = 1;
  EXPECT_EQ(Opened(parts, limits).ReadMessage(), kTooLarge);

  limits = PackageLimits{};
  limits.sharedStringChars = 2;  // "a" and "b"
  EXPECT_EQ(Opened(parts, limits).ReadMessage(), "read");
  limits.sharedStringChars = 1;
  EXPECT_EQ(Opened(parts, limits).ReadMessage(), kTooLarge);
}

TEST(XlsxReader, ACellTextLongerThanExcelAllowsDamagesTheWorkbook) {
  constexpr const char* kTooLong =
      "The workbook is damaged: a cell holds more than the 32,767 characters Excel allows.";
  const std::string longest(32'767, 'x'), tooLong(32'768, 'x');
  std::string escaped;  // 32,767 characters, each written as a 7-byte escape
  for (int i = 0; i < 32'767; ++i) escaped += "_x0041_";
  const auto sharedCell = [](const std::string& text) {
    return MinimalWorkbook(R"(<row r="1"><c r="A1" t="s"><v>0</v></c></row>)", "<si><t>" + text + "</t></si>");
  };
  const auto sheetCell = [](const std::string& cell) {
    return MinimalWorkbook(R"(<row r="1"><c r="A1" )" + cell + "</c></row>");
  };
  const struct {
    const char* name;
    Parts parts;
    const char* load;
    const char* read;  // the shared strings are read with the sheet
    size_t chars;      // the cell's length when it reads
  } cases[] = {
      {"shared string at the cap", sharedCell(longest), "loaded", "read", 32'767},
      {"escaped shared string at the cap", sharedCell(escaped), "loaded", "read", 32'767},
      {"shared string one past", sharedCell(tooLong), "loaded", kTooLong, 0},
      {"a million characters in rich text runs",
       MinimalWorkbook(R"(<row r="1"><c r="A1" t="s"><v>0</v></c></row>)",
                       "<si><r><t>" + std::string(500'000, 'y') + "</t></r><r><t>" +
                           std::string(500'000, 'y') + "</t></r></si>"),
       "loaded", kTooLong, 0},
      {"inline string at the cap", sheetCell("t=\"inlineStr\"><is><t>" + longest + "</t></is>"),
       "loaded", "read", 32'767},
      {"inline string one past", sheetCell("t=\"inlineStr\"><is><t>" + tooLong + "</t></is>"),
       "loaded", kTooLong, 0},
      {"formula text one past", sheetCell("t=\"str\"><f>A2</f><v>" + tooLong + "</v>"), "loaded",
       kTooLong, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Opened book(c.parts);
    ASSERT_EQ(book.LoadMessage(), c.load);
    ASSERT_EQ(book.ReadMessage(), c.read);
    if (c.chars) {
      EXPECT_EQ(book.cells.String(book.cells.Find(0, 0)->text).size(), c.chars);
    }
  }
}

TEST(XlsxReader, FilesThatAreNoWorkbookSayWhatTheyAre) {
  const std::string zip = BuildZip(MinimalWorkbook(""));
  const struct {
    const char* name;
    std::string bytes;
    const char* message;
  } cases[] = {
      {"text renamed.xlsx", "Name,Wages\nAda,100\n", "The file is not an Office Open XML workbook."},
      {"empty.xlsx", "", "The file is not an Office Open XML workbook."},
      {"encrypted.xlsx",
       std::string("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8) + std::string(504, '\0'),
       "The workbook is encrypted."},
      {"truncated.xlsx", zip.substr(0, zip.size() / 2),
       "The workbook is damaged: its zip directory could not be read."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Opened(c.bytes).LoadMessage(), c.message);
  }
}

// A source whose reads fail, as a file on a failing disk does.
class FailingSource final : public ByteSource {
 public:
  uint64_t size() const override { return 1000; }
  std::optional<size_t> ReadAt(uint64_t, void*, size_t) override { return std::nullopt; }
};

TEST(XlsxReader, ASourceThatCannotBeReadCannotBeOpened) {
  const auto reader = XlsxReader::Open(std::make_unique<FailingSource>());
  ASSERT_FALSE(reader);
  EXPECT_EQ(PackageErrorMessage(reader.error()), "The file could not be opened.");
}

TEST(XlsxReader, PartNamesInMessagesAreAscii) {
  Parts parts = MinimalWorkbook("");
  std::string& r = parts["xl/_rels/workbook.xml.rels"];
  r.replace(r.find("worksheets/sheet1.xml"), 21, "worksheets/bl\xC3\xA4tter.xml");
  EXPECT_EQ(Opened(parts).LoadMessage(),
            "The workbook is damaged: its part xl/worksheets/bl??tter.xml is missing.");
}

}  // namespace
}  // namespace w2forms::formats::ooxml
