// The subcommands: each converts its arguments, calls the library's exports as the payroll
// application does, and reports on standard output or standard error. When an output is
// standard output ("--out -"), every report goes to standard error.
#include "commands.h"

#include <charconv>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "args.h"
#include "assets.h"
#include "check_report.h"
#include "library_calls.h"
#include "os.h"
#include "packed_file.h"
#include "path_checks.h"
#include "progress.h"
#include "sheet_rows.h"
#include "split_print.h"
#include "template_file.h"
#include "text_convert.h"
#include "w2forms.h"
#include "xlsx_writer.h"
#include "utf8_path.h"

namespace w2cli {
namespace {

void Say(const std::string& text, bool toStandardError = false) {
  std::fputs(text.c_str(), toStandardError ? stderr : stdout);
}

void Complain(const std::string& sentence) {
  std::fputs(("w2forms: " + sentence + "\n").c_str(), stderr);
}

int UsageError(std::string_view command, const std::string& problem) {
  std::fputs(("w2forms " + std::string(command) + ": " + problem + "\nTry 'w2forms " +
              std::string(command) + " --help'.\n")
                 .c_str(),
             stderr);
  return ExitUsage;
}

std::string Counted(int n, std::string_view one, std::string_view many) {
  return std::to_string(n) + " " + std::string(n == 1 ? one : many);
}

const OptionSpec HelpOption{"help", 'h', false};
const OptionSpec OutOption{"out", 'o', true};
const OptionSpec SheetOption{"sheet", 0, true};
const OptionSpec AssetsOption{"assets", 0, true};
const OptionSpec MaskOption{"mask-ssn", 0, false};
const OptionSpec AllowErrorsOption{"allow-errors", 0, false};
// The name --allow-errors had when only the heading row could stop an import.
const OptionSpec NoHeadingCheckOption{"no-heading-check", 0, false};
const OptionSpec FormatOption{"format", 0, true};
const OptionSpec SplitOption{"split", 0, true};
const OptionSpec NameOption{"name", 0, true};
const OptionSpec JobsOption{"jobs", 'j', true};
const OptionSpec RowOption{"row", 0, true};

// Parses, answers --help, and checks the operand count and the required --out.
std::optional<ParsedArgs> Prepare(std::string_view command, std::span<char* const> args,
                                  std::span<const OptionSpec> specs, const char* help,
                                  size_t operands, const char* operandName, bool needsOut,
                                  int* exitStatus) {
  std::string error;
  std::optional<ParsedArgs> parsed = ParseArgs(args, specs, &error);
  if (!parsed) {
    *exitStatus = UsageError(command, error);
    return std::nullopt;
  }
  if (parsed->Flag("help")) {
    // The help of pdf and print names the artwork folder that this copy of the program uses.
    std::string text = help;
    if (const size_t at = text.find("@ASSETS@"); at != std::string::npos) {
      text.replace(at, 8, DefaultAssetFolder());
    }
    Say(text);
    *exitStatus = ExitOk;
    return std::nullopt;
  }
  if (parsed->operands.size() != operands) {
    *exitStatus = UsageError(
        command, parsed->operands.size() < operands
                     ? std::string("missing ") + operandName
                     : "unexpected argument '" + parsed->operands[operands] + "'");
    return std::nullopt;
  }
  if (needsOut && !parsed->Value("out")) {
    *exitStatus = UsageError(command, "--out is required");
    return std::nullopt;
  }
  return parsed;
}

// Reports a failed path check; true when the path is fine.
bool Passes(const std::optional<std::string>& problem) {
  if (problem) Complain(*problem);
  return !problem;
}

// Writes bytes to a file, or to standard output for "-".
bool WriteOutput(const std::string& out, const std::string& bytes) {
  if (out == "-") {
    if (WriteStandardOutput(bytes)) return true;
    Complain("could not write to standard output.");
    return false;
  }
  std::string reason;
  if (WriteReplacing(out, bytes, &reason)) return true;
  Complain("cannot write '" + out + "': " + reason + "; a file that was there is unchanged.");
  return false;
}

// A path as it must be typed in a command line. A POSIX shell expands $, backquotes and
// backslashes even between double quotes, so there it goes in single quotes, a quote inside
// written '\''; cmd.exe knows only double quotes, which no file name on Windows holds.
std::string Typed(const std::string& path) {
  bool plain = !path.empty();
  for (const char c : path) {
    plain = plain && ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                      c == '/' || c == '.' || c == '-' || c == '_' || c == ':'
#ifdef _WIN32
                      || c == '\\'
#endif
                     );
  }
  if (plain) return path;
#ifdef _WIN32
  return "\"" + path + "\"";
#else
  std::string quoted = "'";
  for (const char c : path) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
#endif
}

// The worksheet that a --sheet value names: an exact worksheet name first, else a 0-based
// index; without one, the first worksheet. Reports a failure.
std::optional<int32_t> ResolveSheet(const std::string& book, const std::vector<std::string>& names,
                                    const std::optional<std::string>& choice) {
  if (!choice) return 0;
  const auto count = static_cast<int32_t>(names.size());
  for (int32_t i = 0; i < count; ++i) {
    if (names[static_cast<size_t>(i)] == *choice) return i;
  }
  int32_t index = 0;
  const char* end = choice->data() + choice->size();
  const auto [ptr, ec] = std::from_chars(choice->data(), end, index);
  if (!choice->empty() && ec == std::errc() && ptr == end && index >= 0) {
    if (index < count) return index;
    Complain("'" + book + "' has " + Counted(count, "worksheet", "worksheets") +
             "; there is no worksheet " + *choice + " (the first is 0).");
    return std::nullopt;
  }
  Complain("'" + book + "' has no worksheet named '" + *choice + "'.");
  return std::nullopt;
}

// The worksheet chosen by --sheet, in a workbook opened once. Reports a failure.
struct ChosenSheet {
  std::unique_ptr<SheetReader> reader;
  int32_t index = 0;
};
std::optional<ChosenSheet> ChooseSheet(const std::string& book, const std::optional<std::string>& choice) {
  std::string error;
  std::unique_ptr<SheetReader> reader = SheetReader::Open(book, &error);
  if (!reader) {
    Complain(error);
    return std::nullopt;
  }
  const std::optional<int32_t> index = ResolveSheet(book, reader->SheetNames(), choice);
  if (!index) return std::nullopt;
  return ChosenSheet{std::move(reader), *index};
}

// A file given where a workbook or packed records belong that no command reads (a CSV or
// OpenDocument file) is refused with what it is; true when it may be read.
bool PassesInputKind(const std::string& path) {
  std::string refusal;
  if (KindOfInput(path, &refusal) != InputKind::Refused) return true;
  Complain(refusal);
  return false;
}

// The first problems a refused import or print lists, as check lists them; the rest are
// counted, and check shows them all.
constexpr size_t ListedFindings = 50;

// The worksheet chosen by --sheet imported into the packed record file at out, with the
// form's check in the same reading. A sheet with errors is refused, its problems listed as
// check lists them, unless allowErrors; warnings never stop it and are counted. Reports a
// failure.
struct ImportedSheet {
  CheckCounts counts;
  std::vector<int> rows;  // the worksheet row of each record
};
std::optional<ImportedSheet> ImportCheckedSheet(const std::string& command, const std::string& book,
                                                const std::optional<std::string>& sheet,
                                                const std::string& out, bool allowErrors) {
  std::optional<ChosenSheet> chosen = ChooseSheet(book, sheet);
  if (!chosen) return std::nullopt;
  FindingList found(ListedFindings);
  ImportedSheet imported;
  bool written = false;
  std::string error;
  const std::optional<CheckCounts> counts =
      chosen->reader->ImportChecked(chosen->index, out, allowErrors, found, &imported.rows, &written, &error);
  if (!counts) {
    Complain(error);
    return std::nullopt;
  }
  imported.counts = *counts;
  const std::string checkCommand =
      "w2forms check " + Typed(book) + (sheet ? " --sheet " + Typed(*sheet) : std::string());
  const std::string tally = TallyWords(counts->errors, counts->warnings);
  const std::string done = command == "print" ? "printed" : "imported";
  if (!written) {
    const CheckedSource source{book, true};
    for (const Finding& f : found.kept()) std::fputs(TextLine(source, f).c_str(), stderr);
    if (found.left() > 0) {
      Complain(std::to_string(found.left()) + " more problems; run '" + checkCommand + "' to see them all.");
    }
    Complain("'" + book + "' has " + tally + "; nothing was " + done + ". Mend the worksheet, or add "
             "--allow-errors to " + command + " it anyway.");
    return std::nullopt;
  }
  if (counts->errors > 0) {
    Complain("warning: '" + book + "' has " + tally + "; " + done + " anyway (--allow-errors). Run '" +
             checkCommand + "' to see them.");
  } else if (counts->warnings > 0) {
    Complain("warning: '" + book + "' has " + tally + "; run '" + checkCommand + "' to see them.");
  }
  return imported;
}

// Rows chosen with --row N or --row A-B (worksheet rows, as Excel numbers them).
struct RowRange {
  int first = 0, last = 0;
};
std::optional<RowRange> ParseRows(const std::string& text) {
  RowRange range;
  const char* p = text.data();
  const char* end = p + text.size();
  auto r = std::from_chars(p, end, range.first);
  if (r.ec != std::errc()) return std::nullopt;
  range.last = range.first;
  if (r.ptr != end) {
    if (*r.ptr != '-') return std::nullopt;
    auto r2 = std::from_chars(r.ptr + 1, end, range.last);
    if (r2.ec != std::errc() || r2.ptr != end) return std::nullopt;
  }
  if (range.first < 2 || range.last < range.first) return std::nullopt;
  return range;
}

constexpr const char* SheetsHelp =
    "Usage: w2forms sheets BOOK\n"
    "\n"
    "List the worksheets of an Excel workbook (.xls or .xlsx), one a line:\n"
    "the 0-based index, a tab, and the name.\n"
    "\n"
    "  -h, --help   show this help\n";

constexpr const char* ImportHelp =
    "Usage: w2forms import BOOK --out FILE [--sheet N|NAME] [--allow-errors]\n"
    "\n"
    "Write one worksheet of an Excel workbook (.xls or .xlsx) as a packed record file:\n"
    "row 1 holds column headings, every later row one employee in columns A to BH.\n"
    "Blank rows are skipped and counted. The worksheet is checked as 'w2forms check'\n"
    "checks it, in the same reading: one with errors is refused (exit status 1), its\n"
    "problems listed, and a file already at FILE is left as it was; warnings are counted\n"
    "and do not stop it.\n"
    "\n"
    "  -o, --out FILE        the packed record file to write (replaced if it exists;\n"
    "                        - writes it to standard output)\n"
    "      --sheet N|NAME    the worksheet, by name or by 0-based index (default: the first)\n"
    "      --allow-errors    import a worksheet with errors anyway\n"
    "  -h, --help            show this help\n";

constexpr const char* PdfHelp =
    "Usage: w2forms pdf FILE --out PDF [--assets DIR] [--mask-ssn]\n"
    "\n"
    "Print the records of a packed record file (UTF-8; - reads standard input) to one PDF\n"
    "on US legal paper: an instructions page and a page of four employee copies per record.\n"
    "The exit status is the library's status: 0 when the PDF was written.\n"
    "\n"
    "  -o, --out PDF         the PDF to write (replaced if it exists; - writes it to\n"
    "                        standard output)\n"
    "      --assets DIR      the folder with W2-CopyB.bmp, W2-CopyC.bmp and W2-Copy2.bmp\n"
    "                        (default: the bundled form artwork, @ASSETS@)\n"
    "      --mask-ssn        show only the last four digits of each social security number\n"
    "  -h, --help            show this help\n";

constexpr const char* PrintHelp =
    "Usage: w2forms print BOOK --out PDF [--sheet N|NAME] [--assets DIR] [--mask-ssn]\n"
    "       w2forms print BOOK --split DIR [--name PATTERN] [--jobs N] [options]\n"
    "\n"
    "Import one worksheet of an Excel workbook and print it to PDF in one go, through a\n"
    "temporary packed record file that is removed afterwards. The worksheet is checked as\n"
    "'w2forms check' checks it, in the same reading: one with errors is refused (exit\n"
    "status 1) and its problems listed; warnings are counted and do not stop printing.\n"
    "On a terminal, progress is shown on standard error.\n"
    "When the PDF step fails, the exit status is the library's.\n"
    "\n"
    "  -o, --out PDF         the PDF to write (replaced if it exists; - writes it to\n"
    "                        standard output)\n"
    "      --split DIR       one PDF per employee in DIR (made if missing) instead\n"
    "      --name PATTERN    the file names of --split (default: {row}-{last}-{ssn4}.pdf);\n"
    "                        {record}, {row}, {first}, {last}, {ssn4} (the SSN's last four)\n"
    "  -j, --jobs N          print --split files on N threads at once (default: 1;\n"
    "                        0: one per processor)\n"
    "      --row N|A-B       print only worksheet row N, or rows A to B (as Excel numbers\n"
    "                        them; blank rows count)\n"
    "      --sheet N|NAME    the worksheet, by name or by 0-based index (default: the first)\n"
    "      --assets DIR      the folder with W2-CopyB.bmp, W2-CopyC.bmp and W2-Copy2.bmp\n"
    "                        (default: the bundled form artwork, @ASSETS@)\n"
    "      --mask-ssn        show only the last four digits of each social security number\n"
    "      --allow-errors    print a worksheet with errors anyway\n"
    "  -h, --help            show this help\n";

constexpr const char* CheckHelp =
    "Usage: w2forms check BOOK [--sheet N|NAME] [--format text|json|tsv]\n"
    "       w2forms check FILE [--format text|json|tsv]\n"
    "\n"
    "Read a worksheet as the import does (or a packed record file; - reads standard input)\n"
    "and list every problem, one a line: the row (the worksheet's own, or the record of a\n"
    "packed file), the column and its heading, the box, what is wrong and what the form\n"
    "expects. Row 1's headings are aligned with the column reference: a column inserted,\n"
    "left out or moved, headings that are mostly not the reference's and data in row 1 are\n"
    "errors, other wording a warning. These are the library's own rules, the same that\n"
    "print and import apply. Exit status 0 when there are no errors (warnings allowed), 1\n"
    "when there are. docs/columns.md explains the columns.\n"
    "\n"
    "      --sheet N|NAME    the worksheet, by name or by 0-based index (default: the first)\n"
    "      --format FORMAT   text (default), json, or tsv: the library's problems file\n"
    "  -h, --help            show this help\n";

constexpr const char* TemplateHelp =
    "Usage: w2forms template --out FILE.xlsx\n"
    "\n"
    "Write a workbook with the heading row of columns A to BH and one example row, to fill\n"
    "in with one employee per row: Excel .xlsx, OpenDocument .ods, or CSV (.csv, or\n"
    "tab-separated .tsv and .txt), as the file's name says. The example row is an error for\n"
    "check, print and import until it is overwritten or deleted.\n"
    "\n"
    "  -o, --out FILE.xlsx   the workbook to write (replaced if it exists)\n"
    "  -h, --help            show this help\n";

constexpr const char* VersionHelp =
    "Usage: w2forms version\n"
    "\n"
    "Show the version of w2forms and the library's version banner.\n";

}  // namespace

