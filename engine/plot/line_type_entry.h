#pragma once
// The record of one line type a workspace defines: its kind and the measures
// its pattern is drawn with. The table of them is in engine/drawing/line_types.
#include <array>
#include <cstdint>
#include <string>
#include <utility>

namespace engine {

struct Item;

// An item list owned by its holder: copies are deep, the list is freed with
// its holder. The pattern prototype of a line type is one.
class PatternList {
 public:
  PatternList() = default;
  PatternList(const PatternList& other);
  PatternList(PatternList&& other) noexcept : head_(other.head_) { other.head_ = nullptr; }
  PatternList& operator=(PatternList other) noexcept {
    std::swap(head_, other.head_);
    return *this;
  }
  ~PatternList();
  Item* head() const { return head_; }
  // The list's first item slot, for the item-list functions that append,
  // unlink or free.
  Item** slot() { return &head_; }
  bool empty() const { return head_ == nullptr; }
  void clear();

 private:
  Item* head_ = nullptr;
};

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
  // One repeat of the pattern as line and arc items in the line's own frame
  // (x along the line from 0, the line on y = 0, positive y to the left);
  // empty for kinds drawn without one.
  PatternList pattern;
};

}  // namespace engine
