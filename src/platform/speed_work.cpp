/*
 * Keeps one on/off switch for each SpeedWork piece, in an array indexed by the enum's value, which
 * the drawing code reads through Uses.
 */
#include "platform/speed_work.h"

#include <array>
#include <iterator>

namespace {

constexpr int Count = static_cast<int>(SpeedWork::Count);
// Every piece is on until turned off.
auto On = [] {
  std::array<bool, Count> on;
  on.fill(true);
  return on;
}();
// In the enum's order; the assertion below checks only how many there are.
const char* const Names[] = {"shown-glyphs",      "frame-diff",    "tiles-by-row", "prefetch",
                             "vector-compare",    "blend-table",   "wide-fills",   "key-in-filter",
                             "wait-on-x",         "compose-cache", "font-cache",   "early-thread",
                             "surface-without-gl"};
static_assert(std::size(Names) == Count, "a name for every piece");

}  // namespace

bool Uses(SpeedWork w) {
  return On[static_cast<int>(w)];
}

void SetSpeedWork(SpeedWork w, bool on) {
  On[static_cast<int>(w)] = on;
}

const char* SpeedWorkName(SpeedWork w) {
  return Names[static_cast<int>(w)];
}

// Names ahead of an unknown one stay turned off: "prefetch,x,wide-fills" turns off prefetch,
// stores x and never reaches wide-fills.
bool TurnOffSpeedWork(std::string_view names, std::string& unknown) {
  while (!names.empty()) {
    const std::size_t comma = names.find(',');
    const std::string_view name = names.substr(0, comma);
    // Without the npos case, npos + 1 would wrap to 0 and the last name would be read forever.
    names = comma == std::string_view::npos ? std::string_view() : names.substr(comma + 1);
    if (name.empty()) continue;
    int i = 0;
    while (i < Count && name != Names[i])
      ++i;
    if (i == Count) {
      unknown = name;
      return false;
    }
    On[i] = false;
  }
  return true;
}
