/*
 * Checks the texts of the message boxes that tell of files which could not be saved or read: the
 * list of file names, the text at exit, its caption, the warning at start and the wrapping of long
 * lines. Each test builds its input by hand, as an UnwrittenFiles value or a list of notes, and
 * compares the string that comes back, whole or by the positions of its parts. The tests that ask
 * for full paths first enter a temporary folder, and the caption test resets the shared text
 * screen state before and after itself.
 */
#include "app/record_write_error_dialog.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "platform/durable_file.h"
#include "support/temp_dir.h"
#include "textscreen/text_screen.h"

// Each name is followed by one space, the last one too, so three files give three names and three
// spaces and no file gives an empty string. The second row leaves out the record file and expects
// no gap in its place.
TEST(RecordWriteErrorDialog, NamesEachUnwrittenFileInOrder) {
  const struct {
    bool rec, log, spd;
    const char* list;
  } cases[] = {
      {true, false, false, "ranuvelo.rec "},
      {false, true, true, "ranuvelo.log ranuvelo.spd "},
      {true, true, true, "ranuvelo.rec ranuvelo.log ranuvelo.spd "},
      {false, false, true, "ranuvelo.spd "},
      {false, false, false, ""},
  };
  for (const auto& c : cases) {
    UnwrittenFiles f;
    f.recordFile = c.rec;
    f.practiceLog = c.log;
    f.speedLog = c.spd;
    EXPECT_EQ(UnwrittenFileList(f), c.list);
    // The row with no flag set is the one that shows Any() can be false.
    EXPECT_EQ(f.Any(), c.rec || c.log || c.spd);
  }
}

// The flags are set in the order key, history, record, speed, yet the list reads rec, spd, key,
// hist: a file's place is fixed and does not depend on when it was marked.
TEST(RecordWriteErrorDialog, TheKeptFilesBeyondTheOriginalThreeFollowThem) {
  UnwrittenFiles f;
  f.keyFile = true;
  EXPECT_TRUE(f.Any());
  EXPECT_EQ(UnwrittenFileList(f), "ranuvelo.key ");
  f.history = true;
  f.recordFile = true;
  f.speedLog = true;
  EXPECT_EQ(UnwrittenFileList(f), "ranuvelo.rec ranuvelo.spd ranuvelo.key ranuvelo.hist ");
  // Clears the flags and reasons set so far, so that the history alone has to make Any() true.
  f = {};
  f.history = true;
  EXPECT_TRUE(f.Any());
  f.historyReason = "it is a named pipe, not a regular file";
  f.keyFile = true;
  f.keyFileReason = "No space left on device";
  InTempDir dir;
  const std::string text = RecordWriteErrorText(f);
  const size_t key = text.find(FullPath("ranuvelo.key") + ":\nNo space left on device");
  const size_t hist = text.find(FullPath("ranuvelo.hist") + ":\nit is a named pipe");
  // Found at 0, this pins the start of the text: the heading, a blank line, the list with its
  // trailing space, another blank line.
  EXPECT_EQ(text.find("Practice Record File\n\nranuvelo.key ranuvelo.hist \n\nCould not be saved"),
            0u)
      << text;
  // find gives npos, the largest size_t, for a part that is absent. This comparison therefore
  // fails when key is missing but holds when hist is, which is why hist is checked by itself as
  // well.
  EXPECT_LT(key, hist);
  EXPECT_NE(hist, std::string::npos) << text;
}

