/*
 * Keeps the key statistics in a text file that several running copies of the program may share.
 * Loading parses the file into KeyStatistics and copies the result to SavedKeyStatistics; saving
 * reads the file again, adds what this copy has counted since that baseline, and moves the
 * baseline forward. Reading is strict but keeps the good lines of a damaged file, whose text is
 * put aside before it is replaced. A file from a newer version is not overwritten, and its
 * presence turns later saves into no-ops.
 */
#include "progress/key_file.h"

#include <charconv>
#include <cstdio>
#include <limits>
#include <vector>

#include "platform/durable_file.h"

KeyFileCheck KeyFileProblem;
std::string KeyFileSaveError;

namespace {

// What the file held after the last load or save: a save adds only what this copy
// counted since.
KeyStatisticsStore SavedKeyStatistics;

constexpr std::string_view Header = "ranuvelo-keys";
// A larger speed makes its line count as damaged.
constexpr double MaxSpeed = 99999.9;

// Splits at single spaces. A malformed or empty line gives an empty list, which matches no record
// and so marks the file as damaged.
std::vector<std::string_view> Words(std::string_view line) {
  std::vector<std::string_view> out;
  size_t at = 0;
  while (at < line.size()) {
    const size_t end = line.find(' ', at);
    const size_t stop = end == std::string_view::npos ? line.size() : end;
    if (stop == at) return {};  // two spaces, or one at an end: not ours
    out.push_back(line.substr(at, stop - at));
    if (end == std::string_view::npos) break;
    at = end + 1;
    if (at == line.size()) return {};
  }
  return out;
}

// Takes plain digits filling the whole word: "12x", "-1" and a value too large for T are refused,
// and out is then left alone. Twenty characters are enough for the largest 64-bit number.
template <typename T>
bool Number(std::string_view word, T& out) {
  if (word.empty() || word.size() > 20 || word[0] < '0' || word[0] > '9') return false;
  T v{};
  const auto r = std::from_chars(word.data(), word.data() + word.size(), v);
  if (r.ec != std::errc() || r.ptr != word.data() + word.size()) return false;
  out = v;
  return true;
}

// Has no length limit, unlike Number, so a version number too long to convert is still recognised
// as a number.
bool AllDigits(std::string_view word) {
  if (word.empty()) return false;
  for (char c : word) {
    if (c < '0' || c > '9') return false;
  }
  return true;
}

// Turns a character code into a table index and refuses codes outside the table, so callers may
// index with the result.
bool KeyCode(std::string_view word, int& index) {
  unsigned code = 0;
  if (!Number(word, code) || code < StatKeyFirst || code >= StatKeyFirst + StatKeyCount) {
    return false;
  }
  index = static_cast<int>(code) - StatKeyFirst;
  return true;
}

bool Speed(std::string_view word, double& out) {
  // As written: digits, a point, one digit.
  const size_t point = word.find('.');
  // In "123.4" the point is at 3 and the length is 5, which passes and gives 123 + 0.4. "12.34",
  // ".5" and "7" are refused.
  if (point == std::string_view::npos || point == 0 || point + 2 != word.size()) return false;
  unsigned whole = 0, tenth = 0;
  if (!Number(word.substr(0, point), whole) || !Number(word.substr(point + 1), tenth)) return false;
  const double v = whole + tenth / 10.0;
  if (v > MaxSpeed) return false;
  out = v;
  return true;
}

// Checks the shape only, two digits between slashes. The fixed length of eight is what the copy
// into weakBestDate relies on.
bool Date(std::string_view word) {
  if (word.size() != 8 || word[2] != '/' || word[5] != '/') return false;
  for (size_t i : {0, 1, 3, 4, 6, 7}) {
    if (word[i] < '0' || word[i] > '9') return false;
  }
  return true;
}

// A missing file is made only for what it would hold beyond its version line.
bool HoldsMoreThanItsVersion(const std::string& text) {
  // With the version line alone, the first line break is the last character, so its position plus
  // one equals the size and the answer is false.
  return text.find('\n') + 1 != text.size();
}

template <typename T>
T AddSaturated(T a, T b) {
  // Compares with the room left before adding, because the sum itself could wrap. A full counter
  // stays at its maximum instead of starting again near zero.
  return a > std::numeric_limits<T>::max() - b ? std::numeric_limits<T>::max() : a + b;
}

template <typename T>
T Added(T disk, T saved, T mine) {
  // With 120 in the file, 100 at the last save and 130 now, the result is 150. A count below its
  // baseline adds nothing, where a plain unsigned subtraction would wrap to a huge number.
  return AddSaturated(disk, mine > saved ? static_cast<T>(mine - saved) : T{});
}

}  // namespace

