/*
 * Finds the fonts through fontconfig and turns characters into coverage bitmaps with FreeType,
 * each kept under a key of face, size and character. LocateFonts or DebianFontFiles gives the
 * paths, Open loads three faces from them (regular, bold, Japanese), and Get then draws a glyph
 * the first time it is asked for and returns the stored one afterwards. Until Open has loaded a
 * face, Get stores empty glyphs for it. Open drops every stored glyph, so references that Get
 * returned do not outlive it.
 */
#include "platform/glyph_cache.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_ADVANCES_H
#include FT_SYNTHESIS_H
#include FT_TRUETYPE_TABLES_H

#include <algorithm>
#include <cmath>
#include <cstring>

// Owns one FreeType face, which must be released before the library it was opened from, since
// FT_Done_FreeType destroys the faces still open in it.
struct GlyphCache::Face {
  FT_Face face = nullptr;
  // Set when the bold slot had to load the regular file; Get then thickens each outline.
  bool embolden = false;
  // The face's own metrics: the font description means a cell height of
  // winAscent + winDescent and a width of xAvgCharWidth.
  int em = 2048;
  int winAscent = 0;
  int winDescent = 0;
  int avgCharWidth = 0;
  // Size last requested on the face, so runs of one size skip FT_Request_Size.
  int sizedHeight = -1;
  int sizedWidth = -1;

  ~Face() {
    if (face) FT_Done_Face(face);
  }
};

namespace {

// The pattern goes to fontconfig, the family must equal a name of the answer exactly, and the
// package appears only in the error message.
struct FaceQuery {
  const char* pattern;
  const char* family;
  const char* package;
};

bool Match(const FaceQuery& q, std::string& file, std::string& error) {
  FcPattern* pat = FcNameParse(reinterpret_cast<const FcChar8*>(q.pattern));
  if (!pat) return false;
  FcConfigSubstitute(nullptr, pat, FcMatchPattern);
  FcDefaultSubstitute(pat);
  FcResult result = FcResultNoMatch;
  FcPattern* found = FcFontMatch(nullptr, pat, &result);
  FcPatternDestroy(pat);
  bool ok = false;
  if (found) {
    // fontconfig always answers with some face; only the family asked for will do.
    FcChar8* family = nullptr;
    // A font can carry several family names, for instance one per language, so a match on any of
    // them is enough.
    for (int i = 0; FcPatternGetString(found, FC_FAMILY, i, &family) == FcResultMatch; ++i) {
      if (std::strcmp(reinterpret_cast<const char*>(family), q.family) == 0) ok = true;
    }
    FcChar8* path = nullptr;
    if (ok && FcPatternGetString(found, FC_FILE, 0, &path) == FcResultMatch) {
      // The string belongs to the found pattern, so it is copied before that is destroyed.
      file = reinterpret_cast<const char*>(path);
    } else {
      ok = false;
    }
    FcPatternDestroy(found);
  }
  if (!ok) {
    error =
        std::string("font \"") + q.family + "\" not found: install the Debian package " + q.package;
  }
  return ok;
}

}  // namespace

bool LocateFonts(FontFiles& files, std::string& error) {
  static const FaceQuery latin{"DejaVu Sans Mono:style=Book", "DejaVu Sans Mono",
                               "fonts-dejavu-core"};
  static const FaceQuery latinBold{"DejaVu Sans Mono:style=Bold", "DejaVu Sans Mono",
                                   "fonts-dejavu-core"};
  static const FaceQuery japanese{"IPAGothic", "IPAGothic", "fonts-ipafont-gothic"};
  // A missing bold face is not a failure, so its message is kept out of error.
  std::string ignored;
  const bool ok = Match(latin, files.latin, error) && Match(japanese, files.japanese, error);
  // Without a bold face the regular one is emboldened.
  if (!ok || !Match(latinBold, files.latinBold, ignored) || files.latinBold == files.latin) {
    files.latinBold.clear();
  }
  // The files are all we need of fontconfig; its configuration is not kept.
  FcFini();
  return ok;
}

// Fixed paths, given without asking fontconfig or checking that they exist; a missing file shows
// up when Open fails.
FontFiles DebianFontFiles() {
  return {"/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf",
          "/usr/share/fonts/truetype/dejavu/DejaVuSansMono-Bold.ttf",
          "/usr/share/fonts/opentype/ipafont-gothic/ipag.ttf"};
}

GlyphCache::GlyphCache() = default;

GlyphCache::~GlyphCache() {
  for (auto& f : faces_)
    f.reset();
  if (library_) FT_Done_FreeType(static_cast<FT_Library>(library_));
}

