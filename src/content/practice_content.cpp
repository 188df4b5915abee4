/*
 * Turns the keyboard description and the word lists into null-terminated arrays of C strings for
 * the drills. The practice rows are computed once at start-up into strings that the public array
 * points into, while the hiragana words are converted to Shift-JIS on the first call.
 */
#include "content/practice_content.h"

#include <array>
#include <string>
#include <vector>

#include "content/keyboard.h"
#include "content/word_lists.h"
#include "platform/shift_jis.h"

// The description's rows are string literals, so each ends in its terminator.
const char* const KeyboardRows[] = {GuideKeyboard.rows[0].data(), GuideKeyboard.rows[1].data(),
                                    GuideKeyboard.rows[2].data(), GuideKeyboard.rows[3].data(),
                                    nullptr};

namespace {

// Must stay above PracticeRowSets: objects in one file are initialised in order, and that array
// takes c_str() from these strings. Index 2 lists rows 3 and 2, giving ASDFGHJKLQWERTYUIOP without
// the semicolon.
const std::array<std::string, 8> PracticeSetKeysOfGuide = [] {
  std::array<std::string, 8> sets;
  for (std::size_t i = 0; i < sets.size(); ++i)
    sets[i] = PracticeSetKeys(GuideKeyboard, static_cast<int>(i));
  return sets;
}();

}  // namespace

const char* const PracticeRowSets[] = {
    PracticeSetKeysOfGuide[0].c_str(),
    PracticeSetKeysOfGuide[1].c_str(),
    PracticeSetKeysOfGuide[2].c_str(),
    PracticeSetKeysOfGuide[3].c_str(),
    PracticeSetKeysOfGuide[4].c_str(),
    PracticeSetKeysOfGuide[5].c_str(),
    PracticeSetKeysOfGuide[6].c_str(),
    PracticeSetKeysOfGuide[7].c_str(),
    nullptr,
};

const WordList EnglishWordLists[] = {
    BasicEnglishWords, MsdosCommandWords, CLanguageWords,     PascalWords,
    FortranWords,      BasicWords,        Assembler8086Words, nullptr,
};

WordList HiraganaWordList() {
  static const struct Converted {
    std::vector<std::string> words;
    std::vector<const char*> list;
    Converted() {
      for (WordList w = HiraganaWordsUtf8; *w != nullptr; ++w)
        words.push_back(Utf8ToCp932(*w));
      // A second pass, because growing the words vector can move its strings and leave earlier
      // c_str() pointers dangling.
      for (const std::string& w : words)
        list.push_back(w.c_str());
      list.push_back(nullptr);
      // No room past the terminator: a read beyond it is a fault the sanitizer sees.
      list.shrink_to_fit();
    }
  } converted;
  return converted.list.data();
}

int CountEntries(WordList list) {
  int n = 0;
  while (n < 1000 && list[n] != nullptr)
    ++n;
  return n;
}
