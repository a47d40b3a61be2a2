// Command-line parsing in the Unix manner: options anywhere among the operands, "--" ends
// the options, "--name value" and "--name=value" both accepted.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace w2cli {

struct OptionSpec {
  std::string_view name;     // long name without the dashes, e.g. "out"
  char shortName = 0;        // e.g. 'o', or 0 for none
  bool takesValue = false;
};

struct ParsedArgs {
  std::vector<std::string> operands;
  std::vector<std::pair<std::string, std::string>> values;  // long name, value
  std::vector<std::string> flags;                           // long names

  std::optional<std::string> Value(std::string_view name) const;
  bool Flag(std::string_view name) const;
};

// The arguments after the subcommand's name. On a usage error, returns nothing and sets
// *error to a sentence for standard error.
std::optional<ParsedArgs> ParseArgs(std::span<char* const> args, std::span<const OptionSpec> specs,
                                    std::string* error);

}  // namespace w2cli
