// The clerk's side of the w2forms command, run as a user runs it: check, the column check of
// print and import, the template and the column reference, per-employee PDFs, and outputs
// that never overwrite an input.
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <unzip.h>

#include "formats/biff/biff_builders.h"
#include "rules/reference_columns.h"
#include "support/test_support.h"
#include "tools/run_command.h"
#include "w2forms.h"
#include "xlsx_writer.h"

namespace {

namespace fs = std::filesystem;
using w2cli::XlsxCell;
using w2forms::rules::ColumnLetters;
constexpr int ColumnCount = 60;

auto Columns() { return w2forms::rules::ReferenceColumns().first(ColumnCount); }
using w2test::Outcome;
using w2test::PdfFile;
using w2test::ReadFile;
using w2test::RunCommand;
using w2test::RunOnTerminal;
using w2test::TempDir;
using w2test::WriteFile;

using Row = std::vector<std::string>;

// The template's example row with identifiers a real W-2 could carry: no problem at all.
Row CleanRow() {
  Row row;
  for (const auto& c : Columns()) row.emplace_back(c.example);
  row[1] = "123-45-6789";
  row[2] = "12-3456789";
  return row;
}

Row Headings() {
  Row row;
  for (const auto& c : Columns()) row.emplace_back(c.heading);
  return row;
}

// A one-sheet workbook of text cells, empty strings left out.
void WriteBook(const fs::path& path, const std::vector<Row>& rows) {
  w2cli::XlsxSheet sheet{"Employees", {}};
  for (const Row& r : rows) {
    std::vector<XlsxCell> cells;
    for (const std::string& v : r) {
      cells.push_back({v.empty() ? XlsxCell::Type::Empty : XlsxCell::Type::Text, v});
    }
    sheet.rows.push_back(cells);
  }
  WriteFile(path, w2cli::XlsxWorkbook({sheet}));
}

bool Contains(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

int Column(const std::string& letters) {
  for (int i = 0; i < ColumnCount; ++i) {
    if (ColumnLetters(i) == letters) return i;
  }
  ADD_FAILURE() << letters;
  return 0;
}

TEST(W2formsCheck, ACleanWorkbookHasNoProblems) {
  TempDir dir;
  const fs::path book = dir / "clean.xlsx";
  WriteBook(book, {Headings(), CleanRow(), CleanRow()});
  const Outcome run = RunCommand({"check", book.string()});
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.out, book.string() + ": 2 records, no problems.\n");
  EXPECT_EQ(run.err, "");
}

TEST(W2formsCheck, EachKindOfBadValueIsFoundInItsRowAndColumn) {
  const struct {
    const char* name;
    std::vector<std::pair<std::string, std::string>> cells;  // column letters, value
    const char* column;  // where the problem is reported; nullptr: no problem at all
    const char* severity;
  } cases[] = {
      {"ssn not nine digits", {{"B", "12-345-678"}}, "B", "error"},
      {"ssn area 666", {{"B", "666-12-3456"}}, "B", "error"},
      {"ssn group 00", {{"B", "123-00-4567"}}, "B", "error"},
      {"ssn serial 0000", {{"B", "123-45-0000"}}, "B", "error"},
      {"ssn for examples", {{"B", "987-65-4321"}}, "B", "warning"},
      {"ein prefix never assigned", {{"C", "07-1234567"}}, "C", "error"},
      {"ein prefix of examples", {{"C", "00-1234567"}}, "C", "warning"},
      {"amount with dollar and comma", {{"T", "$58,210.44"}}, "T", "error"},
      {"negative amount", {{"U", "-6120.00"}}, "U", "error"},
      {"three decimals", {{"AC", "1250.005"}}, "AC", "error"},
      {"unknown box 12 code", {{"AF", "XX"}}, "AF", "error"},
      {"2026 code TT", {{"AH", "TT"}, {"AI", "310.00"}}, nullptr, ""},
      {"code without amount", {{"AJ", "W"}}, "AJ", "error"},
      {"amount without code", {{"AM", "50.00"}}, "AM", "error"},
      {"over the wage base", {{"V", "190000.00"}, {"W", "11439.00"}, {"X", "190000.00"}, {"Y", "2755.00"}},
       "V", "error"},
      {"box 4 not 6.2 percent", {{"W", "3000.00"}}, "W", "warning"},
      {"box 6 under 1.45 percent", {{"Y", "500.00"}}, "Y", "warning"},
      {"box 6 at twice the rate", {{"Y", "1746.10"}}, "Y", "warning"},
      {"text ssn of eight digits", {{"B", "12345678"}}, "B", "error"},
      {"text zip of four digits", {{"S", "2134"}}, "S", "error"},
      {"box 14 line with a line break", {{"AQ", "SDI\n12.00"}}, "AQ", "warning"},
      {"state after an ideographic space", {{"R", "\xE3\x80\x80IL"}}, nullptr, ""},
      {"euro sign", {{"AR", "\xE2\x82\xAC 5"}}, nullptr, ""},
      {"state name", {{"R", "Illinois"}}, "R", "error"},
      {"box 15 state not a state", {{"AU", "ZZ"}}, "AU", "error"},
      {"state wages without state id", {{"AV", ""}}, "AV", "error"},
      {"box 13 neither checked nor blank", {{"AO", "maybe"}}, "AO", "error"},
      {"box 9 never prints", {{"AB", "15.00"}}, "AB", "warning"},
      {"void never prints", {{"A", "1"}}, "A", "warning"},
      {"not in Windows-1252", {{"M", "Wa\xC5\x82\xC4\x99sa"}}, "M", "warning"},
      {"name cut even at 6 pt", {{"M", "Featherstonehaugh-Cholmondeley-Montmorency-Smythe"}}, "M", "warning"},
      {"box 14 line runs out", {{"AQ", "RETIREMENT CATCH-UP CONTRIBUTION 1234.56"}}, "AQ", "warning"},
  };
  TempDir dir;
  std::vector<Row> rows = {Headings()};
  for (const auto& c : cases) {
    Row row = CleanRow();
    for (const auto& [letters, value] : c.cells) row[static_cast<size_t>(Column(letters))] = value;
    rows.push_back(row);
  }
  const fs::path book = dir / "bad.xlsx";
  WriteBook(book, rows);
  const Outcome run = RunCommand({"check", book.string(), "--format", "json"});
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err, "");
  for (size_t i = 0; i < std::size(cases); ++i) {
    const auto& c = cases[i];
    SCOPED_TRACE(c.name);
    const std::string where = "\"row\": " + std::to_string(i + 2) + ", ";
    if (c.column == nullptr) {
      EXPECT_FALSE(Contains(run.out, where)) << run.out;
    } else {
      // The problem's line: its severity first, then its code, its row and its column.
      const std::regex line("\\{\"severity\": \"" + std::string(c.severity) + "\", \"code\": \"[a-z0-9.-]+\", " +
                            where + "\"column\": \"" + c.column + "\"");
      EXPECT_TRUE(std::regex_search(run.out, line)) << run.out;
    }
  }
  EXPECT_EQ(run.out.substr(0, 2), "{\"");
  EXPECT_TRUE(Contains(run.out, "\"records\": 32, \"blankRows\": 0, ")) << run.out.substr(run.out.size() - 200);
}

