// Any bytes as a workbook through the three import exports, as the host calls them: count
// the sheets, name each, import each. Every answer must agree with the others and with the
// packed file on disk: one record per reported record, 59 field separators in each.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>

#include "host_side.h"
#include "w2forms.h"

namespace {

constexpr int SheetsTried = 4;  // enough to reach every sheet-selection path

void CheckPackedFile(const std::string& bytes, int32_t records) {
  using w2fuzz::Fail;
  if (records == 0) {
    if (!bytes.empty()) Fail("no record leaves an empty file");
    return;
  }
  int32_t seen = 1, separators = 0;
  for (char c : bytes) {
    if (c == '\x1E') {
      if (separators != 59) Fail("a record holds 59 field separators");
      ++seen;
      separators = 0;
    } else if (c == '\x1F') {
      ++separators;
    }
  }
  if (separators != 59) Fail("the last record holds 59 field separators");
  if (seen != records) Fail("the file holds as many records as reported");
  if (!w2fuzz::IsUtf8(bytes)) Fail("the packed file is UTF-8");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace w2fuzz;
  // The content chooses the reader of a compound file (.xls) or a zip (.xlsx or .ods); any
  // other bytes are read by the reader the name asks for, here the text file reader.
  const bool compound = size >= 4 && data[0] == 0xD0 && data[1] == 0xCF && data[2] == 0x11 &&
                        data[3] == 0xE0;
  const bool zip = size >= 4 && data[0] == 'P' && data[1] == 'K' && data[2] == 3 && data[3] == 4;
  const std::filesystem::path book =
      ScratchDir() / (compound ? "book.xls" : zip ? "book.xlsx" : "book.csv");
  const std::filesystem::path packed = ScratchDir() / "import.w2p";
  {
    std::ofstream out(book, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), std::streamsize(size));
  }
  const std::u16string bookPath = HostPath(book), packedPath = HostPath(packed);

  w2_char16 msg[512];
  msg[0] = 0;
  const int32_t sheets = W2ExcelSheetCount(bookPath.c_str(), msg, 512);
  const std::u16string openMessage = Message(msg);
  if (sheets < 0) {
    if (sheets != -1 || openMessage.empty() || openMessage.back() != u'.')
      Fail("a workbook that does not open is -1 with a sentence", openMessage);
  }

  for (int32_t index = -1; index < SheetsTried; ++index) {
    std::error_code ec;
    std::filesystem::remove(packed, ec);
    w2_char16 name[64];
    name[0] = u'?';
    msg[0] = 0;
    const int32_t named = W2ExcelSheetName(bookPath.c_str(), index, name, 64, msg, 512);
    const std::u16string nameMessage = Message(msg);
    const bool exists = index >= 0 && index < sheets;
    if (sheets < 0) {
      if (named != 0 || nameMessage != openMessage) Fail("every call refuses the same way", nameMessage);
    } else if (!exists) {
      if (named != 0 || nameMessage != u"The selected worksheet does not exist.")
        Fail("an index past the sheets does not exist", nameMessage);
    } else if (named != 1 && nameMessage.rfind(u"The selected worksheet could not be opened.", 0) != 0) {
      Fail("a sheet in range is named or could not be opened", nameMessage);
    }

    int32_t records = -7, blanks = -7;
    msg[0] = 0;
    const int32_t imported =
        W2ExcelImportToPackedFile(bookPath.c_str(), index, packedPath.c_str(), &records, &blanks, msg, 512);
    const std::u16string importMessage = Message(msg);
    if (imported != 0 && imported != 1) Fail("the import answers 1 or 0");
    if (records < 0 || blanks < 0) Fail("both counts are stored", importMessage);
    if ((imported == 1) != (records > 0)) Fail("1 exactly when records were written", importMessage);
    if (imported == 0 && (importMessage.empty() || importMessage.back() != u'.'))
      Fail("a failed import says why in a sentence", importMessage);
    if (imported == 1 && !importMessage.empty()) Fail("a successful import writes no message");
    if (!exists && imported != 0) Fail("no import from a sheet that does not exist");
    if (sheets < 0 && importMessage != openMessage) Fail("every call refuses the same way", importMessage);
    if (std::filesystem::exists(packed)) {
      CheckPackedFile(ReadAll(packed), records);
    } else if (imported == 1) {
      Fail("a successful import leaves its file");
    }
    if (index >= sheets) break;
  }
  return 0;
}
