#include "progress/progress_screen.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "platform/clock.h"
#include "platform/durable_file.h"
#include "platform/shift_jis.h"
#include "progress/run_history.h"
#include "textscreen/drawing.h"
#include "textscreen/text_screen.h"

ProgressShown Progress;

namespace {

// What has been read of the history file, so that opening the screen again reads only
// the runs appended since.
struct HistoryReader {
  ProgressHistory history;
  unsigned long long device = 0, inode = 0;
  std::size_t consumed = 0;
  bool inJunk = false;  // consumed ends inside something far too long to be a line
} Reader;

// A run's line is about 90 bytes: anything without its end long past this is not one, and
// is not read again.
constexpr std::size_t LongestLine = 4096;

bool (*ReadStop)() = nullptr;

constexpr int AxisTop = 64;
constexpr int AxisBase = 224;
constexpr int AxisLeft = 56;
constexpr int SlotLeft = 60;
constexpr int SlotWidth = 48;

// top is the axis' highest value, never below the speed (nor zero).
int BarTop(double speed, double top) {
  // y grows downwards: a speed of 50 on an axis up to 200 takes 40 of the 160 pixels and gives
  // 184.
  return AxisBase - static_cast<int>(std::lround(speed / top * (AxisBase - AxisTop)));
}

void ChooseDrill(int index) {
  Progress.drill = index;
  Progress.days.clear();
  // With no drills, index 0 is out of range too, and the days simply stay empty.
  if (index >= 0 && index < static_cast<int>(Progress.drills.size())) {
    Progress.days = Reader.history.Days(Progress.drills[static_cast<size_t>(index)]);
  }
}

void DrawChart(DeviceContext& dc, const std::vector<ProgressDay>& days) {
  const double step = ProgressAxisStep(ProgressAxisReach(days));
  char text[32];
  SetColors(dc, ColorBlack, ColorWhite);
  PutText(dc, 40, 8, "/min");
  // The slots are the days with runs, not the calendar's: said so, lest a week without
  // practice look like consecutive days.
  PutText(dc, 40, 96, "the last days with runs");
  for (int i = 0; i <= 4; ++i) {
    const int y = AxisBase - 40 * i;
    if (i > 0) {
      // One logical unit tall rounds to no pixel at some sizes: a line is at least one.
      const int top = ToPixelY(y);
      dc.FillRect(
          {ToPixelX(AxisLeft), top, ToPixelX(636) - 1, std::max(ToPixelY(y + 1) - 1, top + 1)},
          ColorGrey);
    }
    std::snprintf(text, sizeof text, "%5.0f", step * i);
    PutText(dc, y - 8, 8, text);
  }
  for (size_t i = 0; i < days.size(); ++i) {
    const ProgressDay& d = days[i];
    const int x = SlotLeft + SlotWidth * static_cast<int>(i);
    const bool cut = d.best > 4 * step;
    FillBox(dc, cut ? AxisTop : BarTop(d.best, 4 * step), x + 8, AxisBase, x + 40, ColorTeal);
    if (cut) {
      // Beyond the axis: broken below the top, with its figure.
      FillBox(dc, AxisTop + 6, x + 8, AxisTop + 8, x + 40, ColorWhite);
      // Whole units, not rounded up: 999.9 is not 1000.
      std::snprintf(text, sizeof text, "%4d", static_cast<int>(d.best));
      SetColors(dc, ColorWhite, ColorTeal);
      PutText(dc, AxisTop + 10, x + 8, text);
      SetColors(dc, ColorBlack, ColorWhite);
    }
    // A day of one run has no median apart from its best: a mark on the bar's top would
    // read as higher than it.
    if (d.runs > 1 && d.median <= 4 * step) {
      const int m = BarTop(d.median, 4 * step);
      FillBox(dc, m - 2, x + 4, m + 2, x + 44, ColorMaroon);
    }
    PutText(dc, AxisBase + 4, x + 4, (d.date.substr(5, 2) + "/" + d.date.substr(8, 2)).c_str());
    std::snprintf(text, sizeof text, "%5.1f", d.accuracy);
    PutText(dc, 252, x + 4, text);
    std::snprintf(text, sizeof text, "%5d", d.runs);
    PutText(dc, 268, x + 4, text);
    std::snprintf(text, sizeof text, "%5.1f", d.seconds / 60);
    PutText(dc, 284, x + 4, text);
  }
  FillBox(dc, AxisTop, AxisLeft, AxisBase + 1, AxisLeft + 2, ColorBlack);
  FillBox(dc, AxisBase, AxisLeft, AxisBase + 2, 636, ColorBlack);
  PutText(dc, 252, 8, "Acc%");
  PutText(dc, 268, 8, "Runs");
  PutText(dc, 284, 8, "Min");
  // The legend.
  FillBox(dc, 44, 424, 56, 440, ColorTeal);
  PutText(dc, 40, 444, "best");
  FillBox(dc, 48, 500, 52, 516, ColorMaroon);
  PutText(dc, 40, 520, "median");
}

void DrawSummary(DeviceContext& dc, const std::vector<ProgressDay>& all) {
  int y = 0, mo = 0, d = 0, h = 0, mi = 0, sec = 0;
  LocalDateTime(y, mo, d, h, mi, sec);
  char today[48];
  std::snprintf(today, sizeof today, "%04d-%02d-%02d", y, mo, d);
  const ProgressTrend trend = TrendOf(all, DayNumber(today));
  SetColors(dc, ColorNavy, ColorWhite);
  PutText(
      dc, 312, 8,
      trend.known ? TrendText(trend).c_str() : "A trend needs runs on two days within 14 days.");
  const ProgressDay* best = &all.front();
  int runs = 0;
  double seconds = 0;
  for (const ProgressDay& d : all) {
    if (d.best > best->best) best = &d;
    runs += d.runs;
    seconds += d.seconds;
  }
  const long minutes = std::lround(seconds / 60);
  char text[128];
  std::snprintf(text, sizeof text, "Best %.1f/min on %s.  %d %s, %ld h %02ld min in all.",
                best->best, best->date.c_str(), runs, runs == 1 ? "run" : "runs", minutes / 60,
                minutes % 60);
  SetColors(dc, ColorBlack, ColorWhite);
  PutText(dc, 328, 8, text);
}

}  // namespace

