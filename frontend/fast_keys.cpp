#include "frontend/fast_keys.h"

#include <algorithm>

#include "engine/session/engine_globals.h"
#include "engine/session/text_output.h"

namespace engine {
namespace {

constexpr char kBar = '|';
constexpr size_t kChunkLimit = 4095;
constexpr uint8_t kCancelKey = 9;
constexpr uint8_t kEscKey = 29;

struct TemplateRecord {
  std::string pattern;
  std::string expansion;
};

// The records of the list in order.
std::vector<TemplateRecord> templateRecords(const std::vector<KeyMapLine>& list) {
  std::vector<TemplateRecord> records;
  for (const KeyMapLine& node : list) {
    size_t at = 0;
    while (at < node.size() && node[at] != ' ') {
      const size_t n = static_cast<uint8_t>(node[at]) - 32u;
      if (at + 1 + n >= node.size()) break;
      TemplateRecord r;
      r.pattern.assign(node.data() + at + 1, n);
      at += 1 + n;
      const size_t m = static_cast<uint8_t>(node[at]) - 32u;
      if (node[at] == ' ' || at + 1 + m > node.size()) break;
      r.expansion.assign(node.data() + at + 1, m);
      at += 1 + m;
      records.push_back(std::move(r));
    }
  }
  return records;
}

uint8_t patternKey(char mark) {
  switch (mark) {
    case '/': return 3;
    case 'D': return 127;
    case 'L': return 8;
    case 'R': return 28;
    default: return static_cast<uint8_t>(mark);
  }
}

// How far the chunk follows the pattern: kMatched when the two end together.
TemplateMatch followPattern(const std::string& pattern, const std::string& chunk, int& remembered) {
  size_t p = 0;
  for (const char key : chunk) {
    if (p >= pattern.size()) return TemplateMatch::kNoMatch;
    const auto k = static_cast<uint8_t>(key);
    if (pattern[p] == kBar && p + 1 < pattern.size()) {
      if (pattern[p + 1] == '?' && p + 3 < pattern.size()) {
        if (k < static_cast<uint8_t>(pattern[p + 2]) || k > static_cast<uint8_t>(pattern[p + 3]))
          return TemplateMatch::kNoMatch;
        remembered = k;
        p += 4;
        continue;
      }
      if (k != patternKey(pattern[p + 1])) return TemplateMatch::kNoMatch;
      p += 2;
      continue;
    }
    if (k != static_cast<uint8_t>(pattern[p])) return TemplateMatch::kNoMatch;
    ++p;
  }
  return p == pattern.size() ? TemplateMatch::kMatched : TemplateMatch::kIncomplete;
}

char expansionCode(char mark) {
  static constexpr struct {
    char mark;
    uint8_t code;
  } kCodes[] = {{'!', 9}, {'.', 5},  {'/', 3},  {'A', 15}, {'B', 14},  {'C', 2},  {'D', 127},
                {'H', 19}, {'I', 12}, {'L', 8},  {'N', 6},  {'P', 4},   {'Q', 18}, {'R', 28},
                {'S', 7},  {'T', 1},  {'V', 16}, {'W', 11}, {'Z', 17}};
  for (const auto& c : kCodes) {
    if (c.mark == mark) return static_cast<char>(c.code);
  }
  return '?';
}

std::string expandTemplate(const std::string& expansion, int remembered) {
  std::string out;
  for (size_t i = 0; i < expansion.size(); ++i) {
    if (expansion[i] != kBar || i + 1 >= expansion.size()) {
      out += expansion[i];
      continue;
    }
    if (expansion[i + 1] == '?' && i + 3 < expansion.size()) {
      out += static_cast<char>(remembered + (static_cast<uint8_t>(expansion[i + 3]) - static_cast<uint8_t>(expansion[i + 2])));
      i += 3;
      continue;
    }
    out += expansionCode(expansion[i + 1]);
    ++i;
  }
  return out;
}

bool passesTemplates(uint8_t first) {
  return first == 9 || first == 10 || (first >= 20 && first <= 26) || (first >= 29 && first <= 31) || first >= 128;
}

bool picks(uint8_t code) {
  switch (code) {
    case 4: case 5: case 6: case 7: case 9: case 11: case 12: case 14: case 15: case 16: case 17: case 19:
      return true;
    default:
      return false;
  }
}

}  // namespace

TemplateMatch matchKeyTemplate(const std::vector<KeyMapLine>* templates, std::string& chunk) {
  if (!templates || templates->empty() || chunk.empty() || passesTemplates(static_cast<uint8_t>(chunk[0])))
    return TemplateMatch::kMatched;
  // The first record the chunk matches, or follows so far, decides.
  for (const TemplateRecord& r : templateRecords(*templates)) {
    int remembered = 0;
    const TemplateMatch m = followPattern(r.pattern, chunk, remembered);
    if (m == TemplateMatch::kNoMatch) continue;
    if (m == TemplateMatch::kMatched) chunk = expandTemplate(r.expansion, remembered);
    return m;
  }
  return TemplateMatch::kNoMatch;
}

const std::vector<KeyMapLine>* keyTemplates(const TextScreen& screen, int level, bool typing) {
  const int list = std::clamp(level, 0, 3) * 2 + (typing ? 1 : 0);
  const std::vector<KeyMapLine>& lines = screen.keyMaps[static_cast<size_t>(list)];
  return lines.empty() ? nullptr : &lines;
}

EditorKeyReader textWindowKeys(TextOutput& out) {
  return [&out] {
    uint8_t key = 3;
    waitForKey(out, key);
    return key;
  };
}

bool expandReferenceCodes(EngineGlobals& g, std::string& chunk, bool havePlot) {
  std::string text;
  for (const char c : chunk) {
    const auto b = static_cast<uint8_t>(c);
    if (b == 0) continue;
    if (b == 18) return false;
    // A point or an item is picked on the current plot; without one the
    // expansion stops. Picking itself is the input loop's, not yet given
    // to the editor: the expansion stops there too.
    if (picks(b)) {
      (void)havePlot;
      return false;
    }
    if (text.size() >= kChunkLimit) return false;
    text += c;
  }
  if (!g.statusCode.isBlank()) return false;
  chunk = std::move(text);
  return true;
}

std::string readLineChunk(EngineGlobals& g, TextOutput& out, const EditorKeyReader& keys, int level, bool typing,
                          int room, bool havePlot) {
  const std::vector<KeyMapLine>* templates = keyTemplates(textScreen(), level, typing);
  std::string chunk;
  while (g.statusCode.isBlank()) {
    flushTextOutput(out);
    chunk += static_cast<char>(keys());
    const TemplateMatch m = matchKeyTemplate(templates, chunk);
    if (m == TemplateMatch::kIncomplete) continue;
    bool stopped = m == TemplateMatch::kNoMatch;
    if (!stopped) {
      if (static_cast<uint8_t>(chunk[0]) == kCancelKey && level > 0) {
        chunk = room < 5 ? std::string(1, static_cast<char>(kEscKey)) : std::string("EXIT\x03");
      } else {
        stopped = !expandReferenceCodes(g, chunk, havePlot);
      }
    }
    if (stopped) {
      if (g.statusCode.isBlank()) writeChar(out, static_cast<char>(kBellCode));
      chunk.clear();
      continue;
    }
    if (!chunk.empty()) return chunk;
  }
  return {};
}

}  // namespace engine
