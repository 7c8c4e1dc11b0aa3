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
  WText GetName() const override { return key.empty() ? WText(u"MRU File List") : key; }
};

// Positions (from 0) of the snap rows the application and the tools read.
namespace snap_rows {
inline constexpr size_t kSnapTolerance = 0, kUseSnap = 8, kSnapEndPoint = 11, kSnapIntersect = 12, kSnapFreeCoord = 13,
                        kSnapMiddlePoint = 14, kAutoExtend = 17, kDraftAssist = 18, kAutoHorizVert = 23,
                        kSnapAnnPos = 26;
}

// "Snap Options": the 27 rows from "SnapTolerance" to "SnapAnnPos". The
// tools build it fresh (no container, empty name) where they need the
// tolerance or a switch: built while the application is linked it starts
// from the application's snap settings, else from its built-in values.
// Applied, its rows become the application's snap settings.
class CStartupSnapOptions : public CLinkedDefaults {
 public:
  explicit CStartupSnapOptions(CDefaultContainer* parent = nullptr, const WText& key = {});
  WText GetName() const override { return key.empty() ? WText(u"Snap Options") : key; }

  // The snap tolerance in pixels (never below 0).
  std::int32_t SnapTolerance() const;
  bool UseSnap() const;
  bool AutoExtend() const;
};

// "Mouse Setting": the eleven button actions, "MBUpOption" to "RBMove3DOption".
class CMouseSetting : public CDefaultData {
 public:
  explicit CMouseSetting(CDefaultContainer* parent = nullptr, const WText& key = {});
  WText GetName() const override { return key.empty() ? WText(u"Mouse Setting") : key; }
};

// "Rectangle From Line Options": "UseCreaseType" (false), "CreaseType" (2).
class CRectFLToolOptions : public CDefaultData {
 public:
  explicit CRectFLToolOptions(CDefaultContainer* parent = nullptr, const WText& key = {});
  WText GetName() const override { return key.empty() ? WText(u"Rectangle From Line Options") : key; }
};

// "Distribute layers": "CopyDistributeLayers" (true), "PromptForLayer" (0,
// an integer code; 1 asks for the layer).
class CDistributeLayersDef : public CDefaultData {
 public:
  explicit CDistributeLayersDef(CDefaultContainer* parent = nullptr, const WText& key = {});
  WText GetName() const override { return key.empty() ? WText(u"Distribute layers") : key; }
};

// "Screen Color": "ScreenColor", an index into the background colours.
class CScreenColorDefaults : public CDefaultData {
 public:
  explicit CScreenColorDefaults(CDefaultContainer* parent = nullptr, const WText& key = {});
  WText GetName() const override { return key.empty() ? WText(u"Screen Color") : key; }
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
  WText GetName() const override { return key.empty() ? WText(u"Units and formatting") : key; }
  enum Row : size_t {
    kUnits, kDecimalPlacesIn, kDecimalPlacesMM, kFractionsIn, kFractionsMM, kUseTrailingZerosIn,
    kUseTrailingZerosMM, kUseTwentieths, kSixteenthChar
  };
};

// The application keeps a unit's number style and trailing-zeros switch as
// one format letter. The letter of a style and switch: 0 "D" / ".", 1 or 2
// "F" / "f", 3 "`" / "'", any other style "D" (so small fractions come back
// as fractions).
char formatLetterFromType(std::int32_t style, bool trailingZeros);
// The style of a letter: "'" and "`" 3, "F", "Q", "f" and "q" 1, any other 0.
std::int32_t formatTypeFromLetter(char letter);
// Whether a letter writes trailing zeros: "'", ".", "f" and "q".
bool letterShowsTrailingZeros(char letter);

// "Doc Name Case Option": DocNamePreserveCase (off).
class CDocNameCaseOpt : public CLinkedDefaults {
 public:
  explicit CDocNameCaseOpt(CDefaultContainer* parent = nullptr, const WText& key = {});
  WText GetName() const override { return key.empty() ? WText(u"Doc Name Case Option") : key; }
};

inline constexpr std::int32_t kStrRuleLabels = 24247;

// "Rule labels": RuleLabelSize (5.08) and SpaceInbetweenLabel (12.7), lengths;
// RotateParallel, PlaceAboveLine and LabelGenericType, all on.
class CRuleLabelsDef : public CDefaultData {
 public:
  explicit CRuleLabelsDef(CDefaultContainer* parent = nullptr, const WText& key = {});
  WText GetName() const override { return key.empty() ? WText(u"Rule labels") : key; }
  enum Row : size_t { kRuleLabelSize, kSpaceInbetweenLabel, kRotateParallel, kPlaceAboveLine, kLabelGenericType };
};

// The start-up groups a new document reads when it settles its temporary
// folder and its tool settings; each keeps its built-in values until a file
// is loaded into it.