void ResetProgressScreen() {
  Progress = {};
  Reader = {};
}

void ShowProgressOf(const ProgressHistory& history) {
  Reader.history = history;
  Progress.drills = history.Drills();
  ChooseDrill(0);
}

void StopHistoryReadingWhen(bool (*stop)()) {
  ReadStop = stop;
}

void OpenProgressScreen() {
  OpenProgressScreenWithin(HistoryFileLimit, HistoryReadChunk);
}

void OpenProgressScreenWithin(std::size_t limit, std::size_t chunk) {
  Progress.error.clear();
  const KeptFileText file = ReadKeptFile(HistoryFileName, 0);  // which file, and its size
  if (file.outcome == KeptFileRead::Failed) Progress.error = file.reason;
  if (file.outcome != KeptFileRead::Read) {
    if (file.outcome == KeptFileRead::Missing) Reader = {};
  } else {
    if (file.device != Reader.device || file.inode != Reader.inode || file.size < Reader.consumed) {
      Reader = {};  // another file, or one cut short: read anew
    }
    Reader.device = file.device;
    Reader.inode = file.inode;
    const auto size = static_cast<std::size_t>(file.size);
    // Only the newest runs of a history past the bound: from the end, less the bound, on.
    if (size > limit && size - limit > Reader.consumed) {
      Reader.consumed = size - limit - 1;
      Reader.inJunk = true;  // up to the first line's start
    }
    std::string text;  // whole lines, and the start of one not yet whole
    std::size_t at = Reader.consumed;
    while (at < size) {
      // A piece is some milliseconds: an ending signal is not kept waiting for the rest.
      if (ReadStop && ReadStop()) break;
      const KeptFileText piece = ReadKeptFile(HistoryFileName, chunk, at);
      if (piece.outcome != KeptFileRead::Read || piece.device != file.device ||
          piece.inode != file.inode || piece.text.empty()) {
        break;  // changed meanwhile: the rest next time
      }
      at += piece.text.size();
      std::string_view got = piece.text;
      if (Reader.inJunk) {
        const std::size_t end = got.find('\n');
        if (end == std::string_view::npos) {
          Reader.consumed = at;
          continue;
        }
        got.remove_prefix(end + 1);
        Reader.inJunk = false;
        Reader.consumed = at - got.size();
      }
      text.append(got);
      // Only whole lines: a line being written by another copy is read next time.
      const std::size_t end = text.rfind('\n');
      const std::size_t whole = end == std::string::npos ? 0 : end + 1;
      Reader.history.AddLines(std::string_view(text).substr(0, whole));
      Reader.consumed += whole;
      text.erase(0, whole);
      if (text.size() > LongestLine) {
        Reader.consumed += text.size();
        Reader.inJunk = true;
        text.clear();
      }
    }
  }
  Progress.drills = Reader.history.Drills();
  ChooseDrill(0);
}

