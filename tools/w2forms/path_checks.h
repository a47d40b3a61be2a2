// The checks the command makes on its paths before it calls the library, so that a clerk
// reads which path is wrong and why, and nothing is written over an input.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace w2cli {

// Each returns nothing when the path is fine, else the sentence to show.

// A workbook that is named .xls or .xlsx must exist and be a readable file. Other names are
// left to the library, which says what it accepts.
std::optional<std::string> CheckWorkbookPath(const std::string& book);

// The output's folder must exist and take a new file; the output must not be a folder.
// "-" (standard output) always passes.
std::optional<std::string> CheckOutputPath(const std::string& out);

// A path the library is to write: it takes paths as UTF-16, so a name that is not UTF-8
// text would reach it altered and the file would land under another name. "-" passes.
std::optional<std::string> CheckLibraryCanName(const std::string& path);

// The output must not be one of the inputs, however either is spelt.
std::optional<std::string> CheckNotAnInput(const std::string& out, const std::vector<std::string>& inputs);

// The inputs of a print: its own, and the three bitmaps of the asset folder, which a PDF
// written over one of them would destroy.
std::vector<std::string> WithAssetBitmaps(std::vector<std::string> inputs, const std::string& assetFolder);

// The folder must hold the three bitmaps of the form artwork.
std::optional<std::string> CheckAssetFolder(const std::string& folder);

// A name the library reads as a workbook: .xls, .xlsx or .ods, or a .csv, .tsv or .txt text
// that is not a packed record file under such a name.
bool IsWorkbookName(const std::string& path);

}  // namespace w2cli
