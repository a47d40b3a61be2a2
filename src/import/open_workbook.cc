// Workbook opening and worksheet selection, shared by the three spreadsheet exports.
#include "import/open_workbook.h"

#include "platform/text/ascii.h"

namespace w2forms::import {
namespace {

// Windows-1252 bytes 0x80 to 0x9F; the five bytes the code page leaves undefined map to
// the C1 control of the same number, as the Windows converter maps them. Every other byte
// is the code point of the same number.
constexpr char16_t Cp1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

}  // namespace

std::u16string AnsiToUtf16(std::string_view text) {
  std::u16string out;
  out.reserve(text.size());
  for (const char c : text) {
    const auto b = static_cast<unsigned char>(c);
    out.push_back(b >= 0x80 && b <= 0x9F ? Cp1252High[b - 0x80] : char16_t{b});
  }
  return out;
}

std::u16string WorkbookExtension(std::u16string_view path) {
  const size_t dot = path.rfind(u'.');
  if (dot == std::u16string_view::npos) return {};
  std::u16string ext(path.substr(dot));
  for (char16_t& c : ext) c = platform::AsciiLower(c);
  return ext;
}

BookHandle OpenWorkbook(const char16_t* workbookPath, const MessageBuffer& msg) {
  if (workbookPath == nullptr || workbookPath[0] == 0) {
    msg.Write(u"No Excel file was selected.");
    return nullptr;
  }
  const std::u16string ext = WorkbookExtension(workbookPath);
  BookHandle book;
  if (ext == u".xls") {
    book.reset(xlCreateBookW());
  } else if (ext == u".xlsx") {
    book.reset(xlCreateXMLBookW());
  } else {
    msg.Write(u"Choose an Excel .xls or .xlsx workbook.");
    return nullptr;
  }
  if (!book) {
    msg.Write(u"The Excel import engine could not be created.");
    return nullptr;
  }
  if (book->load(workbookPath)) return book;

  const char* reason = book->errorMessage();
  msg.Write(u"Excel could not open the workbook. " +
            AnsiToUtf16(reason ? reason : "Unknown LibXL error"));
  return nullptr;  // the handle releases the book
}

const Sheet* SelectWorksheet(Book& book, int32_t sheetIndex, const MessageBuffer& msg) {
  if (sheetIndex < 0 || sheetIndex >= book.sheetCount()) {
    msg.Write(u"The selected worksheet does not exist.");
    return nullptr;
  }
  const Sheet* sheet = book.getSheet(sheetIndex);
  if (!sheet) msg.Write(u"The selected worksheet could not be opened.");
  return sheet;
}

}  // namespace w2forms::import
