#include "platform/speed_work.h"

namespace {

constexpr int Count = static_cast<int>(SpeedWork::Count);
bool On[Count] = {true, true, true, true, true, true, true, true, true, true, true, true};
const char* const Names[Count] = {"shown-glyphs",  "frame-diff",     "tiles-by-row",
                                  "prefetch",      "vector-compare", "blend-table",
                                  "key-in-filter", "wait-on-x",      "compose-cache",
                                  "font-cache",    "early-thread",   "surface-without-gl"};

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

bool TurnOffSpeedWork(std::string_view names, std::string& unknown) {
  while (!names.empty()) {
    const std::size_t comma = names.find(',');
    const std::string_view name = names.substr(0, comma);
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
