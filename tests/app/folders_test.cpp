/*
 * Checks how the folders for records and caches are chosen, made and refused, and how a session
 * bus is recognised. The choosing functions take the environment's values as arguments, so most
 * cases are table rows; the functions that touch the disk work under a temporary root that the
 * fixture makes and removes. The working directory and XCOMPOSECACHE belong to the whole process,
 * so the tests that change them put them back for those that follow.
 */
#include "app/folders.h"

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "app/compose_cache.h"
#include "app/session_bus.h"

namespace {

namespace fs = std::filesystem;

// An explicit folder is returned as given, and without options the result is empty, which
// EnterRecordFolder takes as the current folder. For userData an absolute xdg wins; a null, empty
// or relative one falls back to .local/share under home.
TEST(CommandLineTest, TheRecordsFolderFollowsTheOptionsAndTheBaseDirectories) {
  CommandLine none, user, dir;
  user.userData = true;
  dir.dir = "elsewhere";
  const struct {
    const CommandLine* options;
    const char* xdg;
    const char* home;
    std::string folder;
  } cases[] = {
      {&none, "/data", "/home/u", ""},
      {&dir, "/data", "/home/u", "elsewhere"},
      {&user, "/data", "/home/u", "/data/ranuvelo"},
      {&user, nullptr, "/home/u", "/home/u/.local/share/ranuvelo"},
      {&user, "", "/home/u", "/home/u/.local/share/ranuvelo"},
      {&user, "relative/data", "/home/u", "/home/u/.local/share/ranuvelo"},
  };
  for (const auto& c : cases) {
    std::string error;
    EXPECT_EQ(RecordFolder(*c.options, c.xdg, c.home, error), c.folder) << (c.xdg ? c.xdg : "-");
    EXPECT_EQ(error, "");
  }
  // Without HOME the password database's home is used.
  std::string error;
  // The outcome depends on the account running the test, so both are accepted: an absolute path
  // with the usual ending, or an empty one with an error that names HOME.
  const std::string folder = RecordFolder(user, nullptr, nullptr, error);
  if (!folder.empty()) {
    EXPECT_TRUE(folder.ends_with("/.local/share/ranuvelo")) << folder;
    EXPECT_EQ(folder[0], '/');
  } else {
    EXPECT_NE(error.find("HOME"), std::string::npos);
  }
}

// Gives each test an empty folder of its own and returns to the starting directory afterwards,
// since EnterRecordFolder changes it for the process.
class RecordFolderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char tmpl[] = "/tmp/ranuvelo-folder-XXXXXX";
    // mkdtemp writes the chosen name over the X's, so the template has to be a writable array and
    // not a literal.
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    root = tmpl;
    start = fs::current_path();
  }
  void TearDown() override {
    // Leaves the tree before removing it, or the next test would start in a directory that no
    // longer exists.
    fs::current_path(start);
    fs::remove_all(root);
  }
  // Permission bits of a path, or 0 when stat fails, so a missing folder fails a comparison with
  // 0700 instead of passing unnoticed.
  static unsigned Mode(const std::string& path) {
    struct stat st {};
    return stat(path.c_str(), &st) == 0 ? st.st_mode & 07777 : 0;
  }
  std::string root;
  fs::path start;
};

TEST_F(RecordFolderTest, MissingFoldersAreMadePrivateAndEntered) {
  const std::string folder = root + "/data/ranuvelo";
  std::string error;
  ASSERT_TRUE(EnterRecordFolder(folder, error)) << error;
  EXPECT_EQ(fs::current_path(), fs::path(folder));
  EXPECT_EQ(Mode(root + "/data"), 0700u);
  EXPECT_EQ(Mode(folder), 0700u);
  // A folder that is there keeps its mode.
  fs::current_path(start);
  // 0750 differs from the 0700 given to new folders, so a mode reset on entry would show. The
  // slash added to the path below must make no difference either.
  chmod(folder.c_str(), 0750);
  ASSERT_TRUE(EnterRecordFolder(folder + "/", error)) << error;
  EXPECT_EQ(fs::current_path(), fs::path(folder));
  EXPECT_EQ(Mode(folder), 0750u);
  // Relative to where the program started.
  fs::current_path(root);
  ASSERT_TRUE(EnterRecordFolder("mine", error)) << error;
  EXPECT_EQ(fs::current_path(), fs::path(root) / "mine");
  // The current folder stays.
  ASSERT_TRUE(EnterRecordFolder("", error));
  EXPECT_EQ(fs::current_path(), fs::path(root) / "mine");
}

