/*
 * Keeps user line types as groups of named variables under TYPES, and converts between those
 * groups and the space-separated number lists that callers pass. defineUserLineType writes a
 * group, readLineTypeDefinition turns one back into lists, and matchLineTypeDefinition compares
 * lists with the stored groups to find a code. They share the workspace's variable store and the
 * engine status: the member lookups clear the status after reading, whereas defining starts only
 * when it is blank. List positions must agree between writing, reading and matching, since the
 * lists carry no member names.
 */
#include "engine/drawing/user_line_types.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/base/engine_status.h"
#include "engine/base/tolerances.h"
#include "engine/context/engine_services.h"
#include "engine/context/workspace.h"
#include "engine/drawing/line_types.h"
#include "engine/sections/section_tree.h"
#include "engine/variables/variable_access.h"
#include "platform/status_codes.h"

namespace engine {
namespace {

constexpr int kMaxUserTypes = 39;
// Definition n is written with code 40 + n, so the 39 definitions take codes 41 to 79.
constexpr int kFirstUserCode = 40;
constexpr float kDegrees = 0.01745329f;

// For 3 this gives "TYPES.TP3."; the final dot lets a member name follow directly, and the same
// text names the whole group when it is defined or deleted.
std::string group(int n) { return "TYPES.TP" + std::to_string(n) + "."; }

// The views point into the given text, which must outlive them. Only spaces separate words, and a
// run of spaces counts as one separator.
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

// Returns a pointer into a static table, or null for a kind that is not listed. The order of the
// second members is the order of the numbers in the second list, so moving one changes how
// definitions are written, read and matched.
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
  // The results of defining and setting are dropped here; defineUserLineType clears the status
  // once the whole group is written.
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
  // Definitions whose name or code cannot be read are passed over, and the first hit wins. The
  // lookups may leave a status behind, which the caller clears before it goes on.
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
  // Positions count from 1, and negative ones from the end: in "0.5 2 3", position 2 gives 2 and
  // -1 gives 3. Position 0 becomes index -1 and is reported as not found, with the value 0.
  const int index = position < 0 ? n + position : position - 1;
  if (found) *found = index >= 0 && index < n;
  if (index < 0 || index >= n) return 0.0f;
  // strtof needs a terminated string, which a view into the list is not. A word that is not a
  // number gives 0 but still counts as found.
  const std::string word(list[static_cast<std::size_t>(index)]);
  return std::strtof(word.c_str(), nullptr);
}

int defineUserLineType(EngineContext* workspace, std::string_view name, std::string_view help, int generalType,
                       std::string_view definition1, std::string_view definition2, std::string_view definition3,
                       std::string_view label, std::string_view windowName, int match) {
  // Nothing is written while an earlier status is pending. The result 0 means failure, as codes
  // start at 41.
  if (!workspace || !engineStatus().statusCode.isBlank()) return 0;
  ensureTypesGroup(workspace, engineStatus().statusCode);
  VariableWorkspace* ws = &workspace->variables.store;
  float count = 0.0f;
  (void)getNumberVariable(ws, engineStatus().statusCode, "TYPES.NTYPE", count);
  // A count outside 1 to 39 is taken as 0, so the search finds nothing to replace and the new
  // definition goes into slot 1.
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
      // This status is left set for the caller, unlike those of the lookups before it.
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
  // The code follows from the slot alone: slot 3 always gets 43, whether the definition is new or
  // replaces another.
  w.number("TCODE", static_cast<float>(slot + kFirstUserCode));
  w.text("NAME$", name);
  w.text("HLP$", help);
  // For the negative kinds this is a first value; when definition1 is given, GENTP is written
  // again below with the final type.
  w.number("GENTP", static_cast<float>(kind == -8 || kind == -10 ? 1 : kind == -9 ? 2 : kind));
  if (!words(definition3).empty()) {
    w.number("RULHT", nthListNumber(definition3, 1));
    w.number("RCOST", nthListNumber(definition3, 2));
    w.number("ROTARY", nthListNumber(definition3, 3));
    // The fourth number is a flag for the three rotary values after it. When it is 0 or missing
    // they are not stored at all, and matchRuleParameters relies on their absence.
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
      // The kind's own value comes first in the list: for WAVE, "0.5 1 2 0" stores WAVE 0.5,
      // BURNTP 1, WIDTH 2 and SLOT 0. The second list then fills NICKW and PCUT in that order.
      w.number(k->first, nthListNumber(definition1, 1));
      for (std::size_t i = 0; i < k->second.size(); ++i)
        w.number(k->second[i], nthListNumber(definition2, static_cast<int>(i) + 1));
      if (kind == -1) {
        bool run2 = false;
        bool width2 = false;
        const float r2 = nthListNumber(definition2, 6, &run2);
        const float w2 = nthListNumber(definition2, 7, &width2);
        // The second run and width are stored only as a pair. The found flags tell a given 0 from
        // a missing number, which would also read as 0.
        if (run2 && width2) {
          w.number("RUN2", r2);
          w.number("WIDTH2", w2);
        }
      }
      int finalType = k->generalType;
      // The second number of the second list is VSIDE: above 0 the type is 8, otherwise 2.
      if (kind == -9 || kind == -14) finalType = nthListNumber(definition2, 2) > 0.0f ? 8 : 2;
      if (kind == -10) {
        // The notch's sideways width: the board's calliper under the angle.
        float caliper = 0.0f;
        (void)getNumberVariable(ws, engineStatus().statusCode, "CAL", caliper);
        // Replaces the WIDTH stored from the first list. An angle of 45 with CAL 0.5 and a unit
        // scale of 1 gives about 0.5, and a third number below -0.005 makes it -0.5; that third
        // number itself is not stored.
        float width = std::tan(nthListNumber(definition2, 1) * kDegrees) * caliper * ws->unitScale;
        if (nthListNumber(definition2, 3) < -kPointTolerance) width = -width;
        w.number("WIDTH", width);
      }
      if (kind == -11) {
        w.text("WNAME$", windowName);
        // The pieces come from the design the type names.
        const CompositeLineTypeReader reader =
            workspace->services ? workspace->services->compositeLineType : nullptr;
        // Called once the group already holds its code, names and widths. The final GENTP is
        // written after it returns, so the 3 from the table is what stays.
        if (reader) reader(workspace, slot, windowName);
      }
      if (kind == -13) {
        // Overwrites the value just stored from the first list. The member has to exist all the
        // same, because its presence is how the kind is recognised on reading.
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
      // Stored only when positive; readLineTypeDefinition puts 0 in the sixth place when it is
      // missing, which leads to the same group when written again.
      if (land2 > 0.0f) w.number("LAND2", land2);
    }
    if (secondGiven) {
      w.number("BURNTP", nthListNumber(definition2, 1));
      w.number("SLOT", nthListNumber(definition2, 2));
    }
  }
  clearStatus(engineStatus());
  // The workspace's line types are emptied so that entries made from a replaced definition are not
  // used again.
  workspace->lineTypes.clear();
  return slot + kFirstUserCode;
}

}  // namespace engine

