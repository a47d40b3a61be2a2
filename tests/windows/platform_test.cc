// What the DLL takes from Windows itself: files by their UTF-16 path (names no ANSI code page
// holds), backgrounds decoded by GDI+, and the ANSI code page's own conversion of drawn text.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "formats/text/code_page_1252.h"
#include "import/employees_records.h"
#include "support/test_support.h"
#include "windows/w2forms_dll.h"
#include "windows/windows_support.h"

namespace {

using w2win::Dll;
using w2win::Message;
using w2win::TempFolder;
namespace fs = std::filesystem;

// "Zoë 中文": ë is in Windows-1252, 中 and 文 are not; "Ł" is not either.
const std::wstring Folder = L"Zo\u00EB \u4E2D\u6587";
const std::wstring Name = L"W-2 \u0141 \u4E2D";

std::set<std::wstring> Listing(const fs::path& folder) {
  std::set<std::wstring> names;
  for (const auto& entry : fs::directory_iterator(folder)) names.insert(entry.path().filename().wstring());
  return names;
}

TEST(UnicodePaths, WorkbookAssetsAndOutputsOutsideTheAnsiCodePage) {
  TempFolder temp;
  const fs::path dir = temp / Folder;
  fs::create_directories(dir);
  w2test::WriteTestAssets(dir);
  for (const std::wstring ext : {L".xlsx", L".xls"}) {
    SCOPED_TRACE(w2win::Utf8(ext));
    const fs::path book = dir / (Name + ext);
    fs::copy_file(w2win::SourceFile("tests/data/import/w2_import" + w2win::Utf8(ext)), book,
                  fs::copy_options::overwrite_existing);
    Message m;
    EXPECT_EQ(Dll().sheetCount(book.c_str(), m.chars, m.Chars), 3) << w2win::Utf8(m.text());
    wchar_t sheet[64] = {0};
    EXPECT_EQ(Dll().sheetName(book.c_str(), 2, sheet, 64, m.chars, m.Chars), 1);
    EXPECT_STREQ(sheet, L"Zweigstelle K\u00F6ln");
    const fs::path packed = dir / (Name + L".w2p");
    int32_t records = -1, blanks = -1;
    EXPECT_EQ(Dll().importToPackedFile(book.c_str(), 0, packed.c_str(), &records, &blanks,
                                       m.chars, m.Chars), 1)
        << w2win::Utf8(m.text());
    EXPECT_EQ(records, 5);
    EXPECT_EQ(w2test::ReadFile(packed), w2test::EmployeesFile());
  }
  const fs::path pdf = dir / (Name + L".pdf");
  Message m;
  ASSERT_EQ(Dll().createPdf(pdf.c_str(), dir.c_str(), L"Ann\x1F", 0, m.chars, m.Chars), 0)
      << w2win::Utf8(m.text());
  EXPECT_EQ(w2win::PdfPageCount(w2test::ReadFile(pdf)), 2);
  // Every file is exactly where it was named; nothing landed under a substitute name.
  const std::set<std::wstring> expected = {L"W2-CopyB.bmp", L"W2-CopyC.bmp", L"W2-Copy2.bmp",
                                           Name + L".xlsx", Name + L".xls", Name + L".w2p",
                                           Name + L".pdf"};
  EXPECT_EQ(Listing(dir), expected);
}

TEST(UnicodePaths, PdfThatCannotBeOpenedGivesLibHarusFileStatus) {
  TempFolder temp;
  w2test::WriteTestAssets(temp.path());
  const fs::path pdf = temp / Folder / (Name + L".pdf");  // the folder does not exist
  Message m;
  EXPECT_EQ(Dll().createPdf(pdf.c_str(), temp.path().c_str(), L"\x1F", 0, m.chars, m.Chars), 20);
  EXPECT_EQ(m.text(), L"LibHaru could not save the PDF (status 0x1017). The folder does not exist.");
  EXPECT_EQ(Listing(temp.path()).size(), 3u);
}

// A 1-bit BMP of w x h pixels with a two-colour palette; index(x, y) is 0 or 1.
std::string MakeBmp1(int w, int h, uint32_t colour0, uint32_t colour1,
                     const std::function<int(int x, int y)>& index) {
  const auto put32 = [](std::string& s, uint32_t v) {
    for (int i = 0; i < 4; ++i) s += static_cast<char>((v >> (8 * i)) & 0xFF);
  };
  const uint32_t stride = (static_cast<uint32_t>(w) + 31) / 32 * 4;
  std::string s = "BM";
  put32(s, 62 + stride * h), put32(s, 0), put32(s, 62);
  put32(s, 40), put32(s, w), put32(s, h), put32(s, 1 | (1 << 16));  // planes 1, 1 bit
  put32(s, 0), put32(s, stride * h), put32(s, 2835), put32(s, 2835), put32(s, 2), put32(s, 2);
  put32(s, colour0), put32(s, colour1);  // palette entries: blue, green, red, 0
  for (int y = h - 1; y >= 0; --y) {
    std::string row(stride, '\0');
    for (int x = 0; x < w; ++x) {
      if (index(x, y)) row[x / 8] = static_cast<char>(row[x / 8] | (0x80 >> (x % 8)));
    }
    s += row;
  }
  return s;
}

// The image streams of a PDF, in the order the backgrounds were loaded (B, C, 2).
std::vector<std::string> Images(const fs::path& pdf) {
  std::vector<std::string> images;
  for (const w2win::PdfStream& s : w2win::PdfStreams(w2test::ReadFile(pdf))) {
    if (s.dictionary.find("/Subtype /Image") != std::string::npos) images.push_back(s.data);
  }
  return images;
}

TEST(GdiplusBackgrounds, PixelsBecomeBlackOrWhiteByTheirColour) {
  // Each column's colour (0xRRGGBB) and whether the threshold makes it white: strictly
  // brighter than 128 on average, the remainder dropped.
  const struct {
    uint32_t rgb;
    bool white;
  } columns[] = {{0x808080, false}, {0x818181, true},  {0x5564C8, false},  // (85+100+200)/3 = 128
                 {0xFFFFFF, true},  {0x000000, false}, {0x828180, true},  // (128+129+130)/3 = 129
                 {0xFF0000, false}, {0x00FFFF, true},  {0x7F8080, false}, {0xFFFF00, true}};
  const int w = 10, h = 3;
  TempFolder temp;
  const fs::path dir = temp / Folder;
  fs::create_directories(dir);
  const auto colour = [&](int x, int) { return columns[x].rgb; };
  const auto bw = [&](int x, int) -> uint32_t { return columns[x].white ? 0xFFFFFF : 0x000000; };
  w2test::WriteFile(dir / L"W2-CopyB.bmp", w2test::MakeBmp24(w, h, colour));
  w2test::WriteFile(dir / L"W2-CopyC.bmp", w2test::MakeBmp24(w, h, bw));
  // Index 0 is white and index 1 black: the colour decides, not the index.
  w2test::WriteFile(dir / L"W2-Copy2.bmp", MakeBmp1(w, h, 0xFFFFFF, 0x000000, [&](int x, int) {
                      return columns[x].white ? 0 : 1;
                    }));
  const fs::path pdf = dir / L"w2.pdf";
  Message m;
  ASSERT_EQ(Dll().createPdf(pdf.c_str(), dir.c_str(), L"\x1F", 0, m.chars, m.Chars), 0)
      << w2win::Utf8(m.text());
  const std::vector<std::string> images = Images(pdf);
  ASSERT_EQ(images.size(), 3u);
  EXPECT_EQ(images[0], images[1]);  // the colours came out as the pure black and white
  EXPECT_EQ(images[2], images[1]);

  // The comparison sees a difference: all white is another image.
  w2test::WriteFile(dir / L"W2-CopyC.bmp", w2test::MakeBmp24(w, h, [](int, int) { return 0xFFFFFFu; }));
  ASSERT_EQ(Dll().createPdf(pdf.c_str(), dir.c_str(), L"\x1F", 0, m.chars, m.Chars), 0);
  const std::vector<std::string> again = Images(pdf);
  ASSERT_EQ(again.size(), 3u);
  EXPECT_EQ(again[0], images[0]);
  EXPECT_NE(again[1], images[1]);
}

TEST(GdiplusBackgrounds, FilesGdiplusCannotDecodeAreReported) {
  TempFolder temp;
  w2test::WriteTestAssets(temp.path());
  w2test::WriteFile(temp / L"W2-Copy2.bmp", "BM not a bitmap");
  Message m;
  EXPECT_EQ(Dll().createPdf((temp / L"w2.pdf").c_str(), temp.path().c_str(), L"\x1F", 0, m.chars,
                            m.Chars), 21);
  EXPECT_EQ(m.text(), L"One or more W-2 background images could not be loaded.");
}

// The ANSI code page's bytes of a text, as the system converts it (best fit on).
std::string SystemAnsi(const std::wstring& text) {
  char ansi[256] = {0};
  const int n = WideCharToMultiByte(CP_ACP, 0, text.c_str(), -1, ansi, sizeof ansi, nullptr, nullptr);
  return n > 1 ? std::string(ansi, static_cast<size_t>(n - 1)) : std::string();
}

// The first characters whose system best fit differs from the portable table that the POSIX
// build uses in its place.
std::wstring WhereTheTablesDiffer(size_t wanted) {
  std::wstring found;
  int differing = 0;
  for (wchar_t c = 0x100; c < 0xD800; ++c) {
    const std::u16string one(1, static_cast<char16_t>(c));
    if (SystemAnsi(std::wstring(1, c)) != w2forms::formats::text::Utf16ToCp1252(one)) {
      ++differing;
      if (found.size() < wanted) found += c;
    }
  }
  std::printf("characters below U+D800 converted otherwise than by the portable table: %d\n",
              differing);
  return found;
}

// The bytes libHaru draws for a text are the ANSI code page's, converted by the system with
// its best fit: the platform's answer, where it differs from our own table too.
TEST(AnsiCodePage, TextOutsideItIsConvertedByThePlatform) {
  ASSERT_EQ(GetACP(), 1252u) << "the tests run with the ANSI code page pinned to 1252";
  const std::wstring differing = WhereTheTablesDiffer(3);
  ASSERT_FALSE(differing.empty());
  const std::wstring employer = L"\u0141\u00F3d\u017A \u4E2D " + differing + L" Tools";
  const std::string ansi = SystemAnsi(employer);
  ASSERT_EQ(ansi.size(), employer.size());  // one byte a character
  const std::u16string employer16(employer.begin(), employer.end());
  ASSERT_NE(ansi, w2forms::formats::text::Utf16ToCp1252(employer16));

  TempFolder temp;
  w2test::WriteTestAssets(temp.path());
  std::wstring record;
  for (int field = 0; field < 60; ++field) record += (field ? L"\x1F" : L"") + std::wstring(field == 3 ? employer : L"");
  const fs::path pdf = temp / L"w2.pdf";
  Message m;
  ASSERT_EQ(Dll().createPdf(pdf.c_str(), temp.path().c_str(), record.c_str(), 0, m.chars, m.Chars), 0);
  int found = 0;
  const std::string shown = "(" + w2win::PdfEscaped(ansi) + ")";
  for (const w2win::PdfStream& s : w2win::PdfStreams(w2test::ReadFile(pdf))) {
    if (s.data.find(shown) != std::string::npos) ++found;
  }
  EXPECT_GE(found, 2) << "the employer's name on both pages, as " << shown;
}

// A character beyond the Basic Multilingual Plane is one character, so one substitute byte,
// as the portable table gives it on POSIX; unpaired surrogates are one each too.
TEST(AnsiCodePage, ACharacterBeyondTheBmpIsOneSubstitute) {
  TempFolder temp;
  w2test::WriteTestAssets(temp.path());
  const std::u16string employer = u"Zo\U0001F600 \U00020000\U0001F600 Tools \xD800" u"a";
  const std::string expected = w2forms::formats::text::Utf16ToCp1252(employer);
  ASSERT_EQ(expected, "Zo? ?? Tools ?a");
  std::wstring record;
  for (int field = 0; field < 60; ++field)
    record += (field ? L"\x1F" : L"") + (field == 3 ? std::wstring(employer.begin(), employer.end())
                                                    : std::wstring());
  const fs::path pdf = temp / L"w2.pdf";
  Message m;
  ASSERT_EQ(Dll().createPdf(pdf.c_str(), temp.path().c_str(), record.c_str(), 0, m.chars, m.Chars), 0);
  int found = 0;
  for (const w2win::PdfStream& s : w2win::PdfStreams(w2test::ReadFile(pdf))) {
    if (s.data.find("(" + w2win::PdfEscaped(expected) + ")") != std::string::npos) ++found;
  }
  EXPECT_GE(found, 2) << "the employer's name on both pages, as " << expected;
}

}  // namespace