int RunSheets(std::span<char* const> args) {
  const OptionSpec specs[] = {HelpOption};
  int status = ExitOk;
  const auto parsed = Prepare("sheets", args, specs, SheetsHelp, 1, "BOOK", false, &status);
  if (!parsed) return status;
  const std::string& book = parsed->operands[0];
  if (!Passes(CheckWorkbookPath(book))) return ExitFailure;
  std::string error;
  const std::unique_ptr<SheetReader> reader = SheetReader::Open(book, &error);
  if (!reader) {
    Complain(error);
    return ExitFailure;
  }
  const std::vector<std::string>& names = reader->SheetNames();
  for (size_t i = 0; i < names.size(); ++i) Say(std::to_string(i) + "\t" + names[i] + "\n");
  return ExitOk;
}

int RunImport(std::span<char* const> args) {
  const OptionSpec specs[] = {HelpOption, OutOption, SheetOption, AllowErrorsOption, NoHeadingCheckOption};
  int status = ExitOk;
  const auto parsed = Prepare("import", args, specs, ImportHelp, 1, "BOOK", true, &status);
  if (!parsed) return status;
  const std::string& book = parsed->operands[0];
  const std::string out = *parsed->Value("out");
  if (!Passes(CheckWorkbookPath(book)) || !PassesInputKind(book) || !Passes(CheckOutputPath(out)) ||
      !Passes(CheckLibraryCanName(out)) || !Passes(CheckNotAnInput(out, {book}))) {
    return ExitFailure;
  }
  // The library replaces regular files only; say so in the command's words.
  std::string reason;
  if (out != "-" && KindOf(out, &reason) == FileKind::Other) {
    Complain("cannot write '" + out + "': it is not a regular file (a device or a pipe).");
    return ExitFailure;
  }
  const bool allowErrors = parsed->Flag("allow-errors") || parsed->Flag("no-heading-check");
  std::optional<ImportedSheet> imported;
  if (out == "-") {
    const TempFile temp(".w2p");
    if (!temp.ok()) {
      Complain(temp.error());
      return ExitFailure;
    }
    imported = ImportCheckedSheet("import", book, parsed->Value("sheet"), temp.path(), allowErrors);
    if (!imported) return ExitFailure;
    std::string error;
    const std::optional<std::string> bytes = ReadBounded(temp.path(), MaxPackedFileBytes, &error);
    if (!bytes) {
      Complain(error);
      return ExitFailure;
    }
    if (!WriteOutput(out, *bytes)) return ExitFailure;
  } else {
    imported = ImportCheckedSheet("import", book, parsed->Value("sheet"), out, allowErrors);
    if (!imported) return ExitFailure;
  }
  Say("Imported " + Counted(imported->counts.records, "record", "records") + " into '" + out + "'; " +
          Counted(imported->counts.blankRows, "blank row", "blank rows") + " skipped.\n",
      out == "-");
  return ExitOk;
}

