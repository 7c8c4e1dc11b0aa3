/*
 * Holds two process-wide records, each built on its accessor's first call, changes the font in one
 * of them, and turns version text into a number.
 */
#include "engine/session/engine_defaults.h"

#include <algorithm>

namespace engine {

EngineDefaults& engineDefaults() {
  static EngineDefaults defaults;
  return defaults;
}

PictureMemory& pictureMemory() {
  static PictureMemory memory;
  return memory;
}

void setDefaultFont(std::string_view face, std::string_view strokeFontFile) {
  EngineDefaults& d = engineDefaults();
  d.fontFace = std::string(face.substr(0, kDefaultFontFaceLength));
  d.strokeFontFile = std::string(strokeFontFile.substr(0, kStrokeFontFileLength));
}

namespace {

// The value of the leading digits (0 when there are none), held below 1e6.
long long leadingNumber(std::string_view text) {
  long long value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') break;
    // Capping at each digit keeps value * 10 far from overflow, however many digits follow.
    value = std::min(value * 10 + (c - '0'), 1000000LL);
  }
  return value;
}

}  // namespace

int16_t programVersionFromText(std::string_view text, int16_t current) {
  const size_t first = text.find('.');
  const size_t last = text.rfind('.');
  if (first != std::string_view::npos && last != first) text = text.substr(0, last);
  const long long major = leadingNumber(text);
  // The minor part is a whole number, not a decimal fraction: "26.7" and "26.07" both give 2607,
  // "26.70" gives 2670.
  const long long minor = first == std::string_view::npos ? 0 : leadingNumber(text.substr(first + 1));
  const long long value = major * 100 + minor;
  // Tested before narrowing: "400.0" makes 40000, which int16_t cannot hold, so current is
  // returned.
  return value > 0 && value < 32767 ? static_cast<int16_t>(value) : current;
}

}  // namespace engine
