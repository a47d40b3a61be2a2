// The five subcommands: each converts its arguments to UTF-16, calls the library's exports
// as the payroll application does, and reports on standard output or standard error.
#include "commands.h"

#include <charconv>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>

#include "args.h"
#include "assets.h"
#include "packed_file.h"
#include "progress.h"
#include "text_convert.h"
#include "w2forms.h"

namespace w2cli {
namespace {

// Room for the longest message the library writes, a workbook reader's text included.
constexpr int MessageChars = 1024;
// Worksheet names are at most 31 characters in Excel; the room is generous.
constexpr int SheetNameChars = 256;

struct MessageBuffer {
  w2_char16 chars[MessageChars] = {};
  std::string Utf8() const {
    const std::string text = Utf16ToUtf8(chars);
    return text.empty() ? "the library reported a failure without a message." : text;
  }
};

void Say(const std::string& text) { std::fputs(text.c_str(), stdout); }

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

// The worksheet that --sheet names: an exact worksheet name first, else a 0-based index.
// Without --sheet, the first worksheet.
std::optional<int32_t> ResolveSheet(const std::string& book, const std::optional<std::string>& choice) {
  if (!choice) return 0;
  const std::u16string path = Utf8ToUtf16(book);
  MessageBuffer msg;
  const int32_t count = W2ExcelSheetCount(path.c_str(), msg.chars, MessageChars);
  if (count < 0) {
    Complain(msg.Utf8());
    return std::nullopt;
  }
  const std::u16string wanted = Utf8ToUtf16(*choice);
  for (int32_t i = 0; i < count; ++i) {
    w2_char16 name[SheetNameChars] = {};
    if (W2ExcelSheetName(path.c_str(), i, name, SheetNameChars, msg.chars, MessageChars) == 1 &&
        wanted == name) {
      return i;
    }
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

struct ImportResult {
  int32_t records = 0;
  int32_t blankRows = 0;
};

std::optional<ImportResult> Import(const std::string& book, int32_t sheet, const std::string& out) {
  const std::u16string bookPath = Utf8ToUtf16(book), outPath = Utf8ToUtf16(out);
  ImportResult result;
  MessageBuffer msg;
  if (W2ExcelImportToPackedFile(bookPath.c_str(), sheet, outPath.c_str(), &result.records,
                                &result.blankRows, msg.chars, MessageChars) != 1) {
    Complain(msg.Utf8());
    return std::nullopt;
  }
  return result;
}

// Returns the library's status.
int32_t CreatePdf(const std::string& pdf, const ParsedArgs& args, const PackedText& packed) {
  const std::u16string outPath = Utf8ToUtf16(pdf);
  const std::u16string assets = Utf8ToUtf16(args.Value("assets").value_or(DefaultAssetFolder()));
  MessageBuffer msg;
  const int32_t status = W2CreatePdf(outPath.c_str(), assets.c_str(), packed.text.c_str(),
                                     args.Flag("mask-ssn") ? 1 : 0, msg.chars, MessageChars);
  if (status != W2_PDF_OK) Complain(msg.Utf8());
  return status;
}

constexpr const char* SheetsHelp =
    "Usage: w2forms sheets BOOK\n"
    "\n"
    "List the worksheets of an Excel workbook (.xls or .xlsx), one a line:\n"
    "the 0-based index, a tab, and the name.\n"
    "\n"
    "  -h, --help   show this help\n";

constexpr const char* ImportHelp =
    "Usage: w2forms import BOOK --out FILE [--sheet N|NAME]\n"
    "\n"
    "Write one worksheet of an Excel workbook (.xls or .xlsx) as a packed record file:\n"
    "row 1 holds column headings, every later row one employee in columns A to BH.\n"
    "Blank rows are skipped and counted.\n"
    "\n"
    "  -o, --out FILE        the packed record file to write (replaced if it exists)\n"
    "      --sheet N|NAME    the worksheet, by name or by 0-based index (default: the first)\n"
    "  -h, --help            show this help\n";

constexpr const char* PdfHelp =
    "Usage: w2forms pdf FILE --out PDF [--assets DIR] [--mask-ssn]\n"
    "\n"
    "Print the records of a packed record file (UTF-8) to one PDF on US legal paper:\n"
    "an instructions page and a page of four employee copies per record.\n"
    "The exit status is the library's status: 0 when the PDF was written.\n"
    "\n"
    "  -o, --out PDF         the PDF to write (replaced if it exists)\n"
    "      --assets DIR      the folder with W2-CopyB.bmp, W2-CopyC.bmp and W2-Copy2.bmp\n"
    "                        (default: the bundled form artwork, @ASSETS@)\n"
    "      --mask-ssn        show only the last four digits of each social security number\n"
    "  -h, --help            show this help\n";

constexpr const char* PrintHelp =
    "Usage: w2forms print BOOK --out PDF [--sheet N|NAME] [--assets DIR] [--mask-ssn]\n"
    "\n"
    "Import one worksheet of an Excel workbook and print it to PDF in one go, through a\n"
    "temporary packed record file that is removed afterwards. On a terminal, progress is\n"
    "shown on standard error. When the PDF step fails, the exit status is the library's.\n"
    "\n"
    "  -o, --out PDF         the PDF to write (replaced if it exists)\n"
    "      --sheet N|NAME    the worksheet, by name or by 0-based index (default: the first)\n"
    "      --assets DIR      the folder with W2-CopyB.bmp, W2-CopyC.bmp and W2-Copy2.bmp\n"
    "                        (default: the bundled form artwork, @ASSETS@)\n"
    "      --mask-ssn        show only the last four digits of each social security number\n"
    "  -h, --help            show this help\n";

constexpr const char* VersionHelp =
    "Usage: w2forms version\n"
    "\n"
    "Show the library's version banner.\n";

}  // namespace

int RunSheets(std::span<char* const> args) {
  const OptionSpec specs[] = {HelpOption};
  int status = ExitOk;
  const auto parsed = Prepare("sheets", args, specs, SheetsHelp, 1, "BOOK", false, &status);
  if (!parsed) return status;
  const std::string& book = parsed->operands[0];
  const std::u16string path = Utf8ToUtf16(book);
  MessageBuffer msg;
  const int32_t count = W2ExcelSheetCount(path.c_str(), msg.chars, MessageChars);
  if (count < 0) {
    Complain(msg.Utf8());
    return ExitFailure;
  }
  for (int32_t i = 0; i < count; ++i) {
    w2_char16 name[SheetNameChars] = {};
    if (W2ExcelSheetName(path.c_str(), i, name, SheetNameChars, msg.chars, MessageChars) != 1) {
      Complain(msg.Utf8());
      return ExitFailure;
    }
    Say(std::to_string(i) + "\t" + Utf16ToUtf8(name) + "\n");
  }
  return ExitOk;
}

int RunImport(std::span<char* const> args) {
  const OptionSpec specs[] = {HelpOption, OutOption, SheetOption};
  int status = ExitOk;
  const auto parsed = Prepare("import", args, specs, ImportHelp, 1, "BOOK", true, &status);
  if (!parsed) return status;
  const std::string& book = parsed->operands[0];
  const std::string out = *parsed->Value("out");
  const std::optional<int32_t> sheet = ResolveSheet(book, parsed->Value("sheet"));
  if (!sheet) return ExitFailure;
  const std::optional<ImportResult> imported = Import(book, *sheet, out);
  if (!imported) return ExitFailure;
  Say("Imported " + Counted(imported->records, "record", "records") + " into '" + out + "'; " +
      Counted(imported->blankRows, "blank row", "blank rows") + " skipped.\n");
  return ExitOk;
}

int RunPdf(std::span<char* const> args) {
  const OptionSpec specs[] = {HelpOption, OutOption, AssetsOption, MaskOption};
  int status = ExitOk;
  const auto parsed = Prepare("pdf", args, specs, PdfHelp, 1, "FILE", true, &status);
  if (!parsed) return status;
  const std::string out = *parsed->Value("out");
  std::string error;
  const std::optional<PackedText> packed = ReadPackedFile(parsed->operands[0], &error);
  if (!packed) {
    Complain(error);
    return ExitFailure;
  }
  const int32_t pdfStatus = CreatePdf(out, *parsed, *packed);
  if (pdfStatus == W2_PDF_OK) {
    Say("Wrote " + Counted(packed->records, "W-2 record", "W-2 records") + " (" +
        Counted(2 * packed->records, "page", "pages") + ") to '" + out + "'.\n");
  }
  return pdfStatus;
}

int RunPrint(std::span<char* const> args) {
  const OptionSpec specs[] = {HelpOption, OutOption, SheetOption, AssetsOption, MaskOption};
  int status = ExitOk;
  const auto parsed = Prepare("print", args, specs, PrintHelp, 1, "BOOK", true, &status);
  if (!parsed) return status;
  const std::string& book = parsed->operands[0];
  const std::string out = *parsed->Value("out");
  const Progress progress(3);

  progress.Step(1, "reading '" + book + "'");
  const std::optional<int32_t> sheet = ResolveSheet(book, parsed->Value("sheet"));
  if (!sheet) return ExitFailure;
  const TempPackedFile temp;
  if (!temp.ok()) {
    Complain(temp.error());
    return ExitFailure;
  }
  const std::optional<ImportResult> imported = Import(book, *sheet, temp.path());
  if (!imported) return ExitFailure;

  progress.Step(2, "converting " + Counted(imported->records, "record", "records"));
  std::string error;
  const std::optional<PackedText> packed = ReadPackedFile(temp.path(), &error);
  if (!packed) {
    Complain(error);
    return ExitFailure;
  }

  progress.Step(3, "writing '" + out + "'");
  const int32_t pdfStatus = CreatePdf(out, *parsed, *packed);
  if (pdfStatus == W2_PDF_OK) {
    Say("Printed " + Counted(imported->records, "W-2 record", "W-2 records") + " (" +
        Counted(2 * imported->records, "page", "pages") + ") to '" + out + "'; " +
        Counted(imported->blankRows, "blank row", "blank rows") + " skipped.\n");
  }
  return pdfStatus;
}

int RunVersion(std::span<char* const> args) {
  const OptionSpec specs[] = {HelpOption};
  int status = ExitOk;
  const auto parsed = Prepare("version", args, specs, VersionHelp, 0, "", false, &status);
  if (!parsed) return status;
  Say(Utf16ToUtf8(W2HaruVersion()) + "\n");
  return ExitOk;
}

}  // namespace w2cli