namespace engine {
namespace {

constexpr int kLastUserCode = 79;
constexpr std::size_t kListTextLimit = 132;

// A member of definition n; found false (and 0) when it is missing.
float memberNumber(VariableWorkspace* ws, int n, const char* member, bool* found = nullptr) {
  // The status is cleared after each lookup, so a missing optional member neither stops the
  // following lookups nor shows up as an error to the caller.
  float value = 0.0f;
  const bool ok = getNumberVariable(ws, engineStatus().statusCode, group(n) + member, value) == 1;
  clearStatus(engineStatus());
  if (found) *found = ok;
  return ok ? value : 0.0f;
}

bool hasMember(VariableWorkspace* ws, int n, const char* member) {
  bool found = false;
  (void)memberNumber(ws, n, member, &found);
  return found;
}

std::string memberText(VariableWorkspace* ws, int n, const char* member) {
  std::string value;
  if (getStringVariableStd(ws, engineStatus().statusCode, group(n) + member, value) != 1) value.clear();
  clearStatus(engineStatus());
  return value;
}

int typeCount(VariableWorkspace* ws, bool* found = nullptr) {
  float count = 0.0f;
  const bool ok = getNumberVariable(ws, engineStatus().statusCode, "TYPES.NTYPE", count) == 1;
  clearStatus(engineStatus());
  if (found) *found = ok;
  return ok ? static_cast<int>(std::lround(count)) : 0;
}

bool near(float a, float b) { return std::fabs(a - b) < kPointTolerance; }

// The kinds recognised by a member of their own, in the order tested.
constexpr int kMemberKinds[] = {-1, -2, -3, -4, -5, -6, -7, -8, -9, -10, -12, -13, -14};

// The rule values and the label (over the stored label's length).
bool matchRuleParameters(VariableWorkspace* ws, int n, const LineTypeDefinition& d) {
  // A missing member and a missing list number both read as 0, so a definition stored without rule
  // values matches an empty rules text.
  if (!near(memberNumber(ws, n, "RULHT"), nthListNumber(d.rules, 1)) ||
      !near(memberNumber(ws, n, "RCOST"), nthListNumber(d.rules, 2)) ||
      !near(memberNumber(ws, n, "ROTARY"), nthListNumber(d.rules, 3)))
    return false;
  // When all three rotary members are stored the flag in the list must be 1, and otherwise it must
  // be 0; a definition with rotary values thus never matches one without them.
  if (hasMember(ws, n, "NOMSPA") && hasMember(ws, n, "ACTSPA") && hasMember(ws, n, "CYLDIA")) {
    if (!near(nthListNumber(d.rules, 4), 1.0f) || !near(memberNumber(ws, n, "NOMSPA"), nthListNumber(d.rules, 5)) ||
        !near(memberNumber(ws, n, "ACTSPA"), nthListNumber(d.rules, 6)) ||
        !near(memberNumber(ws, n, "CYLDIA"), nthListNumber(d.rules, 7)))
      return false;
  } else if (!near(nthListNumber(d.rules, 4), 0.0f)) {
    return false;
  }
  // The stored label has to be the beginning of the given one: stored "AB" matches "ABC" but not
  // "A", and an empty stored label matches any.
  const std::string stored = memberText(ws, n, "LABEL$");
  return d.label.compare(0, stored.size(), stored) == 0 && d.label.size() >= stored.size();
}

bool sameDesign(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    // The letters are compared without regard to case. The cast is needed because toupper is
    // undefined for negative char values.
    if (std::toupper(static_cast<unsigned char>(a[i])) != std::toupper(static_cast<unsigned char>(b[i]))) return false;
  }
  return true;
}

}  // namespace

