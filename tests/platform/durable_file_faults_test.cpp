// Kept files against what the system can do to a save: calls that fail, that move less
// than asked or are cut off by a signal; and the order of the calls that makes a save
// survive a power cut.
#include <dirent.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/durable_file.h"
#include "support/syscall_faults.h"
#include "support/temp_dir.h"

namespace fs = std::filesystem;

namespace {

// mkstemp's six characters after each ".tmp-" shown as "*".
std::string WithoutTails(std::string s) {
  for (size_t at = s.find(".tmp-"); at != std::string::npos; at = s.find(".tmp-", at + 1)) {
    const size_t tail = at + 5;
    size_t n = 0;
    while (tail + n < s.size() && std::isalnum(static_cast<unsigned char>(s[tail + n])))
      ++n;
    if (n == 6) s.replace(tail, 6, "*");
  }
  return s;
}

class DurableFileFaults : public ::testing::Test {
 protected:
  void SetUp() override { syscalls::Clear(); }
  void TearDown() override { syscalls::Clear(); }

  // The calls made on the kept files and their folder, with mkstemp's six characters
  // shown as "*": reads and the folder's own listing left out.
  std::vector<std::string> SaveCalls() const {
    const std::string folder = syscalls::Name(dir.path);
    std::vector<std::string> out;
    for (const std::string& c : syscalls::Log()) {
      if (c.rfind("read", 0) == 0) continue;
      if (c.find("kept") == std::string::npos && c.find(folder) == std::string::npos) continue;
      std::string line = WithoutTails(c);
      if (line.find(folder) != std::string::npos) line = line.substr(0, line.find(' ')) + " .";
      out.push_back(line);
    }
    return out;
  }

  static std::vector<std::string> Entries() {
    std::vector<std::string> out;
    for (const auto& e : fs::directory_iterator("."))
      out.push_back(e.path().filename().string());
    std::sort(out.begin(), out.end());
    return out;
  }

  static int OpenDescriptors() {
    int n = 0;
    for ([[maybe_unused]] const auto& e : fs::directory_iterator("/proc/self/fd"))
      ++n;
    return n;
  }

  static bool Save(const std::string& content, std::string& reason) {
    return UpdateKeptFile(
        "kept", 100,
        [&](const KeptFileText&, std::string& out) {
          out = content;
          return true;
        },
        reason);
  }

  InTempDir dir;
};

}  // namespace

TEST_F(DurableFileFaults, ASaveIsFlushedBeforeItTakesTheNameAndTheFolderAfter) {
  WriteFile("kept", "before");
  std::string reason;
  syscalls::StartLog();
  ASSERT_TRUE(Save("after", reason)) << reason;
  const std::vector<std::string> want = {
      "flock .",                 // under the folder's lock
      "close kept",              // read again there
      "fchmod kept.tmp-*",       // the old file's mode
      "write kept.tmp-*",        // all of it
      "fsync kept.tmp-*",        // on the disk before it has the name
      "close kept.tmp-*",        //
      "rename kept.tmp-* kept",  // then it takes the name at once
      "fsync .",                 // and the rename itself is made to last
      "close .",                 //
      "close .",                 // the lock let go
  };
  EXPECT_EQ(SaveCalls(), want);
  EXPECT_EQ(ReadFile("kept"), "after");
}

TEST_F(DurableFileFaults, AFailedStepLeavesTheFileAsItWasAndSaysWhy) {
  const struct {
    const char* call;
    int error;
    int after;  // calls of that name before the one that fails
  } cases[] = {
      {"fchmod", EPERM, 0}, {"write", ENOSPC, 0}, {"write", EDQUOT, 0},
      {"fsync", EIO, 0},    {"close", EIO, 1},    {"rename", EXDEV, 0},
  };
  for (const auto& c : cases) {
    fs::remove_all("kept");
    WriteFile("kept", "before");
    syscalls::Clear();
    syscalls::Fail(c.call, c.error, c.after);
    std::string reason;
    EXPECT_FALSE(Save("after", reason)) << c.call;
    syscalls::Clear();
    EXPECT_EQ(reason, std::strerror(c.error)) << c.call;
    EXPECT_EQ(ReadFile("kept"), "before") << c.call;
    EXPECT_EQ(Entries(), std::vector<std::string>{"kept"}) << c.call << ": no temporary left";
  }
}

TEST_F(DurableFileFaults, ShortAndInterruptedCallsStillMoveEverything) {
  const std::string content(300, 'x');
  const struct {
    const char* what;
    void (*arm)();
  } cases[] = {
      {"writes of 7 bytes", [] { syscalls::Shorten("write", 7); }},
      {"writes cut off twice", [] { syscalls::Interrupt("write", 2); }},
      {"reads of 5 bytes", [] { syscalls::Shorten("read", 5); }},
      {"reads cut off twice", [] { syscalls::Interrupt("read", 2); }},
  };
  for (const auto& c : cases) {
    WriteFile("kept", std::string(80, 'o'));
    fs::remove("log");
    c.arm();
    const KeptFileText before = ReadKeptFile("kept", 1000);
    std::string reason;
    const bool saved = Save(content, reason);
    const bool appended = AppendKeptFile("log", content, reason);
    const KeptFileText after = ReadKeptFile("kept", 1000);
    syscalls::Clear();
    EXPECT_EQ(before.text, std::string(80, 'o')) << c.what;
    EXPECT_TRUE(saved && appended) << c.what << ": " << reason;
    EXPECT_EQ(after.text, content) << c.what;
    EXPECT_EQ(ReadFile("kept"), content) << c.what;
    EXPECT_EQ(ReadFile("log"), content) << c.what;
  }
}