TEST(W2formsCheck, TextLinesNameRowColumnHeadingBoxAndWhatTheFormExpects) {
  TempDir dir;
  Row bad = CleanRow();
  bad[1] = "666-12-3456";
  const fs::path book = dir / "one.xlsx";
  WriteBook(book, {Headings(), CleanRow(), bad});
  const Outcome run = RunCommand({"check", book.string()});
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.out,
            book.string() + ": row 3, column B \"Employee SSN (a)\", box a: error: 'XXX-XX-3456' has "
            "the area number 666, which the SSA never issues; expected: a number the SSA issues: "
            "area not 000, 666 or 900 to 999, group not 00, serial not 0000.\n" +
            book.string() + ": 2 records, 1 error.\n");

  // A packed file has records, not rows; "-" reads it from standard input.
  const fs::path packed = dir / "one.w2p";
  ASSERT_EQ(RunCommand({"import", book.string(), "--out", packed.string(), "--allow-errors"}).status, 0);
  const Outcome fromStdin = RunCommand({"check", "-"}, {}, -1, packed);
  ASSERT_EQ(fromStdin.err, "");
  EXPECT_EQ(fromStdin.status, 1);
  EXPECT_EQ(fromStdin.out.substr(0, 55), "standard input: record 2, column B \"Employee SSN (a)\", ");
}

TEST(W2formsCheck, ACsvIsAWorksheetAndAPackedFileUnderATextNameIsAPackedFile) {
  // The same two rows as a CSV and as .xlsx: check reads the CSV as the worksheet it is,
  // with rows, and its SSN digits are never shown whole.
  TempDir dir;
  Row bad = CleanRow();
  bad[1] = "666-12-3456";
  const fs::path book = dir / "one.xlsx";
  WriteBook(book, {Headings(), CleanRow(), bad});
  const fs::path csv = dir / "one.csv";
  std::string text;
  for (const Row& row : std::vector<Row>{Headings(), CleanRow(), bad}) {
    for (size_t c = 0; c < row.size(); ++c) {
      text += (c ? "," : "") + ("\"" + row[c] + "\"");
    }
    text += "\r\n";
  }
  WriteFile(csv, text);
  const Outcome run = RunCommand({"check", csv.string()});
  EXPECT_EQ(run.status, 1);
  EXPECT_TRUE(Contains(run.out, csv.string() + ": row 3, column B \"Employee SSN (a)\", box a: "
                                "error: 'XXX-XX-3456' has the area number 666")) << run.out;
  EXPECT_TRUE(Contains(run.out, csv.string() + ": 2 records, 1 error.\n")) << run.out;

  // A packed record file named .txt is still read as one: records, not rows.
  const fs::path packed = dir / "records.txt";
  ASSERT_EQ(RunCommand({"import", book.string(), "--out", packed.string(), "--allow-errors"}).status, 0);
  const Outcome asPacked = RunCommand({"check", packed.string()});
  EXPECT_EQ(asPacked.status, 1);
  EXPECT_TRUE(Contains(asPacked.out, packed.string() + ": record 2, column B")) << asPacked.out;
}

// Headings and rows with `extra` columns put before column A (right), or with the first
// -extra columns left out (left), as a worksheet laid out otherwise has them.
std::vector<Row> Moved(std::vector<Row> rows, int extra) {
  for (Row& row : rows) {
    if (extra >= 0) {
      Row before = {"Emp #"};
      for (int i = 1; i < extra; ++i) before.push_back("Dept " + std::to_string(i));
      row.insert(row.begin(), before.begin(), before.end());
    } else {
      row.erase(row.begin(), row.begin() + (-extra));
    }
  }
  return rows;
}

// A check's output gets mailed and pasted: it shows an SSN's last four digits only, in text and
// JSON, wherever the number stands, and still shows what is wrong with its shape.
TEST(W2formsCheck, ProblemLinesShowOnlyTheLastFourDigitsOfAnSsn) {
  const struct {
    const char* name;
    std::string ssn;    // in column B of row 3
    int shift;          // columns moved, as Moved does
    std::string shown;  // what the text shows of it
  } cases[] = {
      {"area 666", "666-12-3456", 0, "'XXX-XX-3456' has the area number 666"},
      {"hyphens out of place", "6661-2-3456", 0, "'XXXX-X-3456' has its hyphens out of place"},
      {"too many digits", "66612345678", 0, "'XXXXXXX5678' is not 9 digits"},
      {"a letter", "66612345O78", 0, "'XXXXXX45O78' is not 9 digits"},
      {"shifted left into column A", "666-12-3456", -1,
       "the social security numbers stand in column A instead of B"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    Row bad = CleanRow(), good = CleanRow();
    bad[1] = c.ssn;
    if (c.shift != 0) bad[1] = good[1] = c.ssn;
    const fs::path book = dir / "ssn.xlsx";
    std::vector<Row> rows = c.shift == 0 ? std::vector<Row>{good, bad} : Moved({good, bad}, c.shift);
    rows.insert(rows.begin(), Headings());
    WriteBook(book, rows);
    const Outcome text = RunCommand({"check", book.string()});
    const Outcome json = RunCommand({"check", book.string(), "--format", "json"});
    EXPECT_TRUE(Contains(text.out, c.shown)) << text.out;
    EXPECT_FALSE(Contains(text.out, c.ssn)) << text.out;
    EXPECT_FALSE(Contains(json.out, c.ssn)) << json.out;
    EXPECT_TRUE(Contains(json.out, "\"value\": \"XXX")) << json.out;
  }
}

TEST(W2formsCheck, TheHeadingRowIsAlignedWithTheColumnReference) {
  Row worded = Headings(), respelled = Headings(), bonus = Headings();
  worded[3] = "Company";
  worded[12] = "Surname";
  respelled[1] = "EMPLOYEE-SSN  a";  // case, spacing and punctuation do not count
  respelled[19] = "1  wages.";
  bonus.insert(bonus.begin() + 20, "Bonus");
  Row bonusRow = CleanRow();
  bonusRow.insert(bonusRow.begin() + 20, "500.00");
  const std::string expected = "expected: column A 'Void', column B 'Employee SSN (a)', column C "
                               "'Employer EIN (b)' and so on, as in the column reference";
  const struct {
    const char* name;
    std::vector<Row> rows;
    int status;        // of check, and whether print refuses (1) or prints (0)
    std::string line;  // the heading row's line of check, "" for none
    std::string json;  // its start in check's JSON
  } cases[] = {
      {"exact", {Headings(), CleanRow()}, 0, "", ""},
      {"respelled", {respelled, CleanRow()}, 0, "", ""},
      {"worded otherwise", {worded, CleanRow()}, 0,
       "row 1, column D \"Employer name (c)\", box c: warning: 2 of the 60 headings are worded "
       "otherwise than the column reference (the first: column D holds 'Company'); the columns are "
       "read by their places, so make sure each holds what the reference says; ",
       "{\"severity\": \"warning\", \"code\": \"heading.worded-otherwise\", \"row\": 1, \"column\": \"D\", "},
      {"a column inserted before A", Moved({Headings(), CleanRow()}, 1), 1,
       "row 1, column A \"Void\", the Void mark: error: column A, 'Emp #', is not a W-2 column: "
       "columns B to BI hold what the reference puts in A to BH; ",
       "{\"severity\": \"error\", \"code\": \"heading.column-inserted\", \"row\": 1, \"column\": \"A\", "
       "\"heading\": \"Void\", \"box\": \"Void\", \"field\": \"voidFlag\", \"value\": \"Emp #\", "
       "\"problem\": \"column A, 'Emp #', is not a W-2 column"},
      {"two columns inserted before A", Moved({Headings(), CleanRow()}, 2), 1,
       "row 1, column A \"Void\", the Void mark: error: columns A and B, 'Emp #', 'Dept 1', are not "
       "W-2 columns: columns C to BJ hold what the reference puts in A to BH; ",
       "{\"severity\": \"error\", \"code\": \"heading.column-inserted\", \"row\": 1, \"column\": \"A\", "},
      {"a column inserted at U", {bonus, bonusRow}, 1,
       "row 1, column U \"2 Federal tax\", box 2: error: column U, 'Bonus', is not a W-2 column: "
       "columns V to BI hold what the reference puts in U to BH; ",
       "{\"severity\": \"error\", \"code\": \"heading.column-inserted\", \"row\": 1, \"column\": \"U\", "},
      {"column A left out", Moved({Headings(), CleanRow()}, -1), 1,
       "row 1, column A \"Void\", the Void mark: error: the reference's column A, 'Void', is "
       "missing: columns A to BG hold what the reference puts in B to BH; ",
       "{\"severity\": \"error\", \"code\": \"heading.column-missing\", \"row\": 1, \"column\": \"A\", "},
      {"first row holds data", {CleanRow(), CleanRow()}, 1,
       "row 1: error: row 1 holds an employee's values (an SSN, an EIN, states, ZIP codes) instead "
       "of the column headings, and the import never reads row 1, so that employee would get no W-2; ",
       "{\"severity\": \"error\", \"code\": \"heading.data-in-row-1\", \"row\": 1, \"value\": \"\", "},
  };
  TempDir dir;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::string file = c.name;
    std::replace(file.begin(), file.end(), ' ', '-');
    const fs::path book = dir / (file + ".xlsx"), pdf = dir / (file + ".pdf");
    WriteBook(book, c.rows);
    const Outcome text = RunCommand({"check", book.string()});
    const Outcome json = RunCommand({"check", book.string(), "--format", "json"});
    EXPECT_EQ(text.status, c.status);
    EXPECT_EQ(json.status, c.status);
    EXPECT_EQ(text.err, "");
    if (c.line.empty()) {
      EXPECT_EQ(text.out, book.string() + ": 1 record, no problems.\n");
      EXPECT_FALSE(Contains(json.out, "\"row\": 1,")) << json.out;
    } else {
      EXPECT_EQ(text.out.substr(0, text.out.find('\n')).rfind(book.string() + ": " + c.line + expected, 0), 0u)
          << text.out;
      EXPECT_TRUE(Contains(json.out, "\"problems\": [\n  " + c.json)) << json.out;
    }
    // A misplaced layout is the one problem: the rows are not checked one by one.
    if (c.status == 1) {
      EXPECT_TRUE(Contains(text.out, ": 1 record, 1 error.\n")) << text.out;
    }
    const Outcome print = RunCommand({"print", book.string(), "--out", pdf.string()});
    EXPECT_EQ(print.status, c.status) << print.err;
    EXPECT_EQ(fs::exists(pdf), c.status == 0);
    if (c.name == std::string("worded otherwise")) {
      EXPECT_EQ(print.err, "w2forms: warning: '" + book.string() + "' has 1 warning; run 'w2forms check " +
                               book.string() + "' to see them.\n");
    }
  }
}

