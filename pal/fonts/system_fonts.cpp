#include "pal/fonts/system_fonts.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_ADVANCES_H
#include FT_OUTLINE_H
#include FT_TRUETYPE_TABLES_H

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <map>
#include <tuple>

namespace pal::fonts {

namespace {

// One FreeType library and one fontconfig configuration for the process,
// used under this lock.
std::mutex& libraryMutex() {
  static std::mutex m;
  return m;
}

FT_Library library() {
  static FT_Library lib = [] {
    FT_Library l = nullptr;
    if (FT_Init_FreeType(&l) != 0) return static_cast<FT_Library>(nullptr);
    return l;
  }();
  return lib;
}

// The process's own fontconfig configuration (not the library's default one,
// which other users of fontconfig in the process may hold), destroyed at exit.
FcConfig*& configSlot() {
  static FcConfig* config = nullptr;
  return config;
}

FcConfig* fontConfig() {
  static const bool loaded = [] {
    configSlot() = FcInitLoadConfigAndFonts();
    if (configSlot())
      std::atexit([] {
        FcConfigDestroy(configSlot());
        configSlot() = nullptr;
      });
    return true;
  }();
  (void)loaded;
  return configSlot();
}

bool fontconfigReady() { return fontConfig() != nullptr; }

int fcWeight(int style) { return style == 3 || style == 4 ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR; }
int fcSlant(int style) { return style == 2 || style == 4 ? FC_SLANT_ITALIC : FC_SLANT_ROMAN; }

std::string lowerAscii(std::string_view s) {
  std::string out(s);
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return out;
}

// fontconfig's best match for a family, style and (when not 0) character.
// Answers whether the matched family is the one asked for.
bool matchFace(std::string_view family, int style, char32_t covering, FaceFile& out, bool& found) {
  found = false;
  if (!fontconfigReady()) return false;
  FcPattern* pattern = FcPatternCreate();
  const std::string name(family);
  if (!name.empty()) FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(name.c_str()));
  FcPatternAddInteger(pattern, FC_WEIGHT, fcWeight(style));
  FcPatternAddInteger(pattern, FC_SLANT, fcSlant(style));
  FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
  FcCharSet* charset = nullptr;
  if (covering != 0) {
    charset = FcCharSetCreate();
    FcCharSetAddChar(charset, covering);
    FcPatternAddCharSet(pattern, FC_CHARSET, charset);
  }
  FcConfigSubstitute(fontConfig(), pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result = FcResultNoMatch;
  FcPattern* match = FcFontMatch(fontConfig(), pattern, &result);
  bool sameFamily = false;
  if (match) {
    FcChar8* file = nullptr;
    FcChar8* matchedFamily = nullptr;
    int index = 0;
    if (FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch && file) {
      found = true;
      out.path = reinterpret_cast<const char*>(file);
      FcPatternGetInteger(match, FC_INDEX, 0, &index);
      out.index = index;
      out.family.clear();
      if (FcPatternGetString(match, FC_FAMILY, 0, &matchedFamily) == FcResultMatch && matchedFamily)
        out.family = reinterpret_cast<const char*>(matchedFamily);
      // Any of the matched font's family names (and their aliases) counts.
      for (int i = 0; FcPatternGetString(match, FC_FAMILY, i, &matchedFamily) == FcResultMatch; ++i)
        if (lowerAscii(reinterpret_cast<const char*>(matchedFamily)) == lowerAscii(family)) sameFamily = true;
      if (covering != 0) {
        FcCharSet* cs = nullptr;
        if (FcPatternGetCharSet(match, FC_CHARSET, 0, &cs) != FcResultMatch || !FcCharSetHasChar(cs, covering))
          found = false;
      }
    }
    FcPatternDestroy(match);
  }
  if (charset) FcCharSetDestroy(charset);
  FcPatternDestroy(pattern);
  return sameFamily;
}

// The metric-compatible families installed in place of the common faces;
// fontconfig's own aliases usually say the same, this keeps it so when a
// configuration does not.
std::string_view substituteFamily(std::string_view family) {
  static const std::pair<const char*, const char*> table[] = {
      {"arial", "Liberation Sans"},           {"helvetica", "Liberation Sans"},
      {"times new roman", "Liberation Serif"}, {"times", "Liberation Serif"},
      {"courier new", "Liberation Mono"},      {"courier", "Liberation Mono"},
  };
  const std::string lower = lowerAscii(family);
  for (const auto& [from, to] : table)
    if (lower == from) return to;
  return family;
}

char32_t nextCodePoint(std::u16string_view text, size_t& i) {
  const char16_t c = text[i++];
  if (c >= 0xD800 && c < 0xDC00 && i < text.size() && text[i] >= 0xDC00 && text[i] < 0xE000) {
    const char32_t low = text[i++];
    return 0x10000 + ((static_cast<char32_t>(c) - 0xD800) << 10) + (low - 0xDC00);
  }
  return c;
}

}  // namespace

bool findFace(std::string_view family, int style, FaceFile& out) {
  std::lock_guard<std::mutex> lock(libraryMutex());
  const std::string_view wanted = substituteFamily(family);
  bool found = false;
  if (!wanted.empty() && matchFace(wanted, style, 0, out, found) && found) {
    out.substituted = wanted != family && lowerAscii(wanted) != lowerAscii(family);
    return true;
  }
  if (matchFace(kDefaultFace, style, 0, out, found) && found) {
    out.substituted = true;
    return true;
  }
  matchFace("sans-serif", style, 0, out, found);
  out.substituted = true;
  return found;
}

bool findFaceCovering(std::string_view family, int style, char32_t c, FaceFile& out) {
  std::lock_guard<std::mutex> lock(libraryMutex());
  bool found = false;
  const bool same = matchFace(substituteFamily(family), style, c, out, found);
  out.substituted = !same;
  return found;
}

struct Face::Impl {
  FT_Face face = nullptr;
};

Face::Face(FaceFile file) : file_(std::move(file)), impl_(std::make_unique<Impl>()) {}

Face::~Face() {
  if (impl_ && impl_->face) {
    std::lock_guard<std::mutex> lock(libraryMutex());
    FT_Done_Face(impl_->face);
  }
}

std::shared_ptr<Face> Face::open(const FaceFile& file) {
  std::shared_ptr<Face> face(new Face(file));
  std::lock_guard<std::mutex> lock(libraryMutex());
  if (!library()) return nullptr;
  if (FT_New_Face(library(), file.path.c_str(), file.index, &face->impl_->face) != 0) {
    face->impl_->face = nullptr;
    return nullptr;
  }
  FT_Face f = face->impl_->face;
  if (!FT_IS_SCALABLE(f) || f->units_per_EM == 0) {
    FT_Done_Face(f);
    face->impl_->face = nullptr;
    return nullptr;
  }
  face->unitsPerEm_ = f->units_per_EM;
  face->ascender_ = f->ascender;
  face->descender_ = f->descender;
  const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(f, FT_SFNT_OS2));
  face->averageWidth_ = os2 && os2->xAvgCharWidth > 0 ? os2->xAvgCharWidth : f->units_per_EM / 2;
  return face;
}

