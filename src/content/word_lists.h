#pragma once

// Null-terminated lists; the hiragana words are UTF-8 here, Shift-JIS through
// HiraganaWordList().
extern const char* const BasicEnglishWords[];
extern const char* const MsdosCommandWords[];
extern const char* const CLanguageWords[];
extern const char* const PascalWords[];
extern const char* const FortranWords[];
extern const char* const BasicWords[];
extern const char* const Assembler8086Words[];
extern const char* const HiraganaWordsUtf8[];
