#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <regex>
#include <set>
#include <string>

extern "C" int w2forms_header_compiles_as_c(void);

namespace {

std::set<std::string> DefinedDynamicSymbols(const std::string& library) {
  std::set<std::string> names;
  FILE* p = popen(("nm -D --defined-only '" + library + "'").c_str(), "r");
  if (!p) return names;
  char line[512];
  while (fgets(line, sizeof line, p)) {
    std::string s(line);
    while (!s.empty() && (s.back() == '\n' || s.back() == '\r')) s.pop_back();
    const size_t space = s.rfind(' ');
    if (space == std::string::npos) continue;
    const char kind = s.size() > 2 ? s[space - 1] : '?';
    if (kind != 'A') names.insert(s.substr(space + 1));  // 'A': version nodes, not code
  }
  pclose(p);
  return names;
}

// The libraries the dynamic section asks the loader for.
std::set<std::string> NeededLibraries(const std::string& library) {
  std::set<std::string> names;
  FILE* p = popen(("readelf -d '" + library + "'").c_str(), "r");
  if (!p) return names;
  char line[512];
  const std::regex needed(R"(\(NEEDED\).*\[(.*)\])");
  while (fgets(line, sizeof line, p)) {
    std::cmatch m;
    if (std::regex_search(line, m, needed)) names.insert(m[1]);
  }
  pclose(p);
  return names;
}

std::set<std::string> MapGlobals(const std::string& mapFile) {
  std::ifstream in(mapFile);
  std::set<std::string> names;
  std::string line;
  bool global = false;
  const std::regex symbol(R"(^\s*([A-Za-z_][A-Za-z0-9_]*);\s*$)");
  while (std::getline(in, line)) {
    if (line.find("global:") != std::string::npos) global = true;
    if (line.find("local:") != std::string::npos) global = false;
    std::smatch m;
    if (global && std::regex_match(line, m, symbol)) names.insert(m[1]);
  }
  return names;
}

TEST(Exports, TheLibraryExportsExactlyItsSevenFunctions) {
  const std::set<std::string> expected = {"W2CreatePdf", "W2HaruVersion", "W2ExcelSheetCount",
                                          "W2ExcelSheetName", "W2ExcelImportToPackedFile",
                                          "W2CheckWorksheet", "W2CheckPackedRecords"};
  EXPECT_EQ(MapGlobals(W2FORMS_EXPORTS_MAP), expected);
  EXPECT_EQ(DefinedDynamicSymbols(W2FORMS_LIBRARY_FILE), expected);
}

// Linked in, the C++ runtime is the library's own: a host loads no libstdc++ for it, and
// none of the runtime's names is offered to the host (the test above).
TEST(Exports, TheRuntimeLinkedInLeavesOnlyCLibrariesToLoad) {
  if (!W2FORMS_RUNTIME_LINKED_IN) GTEST_SKIP() << "a build that loads the shared C++ runtime";
  const std::set<std::string> needed = NeededLibraries(W2FORMS_LIBRARY_FILE);
  ASSERT_TRUE(needed.count("libc.so.6")) << "readelf gave no NEEDED entries";
  for (const std::string& name : needed) {
    EXPECT_EQ(name.find("libstdc++"), std::string::npos) << name;
    EXPECT_EQ(name.find("libgcc_s"), std::string::npos) << name;
  }
}

TEST(Exports, HeaderCompilesAsC) { EXPECT_EQ(w2forms_header_compiles_as_c(), 1); }

}  // namespace
