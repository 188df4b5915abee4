#pragma once

#include <string>
#include <string_view>

// The pieces of work that exist only for speed, each by name, so that the program can be
// measured side by side without any of them: RANUVELO_WITHOUT=name,name turns those off.
// docs/design.md lists each with what it saves.
enum class SpeedWork {
  ShownGlyphs,       // a glyph the frame shows already is not drawn again
  FrameDiff,         // only the tiles that changed are drawn and presented
  TilesByRow,        // a tile is drawn from the operations of its row of tiles, not all
  Prefetch,          // a tile's lines in the frame asked for while the tile is drawn
  VectorCompare,     // a tile's lines compared four pixels at a time
  BlendTable,        // a glyph's blends looked up in a table, not computed
  WideFills,         // fills written by wmemset, many pixels at a time
  KeyInFilter,       // a key answered as SDL queues it
  WaitOnX,           // the loop waits on the X connection, not in SDL
  ComposeCache,      // libX11's compose table kept compiled
  FontCache,         // the font files fontconfig found, kept
  EarlyThread,       // fonts and records opened while SDL connects
  SurfaceWithoutGl,  // the window's surface not put behind an OpenGL texture
  Count
};

bool Uses(SpeedWork w);
void SetSpeedWork(SpeedWork w, bool on);
const char* SpeedWorkName(SpeedWork w);
// Turns off the comma-separated names; false, with the name, at the first it does not know.
bool TurnOffSpeedWork(std::string_view names, std::string& unknown);
