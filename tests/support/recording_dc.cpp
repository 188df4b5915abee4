/*
 * Turns drawing calls into a list that a test can read back. Each drawing method appends one
 * entry, with the text and background colours copied at that moment, so a later colour change
 * leaves earlier entries as they were. Of and Text then pick entries out of that list in the order
 * they were drawn.
 */
#include "support/recording_dc.h"

// The values follow the order of DrawCall's fields, and those a fill has no use for are zero.
void RecordingDc::FillRect(const PixelRect& r, Colorref color) {
  calls.push_back({DrawCall::Fill, r, 0, 0, 0, 0, 0, color, 0, TextColor(), BkColor(), 0, {}});
}

void RecordingDc::Ellipse(const PixelRect& r, Colorref fill, int penWidth, Colorref pen) {
  calls.push_back(
      {DrawCall::Ellipse, r, 0, 0, 0, 0, penWidth, fill, pen, TextColor(), BkColor(), 0, {}});
}

void RecordingDc::Line(int x1, int y1, int x2, int y2, int penWidth, Colorref color) {
  calls.push_back(
      {DrawCall::Line, {}, x1, y1, x2, y2, penWidth, color, 0, TextColor(), BkColor(), 0, {}});
}

// No colour is passed in for text, so color stays 0 and the glyph's colour is found in textColor.
void RecordingDc::TextOut(int x, int y, char32_t ch, const FontSpec& font) {
  calls.push_back({DrawCall::Text, {}, x, y, 0, 0, 0, 0, 0, TextColor(), BkColor(), ch, font});
}

std::vector<DrawCall> RecordingDc::Of(DrawCall::Kind kind) const {
  std::vector<DrawCall> out;
  for (const DrawCall& c : calls) {
    if (c.kind == kind) out.push_back(c);
  }
  return out;
}

std::string RecordingDc::Text() const {
  std::string s;
  for (const DrawCall& c : calls) {
    if (c.kind == DrawCall::Text) s += ToUtf8(c.ch);
  }
  return s;
}

// Encodes one code point in one to four bytes, with six bits in each byte after the first. For
// example 0x3042 takes the three-byte branch and gives 0xE3, 0x81, 0x82.
std::string ToUtf8(char32_t ch) {
  std::string s;
  if (ch < 0x80) {
    s += static_cast<char>(ch);
  } else if (ch < 0x800) {
    s += static_cast<char>(0xC0 | (ch >> 6));
    s += static_cast<char>(0x80 | (ch & 0x3F));
  } else if (ch < 0x10000) {
    s += static_cast<char>(0xE0 | (ch >> 12));
    s += static_cast<char>(0x80 | ((ch >> 6) & 0x3F));
    s += static_cast<char>(0x80 | (ch & 0x3F));
  } else {
    s += static_cast<char>(0xF0 | (ch >> 18));
    s += static_cast<char>(0x80 | ((ch >> 12) & 0x3F));
    s += static_cast<char>(0x80 | ((ch >> 6) & 0x3F));
    s += static_cast<char>(0x80 | (ch & 0x3F));
  }
  return s;
}
