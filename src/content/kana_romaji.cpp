#include "content/kana_romaji.h"

#include <string>

#include "platform/shift_jis.h"

namespace {

// In the order of the table: the plain kana by rows, then the voiced and half-voiced ones.
constexpr KanaRomaji KanaUtf8[KanaTableSize] = {
    {"あ", "a", nullptr},   // 82A0
    {"い", "i", nullptr},   // 82A2
    {"う", "u", nullptr},   // 82A4
    {"え", "e", nullptr},   // 82A6
    {"お", "o", nullptr},   // 82A8
    {"か", "ka", nullptr},  // 82A9
    {"き", "ki", nullptr},  // 82AB
    {"く", "ku", nullptr},  // 82AD
    {"け", "ke", nullptr},  // 82AF
    {"こ", "ko", nullptr},  // 82B1
    {"さ", "sa", nullptr},  // 82B3
    {"し", "si", "shi"},    // 82B5
    {"す", "su", nullptr},  // 82B7
    {"せ", "se", nullptr},  // 82B9
    {"そ", "so", nullptr},  // 82BB
    {"た", "ta", nullptr},  // 82BD
    {"ち", "ti", "chi"},    // 82BF
    {"つ", "tu", "tsu"},    // 82C2
    {"て", "te", nullptr},  // 82C4
    {"と", "to", nullptr},  // 82C6
    {"な", "na", nullptr},  // 82C8
    {"に", "ni", nullptr},  // 82C9
    {"ぬ", "nu", nullptr},  // 82CA
    {"ね", "ne", nullptr},  // 82CB
    {"の", "no", nullptr},  // 82CC
    {"は", "ha", nullptr},  // 82CD
    {"ひ", "hi", nullptr},  // 82D0
    {"ふ", "hu", "fu"},     // 82D3
    {"へ", "he", nullptr},  // 82D6
    {"ほ", "ho", nullptr},  // 82D9
    {"ま", "ma", nullptr},  // 82DC
    {"み", "mi", nullptr},  // 82DD
    {"む", "mu", nullptr},  // 82DE
    {"め", "me", nullptr},  // 82DF
    {"も", "mo", nullptr},  // 82E0
    {"や", "ya", nullptr},  // 82E2
    {"ゆ", "yu", nullptr},  // 82E4
    {"よ", "yo", nullptr},  // 82E6
    {"ら", "ra", "la"},     // 82E7
    {"り", "ri", "li"},     // 82E8
    {"る", "ru", "lu"},     // 82E9
    {"れ", "re", "le"},     // 82EA
    {"ろ", "ro", "lo"},     // 82EB
    {"わ", "wa", nullptr},  // 82ED
    {"を", "wo", nullptr},  // 82F0
    {"ん", "nn", nullptr},  // 82F1
    {"が", "ga", nullptr},  // 82AA
    {"ぎ", "gi", nullptr},  // 82AC
    {"ぐ", "gu", nullptr},  // 82AE
    {"げ", "ge", nullptr},  // 82B0
    {"ご", "go", nullptr},  // 82B2
    {"ざ", "za", nullptr},  // 82B4
    {"じ", "zi", "ji"},     // 82B6
    {"ず", "zu", nullptr},  // 82B8
    {"ぜ", "ze", nullptr},  // 82BA
    {"ぞ", "zo", nullptr},  // 82BC
    {"だ", "da", nullptr},  // 82BE
    {"ぢ", "di", nullptr},  // 82C0
    {"づ", "du", nullptr},  // 82C3
    {"で", "de", nullptr},  // 82C5
    {"ど", "do", nullptr},  // 82C7
    {"ば", "ba", nullptr},  // 82CE
    {"び", "bi", nullptr},  // 82D1
    {"ぶ", "bu", nullptr},  // 82D4
    {"べ", "be", nullptr},  // 82D7
    {"ぼ", "bo", nullptr},  // 82DA
    {"ぱ", "pa", nullptr},  // 82CF
    {"ぴ", "pi", nullptr},  // 82D2
    {"ぷ", "pu", nullptr},  // 82D5
    {"ぺ", "pe", nullptr},  // 82D8
    {"ぽ", "po", nullptr},  // 82DB
};

}  // namespace

const KanaRomaji* KanaRomajiTable() {
  static const struct Table {
    std::string kana[KanaTableSize];
    KanaRomaji entries[KanaTableSize + 2];
    Table() : entries{} {
      for (int i = 0; i < KanaTableSize; ++i) {
        kana[i] = Utf8ToCp932(KanaUtf8[i].kana);
        entries[i + 1] = {kana[i].c_str(), KanaUtf8[i].romaji, KanaUtf8[i].alternative};
      }
      entries[KanaTableSize + 1] = {nullptr, nullptr, nullptr};
    }
  } table;
  return table.entries;
}

int KanaCount() {
  const KanaRomaji* t = KanaRomajiTable();
  int n = 0;
  while (n < 200 && t[n + 1].kana != nullptr)
    ++n;
  return n;
}

int KanaIndex(unsigned char lead, unsigned char trail) {
  if (lead == 0x83 && trail >= 0x40 && trail <= 0x96) {
    lead = 0x82;
    trail = static_cast<unsigned char>(trail < 0x7F ? trail + 0x5F : trail + 0x5E);
  }
  const KanaRomaji* t = KanaRomajiTable();
  for (int i = 1; i <= 200 && t[i].kana != nullptr; ++i) {
    const auto* k = reinterpret_cast<const unsigned char*>(t[i].kana);
    if (k[0] == lead && k[1] == trail) return i;
  }
  return 0;
}
