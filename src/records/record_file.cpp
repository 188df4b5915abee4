#include "records/record_file.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/clock.h"
#include "platform/durable_file.h"
#include "platform/shift_jis.h"
#include "records/record_store.h"
#include "textscreen/text_screen.h"

namespace {

bool IsSpace(char c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
}
bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

const std::string& JapaneseTotalKey() {
  static const std::string key = Utf8ToCp932("練習時間　");
  return key;
}

// A cursor over one line that takes each field only in a form the writer could have
// written: anything else (a sign, an exponent, a number wider than its field, a date that
// is not YY/MM/DD) does not parse.
class Fields {
 public:
  explicit Fields(std::string_view line) : s_(line) {}

  void SkipSpace() {
    while (!s_.empty() && IsSpace(s_.front()))
      s_.remove_prefix(1);
  }
  bool SkipWord() {
    SkipSpace();
    if (s_.empty()) return false;
    while (!s_.empty() && !IsSpace(s_.front()))
      s_.remove_prefix(1);
    return true;
  }
  bool Prefix(std::string_view p) {
    if (s_.substr(0, p.size()) != p) return false;
    s_.remove_prefix(p.size());
    return true;
  }
  // Blank-padded digits, at most width of them and no more following.
  bool Digits(size_t width, int& out) {
    SkipSpace();
    size_t n = 0;
    int value = 0;
    while (n < s_.size() && IsDigit(s_[n])) {
      if (n == width) return false;
      value = value * 10 + (s_[n] - '0');
      ++n;
    }
    if (n == 0) return false;
    s_.remove_prefix(n);
    out = value;
    return true;
  }
  // One of the two wordings of a unit, which take the same number of bytes.
  bool Unit(std::string_view english, const std::string& japanese) {
    return Prefix(english) || Prefix(japanese);
  }
  // "%7.1f" as written: digits with at most one point, in at most 7 characters.
  bool Speed(double& out) {
    SkipSpace();
    size_t n = 0, digits = 0, points = 0;
    while (n < s_.size() && !IsSpace(s_[n])) {
      if (IsDigit(s_[n])) {
        ++digits;
      } else if (s_[n] == '.') {
        ++points;
      } else {
        return false;
      }
      ++n;
    }
    if (digits == 0 || points > 1 || n > 7) return false;
    // Whatever the C locale is meanwhile: the file is read while SDL sets it for a moment.
    double read = 0;
    std::from_chars(s_.data(), s_.data() + n, read);
    // Kept to the one decimal the writer writes, so that a save gives the value back.
    const double v = std::round(read * 10) / 10;
    if (v > MaxRecordSpeed) return false;  // "%7.1f" would write it wider than 7
    out = v;
    s_.remove_prefix(n);
    return true;
  }
  bool Blank() {
    if (s_.empty() || s_.front() != ' ') return false;
    s_.remove_prefix(1);
    return true;
  }
  // YY/MM/DD, or 8 blanks while there is no record.
  bool Date(char out[9]) {
    if (s_.size() < 8) return false;
    const std::string_view d = s_.substr(0, 8);
    bool ok = d == "        ";
    if (!ok) {
      ok = d[2] == '/' && d[5] == '/';
      for (size_t i : {0, 1, 3, 4, 6, 7})
        ok = ok && IsDigit(d[i]);
    }
    if (!ok) return false;
    std::memcpy(out, d.data(), 8);
    out[8] = 0;
    s_.remove_prefix(8);
    return true;
  }
  bool AtEnd() {
    SkipSpace();
    return s_.empty();
  }

