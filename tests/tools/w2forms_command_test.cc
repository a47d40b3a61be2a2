// The w2forms command run as a user runs it: its output, messages and exit statuses, and
// what it leaves on disk.
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

extern char** environ;

#include "support/test_support.h"
#include "tools/run_command.h"

namespace {

namespace fs = std::filesystem;
using w2test::PdfFile;
using w2test::ReadFile;
using w2test::TempDir;
using w2test::WriteFile;
using w2test::Outcome;
using w2test::RunCommand;
using w2test::RunOnTerminal;

const std::string Xlsx = "examples/employees.xlsx";
const std::string Xls = "examples/employees.xls";

std::string Field(const std::string& packed, int record, int field) {
  size_t start = 0;
  for (int r = 0; r < record; ++r) start = packed.find('\x1e', start) + 1;
  for (int f = 0; f < field; ++f) start = packed.find('\x1f', start) + 1;
  const size_t end = packed.find_first_of("\x1e\x1f", start);
  return packed.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

// One record of 60 fields, given fields set, the others empty.
std::string Record(std::vector<std::pair<int, std::string>> fields) {
  std::vector<std::string> all(60);
  for (auto& [i, v] : fields) all[i] = v;
  std::string text;
  for (int i = 0; i < 60; ++i) text += (i ? "\x1f" : "") + all[i];
  return text;
}

bool IsEmptyDir(const fs::path& dir) { return fs::is_empty(dir); }

// What print and import say of the sample's rows: its SSNs and EINs are example numbers, and
// one row's box 4 leaves out the tax on its tips.
std::string SampleWarnings(const std::string& book) {
  return "w2forms: warning: '" + book + "' has 10 warnings; run 'w2forms check " + book +
         "' to see them.\n";
}

TEST(W2formsCommand, HelpForTheWholeAndEachSubcommand) {
  const struct {
    std::vector<std::string> args;
    std::string firstLine;
  } cases[] = {
      {{"--help"}, "Usage: w2forms COMMAND [ARGS...]\n"},
      {{"help"}, "Usage: w2forms COMMAND [ARGS...]\n"},
      {{"help", "print"}, "Usage: w2forms print BOOK --out PDF [--sheet N|NAME] [--assets DIR] [--mask-ssn]\n"},
      {{"sheets", "--help"}, "Usage: w2forms sheets BOOK\n"},
      {{"import", "x.xlsx", "-h"}, "Usage: w2forms import BOOK --out FILE [--sheet N|NAME] [--allow-errors]\n"},
      {{"check", "--help"}, "Usage: w2forms check BOOK [--sheet N|NAME] [--format text|json|tsv]\n"},
      {{"template", "--help"}, "Usage: w2forms template --out FILE.xlsx\n"},
      {{"pdf", "--help"}, "Usage: w2forms pdf FILE --out PDF [--assets DIR] [--mask-ssn]\n"},
      {{"print", "--help"}, "Usage: w2forms print BOOK --out PDF [--sheet N|NAME] [--assets DIR] [--mask-ssn]\n"},
      {{"version", "--help"}, "Usage: w2forms version\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args[0] + (c.args.size() > 1 ? " " + c.args[1] : ""));
    const Outcome run = RunCommand(c.args);
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out.substr(0, run.out.find('\n') + 1), c.firstLine);
    EXPECT_EQ(run.err, "");
  }
  // The help names the artwork this build falls back on: the source tree's.
  const Outcome pdfHelp = RunCommand({"pdf", "--help"});
  EXPECT_NE(pdfHelp.out.find("(default: the bundled form artwork, " +
                             (w2test::SourceDir() / "assets").string() + ")"),
            std::string::npos)
      << pdfHelp.out;
}

TEST(W2formsCommand, UsageErrorsExitTwoWithAHint) {
  const struct {
    std::vector<std::string> args;
    std::string err;
  } cases[] = {
      {{"frobnicate"}, "w2forms: unknown command 'frobnicate'\nTry 'w2forms --help'.\n"},
      {{"sheets"}, "w2forms sheets: missing BOOK\nTry 'w2forms sheets --help'.\n"},
      {{"sheets", "a.xlsx", "b.xlsx"},
       "w2forms sheets: unexpected argument 'b.xlsx'\nTry 'w2forms sheets --help'.\n"},
      {{"import", Xlsx}, "w2forms import: --out is required\nTry 'w2forms import --help'.\n"},
      {{"import", Xlsx, "--out"},
       "w2forms import: option '--out' needs a value\nTry 'w2forms import --help'.\n"},
      {{"pdf", "--colour", "f", "-o", "x.pdf"},
       "w2forms pdf: unknown option '--colour'\nTry 'w2forms pdf --help'.\n"},
      {{"pdf", "f", "-o", "a.pdf", "--out=b.pdf"},
       "w2forms pdf: option '--out' given more than once\nTry 'w2forms pdf --help'.\n"},
      {{"print", Xlsx, "-o", "x.pdf", "--mask-ssn=yes"},
       "w2forms print: option '--mask-ssn' takes no value\nTry 'w2forms print --help'.\n"},
      // After "--" an option-looking word is an operand: here a second workbook.
      {{"print", Xlsx, "-o", "x.pdf", "--", "--sheet"},
       "w2forms print: unexpected argument '--sheet'\nTry 'w2forms print --help'.\n"},
      {{"version", "now"}, "w2forms version: unexpected argument 'now'\nTry 'w2forms version --help'.\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.err);
    const Outcome run = RunCommand(c.args);
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.err, c.err);
    EXPECT_EQ(run.out, "");
  }
  const Outcome bare = RunCommand({});
  EXPECT_EQ(bare.status, 2);
  EXPECT_EQ(bare.err.substr(0, 24), "Usage: w2forms COMMAND [");
}

TEST(W2formsCommand, VersionPrintsItsOwnAndTheLibrarysVersion) {
  for (const char* spelling : {"version", "--version"}) {
    SCOPED_TRACE(spelling);
    const Outcome run = RunCommand({spelling});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, "w2forms " W2FORMS_PROJECT_VERSION "\nCorvantil 1.20\n");
  }
}

TEST(W2formsCommand, SheetsListsIndexTabName) {
  for (const std::string& book : {Xlsx, Xls}) {
    SCOPED_TRACE(book);
    const Outcome run = RunCommand({"sheets", book});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, "0\tEmployees\n1\tNotes\n");
    EXPECT_EQ(run.err, "");
  }
}