// Good lines are stored even when the result is Damaged, and entries without a line keep their old
// value, so the caller must reset the store first. Newer is returned from the first line, before
// anything is stored.
KeyTextRead ReadKeyText(std::string_view text, KeyStatisticsStore& into) {
  bool damaged = false;
  bool first = true;
  bool seenKey[StatKeyCount] = {};
  bool seenWeak = false;
  size_t at = 0;
  while (at < text.size()) {
    size_t end = text.find('\n', at);
    if (end == std::string_view::npos) {
      damaged = true;  // every line we write ends with one: this one was cut off
      end = text.size();
    }
    const std::vector<std::string_view> w = Words(text.substr(at, end - at));
    at = end + 1;
    if (first) {
      first = false;
      if (w.size() == 2 && w[0] == Header && AllDigits(w[1])) {
        unsigned version = 0;
        // Too large a number for any type is a newer version all the same.
        if (!Number(w[1], version) || version > static_cast<unsigned>(KeyFileVersion)) {
          return KeyTextRead::Newer;
        }
        // Version 0 is not a valid header and falls through to the damaged case.
        if (version >= 1) continue;
      }
      damaged = true;  // no header: the lines are read all the same
    }
    int key = 0, struck = 0;
    if (w.size() == 6 && w[0] == "key" && KeyCode(w[1], key)) {
      // Parsed into a local first, so a line that fails halfway leaves the store unchanged. Errors
      // and intervals cannot exceed strokes.
      KeyCounts k;
      if (Number(w[2], k.strokes) && Number(w[3], k.errors) && Number(w[4], k.intervalMs) &&
          Number(w[5], k.intervals) && k.errors <= k.strokes && k.intervals <= k.strokes) {
        // A key listed twice marks the file as damaged, and the later line wins.
        damaged = damaged || seenKey[key];
        seenKey[key] = true;
        into.keys[key] = k;
        continue;
      }
    } else if (w.size() == 4 && w[0] == "confusion" && KeyCode(w[1], key) &&
               KeyCode(w[2], struck) && key != struck) {
      std::uint32_t n = 0;
      if (Number(w[3], n)) {
        into.confusions[key][struck] = n;
        continue;
      }
    } else if (w.size() == 3 && w[0] == "weak-best" && !seenWeak) {
      double speed = 0;
      if (Speed(w[1], speed) && Date(w[2])) {
        seenWeak = true;
        into.weakBestSpeed = speed;
        // The word points into the file's text and has no terminator, so the precision of 8 is
        // what stops the copy.
        std::snprintf(into.weakBestDate, sizeof into.weakBestDate, "%.*s", 8, w[2].data());
        continue;
      }
    }
    damaged = true;
  }
  if (first) damaged = true;  // nothing at all, not even the header
  return damaged ? KeyTextRead::Damaged : KeyTextRead::Read;
}