// print and import refuse a sheet with errors, list them as check does, and leave a file
// already at the output as it was; --allow-errors (or its old name) goes on anyway.
TEST(W2formsCheck, PrintAndImportRefuseASheetWithErrors) {
  TempDir dir;
  const fs::path shifted = dir / "shifted.xlsx", headless = dir / "headless.xlsx", dollars = dir / "dollars.xlsx";
  WriteBook(shifted, Moved({Headings(), CleanRow(), CleanRow()}, 1));
  WriteBook(headless, {CleanRow(), CleanRow()});
  Row bad = CleanRow();
  bad[19] = "$52,340.00";
  bad[17] = "Texas";
  WriteBook(dollars, {Headings(), CleanRow(), bad});
  const struct {
    fs::path book;
    std::vector<std::string> lines;  // the problems listed, after the book's name
    std::string tally;
  } cases[] = {
      {shifted, {"row 1, column A \"Void\", the Void mark: error: column A, 'Emp #', is not a W-2 column: "}, "1 error"},
      {headless, {"row 1: error: row 1 holds an employee's values "}, "1 error"},
      {dollars,
       {"row 3, column R \"Employee state\", box f: error: 'TEXAS' is not a USPS code; the copy prints its "
        "first two letters, 'TE'; ",
        "row 3, column T \"1 Wages\", box 1: error: '$52,340.00' holds a dollar sign; "},
       "2 errors"},
  };
  for (const auto& c : cases) {
    for (const std::string command : {"print", "import"}) {
      SCOPED_TRACE(command + " " + c.book.string());
      const fs::path out = dir / (command == "print" ? "out.pdf" : "out.w2p");
      WriteFile(out, "the last good copy");
      const Outcome refused = RunCommand({command, c.book.string(), "--out", out.string(), "--sheet", "Employees"});
      EXPECT_EQ(refused.status, 1);
      std::vector<std::string> lines;
      for (size_t at = 0; at < refused.err.size();) {
        const size_t end = refused.err.find('\n', at);
        lines.push_back(refused.err.substr(at, end - at));
        at = end + 1;
      }
      ASSERT_EQ(lines.size(), c.lines.size() + 1) << refused.err;
      for (size_t i = 0; i < c.lines.size(); ++i) {
        EXPECT_EQ(lines[i].rfind(c.book.string() + ": " + c.lines[i], 0), 0u) << lines[i];
      }
      EXPECT_EQ(lines.back(), "w2forms: '" + c.book.string() + "' has " + c.tally + "; nothing was " +
                                  (command == "print" ? "printed" : "imported") +
                                  ". Mend the worksheet, or add --allow-errors to " + command + " it anyway.");
      EXPECT_EQ(refused.out, "");
      EXPECT_EQ(ReadFile(out), "the last good copy");

      for (const std::string option : {"--allow-errors", "--no-heading-check"}) {
        const Outcome forced = RunCommand({command, c.book.string(), "--out", out.string(), option});
        EXPECT_EQ(forced.status, 0) << forced.err;
        EXPECT_EQ(forced.err, "w2forms: warning: '" + c.book.string() + "' has " + c.tally + "; " +
                                  (command == "print" ? "printed" : "imported") +
                                  " anyway (--allow-errors). Run 'w2forms check " + c.book.string() +
                                  "' to see them.\n");
        EXPECT_NE(ReadFile(out), "the last good copy");
      }
    }
  }
}

// A file that is neither a workbook nor packed records is refused by what it is not, and
// never read as packed records; a workbook given to pdf is sent to print.
TEST(W2formsCheck, FilesOfOtherKindsAreNeverReadAsPackedRecords) {
  TempDir dir;
  const fs::path prose = dir / "staff.dat", book = dir / "staff.xlsx", pdf = dir / "out.pdf";
  WriteFile(prose, "Jose Nunez 123456789 earned a lot this year\n");
  WriteBook(book, {Headings(), CleanRow()});
  for (const std::string command : {"check", "pdf"}) {
    SCOPED_TRACE(command);
    std::vector<std::string> args = {command, prose.string()};
    if (command != "check") args.insert(args.end(), {"--out", pdf.string()});
    const Outcome run = RunCommand(args);
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "w2forms: '" + prose.string() + "' is neither a packed record file nor a "
                       "workbook (.xls, .xlsx, .ods or .csv).\n");
    EXPECT_EQ(run.out, "");
  }
  const Outcome workbook = RunCommand({"pdf", book.string(), "--out", pdf.string()});
  EXPECT_EQ(workbook.status, 1);
  EXPECT_EQ(workbook.err, "w2forms: '" + book.string() + "' is a workbook, not a packed record "
                          "file; print it with 'w2forms print " + book.string() + " --out PDF'.\n");
  EXPECT_FALSE(fs::exists(pdf));
}

