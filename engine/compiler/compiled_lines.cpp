// The store of compiled lines.
#include "engine/compiler/compiled_lines.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <string>
#include <string_view>
#include <memory>

#include "engine/session/display_settings.h"
#include "engine/session/engine_globals.h"
#include "engine/session/reference_recording.h"

namespace engine {

// The look-up key: everything the compilation starts from besides the line
// (the kind, the parser record's command code and word positions, the number
// settings, the letters a cleared status word still holds after its blank),
// packed into four words.
struct KeyHead {
  uint64_t words[4] = {0, 0, 0, 0};
  bool operator==(const KeyHead& other) const {
    return words[0] == other.words[0] && words[1] == other.words[1] && words[2] == other.words[2] &&
           words[3] == other.words[3];
  }
};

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

// One word of the key, weighed by its place: the words are weighed apart and
// summed, so that a long line does not make one long chain of products.
uint64_t weigh(uint64_t word, size_t place) {
  return (word + place * 0x9e3779b97f4a7c15ull) * 0xff51afd7ed558ccdull;
}

uint64_t hashOf(const KeyHead& head, std::string_view text) {
  uint64_t h = weigh(text.size(), 0) ^ weigh(head.words[0], 1) ^ weigh(head.words[1], 2) ^ weigh(head.words[2], 3) ^
               weigh(head.words[3], 4);
  size_t i = 0;
  size_t place = 5;
  for (; i + 8 <= text.size(); i += 8) {
    uint64_t v = 0;
    std::memcpy(&v, text.data() + i, 8);
    h ^= weigh(v, place++);
  }
  // The last bytes are gathered in a register: a short copy into a word read
  // back at once would wait for the copy's stores.
  uint64_t tail = 0;
  for (; i < text.size(); ++i) tail = tail << 8 | static_cast<uint8_t>(text[i]);
  h ^= weigh(tail, place);
  h ^= h >> 32;
  h *= 0xc4ceb9fe1a85ec53ull;
  return h ^ (h >> 29);
}

// The kept lines in an open-addressed table twice their most. The line found
// last for each of a few kinds is tried first: a loop compiles one line of a
// kind after another (its command, its condition, its label), and a line found
// again that way needs no hash.
class Store {
 public:
  Store() : slots_(2 * kMostLines, -1) {}
  CompiledLine* findRecent(const KeyHead& head, std::string_view text) const {
    const CompiledLine* line = recent_[recentPlace(head)];
    if (line != nullptr && line->head == head && line->text == text) return const_cast<CompiledLine*>(line);
    return nullptr;
  }
  void noteRecent(CompiledLine& line) { recent_[recentPlace(line.head)] = &line; }
  CompiledLine* find(const KeyHead& head, std::string_view text, uint64_t hash) {
    for (size_t i = hash & (slots_.size() - 1);; i = (i + 1) & (slots_.size() - 1)) {
      const int32_t k = slots_[i];
      if (k < 0) return nullptr;
      CompiledLine& line = *lines_[static_cast<size_t>(k)];
      if (line.hash == hash && line.head == head && line.text == text) return &line;
    }
  }
  void keep(std::unique_ptr<CompiledLine> line) {
    if (lines_.size() >= kMostLines) {
      recent_.fill(nullptr);
      lines_.clear();
      std::fill(slots_.begin(), slots_.end(), -1);
    }
    size_t i = line->hash & (slots_.size() - 1);
    while (slots_[i] >= 0) i = (i + 1) & (slots_.size() - 1);
    slots_[i] = static_cast<int32_t>(lines_.size());
    lines_.push_back(std::move(line));
    noteRecent(*lines_.back());
  }

 private:
  // Seven places keep the command, condition, number and integer kinds apart.
  static constexpr size_t kRecentKinds = 7;
  // The kind is the low word of the key's first word.
  static size_t recentPlace(const KeyHead& head) { return static_cast<size_t>(head.words[0] & 0xFFFF) % kRecentKinds; }

  std::array<const CompiledLine*, kRecentKinds> recent_{};
  std::vector<int32_t> slots_;
  std::vector<std::unique_ptr<CompiledLine>> lines_;
};

inline Store& store() {
  static Store lines;
  return lines;
}

uint64_t packed(int16_t a, int16_t b, int16_t c, int16_t d) {
  return static_cast<uint64_t>(static_cast<uint16_t>(a)) | static_cast<uint64_t>(static_cast<uint16_t>(b)) << 16 |
         static_cast<uint64_t>(static_cast<uint16_t>(c)) << 32 | static_cast<uint64_t>(static_cast<uint16_t>(d)) << 48;
}

inline KeyHead headOf(const EngineGlobals& g, int kind, bool computedAllowed) {
  const auto& settings = engineDisplaySettings();
  KeyHead head;
  head.words[0] = static_cast<uint64_t>(static_cast<uint32_t>(kind)) |
                  static_cast<uint64_t>(static_cast<uint32_t>(g.commandCode)) << 32;
  head.words[1] = packed(g.wordStart, g.wordEnd, g.wordLength, g.argumentStart);
  const auto numbers = static_cast<int16_t>(static_cast<uint8_t>(settings.fractionSeparator) |
                                            (computedAllowed ? 0x100 : 0));
  head.words[2] = packed(g.parsePosition, g.scanPosition, numbers, settings.twentiethsMode);
  // A status is cleared by its first letter: the code it held before may
  // stand after the blank, and a compilation leaves what it found there.
  uint64_t tail = 0;
  std::memcpy(&tail, g.statusCode.text.data() + 1, g.statusCode.text.size() - 1);
  head.words[3] = tail;
  return head;
}

// Whether the compiler stands in the state in which a line's code depends
// on the line alone.
inline bool plainState(const IcodeCompiler& c, const EngineGlobals& g, int kind, int lineLength) {
  const ReferenceRecording& r = g.references;
  return !c.localTableActive && !c.dictionaryMode && !c.uses.active && c.check.lastIntegerSwitch == 0 &&
         c.parseDepth == 0 && (kind == 316 || c.check.userNames.empty()) && r.level == 0 &&
         r.itemReferences == 0 && g.statusCode.isBlank() && lineLength >= 0 && lineLength < kCommandLineSize;
}

inline void replay(EngineGlobals& g, const CompiledLine& line) {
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
  plain_ = plainState(c, g, kind, g.lineLength);
  if (!plain_) return;
  const KeyHead head = headOf(g, kind, computedAllowed);
  const std::string_view text(&g.commandLine[1], static_cast<size_t>(g.lineLength));
  Store& lines = store();
  if (const CompiledLine* line = lines.findRecent(head, text)) {
    replay(g, *line);
    found_ = &line->code;
    return;
  }
  const uint64_t hash = hashOf(head, text);
  if (CompiledLine* line = lines.find(head, text, hash)) {
    lines.noteRecent(*line);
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

const std::vector<uint8_t>* recallCompiledText(IcodeCompiler& c, std::string_view text, int kind) {
  EngineGlobals& g = engineGlobals();
  // A text holding "[" is refused or compiled by its own rules.
  if (std::find(text.begin(), text.end(), '[') != text.end()) return nullptr;
  if (!plainState(c, g, kind, static_cast<int>(text.size()))) return nullptr;
  const CompiledLine* line = store().findRecent(headOf(g, kind, false), text);
  if (line == nullptr) return nullptr;
  if (kind == 316) c.check.userNames.clear();  // as a command line's compilation starts
  replay(g, *line);
  return &line->code;
}

bool compilesPlainly(IcodeCompiler& c, int kind) { return plainState(c, engineGlobals(), kind, 0); }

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
