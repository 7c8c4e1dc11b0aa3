#pragma once
// The system's fonts, for the engine and the drawing surfaces: faces looked
// up by family name and style through fontconfig, and read with FreeType for
// advances, kerning and glyph outlines.
//
// Styles use the engine's numbers: 1 regular, 2 italic, 3 bold, 4 bold
// italic (any other value is regular).
//
// Lookup never ends without a face while any font is installed: a family
// that fontconfig does not know is replaced by the default face
// ("Liberation Sans", metric-compatible with the common sans-serif face),
// and that by whatever fontconfig offers for "sans-serif". A character the
// face lacks is measured and outlined in a face that has it (fallback by
// coverage).
//
// Metrics are in the face's own units (unitsPerEm to the em) unless a size
// is given. Faces are shared and cached for the process; every call is safe
// from any thread.
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace pal::fonts {

inline constexpr const char* kDefaultFace = "Liberation Sans";

// Where a face lives.
struct FaceFile {
  std::string path;
  int index = 0;       // face index inside a collection file
  std::string family;  // the family fontconfig gave
  bool substituted = false;  // the family asked for was not found
};

// Finds the file of a family and style; false only when no font at all can
// be found. A family that is not installed gives the default face (and sets
// substituted).
bool findFace(std::string_view family, int style, FaceFile& out);
// Finds a face of the style that covers character c, preferring the family.
bool findFaceCovering(std::string_view family, int style, char32_t c, FaceFile& out);

// One point of a glyph outline in font units: on the curve, or the control
// point of a quadratic (conic) or cubic piece.
enum class PointKind : std::uint8_t { OnCurve, Conic, Cubic };
struct OutlinePoint {
  double x = 0.0;
  double y = 0.0;  // upwards from the baseline
  PointKind kind = PointKind::OnCurve;
};
// The closed contours of a glyph, as stored in the font.
struct GlyphOutline {
  std::vector<std::vector<OutlinePoint>> contours;
  double advance = 0.0;
};

class Face {
 public:
  // Opens a face file; null when FreeType cannot read it.
  static std::shared_ptr<Face> open(const FaceFile& file);
  ~Face();
  Face(const Face&) = delete;
  Face& operator=(const Face&) = delete;

  const FaceFile& file() const { return file_; }
  int unitsPerEm() const { return unitsPerEm_; }
  int ascender() const { return ascender_; }
  int descender() const { return descender_; }  // negative below the baseline
  // The average character width (OS/2 xAvgCharWidth), or half the em.
  int averageWidth() const { return averageWidth_; }

  bool hasGlyph(char32_t c) const;
  // The advance of a character in font units; 0 when the face lacks it.
  double advance(char32_t c) const;
  // The kerning of a pair in font units (the face's kerning table; 0 when it
  // has none or the pair is not in it).
  double kerning(char32_t left, char32_t right) const;
  // The outline of a character in font units; false when the face lacks it.
  bool outline(char32_t c, GlyphOutline& out) const;

 private:
  struct Impl;
  explicit Face(FaceFile file);
  FaceFile file_;
  std::unique_ptr<Impl> impl_;
  int unitsPerEm_ = 1000;
  int ascender_ = 0;
  int descender_ = 0;
  int averageWidth_ = 0;
  mutable std::mutex mutex_;
};

using FaceRef = std::shared_ptr<Face>;

// The cached face of a family and style (lookup with fallback); null only
// when no font is installed at all.
FaceRef faceFor(std::string_view family, int style);
// The face used for a character: the given face when it has the glyph, else
// a cached face of the same style that covers it, else the given face.
FaceRef faceForCharacter(const FaceRef& face, int style, char32_t c);

// Width of a UTF-16 text whose em is `height` units: the advances of its
// characters (each in a face that has it) with the kerning of each pair,
// scaled to the height, plus spacing × height between characters.
double textWidth(const FaceRef& face, int style, std::u16string_view text, double height, double spacing);
// Advance of a character followed by another at an em of `height`, with
// their kerning.
double pairAdvance(const FaceRef& face, int style, char32_t c, char32_t next, double height);

// Character sets as the system's font list names them.
inline constexpr int kAnsiCharSet = 0;
inline constexpr int kDefaultCharSet = 1;  // asks for every set
inline constexpr int kShiftJisCharSet = 128;
inline constexpr int kGreekCharSet = 161;
inline constexpr int kTurkishCharSet = 162;
inline constexpr int kHebrewCharSet = 177;
inline constexpr int kArabicCharSet = 178;
inline constexpr int kRussianCharSet = 204;
inline constexpr int kEastEuropeCharSet = 238;

// One installed font of a family, listed once for each character set its
// face covers.
struct ListedFont {
  std::string family;  // as installed
  int style = 1;       // 1 regular, 2 italic, 3 bold, 4 bold italic
  int weight = 400;    // 100..900
  int charSet = kAnsiCharSet;
  int height = 0;        // ascender to descender, in font units
  int averageWidth = 0;  // in font units
};

// The scalable fonts of a family (its name compared without regard to letter
// case), regular first, then italic, bold and bold italic; each font once per
// character set it covers, ANSI first. With kDefaultCharSet every set is
// listed, otherwise only that set. A common face that is not installed
// (Helvetica, Arial, Times, Courier...) lists the metric-compatible face
// installed in its place; any other family that is not installed lists
// nothing. Cached for the process.
std::vector<ListedFont> listFamilyFonts(std::string_view family, int charSet);

// Every installed TrueType face: its family (first name) and style, once
// each; weight set, character set and sizes left at their defaults. In the
// order fontconfig lists them.
std::vector<ListedFont> listTrueTypeFaces();

}  // namespace pal::fonts