// The library's check exports and the command give the same problems for the same sheet and
// the same packed records: the command's tsv format is the export's problems file.
TEST(W2formsCheck, TheCheckExportsAndTheCommandGiveTheSameProblems) {
  TempDir dir;
  Row bad = CleanRow(), worse = CleanRow();
  bad[1] = "666-12-3456";
  bad[19] = "$52,340.00";
  worse[17] = "Texas";
  worse[12] = "Featherstonehaugh-Cholmondeley-Montmorency-Smythe";
  Row headings = Headings();
  headings[3] = "Company";
  const fs::path book = dir / "book.xlsx", problems = dir / "problems.tsv", packed = dir / "book.w2p";
  WriteBook(book, {headings, CleanRow(), bad, Row(60, ""), worse});
  const Outcome command = RunCommand({"check", book.string(), "--format", "tsv"});
  EXPECT_EQ(command.status, 1);
  int32_t errors = -1, warnings = -1;
  w2_char16 message[256] = {};
  const std::u16string bookPath = w2test::U16(book.string()), problemsPath = w2test::U16(problems.string());
  ASSERT_EQ(W2CheckWorksheet(bookPath.c_str(), 0, problemsPath.c_str(), &errors, &warnings, message, 256), 1);
  EXPECT_EQ(ReadFile(problems), command.out);
  EXPECT_EQ(errors, 3);
  EXPECT_EQ(warnings, 2);
  EXPECT_EQ(command.out.substr(0, command.out.find('\n')),
            "warning\theading.worded-otherwise\t1\tD\tc\tCompany\t1 of the 60 headings are worded "
            "otherwise than the column reference (the first: column D holds 'Company'); the columns are "
            "read by their places, so make sure each holds what the reference says; expected: column A "
            "'Void', column B 'Employee SSN (a)', column C 'Employer EIN (b)' and so on, as in the column "
            "reference (docs/columns.md; w2forms template writes a workbook laid out so).");
  EXPECT_TRUE(Contains(command.out, "error\tssn.never-issued\t3\tB\ta\tXXX-XX-3456\t")) << command.out;
  EXPECT_FALSE(Contains(command.out, "666-12-3456"));

  ASSERT_EQ(RunCommand({"import", book.string(), "--out", packed.string(), "--allow-errors"}).status, 0);
  const Outcome packedCommand = RunCommand({"check", packed.string(), "--format", "tsv"});
  const std::u16string text = w2test::U16(ReadFile(packed));
  ASSERT_EQ(W2CheckPackedRecords(text.c_str(), problemsPath.c_str(), &errors, &warnings, message, 256), 1);
  EXPECT_EQ(ReadFile(problems), packedCommand.out);
  EXPECT_EQ(errors, 3);
  EXPECT_TRUE(Contains(packedCommand.out, "error\tssn.never-issued\t2\tB\t")) << packedCommand.out;

  // Failures write the message buffer, as the other exports do, and leave the counts 0.
  const std::u16string missing = w2test::U16((dir / "none.xlsx").string());
  EXPECT_EQ(W2CheckWorksheet(missing.c_str(), 0, problemsPath.c_str(), &errors, &warnings, message, 256), 0);
  EXPECT_EQ(errors, 0);
  EXPECT_EQ(w2test::Utf8(reinterpret_cast<const char16_t*>(message)).rfind("Excel could not open the workbook. ", 0), 0u);
  EXPECT_EQ(W2CheckWorksheet(bookPath.c_str(), 0, nullptr, &errors, &warnings, message, 256), 0);
  EXPECT_EQ(w2test::Utf8(reinterpret_cast<const char16_t*>(message)), "No problems file path was provided.");
  EXPECT_EQ(W2CheckWorksheet(bookPath.c_str(), 3, problemsPath.c_str(), &errors, &warnings, message, 256), 0);
  EXPECT_EQ(w2test::Utf8(reinterpret_cast<const char16_t*>(message)), "The selected worksheet does not exist.");
  EXPECT_EQ(W2CheckPackedRecords(u"", problemsPath.c_str(), &errors, &warnings, message, 256), 0);
  EXPECT_EQ(w2test::Utf8(reinterpret_cast<const char16_t*>(message)), "There are no W-2 records to check.");
}

// The headings in their places but the rows shifted (one extra column in the data alone), and
// a packed file, which has no heading row: the values' shapes show the shift.
TEST(W2formsCheck, ShiftedRowsUnderRightHeadingsAreFoundFromTheirValues) {
  TempDir dir;
  const fs::path book = dir / "rows.xlsx", pdf = dir / "out.pdf", packed = dir / "out.w2p";
  std::vector<Row> rows = Moved({CleanRow(), CleanRow()}, 1);
  rows[0][0] = rows[1][0] = "1001";
  rows.insert(rows.begin(), Headings());
  WriteBook(book, rows);
  const std::string said = "the columns are shifted one column right: column A holds '1001' and "
                           "the social security numbers stand in column C instead of B";
  const Outcome check = RunCommand({"check", book.string()});
  EXPECT_EQ(check.status, 1);
  EXPECT_TRUE(Contains(check.out, book.string() + ": row 2, column A \"Void\", the Void mark: error: " +
                                      said + "; expected: "))
      << check.out;
  const Outcome refused = RunCommand({"print", book.string(), "--out", pdf.string()});
  EXPECT_EQ(refused.status, 1);
  EXPECT_TRUE(Contains(refused.err, book.string() + ": row 2, column A \"Void\", the Void mark: error: " + said))
      << refused.err;
  EXPECT_FALSE(fs::exists(pdf));

  const Outcome forced = RunCommand({"import", book.string(), "--out", packed.string(), "--allow-errors"});
  EXPECT_EQ(forced.status, 0) << forced.err;
  EXPECT_EQ(forced.err, "w2forms: warning: '" + book.string() + "' has 1 error; imported anyway "
                        "(--allow-errors). Run 'w2forms check " + book.string() + "' to see them.\n");
  const Outcome packedCheck = RunCommand({"check", packed.string()});
  EXPECT_EQ(packedCheck.status, 1);
  EXPECT_TRUE(Contains(packedCheck.out, packed.string() + ": record 1, column A \"Void\", the Void "
                                        "mark: error: " + said + "; expected: "))
      << packedCheck.out;
}

