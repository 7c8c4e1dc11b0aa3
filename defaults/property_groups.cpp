#include "defaults/property_groups.h"

#include "defaults/startup_app_groups.h"

namespace defaults {

namespace {
constexpr std::int32_t kLabel = 22614;  // "Default"
ApplicationLink* g_link = nullptr;
}  // namespace

void SetApplicationLink(ApplicationLink* link) { g_link = link; }
ApplicationLink* GetApplicationLink() { return g_link; }

void CLinkedDefaults::ReadFromApplication() {
  if (g_link != nullptr) g_link->LoadGroup(*this);
}

void CLinkedDefaults::ApplyToApplication() {
  if (g_link != nullptr) g_link->ApplyGroup(*this);
}

WText TextAt(const CDefaultContainer& group, size_t index) {
  const auto* text =
      index < group.children.size() ? dynamic_cast<const CTextDefault*>(group.children[index].get()) : nullptr;
  return text != nullptr ? text->valueText : WText();
}

CTextDefaults::CTextDefaults(CDefaultContainer* parent, const WText& key)
    : CLinkedDefaults(parent, key) {
  labelId = kStrTextDefaults;
  Add<CTextDefault>(u"FontName", WText(u"Helvetica"), std::string{}, kLabel);
  Add<CTextDefault>(u"FontWorkspace", WText(u"HELVET.FT"), std::string{}, kLabel);
  Add<CLengthDefault>(u"Kerning", 0.0f, std::string{}, kLabel);
  Add<CIntegerDefault>(u"Rotate", 0, std::string{}, kLabel);
  Add<CFloatDefault>(u"Scale", 1.0f, std::string{}, kLabel);
  Add<CIntegerDefault>(u"Align", 6, std::string{}, kLabel);
  Add<CLengthDefault>(u"Size", 5.08f, std::string{}, kLabel);
  for (const char16_t* colour : {u"Color0", u"Color1", u"Color2", u"Color3"})
    Add<CIntegerDefault>(colour, 0, std::string{}, kLabel);
  Add<CBooleanDefault>(u"DefaultColor", true, std::string{}, kLabel);
  ReadFromApplication();
}

CGeometryDefaults::CGeometryDefaults(CDefaultContainer* parent, const WText& key)
    : CLinkedDefaults(parent, key) {
  labelId = kStrGeometryDefaults;
  Add<CIntegerDefault>(u"Type", 1, std::string{}, kLabel);
  Add<CFloatDefault>(u"Pointage", 2.0f, std::string{}, kLabel);
  ReadFromApplication();
}

CDimensionDefaults::CDimensionDefaults(CDefaultContainer* parent, const WText& key)
    : CLinkedDefaults(parent, key) {
  labelId = kStrDimensionDefaults;
  Add<CTextDefault>(u"FontNameSD", WText(u"Helvetica"), std::string{}, kLabel);
  Add<CTextDefault>(u"FontWorkspaceSD", WText(u"HELVET.FT"), std::string{}, kLabel);
  Add<CLengthDefault>(u"SizeSD", 5.08f, std::string{}, kLabel);
  Add<CFloatDefault>(u"RotateSD", 0.0f, std::string{}, kLabel);
  Add<CIntegerDefault>(u"FormatTypeSD", 70, std::string{}, kLabel);
  Add<CIntegerDefault>(u"DecimalsSD", 3, std::string{}, kLabel);
  Add<CLengthDefault>(u"WidthSD", 5.08f, std::string{}, kLabel);
  Add<CIntegerDefault>(u"HeadTypeSD", 1, std::string{}, kLabel);
  Add<CIntegerDefault>(u"HeadSizeSD", 5, std::string{}, kLabel);
  Add<CIntegerDefault>(u"MMDecimalsSD", 2, std::string{}, kLabel);
  Add<CBooleanDefault>(u"TrailZerosSD", false, std::string{}, kLabel);
  Add<CIntegerDefault>(u"PositionTypeSD", 0, std::string{}, kLabel);
  Add<CIntegerDefault>(u"UnitTypeSD", 0, std::string{}, kLabel);
  Add<CIntegerDefault>(u"RoundingFlagSD", 0, std::string{}, kLabel);
  Add<CIntegerDefault>(u"RadiusStyle", 0, std::string{}, kLabel);
  Add<CIntegerDefault>(u"DiameterStyle", 0, std::string{}, kLabel);
  Add<CLengthDefault>(u"MaxExtLength", 0.0f, std::string{}, kLabel);
  Add<CBooleanDefault>(u"ScaleUponRebuild", true, std::string{}, kLabel);
  Add<CBooleanDefault>(u"ForceHorText", true, std::string{}, kLabel);
  Add<CLengthDefault>(u"MinExtGap", 0.0f, std::string{}, kLabel);
  Add<CLengthDefault>(u"SizeForLength", 0.0f, std::string{}, kLabel);
  Add<CBooleanDefault>(u"DrawClose", false, std::string{}, kLabel);
  Add<CTextDefault>(u"SameTolPrefix", WText(u"+/-"), std::string{}, kLabel);
  Add<CTextDefault>(u"DiffTolSeparator", WText(u"/"), std::string{}, kLabel);
  Add<CIntegerDefault>(u"UseTextExt", 0, std::string{}, kLabel);
}

CDimensionDefaults3D::CDimensionDefaults3D(CDefaultContainer* parent, const WText& key)
    : CLinkedDefaults(parent, key) {
  labelId = kStrDimension3DDefaults;
  for (const char16_t* row : {u"Thickness", u"ArrowSize", u"ArrowWidth"}) Add<CIntegerDefault>(row, 3, std::string{}, kLabel);
  Add<CIntegerDefault>(u"TextPosition", 0, std::string{}, kLabel);
  Add<CBooleanDefault>(u"AutoRotateText", true, std::string{}, kLabel);
  Add<CBooleanDefault>(u"SetDirection", true, std::string{}, kLabel);
}

CDropoutCheckOpt::CDropoutCheckOpt(CDefaultContainer* parent, const WText& key)
    : CDefaultData(parent, key) {
  labelId = kStrDropoutCheck;
  Add<CLengthDefault>(u"Length1Bri", 142.875f, std::string{}, kLabel);
  Add<CLengthDefault>(u"Width1Bri", 1.5875f, std::string{}, kLabel);
  Add<CLengthDefault>(u"Length2Bri", 165.1f, std::string{}, kLabel);
  Add<CLengthDefault>(u"Width2Bri", 3.1496f, std::string{}, kLabel);
  Add<CIntegerDefault>(u"CheckPointage", 1, std::string{}, kLabel);
}

CStartupDatabaseOptions::CStartupDatabaseOptions(CDefaultContainer* parent, const WText& key)
    : CDefaultData(parent, key) {
  labelId = kStrDatabaseOptions;
  struct Switch {
    const char16_t* key;
    bool on;
  };
  static const Switch kSwitches[] = {
      {u"DisableDatabase", false},   {u"DisableThumbnails", false},      {u"ShowDBDialogOnNew", true},
      {u"ShowDBDialogOnSave", true}, {u"DefResViewFileDlg", false},      {u"ShowCreateAsDialogOnNew", false},
  };
  for (const Switch& s : kSwitches) Add<CBooleanDefault>(s.key, s.on, std::string{}, kLabel);
  Add<CIntegerDefault>(u"DBThumbnailFormat", 0, std::string{}, kLabel);
  static const Switch kMore[] = {
      {u"DontCreateNewStyles", false}, {u"UseDBEntityCache", false}, {u"AutoSynchDiskFile", true},
      {u"EnableSkipDB", true},         {u"ShowAllCustomers", true},  {u"ShowAllDesigners", true},
  };
  for (const Switch& s : kMore) Add<CBooleanDefault>(s.key, s.on, std::string{}, kLabel);
}

bool CStartupDatabaseOptions::DisableDatabase() const { return BoolAt(*this, 0); }

CDefaultBridging::CDefaultBridging(CDefaultContainer* parent, const WText& key)
    : CDefaultData(parent, key) {
  labelId = kStrDefaultBridging;
  Add<CRegKeyDefault>(u"BriFormulaRegKey", WText(), std::string{}, kLabel);
}

CArrowDefaults::CArrowDefaults(CDefaultContainer* parent, const WText& key)
    : CLinkedDefaults(parent, key) {
  labelId = kStrArrowDefaults;
  Add<CLengthDefault>(u"Size", 5.08f, std::string{}, kLabel);
  Add<CLengthDefault>(u"Thickness", 5.08f, std::string{}, kLabel);
  Add<CIntegerDefault>(u"HeadType", 1, std::string{}, kLabel);
  ReadFromApplication();
}

CDetailDefaults::CDetailDefaults(CDefaultContainer* parent, const WText& key)
    : CLinkedDefaults(parent, key) {
  labelId = kStrDetailDefaults;
  Add<CTransTextDefault>(u"DetailText", WText(u"Detail"), std::string{}, kLabel);
  Add<CIntegerDefault>(u"Shape", 3, std::string{}, kLabel);
  Add<CBooleanDefault>(u"UseText", true, std::string{}, kLabel);
  Add<CIntegerDefault>(u"EdgeType", 1, std::string{}, kLabel);
  Add<CBooleanDefault>(u"ShowEdge", true, std::string{}, kLabel);
  ReadFromApplication();
}

CLayerPlacementOptions::CLayerPlacementOptions(CDefaultContainer* parent, const WText& key)
    : CDefaultData(parent, key) {
  labelId = kStrHatchDefaults;
  Add<CBooleanDefault>(u"UseOptions", false, std::string{}, kLabel);
  Add<CTextDefault>(u"LayerName", WText(), std::string{}, kLabel);
  Add<CIntegerDefault>(u"Class", 5, std::string{}, kLabel);
  Add<CBooleanDefault>(u"Background", false, std::string{}, kLabel);
}

COffsetPlacementOptions::COffsetPlacementOptions(CDefaultContainer* parent, const WText& key)
    : CDefaultData(parent, key) {
  labelId = kStrHatchDefaults;
  Add<CBooleanDefault>(u"UseOptions", false, std::string{}, kLabel);
  Add<CFloatDefault>(u"FromCut", 0.79375f, std::string{}, kLabel);
  Add<CFloatDefault>(u"FromCrease", 0.79375f, std::string{}, kLabel);
}

CHatchDefaults::CHatchDefaults(CDefaultContainer* parent, const WText& key)
    : CLinkedDefaults(parent, key) {
  labelId = kStrHatchDefaults;
  Add<CFloatDefault>(u"Width", 3.175f, std::string{}, kLabel);
  Add<CFloatDefault>(u"AngleCross", 120.0f, std::string{}, kLabel);
  Add<CFloatDefault>(u"AngleLine", 30.0f, std::string{}, kLabel);
  Add<CBooleanDefault>(u"CrossHatch", false, std::string{}, kLabel);
  Add<CBooleanDefault>(u"ShowOutline", true, std::string{}, kLabel);
  Add<CIntegerDefault>(u"HatchType", 0, std::string{}, kLabel);
  Add<CTextDefault>(u"LineType", WText(), std::string{}, kLabel);
  Add<CIntegerDefault>(u"Pointage", 0, std::string{}, kLabel);
  Add<CIntegerDefault>(u"SubType", 0, std::string{}, kLabel);
  const std::int32_t stroke[] = {50, 0, 100, 0};
  for (int i = 0; i < 4; ++i)
    Add<CIntegerDefault>(u"StrokeColor" + WText(1, static_cast<char16_t>(u'0' + i)), stroke[i], std::string{}, kLabel);
  Add<CIntegerDefault>(u"StrokeJoin", 0, std::string{}, kLabel);
  Add<CIntegerDefault>(u"StrokeCap", 0, std::string{}, kLabel);
  Add<CFloatDefault>(u"StrokeWidth", 0.35277778f, std::string{}, kLabel);
  Add<CTextDefault>(u"Name", WText(), std::string{}, kLabel);
  Add<CTextDefault>(u"PatternFile", WText(), std::string{}, kLabel);
  Add<CIntegerDefault>(u"PatternOption", 0, std::string{}, kLabel);
  Add<CBooleanDefault>(u"NoHatch", false, std::string{}, kLabel);
  Add<CIntegerDefault>(u"BkOption", 0, std::string{}, kLabel);
  const std::int32_t fill[] = {0, 50, 100, 0};
  for (int i = 0; i < 4; ++i)
    Add<CIntegerDefault>(u"FillColor" + WText(1, static_cast<char16_t>(u'0' + i)), fill[i], std::string{}, kLabel);
  Add<CBooleanDefault>(u"Custom", false, std::string{}, kLabel);
  Add<CIntegerDefault>(u"PreviewOption", 0, std::string{}, kLabel);
  Add<CFloatDefault>(u"Scale", 1.0f, std::string{}, kLabel);
  Add<CLayerPlacementOptions>(WText());
  Add<COffsetPlacementOptions>(WText());
}

CGraphicsDefaults::CGraphicsDefaults(CDefaultContainer* parent, const WText& key)
    : CLinkedDefaults(parent, key) {
  labelId = kStrGraphicsDefaults;
  Add<CFloatDefault>(u"StrokeWidth", 2.54f, std::string{}, kLabel);
  Add<CIntegerDefault>(u"StrokeJoin", 0, std::string{}, kLabel);
  Add<CIntegerDefault>(u"StrokeCap", 0, std::string{}, kLabel);
  for (const char16_t* side : {u"Stroke", u"Fill"}) {
    Add<CIntegerDefault>(WText(side) + u"Cyan", 0, std::string{}, kLabel);
    Add<CIntegerDefault>(WText(side) + u"Magenta", 47, std::string{}, kLabel);
    Add<CIntegerDefault>(WText(side) + u"Yellow", 100, std::string{}, kLabel);
    Add<CIntegerDefault>(WText(side) + u"Black", 0, std::string{}, kLabel);
  }
  Add<CTextDefault>(u"FillColorName", WText(), std::string{}, kLabel);
  Add<CTextDefault>(u"StrokeColorName", WText(), std::string{}, kLabel);
  ReadFromApplication();
}

CJPEGSaveDefaults::CJPEGSaveDefaults(CDefaultContainer* parent, const WText& key)
    : CLinkedDefaults(parent, key) {
  labelId = kStrJpegDefaults;
  Add<CIntegerDefault>(u"JPEGQuality", 50, std::string{}, kLabel);
  ReadFromApplication();
}

CLineTypeLabelDefaults::CLineTypeLabelDefaults(CDefaultContainer* parent, const WText& key)
    : CLinkedDefaults(parent, key) {
  labelId = kStrLineTypeLabelDefaults;
  Add<CTextDefault>(u"FontName", WText(), std::string{}, kLabel);
  Add<CTextDefault>(u"FontWorkspace", WText(), std::string{}, kLabel);
  Add<CLengthDefault>(u"Size", 5.08f, std::string{}, kLabel);
  Add<CLengthDefault>(u"Kerning", 0.0f, std::string{}, kLabel);
  Add<CIntegerDefault>(u"Rotate", 0, std::string{}, kLabel);
  Add<CFloatDefault>(u"Scale", 1.0f, std::string{}, kLabel);
  for (const char16_t* colour : {u"Color0", u"Color1", u"Color2", u"Color3"})
    Add<CIntegerDefault>(colour, 0, std::string{}, kLabel);
  Add<CBooleanDefault>(u"DefaultColor", true, std::string{}, kLabel);
  Add<CIntegerDefault>(u"ArrowHeadType", 0, std::string{}, kLabel);
  Add<CIntegerDefault>(u"ArrowHeadSize", 5, std::string{}, kLabel);
  Add<CLengthDefault>(u"ArrowThickness", 0.0f, std::string{}, kLabel);
  Add<CBooleanDefault>(u"WithExtensionFlag", false, std::string{}, kLabel);
  Add<CLengthDefault>(u"ExtensionLength", 6.35f, std::string{}, kLabel);
  Add<CBooleanDefault>(u"UseBorder", false, std::string{}, kLabel);
  Add<CBooleanDefault>(u"UseFillColor", false, std::string{}, kLabel);
  for (const char16_t* colour : {u"FillColor1", u"FillColor2", u"FillColor3", u"FillColor4"})
    Add<CIntegerDefault>(colour, 0, std::string{}, kLabel);
}

CMateDefaults::CMateDefaults(CDefaultContainer* parent, const WText& key)
    : CLinkedDefaults(parent, key) {
  labelId = kStrMateDefaults;
  Add<CTextDefault>(u"FontName", WText(), std::string{}, kLabel);
  Add<CTextDefault>(u"MateName", WText(), std::string{}, kLabel);
  Add<CLengthDefault>(u"Size", 5.08f, std::string{}, kLabel);
  Add<CIntegerDefault>(u"MateType", 0, std::string{}, kLabel);
  Add<CIntegerDefault>(u"MateSide", 1, std::string{}, kLabel);
  Add<CBooleanDefault>(u"ShowName", true, std::string{}, kLabel);
  Add<CBooleanDefault>(u"ShowSide", false, std::string{}, kLabel);
  Add<CLengthDefault>(u"BeadWidth", 3.175f, std::string{}, kLabel);
  Add<CIntegerDefault>(u"Transparency", 65, std::string{}, kLabel);
  Add<CIntegerDefault>(u"ColorRed", 255, std::string{}, kLabel);
  Add<CIntegerDefault>(u"ColorGreen", 255, std::string{}, kLabel);
  Add<CIntegerDefault>(u"ColorBlue", 0, std::string{}, kLabel);
}

CPropertyDefaults::CPropertyDefaults(CDefaultContainer* parent, const WText& key)
    : CDefaultSet(parent, key) {
  labelId = kStrPropertyDefaults;
  Add<CArrowDefaults>(WText());
  Add<CDetailDefaults>(WText());
  Add<CDimensionDefaults>(WText());
  Add<CGeometryDefaults>(WText());
  Add<CHatchDefaults>(WText());
  Add<CTextDefaults>(WText());
  Add<CGraphicsDefaults>(WText());
  Add<CJPEGSaveDefaults>(WText());
  Add<CDimensionDefaults3D>(WText());
  Add<CLineTypeLabelDefaults>(WText());
  Add<CMateDefaults>(WText());
}

const CTextDefaults* PropertyTextGroup(const CDefaultContainer& group) {
  const auto* folder = dynamic_cast<const CPropertyDefaults*>(group.parent);
  return folder != nullptr && folder->children.size() > CPropertyDefaults::kText
             ? dynamic_cast<const CTextDefaults*>(folder->children[CPropertyDefaults::kText].get())
             : nullptr;
}

}  // namespace defaults
