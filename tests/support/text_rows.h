#pragma once

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "support/recording_dc.h"
#include "textscreen/text_screen.h"

// The characters drawn (in the colour, when one is given) on the text row whose top is y,
// from x on, left to right, at scale 1 in the layout in force; a note in their place when
// the first does not start at x's own cell.
inline std::string TextRow(const RecordingDc& dc, int y, int x, const Colorref* colour) {
  const FontUnitsResult fu = FontUnits(1.0);
  const int py = ToPixelY(y) + fu.ch - fu.u;
  std::vector<const DrawCall*> row;
  for (const DrawCall& c : dc.calls) {
    if (c.kind == DrawCall::Text && c.y1 == py && c.x1 >= ToPixelX(x) &&
        (!colour || c.textColor == *colour))
      row.push_back(&c);
  }
  std::stable_sort(row.begin(), row.end(),
                   [](const DrawCall* a, const DrawCall* b) { return a->x1 < b->x1; });
  // The text must start at its own cell, drawn narrow or folded wide.
  if (!row.empty() && row[0]->x1 != ToPixelX(x) + fu.cw - fu.u &&
      row[0]->x1 != ToPixelX(x) + fu.cw - static_cast<int>(0.8 * fu.u)) {
    return "(starts at pixel " + std::to_string(row[0]->x1) + ")";
  }
  std::string out;
  for (const DrawCall* c : row)
    out += ToUtf8(c->ch);
  return out;
}

// The header line at the top of a screen, left to right: its characters, and its discs
// (drawn as circles) as "●".
inline std::string HeaderLine(const RecordingDc& dc) {
  std::vector<std::pair<int, std::string>> parts;
  for (const DrawCall& c : dc.calls) {
    if (c.kind == DrawCall::Text && c.y1 == ToPixelY(1)) parts.emplace_back(c.x1, ToUtf8(c.ch));
    if (c.kind == DrawCall::Ellipse && c.rect.top > ToPixelY(1) && c.rect.top < ToPixelY(17))
      parts.emplace_back(c.rect.left, "●");
  }
  std::stable_sort(parts.begin(), parts.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  std::string out;
  for (const auto& [x, text] : parts)
    out += text;
  return out;
}
