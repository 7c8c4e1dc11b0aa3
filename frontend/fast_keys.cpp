#include "frontend/fast_keys.h"

#include <algorithm>
#include <cstdio>
#include <numbers>

#include "engine/command_params/command_filter.h"
#include "engine/command_params/parsed_command.h"
#include "engine/context/view.h"
#include "engine/context/workspace.h"
#include "engine/geometry/points.h"
#include "engine/geometry/transform.h"
#include "engine/scan/item_picking.h"
#include "engine/scan/loop_table.h"
#include "engine/sections/item_reference_text.h"
#include "engine/session/engine_globals.h"
#include "engine/session/text_output.h"
#include "frontend/engine_window_layer.h"
#include "frontend/menu_navigation.h"
#include "frontend/screen_events.h"
#include "platform/status_codes.h"

namespace engine {
namespace {

constexpr char kBar = '|';
constexpr size_t kChunkLimit = 4095;
constexpr uint8_t kCancelKey = 9;
constexpr uint8_t kEscKey = 29;
constexpr uint8_t kEnterKey = 3;
constexpr uint8_t kTabKey = 10;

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

bool PickTarget::havePlot() const { return layer && workspace && view && view->plot; }

PickModeChoice pickModeFromOptions(const EngineGlobals& g) {
  auto given = [&](const char* word) { return optionGivenBySpelling(g, word); };
  auto value = [&](const char* word) {
    const int option = optionKeywordNumber(word);
    if (!optionPresent(g, option)) return 0.0f;
    const ParameterSlot& slot = parameterSlot(g, option);
    return slot.numberCount > 0 ? numberAt(g, slot.firstNumber) : 0.0f;
  };
  PickModeChoice c;
  c.window = given("WINdow");
  c.coordinates = given("COOrd") || c.window;
  c.pointSelection = given("POINTSEL");
  for (const char* w : {"CONstruct", "LINes", "DIMension", "TEXts", "ARRow", "BEZIERs", "ALL", "GROUP", "COLOR",
                        "STROKE", "FILL"}) {
    c.optionsGiven = c.optionsGiven || given(w);
  }
  const bool construct = given("CONstruct");
  if (given("BEZIERs")) {
    c.mode = construct ? 5 : 6;
  } else if (given("LINes") && construct) {
    c.mode = value("LINes") == value("CONstruct") ? 3 : 4;
  } else if (given("LINes")) {
    c.mode = 1;
  } else if (construct) {
    c.mode = 2;
  } else if (given("POIntages") || c.pointSelection) {
    c.mode = 5;
  } else if (given("TEXts")) {
    c.mode = given("ARRow") ? 10 : given("DIMension") ? 11 : 7;
  } else if (given("DIMension")) {
    c.mode = 8;
  } else if (given("ARRow")) {
    c.mode = 9;
  } else if (given("ALL") || given("GROUP") || given("COLOR") || given("STROKE") || given("FILL") || !c.coordinates) {
    c.mode = given("ALL") ? 15 : 14;
  } else {
    c.mode = 0;
  }
  return c;
}

PickOrKey readPickOrKey(EngineGlobals& g, const PickTarget& target, int kind, int mode) {
  PickOrKey r;
  if (!target.layer) {
    r.key = kCancelKey;
    return r;
  }
  if (kind <= 0) {
    bool cancelled = false;
    r.key = readMenuKey(*target.layer, cancelled);
    return r;
  }
  const int readMode = kind == 1 && optionGivenBySpelling(g, "WINdow") ? 1 : mode;
  const ScreenEvent e = readScreenEvent(*target.layer, target.workspace, target.view, readMode, kind == 1 ? 2 : 0);
  r.key = static_cast<uint8_t>(e.key);
  if (e.row == 100 && target.view) {
    untransformPoint(e.point, target.view->transform, r.point);
    r.picked = true;
  }
  return r;
}

bool waitForPickAtPrompt(EngineGlobals& g, const PickTarget& target, int mode, Point2D& point) {
  if (!target.havePlot()) return (void)g.statusCode.set(status::UIPNOC), false;
  for (;;) {
    const PickOrKey r = readPickOrKey(g, target, 1, mode);
    if (r.key == kCancelKey) return (void)g.statusCode.set(status::ZZEXIT), false;
    // Tab ends a run of picks.
    if (r.key == kTabKey) return false;
    if (r.picked && r.key == kEnterKey) {
      point = r.point;
      return true;
    }
  }
}

namespace {

// The number as the references write it.
std::string formatValue(float value, int decimals) {
  char text[64];
  std::snprintf(text, sizeof text, "%.*f", decimals, static_cast<double>(value));
  return text;
}

}  // namespace

bool expandReferenceCodes(EngineGlobals& g, TextOutput& out, std::string& chunk, const PickTarget& target, int level) {
  std::string text;
  bool havePoint = false;
  Point2D point{};
  bool ambiguous = false;
  const float unit = target.workspace && target.workspace->unitFactor > 0.0f ? target.workspace->unitFactor : 1.0f;
  const int decimals = unit > 10.0f ? 4 : 2;
  // The point of the codes that need one: read once for the chunk.
  auto needPoint = [&]() {
    if (havePoint) return true;
    const PickOrKey r = readPickOrKey(g, target, level, 1);
    if (!r.picked) return false;
    point = r.point;
    havePoint = true;
    return true;
  };
  std::string pairReference;
  auto pick = [&](std::string& reference, std::string& number) {
    if (!needPoint()) return false;
    PickResult result;
    resetPickResult(&result);
    const PickModeChoice mode = pickModeFromOptions(g);
    const float scale = transformScale(target.view->transform);
    const float tolerance = g.interpreter.screenCursorTolerance;
    const float r = scale > 0.0f ? tolerance / scale : tolerance;
    pickItemsAtPoint(target.view->sectionCursor, point, 0, 0, mode.mode, r, mode.pointSelection, &result);
    const bool hit = static_cast<bool>(result.best);
    if (hit) {
      char buffer[kChunkLimit + 1];
      int16_t length = 0;
      appendItemRefText(buffer, length, result.bestPath, result.best->number, true, g.statusCode);
      reference.assign(buffer, static_cast<size_t>(std::max<int16_t>(length, 0)));
      number = formatValue(static_cast<float>(result.best->number) / 100.0f, 2);
      pairReference.clear();
      if (result.second) {
        int16_t pairLength = 0;
        appendItemRefText(buffer, pairLength, result.secondPath, result.second->number, true, g.statusCode);
        pairReference.assign(buffer, static_cast<size_t>(std::max<int16_t>(pairLength, 0)));
      }
    } else if (!ambiguous) {
      text += "AMBIGUOUS ";
      ambiguous = true;
      writeChar(out, static_cast<char>(kBellCode));
    }
    freePickResult(&result);
    return hit;
  };
  auto put = [&](const std::string& piece) {
    if (text.size() + piece.size() > kChunkLimit) {
      g.statusCode.set(status::UITLNG);
      return false;
    }
    text += piece;
    return true;
  };
  for (size_t i = 0; i < chunk.size(); ++i) {
    const auto b = static_cast<uint8_t>(chunk[i]);
    if (b == 0) continue;
    if (b == 18) return false;
    if (picks(b)) {
      if (!target.havePlot()) return false;
      std::string reference, number;
      switch (b) {
        case 4:
        case 11: {
          for (int k = 0; k < (b == 11 ? 2 : 1); ++k) {
            if (k == 1) havePoint = false;
            if (!needPoint()) return false;
            const float x = point.x / unit;
            const float y = point.y / unit;
            if (!put((x < 0.0f ? " " : "") + formatValue(x, decimals) + "," + formatValue(y, decimals))) return false;
            if (b == 11 && k == 0 && !put(",")) return false;
          }
          break;
        }
        case 6:
          if (pick(reference, number) && !put(number)) return false;
          break;
        case 14:
          // A pair: the item picked and the one next to it.
          if (pick(reference, number) && !pairReference.empty() && !put(reference + " " + pairReference)) return false;
          break;
        case 15: {
          // The direction from the view's current point, in degrees.
          if (!needPoint()) return false;
          float distance = 0.0f, angle = 0.0f;
          polarBetween(target.view->currentPoint, point, distance, angle);
          const float degrees = angle * 180.0f / std::numbers::pi_v<float>;
          if (!put((point.x < 0.0f ? " " : "") + formatValue(degrees, 2))) return false;
          break;
        }
        case 16:
          // A new point for the codes that follow.
          havePoint = false;
          if (!needPoint()) return false;
          break;
        case 7:
          if (pick(reference, number) && !put(reference)) return false;
          break;
        case 17:
          if (pick(reference, number) && !put(reference.substr(0, reference.find(':')))) return false;
          break;
        case 9: {
          const size_t end = chunk.find(static_cast<char>(9), i + 1);
          const bool hit = pick(reference, number);
          if (!hit) {
            i = end == std::string::npos ? chunk.size() : end;
          } else if (end != std::string::npos) {
            // The text up to the next 9 goes in; that 9 is dropped.
            chunk.erase(end, 1);
          }
          break;
        }
        default:
          return false;
      }
      if (!g.statusCode.isBlank()) return false;
      continue;
    }
    if (text.size() >= kChunkLimit) return false;
    text += static_cast<char>(b);
  }
  if (!g.statusCode.isBlank()) return false;
  chunk = std::move(text);
  return true;
}

std::string readLineChunk(EngineGlobals& g, TextOutput& out, const EditorKeyReader& keys, int level, bool typing,
                          int room, const PickTarget& target) {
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
        stopped = !expandReferenceCodes(g, out, chunk, target, level);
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
