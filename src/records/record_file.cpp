#include "records/record_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "keyguide/keyboard_guide.h"
#include "platform/clock.h"
#include "platform/random.h"
#include "platform/shift_jis.h"
#include "records/record_store.h"
#include "textscreen/text_screen.h"

namespace {

constexpr int RecordLines = 19;
constexpr size_t MaxKeptLineBytes = 4096;  // the rest of a longer line is passed over

// A cursor over one line that reads fields the way the fixed-width formats lay them out.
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
  bool Skip(size_t n) {
    if (s_.size() < n) return false;
    s_.remove_prefix(n);
    return true;
  }
  // A decimal of at most width characters after leading blanks, sign included.
  bool Int(size_t width, int& out) {
    SkipSpace();
    size_t i = 0;
    bool negative = false;
    if (i < s_.size() && (s_[i] == '+' || s_[i] == '-')) negative = s_[i++] == '-';
    long value = 0;
    size_t digits = 0;
    while (i < width && i < s_.size() && s_[i] >= '0' && s_[i] <= '9') {
      value = value * 10 + (s_[i++] - '0');
      ++digits;
    }
    if (digits == 0) return false;
    s_.remove_prefix(i);
    out = static_cast<int>(negative ? -value : value);
    return true;
  }
  // A finite number of at most width characters after leading blanks.
  bool Double(size_t width, double& out) {
    SkipSpace();
    char buffer[16] = {};
    const size_t n = std::min({width, s_.size(), sizeof buffer - size_t{1}});
    std::memcpy(buffer, s_.data(), n);
    char* end = nullptr;
    const double v = std::strtod(buffer, &end);
    if (end == buffer || !std::isfinite(v)) return false;
    s_.remove_prefix(static_cast<size_t>(end - buffer));
    out = v;
    return true;
  }
  bool Chars(size_t n, char* out) {
    if (s_.size() < n) return false;
    std::memcpy(out, s_.data(), n);
    s_.remove_prefix(n);
    return true;
  }

 private:
  static bool IsSpace(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
  }
  std::string_view s_;
};

// " %5d", four bytes of unit, "%2d", two bytes, "%2d", two bytes: the unit words are
// skipped by their byte count, so either wording reads.
bool ReadTime(Fields& f, int& seconds) {
  int h = 0, m = 0, s = 0;
  if (!f.Int(5, h) || !f.Skip(4) || !f.Int(2, m) || !f.Skip(2) || !f.Int(2, s) || !f.Skip(2)) {
    return false;
  }
  seconds = JoinSeconds(h, m, s);
  return true;
}

void ReadTimeLine(std::string_view line, int& seconds) {
  Fields f(line);
  if (f.SkipWord()) ReadTime(f, seconds);
}

void ReadCategoryLine(std::string_view line, SpeedRecord& r) {
  Fields f(line);
  double speed = 0.0;
  if (!f.SkipWord() || !f.Double(7, speed)) return;
  r.BestSpeed = speed;
  char date[8];
  if (!f.Skip(1) || !f.Chars(8, date)) return;
  if (std::memchr(date, 0, sizeof date) == nullptr) std::memcpy(r.Date, date, 8);
  ReadTime(f, r.PracticeSeconds);
}

// The records of each line after the first two, in file order.
std::vector<SpeedRecord*> CategoryRecords() {
  std::vector<SpeedRecord*> out;
  for (int i = 0; i < 10 && RandomRecordKeys[i][0] != 0; ++i) {
    out.push_back(&PracticeRecords.RandomRecords[i]);
  }
  for (int i = 0; i < 10 && WordRecordKeys[i][0] != 0; ++i) {
    out.push_back(&PracticeRecords.WordRecords[i]);
  }
  for (int i = 0; i < 2 && RomajiRecordKeys[i][0] != 0; ++i) {
    out.push_back(&PracticeRecords.RomajiRecords[i]);
  }
  return out;
}

std::vector<const char*> CategoryKeys() {
  std::vector<const char*> out;
  for (int i = 0; i < 10 && RandomRecordKeys[i][0] != 0; ++i)
    out.push_back(RandomRecordKeys[i]);
  for (int i = 0; i < 10 && WordRecordKeys[i][0] != 0; ++i)
    out.push_back(WordRecordKeys[i]);
  for (int i = 0; i < 2 && RomajiRecordKeys[i][0] != 0; ++i)
    out.push_back(RomajiRecordKeys[i]);
  return out;
}

void ReadLine(int index, std::string_view line) {
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  if (index == 0) {
    ReadTimeLine(line, PracticeRecords.PastPracticeSeconds);
  } else if (index == 1) {
    ReadTimeLine(line, PracticeRecords.PositionPracticeSeconds);
  } else {
    const std::vector<SpeedRecord*> records = CategoryRecords();
    if (static_cast<size_t>(index - 2) < records.size())
      ReadCategoryLine(line, *records[index - 2]);
  }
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
  const SplitTime t = SplitSeconds(seconds);
  if (UseEnglish == 1) return Format(" %5dhour%2dmi%2dse\n", t.hours, t.minutes, t.seconds);
  static const std::string format = Utf8ToCp932(" %5d時間%2d分%2d秒\n");
  return Format(format.c_str(), t.hours, t.minutes, t.seconds);
}

