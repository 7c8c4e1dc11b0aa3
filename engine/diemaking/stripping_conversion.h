#pragma once
// Older files drew stripping tools (the sections under ":FSTRIP", ":MSTRIP",
// ":GUILL", ":DIE" and ":FINGERS") with line types that the current engine
// replaces. strippingConversionFor chooses, from a section's path and an
// item's line type, what a section's items convert to: the first matching
// rule wins.
#include <cstdint>
#include <string_view>

namespace engine {

// Which pointage a rule takes from its section's items.
inline constexpr int kNoPointage = 0;
inline constexpr int kOuterPointage = 1;
inline constexpr int kInnerPointage = 2;
// oldType when a rule converts the item's own line type.
inline constexpr int16_t kOwnLineType = -1;

struct StrippingConversion {
  bool convert = false;      // false: the item is not converted
  bool skipSection = false;  // the section is not walked at all
  int16_t newType = 0;
  int16_t oldType = kOwnLineType;
  float offset = 0.0f;       // sideways offset of the converted chains
  bool asSections = false;   // each chain becomes a section of its own
  int pointage = kNoPointage;
};

// Whether an item of the line type is looked at by the conversion.
bool isConvertibleStrippingType(int lineType);

// The conversion of an item of lineType in the section at path (from ":",
// case ignored) whose section class is sectionClass; h is half the rule
// width in millimetres (the item's pointage times 0.1778).
StrippingConversion strippingConversionFor(std::string_view path, int lineType, int sectionClass, float h);

}  // namespace engine

namespace engine {

struct EngineContext;
struct ItemTreeNode;

// The two levels of conversion: files of the oldest format (3) also move
// the stripping offset variables; files up to version 100.12 (5) do not.
inline constexpr int kStrippingLevelOldest = 3;
inline constexpr int kStrippingLevelOlder = 5;

// Converts the stripping sections of the workspace's design: the sections
// are walked from the root (a section under a converted one is not walked),
// the first item whose rule matches chooses its section's conversion, and
// after the walk each chosen section is converted. Nothing without a ":L1"
// section (the status is then blank). True when a section was converted.
bool convertStrippingSections(EngineContext* workspace, int level);

// Converts the lines, arcs and Beziers of one section of oldType to newType.
// With offset 0 the types change in place. Otherwise consecutive items of
// one kind and type form chains: a chain of the old type becomes its copy
// moved sideways by offset, a chain of type 18 takes the family type of the
// new type, other chains stay; the chains are numbered into the emptied
// section afresh or, asSections, each into a section "H1", "H2"... of its
// own (class 1000).
void convertSectionLineType(EngineContext* workspace, ItemTreeNode* section, int oldType, int newType, float offset,
                            bool asSections);

// The type a chain of type 18 takes in a section converted to newType.
int strippingLineTypeFamily(int newType);

}  // namespace engine
