#include "progress/weak_keys.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <string>

#include "platform/random.h"

namespace {

TEST(WeakKeysTest, WeightsGrowWithMissesAndSlownessFromASmallFloor) {
  const struct {
    KeyCounts k;
    int weight;
    const char* what;
  } cases[] = {
      {{0, 0, 0, 0}, 0, "never struck: drawn from the new keys' share instead"},
      {{100, 0, 15000, 90}, 2, "clean and quick: 2 + 30 x 1/110"},
      {{100, 10, 15000, 90}, 5, "10 % missed: 2 + 30 x 11/110"},
      {{100, 50, 15000, 90}, 16, "every other one missed: 2 + 30 x 51/110 = 15.9"},
      {{100, 0, 45000, 90}, 5, "500 ms a key: 2 + 0.27 + 3"},
      {{100, 0, 90000, 90}, 10, "1 s a key: 2 + 0.27 + 8"},
      {{100, 0, 900000, 90}, 10, "10 s a key: slowness stops at 8"},
      {{100, 0, 4000, 4}, 2, "four timed strokes are not enough to call it slow"},
      {{1, 1, 0, 0}, 7, "one miss in one stroke: 2 + 30 x 2/11, not a red alert"},
      {{1000, 1000, 2000000, 900}, 24, "the most a key weighs"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(WeakKeyWeight(c.k), c.weight) << c.what;
}

TEST(WeakKeysTest, ThePoolHoldsEachKeyAsOftenAsItWeighs) {
  static KeyStatisticsStore s;
  ResetKeyStatisticsStore(s);
  s.keys['A' - StatKeyFirst] = {100, 50, 15000, 90};  // 16
  s.keys['S' - StatKeyFirst] = {100, 0, 15000, 90};   // 2
  char pool[WeakKeyPoolSize];
  BuildWeakKeyPool(s, "ASD", pool);
  EXPECT_STREQ(pool, "AAAAAAAAAAAAAAAASSD");
  // Every All Row key at the largest weight still fits.
  for (KeyCounts& k : s.keys)
    k = {1000, 1000, 2000000, 900};
  BuildWeakKeyPool(s, "ASDFGHJKLQWERTYUIOPZXCVBNM1234567890", pool);
  EXPECT_EQ(std::strlen(pool), 36u * MaxWeakKeyWeight);
}

// Drawn as the drill draws, with a seeded generator: the more a key is missed, the more
// often it comes; a key never struck still comes.
TEST(WeakKeysTest, MissedKeysAreDrawnMoreOftenAndUnseenOnesStillAppear) {
  static KeyStatisticsStore s;
  ResetKeyStatisticsStore(s);
  s.keys['F' - StatKeyFirst] = {200, 80, 30000, 150};  // often missed
  s.keys['J' - StatKeyFirst] = {200, 10, 30000, 150};  // now and then
  s.keys['D' - StatKeyFirst] = {200, 0, 30000, 150};   // clean
  char pool[WeakKeyPoolSize];
  BuildWeakKeyPool(s, "DFJK", pool);  // K never struck
  const int n = static_cast<int>(std::strlen(pool));
  SeedRandom(1234);
  std::map<char, int> drawn;
  for (int i = 0; i < 20000; ++i)
    ++drawn[pool[static_cast<int>(n * NextRandom() / 32768.0)]];
  EXPECT_GT(drawn['F'], drawn['J']);
  EXPECT_GT(drawn['J'], drawn['D']);
  EXPECT_GT(drawn['D'], drawn['K']);
  EXPECT_GT(drawn['K'], 200) << "a key never struck is still met";
}

// A learner who has practised only the home row: the drill is mostly those keys, with a
// tenth at most of keys never struck, each of them still there.
TEST(WeakKeysTest, KeysNeverStruckAreATenthOfTheDrillAtMost) {
  static KeyStatisticsStore s;
  ResetKeyStatisticsStore(s);
  for (const char c : std::string("ASDFGHJKL"))
    s.keys[c - StatKeyFirst] = {40, 2, 8000, 30};
  const std::string all = "ASDFGHJKLQWERTYUIOPZXCVBNM1234567890";
  char pool[WeakKeyPoolSize];
  BuildWeakKeyPool(s, all.c_str(), pool);
  const std::string p(pool);
  std::size_t fresh = 0;
  for (const char c : all.substr(9)) {
    const auto n = static_cast<std::size_t>(std::count(p.begin(), p.end(), c));
    EXPECT_EQ(n, 1u) << c << ": a key never struck, once";
    fresh += n;
  }
  EXPECT_LE(fresh * 10, p.size()) << fresh << " of " << p.size();
  EXPECT_GT(fresh * 20, p.size()) << "not far below a tenth either";
  // With nothing struck at all, each key once.
  ResetKeyStatisticsStore(s);
  BuildWeakKeyPool(s, all.c_str(), pool);
  EXPECT_EQ(std::string(pool), all);
}

// The struck keys' weights are scaled by the least whole number that leaves the new keys a
// tenth at most; no further than the pool holds, and never leaving out a new key for it.
TEST(WeakKeysTest, TheScaleIsTheLeastThatLeavesTheNewKeysATenth) {
  static KeyStatisticsStore s;
  ResetKeyStatisticsStore(s);
  const KeyCounts clean{100, 0, 15000, 90};  // weighs 2
  ASSERT_EQ(WeakKeyWeight(clean), 2);
  s.keys['A' - StatKeyFirst] = clean;
  char pool[WeakKeyPoolSize];
  const struct {
    const char* keys;
    std::size_t as;  // how often A stands
  } cases[] = {
      {"AD", 10},   // one new key: 1 of 11 at A x 10, where A x 8 would give 1 of 9
      {"ADF", 18},  // two: 2 of 20
      {"A", 2},     // none new: as it weighs
  };
  for (const auto& c : cases) {
    BuildWeakKeyPool(s, c.keys, pool);
    const std::string p(pool);
    EXPECT_EQ(static_cast<std::size_t>(std::count(p.begin(), p.end(), 'A')), c.as) << c.keys;
    EXPECT_EQ(p.size(), c.as + std::strlen(c.keys) - 1) << c.keys << ": each new key once";
  }
  // A heavy key and every other key new: the scale comes down until the pool holds them all.
  s.keys['A' - StatKeyFirst] = {1000, 1000, 2000000, 900};  // the most a key weighs, 24
  std::string all;
  for (int c = StatKeyFirst; c < StatKeyFirst + StatKeyCount; ++c)
    all += static_cast<char>(c);
  std::rotate(all.begin(), all.begin() + ('A' - StatKeyFirst), all.end());  // A first
  BuildWeakKeyPool(s, all.c_str(), pool);
  const std::string p(pool);
  const std::size_t fresh = all.size() - 1;
  EXPECT_EQ(p.size(), 24 * 32 + fresh) << "24 x 33 + 94 would not fit";
  for (const char c : all.substr(1))
    EXPECT_EQ(std::count(p.begin(), p.end(), c), 1) << int(c);
}

// Evidence moves a weight a step at a time: a key struck cleanly again and again weighs a
// little less each time, never jumping.
TEST(WeakKeysTest, ACleanKeysWeightFallsAStepAtATime) {
  int before = WeakKeyWeight({1, 0, 0, 0});
  EXPECT_EQ(before, 5) << "one clean stroke: 2 + 30 x 1/11, rounded";
  for (std::uint32_t strokes = 2; strokes <= 200; ++strokes) {
    const int w = WeakKeyWeight({strokes, 0, 0, 0});
    EXPECT_TRUE(w == before || w == before - 1) << strokes << ": " << before << " to " << w;
    before = w;
  }
  EXPECT_EQ(before, 2);
}

TEST(WeakKeysTest, StatisticsExistOnceAKeyWasStruck) {
  static KeyStatisticsStore s;
  ResetKeyStatisticsStore(s);
  EXPECT_FALSE(HasKeyStatistics(s));
  s.confusions[0][1] = 3;
  s.weakBestSpeed = 100;
  EXPECT_FALSE(HasKeyStatistics(s)) << "only strokes count";
  s.keys['~' - StatKeyFirst].strokes = 1;
  EXPECT_TRUE(HasKeyStatistics(s));
}

}  // namespace

TEST(WeakKeysTest, SlownessCountsFromFiveTimedStrokesAndThePoolKeepsItsBounds) {
  // 30 x 1 / 20 = 1.5 for the misses; a mean of 1 s is the most for slowness, 8.
  EXPECT_EQ(WeakKeyWeight({10, 0, 5000, 5}), 2 + 10);  // 1.5 + 8 rounded
  EXPECT_EQ(WeakKeyWeight({10, 0, 4000, 4}), 2 + 2);   // four timed: not yet judged slow
  static KeyStatisticsStore s;
  ResetKeyStatisticsStore(s);
  s.keys[' ' - StatKeyFirst] = {10, 10, 0, 0};
  s.keys['A' - StatKeyFirst] = {10, 10, 0, 0};
  // Space is a key like the others; codes outside the printable ones are passed over.
  char pool[WeakKeyPoolSize];
  const char keys[] = {' ', 'A', '\x7f', static_cast<char>(0x80), '~', 0};
  BuildWeakKeyPool(s, keys, pool);
  const std::string p(pool);
  const int heavy = WeakKeyWeight(s.keys[0]);
  EXPECT_EQ(std::count(p.begin(), p.end(), ' '), heavy);
  EXPECT_EQ(std::count(p.begin(), p.end(), 'A'), heavy);
  EXPECT_EQ(std::count(p.begin(), p.end(), '~'), 1);
  EXPECT_EQ(p.size(), static_cast<size_t>(2 * heavy + 1)) << "nothing else";
  // More keys than the pool holds: it fills to its end and no further.
  for (int c = StatKeyFirst; c < StatKeyFirst + StatKeyCount; ++c)
    s.keys[c - StatKeyFirst] = {10, 10, 10000, 10};
  // A key never struck first (once), then keys that weigh the most (24): 1 + 35 x 24 is
  // where the next would leave no room for the end.
  s.keys['0' - StatKeyFirst] = {};
  std::string many = "0";
  for (int i = 0; i < 3; ++i) {
    for (int c = 'A'; c <= 'Z'; ++c)
      many += static_cast<char>(c);
  }
  BuildWeakKeyPool(s, many.c_str(), pool);
  const size_t n = std::strlen(pool);
  EXPECT_LT(n, WeakKeyPoolSize);
  EXPECT_EQ(n, 1 + 35 * static_cast<size_t>(MaxWeakKeyWeight)) << "filled as far as a key fits";
}
