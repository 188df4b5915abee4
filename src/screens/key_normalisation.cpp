#include "screens/key_normalisation.h"

#include <cstring>

#include "platform/shift_jis.h"

int PendingLeadByte = 0;
unsigned char KeyBuffer[3] = {0, 0, 0};

// The key that bears each half-width katakana on a JIS keyboard in Kana mode.
const unsigned char KanaKeyTable[128] = {
    // 0x80-0x9F: lead bytes, no key
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,  //
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,  //
    ' ', '[', '[', ']', ',', '/', '0', '3',          // 0xA0
    'E', '4', '5', '6', '7', '8', '9', 'Z',          // 0xA8
    '\\', '3', 'E', '4', '5', '6', 'T', 'G',         // 0xB0
    'H', ':', 'B', 'X', 'D', 'R', 'P', 'C',          // 0xB8
    'Q', 'A', 'Z', 'W', 'S', 'U', 'I', '1',          // 0xC0
    ',', 'K', 'F', 'V', '2', '^', '-', 'J',          // 0xC8
    'N', ']', '/', 'M', '7', '8', '9', 'O',          // 0xD0
    'L', '.', ';', ' ', '0', 'Y', '@', '[',          // 0xD8
    // 0xE0-0xFF: lead bytes, no key
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,  //
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,  //
};

namespace {

bool IsLeadByte(int b) {
  return (b >= 0x80 && b <= 0x9F) || b >= 0xE0;
}

// Searched in this order: the plain kana, the voiced, the semi-voiced, the small
// vowels, the prolonged sound mark, the small tsu, vu and the small ya, yu, yo.
constexpr const char* KatakanaUtf8[KatakanaCount][2] = {
    {"ア", "ｱ"},  {"イ", "ｲ"},  {"ウ", "ｳ"},  {"エ", "ｴ"},  {"オ", "ｵ"},  {"カ", "ｶ"},
    {"キ", "ｷ"},  {"ク", "ｸ"},  {"ケ", "ｹ"},  {"コ", "ｺ"},  {"サ", "ｻ"},  {"シ", "ｼ"},
    {"ス", "ｽ"},  {"セ", "ｾ"},  {"ソ", "ｿ"},  {"タ", "ﾀ"},  {"チ", "ﾁ"},  {"ツ", "ﾂ"},
    {"テ", "ﾃ"},  {"ト", "ﾄ"},  {"ナ", "ﾅ"},  {"ニ", "ﾆ"},  {"ヌ", "ﾇ"},  {"ネ", "ﾈ"},
    {"ノ", "ﾉ"},  {"ハ", "ﾊ"},  {"ヒ", "ﾋ"},  {"フ", "ﾌ"},  {"ヘ", "ﾍ"},  {"ホ", "ﾎ"},
    {"マ", "ﾏ"},  {"ミ", "ﾐ"},  {"ム", "ﾑ"},  {"メ", "ﾒ"},  {"モ", "ﾓ"},  {"ヤ", "ﾔ"},
    {"ユ", "ﾕ"},  {"ヨ", "ﾖ"},  {"ラ", "ﾗ"},  {"リ", "ﾘ"},  {"ル", "ﾙ"},  {"レ", "ﾚ"},
    {"ロ", "ﾛ"},  {"ワ", "ﾜ"},  {"ヲ", "ｦ"},  {"ン", "ﾝ"},  {"ガ", "ｶﾞ"}, {"ギ", "ｷﾞ"},
    {"グ", "ｸﾞ"}, {"ゲ", "ｹﾞ"}, {"ゴ", "ｺﾞ"}, {"ザ", "ｻﾞ"}, {"ジ", "ｼﾞ"}, {"ズ", "ｽﾞ"},
    {"ゼ", "ｾﾞ"}, {"ゾ", "ｿﾞ"}, {"ダ", "ﾀﾞ"}, {"ヂ", "ﾁﾞ"}, {"ヅ", "ﾂﾞ"}, {"デ", "ﾃﾞ"},
    {"ド", "ﾄﾞ"}, {"バ", "ﾊﾞ"}, {"ビ", "ﾋﾞ"}, {"ブ", "ﾌﾞ"}, {"ベ", "ﾍﾞ"}, {"ボ", "ﾎﾞ"},
    {"パ", "ﾊﾟ"}, {"ピ", "ﾋﾟ"}, {"プ", "ﾌﾟ"}, {"ペ", "ﾍﾟ"}, {"ポ", "ﾎﾟ"}, {"ァ", "ｧ"},
    {"ィ", "ｨ"},  {"ゥ", "ｩ"},  {"ェ", "ｪ"},  {"ォ", "ｫ"},  {"ー", "ｰ"},  {"ッ", "ｯ"},
    {"ヴ", "ｳﾞ"}, {"ャ", "ｬ"},  {"ュ", "ｭ"},  {"ョ", "ｮ"},
};

}  // namespace

const KatakanaPair* KatakanaTable() {
  static const struct Table {
    std::string bytes[KatakanaCount][2];
    KatakanaPair pairs[KatakanaCount];
    Table() {
      for (int i = 0; i < KatakanaCount; ++i) {
        bytes[i][0] = Utf8ToCp932(KatakanaUtf8[i][0]);
        bytes[i][1] = Utf8ToCp932(KatakanaUtf8[i][1]);
        pairs[i] = {bytes[i][0].c_str(), bytes[i][1].c_str()};
      }
    }
  } table;
  return table.pairs;
}

void ResetKeyNormalisation() {
  PendingLeadByte = 0;
  std::memset(KeyBuffer, 0, sizeof KeyBuffer);
}

int CombineKeyBytes(int key) {
  if (PendingLeadByte == 0) {
    if (IsLeadByte(key)) {
      KeyBuffer[0] = static_cast<unsigned char>(key & 0xFF);
      PendingLeadByte = 1;
      return 0;
    }
    return key;
  }
  KeyBuffer[1] = static_cast<unsigned char>(key & 0xFF);
  KeyBuffer[2] = 0;
  PendingLeadByte = 0;
  const int lead = KeyBuffer[0];
  const int trail = KeyBuffer[1];
  if (lead == 0x81 && trail == 0x40) return 32;
  if (lead == 0x82 && trail >= 0x4F && trail <= 0x58) return trail - 31;
  if (lead == 0x82 && trail >= 0x60 && trail <= 0x79) return trail - 31;
  // Small letters stay small: 0x81 gives "a".
  if (lead == 0x82 && trail >= 0x81 && trail <= 0x9A) return trail - 32;
  return DoubleByteToKey(KeyBuffer);
}

int DoubleByteToKey(unsigned char* buffer) {
  if (buffer[0] == 0x82 && buffer[1] >= 0x9F && buffer[1] <= 0xF1) {
    // Hiragana to the katakana of the same sound; the katakana range skips 0x7F.
    buffer[0] = 0x83;
    buffer[1] = static_cast<unsigned char>(buffer[1] < 0xDE ? buffer[1] - 0x5F : buffer[1] - 0x5E);
  }
  const KatakanaPair* table = KatakanaTable();
  for (int i = 0; i < KatakanaCount; ++i) {
    const auto* full = reinterpret_cast<const unsigned char*>(table[i].fullWidth);
    if (full[0] == buffer[0] && full[1] == buffer[1]) {
      const auto* single = reinterpret_cast<const unsigned char*>(table[i].singleByte);
      return single[0] + 256 * single[1];  // the second byte is 0 for a one-byte form
    }
  }
  return 124;
}

int MapKanaKey(int code) {
  if (code > 255) return 0;
  if (code >= 128) return KanaKeyTable[code - 128];
  return code;
}
