// The store of compiled lines.
#include "engine/compiler/compiled_lines.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <string_view>
#include <memory>

#include "engine/session/display_settings.h"
#include "engine/session/engine_globals.h"
#include "engine/session/reference_recording.h"

namespace engine {

// The look-up key: everything the compilation starts from besides the line.
struct KeyHead {
  int32_t kind = 0;
  CommandCode commandCode = 0;
  int16_t wordStart = 0, wordEnd = 0, wordLength = 0, argumentStart = 0, parsePosition = 0, scanPosition = 0;
  char fractionSeparator = 0;
  uint8_t computedAllowed = 0;
  int16_t twentiethsMode = 0;
};
static_assert(sizeof(KeyHead) == 24, "the key is compared as bytes");

// What a compilation left in the parser record.
struct CompiledLine {
  KeyHead head;
  std::string text;  // the line it compiled
  uint64_t hash = 0;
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

namespace {

constexpr size_t kMostLines = 4096;
// The error column a kept compilation starts from, so that the store sees
// whether the compilation set the column.
constexpr int16_t kUnsetColumn = -32001;

uint64_t mix(uint64_t h, uint64_t v) {
  h ^= v + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2);
  return h * 0xff51afd7ed558ccdull;
}

uint64_t hashOf(const KeyHead& head, std::string_view text) {
  uint64_t words[3];
  std::memcpy(words, &head, sizeof head);
  uint64_t h = mix(mix(mix(text.size(), words[0]), words[1]), words[2]);
  size_t i = 0;
  for (; i + 8 <= text.size(); i += 8) {
    uint64_t v = 0;
    std::memcpy(&v, text.data() + i, 8);
    h = mix(h, v);
  }
  uint64_t tail = 0;
  std::memcpy(&tail, text.data() + i, text.size() - i);
  return mix(h, tail) ^ (h >> 29);
}

// The kept lines in an open-addressed table twice their most.
class Store {
 public:
  Store() : slots_(2 * kMostLines, -1) {}
  CompiledLine* find(const KeyHead& head, std::string_view text, uint64_t hash) {
    for (size_t i = hash & (slots_.size() - 1);; i = (i + 1) & (slots_.size() - 1)) {
      const int32_t k = slots_[i];
      if (k < 0) return nullptr;
      CompiledLine& line = *lines_[static_cast<size_t>(k)];
      if (line.hash == hash && std::memcmp(&line.head, &head, sizeof head) == 0 && line.text == text) return &line;
    }
  }
  void keep(std::unique_ptr<CompiledLine> line) {
    if (lines_.size() >= kMostLines) {
      lines_.clear();
      std::fill(slots_.begin(), slots_.end(), -1);
    }
    size_t i = line->hash & (slots_.size() - 1);
    while (slots_[i] >= 0) i = (i + 1) & (slots_.size() - 1);
    slots_[i] = static_cast<int32_t>(lines_.size());
    lines_.push_back(std::move(line));
  }

 private:
  std::vector<int32_t> slots_;
  std::vector<std::unique_ptr<CompiledLine>> lines_;
};

Store& store() {
  static Store lines;
  return lines;
}

KeyHead headOf(const EngineGlobals& g, int kind, bool computedAllowed) {
  KeyHead head;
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
  return head;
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
  const KeyHead head = headOf(g, kind, computedAllowed);
  const std::string_view text(&g.commandLine[1], static_cast<size_t>(g.lineLength));
  const uint64_t hash = hashOf(head, text);
  if (const CompiledLine* line = store().find(head, text, hash)) {
    replay(g, *line);
    found_ = &line->code;
    return;
  }
  kept_ = std::make_unique<CompiledLine>();
  kept_->head = head;
  kept_->text = text;
  kept_->hash = hash;
}

LineCompilation::~LineCompilation() = default;

void LineCompilation::begin() {
  if (!kept_) return;
  EngineGlobals& g = engineGlobals();
  errorColumn_ = g.errorColumn;
  length_ = g.lineLength;
  colonReplacements_ = c_.check.colonReplacements;
  after_ = g.commandLine[static_cast<size_t>(length_ + 1)];
  g.errorColumn = kUnsetColumn;
}

void LineCompilation::end(bool done, const std::vector<uint8_t>& code) {
  if (!kept_) return;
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
  CompiledLine& kept = *kept_;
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
  store().keep(std::move(kept_));
}

}  // namespace engine