TEST(W2formsCheck, ProblemsNameTheWorksheetRowAcrossBlankRows) {
  TempDir dir;
  Row bad = CleanRow();
  bad[1] = "666-12-3456";
  const fs::path book = dir / "gaps.xlsx";
  WriteBook(book, {Headings(), CleanRow(), Row(60, ""), Row(60, " "), bad, CleanRow(), Row(60, ""), bad});
  const Outcome text = RunCommand({"check", book.string()});
  EXPECT_EQ(text.status, 1);
  EXPECT_TRUE(Contains(text.out, book.string() + ": row 5, column B \"Employee SSN (a)\", box a: error: ")) << text.out;
  EXPECT_TRUE(Contains(text.out, book.string() + ": row 8, column B \"Employee SSN (a)\", box a: error: ")) << text.out;
  EXPECT_TRUE(Contains(text.out, book.string() + ": 4 records, 2 errors.\n")) << text.out;
  const Outcome json = RunCommand({"check", book.string(), "--format", "json"});
  EXPECT_TRUE(Contains(json.out, "\"blankRows\": 3, ")) << json.out;
  // Headings and blank rows only: nothing to import, as the import says.
  const fs::path empty = dir / "empty.xlsx";
  WriteBook(empty, {Headings(), Row(60, " ")});
  const Outcome none = RunCommand({"check", empty.string()});
  EXPECT_EQ(none.status, 1);
  EXPECT_EQ(none.err, "w2forms: No W-2 data rows were found. The first row should contain column "
                      "headings and W-2 data should begin on the second row.\n");
  EXPECT_TRUE(Contains(json.out, "{\"severity\": \"error\", \"code\": \"ssn.never-issued\", \"row\": 5, \"column\": \"B\"")) << json.out;
  EXPECT_TRUE(Contains(json.out, "{\"severity\": \"error\", \"code\": \"ssn.never-issued\", \"row\": 8, \"column\": \"B\"")) << json.out;
}

// The template's example employee left in place would print as a W-2 of its own.
TEST(W2formsCheck, TheTemplatesExampleRowIsAnErrorAndTheSampleHasWarningsOnly) {
  TempDir dir;
  const fs::path book = dir / "template.xlsx";
  const Outcome made = RunCommand({"template", "--out", book.string()});
  ASSERT_EQ(made.status, 0) << made.err;
  const Outcome check = RunCommand({"check", book.string()});
  EXPECT_EQ(check.status, 1);
  EXPECT_TRUE(Contains(check.out, book.string() + ": row 2, column B \"Employee SSN (a)\", box a: error: "
                                  "this is the template's example employee")) << check.out;
  EXPECT_TRUE(Contains(check.out, ": 1 record, 1 error and 2 warnings.\n")) << check.out;  // 9xx SSN, 00 EIN
  for (const std::string sample : {"examples/employees.xlsx", "examples/employees.xls"}) {
    SCOPED_TRACE(sample);
    const Outcome run = RunCommand({"check", sample});
    EXPECT_EQ(run.status, 0);
    EXPECT_FALSE(Contains(run.out, ": error: ")) << run.out;
  }
}

TEST(W2formsCheck, TheTemplateInEveryFormatItsNameAsksFor) {
  // Each format of the template imports to the packed file of the .xlsx one, and each is
  // what its name says: a zip of the right kind, or text with its delimiter.
  TempDir dir;
  std::string packedXlsx;
  const struct {
    std::string name;
    size_t at;
    std::string bytes;  // what the file holds there
  } cases[] = {
      {"t.xlsx", 0, "PK\x03\x04"},
      {"t.ods", 30, "mimetypeapplication/vnd.oasis.opendocument.spreadsheet"},
      {"t.csv", 0, "\xEF\xBB\xBFVoid,Employee SSN (a),"},
      {"t.tsv", 0, "\xEF\xBB\xBFVoid\tEmployee SSN (a)\t"},
      {"t.TXT", 0, "\xEF\xBB\xBFVoid\tEmployee SSN (a)\t"},
  };
  for (const auto& c : cases) {
    const std::string& name = c.name;
    SCOPED_TRACE(name);
    const fs::path book = dir / name;
    ASSERT_EQ(RunCommand({"template", "--out", book.string()}).status, 0);
    EXPECT_EQ(ReadFile(book).substr(c.at, c.bytes.size()), c.bytes);
    // Its headings are the reference's in every format, box 9's "9" too, which a CSV holds
    // as a number; its example row is the one error.
    const Outcome check = RunCommand({"check", book.string()});
    EXPECT_TRUE(Contains(check.out, ": 1 record, 1 error and 2 warnings.\n")) << check.out;
    const fs::path packed = dir / (name + ".w2p");
    const Outcome run = RunCommand({"import", book.string(), "--out", packed.string(), "--allow-errors"});
    ASSERT_EQ(run.status, 0) << run.err;
    if (packedXlsx.empty()) packedXlsx = ReadFile(packed);
    EXPECT_EQ(ReadFile(packed), packedXlsx);
  }
  const Outcome refused = RunCommand({"template", "--out", (dir / "t.pdf").string()});
  EXPECT_EQ(refused.status, 1);
  EXPECT_EQ(refused.err, "w2forms: cannot write '" + (dir / "t.pdf").string() +
                             "': the template is written as .xlsx, .ods, .csv, .tsv or .txt, "
                             "and its name says none of them.\n");
  EXPECT_FALSE(fs::exists(dir / "t.pdf"));
}

// The strings of an .xlsx file's shared strings part, or of its inline strings, in order.
std::vector<std::string> XlsxStrings(const fs::path& path, const char* part) {
  std::vector<std::string> strings;
  unzFile zip = unzOpen(path.c_str());
  if (zip == nullptr || unzLocateFile(zip, part, 0) != UNZ_OK || unzOpenCurrentFile(zip) != UNZ_OK) {
    ADD_FAILURE() << path << " " << part;
    if (zip != nullptr) unzClose(zip);
    return strings;
  }
  std::string xml;
  char buffer[65536];
  for (int n; (n = unzReadCurrentFile(zip, buffer, sizeof buffer)) > 0;) xml.append(buffer, static_cast<size_t>(n));
  unzCloseCurrentFile(zip);
  unzClose(zip);
  const std::regex text("<t[^>]*>([^<]*)</t>");
  for (auto it = std::sregex_iterator(xml.begin(), xml.end(), text); it != std::sregex_iterator(); ++it) {
    strings.push_back((*it)[1]);
  }
  return strings;
}

TEST(W2formsColumns, TheReferenceTheTemplateAndTheSamplesAgree) {
  // docs/columns.md: one table row per column, "| A | Void | ... |" with letters, heading, box.
  std::ifstream docs(w2test::SourceDir() / "docs/columns.md");
  ASSERT_TRUE(docs);
  std::map<std::string, std::pair<std::string, std::string>> documented;
  const std::regex line(R"(^\| ([A-Z]{1,2}) \| ([^|]+?) \| ([^|]+?) \|)");
  for (std::string l; std::getline(docs, l);) {
    std::smatch m;
    if (std::regex_search(l, m, line)) documented[m[1]] = {m[2], m[3]};
  }
  ASSERT_EQ(documented.size(), 60u);
  for (int i = 0; i < ColumnCount; ++i) {
    const auto& c = Columns()[static_cast<size_t>(i)];
    SCOPED_TRACE(ColumnLetters(i));
    ASSERT_EQ(documented.count(ColumnLetters(i)), 1u);
    EXPECT_EQ(documented[ColumnLetters(i)].first, std::string(c.heading));
    EXPECT_EQ(documented[ColumnLetters(i)].second, std::string(c.box));
  }

  TempDir dir;
  const fs::path book = dir / "template.xlsx";
  ASSERT_EQ(RunCommand({"template", "--out", book.string()}).status, 0);
  const std::vector<std::string> templateStrings = XlsxStrings(book, "xl/worksheets/sheet1.xml");
  const std::vector<std::string> sampleStrings = XlsxStrings("examples/employees.xlsx", "xl/worksheets/sheet1.xml");
  // The .xls sample: xlwt keeps each ASCII heading whole in its shared string table.
  const std::string xls = ReadFile("examples/employees.xls");
  ASSERT_GE(templateStrings.size(), 60u);
  ASSERT_GE(sampleStrings.size(), 60u);
  for (int i = 0; i < ColumnCount; ++i) {
    const std::string heading(Columns()[static_cast<size_t>(i)].heading);
    SCOPED_TRACE(heading);
    EXPECT_EQ(templateStrings[static_cast<size_t>(i)], heading);
    EXPECT_EQ(sampleStrings[static_cast<size_t>(i)], heading);
    EXPECT_TRUE(Contains(xls, heading));
  }
}

