#include "app/key_input.h"

#include "platform/shift_jis.h"

KeyTranslation TranslateKeyDown(SDL_Keycode sym, Uint16 mod) {
  const bool ctrl = (mod & KMOD_CTRL) != 0;
  const bool alt = (mod & KMOD_ALT) != 0;
  const KeyTranslation none{};
  const auto chr = [](int code) { return KeyTranslation{KeyAction::Char, code}; };

  switch (sym) {
    case SDLK_F11:
      return {KeyAction::ToggleFullscreen, 0};
    case SDLK_ESCAPE:
      return chr(27);
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
      return chr(ctrl ? 10 : 13);
    case SDLK_BACKSPACE:
      if (alt) return none;  // Undo accelerator
      return chr(ctrl ? 127 : 8);
    case SDLK_TAB:
      return ctrl || alt ? none : chr(9);
    default:
      break;
  }
  // Shift+Insert, Shift+Delete, Ctrl+Insert, F6 and Shift+F6 produce no character.
  if (ctrl && !alt && sym >= SDLK_a && sym <= SDLK_z) {
    switch (sym) {
      case SDLK_n:
        return {KeyAction::Repaint, 0};
      case SDLK_o:  // Open, Save, Undo, Cut, Copy, Paste: accelerators with no effect
      case SDLK_s:
      case SDLK_z:
      case SDLK_x:
      case SDLK_c:
      case SDLK_v:
        return none;
      default:
        return chr(static_cast<int>(sym - SDLK_a) + 1);
    }
  }
  return none;
}

std::string TranslateTextInput(const char* utf8, Uint16 mod) {
  if ((mod & KMOD_LALT) != 0 || (mod & KMOD_CTRL) != 0) return {};
  return Utf8ToCp932(utf8);
}
