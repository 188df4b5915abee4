// Kept files against what the system can do to a save: calls that fail, that move less
// than asked or are cut off by a signal; and the order of the calls that makes a save
// survive a power cut.
#include <dirent.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/durable_file.h"
#include "support/syscall_faults.h"
#include "support/temp_dir.h"

namespace fs = std::filesystem;

namespace {

// mkstemp's six characters after each ".tmp-" shown as "*".
std::string WithoutTails(std::string s) {
  // Only a run of exactly six letters or digits is replaced: "kept.tmp-AbC123 kept" becomes
  // "kept.tmp-* kept", while a tail of five or seven stays as it is and makes the comparison with
  // the expected line fail. The search goes on from at + 1, so a tail left alone is passed over
  // and the loop ends.
  for (size_t at = s.find(".tmp-"); at != std::string::npos; at = s.find(".tmp-", at + 1)) {
    const size_t tail = at + 5;
    size_t n = 0;
    // The cast matters because std::isalnum is undefined for negative values, which a plain char
    // can hold for bytes above 127.
    while (tail + n < s.size() && std::isalnum(static_cast<unsigned char>(s[tail + n])))
      ++n;
    if (n == 6) s.replace(tail, 6, "*");
  }
  return s;
}

// Each test works in its own temporary folder through relative names such as "kept" and "log". The
// faults and the call log live outside the fixture, in syscalls, and last until Clear, so a test
// arms them, runs the operation, clears them and only then looks at the files with ordinary calls.
class DurableFileFaults : public ::testing::Test {
 protected:
  // Clearing at both ends keeps a fault armed by a test that stopped at a failed ASSERT from
  // reaching the next one.
  void SetUp() override { syscalls::Clear(); }
  void TearDown() override { syscalls::Clear(); }

  // The calls made on the kept files and their folder, with mkstemp's six characters
  // shown as "*": reads and the folder's own listing left out.
  std::vector<std::string> SaveCalls() const {
    // The log refers to the folder by this name. Lines that contain it are the calls made on the
    // folder itself, such as its lock and its flush.
    const std::string folder = syscalls::Name(dir.path);
    std::vector<std::string> out;
    for (const std::string& c : syscalls::Log()) {
      // A prefix test, so every logged call whose name starts with "read" is dropped. The number
      // of reads depends on how the text is fetched and says nothing about the order that makes a
      // save last.
      if (c.rfind("read", 0) == 0) continue;
      if (c.find("kept") == std::string::npos && c.find(folder) == std::string::npos) continue;
      std::string line = WithoutTails(c);
      // Everything from the first space on is replaced, so "fsync" followed by the folder's name
      // becomes "fsync ." and the expected lists need not know what the temporary folder is
      // called.
      if (line.find(folder) != std::string::npos)
        line.replace(line.find(' '), std::string::npos, " .");
      out.push_back(line);
    }
    return out;
  }

  // Sorted because a directory iterator gives its entries in no particular order, and the tests
  // compare the whole list.
  static std::vector<std::string> Entries() {
    std::vector<std::string> out;
    for (const auto& e : fs::directory_iterator("."))
      out.push_back(e.path().filename().string());
    std::sort(out.begin(), out.end());
    return out;
  }

  // The count includes the descriptor the iterator itself holds on /proc/self/fd, so a single
  // result means little. Comparing two counts cancels it out.
  static int OpenDescriptors() {
    int n = 0;
    for ([[maybe_unused]] const auto& e : fs::directory_iterator("/proc/self/fd"))
      ++n;
    return n;
  }

