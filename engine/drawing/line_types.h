#pragma once
// Line types: the class table of the built-in codes 0..272 and the table of a
// workspace's own line types, loaded from its "TYPES" variables.
//
// A workspace defines line type n (1..39) in the variable group "TYPES.TPn."
// and counts them in "TYPES.NTYPE"; definitions made by the engine have code
// 40 + n. The workspace keeps the loaded entries (EngineContext::lineTypes),
// last definition first; a lookup of a code that is not there reloads them.
//
// Pattern prototypes (one repeat of a patterned line as geometry) are not
// built here yet: entries carry their measures but no prototype.
#include <array>
#include <cstdint>
#include <string>

namespace engine {

struct EngineContext;
struct Item;

enum class LineTypeKind : int32_t {
  Incomplete = 0,  // the members do not complete the kind they select
  CutAndGap = 1,
  Composite = 2,
  Zipper = 3,
  Wave = 4,
  Zigzag = 5,
  SRule = 6,
  StaggeredPerf = 7,  // SPERF
  SlantedPerf = 8,    // EPERF
  Scallop = 9,
  TackBridge = 11,
  SideBevel = 12,
  Plain = 13,
  VNotch = 14,
  TearTape = 15,
  EdgeBand = 16,
  Recomp = 17,
};

constexpr int kBuiltinLineTypeCount = 273;  // codes 0..272
constexpr int kLineTypeNameLength = 80;
constexpr int16_t kUnmatchedLineTypeCode = -99;

// One line type of a workspace. The value fields mean per kind:
//   cut-and-gap: A CUT, B GAP, C halves GAPTP and LANEND, D LAND2
//   composite:   A LANDL
//   zipper:      A BASE, B RUN, C OFFSET, D RUN2, E WIDTH2
//   wave:        D NICKW, E flag PCUT > 0          zigzag: D NICKW
//   S-rule:      C SLEN                             SPERF: A CUTLEN
//   EPERF:       A CUTLEN, B OFFSET                 tack bridge: A TACKL, B TACKR
//   V-notch:     A VANGLE (absolute), B HNOTCH, C largest absolute width,
//                D halves HNOTCH present and VANGLE negative, E flag VSIDE > 0.5
//   tear tape, edge band: A CUTLEN, B whole COLOR
//   RECOMP:      A VANGLE, C largest absolute width, D second half VANGLE
//                negative, E flag VSIDE > 0.5
struct LineTypeEntry {
  std::string name;  // at most 80 characters
  int16_t code = 0;  // 0..99, or -99 (matches no item)
  int16_t baseType = 0;
  int16_t rotary = 0;
  float land = 0.0f;
  float blend = 0.0f;
  float width = 0.0f;
  float repeatLength = 0.0f;
  float patternLength = 0.0f;
  int16_t burnType = 0;
  float slot = 0.0f;
  float ruleHeight = 0.0f;
  LineTypeKind kind = LineTypeKind::CutAndGap;
  float valueA = 0.0f;
  float valueB = 0.0f;
  int32_t valueBWhole = 0;
  float valueC = 0.0f;
  std::array<int16_t, 2> valueCHalves{};
  float valueD = 0.0f;
  std::array<int16_t, 2> valueDHalves{};
  float valueE = 0.0f;
  int16_t valueEFlag = 0;
};

// Class 0..8 of a built-in code 0..272; 0 outside.
int builtinLineTypeAttr(int code);
// Fills the class table; the table is also filled on first use.
void initLineTypeClasses();
// Generic type of a bevel code 267..270 (2, 1, 8, 1); other codes themselves.
int16_t baseLineType(int16_t code);

// Rebuilds the workspace's entries from its variables; pointers to entries
// obtained before are invalid afterwards.
void loadLineTypeTable(EngineContext* workspace);
// The entry of the code, loading the table once when it is not there; null
// for a null workspace or an unknown code.
const LineTypeEntry* findLineType(EngineContext* workspace, int code);
// Empties the workspace's line-type entries and its font list.
void freeTypeTables(EngineContext* workspace);
// Creates the group "TYPES" and "TYPES.NTYPE" (0) when missing; an existing
// count is kept. Leaves the status blank.
void ensureTypesGroup(EngineContext* workspace);
// Whether the workspace has the variable group "TYPES".
bool hasTypesGroup(EngineContext* workspace);

// Sideways offset the item's line type puts on a line for the value x (scaled
// by the workspace's unit scale); 0 for a null item.
float lineTypeOffset(EngineContext* workspace, float x, const Item* item);
// Thickness of the rule that cuts the item: the slot of a burnt user type,
// else from the item's pointage.
float itemRuleThickness(EngineContext* workspace, const Item* item);
// Lines and Beziers of the bevel cut types 268 and 270 or of a V-notch type
// with HNOTCH.
bool isBevelCutItem(EngineContext* workspace, const Item* item);
// Bevel angle codes 0..248 <-> degrees -62..62 in half degrees.
int bevelAngleToCode(float degrees);
float bevelCodeToAngle(int code);

}  // namespace engine
