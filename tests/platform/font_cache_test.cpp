#include "platform/font_cache.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

// The members are public because the changes in the staleness table are lambdas that reach files
// and root through a FontCacheTest reference.
class FontCacheTest : public ::testing::Test {
 public:
  void SetUp() override { NewFiles(); }
  // The folder emptied, and the three files written in it again.
  void NewFiles() {
    fs::remove_all(root);
    fs::create_directory(root);
    // Full paths, because the folder itself was removed and made anew: a relative name would be
    // looked up in the old one by a process standing there.
    files = {root + "/mono.ttf", root + "/mono bold.ttf", root + "/gothic.ttf"};
    for (const std::string* p : {&files.latin, &files.latinBold, &files.japanese})
      WriteFile(*p, "font " + *p);
  }
  // Sets the access and the modification time alike, to a whole second.
  static void SetTime(const std::string& path, long sec) {
    const timespec times[2] = {{sec, 0}, {sec, 0}};
    ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
  }
  InTempDir dir;
  // Declared after dir, whose path it copies, since members are initialized in the order of their
  // declaration.
  const std::string root = dir.path;
  FontFiles files;
  // A fixed list, so that the results do not depend on the variables of whoever runs the tests.
  const std::vector<std::string> env = {"HOME=/home/u", "FONTCONFIG_FILE=/etc/x.conf"};
};

TEST_F(FontCacheTest, TheFilesFoundAreTakenBackInTheSameEnvironment) {
  for (const bool bold : {true, false}) {
    FontFiles kept = files;
    // The bold face may be missing: an empty path is written and comes back empty. An empty
    // Japanese path is refused further down.
    if (!bold) kept.latinBold.clear();
    const std::string text = FontCacheText(kept, env);
    ASSERT_FALSE(text.empty());
    EXPECT_EQ(text.substr(0, text.find('\n')), FontCacheVersion);
    // Filled with markers so that a field the reader forgets shows up. Without a bold face, "y"
    // has to be cleared to an empty path.
    FontFiles read{"x", "y", "z"};
    ASSERT_TRUE(FontsFromCache(text, env, read)) << text;
    EXPECT_EQ(read, kept) << text;
  }
}

