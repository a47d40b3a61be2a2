// What only POSIX systems have: a FIFO named where a file is expected, refused at once instead
// of waiting for a writer; file permissions kept when an output replaces a file.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <future>
#include <vector>

#include "platform/files.h"
#include "support/test_support.h"
#include "w2forms.h"

namespace {

// Runs call, which opens the FIFO at path, and fails the test if it is still waiting after
// 20 s; then it opens the FIFO's other end so that the call can end.
template <class Call>
auto WithoutWaiting(const std::string& path, Call call) {
  auto result = std::async(std::launch::async, call);
  if (result.wait_for(std::chrono::seconds(20)) != std::future_status::ready) {
    ADD_FAILURE() << "the call waited on the FIFO";
    const int fd = open(path.c_str(), O_WRONLY | O_NONBLOCK);
    result.wait();
    if (fd >= 0) close(fd);
  }
  return result.get();
}

TEST(Fifo, ReadWholeFileRefusesItAtOnce) {
  w2test::TempDir dir;
  const std::string fifo = (dir / "pipe").string();
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  const auto bytes = WithoutWaiting(fifo, [&] {
    return w2forms::platform::ReadWholeFile(w2test::U16(fifo), 1 << 20);
  });
  ASSERT_FALSE(bytes);
  EXPECT_EQ(bytes.error(), w2forms::platform::FileError::CannotOpen);
}

TEST(Fifo, AWorkbookThatIsAFifoFailsAtOnce) {
  for (const char* ext : {".xls", ".xlsx"}) {
    SCOPED_TRACE(ext);
    w2test::TempDir dir;
    const std::string fifo = (dir / (std::string("pipe") + ext)).string();
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const std::u16string path = w2test::U16(fifo);
    w2_char16 msg[200] = {};
    EXPECT_EQ(WithoutWaiting(fifo, [&] { return W2ExcelSheetCount(path.c_str(), msg, 200); }), -1);
    EXPECT_EQ(w2test::Utf8(std::u16string(msg)),
              "Excel could not open the workbook. The file could not be opened.");
  }
}

TEST(ReplacementFile, KeepsThePermissionsOfTheFileItReplaces) {
  w2test::TempDir dir;
  const std::filesystem::path target = dir / "private.pdf";
  w2test::WriteFile(target, "old");
  ASSERT_EQ(chmod(target.c_str(), 0600), 0);
  auto file = w2forms::platform::ReplacementFile::Create(w2test::U16(target.string()));
  ASSERT_TRUE(file);
  EXPECT_TRUE(file->Write("new", 3));
  EXPECT_EQ(file->Commit(), std::nullopt);
  struct stat st {};
  ASSERT_EQ(stat(target.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0600u);
  EXPECT_EQ(w2test::ReadFile(target), "new");
}

// Files committed together, each made only when its bytes first go out: each lands whole,
// and one whose folder went away meanwhile fails as a file that could not be created,
// leaving its old target as it was and no file of its own behind.
TEST(ReplacementFile, CommitAllPutsEachFileInPlaceOrLeavesItsTargetAsItWas) {
  using w2forms::platform::ReplacementFile;
  namespace fs = std::filesystem;
  w2test::TempDir dir;
  fs::create_directory(dir / "a");
  fs::create_directory(dir / "b");
  w2test::WriteFile(dir / "a" / "old.pdf", "old");
  w2test::WriteFile(dir / "b" / "kept.pdf", "kept");
  const fs::path targets[] = {dir / "a" / "old.pdf", dir / "a" / "new.pdf", dir / "b" / "kept.pdf"};
  const std::string big(100'000, 'x');  // more than the buffer: made at that write
  const std::string texts[] = {"new", big, "lost"};
  std::vector<ReplacementFile> files;
  for (int i = 0; i < 3; ++i) {
    auto file = ReplacementFile::Create(w2test::U16(targets[i].string()), {}, ReplacementFile::Open::Later);
    ASSERT_TRUE(file);
    files.push_back(std::move(file.value()));
    EXPECT_TRUE(files.back().Write(texts[i].data(), texts[i].size()));
  }
  const auto count = [](const fs::path& folder) {
    return std::distance(fs::directory_iterator(folder), fs::directory_iterator());
  };
  EXPECT_EQ(count(dir / "b"), 1);  // nothing made yet for a file still in its buffer
  fs::rename(dir / "b", dir / "moved");

  std::vector<ReplacementFile*> batch;
  for (ReplacementFile& f : files) batch.push_back(&f);
  const auto outcomes = ReplacementFile::CommitAll(batch);
  ASSERT_EQ(outcomes.size(), 3u);
  EXPECT_EQ(outcomes[0], std::nullopt);
  EXPECT_EQ(outcomes[1], std::nullopt);
  ASSERT_TRUE(outcomes[2]);
  EXPECT_EQ(outcomes[2]->step, w2forms::platform::WriteFailure::Step::Create);
  EXPECT_EQ(outcomes[2]->reason, w2forms::platform::SystemReason::FolderMissing);
  EXPECT_EQ(w2test::ReadFile(targets[0]), "new");
  EXPECT_EQ(w2test::ReadFile(targets[1]), big);
  EXPECT_EQ(w2test::ReadFile(dir / "moved" / "kept.pdf"), "kept");
  files.clear();
  EXPECT_EQ(count(dir / "a"), 2);
  EXPECT_EQ(count(dir / "moved"), 1);
}

}  // namespace

namespace links {

using w2forms::platform::ReplacementFile;
using w2forms::platform::SystemReason;

// The uid of a user other than the one running the tests, for links planted by someone else.
constexpr uid_t OtherUser = 65534;  // nobody

std::optional<SystemReason> ReplaceThrough(const std::filesystem::path& path) {
  auto file = ReplacementFile::Create(w2test::U16(path.string()));
  if (!file) return file.error().reason;
  EXPECT_TRUE(file->Write("new", 3));
  EXPECT_EQ(file->Commit(), std::nullopt);
  return std::nullopt;
}

// Another user's link in a shared folder such as /tmp is not followed, as the kernel's
// fs.protected_symlinks would have it even where that is switched off; the caller's own, or
// the folder owner's, is.
TEST(ReplacementFile, FollowsALinkInASharedFolderOnlyWhereTheKernelRuleWould) {
  if (geteuid() != 0) GTEST_SKIP() << "needs root, to give a link and a folder to another user";
  const struct {
    const char* name;
    mode_t folderMode;
    uid_t folderOwner, linkOwner;
    bool followed;
  } cases[] = {
      {"another user's link in a sticky shared folder", 01777, 0, OtherUser, false},
      {"the caller's own link there", 01777, 0, 0, true},
      {"the folder owner's link there", 01777, OtherUser, OtherUser, true},
      {"another user's link in a folder that is not sticky", 0777, 0, OtherUser, true},
      {"another user's link in a sticky folder others cannot write", 01755, 0, OtherUser, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    w2test::TempDir dir;
    const std::filesystem::path shared = dir / "shared", victim = dir / "victim";
    w2test::WriteFile(victim, "root's own");
    ASSERT_EQ(mkdir(shared.c_str(), 0700), 0);
    ASSERT_EQ(chown(shared.c_str(), c.folderOwner, 0), 0);
    ASSERT_EQ(chmod(shared.c_str(), c.folderMode), 0);
    const std::filesystem::path link = shared / "w2.pdf";
    ASSERT_EQ(symlink(victim.c_str(), link.c_str()), 0);
    ASSERT_EQ(lchown(link.c_str(), c.linkOwner, 0), 0);
    const auto refused = ReplaceThrough(link);
    EXPECT_EQ(refused, c.followed ? std::nullopt : std::optional(SystemReason::LinkNotTrusted));
    EXPECT_EQ(w2test::ReadFile(victim), c.followed ? "new" : "root's own");
    EXPECT_TRUE(std::filesystem::is_symlink(link));
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(shared), {}), 1);
  }
}

TEST(ReplacementFile, RefusesALinkThatLeadsNowhereOrInALoop) {
  w2test::TempDir dir;
  ASSERT_EQ(symlink("missing.pdf", (dir / "dangling.pdf").c_str()), 0);
  ASSERT_EQ(symlink("loop-b.pdf", (dir / "loop-a.pdf").c_str()), 0);
  ASSERT_EQ(symlink("loop-a.pdf", (dir / "loop-b.pdf").c_str()), 0);
  ASSERT_EQ(symlink("no-folder/w2.pdf", (dir / "no-folder.pdf").c_str()), 0);
  EXPECT_EQ(ReplaceThrough(dir / "dangling.pdf"), SystemReason::LinkDangling);
  EXPECT_EQ(ReplaceThrough(dir / "no-folder.pdf"), SystemReason::LinkDangling);
  EXPECT_EQ(ReplaceThrough(dir / "loop-a.pdf"), SystemReason::LinkLoops);
  // The links stay as they were, and nothing else was made.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 4);
  EXPECT_TRUE(std::filesystem::is_symlink(dir / "dangling.pdf"));
  EXPECT_FALSE(std::filesystem::exists(dir / "missing.pdf"));
}

TEST(ReplacementFile, IsReadableByItsOwnerOnlyUntilItReplacesTheTarget) {
  const struct {
    const char* name;
    bool existing;
    mode_t mode;  // of the old target, or the umask for a new one
    mode_t final;
  } cases[] = {
      {"replacing a file anyone may read", true, 0644, 0644},
      {"replacing a private file", true, 0600, 0600},
      {"a new file under umask 022", false, 022, 0644},
      {"a new file under umask 077", false, 077, 0600},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    w2test::TempDir dir;
    const std::filesystem::path target = dir / "w2.pdf";
    mode_t mask = umask(022);
    if (c.existing) {
      w2test::WriteFile(target, "old");
      ASSERT_EQ(chmod(target.c_str(), c.mode), 0);
    } else {
      umask(c.mode);
    }
    auto file = ReplacementFile::Create(w2test::U16(target.string()));
    umask(mask);
    ASSERT_TRUE(file);
    EXPECT_TRUE(file->Write("new", 3));
    // While it is written, the new file (the only one besides the target) is the owner's.
    for (const auto& e : std::filesystem::directory_iterator(dir.path())) {
      if (e.path() == target) continue;
      struct stat st {};
      ASSERT_EQ(stat(e.path().c_str(), &st), 0);
      EXPECT_EQ(st.st_mode & 07777, 0600u) << e.path();
    }
    EXPECT_EQ(file->Commit(), std::nullopt);
    struct stat st {};
    ASSERT_EQ(stat(target.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, c.final);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1);
  }
}

TEST(ReplacementFile, RefusesToReplaceOneOfTheCallsInputs) {
  w2test::TempDir dir;
  const std::filesystem::path input = dir / "book.xlsx";
  w2test::WriteFile(input, "the workbook");
  ASSERT_EQ(link(input.c_str(), (dir / "hard-link.xlsx").c_str()), 0);
  ASSERT_EQ(symlink("book.xlsx", (dir / "soft-link.xlsx").c_str()), 0);
  const std::u16string in = w2test::U16((dir / "." / "book.xlsx").string());
  const std::u16string_view inputs[] = {u"/nonexistent/other", in};
  for (const char* name : {"book.xlsx", "hard-link.xlsx", "soft-link.xlsx"}) {
    SCOPED_TRACE(name);
    auto file = ReplacementFile::Create(w2test::U16((dir / name).string()), inputs);
    ASSERT_FALSE(file);
    EXPECT_EQ(file.error().reason, SystemReason::IsAnInput);
  }
  EXPECT_EQ(w2test::ReadFile(input), "the workbook");
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 3);
  EXPECT_TRUE(ReplacementFile::Create(w2test::U16((dir / "other.w2p").string()), inputs));
}

}  // namespace links