namespace {

// Prints packed text to out, through a temporary file when out is standard output. Returns
// the library's status, or ExitFailure when the command itself failed.
int WritePdf(const std::string& out, const std::string& assets, const std::u16string& packed,
             bool maskSsn) {
  if (out != "-") {
    const PdfResult result = CreatePdf(out, assets, packed, maskSsn);
    if (result.status != 0) Complain(result.message);
    return result.status;
  }
  const TempFile temp(".pdf");
  if (!temp.ok()) {
    Complain(temp.error());
    return ExitFailure;
  }
  const PdfResult result = CreatePdf(temp.path(), assets, packed, maskSsn);
  if (result.status != 0) {
    Complain(result.message);
    return result.status;
  }
  std::string error;
  const std::optional<std::string> pdf = ReadBounded(temp.path(), SIZE_MAX, &error);
  if (!pdf) {
    Complain(error);
    return ExitFailure;
  }
  return WriteStandardOutput(*pdf) ? ExitOk : (Complain("could not write to standard output."), ExitFailure);
}

}  // namespace

int RunPdf(std::span<char* const> args) {
  const OptionSpec specs[] = {HelpOption, OutOption, AssetsOption, MaskOption};
  int status = ExitOk;
  const auto parsed = Prepare("pdf", args, specs, PdfHelp, 1, "FILE", true, &status);
  if (!parsed) return status;
  const std::string& input = parsed->operands[0];
  const std::string out = *parsed->Value("out");
  const std::string assets = parsed->Value("assets").value_or(DefaultAssetFolder());
  if (!Passes(CheckOutputPath(out)) || !Passes(CheckLibraryCanName(out)) ||
      !Passes(CheckNotAnInput(out, WithAssetBitmaps({input}, assets))) || !Passes(CheckAssetFolder(assets))) {
    return ExitFailure;
  }
  std::string refusal;
  switch (KindOfInput(input, &refusal)) {
    case InputKind::Packed: break;
    case InputKind::Workbook:
      Complain("'" + input + "' is a workbook, not a packed record file; print it with "
               "'w2forms print " + Typed(input) + " --out PDF'.");
      return ExitFailure;
    case InputKind::Refused:
      Complain(refusal);
      return ExitFailure;
  }
  std::string error;
  const std::optional<PackedText> packed = ReadPackedFile(input, &error);
  if (!packed) {
    Complain(error);
    return ExitFailure;
  }
  const int pdfStatus = WritePdf(out, assets, packed->text, parsed->Flag("mask-ssn"));
  if (pdfStatus == W2_PDF_OK) {
    Say("Wrote " + Counted(packed->records, "W-2 record", "W-2 records") + " (" +
            Counted(2 * packed->records, "page", "pages") + ") to '" + out + "'.\n",
        out == "-");
  }
  return pdfStatus;
}