bool GlyphCache::Open(const FontFiles& files, std::string& error) {
  // Opened again (other files): nothing of the last faces is kept.
  glyphs_.clear();
  // These slots point into glyphs_, so they must be emptied along with it.
  for (auto& r : recent_)
    r = {};
  for (auto& f : faces_)
    f.reset();
  if (library_) FT_Done_FreeType(static_cast<FT_Library>(library_));
  library_ = nullptr;
  FT_Library lib = nullptr;
  if (FT_Init_FreeType(&lib) != 0) {
    error = "FreeType could not be initialised";
    return false;
  }
  library_ = lib;
  const std::string* paths[3] = {&files.latin, &files.latinBold, &files.japanese};
  for (int i = 0; i < 3; ++i) {
    auto face = std::make_unique<Face>();
    // An empty path falls back to the regular file, but only the bold slot is then emboldened.
    const std::string& path = paths[i]->empty() ? files.latin : *paths[i];
    face->embolden = (i == 1 && paths[i]->empty());
    if (FT_New_Face(lib, path.c_str(), 0, &face->face) != 0) {
      error = "cannot read the font file " + path;
      return false;
    }
    auto* os2 = static_cast<TT_OS2*>(FT_Get_Sfnt_Table(face->face, FT_SFNT_OS2));
    face->em = face->face->units_per_EM;
    if (os2 && os2->usWinAscent + os2->usWinDescent > 0 && os2->xAvgCharWidth > 0) {
      face->winAscent = os2->usWinAscent;
      face->winDescent = os2->usWinDescent;
      face->avgCharWidth = os2->xAvgCharWidth;
    } else {
      face->winAscent = face->face->ascender;
      // FreeType gives the descender as negative below the baseline, while winDescent counts
      // downwards as positive.
      face->winDescent = -face->face->descender;
      face->avgCharWidth = face->em / 2;
    }
    faces_[i] = std::move(face);
  }
  glyphs_.clear();
  rasterised_ = 0;
  return true;
}

const Glyph& GlyphCache::Get(const FontSpec& font, char32_t ch) {
  const bool japanese = font.faceName == JapaneseFaceName;
  const bool bold = font.weight >= 600;
  const int index = japanese ? 2 : (bold ? 1 : 0);
  const int height = std::clamp(font.height, 1, 0xFFFF);
  // Without a width, half the height rounded up is used: height 15 gives 8.
  const int width = std::clamp(font.width > 0 ? font.width : (height + 1) / 2, 1, 0xFFFF);
  // Character in bits 0 to 20, width in 21 to 36, height in 37 to 52, face above; the clamps keep
  // each size within its 16 bits. Bold Japanese counts as 3 though it shares face 2, so its
  // thickened glyphs stay apart from the regular ones.
  const std::uint64_t key = (static_cast<std::uint64_t>(index + (japanese && bold ? 1 : 0)) << 53) |
                            (static_cast<std::uint64_t>(height) << 37) |
                            (static_cast<std::uint64_t>(width) << 21) | (ch & 0x1FFFFF);
  // A screen draws the same few glyphs over and over: the last one in each slot of a small
  // table is found without the map (its nodes never move).
  Recent& recent = recent_[(key ^ (key >> 21) ^ (key >> 37)) % RecentSlots];
  if (recent.glyph && recent.key == key) return *recent.glyph;
  auto it = glyphs_.find(key);
  if (it != glyphs_.end()) {
    recent = {key, &it->second};
    return it->second;
  }

  // Stored before it is drawn, so a glyph that fails below stays in the map without a bitmap and
  // is not tried again.
  Glyph& g = glyphs_[key];
  recent = {key, &g};
  Face* f = faces_[index].get();
  if (!f) return g;
  FT_Face face = f->face;
  // Pixels per font unit, separate for each axis. With winAscent 1900, winDescent 500 and height
  // 24 it is 0.01, so an em of 2048 is requested as 20.48 pixels, 1311 in FreeType's 64ths, and
  // the baseline lies 19 pixels below the cell's top.
  const double vscale = static_cast<double>(height) / (f->winAscent + f->winDescent);
  const double hscale = static_cast<double>(width) / f->avgCharWidth;
  if (f->sizedHeight != height || f->sizedWidth != width) {
    FT_Size_RequestRec req{};
    req.type = FT_SIZE_REQUEST_TYPE_NOMINAL;
    req.width = std::lround(hscale * f->em * 64);
    req.height = std::lround(vscale * f->em * 64);
    FT_Request_Size(face, &req);
    f->sizedHeight = height;
    f->sizedWidth = width;
  }
  const FT_UInt gi = FT_Get_Char_Index(face, ch);
  FT_Fixed units = 0;
  FT_Get_Advance(face, gi, FT_LOAD_NO_SCALE, &units);
  // Scaled from font units rather than taken from the loaded glyph, so hinting does not alter it.
  g.advance = static_cast<int>(std::lround(static_cast<double>(units) * hscale));
  if (FT_Load_Glyph(face, gi, FT_LOAD_TARGET_LIGHT | FT_LOAD_NO_BITMAP) != 0) return g;
  // Works on the outline, so it must come before rendering.
  if (f->embolden || (japanese && bold)) FT_GlyphSlot_Embolden(face->glyph);
  if (FT_Render_Glyph(face->glyph, FT_RENDER_MODE_NORMAL) != 0) return g;
  ++rasterised_;
  const FT_Bitmap& bm = face->glyph->bitmap;
  const int baseline = static_cast<int>(std::lround(f->winAscent * vscale));
  g.left = face->glyph->bitmap_left;
  // From the cell's top down to the bitmap's first row: baseline 19 and bitmap_top 15 give 4.
  g.top = baseline - face->glyph->bitmap_top;
  g.width = static_cast<int>(bm.width);
  g.rows = static_cast<int>(bm.rows);
  g.coverage.resize(static_cast<size_t>(g.width) * g.rows);
  for (int r = 0; r < g.rows; ++r) {
    // FreeType's rows lie pitch bytes apart, which may exceed the width; the copy is packed
    // without padding.
    const unsigned char* src = bm.buffer + static_cast<std::ptrdiff_t>(r) * bm.pitch;
    std::copy(src, src + g.width, g.coverage.begin() + static_cast<std::ptrdiff_t>(r) * g.width);
  }
  return g;
}
