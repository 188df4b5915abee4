/*
 * Exercises reading, replacing, appending to and setting aside files that the program keeps, each
 * test working by relative names in a temporary folder of its own. The plain tests fix the read
 * limits, the merge callback's contract and the waiting between two savers. The SharedFolder tests
 * give links and files to a second uid, put them through every operation with Use, and compare
 * both the outcomes and the reason texts. The working folder is shared by the whole process, so
 * the test that deletes it has to go back and remember a living one before it ends.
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
  WriteFile("large", std::string(11, 'x'));
  t = ReadKeptFile("large", 10);
  EXPECT_EQ(t.text, std::string(10, 'x'));
  EXPECT_TRUE(t.truncated);
  // A file of exactly the limit is whole, so a result as long as the limit does not by itself mean
  // that something was cut.
  WriteFile("exact", std::string(10, 'y'));
  EXPECT_FALSE(ReadKeptFile("exact", 10).truncated);
}

TEST(DurableFile, ReadsFromAnOffsetAndSayWhichFileTheyRead) {
  InTempDir dir;
  WriteFile("kept", "0123456789");
  // Of the ten bytes, limit 3 from offset 4 gives "456" and leaves "789" unread, hence truncated.
  // An offset at the end (10) or past it (13) is a successful read of nothing, not a failure.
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

// The merge's return value says whether to write at all. False is no error: the update still
// returns true and the file keeps its text.
TEST(DurableFile, AMergeThatWritesNothingLeavesTheFile) {
  InTempDir dir;
  WriteFile("kept", "before");
  std::string reason;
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

// The parent's update has to wait for the child's lock before it reads. An update that read first
// and locked afterwards would merge with "0" and lose the child's text.
TEST(DurableFile, ASaveWaitsForAnotherCopysSaveToFinish) {
  InTempDir dir;
  WriteFile("kept", "0");
  int ready[2];
  ASSERT_EQ(pipe(ready), 0);
  const pid_t child = fork();
  if (child == 0) {
    // Another copy, half-way through its own save: holds the lock, then writes and lets go.
    const int fd = open(".", O_RDONLY | O_DIRECTORY);
    // The lock is on the folder, not on the file in it. It goes when the child exits and its
    // descriptor closes.
    flock(fd, LOCK_EX);
    // Sent only once the lock is held, so the parent, which blocks in read until this byte comes,
    // cannot start its update too early.
    if (write(ready[1], "x", 1) != 1) _exit(2);
    // Gives the parent time to reach UpdateKeptFile while the file still holds "0".
    usleep(300 * 1000);
    WriteFile("kept", "other copy");
    // The child must not return into the test body or run the exit handlers it copied from the
    // parent.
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
  // A folder in the log's place makes the append fail, and the reason has to name the path.
  fs::create_directory("folder");
  EXPECT_FALSE(AppendKeptFile("folder", "x\n", reason));
  EXPECT_NE(reason.find("folder"), std::string::npos) << reason;
}

TEST(DurableFile, KeepingAsideKeepsTheWholeFileUnderTheOtherName) {
  InTempDir dir;
  WriteFile("kept", "as found");
  WriteFile("kept.aside", "older");
  std::string reason;
  // The second argument is a suffix: "kept" and ".aside" give "kept.aside", whose older content is
  // replaced.
  ASSERT_TRUE(KeepKeptFileAside("kept", ".aside", "as found", reason)) << reason;
  EXPECT_EQ(ReadFile("kept.aside"), "as found");
  // The files kept and kept.aside make two; a temporary left beside them would make three.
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

// Another user's links and files, as a shared folder like /tmp can hold them. Only root can
// give a link or a file another owner, so elsewhere these are skipped.
class SharedFolder : public ::testing::Test {
 protected:
  // The uid needs no account behind it, since lchown takes plain numbers. It only has to differ
  // from root's, which runs these tests.
  static constexpr uid_t Other = 4242;
  void SetUp() override {
    if (geteuid() != 0) GTEST_SKIP() << "needs root, to make files of another user";
    ASSERT_EQ(mkdir("private", 0700), 0);
    WriteFile("private/notes", "the user's own notes");
    ASSERT_EQ(mkdir("shared", 0777), 0);
    // The umask cuts the mode given to mkdir (0777 under 022 becomes 0755), so chmod sets it
    // exactly: open to everyone, with the sticky bit.
    ASSERT_EQ(chmod("shared", 01777), 0);
  }
  // Uses lchown because chown would follow a link and change its target's owner instead. A gid of
  // -1 leaves the group alone.
  static void Own(const std::string& path, uid_t uid) {
    ASSERT_EQ(lchown(path.c_str(), uid, static_cast<gid_t>(-1)), 0) << path;
  }
  // What each way of using a kept file makes of it: read, replaced, appended to, and the
  // start-up's looks.
  struct Outcome {
    KeptFileRead read;
    bool saved, appended, canReplace, canAppend;
    std::string reason;
  };
  // Runs the read and the two checks before the two writes, so that the checks judge the path as
  // the test made it. When both writes succeed the file holds "replaced" and then "appended", a
  // line each.
  static Outcome Use(const std::string& path) {
    Outcome o{};
    o.read = ReadKeptFile(path, 1000).outcome;
    std::string why;
    o.canReplace = CanReplaceKeptFile(path, why);
    o.canAppend = CanAppendKeptFile(path, why);
    // Copied here because the writes below use the same string and could put their own text in it.
    o.reason = why;
    o.saved = UpdateKeptFile(
        path, 1000,
        [](const KeptFileText&, std::string& out) {
          out = "replaced\n";
          return true;
        },
        why);
    o.appended = AppendKeptFile(path, "appended\n", why);
    return o;
  }
  InTempDir dir;
};

TEST_F(SharedFolder, ALinkAnotherUserPlantedIsNeitherFollowedNorTouched) {
  // A full path, since a link's target is resolved from the folder the link lies in:
  // "private/notes" would lead to shared/private/notes.
  const std::string target = dir.path + "/private/notes";
  for (const char* name : {"shared/ranuvelo.rec", "shared/ranuvelo.log"}) {
    fs::create_symlink(target, name);
    Own(name, Other);
    const Outcome o = Use(name);
    EXPECT_EQ(o.read, KeptFileRead::Failed) << name;
    EXPECT_FALSE(o.saved || o.appended || o.canReplace || o.canAppend) << name;
    EXPECT_EQ(o.reason, "it is a link another user made in a shared folder, and is not followed");
    EXPECT_EQ(ReadFile("private/notes"), "the user's own notes") << name;
    EXPECT_TRUE(fs::is_symlink(name)) << name;
    EXPECT_FALSE(fs::exists(target + ".damaged"));
  }
  // Nor at the end of a chain that starts with the user's own link.
  fs::create_symlink(dir.path + "/shared/ranuvelo.rec", "mine");
  // The first link is the user's own, but it leads to the planted one left by the loop, so each
  // step of a chain has to be judged.
  EXPECT_EQ(ReadKeptFile("mine", 1000).outcome, KeptFileRead::Failed);
  EXPECT_EQ(ReadFile("private/notes"), "the user's own notes");
}

TEST_F(SharedFolder, LinksTheUserOrTheOwnerOfAClosedFolderMadeAreFollowed) {
  // The user's own link in the shared folder.
  fs::create_symlink(dir.path + "/private/notes", "shared/mine");
  // The folder owner's link in a folder only that owner can write to.
  ASSERT_EQ(mkdir("closed", 0755), 0);
  Own("closed", Other);
  // The target stays the user's own, so that the link is the one thing here with a doubtful owner.
  WriteFile("private/other-notes", "x");
  fs::create_symlink(dir.path + "/private/other-notes", "closed/owners");
  Own("closed/owners", Other);
  for (const char* name : {"shared/mine", "closed/owners"}) {
    const Outcome o = Use(name);
    EXPECT_EQ(o.read, KeptFileRead::Read) << name;
    EXPECT_TRUE(o.saved && o.appended && o.canReplace && o.canAppend) << name << ": " << o.reason;
    EXPECT_TRUE(fs::is_symlink(name)) << name << " stays a link";
    EXPECT_EQ(ReadKeptFile(name, 1000).text, "replaced\nappended\n") << name;
  }
}

TEST_F(SharedFolder, AnotherUsersFileIsReadButNeverWritten) {
  // Through the user's own link: read, not replaced nor appended to.
  WriteFile("private/theirs", "their file\n");
  // The private folder is not sticky, so the refusal comes from reaching a foreign file through a
  // link. The file plain/theirs below, named directly, may be appended to.
  Own("private/theirs", Other);
  fs::create_symlink(dir.path + "/private/theirs", "shared/link");
  // Lying in the shared, sticky folder itself.
  WriteFile("shared/planted", "planted\n");
  Own("shared/planted", Other);
  for (const char* name : {"shared/link", "shared/planted"}) {
    const Outcome o = Use(name);
    EXPECT_EQ(o.read, KeptFileRead::Read) << name;
    EXPECT_FALSE(o.saved || o.appended || o.canReplace || o.canAppend) << name;
    EXPECT_EQ(o.reason, std::string(name) == "shared/link"
                            ? "it is a link to a file of another user"
                            : "it belongs to another user, in a folder others can write to");
  }
  EXPECT_EQ(ReadFile("private/theirs"), "their file\n");
  EXPECT_EQ(ReadFile("shared/planted"), "planted\n");
  // In a folder without the sticky bit another user's file is the folder's to decide on.
  ASSERT_EQ(mkdir("plain", 0755), 0);
  WriteFile("plain/theirs", "x\n");
  Own("plain/theirs", Other);
  EXPECT_TRUE(Use("plain/theirs").appended);
}

// Both names fit the pattern of a temporary of "kept", so the owner alone decides which one goes.
TEST_F(SharedFolder, OnlyTheUsersOwnTemporariesAreRemoved) {
  WriteFile("shared/kept", "x");
  WriteFile("shared/kept.tmp-AAAAAA", "mine");
  WriteFile("shared/kept.tmp-BBBBBB", "theirs");
  Own("shared/kept.tmp-BBBBBB", Other);
  RemoveStaleTemporaries("shared/kept");
  EXPECT_FALSE(fs::exists("shared/kept.tmp-AAAAAA"));
  EXPECT_TRUE(fs::exists("shared/kept.tmp-BBBBBB"));
}

TEST(DurableFile, AFolderRemovedWhileInUseIsNamedAsGone) {
  InTempDir dir;
  ASSERT_EQ(mkdir("records", 0700), 0);
  ASSERT_EQ(chdir("records"), 0);
  // Has to run while the folder exists, because its path can no longer be asked of the system
  // after the rmdir.
  RememberKeptFolder();
  WriteFile("kept", "before");
  ASSERT_EQ(unlink("kept"), 0);
  // Named by its full path, as rmdir refuses ".", and emptied first, as it refuses a folder with
  // entries.
  ASSERT_EQ(rmdir((dir.path + "/records").c_str()), 0);
  const std::string gone = "its folder " + dir.path + "/records is gone";
  std::string reason;
  EXPECT_FALSE(UpdateKeptFile(
      "kept", 100,
      [](const KeptFileText&, std::string& out) {
        out = "after";
        return true;
      },
      reason));
  // Searching backwards from position 0 can match only at the start, so this tests for a prefix
  // and allows more text after it.
  EXPECT_EQ(reason.rfind(gone, 0), 0u) << reason;
  // Emptied so that the append's check cannot pass on the text the update left.
  reason.clear();
  EXPECT_FALSE(AppendKeptFile("log", "line\n", reason));
  EXPECT_EQ(reason.rfind(gone, 0), 0u) << reason;
  EXPECT_EQ(FullPath("kept"), dir.path + "/records/kept") << "the folder it was";
  ASSERT_EQ(chdir(dir.path.c_str()), 0);
  RememberKeptFolder();
}
