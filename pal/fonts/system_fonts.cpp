/*
 * Finds font files through fontconfig, opens them with FreeType and turns characters into
 * advances, kerning, outlines and text widths. A family name is mapped to a substitute, matched to
 * a file and opened as a shared Face, which the text functions then use, switching to a covering
 * face for characters it lacks. One process-wide mutex guards fontconfig and the opening and
 * closing of faces, each Face has a mutex for its glyph calls, and the caches have their own. The
 * library mutex is not recursive and is taken after a cache mutex, so Face::open must not be
 * called with it held.
 */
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
  // Initialised once, on first use. A failure is remembered as null, and Face::open then returns
  // null for the rest of the process.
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
  // The static initialiser runs the load a single time, even when it fails; the slot then stays
  // null and the lookups report that nothing was found. The exit handler is registered only for a
  // configuration that exists.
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

// Style is split into two independent properties: 3 and 4 are bold, 2 and 4 are italic, and other
// numbers fall through to regular and upright.
int fcWeight(int style) { return style == 3 || style == 4 ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR; }
int fcSlant(int style) { return style == 2 || style == 4 ? FC_SLANT_ITALIC : FC_SLANT_ROMAN; }

// Only A to Z change. Bytes of multi-byte UTF-8 characters stay as they are, so names compare
// without regard to case in their ASCII letters alone.
std::string lowerAscii(std::string_view s) {
  std::string out(s);
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return out;
}

// fontconfig's best match for a family, style and (when not 0) character.
// Answers whether the matched family is the one asked for.
bool matchFace(std::string_view family, int style, char32_t covering, FaceFile& out, bool& found) {
  // The two answers are separate: found says that out names a usable file, the return value that
  // its family is the one asked for. fontconfig offers its nearest font even for an unknown
  // family, hence the name check. The caller holds libraryMutex.
  found = false;
  if (!fontconfigReady()) return false;
  FcPattern* pattern = FcPatternCreate();
  const std::string name(family);
  // An empty family is left out of the pattern, so style and coverage alone steer the match.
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
  // FcFontMatch needs both substitutions done first: the configuration's rules and aliases, then
  // defaults for properties still unset.
  FcConfigSubstitute(fontConfig(), pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result = FcResultNoMatch;
  FcPattern* match = FcFontMatch(fontConfig(), pattern, &result);
  bool sameFamily = false;
  if (match) {
    FcChar8* file = nullptr;
    FcChar8* matchedFamily = nullptr;
    int index = 0;
    // The strings returned here belong to the match, so they are copied into out before it is
    // destroyed.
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
      // The character set only influences the ranking, so the best match may still lack the
      // character. In that case found goes back to false although out is already filled; callers
      // must go by found.
      if (covering != 0) {
        FcCharSet* cs = nullptr;
        if (FcPatternGetCharSet(match, FC_CHARSET, 0, &cs) != FcResultMatch || !FcCharSetHasChar(cs, covering))
          found = false;
      }
    }
    FcPatternDestroy(match);
  }
  // The pattern holds its own reference to the set, so this one is released separately.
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
  // The table's keys must be lower case, since they are compared with the lowered name. The result
  // views either a literal or the caller's own text, so it must not outlive family.
  const std::string lower = lowerAscii(family);
  for (const auto& [from, to] : table)
    if (lower == from) return to;
  return family;
}

// Needs i < text.size(), and moves i by one unit or by two for a surrogate pair. Example: D83D
// DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600. An unpaired surrogate is returned as it
// stands.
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
  // A match counts only when the family itself was found, not fontconfig's nearest guess. Example:
  // "Arial" is looked up as "Liberation Sans" and, when that is installed, returned with
  // substituted set, because the lowered names differ. An empty family goes straight to the
  // default face.
  if (!wanted.empty() && matchFace(wanted, style, 0, out, found) && found) {
    out.substituted = wanted != family && lowerAscii(wanted) != lowerAscii(family);
    return true;
  }
  if (matchFace(kDefaultFace, style, 0, out, found) && found) {
    out.substituted = true;
    return true;
  }
  // The last resort ignores whether the family matched: whichever file fontconfig offers is
  // accepted.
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
  // The library lock is needed because FT_Done_Face changes the shared FT_Library. The last
  // reference to an opened Face must therefore not be dropped by a thread that already holds this
  // lock.
  if (impl_ && impl_->face) {
    std::lock_guard<std::mutex> lock(libraryMutex());
    FT_Done_Face(impl_->face);
  }
}