TEST(W2formsHeader, VersionMacrosMatchTheProjectVersion) {
  EXPECT_EQ(W2FORMS_VERSION_MAJOR, W2FORMS_VERSION_FROM_PROJECT_MAJOR);
  EXPECT_EQ(W2FORMS_VERSION_MINOR, W2FORMS_VERSION_FROM_PROJECT_MINOR);
  EXPECT_EQ(W2FORMS_VERSION_PATCH, W2FORMS_VERSION_FROM_PROJECT_PATCH);
}

TEST(W2formsOutputs, AnOutputThatIsAnInputIsRefusedBeforeAnythingIsWritten) {
  TempDir dir;
  const fs::path book = dir / "book.xlsx", link = dir / "link.pdf";
  fs::copy_file("examples/employees.xlsx", book);
  fs::create_symlink(book, link);
  const std::string before = ReadFile(book);
  const fs::path packed = dir / "x.w2p";
  WriteFile(packed, "a");
  const struct {
    std::vector<std::string> args;
    std::string out, input;
  } cases[] = {
      {{"print", book.string(), "--out", book.string()}, book.string(), book.string()},
      {{"print", book.string(), "--out", (dir / "." / "book.xlsx").string()}, (dir / "." / "book.xlsx").string(), book.string()},
      {{"print", book.string(), "--out", link.string()}, link.string(), book.string()},
      {{"import", book.string(), "--out", book.string()}, book.string(), book.string()},
      {{"pdf", packed.string(), "--out", packed.string()}, packed.string(), packed.string()},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args[0] + " " + c.out);
    const Outcome run = RunCommand(c.args);
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "w2forms: will not write '" + c.out + "': it is the input '" + c.input +
                           "' itself, which would be lost; choose another output.\n");
    EXPECT_EQ(ReadFile(book), before);
  }
  EXPECT_EQ(ReadFile(packed), "a");
}

TEST(W2formsOutputs, DashWritesThePdfOrPackedFileAloneToStandardOutput) {
  TempDir dir;
  const Outcome pdf = RunCommand({"print", "examples/employees.xlsx", "--out", "-"});
  ASSERT_EQ(pdf.status, 0) << pdf.err;
  EXPECT_EQ(pdf.out.substr(0, 5), "%PDF-");
  EXPECT_TRUE(Contains(pdf.err, "Printed 4 W-2 records (8 pages) to '-'"));  // the summary too
  WriteFile(dir / "stdout.pdf", pdf.out);
  EXPECT_EQ(PdfFile(dir / "stdout.pdf").pageCount(), 8);

  const Outcome packed = RunCommand({"import", "examples/employees.xlsx", "--out", "-"});
  ASSERT_EQ(packed.status, 0) << packed.err;
  const fs::path file = dir / "file.w2p";
  ASSERT_EQ(RunCommand({"import", "examples/employees.xlsx", "--out", file.string()}).status, 0);
  EXPECT_EQ(packed.out, ReadFile(file));

  // pdf - reads the packed file from standard input, and writes to standard output.
  const Outcome piped = RunCommand({"pdf", "-", "--out", "-"}, {}, -1, file);
  ASSERT_EQ(piped.status, 0) << piped.err;
  WriteFile(dir / "piped.pdf", piped.out);
  EXPECT_EQ(PdfFile(dir / "piped.pdf").pageCount(), 8);
}

TEST(W2formsOutputs, PdfRefusesFoldersDevicesAndHugeFilesAndSaysWhy) {
  TempDir dir;
  const std::string out = (dir / "x.pdf").string();
  // A sparse file one byte past the bound takes no room on the disk.
  const fs::path huge = dir / "huge.w2p";
  WriteFile(huge, "");
  fs::resize_file(huge, 256u * 1024 * 1024 + 1);
  const struct {
    std::string input, err;
  } cases[] = {
      {"/dev/zero", "w2forms: cannot read '/dev/zero': it is not a regular file (a device or a pipe); "
                    "name a packed record file.\n"},
      {dir.path().string(), "w2forms: cannot read '" + dir.path().string() +
                                "': it is a folder; name a packed record file.\n"},
      {huge.string(), "w2forms: cannot read '" + huge.string() +
                          "': it is larger than a packed record file can be (256 MB).\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.input);
    const Outcome run = RunCommand({"pdf", c.input, "--out", out});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, c.err);
  }
  EXPECT_FALSE(fs::exists(out));
}

TEST(W2formsOutputs, MessagesNameThePathAndTheReason) {
  TempDir dir;
  fs::create_directory(dir / "art");
  WriteFile(dir / "art" / "W2-CopyB.bmp", "x");
  const std::string out = (dir / "x.pdf").string();
  const struct {
    std::vector<std::string> args;
    std::string err;
  } cases[] = {
      {{"print", (dir / "gone.xlsx").string(), "--out", out},
       "w2forms: cannot open the workbook '" + (dir / "gone.xlsx").string() + "': it does not exist.\n"},
      {{"print", "examples/employees.xlsx", "--out", (dir / "none" / "x.pdf").string()},
       "w2forms: cannot write '" + (dir / "none" / "x.pdf").string() + "': the folder '" +
           (dir / "none").string() + "' does not exist.\n"},
      {{"print", "examples/employees.xlsx", "--out", dir.path().string()},
       "w2forms: cannot write '" + dir.path().string() + "': it is a folder; name a file.\n"},
      {{"print", "examples/employees.xlsx", "--out", out, "--assets", (dir / "art").string()},
       "w2forms: the asset folder '" + (dir / "art").string() + "' has no W2-CopyC.bmp (it needs "
       "W2-CopyB.bmp, W2-CopyC.bmp and W2-Copy2.bmp).\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.err);
    const Outcome run = RunCommand(c.args);
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, c.err);
  }
  EXPECT_FALSE(fs::exists(out));
}

// The text runs of a page, to compare pages of two documents.
std::vector<std::string> PageText(const PdfFile& pdf, int page) {
  std::vector<std::string> texts;
  for (const auto& t : pdf.textRuns(page)) texts.push_back(t.bytes);
  return texts;
}

