// Writes an import workbook of ROWS employees (an SSN and wages each) under a heading row,
// its sheet large enough for the import to inflate it on a thread of its own:
//   large_book OUT.xlsx ROWS
// A program apart from the address-space probe, so that the probe's own start-up stays as
// small as a host's.
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "formats/package/zip_builder.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s OUT.xlsx ROWS\n", argv[0]);
    return 2;
  }
  std::string rows = R"(<row r="1"><c r="B1" t="inlineStr"><is><t>SSN</t></is></c></row>)";
  const long count = std::strtol(argv[2], nullptr, 10);
  for (long i = 2; i <= count + 1; ++i) {
    const std::string r = std::to_string(i);
    rows += "<row r=\"" + r + "\"><c r=\"B" + r + "\" t=\"inlineStr\"><is><t>123-45-" +
            std::to_string(1000 + i % 9000) + "</t></is></c><c r=\"T" + r + "\"><v>" +
            std::to_string(30000 + i) + ".25</v></c></row>";
  }
  std::ofstream out(argv[1], std::ios::binary);
  out << w2test::BuildZip(w2test::MinimalWorkbook(rows));
  return out ? 0 : 1;
}