bool Face::hasGlyph(char32_t c) const {
  std::lock_guard<std::mutex> lock(mutex_);
  return FT_Get_Char_Index(impl_->face, c) != 0;
}

double Face::advance(char32_t c) const {
  std::lock_guard<std::mutex> lock(mutex_);
  const FT_UInt glyph = FT_Get_Char_Index(impl_->face, c);
  if (glyph == 0) return 0.0;
  FT_Fixed advance = 0;
  if (FT_Get_Advance(impl_->face, glyph, FT_LOAD_NO_SCALE, &advance) != 0) return 0.0;
  return static_cast<double>(advance);
}

double Face::kerning(char32_t left, char32_t right) const {
  std::lock_guard<std::mutex> lock(mutex_);
  if (!FT_HAS_KERNING(impl_->face)) return 0.0;
  const FT_UInt a = FT_Get_Char_Index(impl_->face, left);
  const FT_UInt b = FT_Get_Char_Index(impl_->face, right);
  if (a == 0 || b == 0) return 0.0;
  FT_Vector k{0, 0};
  if (FT_Get_Kerning(impl_->face, a, b, FT_KERNING_UNSCALED, &k) != 0) return 0.0;
  return static_cast<double>(k.x);
}

bool Face::outline(char32_t c, GlyphOutline& out) const {
  out = {};
  std::lock_guard<std::mutex> lock(mutex_);
  const FT_UInt glyph = FT_Get_Char_Index(impl_->face, c);
  if (glyph == 0) return false;
  if (FT_Load_Glyph(impl_->face, glyph, FT_LOAD_NO_SCALE | FT_LOAD_NO_BITMAP) != 0) return false;
  const FT_GlyphSlot slot = impl_->face->glyph;
  out.advance = static_cast<double>(slot->advance.x);
  if (slot->format != FT_GLYPH_FORMAT_OUTLINE) return true;  // a blank has no contours
  const FT_Outline& o = slot->outline;
  int first = 0;
  for (int n = 0; n < o.n_contours; ++n) {
    const int last = o.contours[n];
    if (last < first || last >= o.n_points) break;  // a damaged contour table ends the outline
    std::vector<OutlinePoint> contour;
    contour.reserve(static_cast<size_t>(last - first + 1));
    for (int i = first; i <= last; ++i) {
      const int tag = FT_CURVE_TAG(o.tags[i]);
      const PointKind kind =
          tag == FT_CURVE_TAG_ON ? PointKind::OnCurve : tag == FT_CURVE_TAG_CUBIC ? PointKind::Cubic : PointKind::Conic;
      contour.push_back({static_cast<double>(o.points[i].x), static_cast<double>(o.points[i].y), kind});
    }
    out.contours.push_back(std::move(contour));
    first = last + 1;
  }
  return true;
}