int RunPrint(std::span<char* const> args) {
  const OptionSpec specs[] = {HelpOption, OutOption,         SheetOption,          AssetsOption,
                              MaskOption, AllowErrorsOption, NoHeadingCheckOption, SplitOption,
                              NameOption, JobsOption,        RowOption};
  int status = ExitOk;
  const auto parsed = Prepare("print", args, specs, PrintHelp, 1, "BOOK", false, &status);
  if (!parsed) return status;
  const std::string& book = parsed->operands[0];
  const std::optional<std::string> out = parsed->Value("out"), split = parsed->Value("split");
  if (!out == !split) {
    return UsageError("print", out ? "--out and --split cannot go together" : "--out or --split is required");
  }
  unsigned jobs = 1;
  if (const auto j = parsed->Value("jobs")) {
    const auto r = std::from_chars(j->data(), j->data() + j->size(), jobs);
    if (r.ec != std::errc() || r.ptr != j->data() + j->size() || jobs > 256) {
      return UsageError("print", "--jobs takes a number from 0 (one per processor) to 256");
    }
    if (jobs == 0) jobs = ProcessorCount();
    if (!split) return UsageError("print", "--jobs needs --split");
  }
  if (parsed->Value("name") && !split) return UsageError("print", "--name needs --split");
  std::optional<RowRange> rows;
  if (const auto r = parsed->Value("row")) {
    rows = ParseRows(*r);
    if (!rows) return UsageError("print", "--row takes a row number from 2 up, or a range such as 2-40");
  }
  const std::string assets = parsed->Value("assets").value_or(DefaultAssetFolder());
  const bool toStdout = out && *out == "-";
  if (!Passes(CheckWorkbookPath(book)) || !PassesInputKind(book) || (out && !Passes(CheckOutputPath(*out))) ||
      (out && !Passes(CheckLibraryCanName(*out))) ||
      (split && !Passes(CheckLibraryCanName(*split))) ||
      (out && !Passes(CheckNotAnInput(*out, WithAssetBitmaps({book}, assets)))) || !Passes(CheckAssetFolder(assets))) {
    return ExitFailure;
  }
  if (split) {
    std::string reason;
    const FileKind kind = KindOf(*split, &reason);
    std::error_code ec;
    if (kind == FileKind::Missing && !std::filesystem::create_directory(PathOf(*split), ec)) {
      Complain("cannot make the folder '" + *split + "': " + ec.message() + ".");
      return ExitFailure;
    }
    if (kind != FileKind::Missing && kind != FileKind::Directory) {
      Complain("cannot write into '" + *split + "': it is not a folder.");
      return ExitFailure;
    }
    if (!CanCreateIn(*split, &reason)) {
      Complain("cannot write into '" + *split + "': " + reason + ".");
      return ExitFailure;
    }
  }
  const Progress progress(3);

  progress.Step(1, "reading '" + book + "'");
  // The worksheet read once, checked and imported together, into a private temporary file.
  const TempFile temp(".w2p");
  if (!temp.ok()) {
    Complain(temp.error());
    return ExitFailure;
  }
  const std::optional<ImportedSheet> imported =
      ImportCheckedSheet("print", book, parsed->Value("sheet"), temp.path(),
                         parsed->Flag("allow-errors") || parsed->Flag("no-heading-check"));
  if (!imported) return ExitFailure;
  std::string error;
  const std::optional<PackedText> packedFile = ReadPackedFile(temp.path(), &error);
  if (!packedFile) {
    Complain(error);
    return ExitFailure;
  }

  // The records to print, each with its worksheet row; a whole sheet printed to one PDF
  // needs no record of its own.
  std::vector<Fields> records;
  if (split || rows) records = SplitRecords(packedFile->text);
  std::vector<SplitRecord> chosen;
  for (size_t r = 0; r < records.size() && r < imported->rows.size(); ++r) {
    const SplitRecord s{&records[r], static_cast<int>(r) + 1, imported->rows[r]};
    if (rows && (s.row < rows->first || s.row > rows->last)) continue;
    chosen.push_back(s);
  }
  if (!split && !rows) chosen.resize(static_cast<size_t>(packedFile->records));
  if (chosen.empty()) {
    Complain("no employee stands in row " + *parsed->Value("row") + " of '" + book + "'.");
    return ExitFailure;
  }
  const int count = static_cast<int>(chosen.size());

  if (split) {
    const std::string pattern = parsed->Value("name").value_or(DefaultSplitPattern);
    std::vector<std::string> names;
    std::vector<std::u16string> folded;  // compared so, as the folder may ignore case
    for (const SplitRecord& s : chosen) {
      std::string nameError;
      std::optional<std::string> name = SplitFileName(pattern, s, &nameError);
      if (!name) {
        Complain(nameError);
        return ExitFailure;
      }
      const std::u16string key = FoldedName(*name);
      for (size_t i = 0; i < names.size(); ++i) {
        if (folded[i] == key) {
          Complain("the name pattern '" + pattern + "' gives two employees the same file name '" +
                   *name + "'" +
                   (names[i] == *name ? std::string()
                                      : " (a file system that ignores case takes it for '" +
                                            names[i] + "')") +
                   "; add {record} to it.");
          return ExitFailure;
        }
      }
      folded.push_back(key);
      if (!Passes(CheckNotAnInput((std::filesystem::path(*split) / *name).string(), WithAssetBitmaps({book}, assets)))) {
        return ExitFailure;
      }
      names.push_back(*name);
    }
    progress.Step(2, "converting " + Counted(count, "record", "records"));
    progress.Step(3, "writing " + Counted(count, "file", "files") + " into '" + *split + "'");
    const SplitSettings settings{*split, assets, parsed->Flag("mask-ssn"), jobs};
    const int pdfStatus = PrintSplit(settings, chosen, names);
    if (pdfStatus == W2_PDF_OK) {
      Say("Printed " + Counted(count, "W-2 record", "W-2 records") + " into " +
          Counted(count, "PDF", "PDFs") + " in '" + *split + "'; " +
          Counted(imported->counts.blankRows, "blank row", "blank rows") + " skipped.\n");
    }
    return pdfStatus;
  }

  progress.Step(2, "converting " + Counted(count, "record", "records"));
  std::u16string subset;
  if (rows) {
    std::vector<Fields> picked;
    for (const SplitRecord& s : chosen) picked.push_back(*s.fields);
    subset = JoinRecords(picked);
  }
  progress.Step(3, "writing '" + *out + "'");
  const int pdfStatus = WritePdf(*out, assets, rows ? subset : packedFile->text, parsed->Flag("mask-ssn"));
  if (pdfStatus == W2_PDF_OK) {
    Say("Printed " + Counted(count, "W-2 record", "W-2 records") + " (" +
            Counted(2 * count, "page", "pages") + ") to '" + *out + "'; " +
            Counted(imported->counts.blankRows, "blank row", "blank rows") + " skipped.\n",
        toStdout);
  }
  return pdfStatus;
}

