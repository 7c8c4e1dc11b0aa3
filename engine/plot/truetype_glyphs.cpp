/*
 * Makes a character's outline once per face name and style and hands out pointers into a
 * process-wide cache. Lookup, making and counting run under one mutex, so two threads cannot make
 * the same outline twice.
 */
#include "engine/plot/truetype_glyphs.h"

#include <map>
#include <memory>
#include <mutex>

namespace engine {

namespace {

struct GlyphCache {
  std::mutex mutex;
  // Font key -> character -> outline (null: no face has the character).
  std::map<std::string, std::map<char16_t, std::unique_ptr<pal::fonts::GlyphOutline>>> faces;
  int made = 0;
};

GlyphCache& cache() {
  static GlyphCache c;
  return c;
}

std::unique_ptr<pal::fonts::GlyphOutline> makeOutline(char16_t c, const FontMetrics& font) {
  const pal::fonts::FaceRef face = pal::fonts::faceFor(font.name, font.trueTypeStyle);
  if (!face) return nullptr;
  const pal::fonts::FaceRef covering = pal::fonts::faceForCharacter(face, font.trueTypeStyle, c);
  auto outline = std::make_unique<pal::fonts::GlyphOutline>();
  if (!covering->outline(c, *outline)) return nullptr;
  if (covering != face) {
    // Brings an outline from another face to this face's units: 2048 here against 1000 there
    // multiplies the points and the advance by 2.048.
    const double k = static_cast<double>(face->unitsPerEm()) / covering->unitsPerEm();
    for (auto& contour : outline->contours)
      for (auto& p : contour) {
        p.x *= k;
        p.y *= k;
      }
    outline->advance *= k;
  }
  return outline;
}

}  // namespace

std::string trueTypeFontKey(const FontMetrics& font) {
  return font.name + " - " + std::to_string(font.trueTypeStyle);
}

const pal::fonts::GlyphOutline* trueTypeGlyphOutline(char16_t c, const FontMetrics& font) {
  if (!font.isTrueType) return nullptr;
  GlyphCache& g = cache();
  std::lock_guard<std::mutex> lock(g.mutex);
  auto& glyphs = g.faces[trueTypeFontKey(font)];
  auto it = glyphs.find(c);
  // Entries are not erased and each outline has its own allocation, so a returned pointer survives
  // later insertions. A null result is stored as well, which keeps a missing character from being
  // searched for again.
  if (it == glyphs.end()) {
    it = glyphs.emplace(c, makeOutline(c, font)).first;
    ++g.made;
  }
  return it->second.get();
}

int trueTypeOutlinesMade() {
  std::lock_guard<std::mutex> lock(cache().mutex);
  return cache().made;
}

}  // namespace engine
