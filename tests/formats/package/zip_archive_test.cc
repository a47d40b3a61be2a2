// The zip index: every entry's name read whole, however long, and every entry found again,
// whether its directory record lies inside one read of the file or across several. A part's
// faults end the same way whichever inflater the build has (ISA-L or zlib): at the same
// call, with the same error, and never with more bytes than the part declares.
#include "formats/package/zip_archive.h"

#include <gtest/gtest.h>

#include <memory>
#include <span>
#include <string>

#include "formats/byte_source.h"
#include "formats/package/zip_builder.h"

namespace {

using w2forms::formats::MemorySource;
using w2forms::formats::package::PackageErrorCode;
using w2forms::formats::package::PackageLimits;
using w2forms::formats::package::ZipArchive;
using w2test::RawPart;

std::unique_ptr<MemorySource> Source(const std::string& zip) {
  return std::make_unique<MemorySource>(
      std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(zip.data()), zip.size()));
}

std::string ReadPart(ZipArchive& archive, const std::string& name) {
  const auto* entry = archive.Find(name);
  if (!entry) return "<not found>";
  auto reader = archive.Open(*entry);
  if (!reader) return "<not opened>";
  std::string out;
  char buffer[4096];
  for (long n; (n = reader->Read(buffer, sizeof buffer)) > 0;) out.append(buffer, static_cast<size_t>(n));
  return reader->Finish() ? "<damaged>" : out;
}

TEST(ZipArchive, NamesOfEveryLengthAreIndexedWhole) {
  // The names around the first buffer's size, one of several pages, the longest a
  // directory record holds, and enough short ones for the directory to span many reads.
  w2test::Parts parts;
  for (const size_t length : {1u, 255u, 256u, 257u, 9000u, 65535u}) {
    std::string name(length, 'n');
    name.back() = static_cast<char>('a' + length % 26);
    parts[name] = "part of " + std::to_string(length);
  }
  for (int i = 0; i < 500; ++i) parts["xl/worksheets/sheet" + std::to_string(i) + ".xml"] = std::to_string(i);
  const std::string zip = w2test::BuildZip(parts);
  auto archive = ZipArchive::Open(Source(zip), PackageLimits{});
  ASSERT_TRUE(archive);
  for (const auto& [name, content] : parts) {
    SCOPED_TRACE(name.size());
    EXPECT_EQ(ReadPart(*archive, name), content);
  }
  // A prefix of a long name is not that name.
  EXPECT_EQ(archive->Find(std::string(256, 'n')), nullptr);
}

// A file whose bytes from `bad` to `end` cannot be read.
class FailingSource final : public w2forms::formats::ByteSource {
 public:
  FailingSource(const std::string& bytes, uint64_t bad, uint64_t end) : bytes_(bytes), bad_(bad), end_(end) {}
  uint64_t size() const override { return bytes_.size(); }
  std::optional<size_t> ReadAt(uint64_t offset, void* buffer, size_t count) override {
    if (count > 0 && offset < end_ && offset + count > bad_) return std::nullopt;
    return MemorySource(std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(bytes_.data()),
                                                 bytes_.size()))
        .ReadAt(offset, buffer, count);
  }

 private:
  const std::string& bytes_;
  uint64_t bad_, end_;
};

// How reading a part in reads of `step` bytes ended: "whole" when every read and Finish
// passed and the bytes are the part's content, else the call that failed and its error.
// With `unreadable`, the file cannot be read from the middle of the part's stored bytes on.
std::string ReadInSteps(const RawPart& part, size_t step, std::string* got, bool unreadable = false) {
  const std::string zip = w2test::BuildZip({{"other.xml", "<other/>"}}, &part);
  // From a few bytes into the part's second 16 KB on; minizip looks for the directory's end
  // in the last 64 KB of the file, which must stay readable.
  const std::string stored = part.data ? *part.data : w2test::RawDeflate(part.content);
  const size_t at = zip.find(stored), bad = at + (16 << 10) + 5;
  if (unreadable && (at == std::string::npos || zip.size() < bad + (80 << 10))) return "no such file";
  auto archive = unreadable ? ZipArchive::Open(std::make_unique<FailingSource>(zip, bad, bad + 100), PackageLimits{})
                            : ZipArchive::Open(Source(zip), PackageLimits{});
  if (!archive) return "archive not opened";
  auto reader = archive->Open(*archive->Find(part.name));
  if (!reader) return "part not opened";
  std::string buffer(step, '\0');
  for (long n; (n = reader->Read(buffer.data(), step)) != 0;) {
    if (n < 0) return "read: " + std::string(reader->error().code == PackageErrorCode::DamagedPart ? "damaged" : "other");
    if (static_cast<size_t>(n) > step) return "read past its buffer";
    got->append(buffer, 0, static_cast<size_t>(n));
    if (got->size() > part.declaredSize) return "read past the declared size";
  }
  const auto finished = reader->Finish();
  if (finished) {
    if (finished->code != PackageErrorCode::DamagedPart || finished->part != part.name) return "finish: other";
    return "finish: damaged";
  }
  return *got == part.content ? "whole" : "wrong bytes";
}

