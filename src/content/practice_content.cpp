/*
 * Holds the drills' key rows and word lists as null-terminated arrays, and converts the hiragana
 * words from UTF-8 on first use, keeping them for the rest of the run.
 */
#include "content/practice_content.h"

#include <string>
#include <vector>

#include "content/word_lists.h"
#include "platform/shift_jis.h"

const char* const KeyboardRows[] = {"1234567890", "QWERTYUIOP", "ASDFGHJKL;", "ZXCVBNM,.", nullptr};

const char* const PracticeRowSets[] = {
    "ASDFGHJKL",
    "QWERTYUIOP",
    "ASDFGHJKLQWERTYUIOP",
    "ZXCVBNM",
    "ASDFGHJKLZXCVBNM",
    "ASDFGHJKLQWERTYUIOPZXCVBNM",
    "1234567890",
    "ASDFGHJKLQWERTYUIOPZXCVBNM1234567890",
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
      // A second pass, because growing words can move its strings and leave earlier c_str pointers
      // dangling.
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
  // The limit is tested first, so entry 1000 is never read.
  while (n < 1000 && list[n] != nullptr)
    ++n;
  return n;
}
