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