// Writes entries in a fixed order and leaves out zeros, so equal statistics give equal text.
// SaveKeyStatistics depends on this to see that nothing has changed.
std::string FormatKeyText(const KeyStatisticsStore& s) {
  std::string out = std::string(Header) + " " + std::to_string(KeyFileVersion) + "\n";
  char line[96];
  for (int i = 0; i < StatKeyCount; ++i) {
    const KeyCounts& k = s.keys[i];
    if (k.strokes == 0) continue;
    std::snprintf(line, sizeof line, "key %d %u %u %llu %u\n", i + StatKeyFirst,
                  static_cast<unsigned>(k.strokes), static_cast<unsigned>(k.errors),
                  static_cast<unsigned long long>(k.intervalMs),
                  static_cast<unsigned>(k.intervals));
    out.append(line);
  }
  for (int e = 0; e < StatKeyCount; ++e) {
    for (int t = 0; t < StatKeyCount; ++t) {
      if (s.confusions[e][t] == 0) continue;
      std::snprintf(line, sizeof line, "confusion %d %d %u\n", e + StatKeyFirst, t + StatKeyFirst,
                    static_cast<unsigned>(s.confusions[e][t]));
      out.append(line);
    }
  }
  // The date tells whether there is a best at all; without one no line is written.
  if (s.weakBestDate[0] != '\0') {
    std::snprintf(line, sizeof line, "weak-best %.1f %s\n", s.weakBestSpeed, s.weakBestDate);
    out.append(line);
  }
  return out;
}

// Three-way merge: starts from the file and adds this copy's growth since the saved baseline, so
// counts written by another copy in the meantime survive.
KeyStatisticsStore MergeKeyStatistics(const KeyStatisticsStore& disk,
                                      const KeyStatisticsStore& saved,
                                      const KeyStatisticsStore& mine) {
  KeyStatisticsStore out = disk;
  for (int i = 0; i < StatKeyCount; ++i) {
    KeyCounts& o = out.keys[i];
    const KeyCounts &d = disk.keys[i], &s = saved.keys[i], &m = mine.keys[i];
    o.strokes = Added(d.strokes, s.strokes, m.strokes);
    o.errors = Added(d.errors, s.errors, m.errors);
    o.intervalMs = Added(d.intervalMs, s.intervalMs, m.intervalMs);
    o.intervals = Added(d.intervals, s.intervals, m.intervals);
    for (int t = 0; t < StatKeyCount; ++t) {
      out.confusions[i][t] =
          Added(disk.confusions[i][t], saved.confusions[i][t], mine.confusions[i][t]);
    }
  }
  // The higher best stays, with its own date; a tie keeps the file's.
  if (mine.weakBestDate[0] != '\0' && mine.weakBestSpeed > disk.weakBestSpeed) {
    out.weakBestSpeed = mine.weakBestSpeed;
    std::snprintf(out.weakBestDate, sizeof out.weakBestDate, "%s", mine.weakBestDate);
  }
  return out;
}

// A missing file is no problem and leaves empty statistics. After damage, the lines that could be
// read stay in use.
void LoadKeyStatistics() {
  ResetKeyStatistics();
  KeyFileProblem = {};
  RemoveStaleTemporaries(KeyFileName);
  const KeptFileText file = ReadKeptFile(KeyFileName, KeyFileLimit);
  if (file.outcome == KeptFileRead::Failed) {
    KeyFileProblem.ok = false;
    KeyFileProblem.reason = file.reason;
  } else if (file.outcome == KeptFileRead::Read) {
    const KeyTextRead read = ReadKeyText(file.text, KeyStatistics);
    if (read == KeyTextRead::Newer) {
      ResetKeyStatistics();
      KeyFileProblem.ok = false;
      KeyFileProblem.newer = true;
      KeyFileProblem.reason =
          "it was written by a newer version of the program; it is left as it is, and the key "
          "statistics of this session are not kept";
    } else if (read == KeyTextRead::Damaged || file.truncated) {
      KeyFileProblem.ok = false;
      KeyFileProblem.damaged = true;
      KeyFileProblem.reason = KeepDamagedFileAside(KeyFileName, KeyFileDamagedSuffix, file.text);
    }
  }
  std::string why;
  // Asked only when nothing is wrong so far, so an earlier reason is not overwritten.
  if (KeyFileProblem.ok && !CanReplaceKeptFile(KeyFileName, why)) {
    KeyFileProblem.ok = false;
    KeyFileProblem.reason = why;
  }
  // Must come last: with both stores equal, the next save adds only keys typed from here on.
  SavedKeyStatistics = KeyStatistics;
}