std::shared_ptr<Face> Face::open(const FaceFile& file) {
  // Declared before the lock, so on an early return the lock is released first and the Face is
  // destroyed after it.
  std::shared_ptr<Face> face(new Face(file));
  std::lock_guard<std::mutex> lock(libraryMutex());
  if (!library()) return nullptr;
  if (FT_New_Face(library(), file.path.c_str(), file.index, &face->impl_->face) != 0) {
    face->impl_->face = nullptr;
    return nullptr;
  }
  FT_Face f = face->impl_->face;
  // Bitmap-only fonts have no outlines or font units to measure in, and a zero em would make
  // pairAdvance divide by zero.
  if (!FT_IS_SCALABLE(f) || f->units_per_EM == 0) {
    FT_Done_Face(f);
    // Cleared so that the destructor does not release the same FreeType face again.
    face->impl_->face = nullptr;
    return nullptr;
  }
  face->unitsPerEm_ = f->units_per_EM;
  face->ascender_ = f->ascender;
  face->descender_ = f->descender;
  // The table belongs to the FreeType face and may be absent. Without a positive average, half the
  // em is used: 1024 for an em of 2048.
  const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(f, FT_SFNT_OS2));
  face->averageWidth_ = os2 && os2->xAvgCharWidth > 0 ? os2->xAvgCharWidth : f->units_per_EM / 2;
  return face;
}

bool Face::hasGlyph(char32_t c) const {
  // A FreeType face must not be used by two threads at once, so the glyph methods serialise on the
  // Face's own mutex and different faces can work in parallel. Glyph index 0 means that the
  // character is missing.
  std::lock_guard<std::mutex> lock(mutex_);
  return FT_Get_Char_Index(impl_->face, c) != 0;
}

double Face::advance(char32_t c) const {
  std::lock_guard<std::mutex> lock(mutex_);
  const FT_UInt glyph = FT_Get_Char_Index(impl_->face, c);
  if (glyph == 0) return 0.0;
  FT_Fixed advance = 0;
  // FT_LOAD_NO_SCALE gives the advance in whole font units, so no pixel size has to be set and the
  // value needs no fixed-point conversion.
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
  // FT_KERNING_UNSCALED keeps the result in font units, so it can be added directly to an advance.
  if (FT_Get_Kerning(impl_->face, a, b, FT_KERNING_UNSCALED, &k) != 0) return 0.0;
  return static_cast<double>(k.x);
}

