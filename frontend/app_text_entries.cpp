/*
 * Stores words, line type names, a picture and two display settings in the engine, and looks up
 * the name a workspace gives to a user line type. Input is checked or converted first where
 * needed, and engine state is touched only under the engine lock. The lookup walks numbered groups
 * of workspace variables until one carries the wanted code.
 */
#include "frontend/app_text_entries.h"

#include <cmath>
#include <memory>

#include "engine/base/engine_status.h"
#include "engine/base/engine_lock.h"
#include "engine/context/current_context.h"
#include "engine/context/workspace.h"
#include "engine/session/builtin_names.h"
#include "engine/images/raster_image.h"
#include "engine/session/display_settings.h"
#include "engine/variables/variable_access.h"

namespace engine {

namespace {

// Both ends are included: 40 and 80 are looked up, 39 and 81 refused before the lock is taken.
constexpr int kFirstUserLineType = 40;
constexpr int kLastUserLineType = 80;

}  // namespace

void engineSetWordText(int index, std::string_view text) {
  // An empty text leaves the present word in place; engineSetLineTypeName has no such test and
  // passes it on.
  if (text.empty()) return;
  EngineLockGuard lock(engineLock());
  // A string_view need not end in a terminator, so a string copy supplies the C text.
  setBuiltinName(index, std::string(text).c_str());
}

void engineSetLineTypeName(int number, std::string_view text) {
  EngineLockGuard lock(engineLock());
  setLineTypeBuiltinName(number, std::string(text).c_str());
}

bool engineSetBitmap(int index, int32_t width, int32_t height, const std::vector<uint32_t>& pixels) {
  if (index != 0 || width < 1 || height < 1 || !imageSizeUsable(width, height, 24)) return false;
  // Width and height are known to be positive here, so the casts cannot wrap.
  if (pixels.size() != static_cast<size_t>(width) * static_cast<size_t>(height)) return false;
  // The picture as the engine keeps RGB pictures: three bytes a pixel.
  auto picture = std::make_unique<ImagePixels>();
  picture->width = width;
  picture->height = height;
  picture->bitsPerPixel = 24;
  picture->colourModel = 4;
  picture->photometric = 2;
  picture->bytesPerRow = imageBytesPerRow(width, 24);
  if (!allocImagePixels(*picture, fullPixelBytes(*picture))) return false;
  for (int32_t y = 0; y < height; ++y) {
    // Rows are placed by bytesPerRow, not 3 * width, so any padding at a row's end is respected.
    uint8_t* row = picture->pixels.data() + static_cast<size_t>(y) * static_cast<size_t>(picture->bytesPerRow);
    for (int32_t x = 0; x < width; ++x) {
      const uint32_t pixel = pixels[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)];
      // Pixel 0x00112233 is stored as 0x11, 0x22, 0x33; its top byte is dropped.
      row[3 * x] = static_cast<uint8_t>(pixel >> 16);
      row[3 * x + 1] = static_cast<uint8_t>(pixel >> 8);
      row[3 * x + 2] = static_cast<uint8_t>(pixel);
    }
  }
  picture->pixelsValid = true;
  // The picture is built without the lock, which covers just the handover of its ownership.
  EngineLockGuard lock(engineLock());
  setBuiltinBitmap(0, std::move(picture));
  return true;
}

void engineSetTwentieths(int twentieths) {
  EngineLockGuard lock(engineLock());
  engineDisplaySettings().twentiethsMode = static_cast<int16_t>(twentieths);
}

void engineSetSixteenthChar(char sixteenth) {
  EngineLockGuard lock(engineLock());
  engineDisplaySettings().fractionSeparator = sixteenth;
}

bool engineGetUserLineTypeName(EngineContext* workspace, EngineView* view, int lineType, std::string& name) {
  // Cleared before any check, so a refused call does not leave an old name behind.
  name.clear();
  if (workspace == nullptr || lineType < kFirstUserLineType || lineType > kLastUserLineType) return false;
  EngineLockGuard lock(engineLock());
  CurrentContextScope current(workspace, view);
  VariableStore* store = &workspace->variables.store;
  float count = 0.0f;
  if (getNumberVariable(store, engine::engineStatus().statusCode, "TYPES.NTYPE", count) != 1) return false;
  // The count is a float and is rounded: 2.9999 still visits group 3, which truncation would miss.
  for (int k = 1; k <= static_cast<int>(std::lround(count)); ++k) {
    const std::string group = "TYPES.TP" + std::to_string(k) + ".";
    float code = 0.0f;
    // A group without a readable code is skipped and does not end the search.
    if (getNumberVariable(store, engine::engineStatus().statusCode, group + "TCODE", code) != 1 ||
        std::lround(code) != lineType)
      continue;
    // The first matching group decides, even when its name cannot be read.
    return getStringVariableStd(store, engine::engineStatus().statusCode, group + "NAME$", name) == 1;
  }
  return false;
}

}  // namespace engine
