// Test helpers; PDF inspection through qpdf.
#include "support/test_support.h"

#include <qpdf/QPDF.hh>
#include <qpdf/QPDFObjectHandle.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFPageObjectHelper.hh>

#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <random>
#include <set>
#include <sstream>
#include <stdexcept>

namespace w2test {
namespace fs = std::filesystem;

fs::path SourceDir() {
  if (const char* dir = std::getenv("W2FORMS_SOURCE_DIR")) return dir;
  return fs::current_path();
}

fs::path TestData(const std::string& relative) { return SourceDir() / "tests" / "data" / relative; }

TempDir::TempDir() {
  std::random_device rd;
  for (;;) {
    path_ = fs::temp_directory_path() / ("w2test-" + std::to_string(rd()));
    if (fs::create_directory(path_)) return;
  }
}

TempDir::~TempDir() {
  std::error_code ec;
  fs::remove_all(path_, ec);
}

std::u16string U16(const std::string& s) {
  std::u16string out;
  for (size_t i = 0; i < s.size();) {
    const unsigned char b = s[i];
    char32_t c;
    int n;
    if (b < 0x80) c = b, n = 1;
    else if (b < 0xE0) c = b & 0x1F, n = 2;
    else if (b < 0xF0) c = b & 0x0F, n = 3;
    else c = b & 0x07, n = 4;
    for (int k = 1; k < n; ++k) c = (c << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
    i += n;
    if (c >= 0x10000) {
      out.push_back(static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10)));
      out.push_back(static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF)));
    } else {
      out.push_back(static_cast<char16_t>(c));
    }
  }
  return out;
}

std::string Utf8(const std::u16string& t) {
  std::string out;
  for (size_t i = 0; i < t.size(); ++i) {
    char32_t c = t[i];
    if (c >= 0xD800 && c <= 0xDBFF && i + 1 < t.size()) c = 0x10000 + ((c - 0xD800) << 10) + (t[++i] - 0xDC00);
    if (c < 0x80) out += static_cast<char>(c);
    else if (c < 0x800) out += static_cast<char>(0xC0 | (c >> 6)), out += static_cast<char>(0x80 | (c & 0x3F));
    else if (c < 0x10000)
      out += static_cast<char>(0xE0 | (c >> 12)), out += static_cast<char>(0x80 | ((c >> 6) & 0x3F)),
          out += static_cast<char>(0x80 | (c & 0x3F));
    else
      out += static_cast<char>(0xF0 | (c >> 18)), out += static_cast<char>(0x80 | ((c >> 12) & 0x3F)),
          out += static_cast<char>(0x80 | ((c >> 6) & 0x3F)), out += static_cast<char>(0x80 | (c & 0x3F));
  }
  return out;
}



bool HaveDevFull() {
  std::FILE* f = std::fopen("/dev/full", "wb");
  if (!f) return false;
  const bool failsWrites = std::fputc('x', f) != EOF && std::fflush(f) != 0;
  std::fclose(f);
  return failsWrites;
}




namespace {
// qpdf converts real numbers through the C library, which reads "7.75" as 7 under a
// comma-decimal locale; the suite runs under one, so numbers are parsed here instead.
double Number(QPDFObjectHandle obj) {
  if (obj.isInteger()) return static_cast<double>(obj.getIntValue());
  const std::string text = obj.getRealValue();
  double v = 0;
  std::from_chars(text.data(), text.data() + text.size(), v);
  return v;
}
}  // namespace

struct PdfFile::Impl {
  QPDF pdf;
  std::vector<QPDFPageObjectHelper> pages;
};

PdfFile::PdfFile(const fs::path& path) : impl_(std::make_unique<Impl>()) {
  impl_->pdf.processFile(path.string().c_str());
  impl_->pages = QPDFPageDocumentHelper(impl_->pdf).getAllPages();
}

PdfFile::~PdfFile() = default;

int PdfFile::pageCount() const { return static_cast<int>(impl_->pages.size()); }

std::map<std::string, std::string> PdfFile::viewerPreferences() const {
  std::map<std::string, std::string> entries;
  QPDFObjectHandle preferences = impl_->pdf.getRoot().getKey("/ViewerPreferences");
  if (!preferences.isDictionary()) return entries;
  for (const std::string& key : preferences.getKeys()) {
    entries[key] = preferences.getKey(key).unparse();
  }
  return entries;
}

