// Calls of the library's five exports.
#include "library_calls.h"

#include "os.h"
#include "text_convert.h"
#include "w2forms.h"

namespace w2cli {
namespace {

// Room for the longest message the library writes, a workbook reader's text included.
constexpr int MessageChars = 1024;

struct Message {
  w2_char16 chars[MessageChars] = {};
  std::string Utf8() const {
    const std::string text = Utf16ToUtf8(chars);
    return text.empty() ? "the library reported a failure without a message." : text;
  }
};

}  // namespace

std::optional<ImportedSheet> ImportSheet(const std::string& book, int32_t sheet, std::string* error) {
  const TempFile temp(".w2p");
  if (!temp.ok()) {
    *error = temp.error();
    return std::nullopt;
  }
  const HostText bookPath = ToHost(book), outPath = ToHost(temp.path());
  ImportedSheet imported;
  int32_t records = 0;
  Message msg;
  const LibraryCall call;
  if (W2ExcelImportToPackedFile(bookPath.c_str(), sheet, outPath.c_str(), &records,
                                &imported.blankRows, msg.chars, MessageChars) != 1) {
    *error = msg.Utf8();
    return std::nullopt;
  }
  std::optional<std::string> bytes = ReadBounded(temp.path(), MaxPackedFileBytes, error);
  if (!bytes) return std::nullopt;
  imported.bytes = std::move(*bytes);
  imported.packed.text = Utf8ToUtf16(imported.bytes);
  imported.records = SplitRecords(imported.packed.text);
  imported.packed.records = static_cast<int>(imported.records.size());
  return imported;
}

PdfResult CreatePdf(const std::string& pdfPath, const std::string& assetFolder,
                    const std::u16string& packedText, bool maskSsn) {
  const HostText outPath = ToHost(pdfPath), assets = ToHost(assetFolder), records = ToHost(packedText);
  Message msg;
  PdfResult result;
  const LibraryCall call;
  result.status = W2CreatePdf(outPath.c_str(), assets.c_str(), records.c_str(), maskSsn ? 1 : 0,
                              msg.chars, MessageChars);
  if (result.status != W2_PDF_OK) result.message = msg.Utf8();
  return result;
}

std::string LibraryBanner() { return Utf16ToUtf8(W2HaruVersion()); }

}  // namespace w2cli
