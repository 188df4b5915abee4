#pragma once

// What the drills show. Lists are arrays of texts ended by a null entry.

using WordList = const char* const*;

extern const char* const KeyboardRows[];     // rows 1 to 4 at indexes 0 to 3
extern const char* const PracticeRowSets[];  // drill numbers 1 to 8 at indexes 0 to 7
extern const WordList EnglishWordLists[];    // drill numbers 1 to 7 at indexes 0 to 6

// The romaji word drill's words as Shift-JIS, two bytes per kana.
WordList HiraganaWordList();

// Entries before the terminator, counting no further than 1000.
int CountEntries(WordList list);
