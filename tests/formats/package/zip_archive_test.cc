// The zip index: every entry's name read whole, however long, and every entry found again,
// whether its directory record lies inside one read of the file or across several.
#include "formats/package/zip_archive.h"

#include <gtest/gtest.h>

#include <memory>
#include <span>
#include <string>

#include "formats/byte_source.h"
#include "formats/package/zip_builder.h"

namespace {

using w2forms::formats::MemorySource;
using w2forms::formats::package::PackageLimits;
using w2forms::formats::package::ZipArchive;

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
  auto archive = ZipArchive::Open(std::make_unique<MemorySource>(std::span<const uint8_t>(
                                      reinterpret_cast<const uint8_t*>(zip.data()), zip.size())),
                                  PackageLimits{});
  ASSERT_TRUE(archive);
  for (const auto& [name, content] : parts) {
    SCOPED_TRACE(name.size());
    EXPECT_EQ(ReadPart(*archive, name), content);
  }
  // A prefix of a long name is not that name.
  EXPECT_EQ(archive->Find(std::string(256, 'n')), nullptr);
}

}  // namespace