  // Replaces "kept" whatever it held, since the callback ignores the old text and agrees to the
  // save. The 100 does not bound the new content: the test of short calls saves 300 bytes through
  // here and expects them all.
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
  // Started after WriteFile, so the calls that set the file up are not among those compared.
  syscalls::StartLog();
  ASSERT_TRUE(Save("after", reason)) << reason;
  // The whole list is compared, so an extra or a missing call fails the test just as a reordered
  // one does. Without the flush before the rename, a power cut could leave the name on a file
  // whose data never reached the disk; without the folder's flush, the rename itself could be
  // lost.
  const std::vector<std::string> want = {
      "flock .",                 // under the folder's lock
      "fstat kept",              // read again there, the file it opened checked
      "close kept",              //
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
    // For close this is 1 because the first close of a save belongs to the old file, opened for
    // reading. The second is the temporary's, where an error can mean that written data was lost.
    int after;  // calls of that name before the one that fails
  } cases[] = {
      {"fchmod", EPERM, 0}, {"write", ENOSPC, 0}, {"write", EDQUOT, 0},
      {"fsync", EIO, 0},    {"close", EIO, 1},    {"rename", EXDEV, 0},
  };
  for (const auto& c : cases) {
    // Each case starts from a fresh file, so one that wrongly replaced "kept" cannot affect the
    // next.
    fs::remove_all("kept");
    WriteFile("kept", "before");
    syscalls::Clear();
    syscalls::Fail(c.call, c.error, c.after);
    std::string reason;
    EXPECT_FALSE(Save("after", reason)) << c.call;
    // Disarmed before the checks, which make file calls of their own.
    syscalls::Clear();
    EXPECT_EQ(reason, std::strerror(c.error)) << c.call;
    EXPECT_EQ(ReadFile("kept"), "before") << c.call;
    // The temporary has to be gone whichever step failed, even when the failure came after it was
    // fully written, as with rename.
    EXPECT_EQ(Entries(), std::vector<std::string>{"kept"}) << c.call << ": no temporary left";
  }
}

TEST_F(DurableFileFaults, ShortAndInterruptedCallsStillMoveEverything) {
  // Three hundred bytes in writes of 7 take 43 calls, the last one moving 6. A save that trusted
  // the first write's count would leave a file of 7 bytes.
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
    // The append must start from a missing log, or the text of the previous case would stand
    // before this one's.
    fs::remove("log");
    c.arm();
    // The old text is read under the fault too: 80 bytes in reads of 5 take 16 calls before the
    // end of the file shows.
    const KeptFileText before = ReadKeptFile("kept", 1000);
    std::string reason;
    const bool saved = Save(content, reason);
    const bool appended = AppendKeptFile("log", content, reason);
    const KeptFileText after = ReadKeptFile("kept", 1000);
    // The operations above run under the fault and their results are kept. The comparisons below
    // read the files again without it, so a fault in the reading cannot hide one in the writing.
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
  // A failed read hands back no text, so a caller cannot take a part of the file for the whole.
  EXPECT_EQ(t.text, "");
}

TEST_F(DurableFileFaults, AppendsThatFailSayWhy) {
  // A failing close counts as a failed append, since the system may report only there that written
  // data could not be stored.
  for (const auto& [call, error] : {std::pair{"write", ENOSPC}, std::pair{"close", EIO}}) {
    syscalls::Fail(call, error);
    std::string reason;
    EXPECT_FALSE(AppendKeptFile("log", "line\n", reason)) << call;
    syscalls::Clear();
    EXPECT_EQ(reason, std::strerror(error)) << call;
  }
}

// The line is added whole, or the file goes back to its earlier content. When the last line has no
// newline, one is put before the new text, so "a\nb" plus "line\n" gives "a\nb\nline\n" and not
// "a\nbline\n".
TEST_F(DurableFileFaults, AnAppendIsWholeOrNothingAndNeverGluedToALineCutShort) {
  const struct {
    const char* what;
    const char* before;
    std::function<void()> arm;
    bool ok;
    const char* after;
  } cases[] = {
      {"a full disk after part of the line", "a\n",
       [] {
         // The two settings work together: the first write moves 3 bytes, "lin", and the second
         // fails with ENOSPC. The file then holds "a\nlin" and has to be cut back to "a\n".
         syscalls::Shorten("write", 3);
         syscalls::Fail("write", ENOSPC, 1);
       },
       false, "a\n"},
      {"a full disk at once", "a\n", [] { syscalls::Fail("write", ENOSPC); }, false, "a\n"},
      {"a last line without its end", "a\nb", [] {}, true, "a\nb\nline\n"},
      {"an empty file", "", [] {}, true, "line\n"},
      {"one byte without its end", "a", [] {}, true, "a\nline\n"},
      // Where the file may only be written, not read, it is appended to as it is.
      {"a file that may not be read", "a",
       [] { syscalls::Fail("open", EACCES, 1); },  // after the folder's, for its lock
       true, "aline\n"},
      {"a line cut short, then a full disk", "a\nb", [] { syscalls::Fail("write", ENOSPC); }, false,
       "a\nb"},
  };
  for (const auto& c : cases) {
    WriteFile("log", c.before);
    c.arm();
    std::string reason;
    const bool ok = AppendKeptFile("log", "line\n", reason);
    syscalls::Clear();
    EXPECT_EQ(ok, c.ok) << c.what << ": " << reason;
    // In the failing cases this also covers the newline added to finish a cut line: with a full
    // disk, "a\nb" must stay without it.
    EXPECT_EQ(ReadFile("log"), c.after) << c.what;
  }
}

TEST_F(DurableFileFaults, AppendsWaitForTheFolderLockAndSaySoWhenItStaysTaken) {
  WriteFile("log", "a\n");
  // The third argument lets that many calls through first and the fourth says how many then fail,
  // -1 meaning all of them. Here the lock stays taken for as long as the append keeps trying.
  syscalls::Fail("flock", EWOULDBLOCK, 0, -1);
  std::string reason;
  EXPECT_FALSE(AppendKeptFile("log", "b\n", reason));
  syscalls::Clear();
  EXPECT_EQ(reason, "another copy of the program keeps its folder locked");
  EXPECT_EQ(ReadFile("log"), "a\n");
}

TEST_F(DurableFileFaults, ALogReplacedByAnotherFileBetweenTheLookAndTheOpenIsNotWritten) {
  WriteFile("log", "a\n");
  WriteFile("other", "o\n");
  // The hook runs after the append has looked at the name and before it opens it. Both files are
  // regular and hold two bytes, so neither kind nor size gives the swap away; the append has to
  // compare which file it looked at with which one it opened.
  syscalls::BeforeOpen("log", [] { fs::rename("other", "log"); });
  std::string reason;
  EXPECT_FALSE(AppendKeptFile("log", "b\n", reason));
  syscalls::Clear();
  EXPECT_EQ(reason, "it was replaced while being opened");
  EXPECT_EQ(ReadFile("log"), "o\n");
}

TEST_F(DurableFileFaults, ALinkSwappedInBetweenTheLookAndTheOpenIsNotFollowed) {
  WriteFile("target", "elsewhere\n");
  // Reading and appending each look first and open afterwards, so both are put through the same
  // swap.
  for (const char* name : {"kept", "log"}) {
    WriteFile(name, "a\n");
    // The name is captured by value because the hook runs later, inside the call under test.
    syscalls::BeforeOpen(name, [name] {
      fs::remove(name);
      fs::create_symlink("target", name);
    });
    std::string reason;
    if (std::string(name) == "kept") {
      const KeptFileText t = ReadKeptFile(name, 100);
      reason = t.reason;
      EXPECT_EQ(t.outcome, KeptFileRead::Failed);
    } else {
      EXPECT_FALSE(AppendKeptFile(name, "b\n", reason));
    }
    syscalls::Clear();
    EXPECT_EQ(reason, "it was replaced while being opened") << name;
    // The link's target must be untouched: an open that followed the new link would have appended
    // to it.
    EXPECT_EQ(ReadFile("target"), "elsewhere\n") << name;
  }
}

// The question has no side effects: a missing log is not created by asking, and a log whose last
// line lacks its newline does not get one until something is really appended.
TEST_F(DurableFileFaults, AskingWhetherALogCanBeAppendedToMakesNothing) {
  std::string reason;
  EXPECT_TRUE(CanAppendKeptFile("log", reason)) << reason;
  EXPECT_FALSE(fs::exists("log"));
  WriteFile("log", "a");
  EXPECT_TRUE(CanAppendKeptFile("log", reason)) << reason;
  EXPECT_EQ(ReadFile("log"), "a");
}

TEST_F(DurableFileFaults, ALinkNamesItsFileFromTheLinksOwnFolder) {
  ASSERT_TRUE(fs::create_directory("sub"));
  WriteFile("sub/real", "in sub\n");
  // A file called "real" exists in both places, so resolving the link from the current folder
  // would read or change the wrong one without any error.
  WriteFile("real", "beside\n");
  fs::create_symlink("real", "sub/kept");  // sub/real, not ./real
  EXPECT_EQ(ReadKeptFile("sub/kept", 100).text, "in sub\n");
  std::string reason;
  ASSERT_TRUE(AppendKeptFile("sub/kept", "more\n", reason)) << reason;
  EXPECT_EQ(ReadFile("sub/real"), "in sub\nmore\n");
  EXPECT_EQ(ReadFile("real"), "beside\n");
}

TEST_F(DurableFileFaults, AFileMissingInAFolderThatIsThereIsNotAFolderGone) {
  // Made meanwhile and gone again, say: the folder is still there, so the system's reason.
  syscalls::Fail("open", ENOENT, 0, -1);
  std::string reason;
  EXPECT_FALSE(AppendKeptFile("log", "line\n", reason));
  syscalls::Clear();
  EXPECT_EQ(reason, std::strerror(ENOENT));
}

TEST_F(DurableFileFaults, KeepingTheSameFileAsideTwiceLeavesNoSecondName) {
  WriteFile("kept", "damaged");
  std::string reason;
  ASSERT_TRUE(KeepKeptFileAside("kept", ".damaged", "damaged", reason)) << reason;
  syscalls::StartLog();
  // The first call has already made "kept.damaged" with this content, so the second succeeds
  // without a link, a rename or even the folder's lock. Reads are not in the list, so comparing
  // the two files is allowed.
  ASSERT_TRUE(KeepKeptFileAside("kept", ".damaged", "damaged", reason)) << reason;
  const std::vector<std::string> calls = SaveCalls();
  syscalls::Clear();
  // The message is evaluated only when the expectation fails, so front() is not called on an empty
  // list.
  EXPECT_TRUE(calls.empty()) << calls.front();
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator("."))
    names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"kept", "kept.damaged"}));
  EXPECT_EQ(ReadFile("kept.damaged"), "damaged");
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