bool WriteAll(int fd, const std::string& data) {
  size_t done = 0;
  while (done < data.size()) {
    const ssize_t n = write(fd, data.data() + done, data.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<size_t>(n);
  }
  return true;
}

// The new content goes to a file of its own in the same directory, created exclusively,
// flushed to disk and renamed over the old one only when complete; the directory is
// flushed after. A failure anywhere leaves the old file as it was.
bool ReplaceFile(const char* name, const std::string& content) {
  std::string target = name;
  struct stat st {};
  if (lstat(name, &st) == 0 && S_ISLNK(st.st_mode)) {
    // A link is kept: the file it names is the one replaced.
    if (char* real = realpath(name, nullptr)) {
      target = real;
      std::free(real);
    }
  }
  const size_t slash = target.rfind('/');
  const std::string dir = slash == std::string::npos ? "." : target.substr(0, slash + 1);
  std::string temp = target + ".XXXXXX";
  const int fd = mkstemp(temp.data());
  if (fd < 0) return false;
  mode_t mode = 0;
  if (stat(target.c_str(), &st) == 0 && S_ISREG(st.st_mode)) {
    mode = st.st_mode & 07777;
  } else {
    const mode_t mask = umask(0);
    umask(mask);
    mode = 0666 & ~mask;
  }
  bool ok = fchmod(fd, mode) == 0 && WriteAll(fd, content) && fsync(fd) == 0;
  ok = close(fd) == 0 && ok;
  ok = ok && rename(temp.c_str(), target.c_str()) == 0;
  if (!ok) {
    unlink(temp.c_str());
    return false;
  }
  const int dirFd = open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dirFd >= 0) {
    fsync(dirFd);
    close(dirFd);
  }
  return true;
}

}  // namespace

void ReadRecordText(std::string_view text) {
  for (int index = 0; index < RecordLines && !text.empty(); ++index) {
    const size_t end = text.find('\n');
    ReadLine(index, text.substr(0, std::min(end, MaxKeptLineBytes)));
    if (end == std::string_view::npos) break;
    text.remove_prefix(end + 1);
  }
}

std::string FormatRecordText(std::int64_t now) {
  const int total =
      PracticeRecords.PastPracticeSeconds + static_cast<int>(now - PracticeRecords.StartTimestamp);
  std::string out;
  const SplitTime t = SplitSeconds(total);
  if (UseEnglish == 1) {
    out += Format("Total_Practice_Time%5dhour%2dmi%2dse\n", t.hours, t.minutes, t.seconds);
  } else {
    static const std::string format = Utf8ToCp932("練習時間　%5d時間%2d分%2d秒\n");
    out += Format(format.c_str(), t.hours, t.minutes, t.seconds);
  }
  out += Format("%-34s                ", "Position_Practice");
  out += TimeSuffix(PracticeRecords.PositionPracticeSeconds);
  const std::vector<const char*> keys = CategoryKeys();
  const std::vector<SpeedRecord*> records = CategoryRecords();
  for (size_t i = 0; i < keys.size(); ++i) {
    const SpeedRecord& r = *records[i];
    out += Format("%-34s%7.1f %.8s", keys[i], r.BestSpeed, r.Date);
    out += TimeSuffix(r.PracticeSeconds);
  }
  return out;
}

void LoadRecords() {
  ResetRecords();
  if (std::FILE* f = std::fopen(RecordFileName, "rb")) {
    // Line by line, each kept to a bounded length, so no file can make the reader big.
    std::string line;
    int index = 0;
    int c;
    while (index < RecordLines && (c = std::fgetc(f)) != EOF) {
      if (c == '\n') {
        ReadLine(index++, line);
        line.clear();
      } else if (line.size() < MaxKeptLineBytes) {
        line += static_cast<char>(c);
      }
    }
    if (index < RecordLines && !line.empty()) ReadLine(index, line);
    std::fclose(f);
  }
  BuildKeyPositions();
  DateText(PracticeRecords.StartDate);
  TimeText(PracticeRecords.StartTime);
  PracticeRecords.StartTimestamp = CalendarSeconds();
  const unsigned seed = static_cast<unsigned>(PracticeRecords.StartTimestamp & 0x7FFF);
  SeedRandom(seed);
  for (unsigned i = 0; i < (seed & 0xFF) + 10; ++i)
    NextRandom();
}

bool SaveRecords() {
  return ReplaceFile(RecordFileName, FormatRecordText(CalendarSeconds()));
}