TEST_F(FontCacheTest, AnyChangeToAFileOrTheEnvironmentMakesItStale) {
  // Each change gets the fixture for its files, the text already written, and the environment that
  // will be given to the reader. It alters one of the three.
  const struct {
    const char* what;
    std::function<void(FontCacheTest&, std::string&, std::vector<std::string>&)> change;
  } cases[] = {
      {"a file of another size, written in place with its time kept",
       [](FontCacheTest& t, std::string&, std::vector<std::string>&) {
         struct stat st {};
         ASSERT_EQ(stat(t.files.japanese.c_str(), &st), 0);
         WriteFile(t.files.japanese, "a longer font than before");
         // Writing moved the modification time; putting it back means that a check of that time
         // alone would miss the change.
         const timespec times[2] = {st.st_mtim, st.st_mtim};
         ASSERT_EQ(utimensat(AT_FDCWD, t.files.japanese.c_str(), times, 0), 0);
       }},
      {"a file touched a second later",
       [](FontCacheTest& t, std::string&, std::vector<std::string>&) {
         struct stat st {};
         ASSERT_EQ(stat(t.files.latin.c_str(), &st), 0);
         timespec later = st.st_mtim;
         // The nanoseconds stay the same, so a comparison of the fraction alone would not notice.
         later.tv_sec += 1;
         const timespec times[2] = {later, later};
         ASSERT_EQ(utimensat(AT_FDCWD, t.files.latin.c_str(), times, 0), 0);
       }},
      {"a file touched", [](FontCacheTest& t, std::string&,
                            std::vector<std::string>&) { SetTime(t.files.latin, 1000000); }},
      {"a file put in place of another with its size and time",
       [](FontCacheTest& t, std::string&, std::vector<std::string>&) {
         struct stat st {};
         ASSERT_EQ(stat(t.files.latinBold.c_str(), &st), 0);
         const std::string other = t.root + "/other";
         // The same bytes as the bold file, so the size matches too, and the time is copied below.
         // After the rename, size and modification time cannot tell the two apart; the file's
         // identity has to.
         WriteFile(other, "font " + t.files.latinBold);
         const timespec times[2] = {st.st_mtim, st.st_mtim};
         ASSERT_EQ(utimensat(AT_FDCWD, other.c_str(), times, 0), 0);
         ASSERT_EQ(std::rename(other.c_str(), t.files.latinBold.c_str()), 0);
       }},
      {"a file removed", [](FontCacheTest& t, std::string&,
                            std::vector<std::string>&) { fs::remove(t.files.latin); }},
      {"a file become a folder",
       [](FontCacheTest& t, std::string&, std::vector<std::string>&) {
         // The path still exists afterwards, so finding something there is not enough: it has to
         // be a regular file.
         fs::remove(t.files.japanese);
         fs::create_directory(t.files.japanese);
       }},
      {"a variable changed", [](FontCacheTest&, std::string&,
                                std::vector<std::string>& e) { e[1] = "FONTCONFIG_FILE=/y"; }},
      {"a variable set", [](FontCacheTest&, std::string&,
                            std::vector<std::string>& e) { e.push_back("XDG_DATA_HOME=/d"); }},
      {"a variable unset",
       [](FontCacheTest&, std::string&, std::vector<std::string>& e) { e.pop_back(); }},
      {"another version",
       [](FontCacheTest&, std::string& text, std::vector<std::string>&) {
         text.replace(0, FontCacheVersion.size(), "ranuvelo-fonts 2");
       }},
      {"a stamp that is not a number",
       [](FontCacheTest&, std::string& text, std::vector<std::string>&) {
         const size_t at = text.find("latin ");
         ASSERT_NE(at, std::string::npos);
         // "latin " is six characters long, so this is the first character after the name and its
         // blank.
         text[at + 6] = 'x';
       }},
      {"a line cut short",
       [](FontCacheTest&, std::string& text, std::vector<std::string>&) {
         const size_t at = text.find("japanese ");
         // The search starts past the nine characters of "japanese ", finds the blank that ends
         // the next field, and drops everything from there to the end of the text.
         text.erase(text.find(' ', at + 9));
       }},
      {"no japanese face", [](FontCacheTest&, std::string& text,
                              std::vector<std::string>&) { text.erase(text.find("japanese ")); }},
      {"a face twice",
       [](FontCacheTest&, std::string& text, std::vector<std::string>&) {
         const size_t at = text.find("latin ");
         // The length takes in the line's newline: a line from 20 with its newline at 50 gives 50
         // + 1 - 20 = 31 characters, so the copy is a whole line.
         text += text.substr(at, text.find('\n', at) + 1 - at);
       }},
      {"a face of another name",
       [](FontCacheTest&, std::string& text, std::vector<std::string>&) {
         // The blank in the search matters, because the path of the bold file holds "bold." as
         // well.
         const size_t at = text.find("bold ");
         ASSERT_NE(at, std::string::npos);
         // Turns "bold" into "bolt", which keeps the line's length and shape and spoils only the
         // name.
         text[at + 3] = 't';
       }},
  };
  for (const auto& c : cases) {
    NewFiles();  // each change on new files
    std::string text = FontCacheText(files, env);
    ASSERT_FALSE(text.empty());
    std::vector<std::string> now = env;
    c.change(*this, text, now);
    FontFiles read{"x", "y", "z"};
    EXPECT_FALSE(FontsFromCache(text, now, read)) << c.what << "\n" << text;
    // A refusal must not leave some fields filled from the cache, since the caller goes on with
    // this same object.
    EXPECT_EQ(read, (FontFiles{"x", "y", "z"})) << c.what;
  }
}

