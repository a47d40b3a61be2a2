// Runs the built w2forms command as a user does, capturing what it prints.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace w2test {

struct Outcome {
  int status = -1;
  std::string out, err;
};

// Runs the built command with standard output and error captured, and with TMPDIR set when
// tmpDir is given. stderrFd, when not -1, becomes the child's standard error; stdinPath,
// when given, its standard input (else /dev/null).
Outcome RunCommand(const std::vector<std::string>& args, const std::filesystem::path& tmpDir = {},
                   int stderrFd = -1, const std::filesystem::path& stdinPath = {});

// Runs the built command with its standard error on a pseudo-terminal, as a user at a
// terminal sees it; err is what the terminal showed, each line feed written as CR LF.
Outcome RunOnTerminal(const std::vector<std::string>& args);

}  // namespace w2test
