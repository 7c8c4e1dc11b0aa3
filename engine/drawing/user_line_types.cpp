#include "engine/drawing/user_line_types.h"

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/base/engine_status.h"
#include "engine/base/tolerances.h"
#include "engine/context/workspace.h"
#include "engine/drawing/line_types.h"
#include "engine/variables/variable_access.h"
#include "platform/status_codes.h"

namespace engine {
namespace {

constexpr int kMaxUserTypes = 39;
constexpr int kFirstUserCode = 40;
constexpr float kDegrees = 0.01745329f;

std::string group(int n) { return "TYPES.TP" + std::to_string(n) + "."; }

std::vector<std::string_view> words(std::string_view text) {
  std::vector<std::string_view> out;
  std::size_t i = 0;
  while (i < text.size()) {
    while (i < text.size() && text[i] == ' ') ++i;
    const std::size_t start = i;
    while (i < text.size() && text[i] != ' ') ++i;
    if (i > start) out.push_back(text.substr(start, i - start));
  }
  return out;
}

// The members a negative kind reads from the first list's position 1 and
// from the second list, in order; GENTP it ends with (VNOTCH and RECOMP
// decide theirs by VSIDE).
struct KindMembers {
  int kind;
  const char* first;
  std::vector<const char*> second;
  int generalType;
};

const KindMembers* kindMembers(int kind) {
  static const KindMembers kinds[] = {
      {-1, "ZIPPER", {"BLEND", "LAND", "RUN", "BASE", "OFFSET"}, 13},
      {-2, "WAVE", {"NICKW", "PCUT"}, 13},
      {-3, "ZIGZAG", {"BLEND", "NICKW"}, 13},
      {-4, "SRULE", {"SLEN"}, 13},
      {-5, "SPERF", {"CUTLEN"}, 13},
      {-6, "EPERF", {"CUTLEN", "OFFSET"}, 13},
      {-7, "SCALOP", {"BLEND"}, 13},
      {-8, "SIDBEV", {}, 1},
      {-9, "VNOTCH", {"VANGLE", "VSIDE"}, 2},
      {-10, "HNOTCH", {"VANGLE", "VSIDE"}, 1},
      {-11, "LAND", {}, 3},
      {-12, "TEARTP", {"COLOR"}, 260},
      {-13, "EDGEBD", {"COLOR"}, 1},
      {-14, "RECOMP", {"VANGLE", "VSIDE"}, 2},
  };
  for (const KindMembers& k : kinds)
    if (k.kind == kind) return &k;
  return nullptr;
}

class GroupWriter {
 public:
  GroupWriter(VariableWorkspace* ws, std::string prefix) : ws_(ws), prefix_(std::move(prefix)) {}
  void number(const char* member, float value) {
    (void)defineVariable(ws_, engineStatus().statusCode, prefix_ + member);
    (void)setNumberVariable(ws_, engineStatus().statusCode, prefix_ + member, value);
  }
  void text(const char* member, std::string_view value) {
    (void)defineVariable(ws_, engineStatus().statusCode, prefix_ + member);
    (void)setStringVariable(ws_, engineStatus().statusCode, prefix_ + member, value);
  }

