/*
 * Checks reads, saves, appends and set-aside copies against real files, in a temporary folder each
 * test makes for itself. A save is driven through a merge callback that gets the current text and
 * fills in the new one; a forked child stands in for a second copy saving at the same time. The
 * tests look at the returned outcome and at the bytes left on disk.
 */
#include "platform/durable_file.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "support/temp_dir.h"

namespace fs = std::filesystem;

TEST(DurableFile, ReadsAreBoundedAndSayWhatTheyFound) {
  InTempDir dir;
  EXPECT_EQ(ReadKeptFile("none", 10).outcome, KeptFileRead::Missing);
  WriteFile("small", "12345");
  KeptFileText t = ReadKeptFile("small", 10);
  EXPECT_EQ(t.outcome, KeptFileRead::Read);
  EXPECT_EQ(t.text, "12345");
  EXPECT_FALSE(t.truncated);
  // One byte over the limit is the smallest file that must be cut. The file of exactly ten bytes
  // below must not set the flag, so a full result alone is no sign of truncation.
  WriteFile("large", std::string(11, 'x'));
  t = ReadKeptFile("large", 10);
  EXPECT_EQ(t.text, std::string(10, 'x'));
  EXPECT_TRUE(t.truncated);
  WriteFile("exact", std::string(10, 'y'));
  EXPECT_FALSE(ReadKeptFile("exact", 10).truncated);
}

TEST(DurableFile, ReadsFromAnOffsetAndSayWhichFileTheyRead) {
  InTempDir dir;
  WriteFile("kept", "0123456789");
  // From 4 with a limit of 3 gives "456" and leaves "789" unread, hence truncated. Starting at the
  // end (10) or past it (13) is still a successful read, of nothing.
  const struct {
    std::size_t from, limit;
    const char* text;
    bool truncated;
  } cases[] = {
      {0, 100, "0123456789", false}, {1, 100, "123456789", false}, {4, 3, "456", true},
      {9, 100, "9", false},          {10, 100, "", false},         {13, 100, "", false},
  };
  struct stat st {};
  ASSERT_EQ(stat("kept", &st), 0);
  for (const auto& c : cases) {
    const KeptFileText t = ReadKeptFile("kept", c.limit, c.from);
    EXPECT_EQ(t.outcome, KeptFileRead::Read) << c.from;
    EXPECT_EQ(t.text, c.text) << c.from;
    EXPECT_EQ(t.truncated, c.truncated) << c.from;
    // What a reader keeps to know, next time, whether the file is still the one it read.
    EXPECT_EQ(t.size, 10u) << c.from;
    EXPECT_EQ(t.device, static_cast<unsigned long long>(st.st_dev)) << c.from;
    EXPECT_EQ(t.inode, static_cast<unsigned long long>(st.st_ino)) << c.from;
  }
}

TEST(DurableFile, AMergeThatWritesNothingLeavesTheFile) {
  InTempDir dir;
  WriteFile("kept", "before");
  std::string reason;
  // A merge returning false has nothing to write, which counts as success.
  EXPECT_TRUE(UpdateKeptFile(
      "kept", 100, [](const KeptFileText&, std::string&) { return false; }, reason));
  EXPECT_EQ(ReadFile("kept"), "before");
  EXPECT_TRUE(UpdateKeptFile(
      "kept", 100,
      [](const KeptFileText& now, std::string& out) {
        out = now.text + " after";
        return true;
      },
      reason));
  EXPECT_EQ(ReadFile("kept"), "before after");
}

TEST(DurableFile, ASaveWaitsForAnotherCopysSaveToFinish) {
  InTempDir dir;
  WriteFile("kept", "0");
  int ready[2];
  ASSERT_EQ(pipe(ready), 0);
  const pid_t child = fork();
  if (child == 0) {
    // Another copy, half-way through its own save: holds the lock, then writes and lets go.
    const int fd = open(".", O_RDONLY | O_DIRECTORY);
    flock(fd, LOCK_EX);
    // Sent once the lock is held: the parent blocks on its read until then, so its save cannot get
    // in first.
    if (write(ready[1], "x", 1) != 1) _exit(2);
    // Time for the parent to reach the lock while the file still holds "0"; a save that did not
    // wait would merge with that.
    usleep(300 * 1000);
    WriteFile("kept", "other copy");
    // Exiting releases the lock, and _exit skips the exit handlers and stdio buffers inherited
    // from the parent.
    _exit(0);
  }
  char c;
  ASSERT_EQ(read(ready[0], &c, 1), 1);
  std::string reason, seen;
  EXPECT_TRUE(UpdateKeptFile(
      "kept", 100,
      [&](const KeptFileText& now, std::string& out) {
        seen = now.text;
        out = now.text + " + mine";
        return true;
      },
      reason))
      << reason;
  int status = 0;
  waitpid(child, &status, 0);
  EXPECT_EQ(seen, "other copy") << "the merge saw the other copy's save";
  EXPECT_EQ(ReadFile("kept"), "other copy + mine");
}

TEST(DurableFile, AppendsAddWholeLinesAndCreateTheLog) {
  InTempDir dir;
  std::string reason;
  EXPECT_TRUE(AppendKeptFile("log", "one\n", reason));
  EXPECT_TRUE(AppendKeptFile("log", "two\n", reason));
  EXPECT_EQ(ReadFile("log"), "one\ntwo\n");
  fs::create_directory("folder");
  EXPECT_FALSE(AppendKeptFile("folder", "x\n", reason));
  EXPECT_NE(reason.find("folder"), std::string::npos) << reason;
}

TEST(DurableFile, KeepingAsideKeepsTheWholeFileUnderTheOtherName) {
  InTempDir dir;
  WriteFile("kept", "as found");
  WriteFile("kept.aside", "older");
  std::string reason;
  ASSERT_TRUE(KeepKeptFileAside("kept", ".aside", "as found", reason)) << reason;
  EXPECT_EQ(ReadFile("kept.aside"), "as found");
  // Two means kept and kept.aside, whose older text was replaced; a leftover temporary would make
  // three.
  int entries = 0;
  for (const auto& e : fs::directory_iterator("."))
    entries += e.is_regular_file();
  EXPECT_EQ(entries, 2) << "no temporary left";
}

TEST(DurableFile, FullPathsNameTheFolder) {
  InTempDir dir;
  EXPECT_EQ(FullPath("ranuvelo.rec"), fs::current_path().string() + "/ranuvelo.rec");
  EXPECT_EQ(FullPath("/abs/file"), "/abs/file");
}
