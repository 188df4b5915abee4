/*
 * Checks how SDL keyboard input is shared between two translations. TranslateKeyDown turns a key
 * and its modifiers into an action with a code; TranslateTextInput turns UTF-8 text into code page
 * bytes. One key press must not be answered by both: a plain A gives None as a key and its byte as
 * text, while Ctrl+A gives code 1 as a key and text that comes with Ctrl held is dropped. Both
 * tests are tables, so a new rule can be pinned down by adding a row.
 */
#include "app/key_input.h"

#include <gtest/gtest.h>

TEST(KeyInput, KeysWithoutTextBecomeCharacterCodesOrShellCommands) {
  const struct {
    SDL_Keycode sym;
    // The left and right modifiers are separate bits, so the rows use both sides to show that
    // either one counts.
    Uint16 mod;
    KeyAction action;
    // The meaning depends on the action: a character code for Char, -1 or 1 for Step, and 0 for
    // the rest. Ctrl with a letter gives its place in the alphabet, so H is 8 and M is 13, the
    // same codes as Backspace and Return.
    int code;
  } cases[] = {
      {SDLK_ESCAPE, KMOD_NONE, KeyAction::Char, 27},
      {SDLK_RETURN, KMOD_NONE, KeyAction::Char, 13},
      {SDLK_KP_ENTER, KMOD_NONE, KeyAction::Char, 13},
      {SDLK_BACKSPACE, KMOD_NONE, KeyAction::Char, 8},
      {SDLK_TAB, KMOD_NONE, KeyAction::Char, 9},
      {SDLK_TAB, KMOD_LSHIFT, KeyAction::Char, 9},
      {SDLK_a, KMOD_LCTRL, KeyAction::Char, 1},
      {SDLK_h, KMOD_RCTRL, KeyAction::Char, 8},
      {SDLK_m, KMOD_LCTRL, KeyAction::Char, 13},
      {SDLK_RETURN, KMOD_LCTRL, KeyAction::Char, 10},
      {SDLK_n, KMOD_LCTRL, KeyAction::Repaint, 0},
      {SDLK_o, KMOD_LCTRL, KeyAction::None, 0},
      {SDLK_s, KMOD_LCTRL, KeyAction::None, 0},
      {SDLK_z, KMOD_LCTRL, KeyAction::None, 0},
      {SDLK_x, KMOD_LCTRL, KeyAction::None, 0},
      {SDLK_c, KMOD_LCTRL, KeyAction::None, 0},
      {SDLK_v, KMOD_RCTRL, KeyAction::None, 0},
      {SDLK_INSERT, KMOD_LCTRL, KeyAction::None, 0},
      {SDLK_INSERT, KMOD_LSHIFT, KeyAction::None, 0},
      {SDLK_DELETE, KMOD_LSHIFT, KeyAction::None, 0},
      {SDLK_BACKSPACE, KMOD_LALT, KeyAction::None, 0},
      {SDLK_F6, KMOD_NONE, KeyAction::None, 0},
      {SDLK_F6, KMOD_LSHIFT, KeyAction::None, 0},
      {SDLK_F11, KMOD_NONE, KeyAction::ToggleFullscreen, 0},
      {SDLK_F1, KMOD_NONE, KeyAction::None, 0},
      {SDLK_a, KMOD_NONE, KeyAction::None, 0},  // arrives as text
      // Arrows are no characters: they step, and only the progress screen listens.
      {SDLK_LEFT, KMOD_NONE, KeyAction::Step, -1},
      {SDLK_UP, KMOD_NONE, KeyAction::Step, -1},
      {SDLK_RIGHT, KMOD_NONE, KeyAction::Step, 1},
      {SDLK_DOWN, KMOD_NONE, KeyAction::Step, 1},
      {SDLK_LEFT, KMOD_LCTRL, KeyAction::None, 0},
      {SDLK_RIGHT, KMOD_LSHIFT, KeyAction::None, 0},
      {SDLK_DOWN, KMOD_LALT, KeyAction::None, 0},
      // The other control codes reach the screens as codes 27 to 31.
      {SDLK_LEFTBRACKET, KMOD_LCTRL, KeyAction::Char, 27},
      {SDLK_BACKSLASH, KMOD_LCTRL, KeyAction::Char, 28},
      {SDLK_RIGHTBRACKET, KMOD_RCTRL, KeyAction::Char, 29},
      {SDLK_6, KMOD_LCTRL | KMOD_LSHIFT, KeyAction::Char, 30},
      {SDLK_6, KMOD_LCTRL, KeyAction::Char, 30},
      {SDLK_MINUS, KMOD_LCTRL | KMOD_LSHIFT, KeyAction::Char, 31},
      {SDLK_1, KMOD_LCTRL, KeyAction::None, 0},
      // Accelerators match their modifiers exactly.
      {SDLK_n, KMOD_LCTRL | KMOD_LSHIFT, KeyAction::Char, 14},
      {SDLK_c, KMOD_LCTRL | KMOD_RSHIFT, KeyAction::Char, 3},
      {SDLK_BACKSPACE, KMOD_LCTRL, KeyAction::Char, 127},
      // Alt combinations are the system's.
      {SDLK_RETURN, KMOD_LALT, KeyAction::None, 0},
      {SDLK_ESCAPE, KMOD_LALT, KeyAction::None, 0},
      {SDLK_TAB, KMOD_LALT, KeyAction::None, 0},
      {SDLK_ESCAPE, KMOD_RALT, KeyAction::None, 0},
      {SDLK_a, KMOD_LCTRL | KMOD_LALT, KeyAction::None, 0},
      {SDLK_n, KMOD_LCTRL | KMOD_LALT, KeyAction::None, 0},
  };
  for (const auto& c : cases) {
    const KeyTranslation t = TranslateKeyDown(c.sym, c.mod);
    // The modifiers are printed too, since the same key stands in several rows and its name alone
    // would not tell which one failed.
    EXPECT_EQ(t.action, c.action) << SDL_GetKeyName(c.sym) << " mod " << c.mod;
    EXPECT_EQ(t.code, c.code) << SDL_GetKeyName(c.sym) << " mod " << c.mod;
  }
}

TEST(KeyInput, TextBecomesCodePageBytes) {
  const struct {
    const char* utf8;
    // The two Alt keys differ here: text typed with the left one is dropped, while the right one
    // lets it through, because it is needed to type some characters.
    Uint16 mod;
    // Empty means that nothing reaches the screens. Otherwise a character takes one or two bytes:
    // half-width katakana is the single byte B1, full-width hiragana the pair 82 A0.
    const char* bytes;
  } cases[] = {
      {"a", KMOD_NONE, "a"},
      {"A", KMOD_LSHIFT, "A"},
      {"ｱ", KMOD_NONE, "\xB1"},       // half-width katakana in Kana mode
      {"あ", KMOD_NONE, "\x82\xA0"},  // from an input method
      {"ガ", KMOD_NONE, "\x83\x4B"},
      {"Ａ", KMOD_NONE, "\x82\x60"},
      {"@", KMOD_RALT, "@"},  // AltGr on many layouts
      {"a", KMOD_LALT, ""},
      {"1", KMOD_LCTRL, ""},
      {"\xF0\x9F\x98\x80", KMOD_NONE, ""},  // no code in the code page
  };
  for (const auto& c : cases)
    EXPECT_EQ(TranslateTextInput(c.utf8, c.mod), c.bytes) << c.utf8;
}
