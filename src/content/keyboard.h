#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

// The keyboard as data. The guide's caps and their places, the home keys, the finger of
// each key, the keys each practice set drills, the weak-keys pool and the statistics
// keyboard are all derived from one description; a keyboard of another layout is another
// description of the same shape.

// A key that types a control character with Ctrl (beyond the letters, which all do).
struct ControlKey {
  char key;  // the character the key types alone
  int code;
};

struct KeyboardDescription {
  // The characters of each row's keys from the left, rows 1 (digits) to 4 (bottom).
  std::array<std::string_view, 4> rows;
  // How far each row's first key stands right of the digit row's, in logical units.
  std::array<int, 4> rowIndents;
  int homeRow;
  // The columns of the home row the fingers rest on, from the left.
  std::array<int, 8> homeColumns;
  // The finger of each column from 1 (1 the left little finger ... 10 the right little
  // finger); columns past the last take its finger.
  std::array<int, 11> fingers;
  // The rows each practice set drills, in the order the set takes them (0 ends a list);
  // only a row's letters and digits are drilled.
  std::array<std::array<int, 4>, 8> practiceSets;
  // The keys that carry the control characters 27 to 31 with Ctrl.
  std::array<ControlKey, 7> controlKeys;
};

inline constexpr KeyboardDescription GuideKeyboard{
    {"1234567890", "QWERTYUIOP", "ASDFGHJKL;", "ZXCVBNM,."},
    {0, 16, 32, 48},
    3,
    {1, 2, 3, 4, 7, 8, 9, 10},
    {1, 2, 3, 4, 4, 7, 7, 8, 9, 10, 10},
    {{{3}, {2}, {3, 2}, {4}, {3, 4}, {3, 2, 4}, {1}, {3, 2, 4, 1}}},
    {{{'[', 27}, {'\\', 28}, {']', 29}, {'6', 30}, {'^', 30}, {'-', 31}, {'_', 31}}},
};

constexpr bool IsDrilledKey(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

// How many keys a practice set (0 to 7) drills.
constexpr std::size_t PracticeSetLength(const KeyboardDescription& k, int set) {
  std::size_t n = 0;
  for (int row : k.practiceSets[static_cast<std::size_t>(set)]) {
    if (row == 0) break;
    for (char c : k.rows[static_cast<std::size_t>(row - 1)])
      n += IsDrilledKey(c);
  }
  return n;
}

// A practice set's keys: the letters and digits of its rows, in its order.
std::string PracticeSetKeys(const KeyboardDescription& k, int set);
