// The packed record file writer: bytes on disk, and write and close failures.
#include "record/packed_file_writer.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "support/test_support.h"

namespace w2forms {
namespace {

using w2test::ReadFile;
using w2test::TempDir;

std::u16string PathOf(const std::filesystem::path& p) { return w2test::U16(p.string()); }

// The file as the writer must lay it out, built from the format's rules alone.
std::string Joined(const std::vector<std::vector<std::string>>& records) {
  std::string out;
  for (size_t r = 0; r < records.size(); ++r) {
    if (r > 0) out += '\x1E';
    for (int f = 0; f < W2FieldCount; ++f) {
      if (f > 0) out += '\x1F';
      if (f < static_cast<int>(records[r].size())) out += records[r][f];
    }
  }
  return out;
}

TEST(PackedFileWriter, WritesUtf8RecordsWithSeparatorsAndNothingElse) {
  TempDir dir;
  W2Record first, second;
  first[0] = u"1";
  first[1] = u"123-45-6789";
  first[3] = u"Caf\u00E9 \u20AC \U0001F600";  // two-, three- and four-byte UTF-8
  first[59] = u"last";
  second[2] = u"a\tb\r\nc";  // control characters other than the separators are data
  second[4] = std::u16string(u"x") + char16_t{0xD800} + u"y";  // an unpaired surrogate
  second[59] = u"end";
  {
    auto writer = PackedFileWriter::Create(PathOf(dir / "out.txt"));
    ASSERT_TRUE(writer);
    EXPECT_TRUE(writer->Add(first));
    EXPECT_TRUE(writer->Add(second));
    EXPECT_EQ(writer->recordCount(), 2);
    EXPECT_TRUE(writer->Close());
  }
  std::vector<std::string> f1(60), f2(60);
  f1[0] = "1";
  f1[1] = "123-45-6789";
  f1[3] = "Caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80";
  f1[59] = "last";
  f2[2] = "a\tb\r\nc";
  f2[4] = "x\xEF\xBF\xBDy";  // U+FFFD
  f2[59] = "end";
  const std::string bytes = ReadFile(dir / "out.txt");
  EXPECT_EQ(bytes, Joined({f1, f2}));
  EXPECT_EQ(bytes.substr(0, 3), "1\x1F" "1");  // no byte-order mark before the first field
  EXPECT_EQ(bytes.substr(bytes.size() - 4), "\x1F" "end");  // nothing after the last field
}

TEST(PackedFileWriter, NoRecordGivesAnEmptyFileAndReplacesOldContent) {
  TempDir dir;
  w2test::WriteFile(dir / "out.txt", "old content that must go");
  auto writer = PackedFileWriter::Create(PathOf(dir / "out.txt"));
  ASSERT_TRUE(writer);
  EXPECT_TRUE(writer->Close());
  EXPECT_EQ(ReadFile(dir / "out.txt"), "");
}

TEST(PackedFileWriter, EmptyRecordIsFiftyNineFieldSeparators) {
  TempDir dir;
  auto writer = PackedFileWriter::Create(PathOf(dir / "out.txt"));
  ASSERT_TRUE(writer);
  EXPECT_TRUE(writer->Add(W2Record{}));
  EXPECT_TRUE(writer->Add(W2Record{}));
  EXPECT_TRUE(writer->Close());
  EXPECT_EQ(ReadFile(dir / "out.txt"), std::string(59, '\x1F') + '\x1E' + std::string(59, '\x1F'));
}

TEST(PackedFileWriter, FileThatCannotBeCreated) {
  TempDir dir;
  EXPECT_FALSE(PackedFileWriter::Create(PathOf(dir / "no such folder" / "out.txt")));
  EXPECT_FALSE(PackedFileWriter::Create(PathOf(dir.path())));  // a folder
  // An unpaired surrogate names no file.
  EXPECT_FALSE(PackedFileWriter::Create(PathOf(dir.path()) + u"/a" + char16_t{0xDC00}));
  EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
}

TEST(PackedFileWriter, FullDiskFailsAtClose) {
  if (!w2test::HaveDevFull()) GTEST_SKIP() << "no /dev/full";
  auto writer = PackedFileWriter::Create(u"/dev/full");
  ASSERT_TRUE(writer);
  W2Record record;
  record[0] = u"short";
  // A small record sits in the stream's buffer: the fault fires when it is flushed.
  EXPECT_TRUE(writer->Add(record));
  EXPECT_FALSE(writer->Close());
}

TEST(PackedFileWriter, FullDiskFailsAtWriteAndStaysFailed) {
  if (!w2test::HaveDevFull()) GTEST_SKIP() << "no /dev/full";
  auto writer = PackedFileWriter::Create(u"/dev/full");
  ASSERT_TRUE(writer);
  W2Record big;
  big[3] = std::u16string(1 << 20, u'x');  // larger than any stream buffer
  EXPECT_FALSE(writer->Add(big));
  EXPECT_EQ(writer->recordCount(), 0);
  EXPECT_FALSE(writer->Add(W2Record{}));  // a later record cannot make the file whole
  EXPECT_FALSE(writer->Close());
}

}  // namespace
}  // namespace w2forms