std::array<double, 4> PdfFile::mediaBox(int page) const {
  QPDFObjectHandle box = impl_->pages.at(page).getAttribute("/MediaBox", false);
  std::array<double, 4> out{};
  for (int i = 0; i < 4; ++i) out[i] = Number(box.getArrayItem(i));
  return out;
}

namespace {

class OpCollector : public QPDFObjectHandle::ParserCallbacks {
 public:
  std::vector<ContentOp> ops;
  void handleObject(QPDFObjectHandle obj) override {
    if (obj.isOperator()) {
      current_.op = obj.getOperatorValue();
      ops.push_back(std::move(current_));
      current_ = {};
    } else if (obj.isNumber()) {
      current_.numbers.push_back(Number(obj));
    } else if (obj.isName()) {
      current_.names.push_back(obj.getName().substr(1));
    } else if (obj.isString()) {
      current_.strings.push_back(obj.getStringValue());
    }
  }
  void handleEOF() override {}

 private:
  ContentOp current_;
};

}  // namespace

std::vector<ContentOp> PdfFile::ops(int page) const {
  OpCollector c;
  impl_->pages.at(page).parseContents(&c);
  return c.ops;
}

std::vector<TextRun> PdfFile::textRuns(int page) const {
  QPDFObjectHandle fonts = impl_->pages.at(page).getAttribute("/Resources", false).getKey("/Font");
  std::vector<TextRun> runs;
  TextRun state;
  for (const ContentOp& op : ops(page)) {
    if (op.op == "BT") {
      state.x = state.y = 0;
    } else if (op.op == "Tf" && !op.names.empty() && !op.numbers.empty()) {
      QPDFObjectHandle f = fonts.getKey("/" + op.names[0]);
      state.font = f.isDictionary() ? f.getKey("/BaseFont").getName().substr(1) : op.names[0];
      state.size = op.numbers[0];
    } else if (op.op == "Td" && op.numbers.size() == 2) {
      state.x += op.numbers[0];
      state.y += op.numbers[1];
    } else if (op.op == "Tj" && !op.strings.empty()) {
      TextRun r = state;
      r.bytes = op.strings[0];
      runs.push_back(r);
    }
  }
  return runs;
}

std::vector<ImagePlacement> PdfFile::images(int page) const {
  QPDFObjectHandle xobjects =
      impl_->pages.at(page).getAttribute("/Resources", false).getKey("/XObject");
  std::vector<ImagePlacement> out;
  std::vector<double> cm;
  for (const ContentOp& op : ops(page)) {
    if (op.op == "cm" && op.numbers.size() == 6) cm = op.numbers;
    if (op.op == "Do" && !op.names.empty() && cm.size() == 6) {
      ImagePlacement p;
      p.objectId = xobjects.getKey("/" + op.names[0]).getObjectID();
      p.width = cm[0];
      p.height = cm[3];
      p.x = cm[4];
      p.y = cm[5];
      out.push_back(p);
    }
  }
  return out;
}

std::vector<ImageInfo> PdfFile::imageObjects() const {
  std::vector<ImageInfo> out;
  for (QPDFObjectHandle obj : impl_->pdf.getAllObjects()) {
    if (!obj.isStream()) continue;
    QPDFObjectHandle d = obj.getDict();
    if (!d.getKey("/Subtype").isNameAndEquals("/Image")) continue;
    ImageInfo info;
    info.objectId = obj.getObjectID();
    info.width = d.getKey("/Width").getIntValueAsInt();
    info.height = d.getKey("/Height").getIntValueAsInt();
    info.bitsPerComponent = d.getKey("/BitsPerComponent").getIntValueAsInt();
    if (d.getKey("/ColorSpace").isName()) info.colorSpace = d.getKey("/ColorSpace").getName();
    QPDFObjectHandle f = d.getKey("/Filter");
    if (f.isName()) info.filter = f.getName();
    else if (f.isArray() && f.getArrayNItems() > 0) info.filter = f.getArrayItem(0).getName();
    out.push_back(info);
  }
  return out;
}

std::vector<ContentStreamInfo> PdfFile::contentStreams(int page) const {
  std::vector<ContentStreamInfo> out;
  for (QPDFObjectHandle stream : impl_->pages.at(page).getPageContents()) {
    ContentStreamInfo info;
    info.objectId = stream.getObjectID();
    QPDFObjectHandle f = stream.getDict().getKey("/Filter");
    if (f.isName()) info.filter = f.getName();
    else if (f.isArray() && f.getArrayNItems() > 0) info.filter = f.getArrayItem(0).getName();
    out.push_back(info);
  }
  return out;
}

}  // namespace w2test