 private:
  std::string_view s_;
};

// "%5d", four bytes of unit, "%2d", two bytes, "%2d", two bytes, in either wording.
bool ReadTime(Fields& f, int& seconds) {
  static const std::string hour = Utf8ToCp932("時間");
  static const std::string minute = Utf8ToCp932("分");
  static const std::string second = Utf8ToCp932("秒");
  int h = 0, m = 0, s = 0;
  if (!f.Digits(5, h) || !f.Unit("hour", hour) || !f.Digits(2, m) || !f.Unit("mi", minute) ||
      !f.Digits(2, s) || !f.Unit("se", second)) {
    return false;
  }
  // 99999 hours and 99 minutes would be more than the fields can carry back.
  if (JoinSeconds(h, m, s) > MaxRecordSeconds) return false;
  seconds = JoinSeconds(h, m, s);
  return f.AtEnd();
}

bool ReadCategory(Fields& f, SpeedRecord& r) {
  double speed = 0.0;
  if (!f.Speed(speed)) return false;
  r.BestSpeed = speed;
  if (!f.Blank() || !f.Date(r.Date)) return false;
  return ReadTime(f, r.PracticeSeconds);
}

// The lines of the file in the order it is written: 0 the total, 1 position practice, then every
// category; each knows its key and where its values go.
struct Slot {
  const char* key;
  int* seconds;
  SpeedRecord* record;
};

std::vector<Slot> Slots(RecordStore& r) {
  std::vector<Slot> out;
  out.push_back({"Total_Practice_Time", &r.PastPracticeSeconds, nullptr});
  out.push_back({"Position_Practice", &r.PositionPracticeSeconds, nullptr});
  for (int i = 0; RandomRecordKeys[i][0] != 0; ++i)
    out.push_back({RandomRecordKeys[i], nullptr, &r.RandomRecords[i]});
  for (int i = 0; WordRecordKeys[i][0] != 0; ++i)
    out.push_back({WordRecordKeys[i], nullptr, &r.WordRecords[i]});
  for (int i = 0; RomajiRecordKeys[i][0] != 0; ++i)
    out.push_back({RomajiRecordKeys[i], nullptr, &r.RomajiRecords[i]});
  return out;
}

// The slot a line names by its key, or -1; f is left after the key.
int SlotOfKey(Fields& f, std::string_view line, const std::vector<Slot>& slots) {
  if (f.Prefix(slots[0].key) || f.Prefix(JapaneseTotalKey())) return 0;
  size_t n = 0;
  while (n < line.size() && !IsSpace(line[n]))
    ++n;
  const std::string_view word = line.substr(0, n);
  for (size_t i = 1; i < slots.size(); ++i) {
    if (word == slots[i].key) {
      f.SkipWord();
      return static_cast<int>(i);
    }
  }
  return -1;
}

bool ReadSlot(Fields& f, const Slot& slot) {
  if (slot.record) return ReadCategory(f, *slot.record);
  return ReadTime(f, *slot.seconds);
}

int Clamp(long long v, int low, int high) {
  return static_cast<int>(std::max<long long>(low, std::min<long long>(high, v)));
}

// Seconds that only grow: the larger of what the file and this copy last knew, plus what
// this copy added since. A file that went back (restored, emptied) does not take the
// copy's history with it.
int MergeSeconds(int disk, int saved, int mine, int synced) {
  const long long added = std::max(0LL, static_cast<long long>(mine) - synced);
  return Clamp(std::max(disk, saved) + added, 0, MaxRecordSeconds);
}

SpeedRecord MergeBest(const SpeedRecord& disk, const SpeedRecord& saved, const SpeedRecord& mine,
                      const SpeedRecord& synced) {
  // The best stands with its own date; on a tie the one on disk, reached first, stays.
  SpeedRecord out = disk;
  if (saved.BestSpeed > out.BestSpeed) out = saved;
  if (mine.BestSpeed > out.BestSpeed) out = mine;
  out.PracticeSeconds = MergeSeconds(disk.PracticeSeconds, saved.PracticeSeconds,
                                     mine.PracticeSeconds, synced.PracticeSeconds);
  return out;
}

std::string Format(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
std::string Format(const char* fmt, ...) {
  char buffer[256];
  va_list args;
  va_start(args, fmt);
  const int n = std::vsnprintf(buffer, sizeof buffer, fmt, args);
  va_end(args);
  return std::string(buffer, n < 0 ? 0 : std::min<size_t>(n, sizeof buffer - 1));
}

std::string TimeSuffix(int seconds) {
  const SplitTime t = SplitSeconds(Clamp(seconds, 0, MaxRecordSeconds));
  if (UseEnglish == 1) return Format(" %5dhour%2dmi%2dse\n", t.hours, t.minutes, t.seconds);
  static const std::string format = Utf8ToCp932(" %5d時間%2d分%2d秒\n");
  return Format(format.c_str(), t.hours, t.minutes, t.seconds);
}

}  // namespace

RecordFileCheck RecordFileProblem;
std::string RecordSaveError;

bool ReadRecordText(std::string_view text, RecordStore& into) {
  const std::vector<Slot> slots = Slots(into);
  std::vector<bool> filled(slots.size(), false);
  bool ok = true;
  // Lines are placed by their keys; a line whose key is not known (edited by hand) goes to
  // the place of its position, as long as no keyed line has claimed that place.
  std::vector<std::pair<size_t, std::string_view>> unkeyed;
  size_t index = 0;
  while (!text.empty()) {
    const size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    Fields f(line);
    if (f.AtEnd()) continue;  // blank lines hold nothing and are skipped
    const int slot = SlotOfKey(f, line, slots);
    if (slot < 0) {
      unkeyed.emplace_back(index, line);
    } else if (filled[slot]) {
      ok = false;  // the first of two lines with one key counts
    } else {
      filled[slot] = true;
      ok = ReadSlot(f, slots[slot]) && ok;
    }
    ++index;
  }
  for (const auto& [at, line] : unkeyed) {
    if (at >= slots.size() || filled[at]) {
      ok = false;
      continue;
    }
    Fields f(line);
    ok = f.SkipWord() && ReadSlot(f, slots[at]) && ok;
  }
  return ok;
}

bool ReadRecordText(std::string_view text) {
  return ReadRecordText(text, PracticeRecords);
}

std::string FormatRecordText(const RecordStore& r, int totalSeconds) {
  std::string out;
  const SplitTime t = SplitSeconds(Clamp(totalSeconds, 0, MaxRecordSeconds));
  if (UseEnglish == 1) {
    out += Format("Total_Practice_Time%5dhour%2dmi%2dse\n", t.hours, t.minutes, t.seconds);
  } else {
    static const std::string format = Utf8ToCp932("練習時間　%5d時間%2d分%2d秒\n");
    out += Format(format.c_str(), t.hours, t.minutes, t.seconds);
  }
  RecordStore copy = r;
  const std::vector<Slot> slots = Slots(copy);
  out += Format("%-34s                ", slots[1].key);
  out += TimeSuffix(*slots[1].seconds);
  for (size_t i = 2; i < slots.size(); ++i) {
    const SpeedRecord& c = *slots[i].record;
    // Nothing is written that the reader would not take back.
    const double speed =
        std::isfinite(c.BestSpeed) ? std::max(0.0, std::min(MaxRecordSpeed, c.BestSpeed)) : 0.0;
    out += Format("%-34s%7.1f %.8s", slots[i].key, speed, c.Date);
    out += TimeSuffix(c.PracticeSeconds);
  }
  return out;
}

std::string FormatRecordText(std::int64_t now) {
  return FormatRecordText(PracticeRecords, static_cast<int>(PracticeRecords.PastPracticeSeconds +
                                                            now - PracticeRecords.StartTimestamp));
}

RecordStore MergeRecords(const RecordStore& disk, const RecordStore& saved, const RecordStore& mine,
                         const RecordStore& synced) {
  RecordStore out = mine;
  out.PastPracticeSeconds = MergeSeconds(disk.PastPracticeSeconds, saved.PastPracticeSeconds,
                                         mine.PastPracticeSeconds, synced.PastPracticeSeconds);
  out.PositionPracticeSeconds =
      MergeSeconds(disk.PositionPracticeSeconds, saved.PositionPracticeSeconds,
                   mine.PositionPracticeSeconds, synced.PositionPracticeSeconds);
  // Each drill's record on its own, array by array.
  const auto each = [](auto& to, const auto& d, const auto& sv, const auto& m, const auto& sy) {
    std::size_t i = 0;
    for (SpeedRecord& r : to) {
      r = MergeBest(d[i], sv[i], m[i], sy[i]);
      ++i;
    }
  };
  each(out.RandomRecords, disk.RandomRecords, saved.RandomRecords, mine.RandomRecords,
       synced.RandomRecords);
  each(out.WordRecords, disk.WordRecords, saved.WordRecords, mine.WordRecords, synced.WordRecords);
  each(out.RomajiRecords, disk.RomajiRecords, saved.RomajiRecords, mine.RomajiRecords,
       synced.RomajiRecords);
  return out;
}

void LoadRecords() {
  ResetRecords();
  RecordFileProblem = {};
  RemoveStaleTemporaries(RecordFileName);
  const KeptFileText file = ReadKeptFile(RecordFileName, RecordFileLimit);
  if (file.outcome == KeptFileRead::Failed) {
    RecordFileProblem.ok = false;
    RecordFileProblem.reason = file.reason;
  } else if (file.outcome == KeptFileRead::Read) {
    const bool parsed = ReadRecordText(file.text, PracticeRecords);
    if (!parsed || file.truncated) {
      // Kept as found before any save can replace it.
      RecordFileProblem.ok = false;
      RecordFileProblem.damaged = true;
      RecordFileProblem.reason = KeepDamagedFileAside(RecordFileName, DamagedSuffix, file.text);
    }
  }
  std::string why;
  if (RecordFileProblem.ok && !CanReplaceKeptFile(RecordFileName, why)) {
    RecordFileProblem.ok = false;
    RecordFileProblem.reason = why;
  }
  DateText(PracticeRecords.StartDate);
  TimeText(PracticeRecords.StartTime);
  PracticeRecords.StartTimestamp = CalendarSeconds();
  SavedRecords = PracticeRecords;
  SyncedRecords = PracticeRecords;
}

bool SaveRecordsFrom(const RecordStore& store) {
  RecordStore mine = store;
  mine.PastPracticeSeconds = Clamp(static_cast<long long>(store.PastPracticeSeconds) +
                                       (CalendarSeconds() - store.StartTimestamp),
                                   0, MaxRecordSeconds);
  RecordStore merged;
  const bool saved = UpdateKeptFile(
      RecordFileName, RecordFileLimit,
      [&](const KeptFileText& now, std::string& out) {
        RecordStore disk;
        ResetRecordStore(disk);
        if (now.outcome == KeptFileRead::Read) {
          if (!ReadRecordText(now.text, disk) || now.truncated) {
            std::string ignored;
            KeepKeptFileAside(RecordFileName, DamagedSuffix, now.text, ignored);
          }
        }
        merged = MergeRecords(disk, SavedRecords, mine, SyncedRecords);
        out = FormatRecordText(merged, merged.PastPracticeSeconds);
        return !(now.outcome == KeptFileRead::Read && !now.truncated && out == now.text);
      },
      RecordSaveError);
  if (saved) {
    SavedRecords = merged;
    SyncedRecords = mine;
    RecordSaveError.clear();
  }
  return saved;
}

bool SaveRecords() {
  return SaveRecordsFrom(PracticeRecords);
}