// Keeping aside first tries a hard link under a temporary name and renames that. These cases take
// away what this needs, and the result must look the same: both names with the full text and no
// temporary beside them.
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
    // With "kept.aside" still there from the case before, the call would find the content already
    // kept and do nothing, and the fault would go untested.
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
  // The log holds calls that failed too, so the rename is listed, followed by the unlink that
  // takes away the link already made. Without it the folder would keep a second name for the file.
  const std::vector<std::string> want = {"link kept kept.aside.tmp-*",
                                         "rename kept.aside.tmp-* kept.aside",
                                         "unlink kept.aside.tmp-*"};
  EXPECT_EQ(calls, want);
}

// Results are ignored on purpose: what counts is that each way out, through success, a missing
// file or a fault halfway, closes what it opened.
TEST_F(DurableFileFaults, NothingLeavesAFileOpen) {
  WriteFile("kept", "before");
  // The tail has six letters and digits, the form a temporary's name takes, so
  // RemoveStaleTemporaries has something to remove at the end.
  WriteFile("kept.tmp-AbC123", "stale");
  const int open = OpenDescriptors();
  std::string reason;
  ReadKeptFile("kept", 100);
  ReadKeptFile("none", 100);
  Save("after", reason);
  // The flush fails while the temporary is open and written, so this save has to close it on its
  // error path.
  syscalls::Fail("fsync", EIO);
  Save("failing", reason);
  syscalls::Clear();
  AppendKeptFile("log", "line\n", reason);
  syscalls::Fail("write", ENOSPC);
  AppendKeptFile("log", "line\n", reason);
  syscalls::Clear();
  CanReplaceKeptFile("kept", reason);
  CanAppendKeptFile("log", reason);
  CanAppendKeptFile("none", reason);
  KeepKeptFileAside("kept", ".aside", "after", reason);
  RemoveStaleTemporaries("kept");
  EXPECT_EQ(OpenDescriptors(), open);
  EXPECT_FALSE(fs::exists("kept.tmp-AbC123"));
}

