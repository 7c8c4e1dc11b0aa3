// The store of compiled lines.
#include "engine/compiler/compiled_lines.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/session/display_settings.h"
#include "engine/session/engine_globals.h"
#include "engine/session/reference_recording.h"

namespace engine {
namespace {

constexpr size_t kMostLines = 4096;
// The error column a kept compilation starts from, so that the store sees
// whether the compilation set the column.
constexpr int16_t kUnsetColumn = -32001;

// What a compilation left in the parser record.
struct CompiledLine {
  std::vector<uint8_t> code;
  int16_t lineLength = 0;
  int16_t wordStart = 0;
  int16_t wordEnd = 0;
  int16_t wordLength = 0;
  int16_t argumentStart = 0;
  int16_t parsePosition = 0;
  int16_t scanPosition = 0;
  bool errorColumnSet = false;
  int16_t errorColumn = 0;
  CommandCode commandCode = kNoCommand;
  platform::StatusWord status;
  std::string line;  // the command line after it: the line, and the byte after it when it wrote that
};

struct TextHash {
  using is_transparent = void;
  size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
};

using Store = std::unordered_map<std::string, CompiledLine, TextHash, std::equal_to<>>;

Store& store() {
  static Store lines;
  return lines;
}

// The look-up key: everything the compilation starts from, then the line.
struct KeyHead {
  int32_t kind;
  CommandCode commandCode;
  int16_t wordStart, wordEnd, wordLength, argumentStart, parsePosition, scanPosition;
  char fractionSeparator;
  uint8_t computedAllowed;
  int16_t twentiethsMode;
};

std::string& keyOf(const EngineGlobals& g, int kind, bool computedAllowed) {
  static std::string key;
  KeyHead head{};
  head.kind = kind;
  head.commandCode = g.commandCode;
  head.wordStart = g.wordStart;
  head.wordEnd = g.wordEnd;
  head.wordLength = g.wordLength;
  head.argumentStart = g.argumentStart;
  head.parsePosition = g.parsePosition;
  head.scanPosition = g.scanPosition;
  head.fractionSeparator = engineDisplaySettings().fractionSeparator;
  head.computedAllowed = computedAllowed ? 1 : 0;
  head.twentiethsMode = engineDisplaySettings().twentiethsMode;
  const int length = std::clamp<int>(g.lineLength, 0, kCommandLineSize);
  key.assign(reinterpret_cast<const char*>(&head), sizeof head);
  key.append(&g.commandLine[1], static_cast<size_t>(length));
  return key;
}

// Whether the compiler stands in the state in which a line's code depends
// on the line alone.
bool plainState(const IcodeCompiler& c, const EngineGlobals& g, int kind) {
  const ReferenceRecording& r = g.references;
  return !c.localTableActive && !c.dictionaryMode && !c.uses.active && c.check.lastIntegerSwitch == 0 &&
         c.parseDepth == 0 && (kind == 316 || c.check.userNames.empty()) && r.level == 0 &&
         r.itemReferences == 0 && g.statusCode == platform::StatusWord() && g.lineLength >= 0 &&
         g.lineLength < kCommandLineSize;
}

void replay(EngineGlobals& g, const CompiledLine& line) {
  std::memcpy(&g.commandLine[1], line.line.data(), line.line.size());
  g.lineLength = line.lineLength;
  g.wordStart = line.wordStart;
  g.wordEnd = line.wordEnd;
  g.wordLength = line.wordLength;
  g.argumentStart = line.argumentStart;
  g.parsePosition = line.parsePosition;
  g.scanPosition = line.scanPosition;
  if (line.errorColumnSet) g.errorColumn = line.errorColumn;
  g.commandCode = line.commandCode;
  g.statusCode = line.status;
}

}  // namespace

LineCompilation::LineCompilation(IcodeCompiler& c, int kind, bool computedAllowed) : c_(c) {
  EngineGlobals& g = engineGlobals();
  plain_ = plainState(c, g, kind);
  if (!plain_) return;
  const std::string& key = keyOf(g, kind, computedAllowed);
  const auto hit = store().find(std::string_view(key));
  if (hit == store().end()) {
    key_ = key;
    return;
  }
  replay(g, hit->second);
  found_ = &hit->second.code;
}

void LineCompilation::begin() {
  if (!plain_) return;
  EngineGlobals& g = engineGlobals();
  errorColumn_ = g.errorColumn;
  length_ = g.lineLength;
  colonReplacements_ = c_.check.colonReplacements;
  after_ = g.commandLine[static_cast<size_t>(length_ + 1)];
  g.errorColumn = kUnsetColumn;
}

void LineCompilation::end(bool done, const std::vector<uint8_t>& code) {
  if (!plain_) return;
  EngineGlobals& g = engineGlobals();
  const bool columnSet = g.errorColumn != kUnsetColumn;
  const int16_t column = g.errorColumn;
  if (!columnSet) g.errorColumn = errorColumn_;
  // Kept only when it left nothing behind but the parser record.
  const ReferenceRecording& r = g.references;
  if (!done || !g.statusCode.isBlank() || c_.check.colonReplacements != colonReplacements_ ||
      !c_.check.userNames.empty() || c_.dictionaryMode || c_.localTableActive || c_.parseDepth != 0 ||
      r.level != 0 || r.itemReferences != 0) {
    return;
  }
  Store& lines = store();
  if (lines.size() >= kMostLines) lines.clear();
  CompiledLine kept;
  kept.code = code;
  kept.lineLength = g.lineLength;
  kept.wordStart = g.wordStart;
  kept.wordEnd = g.wordEnd;
  kept.wordLength = g.wordLength;
  kept.argumentStart = g.argumentStart;
  kept.parsePosition = g.parsePosition;
  kept.scanPosition = g.scanPosition;
  kept.errorColumnSet = columnSet;
  kept.errorColumn = column;
  kept.commandCode = g.commandCode;
  kept.status = g.statusCode;
  const bool wroteAfter = g.commandLine[static_cast<size_t>(length_ + 1)] != after_;
  kept.line.assign(&g.commandLine[1], static_cast<size_t>(length_ + (wroteAfter ? 1 : 0)));
  lines.insert_or_assign(std::move(key_), std::move(kept));
}

}  // namespace engine
