/*
 * Entry points through which the application sets version texts, defaults and the last error, and
 * gets messages and formatted numbers. The setters and the message lookup hold the engine lock
 * while they touch shared state; number formatting works on a local buffer without it.
 */
#include "engine/frontend/app_entries.h"

#include <array>

#include "engine/base/engine_lock.h"
#include "engine/frontend/command_runner.h"
#include "engine/session/engine_defaults.h"
#include "engine/session/engine_globals.h"
#include "engine/session/messages.h"
#include "engine/session/number_format.h"

namespace engine {

namespace {

constexpr size_t kVersionFieldLength = 9;

// A static inside a function is built at first use, so the field is ready even for a call made
// during static initialisation.
std::string& versionField() {
  static std::string text;
  return text;
}
std::string& buildField() {
  static std::string text;
  return text;
}

}  // namespace

// A null text leaves its field as it was, and longer texts are cut to nine characters.
void engineSetVersionTexts(const char* versionText, const char* buildText) {
  EngineLockGuard lock(engineLock());
  if (versionText) versionField() = std::string(versionText).substr(0, kVersionFieldLength);
  if (buildText) buildField() = std::string(buildText).substr(0, kVersionFieldLength);
}

// The reference stays valid, but its text changes with the next engineSetVersionTexts.
const std::string& engineVersionTextField() { return versionField(); }
const std::string& engineBuildTextField() { return buildField(); }

std::string engineLastErrorMessage(std::string_view code) {
  // Codes are cut or padded with blanks to six characters, both for the lookup and in the result,
  // which ends like " ( UFAINC )".
  std::string padded(code.substr(0, 6));
  padded.resize(6, ' ');
  std::string text;
  {
    EngineLockGuard lock(engineLock());
    getMessageText(engineGlobals(), padded, text);
  }
  return text + " ( " + padded + " )";
}

std::string engineFormatNumber(double value, char format, int decimals, int width, double limit) {
  std::array<char, 256> buffer{};
  int32_t end = 0;
  formatNumberText(0, decimals, width, format, value, end, limit, buffer);
  // An end position outside the buffer gives an empty text rather than a partial one.
  if (end <= 0 || static_cast<size_t>(end) >= buffer.size()) return {};
  return std::string(buffer.data(), static_cast<size_t>(end));
}

void engineSetNumberFormat(float unitFactor, int decimals, char format) {
  EngineLockGuard lock(engineLock());
  // Only exactly 25.4f selects the inch format; every other factor sets the metric one.
  NumberFormatDefault& target = unitFactor == 25.4f ? engineDefaults().inchFormat : engineDefaults().metricFormat;
  target.letter = format;
  target.decimals = static_cast<int16_t>(decimals);
}

void engineSetDefaultFonts(std::string_view face, std::string_view fontWorkspace) {
  EngineLockGuard lock(engineLock());
  // Each name is cut one short of its field length, which leaves a place for the terminator.
  setDefaultFont(face.substr(0, kDefaultFontFaceLength - 1), fontWorkspace.substr(0, kStrokeFontFileLength - 1));
}

void engineSetLastError(platform::StatusCode code) {
  EngineLockGuard lock(engineLock());
  engineGlobals().statusCode.set(code);
  takeEngineErrorCode();
}

}  // namespace engine
