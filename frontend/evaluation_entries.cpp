#include "frontend/evaluation_entries.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <string>

#include "engine/dispatch/evaluation.h"
#include "engine/base/engine_lock.h"
#include "engine/session/messages.h"
#include "frontend/command_runner.h"
#include "engine/session/engine_globals.h"

namespace engine {

int engineEvaluateExpression(EngineContext* workspace, EngineView* view, const char* text, float* out) {
  float value = 0.0f;
  platform::StatusWord failure;
  const int ok = evalNumberLocked(workspace, view, text ? text : "", value, &failure);
  if (out) *out = ok ? value : 0.0f;
  if (ok) {
    clearEngineLastError();
    return 1;
  }
  // The failure's code goes to the last-error buffer; the status stays blank.
  engineGlobals().statusCode = failure;
  takeEngineErrorCode();
  return 0;
}

int engineTestCondition(EngineContext* workspace, EngineView* view, const char* text, int* truth) {
  float value = 0.0f;
  const int ok = engineEvaluateExpression(workspace, view, text, &value);
  if (truth) *truth = ok && value != 0.0f ? 1 : 0;
  return ok;
}

namespace {

constexpr size_t kMessageBufferSize = 1024;
constexpr size_t kShortMessageLength = 131;

std::string messageOf(const char* code) {
  platform::StatusWord word;
  if (code) word.set(std::string_view(code, strnlen(code, 6)));
  std::string text;
  EngineLockHolder lock = lockEngine();
  getMessageTextForVariable(engineGlobals(), word, text);
  return text;
}

// The text into the buffer, cut to what it holds and terminated.
const char* intoBuffer(std::array<char, kMessageBufferSize>& buffer, const std::string& text) {
  const size_t n = std::min(text.size(), buffer.size() - 1);
  std::memcpy(buffer.data(), text.data(), n);
  buffer[n] = '\0';
  return buffer.data();
}

}  // namespace

const char* engineErrorMessageText(const char* code) {
  static std::array<char, kMessageBufferSize> buffer{};
  return intoBuffer(buffer, messageOf(code));
}

const char* engineErrorReportText(const char* code) {
  static std::array<char, kMessageBufferSize> buffer{};
  std::string text = messageOf(code);
  const EngineGlobals& g = engineGlobals();
  const size_t kept = static_cast<size_t>(std::max<int16_t>(g.rawLength, 0));
  text += " ( ";
  text.append(g.rawLine.data(), std::min(kept, g.rawLine.size()));
  text += " )";
  return intoBuffer(buffer, text);
}

char* engineMessageTextShort(const char* code, char* buffer) {
  if (!buffer) return nullptr;
  const std::string text = messageOf(code);
  const size_t n = std::min(text.size(), kShortMessageLength);
  std::memcpy(buffer, text.data(), n);
  buffer[n] = '\0';
  return buffer;
}

}  // namespace engine
