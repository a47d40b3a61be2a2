// Option parsing shared by the subcommands.
#include "args.h"

#include <algorithm>

namespace w2cli {
namespace {

const OptionSpec* FindLong(std::span<const OptionSpec> specs, std::string_view name) {
  for (const OptionSpec& s : specs) {
    if (s.name == name) return &s;
  }
  return nullptr;
}

const OptionSpec* FindShort(std::span<const OptionSpec> specs, char c) {
  for (const OptionSpec& s : specs) {
    if (s.shortName != 0 && s.shortName == c) return &s;
  }
  return nullptr;
}

}  // namespace

std::optional<std::string> ParsedArgs::Value(std::string_view name) const {
  for (const auto& [n, v] : values) {
    if (n == name) return v;
  }
  return std::nullopt;
}

bool ParsedArgs::Flag(std::string_view name) const {
  return std::find(flags.begin(), flags.end(), name) != flags.end();
}

std::optional<ParsedArgs> ParseArgs(std::span<char* const> args, std::span<const OptionSpec> specs,
                                    std::string* error) {
  ParsedArgs parsed;
  bool optionsEnded = false;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string_view arg = args[i];
    // A lone "-" is an operand by custom (it usually names standard input).
    if (optionsEnded || arg.size() < 2 || arg[0] != '-') {
      parsed.operands.emplace_back(arg);
      continue;
    }
    if (arg == "--") {
      optionsEnded = true;
      continue;
    }
    const OptionSpec* option = nullptr;
    std::optional<std::string> inlineValue;
    std::string shown;
    if (arg[1] == '-') {
      std::string_view name = arg.substr(2);
      if (const size_t eq = name.find('='); eq != std::string_view::npos) {
        inlineValue = std::string(name.substr(eq + 1));
        name = name.substr(0, eq);
      }
      option = FindLong(specs, name);
      shown = "--" + std::string(name);
    } else {
      option = FindShort(specs, arg[1]);
      shown = std::string(arg.substr(0, 2));
      if (option != nullptr && arg.size() > 2) {
        if (!option->takesValue) option = nullptr;  // "-hx": no bundling of flags
        else inlineValue = std::string(arg.substr(2));
      }
      if (option == nullptr) shown = std::string(arg);
    }
    if (option == nullptr) {
      *error = "unknown option '" + shown + "'";
      return std::nullopt;
    }
    const std::string longName(option->name);
    if (!option->takesValue) {
      if (inlineValue) {
        *error = "option '--" + longName + "' takes no value";
        return std::nullopt;
      }
      if (!parsed.Flag(longName)) parsed.flags.push_back(longName);
      continue;
    }
    if (!inlineValue) {
      if (i + 1 >= args.size()) {
        *error = "option '" + shown + "' needs a value";
        return std::nullopt;
      }
      inlineValue = std::string(args[++i]);
    }
    // An option given twice is more likely a slip than a wish: the command will not guess.
    if (parsed.Value(longName)) {
      *error = "option '--" + longName + "' given more than once";
      return std::nullopt;
    }
    parsed.values.emplace_back(longName, *inlineValue);
  }
  return parsed;
}

}  // namespace w2cli