TEST(W2formsCommand, SheetsReportsTheLibrarysMessage) {
  TempDir dir;
  const Outcome csv = RunCommand({"sheets", (dir / "staff.doc").string()});
  EXPECT_EQ(csv.status, 1);
  EXPECT_EQ(csv.err, "w2forms: Choose an Excel .xls or .xlsx workbook, an OpenDocument .ods spreadsheet, or a .csv, .tsv or .txt file.\n");
  EXPECT_EQ(csv.out, "");

  const Outcome missing = RunCommand({"sheets", (dir / "missing.xlsx").string()});
  EXPECT_EQ(missing.status, 1);
  EXPECT_EQ(missing.err, "w2forms: cannot open the workbook '" + (dir / "missing.xlsx").string() +
                             "': it does not exist.\n");
}

TEST(W2formsCommand, ImportWritesThePackedFileAndCounts) {
  TempDir dir;
  const fs::path fromXlsx = dir / "xlsx.w2p", fromXls = dir / "xls.w2p";
  const Outcome run = RunCommand({"import", Xlsx, "--out", fromXlsx.string()});
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.out, "Imported 4 records into '" + fromXlsx.string() + "'; 1 blank row skipped.\n");
  EXPECT_EQ(run.err, SampleWarnings(Xlsx));
  const std::string packed = ReadFile(fromXlsx);
  EXPECT_EQ(Field(packed, 0, 1), "900-12-0001");
  EXPECT_EQ(Field(packed, 0, 10), "Jos\xC3\xA9");
  EXPECT_EQ(Field(packed, 1, 10), "Zo\xC3\xAB");
  EXPECT_EQ(Field(packed, 1, 8), "05401");  // a number cell that lost its leading zero
  EXPECT_EQ(Field(packed, 3, 12), "Pe\xC3\xB1" "a");

  // Options go anywhere; the two sample workbooks hold the same employees.
  const Outcome xls = RunCommand({"import", "-o", fromXls.string(), Xls});
  EXPECT_EQ(xls.status, 0);
  EXPECT_EQ(ReadFile(fromXls), packed);
}

