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

// The text of a group's child at a position (from 0); empty when the
// position holds no text.
WText TextAt(const CDefaultContainer& group, size_t index);

// "Text": FontName ("Helvetica"), FontWorkspace ("HELVET.FT"), Kerning,
// Rotate (an integer), Scale, Align, Size, Color0..Color3, DefaultColor.
class CTextDefaults : public CDefaultData {
 public:
  explicit CTextDefaults(CDefaultContainer* parent = nullptr, const WText& key = {});
  enum Row : size_t { kFontName, kFontWorkspace, kKerning, kRotate, kScale, kAlign, kSize, kColor0, kDefaultColor = 11 };
};

// "Geometry": Type (1) and Pointage (2.0) of new lines.
class CGeometryDefaults : public CDefaultData {
 public:
  explicit CGeometryDefaults(CDefaultContainer* parent = nullptr, const WText& key = {});
  enum Row : size_t { kType, kPointage };
};

// "Dimensioning": the 25 rows of new dimensions, FontNameSD to UseTextExt.
class CDimensionDefaults : public CDefaultData {
 public:
  explicit CDimensionDefaults(CDefaultContainer* parent = nullptr, const WText& key = {});
  enum Row : size_t { kFontNameSD, kFontWorkspaceSD, kSizeSD, kRotateSD, kFormatTypeSD, kDecimalsSD };
};

// "3D Dimensioning": Thickness, ArrowSize, ArrowWidth, TextPosition,
// AutoRotateText, SetDirection.
class CDimensionDefaults3D : public CDefaultData {
 public:
  explicit CDimensionDefaults3D(CDefaultContainer* parent = nullptr, const WText& key = {});
  enum Row : size_t { kThickness, kArrowSize, kArrowWidth, kTextPosition, kAutoRotateText, kSetDirection };
};

// "Dropout Check Options": Length1Bri, Width1Bri, Length2Bri, Width2Bri
// (lengths in millimetres) and CheckPointage (an integer used as a switch).
class CDropoutCheckOpt : public CDefaultData {
 public:
  explicit CDropoutCheckOpt(CDefaultContainer* parent = nullptr, const WText& key = {});
};

// "Database": the thirteen switches of the design database, DisableDatabase first.
class CStartupDatabaseOptions : public CDefaultData {
 public:
  explicit CStartupDatabaseOptions(CDefaultContainer* parent = nullptr, const WText& key = {});
  bool DisableDatabase() const;
};

// "Bridging formulae": BriFormulaRegKey, the path of the default bridging
// formula in the bridging table (empty: none).
class CDefaultBridging : public CDefaultData {
 public:
  explicit CDefaultBridging(CDefaultContainer* parent = nullptr, const WText& key = {});
  WText BriFormulaRegKey() const { return TextAt(*this, 0); }
};

}  // namespace defaults