TEST(W2formsSplit, OnePdfPerEmployeeWithTheSamePagesAsTheWholeDocument) {
  TempDir dir;
  const fs::path whole = dir / "whole.pdf", split = dir / "split";
  ASSERT_EQ(RunCommand({"print", "examples/employees.xlsx", "--out", whole.string()}).status, 0);
  const Outcome run = RunCommand({"print", "examples/employees.xlsx", "--split", split.string(), "--jobs", "3"});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out, "Printed 4 W-2 records into 4 PDFs in '" + split.string() + "'; 1 blank row skipped.\n");
  const std::vector<std::string> names = {"2-Núñez-0001.pdf", "3-Brontë-0002.pdf",
                                          "4-Featherstonehaugh-Cholmondeley-0003.pdf", "6-Peña-0004.pdf"};
  std::set<std::string> found;
  for (const auto& e : fs::directory_iterator(split)) found.insert(e.path().filename().string());
  EXPECT_EQ(found, std::set<std::string>(names.begin(), names.end()));
  const PdfFile all(whole);
  for (size_t i = 0; i < names.size(); ++i) {
    SCOPED_TRACE(names[i]);
    const PdfFile one(split / names[i]);
    ASSERT_EQ(one.pageCount(), 2);
    EXPECT_EQ(PageText(one, 0), PageText(all, static_cast<int>(2 * i)));
    EXPECT_EQ(PageText(one, 1), PageText(all, static_cast<int>(2 * i + 1)));
  }
}

// A file that cannot be written is reported and the others still land, each whole: an old
// PDF under an employee's name is replaced, a folder under another's is left alone, and no
// file of the command's own stays behind.
TEST(W2formsSplit, AFileThatCannotBeWrittenIsReportedAndTheOthersLand) {
  TempDir dir;
  const fs::path split = dir / "split";
  fs::create_directories(split / "3-Brontë-0002.pdf");
  WriteFile(split / "2-Núñez-0001.pdf", "old");
  const Outcome run = RunCommand({"print", "examples/employees.xlsx", "--split", split.string(), "--jobs", "1"});
  EXPECT_NE(run.status, 0);
  EXPECT_TRUE(Contains(run.err, "w2forms: '" + (split / "3-Brontë-0002.pdf").string() + "': ")) << run.err;
  EXPECT_EQ(run.out, "");
  std::set<std::string> found;
  for (const auto& e : fs::directory_iterator(split)) found.insert(e.path().filename().string());
  EXPECT_EQ(found, (std::set<std::string>{"2-Núñez-0001.pdf", "3-Brontë-0002.pdf",
                                          "4-Featherstonehaugh-Cholmondeley-0003.pdf", "6-Peña-0004.pdf"}));
  EXPECT_TRUE(fs::is_directory(split / "3-Brontë-0002.pdf"));
  for (const std::string name : {"2-Núñez-0001.pdf", "4-Featherstonehaugh-Cholmondeley-0003.pdf", "6-Peña-0004.pdf"}) {
    EXPECT_EQ(PdfFile(split / name).pageCount(), 2) << name;
  }
}

// Each committer holds its batch's files open at once: under a low limit on open files (both
// soft and hard, so that the command cannot raise it) the batches shrink and every file
// still lands.
TEST(W2formsSplit, EveryFileLandsUnderALowLimitOnOpenFiles) {
  TempDir dir;
  const fs::path book = dir / "many.xlsx", split = dir / "split";
  constexpr int Employees = 300;
  std::vector<Row> rows = {Headings()};
  for (int i = 0; i < Employees; ++i) rows.push_back(CleanRow());
  WriteBook(book, rows);
  // The shell's own redirections come first: it moves descriptors above 10 to make them.
  const std::string command = "exec > '" + (dir / "err").string() + "' 2>&1; ulimit -n 16 && exec '" +
                              std::string(W2FORMS_COMMAND) + "' print '" + book.string() +
                              "' --split '" + split.string() + "' --jobs 4";
  const int status = std::system(command.c_str());
  EXPECT_EQ(status, 0) << ReadFile(dir / "err");
  size_t files = 0;
  for (const auto& e : fs::directory_iterator(split)) files += e.path().extension() == ".pdf";
  EXPECT_EQ(files, static_cast<size_t>(Employees));
}

TEST(W2formsSplit, ShowsEachFileOnATerminal) {
  TempDir dir;
  const fs::path split = dir / "split";
  const Outcome run =
      RunOnTerminal({"print", "examples/employees.xls", "--split", split.string(), "-j", "2"});
  const std::string& shown = run.err;
  EXPECT_EQ(run.status, 0);
  for (const std::string name : {"2-Núñez-0001.pdf", "3-Brontë-0002.pdf",
                                 "4-Featherstonehaugh-Cholmondeley-0003.pdf", "6-Peña-0004.pdf"}) {
    EXPECT_TRUE(Contains(shown, "] wrote '" + (split / name).string() + "'\r\n")) << shown;
  }
  EXPECT_TRUE(Contains(shown, "w2forms: [4/4] wrote '")) << shown;
  EXPECT_TRUE(Contains(shown, "w2forms: [3/3] writing 4 files into '" + split.string() + "'...\r\n"));
}

TEST(W2formsSplit, RowsAndNamePatterns) {
  TempDir dir;
  Row second = CleanRow(), third = CleanRow();
  second[12] = "Second";
  second[1] = "123-45-0002";
  third[12] = "Third/../x";
  third[1] = "123-45-0003";
  const fs::path book = dir / "three.xlsx";
  WriteBook(book, {Headings(), CleanRow(), second, third});

  const fs::path out = dir / "rows.pdf";
  const Outcome rows = RunCommand({"print", book.string(), "--row", "3-4", "--out", out.string()});
  ASSERT_EQ(rows.status, 0) << rows.err;
  EXPECT_EQ(PdfFile(out).pageCount(), 4);

  // The sample has a blank row 5: its rows are 2, 3, 4 and 6, and --row counts them so.
  const fs::path sample = dir / "sample.pdf", whole = dir / "whole.pdf";
  ASSERT_EQ(RunCommand({"print", "examples/employees.xlsx", "--out", whole.string()}).status, 0);
  const Outcome afterBlank = RunCommand({"print", "examples/employees.xlsx", "--row", "5-6", "--out", sample.string()});
  ASSERT_EQ(afterBlank.status, 0) << afterBlank.err;
  EXPECT_TRUE(Contains(afterBlank.out, "Printed 1 W-2 record (2 pages)")) << afterBlank.out;
  EXPECT_EQ(PageText(PdfFile(sample), 0), PageText(PdfFile(whole), 6));  // the fourth employee
  const Outcome blankRow = RunCommand({"print", "examples/employees.xlsx", "--row", "5", "--out", sample.string()});
  EXPECT_EQ(blankRow.status, 1);
  EXPECT_TRUE(Contains(blankRow.err, "w2forms: no employee stands in row 5 of 'examples/employees.xlsx'.\n"));

  const fs::path split = dir / "one";
  const Outcome one = RunCommand({"print", book.string(), "--row", "4", "--split", split.string(),
                                  "--name", "W2-{row}-{last}-{ssn4}.pdf"});
  ASSERT_EQ(one.status, 0) << one.err;
  EXPECT_TRUE(fs::exists(split / "W2-4-Thirdx-0003.pdf"));  // no '/' or '.' from the name

  const struct {
    std::vector<std::string> args;
    std::string err;
  } refusals[] = {
      {{"print", book.string(), "--row", "5-9", "--out", out.string()},
       "w2forms: no employee stands in row 5-9 of '" + book.string() + "'.\n"},
      {{"print", book.string(), "--split", split.string(), "--name", "{first}.pdf"},
       "w2forms: the name pattern '{first}.pdf' gives two employees the same file name 'Jose.pdf'; "
       "add {record} to it.\n"},
      {{"print", book.string(), "--split", split.string(), "--name", "{ssn}.pdf"},
       "w2forms: the name pattern '{ssn}.pdf' has the unknown part {ssn}; use {record}, {row}, "
       "{first}, {last} or {ssn4}.\n"},
  };
  for (const auto& c : refusals) {
    SCOPED_TRACE(c.err);
    const Outcome run = RunCommand(c.args);
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, c.err);
  }
}