namespace {

// Runs f as a user who owns nothing here (root may go anywhere); gives f's answer.
bool AsUnprivileged(const std::function<bool()>& f) {
  const pid_t pid = fork();
  if (pid == 0) {
    // The group goes first, since after setuid the process no longer has the right to change it.
    // If either fails the child leaves with 2, which the parent reads as false, so f is never run
    // with root's rights by mistake.
    if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(2);
    // _exit skips the exit handlers and buffered output the child inherited from the test program,
    // which would otherwise run or appear twice.
    _exit(f() ? 0 : 1);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace

TEST_F(DurableFileFaults, EverythingWorksWhenDescriptorZeroIsFree) {
  // Started with standard input closed, the first file opened gets descriptor 0.
  const int saved = dup(0);
  ASSERT_GE(saved, 0);
  // The system hands out the lowest free number, so the next open gets 0. Code that takes 0 for
  // "no descriptor" would refuse it or forget to close it.
  close(0);
  WriteFile("kept", "before");
  std::string reason;
  // Results are only collected while descriptor 0 is free and are checked after dup2 has put
  // standard input back, so nothing the checks open can land on 0.
  const KeptFileText read = ReadKeptFile("kept", 100);
  const bool updated = Save("after", reason);
  const bool appended = AppendKeptFile("log", "line\n", reason);
  const bool replaceable = CanReplaceKeptFile("kept", reason);
  const bool appendable = CanAppendKeptFile("log", reason);
  const bool aside = KeepKeptFileAside("kept", ".aside", "after", reason);
  dup2(saved, 0);
  close(saved);
  EXPECT_EQ(read.text, "before");
  EXPECT_TRUE(updated && appended && replaceable && appendable && aside) << reason;
  EXPECT_EQ(ReadFile("kept"), "after");
  EXPECT_EQ(ReadFile("log"), "line\n");
  EXPECT_EQ(ReadFile("kept.aside"), "after");
}

TEST_F(DurableFileFaults, EachKindOfFileThatIsNotRegularIsNamed) {
  fs::create_directory("folder");
  // Opening a named pipe for reading normally waits for a writer, and there is none here, so an
  // operation that simply opened the file could hang instead of giving its reason.
  mkfifo("pipe", 0644);
  const bool device = mknod("device", S_IFCHR | 0666, makedev(1, 3)) == 0;  // needs root
  const int sock = socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  // The relative name keeps the address short: sun_path holds only about a hundred bytes, which a
  // full path to a temporary folder might exceed.
  std::snprintf(address.sun_path, sizeof address.sun_path, "socket");
  ASSERT_EQ(bind(sock, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  const struct {
    const char* name;
    const char* reason;
  } cases[] = {
      {"folder", "it is a folder, not a regular file"},
      {"pipe", "it is a named pipe, not a regular file"},
      {"device", "it is a device, not a regular file"},
      {"socket", "it is a socket, not a regular file"},
  };
  for (const auto& c : cases) {
    if (std::string(c.name) == "device" && !device) continue;
    std::string reason;
    EXPECT_EQ(ReadKeptFile(c.name, 100).reason, c.reason);
    EXPECT_FALSE(CanReplaceKeptFile(c.name, reason)) << c.name;
    EXPECT_EQ(reason, c.reason);
    // Cleared before each further call, so a reason left by the previous one cannot pass for the
    // new one.
    reason.clear();
    EXPECT_FALSE(KeepKeptFileAside(c.name, ".aside", "x", reason)) << c.name;
    EXPECT_EQ(reason, c.reason);
    reason.clear();
    EXPECT_FALSE(AppendKeptFile(c.name, "x", reason)) << c.name;
    EXPECT_EQ(reason, c.reason);
  }
  close(sock);
  EXPECT_FALSE(fs::exists("folder.aside") || fs::exists("pipe.aside"));
}

TEST_F(DurableFileFaults, PathsThatCannotBeFollowedAreFailuresWithTheirReason) {
  WriteFile("plain", "x");
  fs::create_symlink("loop-b", "loop-a");
  fs::create_symlink("loop-a", "loop-b");
  fs::create_symlink("nowhere", "dangling");
  const struct {
    const char* path;
    std::string reason;
  } cases[] = {
      {"plain/kept", std::strerror(ENOTDIR)},
      {"loop-a", std::strerror(ELOOP)},
      {"dangling", "it is a link to a file that does not exist"},
  };
  for (const auto& c : cases) {
    const KeptFileText t = ReadKeptFile(c.path, 100);
    EXPECT_EQ(t.outcome, KeptFileRead::Failed) << c.path;
    EXPECT_EQ(t.reason, c.reason) << c.path;
    std::string reason;
    EXPECT_FALSE(UpdateKeptFile(
        c.path, 100,
        [](const KeptFileText&, std::string& out) {
          out.assign(1, 'x');
          return true;
        },
        reason))
        << c.path;
    EXPECT_EQ(reason, c.reason) << c.path;
    reason.clear();
    EXPECT_FALSE(CanReplaceKeptFile(c.path, reason)) << c.path;
    EXPECT_EQ(reason, c.reason) << c.path;
    reason.clear();
    EXPECT_FALSE(KeepKeptFileAside(c.path, ".aside", "x", reason)) << c.path;
    EXPECT_EQ(reason, c.reason) << c.path;
  }
  std::string reason;
  // Appending is the operation that creates a missing file, and an ordinary open with O_CREAT
  // would follow the dangling link and create "nowhere".
  EXPECT_FALSE(AppendKeptFile("dangling", "x", reason));
  EXPECT_EQ(reason, "it is a link to a file that does not exist");
  EXPECT_FALSE(fs::exists("nowhere")) << "nothing made where the link points";
}

TEST_F(DurableFileFaults, ANameWithNoRoomForItsTemporaryIsAFailure) {
  // ".tmp-" and six characters make 11, so 250 becomes 261, past the 255 bytes that common Linux
  // file systems allow in a name. The name itself fits, so the file exists and only the save is
  // impossible.
  const std::string name(250, 'k');  // the temporary's 11 more characters pass the limit
  WriteFile(name, "before");
  std::string reason;
  EXPECT_FALSE(UpdateKeptFile(
      name, 100,
      [](const KeptFileText&, std::string& out) {
        out = "after";
        return true;
      },
      reason));
  EXPECT_EQ(reason, std::strerror(ENAMETOOLONG));
  reason.clear();
  // The question asked beforehand must give the same answer and reason as the save, though nothing
  // is being written.
  EXPECT_FALSE(CanReplaceKeptFile(name, reason));
  EXPECT_EQ(reason, std::strerror(ENAMETOOLONG));
  EXPECT_EQ(ReadFile(name), "before");
}

TEST_F(DurableFileFaults, NewFilesTakeTheUsersMaskAndReplacedOnesKeepTheirMode) {
  // New files come out as 0666 without the mask's bits: 022 gives 0644 here, and 077 further down
  // gives 0600.
  const mode_t old = umask(022);
  std::string reason;
  ASSERT_TRUE(Save("new", reason)) << reason;
  ASSERT_TRUE(AppendKeptFile("log", "line\n", reason)) << reason;
  struct stat st {};
  stat("kept", &st);
  EXPECT_EQ(st.st_mode & 07777, 0644u);
  stat("log", &st);
  EXPECT_EQ(st.st_mode & 07777, 0644u);
  umask(077);
  // Removed so that the next save makes a new file; a replaced one would keep 0644 whatever the
  // mask.
  fs::remove("kept");
  ASSERT_TRUE(Save("new", reason));
  stat("kept", &st);
  EXPECT_EQ(st.st_mode & 07777, 0600u);
  // Under the mask 077 a new file would get 0600, so finding 0640 after the save shows that the
  // mode came from the old file.
  chmod("kept", 0640);
  ASSERT_TRUE(Save("again", reason));
  stat("kept", &st);
  EXPECT_EQ(st.st_mode & 07777, 0640u) << "a replaced file keeps its mode";
  // umask returns the mask it replaces, so this one call both restores the test's starting mask
  // and shows that the saves left 077 in place.
  EXPECT_EQ(umask(old), 077u) << "the mask is left as it was";
}

TEST_F(DurableFileFaults, AWriteThatMovesNothingIsAFailureNotAHang) {
  WriteFile("kept", "before");
  std::string reason;
  // A write that returns 0 moves nothing and sets no errno, so the save has to stop by itself and
  // supply EIO as the reason. Retrying would go on for ever.
  syscalls::Stall("write");
  const bool saved = Save("after", reason);
  syscalls::Clear();
  EXPECT_FALSE(saved);
  EXPECT_EQ(reason, std::strerror(EIO));
  EXPECT_EQ(ReadFile("kept"), "before");
  // Progress is what separates the two cases: "after" goes out in five writes of one byte and the
  // save succeeds.
  syscalls::Shorten("write", 1);  // one byte at a time is slow, not wrong
  EXPECT_TRUE(Save("after", reason)) << reason;
  syscalls::Clear();
  EXPECT_EQ(ReadFile("kept"), "after");
}

TEST_F(DurableFileFaults, ABigFileReadInShortPiecesStopsAtTheLimit) {
  WriteFile("kept", std::string(300, 'b'));
  // Fourteen reads of 7 give 98 bytes, so the limit of 100 falls inside the next piece. The text
  // must stop at exactly 100 and be marked as truncated.
  syscalls::Shorten("read", 7);
  const KeptFileText t = ReadKeptFile("kept", 100);
  syscalls::Clear();
  EXPECT_TRUE(t.truncated);
  EXPECT_EQ(t.text, std::string(100, 'b'));
}

TEST_F(DurableFileFaults, AFileThatGrowsWhileReadIsReadToItsEndOrTheLimit) {
  const struct {
    const char* what;
    // The file has size bytes when it is opened and grownTo when it is read. In the last case
    // reading starts at 49, the old end, and growth to 52 leaves exactly three bytes to return.
    std::size_t size, from, limit, grownTo;
    std::string text;
    bool truncated;
  } cases[] = {
      {"grows a little", 10, 0, 100, 30, std::string(30, 'g'), false},
      {"grows past the limit when the buffer is the limit", 49, 0, 100, 300, std::string(100, 'g'),
       true},
      {"grows after the part already read", 49, 49, 100, 52, "ggg", false},
  };
  for (const auto& c : cases) {
    WriteFile("kept", std::string(c.size, 'g'));
    // The hook changes the file just before it is read, so a size taken earlier is out of date and
    // cannot be used as the end. It refers to c, which is why it is cleared within the same turn
    // of the loop.
    syscalls::BeforeRead("kept", [&] { WriteFile("kept", std::string(c.grownTo, 'g')); });
    const KeptFileText t = ReadKeptFile("kept", c.limit, c.from);
    syscalls::Clear();
    EXPECT_EQ(t.outcome, KeptFileRead::Read) << c.what;
    EXPECT_EQ(t.text, c.text) << c.what;
    EXPECT_EQ(t.truncated, c.truncated) << c.what;
  }
}

TEST_F(DurableFileFaults, FailuresLeaveNoDescriptorOpen) {
  WriteFile("kept", "before");
  const int open = OpenDescriptors();
  syscalls::Fail("lseek", EIO);
  // The offset of 2 makes the read seek first, which is the call set to fail.
  const KeptFileText sought = ReadKeptFile("kept", 100, 2);
  syscalls::Clear();
  EXPECT_EQ(sought.outcome, KeptFileRead::Failed);
  EXPECT_EQ(sought.reason, std::strerror(EIO));
  EXPECT_EQ(sought.text, "");
  syscalls::Fail("read", EIO);
  EXPECT_EQ(ReadKeptFile("kept", 100).outcome, KeptFileRead::Failed);
  syscalls::Clear();
  syscalls::Fail("fstat", EIO);
  const KeptFileText t = ReadKeptFile("kept", 100);
  syscalls::Clear();
  EXPECT_EQ(t.outcome, KeptFileRead::Failed);
  // Without fstat a read cannot confirm that the opened file is the one it looked at, so it
  // reports a replacement. An append meeting the same fault passes on the system's reason instead,
  // as checked below.
  EXPECT_EQ(t.reason, "it was replaced while being opened");
  std::string reason;
  syscalls::Fail("fstat", EIO);
  EXPECT_FALSE(AppendKeptFile("kept", "x", reason));
  syscalls::Clear();
  EXPECT_EQ(reason, std::strerror(EIO));
  EXPECT_EQ(OpenDescriptors(), open);
  EXPECT_EQ(ReadFile("kept"), "before");
}

// Each random byte picks one of 62 characters, capitals first, then small letters, then digits: 0
// is A, 25 is Z, 26 is a, 51 is z, 52 is 0 and 61 is 9. Larger bytes wrap round: 123 - 62 = 61
// gives 9, 255 - 4 * 62 = 7 gives H, and 200 - 3 * 62 = 14 gives O.
TEST_F(DurableFileFaults, TemporaryNamesAreSixLettersOrDigitsFromTheRandomBytes) {
  WriteFile("kept", "x");
  const struct {
    std::vector<unsigned char> bytes;
    const char* tail;
  } cases[] = {
      {{0, 25, 26, 51, 52, 61}, "AZaz09"},
      {{62, 63, 123, 124, 255, 200}, "AB9AHO"},  // each byte modulo 62
  };
  for (const auto& c : cases) {
    fs::remove("kept.aside");
    syscalls::RandomBytes(c.bytes);
    syscalls::StartLog();
    std::string reason;
    ASSERT_TRUE(KeepKeptFileAside("kept", ".aside", "x", reason)) << reason;
    // The raw log is used here because SaveCalls shows the tails as "*", and the tail is what is
    // being checked.
    const std::vector<std::string> calls = syscalls::Log();
    syscalls::Clear();
    EXPECT_NE(std::find(calls.begin(), calls.end(),
                        std::string("link kept kept.aside.tmp-").append(c.tail)),
              calls.end())
        << c.tail;
  }
  // Without random numbers the names still differ from one to the next.
  fs::remove("kept.aside");
  syscalls::Fail("getrandom", ENOSYS, 0, -1);
  syscalls::StartLog();
  std::string reason;
  ASSERT_TRUE(KeepKeptFileAside("kept", ".aside", "x", reason));
  std::string link;
  for (const std::string& c : syscalls::Log()) {
    if (c.rfind("link ", 0) == 0) link = c;
  }
  syscalls::Clear();
  // WithoutTails replaces only six letters or digits, so this also proves the form of the name
  // made without random bytes, and that the last six characters of the line are the tail.
  ASSERT_EQ(WithoutTails(link), "link kept kept.aside.tmp-*") << link;
  const std::string tail = link.substr(link.size() - 6);
  // Six equal characters, such as "AAAAAA", would mean that the substitute for the random bytes is
  // a constant.
  EXPECT_NE(tail, std::string(6, tail[0])) << tail;
}

TEST_F(DurableFileFaults, KeepingAsideTriesFourNamesAndFlushesTheFolder) {
  WriteFile("kept", "as found");
  // EEXIST says only that this name is taken, so another is worth trying, up to four in all before
  // the content is copied. EPERM, further down, would be the same for any name, so one try is
  // enough.
  syscalls::Fail("link", EEXIST, 0, -1);
  syscalls::StartLog();
  std::string reason;
  ASSERT_TRUE(KeepKeptFileAside("kept", ".aside", "as found", reason)) << reason;
  std::vector<std::string> calls = SaveCalls();
  syscalls::Clear();
  EXPECT_EQ(std::count(calls.begin(), calls.end(), "link kept kept.aside.tmp-*"), 4);

  fs::remove("kept.aside");
  syscalls::Fail("link", EPERM, 0, -1);  // no hard links here: straight to a copy
  syscalls::StartLog();
  ASSERT_TRUE(KeepKeptFileAside("kept", ".aside", "as found", reason)) << reason;
  calls = SaveCalls();
  syscalls::Clear();
  EXPECT_EQ(std::count(calls.begin(), calls.end(), "link kept kept.aside.tmp-*"), 1);

  fs::remove("kept.aside");
  syscalls::StartLog();
  ASSERT_TRUE(KeepKeptFileAside("kept", ".aside", "as found", reason)) << reason;
  calls = SaveCalls();
  syscalls::Clear();
  // The plain case takes no lock. The rename puts the finished link in place at once, and the
  // folder's flush makes the new name last.
  const std::vector<std::string> want = {
      "link kept kept.aside.tmp-*", "rename kept.aside.tmp-* kept.aside", "fsync .", "close ."};
  EXPECT_EQ(calls, want);
}

TEST_F(DurableFileFaults, StaleTemporariesAreFoundBesideTheRealFileAndNothingElseGoes) {
  fs::create_directory("sub");
  WriteFile("sub/real", "x");
  fs::create_symlink("sub/real", "kept");
  WriteFile("sub/real.tmp-Abc123", "stale");
  WriteFile("sub/real.damaged.tmp-Abc123", "stale");
  // The name is as long as "real", so matching by length or by the temporary's tail alone would
  // wrongly remove another file's temporary.
  WriteFile("sub/xxxx.tmp-Abc123", "another file's");
  // The link points to a regular file, so a check that followed links would see a regular file
  // here and remove the name.
  fs::create_symlink("real", "sub/real.tmp-Lnk123");
  WriteFile("kept.tmp-Abc123", "not beside the real file");
  // The link "kept" leads to sub/real, and the folder searched is the one that holds the real
  // file. That is why sub loses its two leftovers while "kept.tmp-Abc123" beside the link stays.
  RemoveStaleTemporaries("kept");
  EXPECT_FALSE(fs::exists("sub/real.tmp-Abc123"));
  EXPECT_FALSE(fs::exists("sub/real.damaged.tmp-Abc123"));
  EXPECT_TRUE(fs::exists("sub/xxxx.tmp-Abc123"));
  EXPECT_TRUE(fs::is_symlink("sub/real.tmp-Lnk123")) << "only regular files are removed";
  EXPECT_TRUE(fs::exists("kept.tmp-Abc123"));
  EXPECT_TRUE(fs::exists("sub/real"));
}

TEST_F(DurableFileFaults, AFileMadeSpecialWhileWaitingForTheLockIsNotReplaced) {
  WriteFile("kept", "0");
  // The child writes one byte here once it holds the lock. The parent's read waits for that byte,
  // so the save cannot start before the folder is locked.
  int ready[2];
  ASSERT_EQ(pipe(ready), 0);
  const pid_t child = fork();
  if (child == 0) {
    // Another program holds the folder, and puts a pipe where the file was.
    const int fd = ::open(".", O_RDONLY | O_DIRECTORY);
    flock(fd, LOCK_EX);
    if (write(ready[1], "x", 1) != 1) _exit(2);
    // This gives the parent time to see "kept" as a regular file and start waiting for the lock.
    // The swap follows, so a save that relied on its first look would rename its temporary over
    // the pipe.
    usleep(200 * 1000);
    unlink("kept");
    mkfifo("kept", 0644);
    _exit(0);  // the lock goes with the process
  }
  char c;
  ASSERT_EQ(read(ready[0], &c, 1), 1);
  std::string reason;
  EXPECT_FALSE(Save("mine", reason));
  waitpid(child, nullptr, 0);
  EXPECT_EQ(reason, "it is a named pipe, not a regular file");
  EXPECT_TRUE(fs::is_fifo("kept"));
  close(ready[0]);
  close(ready[1]);
}

TEST_F(DurableFileFaults, ALogThatMayNotBeWrittenIsAFailureWithItsReason) {
  // The other user must be able to enter and use the folder, so that the log's own mode, 0444, is
  // what refuses the append.
  ASSERT_EQ(chmod(".", 0777), 0);
  WriteFile("log", "old\n");
  chmod("log", 0444);
  std::string reason;
  // Root ignores file modes, so the append is tried without its rights. True comes back only if it
  // failed and gave EACCES as the reason; the reason is compared inside the child, whose strings
  // the parent cannot see.
  const bool failed = AsUnprivileged([] {
    std::string why;
    return !AppendKeptFile("log", "new\n", why) && why == std::strerror(EACCES);
  });
  EXPECT_TRUE(failed);
  EXPECT_EQ(ReadFile("log"), "old\n");
}

TEST_F(DurableFileFaults, DescriptorZeroIsUsedLikeAnyOther) {
  // Each operation makes the same calls, and leaves no descriptor behind, whether or not
  // standard input holds descriptor 0.
  const struct {
    const char* what;
    std::function<void()> run;
  } cases[] = {
      {"a save",
       [] {
         std::string reason;
         UpdateKeptFile(
             "kept", 100,
             [](const KeptFileText&, std::string& out) {
               out.assign(3, 'y');
               return true;
             },
             reason);
       }},
      {"keeping aside by a link",
       [] {
         std::string reason;
         KeepKeptFileAside("kept", ".aside", "as found", reason);
       }},
      {"keeping aside by a copy",
       [] {
         syscalls::Fail("link", EPERM, 0, -1);
         std::string reason;
         KeepKeptFileAside("kept", ".aside", "as found", reason);
       }},
      {"an append",
       [] {
         std::string reason;
         AppendKeptFile("log", "line\n", reason);
       }},
  };
  for (const auto& c : cases) {
    // Index 0 holds the run with standard input in place and index 1 the run with descriptor 0
    // free. The log gives names, not descriptor numbers, so the two lists can be compared
    // directly.
    std::vector<std::string> calls[2];
    int left[2];
    for (int free0 = 0; free0 < 2; ++free0) {
      // Both runs must start from the same folder, or an aside file or log left by the first would
      // change the calls of the second.
      fs::remove("kept.aside");
      fs::remove("log");
      WriteFile("kept", "as found");
      const int saved = dup(0);
      if (free0) close(0);
      // Counted after descriptor 0 was closed and after the spare copy was made, so the difference
      // taken later shows only what the operation left open.
      const int before = OpenDescriptors();
      syscalls::StartLog();
      c.run();
      calls[free0] = SaveCalls();
      syscalls::Clear();
      left[free0] = OpenDescriptors() - before;
      if (free0) dup2(saved, 0);
      close(saved);
    }
    EXPECT_EQ(calls[1], calls[0]) << c.what;
    EXPECT_EQ(left[0], 0) << c.what;
    EXPECT_EQ(left[1], 0) << c.what;
  }
}

// Another program changes the log between the look at it and the open that follows.
TEST_F(DurableFileFaults, ALogChangedBetweenTheLookAndTheOpenIsHandledAsItIsThen) {
  std::string reason;
  // Made by someone else just after it was seen missing: opened as it is, once.
  WriteFile("log", "a\n");
  // One look reports the log as missing although it is there, which is what the append would see
  // if another program created it a moment later. It must then add to the file and not refuse or
  // empty it.
  syscalls::Fail("lstat", ENOENT);
  EXPECT_TRUE(AppendKeptFile("log", "b\n", reason)) << reason;
  syscalls::Clear();
  EXPECT_EQ(ReadFile("log"), "a\nb\n");

  // Made meanwhile as a link to a regular file: written through the link.
  WriteFile("real", "a\n");
  fs::create_symlink("real", "linked");
  syscalls::Fail("lstat", ENOENT);
  EXPECT_TRUE(AppendKeptFile("linked", "b\n", reason)) << reason;
  syscalls::Clear();
  EXPECT_EQ(ReadFile("real"), "a\nb\n");
  EXPECT_TRUE(fs::is_symlink("linked"));

  // Seen missing every time though it is there: after the second try it is given up.
  syscalls::Fail("lstat", ENOENT, 0, -1);
  reason.clear();
  EXPECT_FALSE(AppendKeptFile("log", "c\n", reason));
  syscalls::Clear();
  EXPECT_EQ(reason, "it could not be opened");
  EXPECT_EQ(ReadFile("log"), "a\nb\n");

  // Swapped for a named pipe (with a reader, so the open succeeds): nothing is written.
  ASSERT_EQ(mkfifo("pipe", 0644), 0);
  int reader = -1;
  syscalls::BeforeOpen("log", [&] {
    // The reading end is opened without waiting, as there is no writer yet. With a reader present
    // the append's open of the pipe can succeed, so the refusal has to come from checking what was
    // opened.
    reader = ::open("pipe", O_RDONLY | O_NONBLOCK);
    fs::rename("pipe", "log");
  });
  reason.clear();
  EXPECT_FALSE(AppendKeptFile("log", "d\n", reason));
  syscalls::Clear();
  EXPECT_EQ(reason, "it is a named pipe, not a regular file");
  ASSERT_GE(reader, 0);
  char got[8];
  // Zero means that no writer is left and nothing was sent, -1 that nothing is waiting; either
  // will do, while a positive count would be bytes of the log line.
  EXPECT_LE(::read(reader, got, sizeof got), 0) << "nothing went into the pipe";
  ::close(reader);
}

TEST_F(DurableFileFaults, ALinkWhoseFileCannotBeLookedAtIsAFailureWithItsReason) {
  WriteFile("real", "before");
  fs::create_symlink("real", "kept");
  // The first lstat is of "kept" itself and shows a link, the second is of the file it leads to.
  // Its error must end the save instead of being taken for a missing file that may be created.
  syscalls::Fail("lstat", EACCES, 1);  // the link's own look succeeds
  std::string reason;
  EXPECT_FALSE(Save("after", reason));
  syscalls::Clear();
  EXPECT_EQ(reason, std::strerror(EACCES));
  EXPECT_EQ(ReadFile("real"), "before");
}

TEST_F(DurableFileFaults, AWriteCutOffBySignalThenMovingNothingIsAFailureNotAHang) {
  // The signal leaves EINTR in errno; the stalled write after it must not be taken for
  // another interruption.
  WriteFile("kept", "before");
  syscalls::Interrupt("write", 1);
  // Both are armed together: the one interruption is used up first, and the writes that follow
  // return 0.
  syscalls::Stall("write");
  std::string reason;
  EXPECT_FALSE(Save("after", reason));
  syscalls::Clear();
  EXPECT_EQ(reason, std::strerror(EIO));
  EXPECT_EQ(ReadFile("kept"), "before");
}
