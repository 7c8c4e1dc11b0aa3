#pragma once
// The small settings groups the application reads when it applies the
// start-up defaults: the recent-file count, the snap options, the mouse
// buttons' actions, the rectangle-from-line crease, the distribute-to-layers
// choices and the screen colour. Each is built alone (no parent, empty key),
// loaded with the origin kind "shared, then user" and read by position.
#include <cstdint>

#include "defaults/defaults_tree.h"
#include "defaults/property_groups.h"

namespace defaults {

inline constexpr std::int32_t kStrMRUFileList = 23994;
inline constexpr std::int32_t kStrSnapOptions = 22580;
inline constexpr std::int32_t kStrMouseSettings = 20557;
inline constexpr std::int32_t kStrRectFromLineOptions = 25278;
inline constexpr std::int32_t kStrDistributeToLayers = 18502;
inline constexpr std::int32_t kStrScreenColor = 22579;

// The value of a group's child at a position (from 0): an integer, a
// boolean (0 or 1) or a float; 0 when the position holds no number.
std::int32_t IntAt(const CDefaultContainer& group, size_t index);
bool BoolAt(const CDefaultContainer& group, size_t index);
float FloatAt(const CDefaultContainer& group, size_t index);

// "MRU File List": "MRUFileListSize" (4).
class CMRUFileList : public CDefaultData {
 public:
  explicit CMRUFileList(CDefaultContainer* parent = nullptr, const WText& key = {});
};

// Positions (from 0) of the snap rows the application and the tools read.
namespace snap_rows {
inline constexpr size_t kSnapTolerance = 0, kUseSnap = 8, kSnapEndPoint = 11, kSnapIntersect = 12, kSnapFreeCoord = 13,
                        kSnapMiddlePoint = 14, kAutoExtend = 17, kDraftAssist = 18, kAutoHorizVert = 23,
                        kSnapAnnPos = 26;
}

// "Snap Options": the 27 rows from "SnapTolerance" to "SnapAnnPos". The
// tools build it fresh (no container, empty name) where they need the
// tolerance or a switch, so its values are its built-in ones.
class CStartupSnapOptions : public CDefaultData {
 public:
  explicit CStartupSnapOptions(CDefaultContainer* parent = nullptr, const WText& key = {});

  // The snap tolerance in pixels (never below 0).
  std::int32_t SnapTolerance() const;
  bool UseSnap() const;
  bool AutoExtend() const;
};

// "Mouse Setting": the eleven button actions, "MBUpOption" to "RBMove3DOption".
class CMouseSetting : public CDefaultData {
 public:
  explicit CMouseSetting(CDefaultContainer* parent = nullptr, const WText& key = {});
};

// "Rectangle From Line Options": "UseCreaseType" (false), "CreaseType" (2).
class CRectFLToolOptions : public CDefaultData {
 public:
  explicit CRectFLToolOptions(CDefaultContainer* parent = nullptr, const WText& key = {});
};

// "Distribute layers": "CopyDistributeLayers" (true), "PromptForLayer" (0,
// an integer code; 1 asks for the layer).
class CDistributeLayersDef : public CDefaultData {
 public:
  explicit CDistributeLayersDef(CDefaultContainer* parent = nullptr, const WText& key = {});
};

// "Screen Color": "ScreenColor", an index into the background colours.
class CScreenColorDefaults : public CDefaultData {
 public:
  explicit CScreenColorDefaults(CDefaultContainer* parent = nullptr, const WText& key = {});
  // 0 0xFFFFFFFF, 1 black, 2 0x7F7F7F, 3 0xBFBFBF, 4 white; any other index
  // the colour of 3. Red is in the low byte.
  std::uint32_t GetBackgroundColor() const;
};

inline constexpr std::int32_t kStrUnitsFormat = 22582;
inline constexpr std::int32_t kStrDocNameCase = 19458;

// "Units and formatting": Units (millimetres per unit, 25.4), the decimal
// places, number styles (0 decimal, 1 fractions, 2 small fractions, 3
// sixteenths or twentieths) and trailing-zero switches of inches and of
// millimetres, UseTwentieths and SixteenthChar ("`").
class CUnitsFormatDefaults : public CLinkedDefaults {
 public:
  explicit CUnitsFormatDefaults(CDefaultContainer* parent = nullptr, const WText& key = {});
  enum Row : size_t {
    kUnits, kDecimalPlacesIn, kDecimalPlacesMM, kFractionsIn, kFractionsMM, kUseTrailingZerosIn,
    kUseTrailingZerosMM, kUseTwentieths, kSixteenthChar
  };
};

// The engine's format letter of a number style and trailing-zero switch:
// 0 "D" / ".", 1 or 2 "F" / "f", 3 "`" / "'", any other "D".
char UnitsFormatLetter(std::int32_t style, bool trailingZeros);
// The reverse: "'" and "`" give 3, "F", "Q", "f", "q" give 1, any other 0;
// trailing zeros for "'", ".", "f" and "q".
void UnitsFormatStyle(char letter, std::int32_t& style, bool& trailingZeros);

// "Doc Name Case Option": DocNamePreserveCase (off).
class CDocNameCaseOpt : public CLinkedDefaults {
 public:
  explicit CDocNameCaseOpt(CDefaultContainer* parent = nullptr, const WText& key = {});
};

inline constexpr std::int32_t kStrRuleLabels = 24247;

// "Rule labels": RuleLabelSize (5.08) and SpaceInbetweenLabel (12.7), lengths;
// RotateParallel, PlaceAboveLine and LabelGenericType, all on.
class CRuleLabelsDef : public CDefaultData {
 public:
  explicit CRuleLabelsDef(CDefaultContainer* parent = nullptr, const WText& key = {});
  enum Row : size_t { kRuleLabelSize, kSpaceInbetweenLabel, kRotateParallel, kPlaceAboveLine, kLabelGenericType };
};

}  // namespace defaults
