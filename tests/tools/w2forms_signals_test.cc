// What the command leaves when it is stopped, when its reader goes away, and where its
// output path is a link: never a file of employees' data beside the target or in the
// temporary folder, and never an output sent somewhere it was not named.
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <chrono>
#include <filesystem>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "support/test_support.h"
#include "tools/run_command.h"

namespace {

namespace fs = std::filesystem;
using w2test::ReadFile;
using w2test::RunCommand;
using w2test::TempDir;
using w2test::WriteFile;

const std::string Xlsx = "examples/employees.xlsx";

// A packed file of count records, each with an SSN, a name and wages.
std::string PackedRecords(int count) {
  std::string text;
  for (int i = 0; i < count; ++i) {
    std::vector<std::string> fields(60);
    fields[0] = std::to_string(100 + i % 800) + "-45-" + std::to_string(1000 + i % 9000);
    fields[1] = "Employee " + std::to_string(i);
    fields[10] = "12345.67";
    if (i > 0) text += '\x1e';
    for (int f = 0; f < 60; ++f) text += (f ? "\x1f" : "") + fields[f];
  }
  return text;
}

std::vector<std::string> Names(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(folder)) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

// Starts the command with standard output on stdoutFd and standard error into errPath.
pid_t Spawn(const std::vector<std::string>& args, const fs::path& tmpDir, int stdoutFd,
            const fs::path& errPath) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_adddup2(&actions, stdoutFd, 1);
  posix_spawn_file_actions_addopen(&actions, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  std::vector<std::string> env = {"TMPDIR=" + tmpDir.string(), "PATH=/usr/bin:/bin",
                                  "LSAN_OPTIONS=suppressions=" +
                                      (w2test::SourceDir() / "tests/lsan.supp").string() +
                                      ":print_suppressions=0"};
  std::vector<std::string> all = {W2FORMS_COMMAND};
  all.insert(all.end(), args.begin(), args.end());
  std::vector<char*> argv, envp;
  for (auto& a : all) argv.push_back(a.data());
  argv.push_back(nullptr);
  for (auto& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);
  // The signals' default actions, whatever the test runner set: SIGQUIT dumps no core.
  sigset_t none;
  sigemptyset(&none);
  posix_spawnattr_t attr;
  posix_spawnattr_init(&attr);
  sigset_t all_signals;
  sigfillset(&all_signals);
  posix_spawnattr_setsigdefault(&attr, &all_signals);
  posix_spawnattr_setsigmask(&attr, &none);
  posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);
  pid_t pid = -1;
  if (posix_spawn(&pid, argv[0], &actions, &attr, argv.data(), envp.data()) != 0) pid = -1;
  posix_spawnattr_destroy(&attr);
  posix_spawn_file_actions_destroy(&actions);
  return pid;
}

bool IsWholePdf(const std::string& bytes) {
  return bytes.rfind("%PDF-", 0) == 0 && bytes.find("%%EOF", bytes.size() > 16 ? bytes.size() - 16 : 0) != std::string::npos;
}

constexpr int StopSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGPIPE, SIGUSR1, SIGUSR2, SIGALRM};

// Each stop signal at moments spread over a 3,000-record save, straight to a file and
// through standard output: whenever it comes, the target's folder holds the target alone
// (the old one, or the new one whole) and the temporary folder is empty. A signal that comes
// during the library's call waits for the call to end, then ends the program as it asks.
TEST(W2formsSignals, AStopAtAnyMomentLeavesNoFileOfTheSaveBehind) {
  const struct rlimit noCore = {0, 0};
  setrlimit(RLIMIT_CORE, &noCore);
  TempDir input;
  WriteFile(input / "records.w2p", PackedRecords(3000));
  const std::string records = (input / "records.w2p").string();

  // One run undisturbed, to know how long a save takes on this machine.
  const auto started = std::chrono::steady_clock::now();
  const w2test::Outcome whole = RunCommand({"pdf", records, "--out", (input / "whole.pdf").string()});
  const auto took = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - started);
  ASSERT_EQ(whole.status, 0) << whole.err;
  ASSERT_TRUE(IsWholePdf(ReadFile(input / "whole.pdf")));

  std::mt19937 random(19);
  // The save itself, where the hidden file exists, is the last part of a run.
  std::uniform_int_distribution<int> moment(static_cast<int>(took.count() / 3), static_cast<int>(took.count() * 11 / 10));
  for (int round = 0; round < 4; ++round) {
    const bool toStdout = round % 2 == 1;
    struct Run {
      int sig;
      int delayMs;
      TempDir out, tmp;
      pid_t pid = -1;
    };
    std::vector<std::unique_ptr<Run>> runs;
    for (const int sig : StopSignals) {
      auto run = std::make_unique<Run>();
      run->sig = sig;
      run->delayMs = moment(random);
      WriteFile(run->out / "w2.pdf", "the old PDF");
      const int stdoutFd = open("/dev/null", O_WRONLY);
      ASSERT_GE(stdoutFd, 0);
      run->pid = Spawn({"pdf", records, "--out", toStdout ? "-" : (run->out / "w2.pdf").string()},
                       run->tmp.path(), stdoutFd, input / ("err-" + std::to_string(sig)));
      close(stdoutFd);
      ASSERT_GT(run->pid, 0);
      runs.push_back(std::move(run));
    }
    std::sort(runs.begin(), runs.end(), [](const auto& a, const auto& b) { return a->delayMs < b->delayMs; });
    const auto start = std::chrono::steady_clock::now();
    for (auto& run : runs) {
      std::this_thread::sleep_until(start + std::chrono::milliseconds(run->delayMs));
      kill(run->pid, run->sig);
    }
    for (auto& run : runs) {
      SCOPED_TRACE(std::string(strsignal(run->sig)) + " after " + std::to_string(run->delayMs) + " ms" +
                   (toStdout ? ", to standard output" : ""));
      int wstatus = 0;
      ASSERT_EQ(waitpid(run->pid, &wstatus, 0), run->pid);
      // Either the signal ended it, or it came too late and the command had finished.
      EXPECT_TRUE((WIFSIGNALED(wstatus) && WTERMSIG(wstatus) == run->sig) ||
                  (WIFEXITED(wstatus) && WEXITSTATUS(wstatus) == 0))
          << wstatus;
      EXPECT_EQ(Names(run->out.path()), std::vector<std::string>{"w2.pdf"});
      const std::string target = ReadFile(run->out / "w2.pdf");
      if (!toStdout) {
        EXPECT_TRUE(target == "the old PDF" || IsWholePdf(target));
      }
      EXPECT_TRUE(fs::is_empty(run->tmp.path())) << fs::directory_iterator(run->tmp.path())->path();
    }
  }
}