TEST_F(RecordFolderTest, AFileInTheWayIsReportedWithItsPath) {
  std::ofstream(root + "/taken") << "x";
  std::string error;
  EXPECT_FALSE(EnterRecordFolder(root + "/taken", error));
  EXPECT_NE(error.find(root + "/taken"), std::string::npos) << error;
  EXPECT_EQ(fs::current_path(), start);
  // Cleared so that the second check cannot pass on the first call's message, which holds the same
  // path.
  error.clear();
  EXPECT_FALSE(EnterRecordFolder(root + "/taken/ranuvelo", error));
  EXPECT_NE(error.find(root + "/taken"), std::string::npos) << error;
  EXPECT_FALSE(fs::exists(root + "/taken/ranuvelo"));
}

TEST_F(RecordFolderTest, TheComposeCacheGoesToTheUsersCacheFolderUnlessOneIsChosen) {
  const char* before = std::getenv("XCOMPOSECACHE");
  // Copied because the pointer from getenv may not survive the changes below; before itself then
  // serves only to tell set from unset.
  const std::string saved = before ? before : "";
  const struct {
    const char* xdg;
    const char* home;
    std::string folder;
  } cases[] = {
      {nullptr, "/home/u", "/home/u/.cache/ranuvelo/compose"},
      {"", "/home/u", "/home/u/.cache/ranuvelo/compose"},
      {"relative", "/home/u", "/home/u/.cache/ranuvelo/compose"},
      {"/cache", "/home/u", "/cache/ranuvelo/compose"},
      {nullptr, nullptr, ""},
      {nullptr, "relative", ""},
  };
  for (const auto& c : cases) {
    // Each row must start with the variable unset, because a value left by the row before would
    // count as the user's own choice.
    unsetenv("XCOMPOSECACHE");
    // Absolute paths are moved under root so that folders are made there, while empty and relative
    // ones go in unchanged. "/cache" becomes root + "/cache", and the expected result root +
    // "/cache/ranuvelo/compose".
    const std::string xdg = c.xdg && c.xdg[0] == '/' ? root + c.xdg : c.xdg ? c.xdg : "";
    const std::string home = c.home && c.home[0] == '/' ? root + c.home : c.home ? c.home : "";
    const std::string expected = c.folder.empty() ? "" : root + c.folder;
    EXPECT_EQ(UseComposeCache(c.xdg ? xdg.c_str() : nullptr, c.home ? home.c_str() : nullptr),
              expected);
    const char* set = std::getenv("XCOMPOSECACHE");
    EXPECT_EQ(set ? set : "", expected);
    if (!expected.empty()) {
      EXPECT_EQ(Mode(expected), 0700u);
    }
  }
  // The user's own choice stays, and nothing is made.
  setenv("XCOMPOSECACHE", "/theirs", 1);
  EXPECT_EQ(UseComposeCache(nullptr, (root + "/other").c_str()), "");
  EXPECT_STREQ(std::getenv("XCOMPOSECACHE"), "/theirs");
  EXPECT_FALSE(fs::exists(root + "/other"));
  // A folder that cannot be made is no error: the table is read as before.
  unsetenv("XCOMPOSECACHE");
  std::ofstream(root + "/file") << "x";
  // The base is a regular file, so no folder can be made below it; the result is empty and the
  // variable stays unset.
  EXPECT_EQ(UseComposeCache((root + "/file").c_str(), nullptr), "");
  EXPECT_EQ(std::getenv("XCOMPOSECACHE"), nullptr);
  if (before) {
    setenv("XCOMPOSECACHE", saved.c_str(), 1);
  } else {
    unsetenv("XCOMPOSECACHE");
  }
}

