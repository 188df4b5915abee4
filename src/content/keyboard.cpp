/*
 * Spells out a practice set as one string, row by row, ending at the first 0.
 */
#include "content/keyboard.h"

std::string PracticeSetKeys(const KeyboardDescription& k, int set) {
  std::string keys;
  for (int row : k.practiceSets[static_cast<std::size_t>(set)]) {
    if (row == 0) break;
    for (char c : k.rows[static_cast<std::size_t>(row - 1)]) {
      if (IsDrilledKey(c)) keys += c;
    }
  }
  return keys;
}