// The same for --split on four threads, where a stop can come while several calls save at
// once: the folder holds only whole PDFs, and the temporary folder is empty.
TEST(W2formsSignals, AStopDuringASplitOnSeveralThreadsLeavesOnlyWholePdfs) {
  const struct rlimit noCore = {0, 0};
  setrlimit(RLIMIT_CORE, &noCore);
  TempDir input;
  const std::string book = (input / "book.xlsx").string();
  ASSERT_EQ(std::system(("'" + std::string(W2FORMS_LARGE_BOOK) + "' '" + book + "' 300").c_str()), 0);
  std::mt19937 random(23);
  std::uniform_int_distribution<int> moment(200, 3000);
  struct Run {
    int sig;
    int delayMs;
    TempDir out, tmp;
    pid_t pid = -1;
  };
  std::vector<std::unique_ptr<Run>> runs;
  for (const int sig : StopSignals) {
    auto run = std::make_unique<Run>();
    run->sig = sig;
    run->delayMs = moment(random);
    const int stdoutFd = open("/dev/null", O_WRONLY);
    ASSERT_GE(stdoutFd, 0);
    run->pid = Spawn({"print", book, "--no-heading-check", "--split", run->out.path().string(), "--jobs", "4"},
                     run->tmp.path(), stdoutFd, input / ("err-" + std::to_string(sig)));
    close(stdoutFd);
    ASSERT_GT(run->pid, 0);
    runs.push_back(std::move(run));
  }
  std::sort(runs.begin(), runs.end(), [](const auto& a, const auto& b) { return a->delayMs < b->delayMs; });
  const auto start = std::chrono::steady_clock::now();
  for (auto& run : runs) {
    std::this_thread::sleep_until(start + std::chrono::milliseconds(run->delayMs));
    kill(run->pid, run->sig);
  }
  for (auto& run : runs) {
    SCOPED_TRACE(std::string(strsignal(run->sig)) + " after " + std::to_string(run->delayMs) + " ms");
    int wstatus = 0;
    ASSERT_EQ(waitpid(run->pid, &wstatus, 0), run->pid);
    EXPECT_TRUE((WIFSIGNALED(wstatus) && WTERMSIG(wstatus) == run->sig) ||
                (WIFEXITED(wstatus) && WEXITSTATUS(wstatus) == 0))
        << wstatus;
    for (const std::string& name : Names(run->out.path())) {
      EXPECT_EQ(fs::path(name).extension(), ".pdf") << name;
      EXPECT_TRUE(IsWholePdf(ReadFile(run->out / name))) << name;
    }
    EXPECT_TRUE(fs::is_empty(run->tmp.path())) << fs::directory_iterator(run->tmp.path())->path();
  }
}

// A reader that goes away (head -c 100) makes the next write fail with EPIPE: an ordinary
// failure, which removes the private folder with the PDF in it.
TEST(W2formsSignals, AClosedPipeOnStandardOutputIsAnOrdinaryFailure) {
  for (const bool print : {false, true}) {
    SCOPED_TRACE(print ? "print" : "pdf");
    TempDir tmp, input;
    WriteFile(input / "records.w2p", PackedRecords(20));
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    close(fds[0]);
    const std::vector<std::string> args =
        print ? std::vector<std::string>{"print", Xlsx, "--out", "-"}
              : std::vector<std::string>{"pdf", (input / "records.w2p").string(), "--out", "-"};
    const pid_t pid = Spawn(args, tmp.path(), fds[1], input / "err");
    close(fds[1]);
    ASSERT_GT(pid, 0);
    int wstatus = 0;
    ASSERT_EQ(waitpid(pid, &wstatus, 0), pid);
    ASSERT_TRUE(WIFEXITED(wstatus)) << "ended by signal " << WTERMSIG(wstatus);
    EXPECT_EQ(WEXITSTATUS(wstatus), 1);
    const std::string err = ReadFile(input / "err");
    const std::string said = "w2forms: could not write to standard output.\n";
    ASSERT_GE(err.size(), said.size()) << err;
    EXPECT_EQ(err.substr(err.size() - said.size()), said);
    EXPECT_EQ(err.find(said), err.size() - said.size()) << "said twice: " << err;
    EXPECT_TRUE(fs::is_empty(tmp.path()));
  }
}

