#include "app/key_input.h"

#include "content/keyboard.h"
#include "platform/shift_jis.h"

KeyTranslation TranslateKeyDown(SDL_Keycode sym, Uint16 mod) {
  const bool ctrl = (mod & KMOD_CTRL) != 0;
  const bool alt = (mod & KMOD_ALT) != 0;
  const bool shift = (mod & KMOD_SHIFT) != 0;
  const KeyTranslation none{};
  const auto chr = [](int code) { return KeyTranslation{KeyAction::Char, code}; };

  if (sym == SDLK_F11) return {KeyAction::ToggleFullscreen, 0};
  // Alt combinations belong to the system (window menu, window switching, Undo's
  // Alt+Backspace): none of them is typing.
  if (alt) return none;
  switch (sym) {
    case SDLK_LEFT:
    case SDLK_UP:
      return ctrl || shift ? none : KeyTranslation{KeyAction::Step, -1};
    case SDLK_RIGHT:
    case SDLK_DOWN:
      return ctrl || shift ? none : KeyTranslation{KeyAction::Step, 1};
    case SDLK_ESCAPE:
      return chr(27);
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
      return chr(ctrl ? 10 : 13);
    case SDLK_BACKSPACE:
      return chr(ctrl ? 127 : 8);
    case SDLK_TAB:
      return ctrl ? none : chr(9);
    default:
      break;
  }
  // Shift+Insert, Shift+Delete, Ctrl+Insert, F6 and Shift+F6 produce no character.
  if (!ctrl) return none;
  if (sym >= SDLK_a && sym <= SDLK_z) {
    // The accelerators are Ctrl with the letter alone: Ctrl+Shift+N is code 14.
    if (!shift) {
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
          break;
      }
    }
    return chr(static_cast<int>(sym - SDLK_a) + 1);
  }
  // The other control characters, on the keys the keyboard's description gives them (SDL
  // names a key by the character it types alone).
  for (const ControlKey& k : GuideKeyboard.controlKeys) {
    if (sym == static_cast<SDL_Keycode>(static_cast<unsigned char>(k.key))) return chr(k.code);
  }
  return none;
}

std::string TranslateTextInput(const char* utf8, Uint16 mod) {
  if ((mod & KMOD_LALT) != 0 || (mod & KMOD_CTRL) != 0) return {};
  return Utf8ToCp932(utf8);
}
