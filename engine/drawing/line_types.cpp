/*
 * Answers what a line type code means, from two sources: a file-wide class table for the built-in
 * codes and the entries a workspace defines in its TYPES variables. Loading walks the numbered
 * definitions, tries each as cut-and-gap, then as zipper, then as one of the marker-named kinds,
 * has the prototype built and puts the entry at the front of the workspace's list. Lookups search
 * that list and reload it on a miss, so an entry pointer is good only until the next load. The
 * offset and thickness queries go through the same lookup and fall back on the item's pointage
 * when no entry decides.
 */
#include "engine/drawing/line_types.h"

#include <cmath>
#include <cstdio>
#include <string_view>
#include <utility>

#include "engine/base/engine_status.h"
#include "engine/base/item.h"
#include "engine/base/tolerances.h"
#include "engine/context/workspace.h"
#include "engine/drawing/line_type_patterns.h"
#include "engine/variables/variable_access.h"

namespace engine {

namespace {

// Both ends are inclusive: {1, 41, 79} covers 41 and 79 too.
struct ClassRun {
  uint8_t lineClass;
  int16_t low;
  int16_t high;
};

// Classes of the built-in codes; every code not listed is class 0.
constexpr ClassRun kBuiltinClasses[] = {
    {1, 1, 9},     {1, 13, 13},   {1, 15, 15},   {1, 16, 16},   {1, 19, 19},   {1, 41, 79},   {1, 93, 93},
    {1, 94, 94},   {1, 96, 96},   {1, 186, 186}, {1, 218, 218}, {1, 223, 223}, {1, 224, 224}, {1, 251, 256},
    {1, 261, 261}, {1, 267, 270}, {2, 12, 12},   {2, 173, 173}, {2, 179, 179}, {2, 194, 194}, {2, 202, 202},
    {2, 230, 230}, {2, 234, 234}, {2, 238, 238}, {3, 171, 171}, {3, 172, 172}, {3, 176, 176}, {3, 177, 177},
    {3, 180, 182}, {3, 185, 185}, {3, 187, 187}, {3, 191, 191}, {3, 192, 192}, {3, 196, 196}, {3, 199, 199},
    {3, 200, 200}, {3, 216, 216}, {3, 217, 217}, {3, 228, 228}, {3, 229, 229}, {3, 232, 232}, {3, 233, 233},
    {3, 236, 236}, {3, 237, 237}, {4, 170, 170}, {4, 174, 174}, {4, 175, 175}, {4, 183, 183}, {4, 184, 184},
    {4, 195, 195}, {4, 198, 198}, {4, 220, 220}, {4, 221, 221}, {4, 227, 227}, {4, 231, 231}, {4, 235, 235},
    {5, 18, 18},   {5, 178, 178}, {5, 193, 193}, {5, 197, 197}, {5, 201, 201}, {5, 222, 222}, {6, 100, 113},
    {7, 120, 138}, {7, 225, 225}, {7, 226, 226}, {7, 265, 265}, {7, 266, 266}, {8, 140, 169},
};

// Until it is filled it reads as class 0 for every code, so reads go through builtinLineTypeAttr,
// which fills it first.
std::array<uint8_t, kBuiltinLineTypeCount> gClassTable{};
bool gClassTableFilled = false;

// Reads of one definition's members, "TYPES.TPn.MEMBER".
class DefinitionReader {
 public:
  DefinitionReader(EngineContext* workspace, int n) : ws_(&workspace->variables.store) {
    std::snprintf(prefix_, sizeof prefix_, "TYPES.TP%d.", n);
  }
  // Whether the member exists; value 0 when it does not.
  bool number(std::string_view member, float& value) {
    return getNumberVariable(ws_, status_, name(member), value) == 1;
  }
  float number(std::string_view member) {
    float value = 0.0f;
    number(member, value);
    return value;
  }
  bool has(std::string_view member) {
    float value = 0.0f;
    return number(member, value);
  }
  int16_t rounded(std::string_view member) { return int16_t(std::lround(number(member))); }
  bool text(std::string_view member, std::string& out) {
    return getStringVariableStd(ws_, status_, name(member), out) == 1;
  }
  // Changes the workspace's own variable, so the next load reads the new value.
  void write(std::string_view member, float value) {
    setNumberVariable(ws_, status_, name(member), value);
  }