double ProgressAxisReach(const std::vector<ProgressDay>& days) {
  double highest = 0, next = 0;
  for (const ProgressDay& d : days) {
    next = std::max(next, std::min(highest, d.best));
    highest = std::max(highest, d.best);
  }
  return highest > 2 * next && next > 0 ? next : highest;
}

double ProgressAxisStep(double highest) {
  // The floor of 1 keeps the logarithm away from zero and gives BarTop a top of at least 4 when
  // the speeds are all zero.
  const double wanted = std::max(highest / 4, 1.0);
  const double power = std::pow(10.0, std::floor(std::log10(wanted)));
  for (const double m : {1.0, 2.0, 5.0}) {
    // A highest of 430 wants 107.5 a step: 100 falls short, 200 is taken, and the axis reaches
    // 800. A highest of 2400 wants 600, beyond 500, and gets 1000 below.
    if (m * power >= wanted) return m * power;
  }
  return 10 * power;
}

void DrawProgressScreen(DeviceContext& dc) {
  EnlargedLayout = 0;
  ClearScreen(dc);
  SetColors(dc, ColorPurple, ColorWhite);
  PutCentredText(dc, 1, CP932("●●●  Progress  ●●●"));
  // Returning here also protects the code below, which indexes the drill list and needs at least
  // one day.
  if (!Progress.error.empty() || Progress.drills.empty()) {
    SetColors(dc, ColorTeal, ColorWhite);
    if (Progress.error.empty()) {
      PutCentredText(dc, 160, "No runs yet: finish a drill and its days are charted here.");
    } else {
      PutCentredText(dc, 160, ("The history could not be read: " + Progress.error).c_str());
    }
    PutCentredText(dc, 208, "Press ESC key to go back to Menu");
    SetColors(dc, ColorBlack, ColorWhite);
    return;
  }
  const std::vector<ProgressDay>& all = Progress.days;
  // The chart takes the newest days, from index 8 when there are 20; the summary still covers them
  // all.
  const size_t first = all.size() > ProgressChartDays ? all.size() - ProgressChartDays : 0;
  const std::vector<ProgressDay> shown(all.begin() + static_cast<long>(first), all.end());
  char title[160];
  std::snprintf(title, sizeof title, "%s  (%d of %d)",
                Progress.drills[static_cast<size_t>(Progress.drill)].c_str(), Progress.drill + 1,
                static_cast<int>(Progress.drills.size()));
  SetColors(dc, ColorGreen, ColorWhite);
  PutText(dc, 24, 8, title);
  DrawChart(dc, shown);
  DrawSummary(dc, all);
  SetColors(dc, ColorTeal, ColorWhite);
  PutCentredText(dc, 368, "1-9 or arrow keys: another drill   ESC: menu");
  SetColors(dc, ColorBlack, ColorWhite);
}

void ProgressKey(WindowServices& /*view*/, DeviceContext& dc, int key) {
  const int n = key - '1';
  if (key < '1' || key > '9' || n >= static_cast<int>(Progress.drills.size())) return;
  ChooseDrill(n);
  DrawProgressScreen(dc);
}

void ProgressStep(WindowServices& /*view*/, DeviceContext& dc, int step) {
  const int count = static_cast<int>(Progress.drills.size());
  if (count < 2) return;
  // Adding count keeps the remainder from going negative: -1 from drill 0 of 5 gives 4, the last
  // one.
  ChooseDrill((Progress.drill + step + count) % count);
  DrawProgressScreen(dc);
}