void appendNumberText(std::string& text, float value) {
  if (!text.empty()) text += ' ';
  char buffer[48];
  // Four decimals keep the rounding far below the 0.005 used in matching. The buffer holds even
  // the largest float, which takes 46 characters with sign and leading space.
  std::snprintf(buffer, sizeof buffer, " %7.4f", static_cast<double>(value));
  text += buffer;
  // A usual number takes 8 characters at first and 9 after that, so the seven rule values need 62;
  // the limit cuts only much longer lists or very large numbers.
  if (text.size() > kListTextLimit) text.resize(kListTextLimit);
}

bool findLineTypeIndex(EngineContext* workspace, std::string_view name, int code, bool byName, int& n) {
  n = 0;
  if (!workspace) return false;
  VariableWorkspace* ws = &workspace->variables.store;
  bool found = false;
  const int count = typeCount(ws, &found);
  // Without a stored count nothing is searched, and n stays 0.
  if (!found) return false;
  for (int i = 1; i <= count; ++i) {
    if (byName ? memberText(ws, i, "NAME$") == name
               : static_cast<int>(std::lround(memberNumber(ws, i, "TCODE"))) == code) {
      n = i;
      return true;
    }
  }
  return false;
}

std::string lineTypeNameByCode(EngineContext* workspace, int code) {
  int n = 0;
  if (!findLineTypeIndex(workspace, {}, code, false, n)) return {};
  return memberText(&workspace->variables.store, n, "NAME$");
}

int lineTypeIndexOfCode(EngineContext* workspace, int code) {
  if (!workspace) return 0;
  VariableWorkspace* ws = &workspace->variables.store;
  // Walks on until a definition has no TCODE instead of using NTYPE, so a gap in the numbering
  // ends the search even if later definitions exist.
  for (int n = 1;; ++n) {
    bool found = false;
    const float tcode = memberNumber(ws, n, "TCODE", &found);
    if (!found) return 0;
    if (static_cast<int>(std::lround(tcode)) == code) return n;
  }
}