TEST(ZipArchive, APartsFaultEndsItTheSameWayInReadsOfEverySize) {
  // Rows of a few hundred kilobytes inflate over several deflate blocks and many output
  // chunks, with back-references across every read's boundary.
  std::string rows;
  for (int i = 0; i < 6000; ++i)
    rows += "<row r=\"" + std::to_string(i) + "\"><c><v>" + std::to_string(i * 7919 % 100003) + "</v></c></row>";
  const std::string deflated = w2test::RawDeflate(rows);
  // A reserved block type (BFINAL 1, BTYPE 11) after every row has been inflated.
  const std::string badBlockLate = w2test::RawDeflate(rows, /*final=*/false) + "\x07";
  // A fixed-code block whose first symbol copies from before the part's start.
  const std::string lookBackBeforeStart("\x03\x02\x00\x00", 4);
  const std::string cut = deflated.substr(0, deflated.size() / 2);
  const uint64_t size = rows.size();
  const struct {
    const char* name;
    RawPart part;
    const char* outcome;
  } cases[] = {
      {"sound", {"p.xml", rows, size}, "whole"},
      {"empty", {"p.xml", "", 0}, "whole"},
      {"stored", {"p.xml", rows, size, std::nullopt, /*stored=*/true}, "whole"},
      {"wrong CRC", {"p.xml", rows, size, std::nullopt, false, 0x80}, "finish: damaged"},
      {"stored, wrong CRC", {"p.xml", rows, size, std::nullopt, true, 1}, "finish: damaged"},
      {"ends before its declared size", {"p.xml", rows, size + 1}, "finish: damaged"},
      {"runs past its declared size", {"p.xml", rows, size - 1}, "finish: damaged"},
      {"declared empty, inflates to rows", {"p.xml", rows, 0}, "finish: damaged"},
      {"cut inside the stream", {"p.xml", rows, size, cut}, "read: damaged"},
      {"damaged block late", {"p.xml", rows, size, badBlockLate}, "read: damaged"},
      {"look-back before the start", {"p.xml", "abc", 3, lookBackBeforeStart}, "read: damaged"},
      {"no bytes at all", {"p.xml", rows, size, std::string()}, "read: damaged"},
  };
  for (const auto& c : cases) {
    for (const size_t step : {size_t{1}, size_t{4093}, size_t{128} << 10, size_t{4} << 20}) {
      SCOPED_TRACE(std::string(c.name) + ", reads of " + std::to_string(step));
      std::string got;
      EXPECT_EQ(ReadInSteps(c.part, step, &got), c.outcome);
      // What was given before the fault is the part's own beginning.
      EXPECT_EQ(got, c.part.content.substr(0, got.size()));
    }
  }
  // A file that cannot be read inside the part's deflated bytes (a failing disk); digits
  // that deflate to some 200 KB, so that the fault lies well before the directory.
  std::string digits;
  for (uint32_t x = 1; digits.size() < 400000;) digits += std::to_string(x = x * 1103515245u + 12345u);
  for (const size_t step : {size_t{4093}, size_t{128} << 10}) {
    SCOPED_TRACE("unreadable, reads of " + std::to_string(step));
    std::string got;
    EXPECT_EQ(ReadInSteps({"p.xml", digits, digits.size()}, step, &got, /*unreadable=*/true), "read: damaged");
    EXPECT_EQ(got, digits.substr(0, got.size()));
  }
}

}  // namespace