int RunCheck(std::span<char* const> args) {
  const OptionSpec specs[] = {HelpOption, SheetOption, FormatOption};
  int status = ExitOk;
  const auto parsed = Prepare("check", args, specs, CheckHelp, 1, "BOOK or FILE", false, &status);
  if (!parsed) return status;
  const std::string& input = parsed->operands[0];
  const std::string format = parsed->Value("format").value_or("text");
  if (format != "text" && format != "json" && format != "tsv") {
    return UsageError("check", "--format takes text, json or tsv");
  }
  const ReportFormat reportFormat = format == "json" ? ReportFormat::Json
                                    : format == "tsv" ? ReportFormat::Tsv
                                                      : ReportFormat::Text;
  std::string refusal;
  const InputKind kind = IsWorkbookName(input) ? InputKind::Workbook : KindOfInput(input, &refusal);
  if (kind == InputKind::Refused) {
    Complain(refusal);
    return ExitFailure;
  }
  CheckedSource source{input == "-" ? "standard input" : input, kind == InputKind::Workbook};
  std::optional<CheckCounts> counts;
  if (kind == InputKind::Workbook) {
    if (!Passes(CheckWorkbookPath(input))) return ExitFailure;
    std::optional<ChosenSheet> sheet = ChooseSheet(input, parsed->Value("sheet"));
    if (!sheet) return ExitFailure;
    ReportWriter report(stdout, source, reportFormat);
    std::string error;
    counts = sheet->reader->Check(sheet->index, report, &error);
    if (!counts) {
      Complain(error);
      return ExitFailure;
    }
    report.Close(*counts);
  } else {
    if (parsed->Value("sheet")) return UsageError("check", "--sheet is for workbooks");
    std::string error;
    const std::optional<PackedText> packed = ReadPackedFile(input, &error);
    if (!packed) {
      Complain(error);
      return ExitFailure;
    }
    ReportWriter report(stdout, source, reportFormat);
    counts = CheckPacked(packed->text, report);
    report.Close(*counts);
  }
  return counts->errors > 0 ? ExitFailure : ExitOk;
}

