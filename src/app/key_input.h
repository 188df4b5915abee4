#pragma once

#include <SDL.h>

#include <string>

// What a key press in the window means before it reaches the view.
enum class KeyAction {
  None,              // no character, or a shell accelerator that does nothing
  Char,              // one character code for the view
  Repaint,           // Ctrl+N: the current screen is drawn afresh
  ToggleFullscreen,  // F11
  Step,              // an arrow key: code -1 (left, up) or +1 (right, down)
};

struct KeyTranslation {
  KeyAction action = KeyAction::None;
  int code = 0;
};

// Keys that produce no text event: Escape, Enter, Backspace, Tab, the control codes
// of Ctrl+letter, and the shell's accelerators, which never reach the view.
KeyTranslation TranslateKeyDown(SDL_Keycode sym, Uint16 mod);

// The text the window received, as code-page-932 bytes, one character code each.
// Text typed with the left Alt key held is a menu shortcut elsewhere, not typing.
std::string TranslateTextInput(const char* utf8, Uint16 mod);