TEST_F(FontCacheTest, WhatALineCannotHoldIsNotKept) {
  FontFiles broken = files;
  broken.japanese = root + "/two\nlines.ttf";
  // The file really exists, so the refusal is due to the newline in its path and not to a missing
  // file.
  WriteFile(broken.japanese, "font");
  EXPECT_EQ(FontCacheText(broken, env), "");
  EXPECT_EQ(FontCacheText(files, {"HOME=/a\nb"}), "");
  FontFiles gone = files;
  gone.latin = root + "/missing.ttf";
  EXPECT_EQ(FontCacheText(gone, env), "");
  FontFiles none = files;
  none.japanese.clear();
  EXPECT_EQ(FontCacheText(none, env), "");
  FontFiles folder = files;
  folder.latinBold = root;
  EXPECT_EQ(FontCacheText(folder, env), "") << "a folder is no font file";
}

TEST_F(FontCacheTest, APathWithWhatTheWriterNeverWritesIsNotTaken) {
  const std::string text = FontCacheText(files, env);
  ASSERT_FALSE(text.empty());
  // The Japanese face's path followed by what stat would never see past a NUL, or a
  // carriage return: the file named is not the one the line says.
  for (const std::string& tail : {std::string("\0junk", 5), std::string("\r")}) {
    std::string changed = text;
    // The first position after the Japanese path, so the tail reads as part of that path.
    const std::size_t end = changed.find(files.japanese) + files.japanese.size();
    changed.insert(end, tail);
    // The other two fields hold their true paths already; the marker shows whether the refused
    // text was copied in.
    FontFiles read = files;
    read.japanese = "unchanged";
    EXPECT_FALSE(FontsFromCache(changed, env, read)) << tail.size();
    EXPECT_EQ(read.japanese, "unchanged");
  }
}

TEST(FontconfigEnvironment, NamesWhatIsSetAndOnlyThat) {
  static const char* const names[] = {"FONTCONFIG_FILE",    "FONTCONFIG_PATH",
                                      "FONTCONFIG_SYSROOT", "HOME",
                                      "XDG_CONFIG_HOME",    "XDG_DATA_HOME"};
  // The flag keeps an unset variable apart from one set to nothing, which could not be told from
  // the empty string alone. The values are copied because setenv may invalidate what getenv
  // returned.
  std::vector<std::pair<std::string, bool>> saved;
  for (const char* name : names) {
    const char* v = std::getenv(name);
    saved.emplace_back(v ? v : "", v != nullptr);
  }
  for (const char* name : names)
    setenv(name, (std::string("/set/") + name).c_str(), 1);
  const char* cache = std::getenv("XDG_CACHE_HOME");
  const std::string savedCache = cache ? cache : "";
  // Set on purpose although it is not among the names: it must not turn up in the result.
  setenv("XDG_CACHE_HOME", "/not/read/by/fontconfig", 1);
  std::vector<std::string> want;
  for (const char* name : names)
    want.push_back(std::string(name) + "=/set/" + name);
  // The vectors are compared in order, so the variables have to come in the order of names. EXPECT
  // rather than ASSERT lets the restoring below run after a mismatch.
  EXPECT_EQ(FontconfigEnvironment(), want);
  unsetenv("FONTCONFIG_SYSROOT");
  unsetenv("XDG_DATA_HOME");
  // The later index goes first. Erasing 2 before 5 would move XDG_DATA_HOME to 4 and leave 5 past
  // the last element.
  want.erase(want.begin() + 5);
  want.erase(want.begin() + 2);
  EXPECT_EQ(FontconfigEnvironment(), want);
  if (cache) {
    setenv("XDG_CACHE_HOME", savedCache.c_str(), 1);
  } else {
    unsetenv("XDG_CACHE_HOME");
  }
  for (size_t i = 0; i < saved.size(); ++i) {
    if (saved[i].second) {
      setenv(names[i], saved[i].first.c_str(), 1);
    } else {
      unsetenv(names[i]);
    }
  }
}

}  // namespace