 private:
  std::string name(std::string_view member) const { return std::string(prefix_).append(member); }
  VariableWorkspace* ws_;
  platform::StatusWord status_;  // what the reads report; a failed one reads as missing
  char prefix_[32];
};

// Cut-and-gap definition (GENTP, NAME$ and CUT present); false when the
// definition goes on as another kind.
bool loadCutAndGap(DefinitionReader& d, LineTypeEntry& e) {
  float gentp = 0.0f;
  if (!d.number("GENTP", gentp)) return false;
  e.rotary = d.rounded("ROTARY");
  std::string name;
  if (!d.text("NAME$", name)) return false;
  if (name.size() > size_t(kLineTypeNameLength)) name.resize(kLineTypeNameLength);
  e.name = name;
  e.ruleHeight = d.number("RULHT");
  if (!d.number("CUT", e.valueA)) return false;
  // baseType is already swapped by loadDefinition, so 4 here means a stored GENTP of 15.
  if (e.baseType == 4) {
    // A partial cut and crease with a real cut is a glue-assist partial cut.
    if (e.valueA <= kPointTolerance) return false;
    e.baseType = 7;
    // Stored back so that the variable agrees with the entry; a later load then reads 7 and skips
    // this branch.
    d.write("GENTP", 7.0f);
  }
  e.valueCHalves = {d.rounded("GAPTP"), d.rounded("LANEND")};
  e.burnType = d.rounded("BURNTP");
  const bool hasGap = d.number("GAP", e.valueB);
  const bool hasLand = d.number("LAND", e.land);
  e.valueD = d.number("LAND2");
  // CUT 3 with GAP 2 repeats every 5. Without GAP or LAND the definition still counts as
  // cut-and-gap, so no other loader tries it, but it gets no prototype.
  if (hasGap && hasLand)
    e.repeatLength = e.valueA + e.valueB;
  else
    e.kind = LineTypeKind::Incomplete;
  e.slot = d.number("SLOT");
  return true;
}

// Zipper definition; false when ZIPPER is absent.
bool loadZipper(DefinitionReader& d, LineTypeEntry& e) {
  // Set before ZIPPER is known to exist; that is harmless because loadPatternKinds sets the kind
  // again on each of its paths. The slot read next is kept for those kinds.
  e.kind = LineTypeKind::Zipper;
  e.slot = d.number("SLOT");
  if (!d.number("ZIPPER", e.repeatLength)) return false;
  bool complete = d.number("BASE", e.valueA);
  // The read stands left of && so that it runs even after an earlier member was missing; the other
  // way round, the remaining fields would stay unread.
  complete = d.number("RUN", e.valueB) && complete;
  complete = d.number("LAND", e.land) && complete;
  complete = d.number("WIDTH", e.width) && complete;
  float burn = 0.0f;
  complete = d.number("BURNTP", burn) && complete;
  e.burnType = int16_t(std::lround(burn));
  if (!complete) e.kind = LineTypeKind::Incomplete;
  // These four are optional: a missing one reads as 0 and does not make the zipper incomplete.
  d.number("BLEND", e.blend);
  d.number("OFFSET", e.valueC);
  d.number("RUN2", e.valueD);
  d.number("WIDTH2", e.valueE);
  return true;
}

// The last loader, which takes whatever is left. The first marker found in table order decides the
// kind, and its value in v becomes the repeat length; without a marker the notch members are
// tried, then MPERF with WNAME$, and what remains is Plain.
void loadPatternKinds(DefinitionReader& d, LineTypeEntry& e) {
  static constexpr std::pair<const char*, LineTypeKind> kMarkers[] = {
      {"WAVE", LineTypeKind::Wave},         {"ZIGZAG", LineTypeKind::Zigzag},
      {"SRULE", LineTypeKind::SRule},       {"SPERF", LineTypeKind::StaggeredPerf},
      {"EPERF", LineTypeKind::SlantedPerf}, {"SCALOP", LineTypeKind::Scallop},
      {"TACKBR", LineTypeKind::TackBridge}, {"SIDBEV", LineTypeKind::SideBevel},
      {"TEARTP", LineTypeKind::TearTape},   {"EDGEBD", LineTypeKind::EdgeBand},
  };
  float v = 0.0f;
  bool marked = false;
  for (auto [member, kind] : kMarkers) {
    if (d.number(member, v)) {
      e.kind = kind;
      marked = true;
      break;
    }
  }
  if (marked) {
    if (e.kind == LineTypeKind::SideBevel || e.kind == LineTypeKind::TearTape ||
        e.kind == LineTypeKind::EdgeBand) {
      e.width = d.number("WIDTH");
      // v is copied into repeatLength further down, so it must be 100 as well, or the marker's own
      // value would replace the fixed length.
      v = 100.0f;
      e.repeatLength = e.patternLength = 100.0f;
      if (e.kind != LineTypeKind::SideBevel) e.valueBWhole = int32_t(d.number("COLOR"));
    }
  } else {
    e.valueD = 0.0f;
    e.valueE = 0.0f;
    const bool vnotch = d.has("VNOTCH");
    const bool hnotch = d.number("HNOTCH", e.valueB);
    e.valueDHalves[0] = hnotch ? 1 : 0;
    const bool recomp = d.number("RECOMP", e.valueA);
    if (vnotch || hnotch || recomp) {
      // A notch member wins over RECOMP when both exist. RECOMP counts by its presence only, since
      // its value in valueA is replaced by the angle.
      e.kind = (vnotch || hnotch) ? LineTypeKind::VNotch : LineTypeKind::Recomp;
      const float angle = d.number("VANGLE");
      // Size and sign are kept apart: VANGLE -30 gives valueA 30 and valueDHalves[1] 1.
      e.valueA = std::fabs(angle);
      e.valueDHalves[1] = angle < 0.0f ? 1 : 0;
      if (d.number("VSIDE") > 0.5f) e.valueEFlag = 1;
      v = 100.0f;
      e.repeatLength = e.patternLength = 100.0f;
    } else {
      float mperf = 0.0f;
      const bool hasMperf = d.number("MPERF", mperf);
      std::string design;
      if (hasMperf && d.text("WNAME$", design)) {
        e.kind = LineTypeKind::Composite;
      } else {
        // MPERF without WNAME$ also ends here, and its value still becomes the repeat length.
        e.kind = LineTypeKind::Plain;
      }
      v = mperf;
    }
  }

  // These three kinds need no WIDTH and start at 0; for the others a missing WIDTH makes the entry
  // incomplete and ends the load before burn type and repeat length are set.
  const bool offsetKind =
      e.kind == LineTypeKind::Plain || e.kind == LineTypeKind::VNotch || e.kind == LineTypeKind::Recomp;
  if (!offsetKind) {
    float width = 0.0f;
    if (!d.number("WIDTH", width)) {
      e.kind = LineTypeKind::Incomplete;
      return;
    }
    e.width = width;
  } else {
    e.width = 0.0f;
  }
  e.burnType = e.kind == LineTypeKind::TackBridge ? 0 : d.rounded("BURNTP");
  e.repeatLength = v;

  switch (e.kind) {
    case LineTypeKind::Composite:
      e.valueA = d.number("LANDL");
      e.land = d.number("LAND");
      break;
    case LineTypeKind::Wave:
      e.valueD = d.number("NICKW");
      e.valueEFlag = d.number("PCUT") > 0.0f ? 1 : 0;
      break;
    case LineTypeKind::Zigzag:
      e.blend = d.number("BLEND");
      e.valueD = d.number("NICKW");
      break;
    case LineTypeKind::SRule:
      e.valueC = d.number("SLEN");
      break;
    case LineTypeKind::Scallop:
      e.blend = d.number("BLEND");
      break;
    case LineTypeKind::TackBridge:
      e.valueA = d.number("TACKL");
      e.valueB = d.number("TACKR");
      break;
    case LineTypeKind::StaggeredPerf:
    case LineTypeKind::SlantedPerf:
    case LineTypeKind::TearTape:
    case LineTypeKind::EdgeBand:
      // OFFSET is read only when CUTLEN exists, and not for the staggered perforation.
      if (d.number("CUTLEN", e.valueA) && e.kind != LineTypeKind::StaggeredPerf)
        e.valueB = d.number("OFFSET");
      break;
    default:
      break;
  }
}

LineTypeEntry loadDefinition(DefinitionReader& d, float tcode) {
  LineTypeEntry e;
  e.kind = LineTypeKind::CutAndGap;
  const int code = int(tcode);
  // The fraction is cut off, so 41.7 loads as 41; anything outside 0..99 gets the shared unmatched
  // code.
  e.code = code >= 0 && code <= 99 ? int16_t(code) : kUnmatchedLineTypeCode;
  e.baseType = d.rounded("GENTP");
  // GENTP and baseType number these two types the other way round: 4 is held as 15 and 15 as 4.
  // The swap must come before loadCutAndGap, which tests the swapped value.
  if (e.baseType == 4)
    e.baseType = 15;
  else if (e.baseType == 15)
    e.baseType = 4;
  if (loadCutAndGap(d, e)) return e;
  if (loadZipper(d, e)) return e;
  loadPatternKinds(d, e);
  return e;
}

// The first match wins. As the list runs from the last definition to the first, the later of two
// definitions with the same code is the one found.
const LineTypeEntry* searchLineType(const EngineContext* workspace, int code) {
  for (const LineTypeEntry& e : workspace->lineTypes)
    if (e.code == code) return &e;
  return nullptr;
}

}  // namespace

// Runs are written without a bounds check, so each high must stay below kBuiltinLineTypeCount.
// Where runs overlap, the later one in the table wins.
void initLineTypeClasses() {
  gClassTable.fill(0);
  for (const ClassRun& run : kBuiltinClasses)
    for (int code = run.low; code <= run.high; ++code) gClassTable[size_t(code)] = run.lineClass;
  gClassTableFilled = true;
}

int builtinLineTypeAttr(int code) {
  if (code < 0 || code >= kBuiltinLineTypeCount) return 0;
  if (!gClassTableFilled) initLineTypeClasses();
  return gClassTable[size_t(code)];
}

int lineTypeCategory(int code) {
  const int attr = builtinLineTypeAttr(code);
  if (attr == 1) return 1;
  if (attr >= 2 && attr <= 4) return 2;
  return attr == 8 ? 3 : 0;
}

// Overlaps with lineTypeCategory: code 170 (class 4) gives 2 in both, while code 12 (class 2)
// gives 2 there and 0 here.
int lineTypeGapCategory(int code) {
  const int attr = builtinLineTypeAttr(code);
  return attr == 0 || attr == 3 || attr == 4 ? 2 : 0;
}

int16_t baseLineType(int16_t code) {
  switch (code) {
    case 267:
      return 2;
    case 269:
      return 8;
    case 268:
    case 270:
      return 1;
    default:
      return code;
  }
}

void loadLineTypeTable(EngineContext* workspace) {
  if (!workspace) return;
  workspace->lineTypes.clear();
  VariableWorkspace* ws = &workspace->variables.store;
  platform::StatusWord status;
  float count = 0.0f;
  getNumberVariable(ws, status, "TYPES.NTYPE", count);
  // A missing, NaN or out-of-range count gives 0 and leaves the table empty; 2.9 loads two
  // definitions. The range test also keeps the conversion to int defined.
  const int n = count >= 1.0f && count < 32768.0f ? int(count) : 0;
  for (int i = 1; i <= n; ++i) {
    DefinitionReader d(workspace, i);
    float tcode = 0.0f;
    // A gap in the numbering skips just that definition; the ones after it still load.
    if (!d.number("TCODE", tcode)) continue;
    LineTypeEntry entry = loadDefinition(d, tcode);
    // Incomplete entries go into the table too, without a prototype, so their code is still found.
    if (entry.kind != LineTypeKind::Incomplete) buildLineTypePattern(workspace, i, entry);
    workspace->lineTypes.insert(workspace->lineTypes.begin(), std::move(entry));
  }
}

// Every miss rebuilds the whole table, also for a code that was missing the last time. Don't hold
// an entry pointer across another lookup: if that one misses, the pointer dangles.
const LineTypeEntry* findLineType(EngineContext* workspace, int code) {
  if (!workspace) return nullptr;
  if (const LineTypeEntry* e = searchLineType(workspace, code)) return e;
  loadLineTypeTable(workspace);
  return searchLineType(workspace, code);
}

void freeTypeTables(EngineContext* workspace) {
  if (!workspace) return;
  workspace->lineTypes.clear();
  freeFontTable(workspace->fonts);
}

void ensureTypesGroup(EngineContext* workspace, platform::StatusWord& status) {
  if (!workspace) return;
  VariableWorkspace* ws = &workspace->variables.store;
  defineVariable(ws, status, "TYPES.");
  // Only a count defined by this call is set to 0, so calling again does not wipe the number of
  // definitions.
  if (defineVariable(ws, status, "TYPES.NTYPE") == 1) setNumberVariable(ws, status, "TYPES.NTYPE", 0.0f);
  status.clear();
}

bool hasTypesGroup(EngineContext* workspace) {
  return workspace && isVariableDefined(&workspace->variables.store, engineStatus().statusCode, "TYPES.");
}

int bevelAngleToCode(float degrees) {
  // Half-degree steps from -62: 0 degrees is 124 and 45 degrees is 214. Angles between steps
  // round, so 45.25 becomes 215 and comes back as 45.5.
  const long code = std::lround((double(degrees) + 62.0) * 2.0);
  return int(code < 0 ? 0 : code > 248 ? 248 : code);
}

float bevelCodeToAngle(int code) {
  if (code < 0) return -62.0f;
  if (code > 248) return 62.0f;
  return float(code) * 0.5f - 62.0f;
}

namespace {
int16_t itemPointage(const Item* item) {
  if (const LineItem* line = asLine(item)) return line->pointage;
  if (const BezierItem* z = asBezier(item)) return z->pointage;
  return 0;
}
}  // namespace

float lineTypeOffset(EngineContext* workspace, float x, const Item* item) {
  if (!item) return 0.0f;
  // Without a workspace x stays unscaled and the lookup finds nothing, yet the bevel codes below
  // still get their offset.
  if (workspace) x *= workspaceUnitScale(workspace->variables.store);
  const LineTypeEntry* e = findLineType(workspace, item->typeCode);
  constexpr double kDegree = 3.14159265358979323846 / 180.0;
  if (!e) {
    if (item->typeCode < 267 || item->typeCode > 270) return 0.0f;
    // For the bevel codes the pointage holds the angle code, mapped as in bevelCodeToAngle: 124 is
    // 0 degrees and no offset, 214 is 45 degrees and gives -x.
    int c = itemPointage(item);
    c = c < 0 ? 0 : c > 248 ? 248 : c;
    const double a = (c * 0.5 - 62.0) * kDegree;
    return float(-(std::tan(a) * x));
  }
  if (e->kind == LineTypeKind::VNotch) {
    // The angle gives the size and the sign of the width the side: at 45 degrees and x = 2 the
    // result is 2, or -2 for a negative width.
    const float offset = float(std::fabs(std::tan(e->valueA * kDegree) * x));
    return e->width < 0.0f ? -offset : offset;
  }
  // x times half pi over one minus the angle in radians: an angle of 0 gives about 1.57 x, 30
  // degrees about 3.30 x.
  if (e->kind == LineTypeKind::Recomp) return x * 1.5707964f / (1.0f - e->valueA * 0.01745329f);
  return 0.0f;
}

float itemRuleThickness(EngineContext* workspace, const Item* item) {
  if (!item) return 0.0f;
  if (item->typeCode >= 41 && item->typeCode <= 79) {
    const LineTypeEntry* e = findLineType(workspace, item->typeCode);
    const int kind = e ? int(e->kind) : 0;
    // Compares the kind by its number, so reordering LineTypeKind changes which kinds use their
    // slot. A slot below the tolerance counts as not given.
    if (e && e->burnType == 1 && (kind < 3 || kind > 9) && e->slot >= kPointTolerance) return e->slot;
  }
  const int16_t pointage = itemPointage(item);
  // Pointage 2 gives 0.7112; 255 is a special value that stands for one and a half points, not 255
  // of them.
  return pointage == 255 ? 0.5334f : float(pointage) * 0.3556f;
}

bool isBevelCutItem(EngineContext* workspace, const Item* item) {
  if (!workspace || !(asLine(item) || asBezier(item))) return false;
  if (item->typeCode == 268 || item->typeCode == 270) return true;
  const LineTypeEntry* e = findLineType(workspace, item->typeCode);
  // valueDHalves[0] is the HNOTCH flag set in loadPatternKinds.
  return e && e->kind == LineTypeKind::VNotch && e->valueDHalves[0] != 0;
}

}  // namespace engine
