/*
 * Defines the start-up settings groups and the helpers that read their rows by position. Each
 * constructor sets a label and adds rows with built-in values, and the order of those calls fixes
 * the positions that the header's enums and snap_rows constants name. IntAt, BoolAt and FloatAt
 * share one lookup that answers zero or false for a missing row, so getters such as SnapTolerance
 * and GetBackgroundColor need no null checks of their own. The snap and units groups finish by
 * reading the application's settings over their built-in values. Three further functions translate
 * between number styles and format letters.
 */
#include "defaults/startup_app_groups.h"

namespace defaults {

namespace {

constexpr std::int32_t kLabelDefault = 22614;

// Returns null both for an index past the end and for a child that is not a CNumDefault, so the
// three readers below have a single failure case to handle. The pointer belongs to the group.
const CNumDefault* numberAt(const CDefaultContainer& group, size_t index) {
  return index < group.children.size() ? dynamic_cast<const CNumDefault*>(group.children[index].get()) : nullptr;
}

}  // namespace

// Casts the stored word directly and does not go through GetFloat, so float rows should be read
// with FloatAt. A result of 0 can mean a stored 0 or no number at that position.
std::int32_t IntAt(const CDefaultContainer& group, size_t index) {
  const CNumDefault* value = numberAt(group, index);
  return value != nullptr ? static_cast<std::int32_t>(value->valueWord) : 0;
}

bool BoolAt(const CDefaultContainer& group, size_t index) {
  const CNumDefault* value = numberAt(group, index);
  // Only the low byte decides: a word of 0x01 reads as true, while 0x100 reads as false. A missing
  // row is false too, even where the group's built-in value is true.
  return value != nullptr && (value->valueWord & 0xFF) != 0;
}

float FloatAt(const CDefaultContainer& group, size_t index) {
  const CNumDefault* value = numberAt(group, index);
  // GetFloat does the conversion here, rather than a cast of the stored word as in IntAt.
  return value != nullptr ? value->GetFloat() : 0.0f;
}

CMRUFileList::CMRUFileList(CDefaultContainer* parent, const WText& key)
    : CDefaultData(parent, key) {
  labelId = kStrMRUFileList;
  Add<CIntegerDefault>(u"MRUFileListSize", 4, std::string{}, kLabelDefault);
}

CStartupSnapOptions::CStartupSnapOptions(CDefaultContainer* parent, const WText& key)
    : CLinkedDefaults(parent, key) {
  labelId = kStrSnapOptions;
  Add<CIntegerDefault>(u"SnapTolerance", 5, std::string{}, kLabelDefault);
  Add<CFloatDefault>(u"AngleMain", 5.0f, std::string{}, kLabelDefault);
  Add<CFloatDefault>(u"AngleZoom", 1.0f, std::string{}, kLabelDefault);
  // The inch and millimetre variants are separate rows with separate values, not conversions of
  // each other. 1.5875 is 25.4 / 16 and 0.396875 is 25.4 / 64, that is 1/16 and 1/64 inch in
  // millimetres.
  Add<CLengthDefault>(u"LengthMainInch", 1.5875f, std::string{}, kLabelDefault);
  Add<CLengthDefault>(u"LengthMainMM", 2.0f, std::string{}, kLabelDefault);
  Add<CLengthDefault>(u"LengthZoomInch", 0.396875f, std::string{}, kLabelDefault);
  Add<CLengthDefault>(u"LengthZoomMM", 1.0f, std::string{}, kLabelDefault);
  struct Switch {
    const char16_t* key;
    bool on;
  };
  // Seven rows precede this table, so entry i gets position 7 + i. UseSnap is entry 1 and lands at
  // 8, and AutoExtend is entry 10 and lands at 17, as snap_rows expects. Inserting or reordering
  // an entry shifts the later positions and makes the getters read the wrong switch.
  static const Switch kSwitches[] = {
      {u"AngleRefAllAxes", true}, {u"UseSnap", true},       {u"FreeHandGeom", false},   {u"FreeHandAnno", true},
      {u"SnapEndPoint", true},    {u"SnapIntersect", true}, {u"SnapFreeCoord", false},  {u"SnapMiddlePoint", true},
      {u"SnapToSolids", false},   {u"SnapToCartons", true}, {u"AutoExtend", true},      {u"DraftAssist", false},
      {u"MOExtend", false},       {u"MOTangent", false},    {u"MONormal", false},       {u"MOHorizVert", false},
      {u"AutoHorizVert", false},
  };
  for (const Switch& s : kSwitches) Add<CBooleanDefault>(s.key, s.on, std::string{}, kLabelDefault);
  Add<CIntegerDefault>(u"MONumberExt", 0, std::string{}, kLabelDefault);
  Add<CIntegerDefault>(u"MONumberClick", 0, std::string{}, kLabelDefault);
  // Stays out of the table because the two integer rows at 24 and 25 come before it; its position
  // is 26, kSnapAnnPos.
  Add<CBooleanDefault>(u"SnapAnnPos", true, std::string{}, kLabelDefault);
  // Has to come last, when the rows it is to fill exist. A row added after it would keep its
  // built-in value.
  ReadFromApplication();
}

// Clamps a negative stored value, so -3 gives 0. A missing row gives 0 as well, through IntAt.
std::int32_t CStartupSnapOptions::SnapTolerance() const {
  const std::int32_t pixels = IntAt(*this, snap_rows::kSnapTolerance);
  return pixels < 0 ? 0 : pixels;
}

bool CStartupSnapOptions::UseSnap() const { return BoolAt(*this, snap_rows::kUseSnap); }

bool CStartupSnapOptions::AutoExtend() const { return BoolAt(*this, snap_rows::kAutoExtend); }

CMouseSetting::CMouseSetting(CDefaultContainer* parent, const WText& key)
    : CDefaultData(parent, key) {
  labelId = kStrMouseSettings;
  struct Action {
    const char16_t* key;
    std::int32_t code;
  };
  // The table order gives the row positions, from 0 for MBUpOption to 10 for RBMove3DOption. Codes
  // may repeat: both middle-button move rows start with 2.
  static const Action kActions[] = {
      {u"MBUpOption", 4},     {u"MBUpCtrlOption", 7},  {u"MBUpShiftOption", 6}, {u"MBMoveOption", 2},
      {u"MBMove3DOption", 2}, {u"MBScrollOption", 1},  {u"RBUpOption", 5},      {u"RBUpCtrlOption", 0},
      {u"RBUpShiftOption", 0}, {u"RBMoveOption", 0},   {u"RBMove3DOption", 3},
  };
  for (const Action& a : kActions) Add<CIntegerDefault>(a.key, a.code, std::string{}, kLabelDefault);
}

CRectFLToolOptions::CRectFLToolOptions(CDefaultContainer* parent, const WText& key)
    : CDefaultData(parent, key) {
  labelId = kStrRectFromLineOptions;
  Add<CBooleanDefault>(u"UseCreaseType", false, std::string{}, kLabelDefault);
  Add<CIntegerDefault>(u"CreaseType", 2, std::string{}, kLabelDefault);
}

CDistributeLayersDef::CDistributeLayersDef(CDefaultContainer* parent, const WText& key)
    : CDefaultData(parent, key) {
  labelId = kStrDistributeToLayers;
  Add<CBooleanDefault>(u"CopyDistributeLayers", true, std::string{}, kLabelDefault);
  // An integer and not a switch, so read it with IntAt; BoolAt would merge the non-zero codes into
  // one.
  Add<CIntegerDefault>(u"PromptForLayer", 0, std::string{}, kLabelDefault);
}

CScreenColorDefaults::CScreenColorDefaults(CDefaultContainer* parent, const WText& key)
    : CDefaultData(parent, key) {
  labelId = kStrScreenColor;
  Add<CIntegerDefault>(u"ScreenColor", 0, std::string{}, kLabelDefault);
}

// The range test guards the array access, so a stored 7 or -1 gives entry 3, 0xBFBFBF. A missing
// row is different: IntAt answers 0 for it, which selects entry 0. That entry, 0xFFFFFFFF, has its
// high byte set and so stays distinct from the white of entry 4. A new colour needs the limit of 5
// raised with it.
std::uint32_t CScreenColorDefaults::GetBackgroundColor() const {
  static constexpr std::uint32_t kColours[] = {0xFFFFFFFFu, 0x000000u, 0x7F7F7Fu, 0xBFBFBFu, 0xFFFFFFu};
  const std::int32_t index = IntAt(*this, 0);
  return index >= 0 && index < 5 ? kColours[index] : kColours[3];
}

CUnitsFormatDefaults::CUnitsFormatDefaults(CDefaultContainer* parent, const WText& key)
    : CLinkedDefaults(parent, key) {
  labelId = kStrUnitsFormat;
  // These nine rows follow the Row enum. With the built-in values, inches (style 1, no trailing
  // zeros) correspond to the letter 'F' and millimetres (style 0, no trailing zeros) to 'D'.
  Add<CFloatDefault>(u"Units", 25.4f, std::string{}, kLabelDefault);
  Add<CIntegerDefault>(u"DecimalPlacesIn", 4, std::string{}, kLabelDefault);
  Add<CIntegerDefault>(u"DecimalPlacesMM", 2, std::string{}, kLabelDefault);
  Add<CIntegerDefault>(u"FractionsIn", 1, std::string{}, kLabelDefault);
  Add<CIntegerDefault>(u"FractionsMM", 0, std::string{}, kLabelDefault);
  Add<CBooleanDefault>(u"UseTrailingZerosIn", false, std::string{}, kLabelDefault);
  Add<CBooleanDefault>(u"UseTrailingZerosMM", false, std::string{}, kLabelDefault);
  Add<CIntegerDefault>(u"UseTwentieths", 0, std::string{}, kLabelDefault);
  Add<CTextDefault>(u"SixteenthChar", WText(u"`"), std::string{}, kLabelDefault);
  // Runs once the nine rows are in place, since it replaces their built-in values.
  ReadFromApplication();
}

// Packs two settings into one character, which formatTypeFromLetter and letterShowsTrailingZeros
// unpack. Style 3 with trailing zeros gives an apostrophe, which reads back as 3 and true. Style 2
// with trailing zeros gives 'f', which reads back as style 1. A style outside 0 to 3 also loses
// its switch: 7 with trailing zeros gives 'D', which reads back as 0 and false.
char formatLetterFromType(std::int32_t style, bool trailingZeros) {
  switch (style) {
    case 0: return trailingZeros ? '.' : 'D';
    case 1:
    case 2: return trailingZeros ? 'f' : 'F';
    case 3: return trailingZeros ? '\'' : '`';
    default: return 'D';
  }
}

// Accepts 'Q' and 'q' although formatLetterFromType does not produce them. 'D' and '.' have no
// case of their own and reach style 0 through the default.
std::int32_t formatTypeFromLetter(char letter) {
  switch (letter) {
    case '\'':
    case '`': return 3;
    case 'F':
    case 'Q':
    case 'f':
    case 'q': return 1;
    default: return 0;
  }
}

// Must agree with the trailing-zeros letters that formatLetterFromType returns; a new style letter
// has to be added in all three functions.
bool letterShowsTrailingZeros(char letter) { return letter == '\'' || letter == '.' || letter == 'f' || letter == 'q'; }

// A linked group like the snap and units ones, but its constructor does not call
// ReadFromApplication. The row also has its own label instead of the common one.
CDocNameCaseOpt::CDocNameCaseOpt(CDefaultContainer* parent, const WText& key)
    : CLinkedDefaults(parent, key) {
  labelId = kStrDocNameCase;
  Add<CBooleanDefault>(u"DocNamePreserveCase", false, std::string{}, 19459);
}

CRuleLabelsDef::CRuleLabelsDef(CDefaultContainer* parent, const WText& key)
    : CDefaultData(parent, key) {
  labelId = kStrRuleLabels;
  // 5.08 is 25.4 / 5 and 12.7 is 25.4 / 2, so the two lengths are 0.2 and 0.5 inch in millimetres.
  Add<CLengthDefault>(u"RuleLabelSize", 5.08f, std::string{}, kLabelDefault);
  Add<CLengthDefault>(u"SpaceInbetweenLabel", 12.7f, std::string{}, kLabelDefault);
  Add<CBooleanDefault>(u"RotateParallel", true, std::string{}, kLabelDefault);
  Add<CBooleanDefault>(u"PlaceAboveLine", true, std::string{}, kLabelDefault);
  Add<CBooleanDefault>(u"LabelGenericType", true, std::string{}, kLabelDefault);
}

CLocalTempDir::CLocalTempDir(CDefaultContainer* parent, const WText& key)
    : CDefaultData(parent, key) {
  labelId = kStrLocalTempDir;
  Add<CBooleanDefault>(u"UseSystemTmpDir", true, std::string{}, kLabelDefault);
  Add<CTextDefault>(u"LocalTempDir", WText(), std::string{}, kLabelDefault);
}

CAutoRepeatOptions::CAutoRepeatOptions(CDefaultContainer* parent, const WText& key)
    : CDefaultData(parent, key) {
  labelId = kStrAutoRepeatOptions;
  Add<CIntegerDefault>(u"MirrorOptions", 2, std::string{}, kLabelDefault);
  Add<CBooleanDefault>(u"UseAutoRepeat", true, std::string{}, kLabelDefault);
}

CToolDefaults3D::CToolDefaults3D(CDefaultContainer* parent, const WText& key)
    : CDefaultData(parent, key) {
  labelId = kStrToolDefaults3D;
  Add<CBooleanDefault>(u"UseRoundindVal", false, std::string{}, 24869);
  Add<CLengthDefault>(u"Offset", 0.0f, std::string{}, 21955);
  // The reference is kept so that the choices can be attached to the row. Their order matters: the
  // stored value counts from 1, so the initial 1 means text 24865 and 2 means 24866.
  auto& intersect = Add<CIntersectOption>(u"IntersectOption", 1, std::string{}, 24868);
  intersect.AddChoice(24865);
  intersect.AddChoice(24866);
  Add<CBooleanDefault>(u"UseRoundCorners", false, std::string{}, 21817);
  // This row and the next two sit at positions 4 to 6, beyond the last name in the Row enum. Put
  // new rows after them to leave the existing positions alone.
  Add<CLengthDefault>(u"Conv3DFixGapTol", 0.5f, std::string{}, 18428);
  Add<CLengthDefault>(u"Conv3DShowGapTol", 1.5f, std::string{}, 18429);
  Add<CLengthDefault>(u"Conv3DExtCreaseTol", 8.0f, std::string{}, 18430);
}

C3DViewMode::C3DViewMode(CDefaultContainer* parent, const WText& key)
    : CDefaultData(parent, key) {
  labelId = kStrViewMode3D;
  enum Kind { kInt, kBool, kFloat };
  // One float field carries the value of all three kinds; the loop below turns it into the type of
  // the row. The whole numbers used here, up to 255, are exact in a float, so the cast to integer
  // loses nothing.
  struct Row {
    const char16_t* key;
    Kind kind;
    float value;
  };
  // Position equals table index. Advanced is the 28th entry, so it lands at 27, the value of
  // kAdvanced; an entry inserted above it would break that constant.
  static const Row kRows[] = {
      {u"ViewType", kInt, 0},          {u"Perspective", kBool, 1},        {u"Thickness", kBool, 1},
      {u"Graphics", kBool, 1},         {u"Transparent", kBool, 0},        {u"PinkCreases", kBool, 0},
      {u"BoundingBox", kBool, 0},      {u"Axes", kBool, 1},               {u"DimVisible", kBool, 0},
      {u"InvisibleDes", kBool, 1},     {u"FloorShadow", kBool, 0},        {u"Intensity", kFloat, 40},
      {u"ShadowSharpness", kFloat, 80}, {u"ViewModeRestore", kInt, 0},    {u"ViewModeConvert", kInt, 0},
      {u"HighGraphicRes", kInt, 1},    {u"ShowMateAreas", kBool, 0},      {u"ViewAngleDrag2", kInt, 1},
      {u"AllowRoll2", kBool, 0},       {u"MoveLights", kBool, 1},         {u"SmoothEdges", kInt, 0},
      {u"Filter", kInt, 2},            {u"ReduceGaps", kBool, 1},         {u"WindowsColor", kBool, 1},
      {u"ColorRed", kInt, 255},        {u"ColorGreen", kInt, 255},        {u"ColorBlue", kInt, 255},
      {u"Advanced", kBool, 0},         {u"RotateBBox", kBool, 0},         {u"ViewModeLightRestore", kInt, 0},
      {u"ViewModeLightConvert", kInt, 0},
  };
  for (const Row& row : kRows) {
    // A boolean row is on for any non-zero value. Kinds other than kBool and kFloat fall through
    // to an integer row.
    if (row.kind == kBool) Add<CBooleanDefault>(row.key, row.value != 0, std::string{}, kLabelDefault);
    else if (row.kind == kFloat) Add<CFloatDefault>(row.key, row.value, std::string{}, kLabelDefault);
    else Add<CIntegerDefault>(row.key, static_cast<std::int32_t>(row.value), std::string{}, kLabelDefault);
  }
}

CLightDefaults3D::CLightDefaults3D(CDefaultContainer* parent, const WText& key) : CDefaultData(parent, key) {
  labelId = kStrLightDefaults3D;
  struct Light {
    std::int32_t colour;
    float angle;
    float elevation;
  };
  // Both tables are sized by kLights. Raising that constant without extending them would leave
  // zeroed lights here and null key pointers in kKeys.
  static const Light kLightRows[kLights] = {
      {0xE6E6E6, 30, 30}, {0xAAAAAA, 210, 30}, {0x8C8C8C, 30, -70}, {0x333333, 0, 50},
      {0x333333, 10, 50}, {0x333333, 20, 50},  {0x333333, 30, 50},  {0x333333, 40, 50},
  };
  Add<CIntegerDefault>(u"NumberLights", 3, std::string{}, kLabelDefault);
  Add<CIntegerDefault>(u"AmbientLight", 0xC8C8C8, std::string{}, kLabelDefault);
  static const char16_t* const kKeys[kLights][3] = {
      {u"LightColor1", u"LightAngle1", u"LightElev1"}, {u"LightColor2", u"LightAngle2", u"LightElev2"},
      {u"LightColor3", u"LightAngle3", u"LightElev3"}, {u"LightColor4", u"LightAngle4", u"LightElev4"},
      {u"LightColor5", u"LightAngle5", u"LightElev5"}, {u"LightColor6", u"LightAngle6", u"LightElev6"},
      {u"LightColor7", u"LightAngle7", u"LightElev7"}, {u"LightColor8", u"LightAngle8", u"LightElev8"},
  };
  // Adds colour, angle and elevation together for each light, which gives the layout kFirstLight +
  // 3 (n - 1). Light 3 starts at 2 + 3 * 2 = 8, with its angle at 9 and elevation at 10. The loop
  // adds the rows of all eight lights whatever NumberLights holds, so changing that number moves
  // no positions.
  for (int n = 0; n < kLights; ++n) {
    Add<CIntegerDefault>(kKeys[n][0], kLightRows[n].colour, std::string{}, kLabelDefault);
    Add<CFloatDefault>(kKeys[n][1], kLightRows[n].angle, std::string{}, kLabelDefault);
    Add<CFloatDefault>(kKeys[n][2], kLightRows[n].elevation, std::string{}, kLabelDefault);
  }
}

CHatchToolOpt::CHatchToolOpt(CDefaultContainer* parent, const WText& key)
    : CDefaultData(parent, key) {
  labelId = kStrHatchToolOptions;
  Add<CIntegerDefault>(u"ToolSelOpt", 0, std::string{}, kLabelDefault);
  // The offsets are CFloatDefault rows, unlike the CLengthDefault rows of other groups, so
  // changing the type would change how they are treated. 1.5875 is 25.4 / 16.
  Add<CFloatDefault>(u"OffsetCut", 1.5875f, std::string{}, kLabelDefault);
  Add<CFloatDefault>(u"OffsetCrease", 1.5875f, std::string{}, kLabelDefault);
  Add<CBooleanDefault>(u"PromptForLayerChange", true, std::string{}, kLabelDefault);
  Add<CBooleanDefault>(u"RestoreLayerOnExit", true, std::string{}, kLabelDefault);
}

// The three rows use the same keys and positions as the first three of CHatchToolOpt, but the
// offsets start at twice the size: 3.175 is 25.4 / 8.
CMateToolOpt::CMateToolOpt(CDefaultContainer* parent, const WText& key)
    : CDefaultData(parent, key) {
  labelId = kStrMateToolOptions;
  Add<CIntegerDefault>(u"ToolSelOpt", 0, std::string{}, kLabelDefault);
  Add<CFloatDefault>(u"OffsetCut", 3.175f, std::string{}, kLabelDefault);
  Add<CFloatDefault>(u"OffsetCrease", 3.175f, std::string{}, kLabelDefault);
}

}  // namespace defaults