bool SaveKeyStatistics() {
  // Reported as success, because leaving a newer file alone is intended and not a failed save.
  if (KeyFileProblem.newer) return true;
  static KeyStatisticsStore merged;  // 36 KB: not on the stack
  bool newer = false;
  const bool saved = UpdateKeptFile(
      KeyFileName, KeyFileLimit,
      [&](const KeptFileText& now, std::string& out) {
        static KeyStatisticsStore disk;
        // The store is static and still holds the previous save's data, so it is emptied before
        // reading; otherwise a missing file would appear to have counts.
        ResetKeyStatisticsStore(disk);
        bool whole = false;  // the file holds exactly what it would be given
        if (now.outcome == KeptFileRead::Read) {
          const KeyTextRead read = ReadKeyText(now.text, disk);
          if (read == KeyTextRead::Newer) {
            newer = true;  // a newer copy wrote it meanwhile: leave it to that one
            return false;
          }
          if (read == KeyTextRead::Damaged || now.truncated) {
            std::string ignored;
            // The result is not looked at: the save goes on with the lines that could be read.
            KeepKeptFileAside(KeyFileName, KeyFileDamagedSuffix, now.text, ignored);
          } else {
            whole = true;
          }
        }
        merged = MergeKeyStatistics(disk, SavedKeyStatistics, KeyStatistics);
        out = FormatKeyText(merged);
        // Nothing new is not written: a missing file stays missing until a key is counted.
        if (now.outcome == KeptFileRead::Missing) return HoldsMoreThanItsVersion(out);
        // A damaged or truncated file is written again even if the new text happens to match it.
        return !(whole && out == now.text);
      },
      KeyFileSaveError);
  if (newer) {
    KeyFileProblem.newer = true;
    return true;
  }
  if (saved) {
    // Baseline and live counts become the same, so these keystrokes are not added twice, and
    // another copy's counts become visible here. After a failed save both stay as they were, and
    // the next save tries the same growth again.
    SavedKeyStatistics = merged;
    KeyStatistics = merged;
    KeyFileSaveError.clear();
  }
  return saved;
}

// Forgets the counts but keeps the weak-keys best and its date. Memory is cleared before the file
// is tried, so the screen shows the change even if the write fails.
bool ClearKeyStatistics() {
  static KeyStatisticsStore cleared;
  ResetKeyStatisticsStore(cleared);
  cleared.weakBestSpeed = KeyStatistics.weakBestSpeed;
  std::snprintf(cleared.weakBestDate, sizeof cleared.weakBestDate, "%s",
                KeyStatistics.weakBestDate);
  KeyStatistics = cleared;
  SavedKeyStatistics = cleared;
  if (KeyFileProblem.newer) return true;
  const bool saved = UpdateKeptFile(
      KeyFileName, KeyFileLimit,
      [&](const KeptFileText& now, std::string& out) {
        static KeyStatisticsStore disk;
        ResetKeyStatisticsStore(disk);
        if (now.outcome == KeptFileRead::Read &&
            ReadKeyText(now.text, disk) == KeyTextRead::Newer) {
          return false;
        }
        // Another copy's higher best stays; nothing else of the file does.
        if (disk.weakBestDate[0] != '\0' && disk.weakBestSpeed > cleared.weakBestSpeed) {
          cleared.weakBestSpeed = disk.weakBestSpeed;
          std::snprintf(cleared.weakBestDate, sizeof cleared.weakBestDate, "%s", disk.weakBestDate);
        }
        out = FormatKeyText(cleared);
        // An existing file is rewritten even with nothing to keep, as its old counts must go; a
        // missing one is created only to hold a best.
        return now.outcome != KeptFileRead::Missing || HoldsMoreThanItsVersion(out);
      },
      KeyFileSaveError);
  // Copied again because the update may have taken a higher best from the file.
  if (saved) {
    KeyStatistics = cleared;
    SavedKeyStatistics = cleared;
    KeyFileSaveError.clear();
  }
  return saved;
}