bool Face::outline(char32_t c, GlyphOutline& out) const {
  out = {};
  std::lock_guard<std::mutex> lock(mutex_);
  const FT_UInt glyph = FT_Get_Char_Index(impl_->face, c);
  if (glyph == 0) return false;
  if (FT_Load_Glyph(impl_->face, glyph, FT_LOAD_NO_SCALE | FT_LOAD_NO_BITMAP) != 0) return false;
  // The glyph slot is reused by the next load on this face, so the points are copied out while the
  // lock is still held.
  const FT_GlyphSlot slot = impl_->face->glyph;
  out.advance = static_cast<double>(slot->advance.x);
  if (slot->format != FT_GLYPH_FORMAT_OUTLINE) return true;  // a blank has no contours
  const FT_Outline& o = slot->outline;
  int first = 0;
  for (int n = 0; n < o.n_contours; ++n) {
    // Each entry is the index of a contour's last point, inclusive. Entries 3 and 7 mean points 0
    // to 3 and 4 to 7.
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
  // Normalised before it enters the key, so style 0 or 7 shares the entry of style 1.
  const int s = style >= 1 && style <= 4 ? style : 1;
  // Held through the search and the opening, so threads asking for the same face get one shared
  // object instead of opening it twice.
  std::lock_guard<std::mutex> lock(cacheMutex);
  const auto key = std::make_pair(lowerAscii(family), s);
  if (auto it = cache.find(key); it != cache.end()) return it->second;
  FaceFile file;
  FaceRef face;
  if (findFace(family, s, file)) face = Face::open(file);
  // Reached when nothing was found or FreeType could not open the file that was.
  if (!face && findFace(kDefaultFace, s, file)) face = Face::open(file);
  // Only successes are cached; a failed lookup is tried again on the next call.
  if (face) cache[key] = face;
  return face;
}

FaceRef faceForCharacter(const FaceRef& face, int style, char32_t c) {
  // Control characters never start a search for another face, and a null face is handed back
  // unchanged.
  if (!face || face->hasGlyph(c) || c < 0x20) return face;
  static std::mutex cacheMutex;
  static std::map<std::tuple<std::string, int, char32_t>, FaceRef> cache;
  const auto key = std::make_tuple(face->file().path, style, c);
  {
    // The lock covers only the cache access, not the slow search. Two threads may thus search for
    // the same character at once, and the later result replaces the earlier one.
    std::lock_guard<std::mutex> lock(cacheMutex);
    if (auto it = cache.find(key); it != cache.end()) return it->second;
  }
  FaceFile file;
  FaceRef covering;
  if (findFaceCovering(face->file().family, style, c, file)) {
    // Handing back the given object, rather than opening its file again, keeps the pointer
    // comparison in pairAdvance true for it.
    covering = file.path == face->file().path && file.index == face->file().index ? face : Face::open(file);
  }
  // The given face is cached as the answer when none covers the character, so the failed search is
  // not repeated.
  if (!covering) covering = face;
  std::lock_guard<std::mutex> lock(cacheMutex);
  cache[key] = covering;
  return covering;
}

double pairAdvance(const FaceRef& face, int style, char32_t c, char32_t next, double height) {
  if (!face) return 0.0;
  const FaceRef f = faceForCharacter(face, style, c);
  double units = f->advance(c);
  // Kerning applies only when both characters come from the same Face object, since glyphs of
  // different fonts share no kerning table. A next of 0 means that no character follows.
  if (next != 0 && f == faceForCharacter(face, style, next)) units += f->kerning(c, next);
  // Scales font units to the height: 1024 units in an em of 2048 at height 10 give 5.
  return units * height / f->unitsPerEm();
}

double textWidth(const FaceRef& face, int style, std::u16string_view text, double height, double spacing) {
  if (!face || text.empty()) return 0.0;
  std::vector<char32_t> chars;
  // Decoded first, so that a surrogate pair counts as one character in both the kerning and the
  // spacing.
  for (size_t i = 0; i < text.size();) chars.push_back(nextCodePoint(text, i));
  double width = 0.0;
  for (size_t i = 0; i < chars.size(); ++i)
    width += pairAdvance(face, style, chars[i], i + 1 < chars.size() ? chars[i + 1] : 0, height);
  // Spacing goes between characters, not after the last: 4 characters at spacing 0.1 and height 20
  // add 3 × 0.1 × 20 = 6. The early return for empty text keeps size() - 1 from wrapping.
  if (spacing != 0.0) width += static_cast<double>(chars.size() - 1) * spacing * height;
  return width;
}

namespace {

// The character sets a face is listed under, each with the characters that
// show that the face covers it.
struct CharSetProbe {
  int charSet;
  char32_t first;
  char32_t second;
};
// A face must have both characters of a row to be listed under its set. The order of the rows is
// the order of the sets within each listed font.
constexpr CharSetProbe kCharSetProbes[] = {
    {kAnsiCharSet, U'A', 0x00E9},       {kEastEuropeCharSet, 0x0151, 0x010D}, {kRussianCharSet, 0x0436, 0x0410},
    {kGreekCharSet, 0x03B1, 0x0391},    {kTurkishCharSet, 0x011F, 0x0130},    {kHebrewCharSet, 0x05D0, 0x05EA},
    {kArabicCharSet, 0x0627, 0x0628},   {kShiftJisCharSet, 0x3042, 0x4E00},
};

int styleOfPattern(FcPattern* font, int& weight) {
  // These defaults remain when the pattern lacks the property, which makes such a font regular and
  // upright.
  int fcWeightValue = FC_WEIGHT_REGULAR;
  int slant = FC_SLANT_ROMAN;
  FcPatternGetInteger(font, FC_WEIGHT, 0, &fcWeightValue);
  FcPatternGetInteger(font, FC_SLANT, 0, &slant);
  // Converts fontconfig's own weight scale to the OpenType one and keeps it within 100 to 900.
  // FC_WEIGHT_BOLD becomes 700 and so counts as bold; FC_WEIGHT_MEDIUM becomes 500 and does not.
  // Slants other than roman, oblique included, count as italic.
  weight = std::clamp(FcWeightToOpenType(fcWeightValue), 100, 900);
  const bool bold = weight >= 600;
  const bool italic = slant != FC_SLANT_ROMAN;
  return bold && italic ? 4 : bold ? 3 : italic ? 2 : 1;
}

std::vector<ListedFont> listAllCharSets(const std::string& family) {
  std::vector<ListedFont> out;
  // Works in two phases: candidates are collected here under the library lock, then opened after
  // it is released, because Face::open takes the same lock.
  std::vector<std::pair<FaceFile, std::vector<ListedFont>>> fonts;
  {
    std::lock_guard<std::mutex> lock(libraryMutex());
    if (!fontconfigReady() || family.empty()) return out;
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
    FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
    FcObjectSet* objects =
        FcObjectSetBuild(FC_FAMILY, FC_WEIGHT, FC_SLANT, FC_CHARSET, FC_FILE, FC_INDEX, FC_FONTFORMAT,
                         static_cast<char*>(nullptr));
    // The returned patterns carry only the properties named in the object set, so a property read
    // in the loop must also be listed there.
    FcFontSet* set = FcFontList(fontConfig(), pattern, objects);
    for (int i = 0; set && i < set->nfont; ++i) {
      FcPattern* font = set->fonts[i];
      FcChar8* file = nullptr;
      FcCharSet* coverage = nullptr;
      FcChar8* format = nullptr;
      if (FcPatternGetString(font, FC_FILE, 0, &file) != FcResultMatch || !file) continue;
      // TrueType and OpenType fonts only, as the text code asks for them (a
      // family installed in other formats too is listed once).
      if (FcPatternGetString(font, FC_FONTFORMAT, 0, &format) != FcResultMatch || !format) continue;
      const std::string formatName = reinterpret_cast<const char*>(format);
      if (formatName != "TrueType" && formatName != "CFF") continue;
      if (FcPatternGetCharSet(font, FC_CHARSET, 0, &coverage) != FcResultMatch) coverage = nullptr;
      FaceFile where;
      where.path = reinterpret_cast<const char*>(file);
      FcPatternGetInteger(font, FC_INDEX, 0, &where.index);
      ListedFont base;
      FcChar8* name = nullptr;
      // The family name that was asked for, in the spelling the font gives it.
      for (int k = 0; FcPatternGetString(font, FC_FAMILY, k, &name) == FcResultMatch; ++k) {
        if (lowerAscii(reinterpret_cast<const char*>(name)) == lowerAscii(family)) {
          base.family = reinterpret_cast<const char*>(name);
          break;
        }
      }
      // Keeps the caller's spelling when none of the font's names equals it in the ASCII
      // comparison.
      if (base.family.empty()) base.family = family;
      base.style = styleOfPattern(font, base.weight);
      where.family = base.family;
      std::vector<ListedFont> sets;
      for (const CharSetProbe& probe : kCharSetProbes) {
        if (!coverage || !FcCharSetHasChar(coverage, probe.first) || !FcCharSetHasChar(coverage, probe.second))
          continue;
        ListedFont listed = base;
        listed.charSet = probe.charSet;
        sets.push_back(std::move(listed));
      }
      // A font that matches no probe is dropped, which also guarantees the sort below a first
      // element in each list.
      if (!sets.empty()) fonts.emplace_back(std::move(where), std::move(sets));
    }
    if (set) FcFontSetDestroy(set);
    FcObjectSetDestroy(objects);
    FcPatternDestroy(pattern);
  }
  // Regular first, then italic, bold, bold italic; files in name order
  // within a style so that the list does not depend on the font cache.
  std::stable_sort(fonts.begin(), fonts.end(), [](const auto& a, const auto& b) {
    return std::make_tuple(a.second.front().style, a.first.path, a.first.index) <
           std::make_tuple(b.second.front().style, b.first.path, b.first.index);
  });
  for (auto& [where, sets] : fonts) {
    // Opened only to read the metrics, and released again after each turn; a font that FreeType
    // cannot open is left out of the list.
    const FaceRef face = Face::open(where);
    if (!face) continue;
    for (ListedFont& listed : sets) {
      // The descender is normally negative, so subtracting adds it: 1800 and -400 give 2200.
      listed.height = face->ascender() - face->descender();
      listed.averageWidth = face->averageWidth();
      out.push_back(std::move(listed));
    }
  }
  return out;
}

}  // namespace

std::vector<ListedFont> listFamilyFonts(std::string_view family, int charSet) {
  static std::mutex cacheMutex;
  static std::map<std::string, std::vector<ListedFont>> cache;
  const std::string key = lowerAscii(family);
  std::vector<ListedFont> all;
  {
    // Held during the listing too, so a family is listed once even when several threads ask for it
    // together.
    std::lock_guard<std::mutex> lock(cacheMutex);
    auto it = cache.find(key);
    if (it == cache.end()) {
      std::vector<ListedFont> listed = listAllCharSets(std::string(family));
      // A common face that is not installed is listed as the face installed
      // in its place, as the system's font substitutes do.
      if (listed.empty() && substituteFamily(family) != family)
        listed = listAllCharSets(std::string(substituteFamily(family)));
      // An empty list is stored as well, so a family missing at the first request stays missing
      // for the life of the process.
      it = cache.emplace(key, std::move(listed)).first;
    }
    // A copy, so the filter below can move entries out without emptying the cached list.
    all = it->second;
  }
  if (charSet == kDefaultCharSet) return all;
  std::vector<ListedFont> out;
  for (ListedFont& listed : all)
    if (listed.charSet == charSet) out.push_back(std::move(listed));
  return out;
}

// Built anew on each call and entirely under the library lock, which is possible because no Face
// is opened here.
std::vector<ListedFont> listTrueTypeFaces() {
  std::vector<ListedFont> out;
  std::lock_guard<std::mutex> lock(libraryMutex());
  if (!fontconfigReady()) return out;
  FcPattern* pattern = FcPatternCreate();
  FcPatternAddString(pattern, FC_FONTFORMAT, reinterpret_cast<const FcChar8*>("TrueType"));
  // The format is requested along with the name and style because the loop reads it back from each
  // font.
  FcObjectSet* objects = FcObjectSetBuild(FC_FAMILY, FC_WEIGHT, FC_SLANT, FC_FONTFORMAT, static_cast<char*>(nullptr));
  FcFontSet* set = FcFontList(fontConfig(), pattern, objects);
  for (int i = 0; set && i < set->nfont; ++i) {
    FcPattern* font = set->fonts[i];
    FcChar8* format = nullptr;
    FcChar8* name = nullptr;
    if (FcPatternGetString(font, FC_FONTFORMAT, 0, &format) != FcResultMatch || !format) continue;
    if (std::string(reinterpret_cast<const char*>(format)) != "TrueType") continue;
    if (FcPatternGetString(font, FC_FAMILY, 0, &name) != FcResultMatch || !name) continue;
    ListedFont listed;
    listed.family = reinterpret_cast<const char*>(name);
    // Also fills in the weight, from the same properties as the style.
    listed.style = styleOfPattern(font, listed.weight);
    out.push_back(std::move(listed));
  }
  if (set) FcFontSetDestroy(set);
  FcObjectSetDestroy(objects);
  FcPatternDestroy(pattern);
  return out;
}

}  // namespace pal::fonts
