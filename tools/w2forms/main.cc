// w2forms: the library's two jobs from a terminal. Prints Form W-2 employee copies to PDF
// and imports W-2 data from Excel workbooks, through the library's C interface only.
#include <cstdio>
#include <span>
#include <string>
#include <string_view>

#include "commands.h"
#include "os.h"

namespace {

constexpr const char* Help =
    "Usage: w2forms COMMAND [ARGS...]\n"
    "\n"
    "Print Form W-2 employee copies to PDF and import W-2 data from Excel workbooks.\n"
    "\n"
    "Commands:\n"
    "  template --out FILE.xlsx          write a workbook with the headings to fill in\n"
    "  check BOOK|FILE                   list the problems of a worksheet or packed file\n"
    "  sheets BOOK                       list the worksheets of a workbook\n"
    "  import BOOK --out FILE            write a worksheet as a packed record file\n"
    "  pdf FILE --out PDF                print a packed record file to PDF\n"
    "  print BOOK --out PDF              import a worksheet and print it in one go\n"
    "  print BOOK --split DIR            the same, one PDF per employee\n"
    "  version, --version                show the versions of w2forms and its library\n"
    "\n"
    "Options of pdf and print: --assets DIR (the form artwork; default: bundled),\n"
    "--mask-ssn. Of check, import and print: --sheet N|NAME (default: the first\n"
    "worksheet). --out - writes to standard output; a packed FILE of - is standard input.\n"
    "Run 'w2forms COMMAND --help' for the details of a command.\n";

int Dispatch(std::string_view command, std::span<char* const> rest) {
  if (command == "sheets") return w2cli::RunSheets(rest);
  if (command == "import") return w2cli::RunImport(rest);
  if (command == "pdf") return w2cli::RunPdf(rest);
  if (command == "print") return w2cli::RunPrint(rest);
  if (command == "check") return w2cli::RunCheck(rest);
  if (command == "template") return w2cli::RunTemplate(rest);
  if (command == "version" || command == "--version") return w2cli::RunVersion(rest);
  if (command == "help" || command == "--help" || command == "-h") {
    if (!rest.empty()) {
      char* const helpFlag[] = {const_cast<char*>("--help")};
      if (std::string_view(rest[0]) != "help") return Dispatch(rest[0], helpFlag);
    }
    std::fputs(Help, stdout);
    return w2cli::ExitOk;
  }
  std::fputs(("w2forms: unknown command '" + std::string(command) +
              "'\nTry 'w2forms --help'.\n").c_str(),
             stderr);
  return w2cli::ExitUsage;
}

}  // namespace

int w2cli::Main(int argc, char** argv) {
  if (argc < 2) {
    std::fputs(Help, stderr);
    return w2cli::ExitUsage;
  }
  const std::span<char* const> args(argv, static_cast<size_t>(argc));
  int status = Dispatch(args[1], args.subspan(2));
  // A full disk or a closed pipe on standard output must not pass for success; a command
  // that failed has said why already (a closed pipe, for one, at its own write).
  if ((std::fflush(stdout) != 0 || std::ferror(stdout)) && status == w2cli::ExitOk) {
    std::fputs("w2forms: could not write to standard output.\n", stderr);
    status = w2cli::ExitFailure;
  }
  return status;
}
