/*
 * Checks the texts shown when practice files cannot be written or read. UnwrittenFiles carries a
 * flag and a reason for each file, and the list and the full message are built from it; the
 * start-up warning takes a path, a flag and a reason directly. The caption depends on the global
 * UseEnglish, so a test that changes it must put it back.
 */
#include "app/record_write_error_dialog.h"

#include <gtest/gtest.h>

#include "platform/durable_file.h"
#include "support/temp_dir.h"
#include "textscreen/text_screen.h"

TEST(RecordWriteErrorDialog, NamesEachUnwrittenFileInOrder) {
  const struct {
    bool rec, log, spd;
    // A space follows every name, the last one too, and with no file the list is empty.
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
    EXPECT_EQ(f.Any(), c.rec || c.log || c.spd);
  }
}

TEST(RecordWriteErrorDialog, CaptionFollowsTheLanguage) {
  ResetTextScreen();
  EXPECT_EQ(RecordWriteErrorCaption(), "Practice Record write error");
  UseEnglish = 0;
  EXPECT_EQ(RecordWriteErrorCaption(), "成績ファイル書き込みエラー");
  // Brings back English, the setting the first check found after a reset, for the tests that
  // follow.
  ResetTextScreen();
}

TEST(RecordWriteErrorDialog, TheTextsNameEachUnwrittenFilesPathAndReason) {
  InTempDir dir;
  // practiceLog is not set below, so it has to start out false for the last check to hold.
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
  // A text that is not found gives npos, the largest size_t. As the positions must rise from 0 and
  // the last must not be npos, this chain proves that all five were found, and in order.
  EXPECT_EQ(own, 0u) << text;
  EXPECT_LT(own, list);
  EXPECT_LT(list, saved);
  EXPECT_LT(saved, rec);
  EXPECT_LT(rec, spd);
  EXPECT_NE(spd, std::string::npos) << text;
  EXPECT_EQ(text.find("ranuvelo.log"), std::string::npos) << "only the files that failed";
}

TEST(RecordWriteErrorDialog, TheStartUpWarningSaysWhereAndWhy) {
  const std::string unwritable =
      RecordFileWarningText("/home/u/ranuvelo.rec", false, "Read-only file system");
  EXPECT_NE(unwritable.find("/home/u/ranuvelo.rec\ncannot be saved: Read-only file system"),
            std::string::npos)
      << unwritable;
  const std::string damaged =
      RecordFileWarningText("/home/u/ranuvelo.rec", true, "kept as /home/u/ranuvelo.rec.damaged");
  EXPECT_NE(damaged.find("could not be read in full: kept as /home/u/ranuvelo.rec.damaged"),
            std::string::npos)
      << damaged;
  EXPECT_EQ(damaged.find("cannot be saved"), std::string::npos);
}
