/*
 * Paints the title page inside a frame of circles and moves on to the main menu at a key. Drawing
 * leaves EnlargedLayout at 1 and the colours at black on white.
 */
#include "screens/title_screen.h"

#include "platform/shift_jis.h"
#include "screens/screen_state.h"
#include "textscreen/drawing.h"
#include "textscreen/text_screen.h"

void DrawTitleScreen(DeviceContext& dc) {
  const char* circleRow = CP932("●●●●●●●●●●●●●●●●●●●●●●●●●");
  const char* circle = CP932("●");
  static const TextItem productName[] = {{88, 120, CP932("Ｒａｎｕｖｅｌｏ")}, {0, 0, nullptr}};

  EnlargedLayout = 1;
  ClearScreen(dc);
  SetColors(dc, ColorPurple, ColorWhite);
  PutText(dc, 48, 56, circleRow);
  // Rows 3 to 14 give y 48 to 224, and the closing row follows at 240. The right-hand circle at
  // 440 lines up with the last of the 25 in the full rows: 56 + 24 * 16.
  for (int r = 3; r <= 14; ++r) {
    const int y = 16 * r;
    SetColors(dc, ColorPurple, ColorWhite);
    PutText(dc, y, 56, circle);
    SetColors(dc, ColorBrown, ColorWhite);
    if (r == 7) {
      SetColors(dc, ColorNavy, ColorWhite);
      PutTextList(dc, productName);
      SetColors(dc, ColorTeal, ColorWhite);
      // Shared drawing state, switched off again after this one line so that later text is not
      // bold.
      BoldText = 1;
      PutText(dc, y + 8, 144, CP932("ＲＡＮＵＶＥＬＯ Ｖer２.０６"));
      BoldText = 0;
    } else if (r == 9) {
      PutText(dc, y + 4, 192, "English Version");
    } else if (r == 11) {
      PutText(dc, y + 6, 128, CP932("＜＜ Try Now, You Can Do It ＞＞"));
    } else if (r == 14) {
      SetColors(dc, ColorTeal, ColorWhite);
      PutText(dc, y - 8, 128, CreditLine);
    }
    SetColors(dc, ColorPurple, ColorWhite);
    PutText(dc, y, 440, circle);
  }
  SetColors(dc, ColorPurple, ColorWhite);
  PutText(dc, 240, 56, circleRow);
  SetColors(dc, ColorTeal, ColorWhite);
  PutText(dc, 272, 304, "Hit Any Key to Show Menu");
  SetColors(dc, ColorBlack, ColorWhite);
}

void TitleScreenKey(WindowServices& view, DeviceContext& dc, int /*key*/) {
  EnterScreen(view, dc, MainMenuScreen, nullptr);
}