int findFreeUserLineType(EngineContext* workspace) {
  std::vector<bool> used(kLastUserCode + 1, false);
  std::vector<std::string> reserved;
  if (workspace) {
    const std::string& text = workspace->reservedLineTypeNames;
    for (std::size_t start = 0; start <= text.size();) {
      // Names are separated by two backslashes, which the literal writes as four, and empty names
      // are skipped. After the last name end equals the text size, so start moves past it and the
      // loop ends.
      const std::size_t end = std::min(text.find("\\\\", start), text.size());
      if (end > start) reserved.push_back(text.substr(start, end - start));
      start = end + 2;
    }
  }
  if (workspace && workspace->root) {
    forEachItemBelow(workspace->root, [&](const Item* item) {
      // Only lines and beziers in the drawing mark a code as used. A code that is defined but
      // drawn nowhere still counts as free, unless its name is reserved.
      if ((item->kind == ItemKind::Line || item->kind == ItemKind::Bezier) && item->typeCode > kFirstUserCode &&
          item->typeCode <= kLastUserCode)
        used[static_cast<std::size_t>(item->typeCode)] = true;
    });
  }
  for (int code = kFirstUserCode + 1; code <= kLastUserCode; ++code) {
    if (used[static_cast<std::size_t>(code)]) continue;
    if (!reserved.empty()) {
      const std::string name = lineTypeNameByCode(workspace, code);
      if (!name.empty() && std::find(reserved.begin(), reserved.end(), name) != reserved.end()) continue;
    }
    return code;
  }
  // One past the last code, 80, means that no code is free.
  return kLastUserCode + 1;
}

int lineTypeCount(EngineContext* workspace) {
  return workspace ? typeCount(&workspace->variables.store) : 0;
}

std::string uniqueLineTypeName(EngineContext* workspace, std::string_view name) {
  std::string candidate(name);
  if (!workspace) return candidate;
  VariableWorkspace* ws = &workspace->variables.store;
  const int count = typeCount(ws);
  for (int suffix = 2;; ++suffix) {
    bool taken = false;
    for (int n = 1; n <= count && !taken; ++n) taken = memberText(ws, n, "NAME$") == candidate;
    if (!taken) return candidate;
    // The number is added to the name as given, not to the last candidate, so a taken "A" leads to
    // "A2" and then "A3". The search ends because only a finite number of names is stored.
    candidate = std::string(name) + std::to_string(suffix);
  }
}

void createLineTypeGroup(EngineContext* workspace, int n) {
  if (!workspace || n < 1) return;
  VariableWorkspace* ws = &workspace->variables.store;
  platform::StatusWord& status = engineStatus().statusCode;
  const std::string prefix = group(n);
  (void)defineVariable(ws, status, prefix);
  // UIVDEF is accepted and cleared, so calling this for an existing group does no harm; any other
  // status stays set for the caller. NTYPE is not changed here.
  if (status == status::UIVDEF) clearStatus(engineStatus());
  (void)defineVariable(ws, status, prefix + "TCODE");
  if (status == status::UIVDEF) clearStatus(engineStatus());
}