inline constexpr std::int32_t kStrLocalTempDir = 24035;
inline constexpr std::int32_t kStrAutoRepeatOptions = 24663;
inline constexpr std::int32_t kStrToolDefaults3D = 24867;
inline constexpr std::int32_t kStrViewMode3D = 18386;
inline constexpr std::int32_t kStrLightDefaults3D = 25031;
inline constexpr std::int32_t kStrHatchToolOptions = 18587;
inline constexpr std::int32_t kStrMateToolOptions = 18766;

// "Local Temp Directory": "UseSystemTmpDir" (on) and "LocalTempDir" (empty),
// the folder below which documents make their embedded-design folders.
class CLocalTempDir : public CDefaultData {
 public:
  explicit CLocalTempDir(CDefaultContainer* parent = nullptr, const WText& key = {});
  WText GetName() const override { return key.empty() ? WText(u"Local Temp Directory") : key; }
  enum Row : size_t { kUseSystemTmpDir, kLocalTempDir };
};

// "Auto_Repeat Options": "MirrorOptions" (2) and "UseAutoRepeat" (on).
class CAutoRepeatOptions : public CDefaultData {
 public:
  explicit CAutoRepeatOptions(CDefaultContainer* parent = nullptr, const WText& key = {});
  WText GetName() const override { return key.empty() ? WText(u"Auto_Repeat Options") : key; }
  enum Row : size_t { kMirrorOptions, kUseAutoRepeat };
};

// The intersect choice of the 3D tools: 1 (text 24865) intersect designs,
// 2 (24866) intersect designs with annotation.
class CIntersectOption : public CRadioButtonDefault {
 public:
  using CRadioButtonDefault::CRadioButtonDefault;
};

// "Tools defaults 3D": "UseRoundindVal" (off; spelled so in every file),
// "Offset" (0), "IntersectOption" (1), "UseRoundCorners" (off) and the
// convert-to-3D tolerances "Conv3DFixGapTol" (0.5), "Conv3DShowGapTol" (1.5)
// and "Conv3DExtCreaseTol" (8), lengths in millimetres.
class CToolDefaults3D : public CDefaultData {
 public:
  explicit CToolDefaults3D(CDefaultContainer* parent = nullptr, const WText& key = {});
  WText GetName() const override { return key.empty() ? WText(u"Tools defaults 3D") : key; }
  enum Row : size_t { kUseRoundindVal, kOffset, kIntersectOption, kUseRoundCorners };
};

// "View mode 3D": the 31 rows of how a folded scene is shown, "ViewType" to
// "ViewModeLightConvert"; "Advanced" is the 28th.
class C3DViewMode : public CDefaultData {
 public:
  explicit C3DViewMode(CDefaultContainer* parent = nullptr, const WText& key = {});
  WText GetName() const override { return key.empty() ? WText(u"View mode 3D") : key; }
  enum Row : size_t { kAdvanced = 27 };
};

// "3D Light source": "NumberLights" (3), "AmbientLight" (0xC8C8C8), then for
// lights 1 to 8 "LightColor<n>", "LightAngle<n>" and "LightElev<n>" (colour
// words 0x00BBGGRR; angles and elevations in degrees). The rows of light n
// start at kFirstLight + 3 (n - 1).
class CLightDefaults3D : public CDefaultData {
 public:
  explicit CLightDefaults3D(CDefaultContainer* parent = nullptr, const WText& key = {});
  WText GetName() const override { return key.empty() ? WText(u"3D Light source") : key; }
  enum Row : size_t { kNumberLights, kAmbientLight, kFirstLight };
  static constexpr int kLights = 8;
};

// "Hatch tool options": "ToolSelOpt" (0), "OffsetCut" and "OffsetCrease"
// (1.5875, floats never converted), "PromptForLayerChange" and
// "RestoreLayerOnExit" (on).
class CHatchToolOpt : public CDefaultData {
 public:
  explicit CHatchToolOpt(CDefaultContainer* parent = nullptr, const WText& key = {});
  WText GetName() const override { return key.empty() ? WText(u"Hatch tool options") : key; }
  enum Row : size_t { kToolSelOpt, kOffsetCut, kOffsetCrease, kPromptForLayerChange, kRestoreLayerOnExit };
};

// "Mate tool options": "ToolSelOpt" (0), "OffsetCut" and "OffsetCrease" (3.175, floats).
class CMateToolOpt : public CDefaultData {
 public:
  explicit CMateToolOpt(CDefaultContainer* parent = nullptr, const WText& key = {});
  WText GetName() const override { return key.empty() ? WText(u"Mate tool options") : key; }
  enum Row : size_t { kToolSelOpt, kOffsetCut, kOffsetCrease };
};

}  // namespace defaults