TEST_F(RecordFolderTest, AComposeCacheThatCouldHangOrBeAnotherUsersIsNotUsed) {
  const std::string folder = root + "/compose";
  ASSERT_EQ(mkdir(folder.c_str(), 0700), 0);
  EXPECT_EQ(ComposeCacheProblem(folder), "");
  std::ofstream(folder + "/cache-file") << "x";
  EXPECT_EQ(ComposeCacheProblem(folder), "");
  const struct {
    const char* what;
    // make spoils the good folder in one way and undo repairs it, so each row is refused for its
    // own reason and not for one left by the row before.
    std::function<void()> make, undo;
    const char* problem;
  } cases[] = {
      {"a named pipe in it", [&] { mkfifo((folder + "/pipe").c_str(), 0600); },
       [&] { fs::remove(folder + "/pipe"); }, "pipe in it is not a regular file"},
      {"a link in it", [&] { fs::create_symlink("/dev/zero", folder + "/zero"); },
       [&] { fs::remove(folder + "/zero"); }, "zero in it is not a regular file"},
      {"a mode others can use", [&] { chmod(folder.c_str(), 0755); },
       [&] { chmod(folder.c_str(), 0700); }, "its mode is not 0700"},
      {"another user's folder (root alone can give it one)",
       [&] { [[maybe_unused]] const int r = chown(folder.c_str(), 65534, 65534); },
       [&] { [[maybe_unused]] const int r = chown(folder.c_str(), geteuid(), getegid()); },
       "it belongs to another user"},
  };
  for (const auto& c : cases) {
    // Giving a folder to another user takes root, so other accounts skip this row.
    if (geteuid() != 0 && c.problem == std::string("it belongs to another user")) continue;
    c.make();
    EXPECT_EQ(ComposeCacheProblem(folder), c.problem) << c.what;
    c.undo();
  }
  // The link leads to a folder that has just passed, so it is the link itself that is refused.
  fs::create_directory_symlink(folder, root + "/linked");
  EXPECT_EQ(ComposeCacheProblem(root + "/linked"), "it is not a folder");
  // Given such a folder, the X library is not pointed at it.
  const char* before = std::getenv("XCOMPOSECACHE");
  const std::string saved = before ? before : "";
  // With the variable set, UseComposeCache would keep that choice and never look at the folder
  // prepared here.
  unsetenv("XCOMPOSECACHE");
  const std::string home = root + "/home";
  ASSERT_TRUE(MakeCacheFolder(home + "/.cache/ranuvelo/compose"));
  ASSERT_EQ(mkfifo((home + "/.cache/ranuvelo/compose/pipe").c_str(), 0600), 0);
  testing::internal::CaptureStderr();
  EXPECT_EQ(UseComposeCache(nullptr, home.c_str()), "");
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "ranuvelo: not using the compose cache " + home +
                "/.cache/ranuvelo/compose: pipe in it is not a regular file\n");
  EXPECT_EQ(std::getenv("XCOMPOSECACHE"), nullptr);
  if (before) setenv("XCOMPOSECACHE", saved.c_str(), 1);
}

TEST_F(RecordFolderTest, TheCacheFolderIsMadePrivateWhereItCanBe) {
  // These three compare the returned path alone: a relative xdg gives way to home, and with a
  // relative home as well there is no folder.
  EXPECT_EQ(CacheFolder("/xdg", "/home/u"), "/xdg/ranuvelo");
  EXPECT_EQ(CacheFolder("xdg", "/home/u"), "/home/u/.cache/ranuvelo");
  EXPECT_EQ(CacheFolder(nullptr, "home"), "");
  const std::string folder = root + "/cache/ranuvelo";
  EXPECT_TRUE(MakeCacheFolder(folder));
  EXPECT_EQ(Mode(root + "/cache"), 0700u);
  EXPECT_EQ(Mode(folder), 0700u);
  // A folder that already exists counts as success, so the call can be repeated at each start.
  EXPECT_TRUE(MakeCacheFolder(folder)) << "already there";
  std::ofstream(root + "/file") << "x";
  EXPECT_FALSE(MakeCacheFolder(root + "/file/ranuvelo"));
  EXPECT_FALSE(MakeCacheFolder(""));
}

TEST_F(RecordFolderTest, ASessionBusIsKnownByItsAddressOrTheSessionsSocket) {
  const std::string socketDir = root + "/run";
  const std::string fileDir = root + "/plain";
  fs::create_directories(socketDir);
  fs::create_directories(fileDir);
  const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
  ASSERT_GE(fd, 0);
  sockaddr_un addr{};
  addr.sun_family = AF_UNIX;
  const std::string bus = socketDir + "/bus";
  // sun_path is a small fixed array and strcpy checks no length, so a long temporary path must
  // stop the test here.
  ASSERT_LT(bus.size(), sizeof addr.sun_path);
  std::strcpy(addr.sun_path, bus.c_str());
  // bind creates the socket file and nothing listens on it, so the rows that expect true cannot
  // depend on a connection being answered.
  ASSERT_EQ(bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
  std::ofstream(fileDir + "/bus") << "not a socket";
  const struct {
    const char* address;
    std::string runtimeDir;
    bool known;
  } cases[] = {
      {"unix:path=/run/user/1000/bus", "", true},
      {"unix:path=/nowhere", root + "/missing", true},
      {nullptr, socketDir, true},
      {"", socketDir, true},
      {nullptr, fileDir, false},
      {nullptr, root + "/missing", false},
      {nullptr, "", false},
      {"", "", false},
  };
  for (const auto& c : cases) {
    // An empty runtimeDir is passed as null, the way an unset variable arrives. A non-empty
    // address is enough by itself, even beside a missing folder.
    EXPECT_EQ(SessionBusKnown(c.address, c.runtimeDir.empty() ? nullptr : c.runtimeDir.c_str()),
              c.known)
        << (c.address ? c.address : "(unset)") << " " << c.runtimeDir;
  }
  // A relative folder is not one the session made.
  ASSERT_EQ(chdir(root.c_str()), 0);
  EXPECT_FALSE(SessionBusKnown(nullptr, "run"));
  close(fd);
}

}  // namespace