bool readLineTypeDefinition(EngineContext* workspace, int n, LineTypeDefinition& out) {
  // The name in out is an input as well: it must be saved before out is reset. A name that is
  // found overrides n, and one that is not found falls back to n when n is at least 1.
  const std::string given = out.name;
  out = LineTypeDefinition{};
  if (!workspace) return false;
  VariableWorkspace* ws = &workspace->variables.store;
  bool foundByName = false;
  if (!given.empty()) {
    int index = 0;
    foundByName = findLineTypeIndex(workspace, given, 0, true, index);
    if (foundByName) n = index;
    else if (n < 1) return false;
  }
  if (n < 1 || n > typeCount(ws)) return false;
  out.name = memberText(ws, n, "NAME$");
  out.help = memberText(ws, n, "HLP$");
  out.label = memberText(ws, n, "LABEL$");
  // The rule values, with the flag that says the rotary ones follow.
  appendNumberText(out.rules, memberNumber(ws, n, "RULHT"));
  appendNumberText(out.rules, memberNumber(ws, n, "RCOST"));
  appendNumberText(out.rules, memberNumber(ws, n, "ROTARY"));
  const bool rotary = hasMember(ws, n, "NOMSPA");
  appendNumberText(out.rules, rotary ? 1.0f : 0.0f);
  appendNumberText(out.rules, memberNumber(ws, n, "NOMSPA"));
  appendNumberText(out.rules, memberNumber(ws, n, "ACTSPA"));
  appendNumberText(out.rules, memberNumber(ws, n, "CYLDIA"));
  out.kind = static_cast<int>(std::lround(memberNumber(ws, n, "GENTP")));
  bool negative = false;
  for (int kind : kMemberKinds) {
    // The first kind whose own member exists wins, whatever GENTP says, since GENTP holds only a
    // general type that several kinds share.
    if (hasMember(ws, n, kindMembers(kind)->first)) {
      out.kind = kind;
      negative = true;
      break;
    }
  }
  // Kind -11 cannot be told by its own member, because LAND also belongs to zippers and to
  // cut-and-gap definitions. The design name decides instead, and only after the loop, as edge
  // bands store one too.
  if (!negative && !memberText(ws, n, "WNAME$").empty()) {
    out.kind = -11;
    negative = true;
  }
  if (!negative && hasMember(ws, n, "TACKBR")) {
    out.first = std::to_string(static_cast<int>(std::lround(memberNumber(ws, n, "TACKBR"))));
    return foundByName || given.empty();
  }
  if (negative) {
    const KindMembers* k = kindMembers(out.kind);
    // An edge band keeps no value of its own (EDGEBD is stored as 0).
    appendNumberText(out.first, out.kind == -13 ? 0.0f : memberNumber(ws, n, k->first));
    appendNumberText(out.first, memberNumber(ws, n, "BURNTP"));
    appendNumberText(out.first, memberNumber(ws, n, "WIDTH"));
    appendNumberText(out.first, memberNumber(ws, n, "SLOT"));
    if (out.kind == -12 || out.kind == -13) {
      char colour[16];
      std::snprintf(colour, sizeof colour, " %d", static_cast<int>(std::lround(memberNumber(ws, n, "COLOR"))));
      out.second = colour;
      if (out.kind == -13) out.design = memberText(ws, n, "WNAME$");
    } else {
      // Uses the same member order as the writing, so the text can be passed back as a second
      // list. Kinds without further members leave it empty.
      for (const char* member : k->second) appendNumberText(out.second, memberNumber(ws, n, member));
      if (out.kind == -1 && hasMember(ws, n, "RUN2") && hasMember(ws, n, "WIDTH2")) {
        appendNumberText(out.second, memberNumber(ws, n, "RUN2"));
        appendNumberText(out.second, memberNumber(ws, n, "WIDTH2"));
      }
      if (out.kind == -11) out.design = memberText(ws, n, "WNAME$");
    }
  } else if (out.kind != 19 && hasMember(ws, n, "CUT")) {
    for (const char* member : {"CUT", "GAP", "LAND", "GAPTP", "LANEND", "LAND2"})
      appendNumberText(out.first, memberNumber(ws, n, member));
    appendNumberText(out.second, memberNumber(ws, n, "BURNTP"));
    appendNumberText(out.second, memberNumber(ws, n, "SLOT"));
  }
  // Tells whether the definition was found by its name; one read by number fills out all the same
  // and returns false here.
  return foundByName;
}