TEST_F(DurableFileFaults, AReadThatFailsIsAFailureWithItsReason) {
  WriteFile("kept", "12345");
  syscalls::Fail("read", EIO);
  const KeptFileText t = ReadKeptFile("kept", 100);
  syscalls::Clear();
  EXPECT_EQ(t.outcome, KeptFileRead::Failed);
  EXPECT_EQ(t.reason, std::strerror(EIO));
  EXPECT_EQ(t.text, "");
}

TEST_F(DurableFileFaults, AppendsThatFailSayWhy) {
  for (const auto& [call, error] : {std::pair{"write", ENOSPC}, std::pair{"close", EIO}}) {
    syscalls::Fail(call, error);
    std::string reason;
    EXPECT_FALSE(AppendKeptFile("log", "line\n", reason)) << call;
    syscalls::Clear();
    EXPECT_EQ(reason, std::strerror(error)) << call;
  }
}

TEST_F(DurableFileFaults, TheLockIsWaitedForOnlyWhereLocksWork) {
  WriteFile("kept", "before");
  std::string reason;
  // A folder whose file system has no locks: the save goes on without one.
  syscalls::Fail("flock", ENOLCK, 0, -1);
  EXPECT_TRUE(Save("no locks", reason)) << reason;
  syscalls::Clear();
  EXPECT_EQ(ReadFile("kept"), "no locks");
  // A signal while waiting: tried again.
  syscalls::Fail("flock", EINTR);
  EXPECT_TRUE(Save("after a signal", reason)) << reason;
  syscalls::Clear();
  EXPECT_EQ(ReadFile("kept"), "after a signal");
  // Held for good by someone else: given up after a while, and said so.
  syscalls::Fail("flock", EWOULDBLOCK, 0, -1);
  EXPECT_FALSE(Save("never", reason));
  syscalls::Clear();
  EXPECT_EQ(reason, "another copy of the program keeps its folder locked");
  EXPECT_EQ(ReadFile("kept"), "after a signal");
}

TEST_F(DurableFileFaults, KeepingAsideWorksWithoutHardLinksOrRandomNumbers) {
  const struct {
    const char* what;
    void (*arm)();
  } cases[] = {
      {"no hard links on this file system", [] { syscalls::Fail("link", EPERM, 0, -1); }},
      {"every name tried is taken", [] { syscalls::Fail("link", EEXIST, 0, -1); }},
      {"no random numbers", [] { syscalls::Fail("getrandom", ENOSYS, 0, -1); }},
  };
  for (const auto& c : cases) {
    fs::remove("kept.aside");
    WriteFile("kept", "as found");
    c.arm();
    std::string reason;
    const bool kept = KeepKeptFileAside("kept", ".aside", "as found", reason);
    syscalls::Clear();
    EXPECT_TRUE(kept) << c.what << ": " << reason;
    EXPECT_EQ(ReadFile("kept.aside"), "as found") << c.what;
    EXPECT_EQ(ReadFile("kept"), "as found") << c.what;
    EXPECT_EQ(Entries(), (std::vector<std::string>{"kept", "kept.aside"})) << c.what;
  }
}

TEST_F(DurableFileFaults, AKeepingAsideThatCannotTakeTheNameLeavesNoLink) {
  WriteFile("kept", "as found");
  syscalls::StartLog();
  syscalls::Fail("rename", EIO);
  std::string reason;
  EXPECT_FALSE(KeepKeptFileAside("kept", ".aside", "as found", reason));
  const std::vector<std::string> calls = SaveCalls();
  syscalls::Clear();
  EXPECT_EQ(reason, std::strerror(EIO));
  EXPECT_EQ(Entries(), std::vector<std::string>{"kept"});
  const std::vector<std::string> want = {"link kept kept.aside.tmp-*",
                                         "rename kept.aside.tmp-* kept.aside",
                                         "unlink kept.aside.tmp-*"};
  EXPECT_EQ(calls, want);
}

TEST_F(DurableFileFaults, NothingLeavesAFileOpen) {
  WriteFile("kept", "before");
  WriteFile("kept.tmp-AbC123", "stale");
  const int open = OpenDescriptors();
  std::string reason;
  ReadKeptFile("kept", 100);
  ReadKeptFile("none", 100);
  Save("after", reason);
  syscalls::Fail("fsync", EIO);
  Save("failing", reason);
  syscalls::Clear();
  AppendKeptFile("log", "line\n", reason);
  syscalls::Fail("write", ENOSPC);
  AppendKeptFile("log", "line\n", reason);
  syscalls::Clear();
  CanReplaceKeptFile("kept", reason);
  KeepKeptFileAside("kept", ".aside", "after", reason);
  RemoveStaleTemporaries("kept");
  EXPECT_EQ(OpenDescriptors(), open);
  EXPECT_FALSE(fs::exists("kept.tmp-AbC123"));
}