// On a file system that ignores case (Windows, macOS) names that differ only in case are one
// file, and one employee's PDF would replace another's: such a pattern is refused.
TEST(W2formsSplit, NamesThatDifferOnlyInCaseAreRefused) {
  const struct {
    std::string a, b;
  } cases[] = {
      {"Smith", "SMITH"},
      {"\xC3\x89lise", "\xC3\xA9LISE"},      // Élise, éLISE: Latin-1
      {"\xC5\x81ukasz", "\xC5\x82UKASZ"},    // Łukasz, łUKASZ: Latin Extended-A
      {"\xD0\x98\xD0\xB2\xD0\xB0\xD0\xBD", "\xD0\xB8\xD0\x92\xD0\x90\xD0\x9D"},  // Cyrillic
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.b);
    TempDir dir;
    Row first = CleanRow(), second = CleanRow();
    first[12] = c.a;
    second[12] = c.b;
    second[1] = "123-45-0002";
    const fs::path book = dir / "case.xlsx", split = dir / "split";
    WriteBook(book, {Headings(), first, second});
    const Outcome run = RunCommand({"print", book.string(), "--split", split.string(), "--name", "{last}.pdf"});
    EXPECT_EQ(run.status, 1);
    // (a warning of the letters the form's font lacks may come first)
    EXPECT_EQ(run.err.substr(run.err.find("w2forms: the name")), "w2forms: the name pattern '{last}.pdf' gives two employees the same file name '" +
                           c.b + ".pdf' (a file system that ignores case takes it for '" + c.a +
                           ".pdf'); add {record} to it.\n");
    EXPECT_TRUE(!fs::exists(split) || fs::is_empty(split));
  }
}

}  // namespace

namespace {

// What check says of a value's fit is what the copy does with it.
TEST(W2formsCheck, TooLongMeansTheCopyCutsIt) {
  const std::string tooLong = "Featherstonehaugh-Cholmondeley-Montmorency", fits = "Featherstonehaugh-Cholmondeley";
  const std::string longLine = "RETIREMENT CATCH-UP CONTRIBUTION 1234.56", line = "ROTH 457B 600.00";
  Row cut = CleanRow(), whole = CleanRow();
  cut[12] = tooLong;
  cut[42] = longLine;
  whole[12] = fits;
  whole[42] = line;
  TempDir dir;
  const fs::path book = dir / "fit.xlsx", pdf = dir / "fit.pdf";
  WriteBook(book, {Headings(), cut, whole});
  const Outcome check = RunCommand({"check", book.string(), "--format", "json"});
  EXPECT_EQ(check.status, 0);
  for (const std::string column : {"M", "AQ"}) {
    EXPECT_TRUE(Contains(check.out, "\"code\": \"text.too-long\", \"row\": 2, \"column\": \"" + column + "\""));
    EXPECT_FALSE(Contains(check.out, "\"row\": 3, \"column\": \"" + column + "\""));
  }
  ASSERT_EQ(RunCommand({"print", book.string(), "--out", pdf.string()}).status, 0);
  const PdfFile file(pdf);
  auto shown = [&](int page, const std::string& text) {
    int full = 0, prefix = 0;
    for (const std::string& t : PageText(file, page)) {
      full += t == text;
      prefix += t != text && !t.empty() && text.compare(0, t.size(), t) == 0;
    }
    return std::make_pair(full, prefix);
  };
  EXPECT_EQ(shown(1, tooLong), std::make_pair(0, 4));  // cut on each of the four copies
  EXPECT_EQ(shown(1, longLine), std::make_pair(0, 4));
  EXPECT_EQ(shown(3, fits), std::make_pair(4, 0));
  EXPECT_EQ(shown(3, line), std::make_pair(4, 0));
}

}  // namespace

namespace formula_cells {

using w2test::biff::Bytes;
using w2test::biff::Rec;

Rec LabelRec(uint16_t row, uint16_t col, const std::string& text) {
  Bytes b = w2test::biff::CellHead(row, col);
  const Bytes s = w2test::biff::XlString(w2test::U16(text), /*wide=*/true);
  b.insert(b.end(), s.begin(), s.end());
  return {0x0204, b};
}

// A workbook of the headings and one clean row whose box 4 (column W) is the given records.
std::string BookWithBox4(const std::vector<Rec>& box4) {
  std::vector<Rec> records;
  const Row headings = Headings(), clean = CleanRow();
  const int box4Column = Column("W");
  for (uint16_t c = 0; c < ColumnCount; ++c) records.push_back(LabelRec(0, c, headings[c]));
  for (uint16_t c = 0; c < ColumnCount; ++c) {
    if (c == box4Column) records.insert(records.end(), box4.begin(), box4.end());
    else if (!clean[c].empty()) records.push_back(LabelRec(1, c, clean[c]));
  }
  const Bytes file = w2test::biff::XlsFile(w2test::biff::WorkbookStream({}, {{u"Employees", records}}));
  return std::string(file.begin(), file.end());
}

}  // namespace formula_cells

// A formula saved without its result is named as such, while the import reads it as empty,
// as it reads an error value or a formatted blank: the packed records are the same.
TEST(W2formsCheck, AFormulaWithoutItsResultIsNamedAndStillImportsAsEmpty) {
  using formula_cells::BookWithBox4;
  using w2test::biff::FormulaRec;
  TempDir dir;
  const w2test::biff::Bytes textResult{0, 0, 0, 0, 0, 0, 0xFF, 0xFF};
  const struct {
    const char* name;
    std::vector<w2test::biff::Rec> box4;
    bool named;
  } cases[] = {
      {"a text result whose STRING never comes", {FormulaRec(1, 22, textResult)}, true},
      {"an error result", {FormulaRec(1, 22, {2, 0, 0x07, 0, 0, 0, 0xFF, 0xFF})}, false},
      {"a formatted blank", {w2test::biff::BlankRec(1, 22)}, false},
  };
  std::optional<std::string> firstPacked;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path book = dir / "book.xls", problems = dir / "problems.tsv", packed = dir / "book.w2p";
    WriteFile(book, BookWithBox4(c.box4));
    int32_t errors = -1, warnings = -1;
    w2_char16 message[256] = {};
    const std::u16string bookPath = w2test::U16(book.string()), problemsPath = w2test::U16(problems.string());
    ASSERT_EQ(W2CheckWorksheet(bookPath.c_str(), 0, problemsPath.c_str(), &errors, &warnings, message, 256), 1)
        << w2test::Utf8(reinterpret_cast<const char16_t*>(message));
    const std::string lines = ReadFile(problems);
    EXPECT_EQ(Contains(lines, "error\tcell.formula-without-value\t2\tW\t4\t\ta formula whose result the workbook "
                              "does not hold"), c.named) << lines;
    EXPECT_EQ(errors, c.named ? 1 : 0) << lines;
    ASSERT_EQ(RunCommand({"import", book.string(), "--out", packed.string(), "--allow-errors"}).status, 0);
    if (!firstPacked) firstPacked = ReadFile(packed);
    EXPECT_EQ(ReadFile(packed), *firstPacked);
  }
}
