#include "app/record_write_error_dialog.h"

#include <gtest/gtest.h>

#include "textscreen/text_screen.h"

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
    EXPECT_EQ(f.Any(), c.rec || c.log || c.spd);
  }
}

TEST(RecordWriteErrorDialog, CaptionFollowsTheLanguage) {
  ResetTextScreen();
  EXPECT_EQ(RecordWriteErrorCaption(), "Practice Record write error");
  UseEnglish = 0;
  EXPECT_EQ(RecordWriteErrorCaption(), "成績ファイル書き込みエラー");
  ResetTextScreen();
}
