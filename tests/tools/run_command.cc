// Running the built command in a child process.
#include "tools/run_command.h"

#include <fcntl.h>
#include <pty.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "support/test_support.h"

extern char** environ;

namespace w2test {

namespace fs = std::filesystem;

Outcome RunCommand(const std::vector<std::string>& args, const fs::path& tmpDir, int stderrFd,
                   const fs::path& stdinPath) {
  TempDir capture;
  const std::string outPath = capture / "stdout", errPath = capture / "stderr";
  std::vector<std::string> env;
  for (char** e = environ; *e != nullptr; ++e) {
    const std::string_view entry(*e);
    if (entry.substr(0, 7) != "TMPDIR=" && entry.substr(0, 13) != "LSAN_OPTIONS=") {
      env.emplace_back(entry);
    }
  }
  if (!tmpDir.empty()) env.push_back("TMPDIR=" + tmpDir.string());
  // Under the sanitizers, libHaru's own leak on the failure paths would turn every library
  // status into the leak checker's exit status.
  env.push_back("LSAN_OPTIONS=suppressions=" +
                (w2test::SourceDir() / "tests/lsan.supp").string() + ":print_suppressions=0");
  std::vector<char*> envp, argv;
  for (auto& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);
  std::vector<std::string> all = {W2FORMS_COMMAND};
  all.insert(all.end(), args.begin(), args.end());
  for (auto& a : all) argv.push_back(a.data());
  argv.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, stdinPath.empty() ? "/dev/null" : stdinPath.c_str(),
                                   O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                   0600);
  if (stderrFd >= 0) {
    posix_spawn_file_actions_adddup2(&actions, stderrFd, 2);
  } else {
    posix_spawn_file_actions_addopen(&actions, 2, errPath.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0600);
  }
  pid_t pid = 0;
  Outcome run;
  const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) {
    ADD_FAILURE() << "could not start " << argv[0];
    return run;
  }
  int wstatus = 0;
  waitpid(pid, &wstatus, 0);
  run.status = WIFEXITED(wstatus) ? WEXITSTATUS(wstatus) : 128 + WTERMSIG(wstatus);
  run.out = ReadFile(outPath);
  if (stderrFd < 0) run.err = ReadFile(errPath);
  return run;
}


Outcome RunOnTerminal(const std::vector<std::string>& args) {
  int master = -1, slave = -1;
  if (openpty(&master, &slave, nullptr, nullptr, nullptr) != 0) {
    ADD_FAILURE() << "no pseudo-terminal";
    return {};
  }
  Outcome run = RunCommand(args, {}, slave);
  close(slave);
  char buf[4096];
  // The read fails once the command has exited and the terminal has nothing left.
  for (ssize_t n; (n = read(master, buf, sizeof buf)) > 0;) run.err.append(buf, static_cast<size_t>(n));
  close(master);
  return run;
}

}  // namespace w2test
