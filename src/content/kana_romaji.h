#pragma once

// The 71 kana the romaji drills know, with their spellings; indexes 1 to 71.

inline constexpr int KanaTableSize = 71;

struct KanaRomaji {
  const char* kana;         // two-byte Shift-JIS hiragana
  const char* romaji;       // main spelling, lower case
  const char* alternative;  // another accepted spelling, or none
};

// Index 0 is unused; entries 1..71, then an entry without kana.
const KanaRomaji* KanaRomajiTable();
int KanaCount();
// The index of a hiragana (katakana are folded to hiragana), or 0.
int KanaIndex(unsigned char lead, unsigned char trail);