FaceRef faceFor(std::string_view family, int style) {
  static std::mutex cacheMutex;
  static std::map<std::pair<std::string, int>, FaceRef> cache;
  const int s = style >= 1 && style <= 4 ? style : 1;
  std::lock_guard<std::mutex> lock(cacheMutex);
  const auto key = std::make_pair(lowerAscii(family), s);
  if (auto it = cache.find(key); it != cache.end()) return it->second;
  FaceFile file;
  FaceRef face;
  if (findFace(family, s, file)) face = Face::open(file);
  if (!face && findFace(kDefaultFace, s, file)) face = Face::open(file);
  if (face) cache[key] = face;
  return face;
}

FaceRef faceForCharacter(const FaceRef& face, int style, char32_t c) {
  if (!face || face->hasGlyph(c) || c < 0x20) return face;
  static std::mutex cacheMutex;
  static std::map<std::tuple<std::string, int, char32_t>, FaceRef> cache;
  const auto key = std::make_tuple(face->file().path, style, c);
  {
    std::lock_guard<std::mutex> lock(cacheMutex);
    if (auto it = cache.find(key); it != cache.end()) return it->second;
  }
  FaceFile file;
  FaceRef covering;
  if (findFaceCovering(face->file().family, style, c, file)) {
    covering = file.path == face->file().path && file.index == face->file().index ? face : Face::open(file);
  }
  if (!covering) covering = face;
  std::lock_guard<std::mutex> lock(cacheMutex);
  cache[key] = covering;
  return covering;
}

double pairAdvance(const FaceRef& face, int style, char32_t c, char32_t next, double height) {
  if (!face) return 0.0;
  const FaceRef f = faceForCharacter(face, style, c);
  double units = f->advance(c);
  if (next != 0 && f == faceForCharacter(face, style, next)) units += f->kerning(c, next);
  return units * height / f->unitsPerEm();
}

double textWidth(const FaceRef& face, int style, std::u16string_view text, double height, double spacing) {
  if (!face || text.empty()) return 0.0;
  std::vector<char32_t> chars;
  for (size_t i = 0; i < text.size();) chars.push_back(nextCodePoint(text, i));
  double width = 0.0;
  for (size_t i = 0; i < chars.size(); ++i)
    width += pairAdvance(face, style, chars[i], i + 1 < chars.size() ? chars[i + 1] : 0, height);
  if (spacing != 0.0) width += static_cast<double>(chars.size() - 1) * spacing * height;
  return width;
}

}  // namespace pal::fonts