bool matchLineTypeRecord(EngineContext* workspace, int n, const LineTypeDefinition& d) {
  // The workspace must not be null here; matchLineTypeDefinition checks it before its calls.
  VariableWorkspace* ws = &workspace->variables.store;
  if (!matchRuleParameters(ws, n, d)) return false;
  if (d.kind >= 0) {
    if (!near(memberNumber(ws, n, "BURNTP"), nthListNumber(d.second, 1)) ||
        !near(memberNumber(ws, n, "SLOT"), nthListNumber(d.second, 2)) ||
        static_cast<int>(std::lround(memberNumber(ws, n, "GENTP"))) != d.kind)
      return false;
    const char* const cut[] = {"CUT", "GAP", "LAND", "GAPTP", "LANEND"};
    bool all = true;
    for (const char* member : cut) all = all && hasMember(ws, n, member);
    // The cut values are compared only when all five are stored. Otherwise the rule values, label,
    // burn type, slot and general type decide alone.
    if (all) {
      for (int i = 0; i < 5; ++i) {
        if (!near(memberNumber(ws, n, cut[i]), nthListNumber(d.first, i + 1))) return false;
      }
    }
    return true;
  }
  const KindMembers* k = kindMembers(d.kind);
  if (!k) return false;
  if (!near(memberNumber(ws, n, "BURNTP"), nthListNumber(d.first, 2)) ||
      !near(memberNumber(ws, n, "WIDTH"), nthListNumber(d.first, 3)) ||
      !near(memberNumber(ws, n, "SLOT"), nthListNumber(d.first, 4)))
    return false;
  switch (d.kind) {
    case -8:
      return hasMember(ws, n, "SIDBEV");
    case -11:
      // A composite is identified by its design name, so its own LAND value is not compared.
      return sameDesign(memberText(ws, n, "WNAME$"), d.design);
    case -13:
      return hasMember(ws, n, "EDGEBD") && near(memberNumber(ws, n, "EDGEBD"), nthListNumber(d.first, 1)) &&
             sameDesign(memberText(ws, n, "WNAME$"), d.design) &&
             near(memberNumber(ws, n, "COLOR"), nthListNumber(d.second, 1));
    case -12:
      // The tear tape against the values it was written from.
      return hasMember(ws, n, "TEARTP") && near(memberNumber(ws, n, "TEARTP"), nthListNumber(d.first, 1)) &&
             near(memberNumber(ws, n, "COLOR"), nthListNumber(d.second, 1));
    default:
      break;
  }
  bool found = false;
  // The found flag matters when the given value is 0: a missing member also reads as 0 and would
  // otherwise match.
  if (!near(memberNumber(ws, n, k->first, &found), nthListNumber(d.first, 1)) || !found) return false;
  // ZIPPER and EPERF compare all their further values, the others the first.
  const std::size_t compared = d.kind == -1 || d.kind == -6 ? k->second.size() : std::min<std::size_t>(1, k->second.size());
  for (std::size_t i = 0; i < compared; ++i) {
    if (!near(memberNumber(ws, n, k->second[i]), nthListNumber(d.second, static_cast<int>(i) + 1))) return false;
  }
  if (d.kind == -9 || d.kind == -10 || d.kind == -14) {
    // The loop above has compared only VANGLE for these notch kinds, so the side is checked here;
    // without it two notches that differ only in VSIDE would match.
    if (!near(memberNumber(ws, n, "VSIDE"), nthListNumber(d.second, 2))) return false;
  }
  return true;
}

int matchLineTypeDefinition(EngineContext* workspace, bool newCode, const LineTypeDefinition& definition,
                            const LineTypeSelection& selection) {
  if (!workspace) return kFirstUserCode + 1;
  // Asking for a new code skips all matching. Otherwise the order is an equal stored definition,
  // then one the selection holds completely, then the next number after the stored ones.
  if (newCode) return findFreeUserLineType(workspace);
  VariableWorkspace* ws = &workspace->variables.store;
  const int count = typeCount(ws);
  auto failed = [] {
    if (engineStatus().statusCode.isBlank()) return false;
    clearStatus(engineStatus());
    return true;
  };
  for (int n = 1; n <= count; ++n) {
    if (matchLineTypeRecord(workspace, n, definition)) {
      const int code = static_cast<int>(std::lround(memberNumber(ws, n, "TCODE")));
      return failed() ? kFirstUserCode + 1 : code;
    }
  }
  if (failed()) return kFirstUserCode + 1;
  // A definition whose every item the selection holds may be taken over.
  if (selection.holdsAllOf) {
    // Gives the definition's code when the selection holds all its items, and 0 when it does not
    // or when n is out of range; 0 is free for this because user codes start at 41.
    auto selected = [&](int n) {
      if (n < 1 || n > count) return 0;
      const int code = static_cast<int>(std::lround(memberNumber(ws, n, "TCODE")));
      return selection.holdsAllOf(static_cast<int16_t>(code)) ? code : 0;
    };
    int code = 0;
    // A given index is tried alone: if the selection does not hold all of that definition's items,
    // no other definition is taken instead.
    if (selection.index > 0) code = selected(selection.index);
    for (int n = 1; selection.index <= 0 && n <= count && code == 0; ++n) code = selected(n);
    if (failed()) return kFirstUserCode + 1;
    if (code != 0) return code;
  }
  // The code that the next slot would get: with 3 definitions this is 44, matching slot 4 in
  // defineUserLineType. With 39 stored it is 80, past the last user code.
  return count + kFirstUserCode + 1;
}

}  // namespace engine