int RunTemplate(std::span<char* const> args) {
  const OptionSpec specs[] = {HelpOption, OutOption};
  int status = ExitOk;
  const auto parsed = Prepare("template", args, specs, TemplateHelp, 0, "", true, &status);
  if (!parsed) return status;
  const std::string out = *parsed->Value("out");
  if (!Passes(CheckOutputPath(out))) return ExitFailure;
  XlsxSheet sheet{"Employees", {{}, {}}};
  for (const ReferenceColumn& c : ReferenceLayout()) {
    sheet.rows[0].push_back({XlsxCell::Type::Text, c.heading});
    const bool number = c.amount && !c.example.empty();
    sheet.rows[1].push_back({c.example.empty() ? XlsxCell::Type::Empty
                             : number          ? XlsxCell::Type::Number
                                               : XlsxCell::Type::Text,
                             c.example});
  }
  const std::optional<std::string> file = TemplateFile(out, sheet);
  if (!file) {
    Complain("cannot write '" + out + "': the template is written as .xlsx, .ods, .csv, .tsv or "
             ".txt, and its name says none of them.");
    return ExitFailure;
  }
  if (!WriteOutput(out, *file)) return ExitFailure;
  Say("Wrote the template '" + out + "': a heading row and one example row. columns.md (in "
      "docs/, or share/doc/w2forms/ when installed) says what each column holds.\n", out == "-");
  return ExitOk;
}

int RunVersion(std::span<char* const> args) {
  const OptionSpec specs[] = {HelpOption};
  int status = ExitOk;
  const auto parsed = Prepare("version", args, specs, VersionHelp, 0, "", false, &status);
  if (!parsed) return status;
  Say("w2forms " + std::to_string(W2FORMS_VERSION_MAJOR) + "." + std::to_string(W2FORMS_VERSION_MINOR) +
      "." + std::to_string(W2FORMS_VERSION_PATCH) + "\n" + LibraryBanner() + "\n");
  return ExitOk;
}

}  // namespace w2cli
