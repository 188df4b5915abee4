#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "progress/key_statistics.h"

// "ranuvelo.key": the key statistics, beside the record file and kept the same way (read
// at start-up, saved at every checkpoint and at exit, merged with what the file holds by
// then). Lines, the first naming the format's version:
//
//   ranuvelo-keys 1
//   key CODE STROKES ERRORS INTERVAL-MS INTERVALS
//   confusion EXPECTED-CODE STRUCK-CODE COUNT
//   weak-best SPEED YY/MM/DD
//
// Codes are the keys' ASCII codes in decimal; only keys and pairs with counts are written.

inline constexpr const char* KeyFileName = "ranuvelo.key";
inline constexpr const char* KeyFileDamagedSuffix = ".damaged";
inline constexpr int KeyFileVersion = 1;
// A full file (every key and every pair) is under 250 KB.
inline constexpr std::size_t KeyFileLimit = 1024 * 1024;

// What start-up found wrong with the file: told to the user at once.
struct KeyFileCheck {
  bool ok = true;
  bool damaged = false;  // and kept aside under KeyFileName + KeyFileDamagedSuffix
  bool newer = false;    // written by a newer version: never saved over
  std::string reason;
};
extern KeyFileCheck KeyFileProblem;
extern std::string KeyFileSaveError;

// Reads the file into KeyStatistics (empty when it is missing).
void LoadKeyStatistics();
// Adds what this copy counted since the last save to what the file holds now. Does
// nothing (and succeeds) for a file of a newer version.
bool SaveKeyStatistics();
// Every key's counts and confusions gone, here and in the file; the weak-keys best stays.
// A file of a newer version is left as it is.
bool ClearKeyStatistics();

enum class KeyTextRead { Read, Damaged, Newer };
// Every line that parses is taken, whatever else the text holds.
KeyTextRead ReadKeyText(std::string_view text, KeyStatisticsStore& into);
std::string FormatKeyText(const KeyStatisticsStore& store);
// disk + (mine - saved), counter by counter; the higher weak-keys best with its date.
KeyStatisticsStore MergeKeyStatistics(const KeyStatisticsStore& disk,
                                      const KeyStatisticsStore& saved,
                                      const KeyStatisticsStore& mine);