 private:
  VariableWorkspace* ws_;
  std::string prefix_;
};

// The group of the type to replace: by name for a negative match mode,
// else by its code; 0 when there is none.
int findReplaced(VariableWorkspace* ws, int count, std::string_view name, int match) {
  for (int i = 1; i <= count; ++i) {
    if (match < 0) {
      std::string existing;
      if (getStringVariableStd(ws, engineStatus().statusCode, group(i) + "NAME$", existing) == 1 &&
          existing == name)
        return i;
    } else {
      float code = 0.0f;
      if (getNumberVariable(ws, engineStatus().statusCode, group(i) + "TCODE", code) == 1 &&
          static_cast<int>(std::lround(code)) == match)
        return i;
    }
  }
  return 0;
}

}  // namespace

float nthListNumber(std::string_view text, int position, bool* found) {
  const std::vector<std::string_view> list = words(text);
  const int n = static_cast<int>(list.size());
  const int index = position < 0 ? n + position : position - 1;
  if (found) *found = index >= 0 && index < n;
  if (index < 0 || index >= n) return 0.0f;
  const std::string word(list[static_cast<std::size_t>(index)]);
  return std::strtof(word.c_str(), nullptr);
}

int defineUserLineType(EngineContext* workspace, std::string_view name, std::string_view help, int generalType,
                       std::string_view definition1, std::string_view definition2, std::string_view definition3,
                       std::string_view label, std::string_view windowName, int match) {
  if (!workspace || !engineStatus().statusCode.isBlank()) return 0;
  ensureTypesGroup(workspace, engineStatus().statusCode);
  VariableWorkspace* ws = &workspace->variables.store;
  float count = 0.0f;
  (void)getNumberVariable(ws, engineStatus().statusCode, "TYPES.NTYPE", count);
  const int n = count >= 1.0f && count <= kMaxUserTypes ? static_cast<int>(count) : 0;
  int slot = findReplaced(ws, n, name, match);
  clearStatus(engineStatus());
  const std::string prefix = slot ? group(slot) : std::string();
  if (slot != 0) {
    // The whole group goes, so that no member of the old definition stays.
    (void)deleteVariable(ws, engineStatus().statusCode, prefix);
    clearStatus(engineStatus());
  } else {
    if (n >= kMaxUserTypes) {
      engineStatus().statusCode.set(status::UIVTYP);
      return 0;
    }
    slot = n + 1;
    (void)setNumberVariable(ws, engineStatus().statusCode, "TYPES.NTYPE", static_cast<float>(slot));
  }
  const std::string members = group(slot);
  (void)defineVariable(ws, engineStatus().statusCode, members);
  GroupWriter w(ws, members);
  const int kind = generalType;
  w.number("TCODE", static_cast<float>(slot + kFirstUserCode));
  w.text("NAME$", name);
  w.text("HLP$", help);
  w.number("GENTP", static_cast<float>(kind == -8 || kind == -10 ? 1 : kind == -9 ? 2 : kind));
  if (!words(definition3).empty()) {
    w.number("RULHT", nthListNumber(definition3, 1));
    w.number("RCOST", nthListNumber(definition3, 2));
    w.number("ROTARY", nthListNumber(definition3, 3));
    if (nthListNumber(definition3, 4) > kPointTolerance) {
      w.number("NOMSPA", nthListNumber(definition3, 5));
      w.number("ACTSPA", nthListNumber(definition3, 6));
      w.number("CYLDIA", nthListNumber(definition3, 7));
    }
  }
  w.text("LABEL$", label);
  const bool firstGiven = !words(definition1).empty();
  const bool secondGiven = !words(definition2).empty();
  if (kind < 0) {
    const KindMembers* k = kindMembers(kind);
    if (firstGiven && k) {
      w.number("BURNTP", nthListNumber(definition1, 2));
      w.number("WIDTH", nthListNumber(definition1, 3));
      w.number("SLOT", nthListNumber(definition1, 4));
      w.number(k->first, nthListNumber(definition1, 1));
      for (std::size_t i = 0; i < k->second.size(); ++i)
        w.number(k->second[i], nthListNumber(definition2, static_cast<int>(i) + 1));
      if (kind == -1) {
        bool run2 = false;
        bool width2 = false;
        const float r2 = nthListNumber(definition2, 6, &run2);
        const float w2 = nthListNumber(definition2, 7, &width2);
        if (run2 && width2) {
          w.number("RUN2", r2);
          w.number("WIDTH2", w2);
        }
      }
      int finalType = k->generalType;
      if (kind == -9 || kind == -14) finalType = nthListNumber(definition2, 2) > 0.0f ? 8 : 2;
      if (kind == -10) {
        // The notch's sideways width: the board's calliper under the angle.
        float caliper = 0.0f;
        (void)getNumberVariable(ws, engineStatus().statusCode, "CAL", caliper);
        float width = std::tan(nthListNumber(definition2, 1) * kDegrees) * caliper * ws->unitScale;
        if (nthListNumber(definition2, 3) < -kPointTolerance) width = -width;
        w.number("WIDTH", width);
      }
      if (kind == -11) w.text("WNAME$", windowName);
      if (kind == -13) {
        w.number("EDGEBD", 0.0f);
        w.text("WNAME$", windowName);
      }
      w.number("GENTP", static_cast<float>(finalType));
    }
  } else {
    if (firstGiven) {
      static const char* const kCutMembers[] = {"CUT", "GAP", "LAND", "GAPTP", "LANEND"};
      for (int i = 0; i < 5; ++i) w.number(kCutMembers[i], nthListNumber(definition1, i + 1));
      const float land2 = nthListNumber(definition1, 6);
      if (land2 > 0.0f) w.number("LAND2", land2);
    }
    if (secondGiven) {
      w.number("BURNTP", nthListNumber(definition2, 1));
      w.number("SLOT", nthListNumber(definition2, 2));
    }
  }
  clearStatus(engineStatus());
  workspace->lineTypes.clear();
  return slot + kFirstUserCode;
}

}  // namespace engine