// Run as root, with nobody as the other user: in a sticky folder everyone may write to, a
// link that another user planted does not carry root's output over a file of root's, through
// the library (pdf) or the command's own write (import); a link to nothing stays a link.
TEST(W2formsSignals, AnOutputLinkIsFollowedOnlyWhereTheKernelRuleWould) {
  if (geteuid() != 0) GTEST_SKIP() << "needs root, to give a link to another user";
  TempDir dir, input;
  WriteFile(input / "records.w2p", PackedRecords(2));
  const fs::path shared = dir / "shared", victim = dir / "root-only";
  ASSERT_EQ(mkdir(shared.c_str(), 01777), 0);
  ASSERT_EQ(chmod(shared.c_str(), 01777), 0);
  WriteFile(victim, "root's own");
  ASSERT_EQ(chmod(victim.c_str(), 0600), 0);
  for (const char* name : {"w2.pdf", "w2.w2p"}) {
    ASSERT_EQ(symlink(victim.c_str(), (shared / name).c_str()), 0);
    ASSERT_EQ(lchown((shared / name).c_str(), 65534, 65534), 0);
  }
  ASSERT_EQ(symlink("nowhere.pdf", (shared / "dangling.pdf").c_str()), 0);

  const w2test::Outcome pdf = RunCommand({"pdf", (input / "records.w2p").string(), "--out", (shared / "w2.pdf").string()});
  EXPECT_EQ(pdf.status, 20);
  EXPECT_EQ(pdf.err, "w2forms: LibHaru could not save the PDF (status 0x1017). The path is a link that another "
                     "user made in a shared folder, which is not followed.\n");
  const w2test::Outcome dangling = RunCommand({"pdf", (input / "records.w2p").string(), "--out", (shared / "dangling.pdf").string()});
  EXPECT_EQ(dangling.status, 20);
  EXPECT_EQ(dangling.err, "w2forms: LibHaru could not save the PDF (status 0x1017). The path is a link that leads to no file.\n");
  const w2test::Outcome import = RunCommand({"import", Xlsx, "--out", (shared / "w2.w2p").string()});
  EXPECT_EQ(import.status, 1);
  EXPECT_NE(import.err.find("w2forms: cannot write '" + (shared / "w2.w2p").string() +
                            "': it is a link that another user made in a shared folder, which is not "
                            "followed; a file that was there is unchanged.\n"),
            std::string::npos)
      << import.err;
  EXPECT_EQ(ReadFile(victim), "root's own");
  EXPECT_EQ(Names(shared), (std::vector<std::string>{"dangling.pdf", "w2.pdf", "w2.w2p"}));
  EXPECT_TRUE(fs::is_symlink(shared / "dangling.pdf"));

  // Root's own link there is followed, and stays a link.
  ASSERT_EQ(lchown((shared / "w2.w2p").c_str(), 0, 0), 0);
  const w2test::Outcome own = RunCommand({"import", Xlsx, "--out", (shared / "w2.w2p").string()});
  EXPECT_EQ(own.status, 0) << own.err;
  EXPECT_NE(ReadFile(victim), "root's own");
  EXPECT_TRUE(fs::is_symlink(shared / "w2.w2p"));
}

// A background named as the output would become a PDF, and every later print would fail.
TEST(W2formsSignals, AnAssetBitmapIsNeverTheOutput) {
  TempDir dir;
  fs::copy(w2test::SourceDir() / "assets", dir / "art");
  WriteFile(dir / "records.w2p", PackedRecords(2));
  const fs::path bitmap = dir / "art" / "W2-CopyB.bmp";
  const std::string before = ReadFile(bitmap);
  const std::string art = (dir / "art").string(), sameBitmap = (dir / "art" / "." / "W2-CopyB.bmp").string();
  for (const auto& args : {std::vector<std::string>{"pdf", (dir / "records.w2p").string(), "--assets", art, "--out", sameBitmap},
                           std::vector<std::string>{"print", Xlsx, "--assets", art, "--out", sameBitmap}}) {
    SCOPED_TRACE(args[0]);
    const w2test::Outcome run = RunCommand(args);
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("w2forms: will not write '" + sameBitmap + "': it is the input '" + bitmap.string() +
                           "' itself, which would be lost; choose another output.\n"),
              std::string::npos)
        << run.err;
    EXPECT_EQ(ReadFile(bitmap), before);
  }
}

}  // namespace