// The width counts bytes: two characters of three bytes each do not fit in 4. A break replaces the
// space it falls on but stays behind a slash. With width 12, "/home/user/a" would fit, yet the
// line ends after "/home/user/", and "a/very/long/" then fills exactly 12. A word with neither
// space nor slash is cut at the width.
TEST(RecordWriteErrorDialog, LongLinesAreBrokenAtSpacesOrAfterASlash) {
  const struct {
    const char* text;
    std::size_t width;
    const char* wrapped;
  } cases[] = {
      {"short\nlines stay", 10, "short\nlines stay"},
      {"one two three four", 9, "one two\nthree\nfour"},
      {"/home/user/a/very/long/path", 12, "/home/user/\na/very/long/\npath"},
      {"abcdefghijkl", 5, "abcde\nfghij\nkl"},
      {"", 5, ""},
      {"exactly10!", 10, "exactly10!"},
      // A character of several bytes is never cut in two.
      {"\xe3\x81\x82\xe3\x81\x82", 4, "\xe3\x81\x82\n\xe3\x81\x82"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(WrapForDialog(c.text, c.width), c.wrapped) << c.text;
  // The dialog's own texts are never broken.
  const std::string path = "/home/somebody/" + std::string(120, 'x') + "/ranuvelo.rec";
  // The path is 15 + 120 + 13 = 148 bytes, and its 120 letters in a row offer no space or slash,
  // so a cut has to fall inside them to keep the limit of 64 checked below.
  const std::string text = StartUpWarningText(
      {{KeptFileNote::CannotWrite, "The practice record file", path, "Permission denied"}});
  const std::string wrapped = WrapForDialog(text);
  size_t longest = 0, at = 0;
  for (size_t end; (end = wrapped.find('\n', at)) != std::string::npos; at = end + 1)
    longest = std::max(longest, end - at);
  // The last line has no line break after it, so the loop has not measured it.
  longest = std::max(longest, wrapped.size() - at);
  EXPECT_LE(longest, 64u) << wrapped;
  // Spaces and line breaks are left out on both sides, since wrapping turns the one into the
  // other. What remains has to agree byte for byte.
  std::string joined;
  for (char ch : wrapped) {
    if (ch != '\n' && ch != ' ') joined += ch;
  }
  std::string expected;
  for (char ch : text) {
    if (ch != '\n' && ch != ' ') expected += ch;
  }
  EXPECT_EQ(joined, expected) << "nothing but line breaks is added or lost";
}

TEST(RecordWriteErrorDialog, CaptionFollowsTheLanguage) {
  ResetTextScreen();
  EXPECT_EQ(RecordWriteErrorCaption(), "Practice Record write error");
  UseEnglish = 0;
  EXPECT_EQ(RecordWriteErrorCaption(), "成績ファイル書き込みエラー");
  // Puts the language back, so that a later test does not start with the Japanese texts.
  ResetTextScreen();
}

TEST(RecordWriteErrorDialog, TheTextsNameEachUnwrittenFilesPathAndReason) {
  InTempDir dir;
  UnwrittenFiles f;
  f.recordFile = true;
  f.recordReason = "No space left on device";
  f.speedLog = true;
  f.speedLogReason = "it is a folder, not a regular file";
  const std::string text = RecordWriteErrorText(f);
  // The dialog's own texts, in their order, then the details.
  const size_t own = text.find("Practice Record File");
  const size_t list = text.find("ranuvelo.rec ranuvelo.spd ");
  const size_t saved = text.find("Could not be saved");
  const size_t rec = text.find(FullPath("ranuvelo.rec") + ":\nNo space left on device");
  const size_t spd = text.find(FullPath("ranuvelo.spd") + ":\nit is a folder");
  EXPECT_EQ(own, 0u) << text;
  EXPECT_LT(own, list);
  EXPECT_LT(list, saved);
  EXPECT_LT(saved, rec);
  EXPECT_LT(rec, spd);
  EXPECT_NE(spd, std::string::npos) << text;
  EXPECT_EQ(text.find("ranuvelo.log"), std::string::npos) << "only the files that failed";
}

TEST(RecordWriteErrorDialog, TheStartUpWarningSaysWhereAndWhyForEveryFileInOneText) {
  const std::string unwritable =
      StartUpWarningText({{KeptFileNote::CannotWrite, "The practice record file",
                           "/home/u/ranuvelo.rec", "Read-only file system"}});
  EXPECT_NE(unwritable.find("/home/u/ranuvelo.rec:\nRead-only file system."), std::string::npos)
      << unwritable;
  EXPECT_NE(unwritable.find("cannot be written"), std::string::npos) << unwritable;
  const std::string damaged =
      StartUpWarningText({{KeptFileNote::Damaged, "The practice record file",
                           "/home/u/ranuvelo.rec", "kept as /home/u/ranuvelo.rec.damaged"}});
  EXPECT_NE(damaged.find("could not be read in full: kept as /home/u/ranuvelo.rec.damaged"),
            std::string::npos)
      << damaged;
  // The words about writing belong to CannotWrite notes and must not appear for a damaged file.
  EXPECT_EQ(damaged.find("cannot be written"), std::string::npos);
  // Several files: each named once, the damaged one on its own, the rest under one heading.
  const std::string all = StartUpWarningText({
      {KeptFileNote::Damaged, "The key statistics file", "/d/ranuvelo.key", "kept aside"},
      {KeptFileNote::CannotWrite, "The practice log", "/d/ranuvelo.log", "it is a folder"},
      {KeptFileNote::CannotWrite, "The run history", "/d/ranuvelo.hist", "a link"},
      {KeptFileNote::Newer, "The key statistics file", "/d/x.key", "newer"},
  });
  // The notes go in as damaged, log, history, newer. The files that cannot be written are gathered
  // at the end under their heading, in the order given, so the newer file moves up before them.
  const size_t key = all.find("The key statistics file\n/d/ranuvelo.key\ncould not be read");
  const size_t newer = all.find("/d/x.key\nnewer.");
  const size_t heading = all.find("These files cannot be written");
  const size_t log = all.find("/d/ranuvelo.log:\nit is a folder.");
  const size_t hist = all.find("/d/ranuvelo.hist:\na link.");
  EXPECT_EQ(key, 0u) << all;
  EXPECT_LT(key, newer);
  EXPECT_LT(newer, heading);
  EXPECT_LT(heading, log);
  EXPECT_LT(log, hist);
  EXPECT_NE(hist, std::string::npos) << all;
  // The search starts one character after the first heading, so it finds only a second one.
  EXPECT_EQ(all.find("These files", heading + 1), std::string::npos) << "one heading";
  EXPECT_EQ(StartUpWarningText({}), "");
}

// What the box says at start, whole: its words are read by someone whose records are at stake.
TEST(RecordWriteErrorDialog, TheStartUpWarningsWholeText) {
  // Under the shared heading a file is told by its path alone: "The practice log" and "The run
  // history" are passed in but do not appear. The damaged file keeps its name and a paragraph of
  // its own.
  EXPECT_EQ(
      StartUpWarningText({
          {KeptFileNote::Damaged, "The key statistics file", "/d/ranuvelo.key", "kept aside"},
          {KeptFileNote::CannotWrite, "The practice log", "/d/ranuvelo.log", "it is a folder"},
          {KeptFileNote::CannotWrite, "The run history", "/d/ranuvelo.hist", "a link"},
      }),
      "The key statistics file\n/d/ranuvelo.key\ncould not be read in full: kept aside.\n"
      "What could be read is loaded, and the next save writes it out whole.\n\n"
      "These files cannot be written where they are:\n"
      "/d/ranuvelo.log:\nit is a folder.\n/d/ranuvelo.hist:\na link.\n\n"
      "You can practise, but what they would keep is lost unless this is put right before "
      "you exit.");
}