TEST(W2formsCommand, ImportChoosesTheSheetByNameOrIndex) {
  TempDir dir;
  const struct {
    std::string sheet;
    std::string out;
  } cases[] = {
      {"Employees", "Imported 4 records into '%'; 1 blank row skipped.\n"},
      {"0", "Imported 4 records into '%'; 1 blank row skipped.\n"},
      {"Notes", "Imported 2 records into '%'; 0 blank rows skipped.\n"},
      {"1", "Imported 2 records into '%'; 0 blank rows skipped.\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.sheet);
    const fs::path out = dir / (c.sheet + ".w2p");
    // The Notes sheet holds no W-2 headings, an error that --allow-errors lets pass.
    const Outcome run = RunCommand({"import", Xlsx, "--sheet", c.sheet, "--out", out.string(), "--allow-errors"});
    EXPECT_EQ(run.status, 0);
    std::string expected = c.out;
    expected.replace(expected.find('%'), 1, out.string());
    EXPECT_EQ(run.out, expected);
  }
  EXPECT_EQ(ReadFile(dir / "Employees.w2p"), ReadFile(dir / "0.w2p"));
  EXPECT_EQ(Field(ReadFile(dir / "Notes.w2p"), 0, 0),
            "All people and employers are fictitious; SSNs 9xx-xx-xxxx are never issued.");
}

TEST(W2formsCommand, ImportFailuresExitOneWithTheMessage) {
  TempDir dir;
  const std::string out = (dir / "out.w2p").string();
  const struct {
    std::vector<std::string> args;
    std::string err;
  } cases[] = {
      {{"import", Xlsx, "--sheet", "Payroll", "-o", out},
       "w2forms: '" + Xlsx + "' has no worksheet named 'Payroll'.\n"},
      {{"import", Xlsx, "--sheet", "2", "-o", out},
       "w2forms: '" + Xlsx + "' has 2 worksheets; there is no worksheet 2 (the first is 0).\n"},
      {{"import", Xlsx, "-o", (dir / "no" / "such" / "folder.w2p").string()},
       "w2forms: cannot write '" + (dir / "no" / "such" / "folder.w2p").string() +
           "': the folder '" + (dir / "no" / "such").string() + "' does not exist.\n"},
      {{"import", "notes.doc", "-o", out}, "w2forms: Choose an Excel .xls or .xlsx workbook, an OpenDocument .ods spreadsheet, or a .csv, .tsv or .txt file.\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.err);
    const Outcome run = RunCommand(c.args);
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, c.err);
    EXPECT_EQ(run.out, "");
  }
  EXPECT_FALSE(fs::exists(out));
}

// An output that cannot be written in full leaves the file it was to replace as it was, and
// no other file beside it. The write fails for real: the child inherits a file size limit
// below the template's size (with SIGXFSZ ignored, write then fails with EFBIG), which holds
// for root too (import is left out there: its temporary packed file would hit the limit
// first); and, when not root, a folder that may no longer be written in, which the command
// sees before it starts.
TEST(W2formsCommand, AFailedWriteKeepsTheOldFileAndLeavesNoOther) {
  const std::string old = "the last good copy\n";
  const struct {
    std::string what;
    std::vector<std::string> args;  // the output's path goes last
    std::string reason;
  } cases[] = {
      {"import", {"import", Xlsx, "--out"}, "the file would be larger than allowed"},
      {"template", {"template", "--out"}, "the file would be larger than allowed"},
  };
  for (const bool readOnlyFolder : {false, true}) {
    if (readOnlyFolder && geteuid() == 0) continue;  // root writes in any folder
    for (const auto& c : cases) {
      if (!readOnlyFolder && c.what == "import") continue;
      SCOPED_TRACE(c.what + (readOnlyFolder ? " into a read-only folder" : " beyond the size limit"));
      TempDir dir;
      const fs::path target = dir / (c.what == "template" ? "staff.xlsx" : "staff.w2p");
      WriteFile(target, old);
      fs::permissions(target, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
      std::vector<std::string> args = c.args;
      args.push_back(target.string());
      Outcome run;
      if (readOnlyFolder) {
        fs::permissions(dir.path(), fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                        fs::perm_options::remove);
        run = RunCommand(args);
        fs::permissions(dir.path(), fs::perms::owner_all);
      } else {
        rlimit saved {};
        getrlimit(RLIMIT_FSIZE, &saved);
        const rlimit tight{2048, saved.rlim_max};  // room for its messages, not the workbook
        const auto previous = signal(SIGXFSZ, SIG_IGN);
        setrlimit(RLIMIT_FSIZE, &tight);
        run = RunCommand(args);
        setrlimit(RLIMIT_FSIZE, &saved);
        signal(SIGXFSZ, previous);
      }
      EXPECT_EQ(run.status, 1);
      ASSERT_NE(run.err.find("w2forms: cannot write"), std::string::npos) << run.err;
      EXPECT_EQ(run.err.substr(run.err.find("w2forms: cannot write")),
                "w2forms: cannot write '" + target.string() + "': " +
                    (readOnlyFolder ? "the folder '" + dir.path().string() + "': permission denied.\n"
                                    : c.reason + "; a file that was there is unchanged.\n"));
      EXPECT_EQ(ReadFile(target), old);
      EXPECT_EQ(fs::status(target).permissions(),
                fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
      std::vector<std::string> left;
      for (const auto& e : fs::directory_iterator(dir.path())) left.push_back(e.path().filename());
      EXPECT_EQ(left, std::vector<std::string>{target.filename()});
    }
  }
}

// A replaced output keeps the mode of the file it replaces; a new one gets 0666 less the umask.
TEST(W2formsCommand, AWrittenOutputTakesTheModeOfTheFileItReplaces) {
  TempDir dir;
  const fs::path kept = dir / "kept.w2p", fresh = dir / "fresh.w2p";
  WriteFile(kept, "old");
  fs::permissions(kept, fs::perms::owner_read | fs::perms::owner_write);
  const mode_t mask = umask(027);
  const Outcome replaced = RunCommand({"import", Xlsx, "--out", kept.string()});
  const Outcome made = RunCommand({"import", Xlsx, "--out", fresh.string()});
  umask(mask);
  ASSERT_EQ(replaced.status, 0) << replaced.err;
  ASSERT_EQ(made.status, 0) << made.err;
  EXPECT_EQ(ReadFile(kept), ReadFile(fresh));
  EXPECT_EQ(fs::status(kept).permissions(), fs::perms::owner_read | fs::perms::owner_write);
  EXPECT_EQ(fs::status(fresh).permissions(),
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  const auto stray = std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator());
  EXPECT_EQ(stray, 2);

  // A link is followed and stays; a FIFO (as a device would be) is no file to replace.
  const fs::path link = dir / "link.w2p", fifo = dir / "fifo.w2p";
  WriteFile(dir / "real.w2p", "old");
  fs::create_symlink("real.w2p", link);
  ASSERT_EQ(RunCommand({"import", Xlsx, "--out", link.string()}).status, 0);
  EXPECT_TRUE(fs::is_symlink(link));
  EXPECT_EQ(ReadFile(dir / "real.w2p"), ReadFile(kept));
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  const Outcome toFifo = RunCommand({"import", Xlsx, "--out", fifo.string()});
  EXPECT_EQ(toFifo.status, 1);
  EXPECT_TRUE(fs::is_fifo(fifo));
  EXPECT_NE(toFifo.err.find("cannot write '" + fifo.string() + "': it is not a regular file"),
            std::string::npos) << toFifo.err;
}

TEST(W2formsCommand, PdfPrintsAPackedFileAndMasksOnRequest) {
  TempDir dir;
  const fs::path packed = dir / "one.w2p", pdf = dir / "one.pdf";
  WriteFile(packed, Record({{1, "900-12-6789"}, {10, "Jos\xC3\xA9"}, {12, "A\xFF" "B"}}));
  for (const bool mask : {false, true}) {
    SCOPED_TRACE(mask ? "masked" : "unmasked");
    std::vector<std::string> args = {"pdf", packed.string(), "--out", pdf.string()};
    if (mask) args.push_back("--mask-ssn");
    const Outcome run = RunCommand(args);
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, "Wrote 1 W-2 record (2 pages) to '" + pdf.string() + "'.\n");
    EXPECT_EQ(run.err, "");
    const PdfFile file(pdf);
    ASSERT_EQ(file.pageCount(), 2);
    int full = 0, masked = 0, name = 0;
    for (const auto& t : file.textRuns(1)) {
      full += t.bytes == "900-12-6789";
      masked += t.bytes == "XXX-XX-6789";
      name += t.bytes == "Jos\xE9";  // decoded from UTF-8, drawn in Windows-1252
    }
    EXPECT_EQ(full, mask ? 0 : 4);
    EXPECT_EQ(masked, mask ? 4 : 0);
    EXPECT_EQ(name, 4);
  }
}

TEST(W2formsCommand, PdfExitsWithTheLibrarysStatus) {
  TempDir dir;
  const fs::path good = dir / "good.w2p", empty = dir / "empty.w2p",
                 separators = dir / "separators.w2p";
  WriteFile(good, Record({{1, "900-12-6789"}}));
  WriteFile(empty, "");
  WriteFile(separators, "\x1e\x1e");
  const std::string pdf = (dir / "out.pdf").string();
  const struct {
    std::vector<std::string> args;
    int status;
    std::string err;
  } cases[] = {
      {{"pdf", empty.string(), "-o", pdf}, 12, "w2forms: There are no W-2 records to print.\n"},
      {{"pdf", separators.string(), "-o", pdf}, 21,
       "w2forms: There are no W-2 records to print.\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.err);
    const Outcome run = RunCommand(c.args);
    EXPECT_EQ(run.status, c.status);
    EXPECT_EQ(run.err, c.err);
    EXPECT_EQ(run.out, "");
  }
  EXPECT_FALSE(fs::exists(pdf));
}

TEST(W2formsCommand, PdfRefusesUnreadableAndNulBearingFiles) {
  TempDir dir;
  const fs::path nul = dir / "nul.w2p";
  WriteFile(nul, std::string("a\x1f" "b\0c", 5));
  const Outcome withNul = RunCommand({"pdf", nul.string(), "-o", (dir / "x.pdf").string()});
  EXPECT_EQ(withNul.status, 1);
  EXPECT_EQ(withNul.err, "w2forms: '" + nul.string() +
                             "' holds a NUL byte at offset 3; a packed record file never does.\n");
  const fs::path missing = dir / "missing.w2p";
  const Outcome absent = RunCommand({"pdf", missing.string(), "-o", (dir / "x.pdf").string()});
  EXPECT_EQ(absent.status, 1);
  EXPECT_EQ(absent.err, "w2forms: cannot read '" + missing.string() + "': it does not exist.\n");
  EXPECT_FALSE(fs::exists(dir / "x.pdf"));
}

TEST(W2formsCommand, PrintConvertsAWorkbookAndRemovesItsTemporaryFile) {
  TempDir dir, tmp;
  const fs::path pdf = dir / "sample.pdf";
  const Outcome run = RunCommand({"print", Xlsx, "--out", pdf.string(), "--mask-ssn"}, tmp.path());
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out, "Printed 4 W-2 records (8 pages) to '" + pdf.string() +
                         "'; 1 blank row skipped.\n");
  EXPECT_EQ(run.err, SampleWarnings(Xlsx));  // no progress when standard error is not a terminal
  EXPECT_EQ(PdfFile(pdf).pageCount(), 8);
  EXPECT_TRUE(IsEmptyDir(tmp.path()));

  // The Notes sheet holds no W-2 headings: refused, and printed with --allow-errors.
  const Outcome refused = RunCommand({"print", Xls, "--sheet", "Notes", "-o", pdf.string()}, tmp.path());
  EXPECT_EQ(refused.status, 1);
  EXPECT_TRUE(IsEmptyDir(tmp.path()));
  const Outcome notes =
      RunCommand({"print", Xls, "--sheet", "Notes", "-o", pdf.string(), "--allow-errors"}, tmp.path());
  EXPECT_EQ(notes.status, 0) << notes.err;
  EXPECT_EQ(PdfFile(pdf).pageCount(), 4);
  EXPECT_TRUE(IsEmptyDir(tmp.path()));
}

// A name of bytes that are not UTF-8 would reach the library as U+FFFD and the PDF would
// land under another name while the command reported the one typed.
TEST(W2formsCommand, PrintRefusesANameTheLibraryCannotTake) {
  TempDir dir;
  const std::string odd = (dir / "a").string() + "\xFF";
  const struct { const char* what; std::vector<std::string> args; } cases[] = {
      {"--out", {"print", Xlsx, "-o", odd + ".pdf"}},
      {"--split", {"print", Xlsx, "--split", odd}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const Outcome run = RunCommand(c.args);
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("is not UTF-8 text"), std::string::npos) << run.err;
    EXPECT_TRUE(IsEmptyDir(dir.path()));
  }
}

TEST(W2formsCommand, PrintRemovesItsTemporaryFileOnFailureToo) {
  TempDir dir, tmp;
  const std::string pdf = (dir / "x.pdf").string();
  const struct {
    std::vector<std::string> args;
    int status;
    std::string err;
  } cases[] = {
      {{"print", Xlsx, "-o", pdf, "--assets", dir.path().string()}, 1,
       "w2forms: the asset folder '" + dir.path().string() + "' has no W2-CopyB.bmp (it needs "
       "W2-CopyB.bmp, W2-CopyC.bmp and W2-Copy2.bmp).\n"},
      {{"print", Xlsx, "-o", (dir / "no" / "x.pdf").string()}, 1, ""},
      {{"print", (dir / "missing.xls").string(), "-o", pdf}, 1, ""},
      {{"print", Xlsx, "--sheet", "Payroll", "-o", pdf}, 1,
       "w2forms: '" + Xlsx + "' has no worksheet named 'Payroll'.\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args[1] + " " + c.args[3]);
    const Outcome run = RunCommand(c.args, tmp.path());
    EXPECT_EQ(run.status, c.status);
    if (!c.err.empty()) {
      EXPECT_EQ(run.err, c.err);
    }
    EXPECT_NE(run.err, "");
    EXPECT_TRUE(IsEmptyDir(tmp.path()));
  }
  EXPECT_FALSE(fs::exists(pdf));
}

// The hint names a command to paste into a shell: a path with $, a backquote or a quote in it
// must reach check as it is, not expanded.
TEST(W2formsCommand, TheCheckHintRunsAsPrintedInAShell) {
  TempDir dir;
  const struct {
    const char* name;
    std::string book;
  } cases[] = {
      {"dollar", "pay $HOME.xlsx"},
      {"backquote", "pay `id`.xlsx"},
      {"quote", "Jo's pay.xlsx"},
      {"backslash and double quote", "a\\b \"c\".xlsx"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path book = dir / c.book;
    fs::copy_file(Xlsx, book, fs::copy_options::overwrite_existing);
    const Outcome run = RunCommand({"import", book.string(), "--out", (dir / "x.w2p").string()});
    ASSERT_EQ(run.status, 0) << run.err;
    const std::string lead = "; run 'w2forms check ", tail = "' to see them.\n";
    const size_t from = run.err.find(lead), to = run.err.rfind(tail);
    ASSERT_TRUE(from != std::string::npos && to != std::string::npos) << run.err;
    const std::string arguments = run.err.substr(from + lead.size(), to - from - lead.size());
    // check exits 0 on the sample (warnings only) and 1 when the workbook is not found.
    const std::string line = std::string("'") + W2FORMS_COMMAND + "' check " + arguments + " >/dev/null 2>&1";
    const int status = std::system(line.c_str());
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << line;
  }
}

// The PDF for "--out -" waits in a private folder (mode 0700) until standard output takes it.
// With that output a pipe that nobody reads, the command is caught holding it; a termination
// signal then removes the folder with all it holds, a file the library may have left beside
// its target included (here one put there by the test).
TEST(W2formsCommand, ASignalRemovesThePrivateFolderAndAllInIt) {
  for (const int sig : {SIGTERM, SIGINT}) {
    SCOPED_TRACE(sig == SIGTERM ? "SIGTERM" : "SIGINT");
    TempDir tmp;
    int pipeFds[2];
    ASSERT_EQ(pipe(pipeFds), 0);
    ASSERT_GT(fcntl(pipeFds[1], F_SETPIPE_SZ, 4096), 0);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], 1);
    posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    std::vector<std::string> env = {"TMPDIR=" + tmp.path().string(), "PATH=/usr/bin:/bin"};
    std::vector<std::string> all = {W2FORMS_COMMAND, "print", Xlsx, "--out", "-"};
    std::vector<char*> argv, envp;
    for (auto& a : all) argv.push_back(a.data());
    argv.push_back(nullptr);
    for (auto& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    pid_t pid = 0;
    ASSERT_EQ(posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data()), 0);
    posix_spawn_file_actions_destroy(&actions);
    close(pipeFds[1]);
    // Once bytes come through the pipe the PDF is whole; the pipe, made small, then holds the
    // command at its write while the PDF still stands in the private folder.
    bool holding = false;
    for (int i = 0; i < 1000 && !holding; ++i) {
      int waiting = 0;
      holding = ioctl(pipeFds[0], FIONREAD, &waiting) == 0 && waiting > 0;
      if (!holding) usleep(10000);
    }
    fs::path folder;
    for (const auto& e : fs::directory_iterator(tmp.path())) folder = e.path();
    ASSERT_FALSE(folder.empty());
    bool pdf = false;
    for (const auto& f : fs::directory_iterator(folder)) pdf = pdf || f.path().extension() == ".pdf";
    EXPECT_TRUE(pdf);
    ASSERT_TRUE(holding) << "the PDF never came through";
    EXPECT_EQ(fs::status(folder).permissions(), fs::perms::owner_all);
    WriteFile(folder / ".w2forms-0123456789abcdef.tmp", "half a PDF");
    kill(pid, sig);
    int wstatus = 0;
    waitpid(pid, &wstatus, 0);
    close(pipeFds[0]);
    EXPECT_TRUE(WIFSIGNALED(wstatus) && WTERMSIG(wstatus) == sig);
    EXPECT_TRUE(IsEmptyDir(tmp.path())) << fs::directory_iterator(tmp.path())->path();
  }
}

TEST(W2formsCommand, PrintShowsProgressOnATerminal) {
  TempDir dir;
  const fs::path pdf = dir / "sample.pdf";
  const Outcome run = RunOnTerminal({"print", Xlsx, "-o", pdf.string()});
  EXPECT_EQ(run.status, 0);
  // The terminal turns each line feed into CR LF.
  std::string warnings = SampleWarnings(Xlsx);
  warnings.insert(warnings.size() - 1, "\r");
  EXPECT_EQ(run.err, "w2forms: [1/3] reading '" + Xlsx + "'...\r\n" + warnings +
                   "w2forms: [2/3] converting 4 records...\r\n"
                   "w2forms: [3/3] writing '" + pdf.string() + "'...\r\n");
  EXPECT_EQ(run.out.substr(0, 8), "Printed ");  // the result still goes to standard output
}

}  // namespace
