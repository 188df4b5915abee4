#pragma once

#include <cstddef>

#include "content/keyboard.h"
#include "progress/key_statistics.h"

// The weak-keys drill draws its letters from a pool in which each key stands as many
// times as its weight, so a plain uniform draw from the pool is the weighted draw.

inline constexpr int MaxWeakKeyWeight = 24;
// Every key of the All Row drill (the last practice set) at its largest weight, and the
// terminator.
inline constexpr std::size_t WeakKeyPoolSize =
    PracticeSetLength(GuideKeyboard, 7) * MaxWeakKeyWeight + 1;

// Of the drill's letters, keys never struck yet make up at most this share (while any key
// has been struck): the drill is about the keys the learner practises.
inline constexpr int NewKeysInTen = 1;

// Whether any key has been struck in a drill yet.
bool HasKeyStatistics(const KeyStatisticsStore& s);
// A struck key's weight, from its misses and slowness; 0 for a key never struck, which is
// drawn from the new keys' share instead.
int WeakKeyWeight(const KeyCounts& k);
// keys (upper-case letters and digits): each struck one repeated by its weight, and the
// weights scaled so that the keys never struck, once each, are at most a tenth of the
// pool (as far as the pool holds; with none struck, each once). pool holds
// WeakKeyPoolSize bytes.
void BuildWeakKeyPool(const KeyStatisticsStore& s, const char* keys, char* pool);
