#pragma once

// Every typed character code reduced to the key that was struck.

struct KatakanaPair {
  const char* fullWidth;   // two bytes
  const char* singleByte;  // one byte, or two with a voiced or semi-voiced mark
};

inline constexpr int KatakanaCount = 82;

extern int PendingLeadByte;
extern unsigned char KeyBuffer[3];             // lead byte, trail byte, terminating zero
extern const unsigned char KanaKeyTable[128];  // key codes of single bytes 128..255

const KatakanaPair* KatakanaTable();  // KatakanaCount entries

void ResetKeyNormalisation();
int CombineKeyBytes(int key);
int DoubleByteToKey(unsigned char* buffer);
int MapKanaKey(int code);
