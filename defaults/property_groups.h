#pragma once
// The settings groups the application applies when it takes the user's
// defaults at start-up, and the design document's bridging formula: the
// item-property groups for texts, geometry, dimensions and 3D dimensions,
// the dropout-check limits, the database switches and the default bridging
// formula. Each is built alone (no parent, empty key), loaded with the
// origin kind "shared, then user" and read by position.
#include <cstdint>
#include <string>

#include "defaults/defaults_tree.h"

namespace defaults {

inline constexpr std::int32_t kStrTextDefaults = 22554;
inline constexpr std::int32_t kStrGeometryDefaults = 22552;
inline constexpr std::int32_t kStrDimensionDefaults = 22595;
inline constexpr std::int32_t kStrDimension3DDefaults = 24858;
inline constexpr std::int32_t kStrDropoutCheck = 29515;
inline constexpr std::int32_t kStrDatabaseOptions = 22974;
inline constexpr std::int32_t kStrDefaultBridging = 23237;
inline constexpr std::int32_t kStrPropertyDefaults = 22545;
inline constexpr std::int32_t kStrArrowDefaults = 22550;
inline constexpr std::int32_t kStrDetailDefaults = 22551;
inline constexpr std::int32_t kStrHatchDefaults = 22553;
inline constexpr std::int32_t kStrGraphicsDefaults = 23219;
inline constexpr std::int32_t kStrJpegDefaults = 23282;
inline constexpr std::int32_t kStrLineTypeLabelDefaults = 18369;
inline constexpr std::int32_t kStrMateDefaults = 18597;

// The application's side of the groups that mirror its current settings:
// LoadGroup copies the application's record into the group, ApplyGroup the
// group into the application. The application installs it while it runs;
// without one both directions do nothing.
class ApplicationLink {
 public:
  virtual ~ApplicationLink() = default;
  virtual void LoadGroup(CDefaultContainer& group) = 0;
  virtual void ApplyGroup(CDefaultContainer& group) = 0;
};
void SetApplicationLink(ApplicationLink* link);
ApplicationLink* GetApplicationLink();

// A settings group that mirrors a record of the application.
class CLinkedDefaults : public CDefaultData {
 public:
  using CDefaultData::CDefaultData;
  void ReadFromApplication() override;
  void ApplyToApplication() override;
};

// The text of a group's child at a position (from 0); empty when the
// position holds no text.
WText TextAt(const CDefaultContainer& group, size_t index);

// "Text": FontName ("Helvetica"), FontWorkspace ("HELVET.FT"), Kerning,
// Rotate (an integer), Scale, Align, Size, Color0..Color3, DefaultColor.
class CTextDefaults : public CLinkedDefaults {
 public:
  explicit CTextDefaults(CDefaultContainer* parent = nullptr, const WText& key = {});
  WText GetName() const override { return key.empty() ? WText(u"Text") : key; }
  enum Row : size_t { kFontName, kFontWorkspace, kKerning, kRotate, kScale, kAlign, kSize, kColor0, kDefaultColor = 11 };
};

// "Geometry": Type (1) and Pointage (2.0) of new lines.
class CGeometryDefaults : public CLinkedDefaults {
 public:
  explicit CGeometryDefaults(CDefaultContainer* parent = nullptr, const WText& key = {});
  WText GetName() const override { return key.empty() ? WText(u"Geometry") : key; }
  enum Row : size_t { kType, kPointage };
};

// "Dimensioning": the 25 rows of new dimensions, FontNameSD to UseTextExt.
class CDimensionDefaults : public CLinkedDefaults {
 public:
  explicit CDimensionDefaults(CDefaultContainer* parent = nullptr, const WText& key = {});
  WText GetName() const override { return key.empty() ? WText(u"Dimensioning") : key; }
  enum Row : size_t { kFontNameSD, kFontWorkspaceSD, kSizeSD, kRotateSD, kFormatTypeSD, kDecimalsSD };
};

// "3D Dimensioning": Thickness, ArrowSize, ArrowWidth, TextPosition,
// AutoRotateText, SetDirection.
class CDimensionDefaults3D : public CLinkedDefaults {
 public:
  explicit CDimensionDefaults3D(CDefaultContainer* parent = nullptr, const WText& key = {});
  WText GetName() const override { return key.empty() ? WText(u"3D Dimensioning") : key; }
  enum Row : size_t { kThickness, kArrowSize, kArrowWidth, kTextPosition, kAutoRotateText, kSetDirection };
};

// "Dropout Check Options": Length1Bri, Width1Bri, Length2Bri, Width2Bri
// (lengths in millimetres) and CheckPointage (an integer used as a switch).
class CDropoutCheckOpt : public CDefaultData {
 public:
  explicit CDropoutCheckOpt(CDefaultContainer* parent = nullptr, const WText& key = {});
  WText GetName() const override { return key.empty() ? WText(u"Dropout Check Options") : key; }
};

// "Database": the thirteen switches of the design database, DisableDatabase first.
class CStartupDatabaseOptions : public CDefaultData {
 public:
  explicit CStartupDatabaseOptions(CDefaultContainer* parent = nullptr, const WText& key = {});
  WText GetName() const override { return key.empty() ? WText(u"Database") : key; }
  bool DisableDatabase() const;
};

// "Bridging formulae": BriFormulaRegKey, the path of the default bridging
// formula in the bridging table (empty: none).
class CDefaultBridging : public CDefaultData {
 public:
  explicit CDefaultBridging(CDefaultContainer* parent = nullptr, const WText& key = {});
  WText GetName() const override { return key.empty() ? WText(u"Bridging formulae") : key; }
  WText BriFormulaRegKey() const { return TextAt(*this, 0); }
};

// "Arrow": Size, Thickness (lengths), HeadType.
class CArrowDefaults : public CLinkedDefaults {
 public:
  explicit CArrowDefaults(CDefaultContainer* parent = nullptr, const WText& key = {});
  WText GetName() const override { return key.empty() ? WText(u"Arrow") : key; }
  enum Row : size_t { kSize, kThickness, kHeadType };
};

// "Detail": DetailText, Shape, UseText, EdgeType, ShowEdge.
class CDetailDefaults : public CLinkedDefaults {
 public:
  explicit CDetailDefaults(CDefaultContainer* parent = nullptr, const WText& key = {});
  WText GetName() const override { return key.empty() ? WText(u"Detail") : key; }
  enum Row : size_t { kDetailText, kShape, kUseText, kEdgeType, kShowEdge };
};

// "Layer Placement Options" and "Offset Placement Options": the two groups
// nested in every hatch group.
class CLayerPlacementOptions : public CDefaultData {
 public:
  explicit CLayerPlacementOptions(CDefaultContainer* parent = nullptr, const WText& key = {});
  WText GetName() const override { return key.empty() ? WText(u"Layer Placement Options") : key; }
  enum Row : size_t { kUseOptions, kLayerName, kClass, kBackground };
};
class COffsetPlacementOptions : public CDefaultData {
 public:
  explicit COffsetPlacementOptions(CDefaultContainer* parent = nullptr, const WText& key = {});
  WText GetName() const override { return key.empty() ? WText(u"Offset Placement Options") : key; }
  enum Row : size_t { kUseOptions, kFromCut, kFromCrease };
};

// "Hatch": 28 rows, Width to Scale, then the layer and offset placement groups.
class CHatchDefaults : public CLinkedDefaults {
 public:
  explicit CHatchDefaults(CDefaultContainer* parent = nullptr, const WText& key = {});
  WText GetName() const override { return key.empty() ? WText(u"Hatch") : key; }
  enum Row : size_t {
    kWidth, kAngleCross, kAngleLine, kCrossHatch, kShowOutline, kHatchType, kLineType, kPointage, kSubType,
    kStrokeColor0, kStrokeJoin = 13, kStrokeCap, kStrokeWidth, kName, kPatternFile, kPatternOption, kNoHatch,
    kBkOption, kFillColor0, kCustom = 25, kPreviewOption, kScale, kLayerPlacement, kOffsetPlacement
  };
};

// "Graphics": stroke width, join and cap, stroke and fill colours (CMYK),
// fill and stroke colour names.
class CGraphicsDefaults : public CLinkedDefaults {
 public:
  explicit CGraphicsDefaults(CDefaultContainer* parent = nullptr, const WText& key = {});
  WText GetName() const override { return key.empty() ? WText(u"Graphics") : key; }
  enum Row : size_t { kStrokeWidth, kStrokeJoin, kStrokeCap, kStrokeCyan, kFillCyan = 7, kFillColorName = 11, kStrokeColorName };
};

// "JPEGQuality": the quality of saved pictures (50).
class CJPEGSaveDefaults : public CLinkedDefaults {
 public:
  explicit CJPEGSaveDefaults(CDefaultContainer* parent = nullptr, const WText& key = {});
  WText GetName() const override { return key.empty() ? WText(u"JPEGQuality") : key; }
};

// "Line type label": font, size, colours, arrowhead, extension line, border
// and fill of line-type labels. An empty font means the text group's font.
class CLineTypeLabelDefaults : public CLinkedDefaults {
 public:
  explicit CLineTypeLabelDefaults(CDefaultContainer* parent = nullptr, const WText& key = {});
  WText GetName() const override { return key.empty() ? WText(u"Line type label") : key; }
  enum Row : size_t {
    kFontName, kFontWorkspace, kSize, kKerning, kRotate, kScale, kColor0, kDefaultColor = 10, kArrowHeadType,
    kArrowHeadSize, kArrowThickness, kWithExtensionFlag, kExtensionLength, kUseBorder, kUseFillColor, kFillColor1
  };
};

// "Mate": the properties of new mates. An empty font means the text group's font.
class CMateDefaults : public CLinkedDefaults {
 public:
  explicit CMateDefaults(CDefaultContainer* parent = nullptr, const WText& key = {});
  WText GetName() const override { return key.empty() ? WText(u"Mate") : key; }
  enum Row : size_t {
    kFontName, kMateName, kSize, kMateType, kMateSide, kShowName, kShowSide, kBeadWidth, kTransparency, kColorRed,
    kColorGreen, kColorBlue
  };
};

// "Property Defaults": the eleven item-property groups, Arrow to Mate, a part
// of the defaults package. Loading it from or applying it to the application
// does so for each group with a link; built inside the running application it
// starts from the application's arrow, detail, geometry, text, graphics and
// JPEG settings.
class CPropertyDefaults : public CDefaultSet {
 public:
  explicit CPropertyDefaults(CDefaultContainer* parent = nullptr, const WText& key = {});
  WText GetName() const override { return key.empty() ? WText(u"Property Defaults") : key; }
  bool IsPackageEntry() const override { return true; }
  enum Child : size_t {
    kArrow, kDetail, kDimension, kGeometry, kHatch, kText, kGraphics, kJpeg, kDimension3D, kLineTypeLabel, kMate
  };
  template <class T>
  T& Group(Child child) {
    return dynamic_cast<T&>(*children[child]);
  }
};

// The text group of the property folder that holds group (its sixth
// child), or null when group's parent is no property folder.
const CTextDefaults* PropertyTextGroup(const CDefaultContainer& group);

}  // namespace defaults
