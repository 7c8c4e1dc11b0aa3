#include "defaults/property_groups.h"

#include "defaults/startup_app_groups.h"

namespace defaults {

namespace {
constexpr std::int32_t kLabel = 22614;  // "Default"
}  // namespace

WText TextAt(const CDefaultContainer& group, size_t index) {
  const auto* text =
      index < group.children.size() ? dynamic_cast<const CTextDefault*>(group.children[index].get()) : nullptr;
  return text != nullptr ? text->valueText : WText();
}

CTextDefaults::CTextDefaults(CDefaultContainer* parent, const WText& key)
    : CDefaultData(parent, key.empty() ? WText(u"Text") : key) {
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
}

CGeometryDefaults::CGeometryDefaults(CDefaultContainer* parent, const WText& key)
    : CDefaultData(parent, key.empty() ? WText(u"Geometry") : key) {
  labelId = kStrGeometryDefaults;
  Add<CIntegerDefault>(u"Type", 1, std::string{}, kLabel);
  Add<CFloatDefault>(u"Pointage", 2.0f, std::string{}, kLabel);
}

CDimensionDefaults::CDimensionDefaults(CDefaultContainer* parent, const WText& key)
    : CDefaultData(parent, key.empty() ? WText(u"Dimensioning") : key) {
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
    : CDefaultData(parent, key.empty() ? WText(u"3D Dimensioning") : key) {
  labelId = kStrDimension3DDefaults;
  for (const char16_t* row : {u"Thickness", u"ArrowSize", u"ArrowWidth"}) Add<CIntegerDefault>(row, 3, std::string{}, kLabel);
  Add<CIntegerDefault>(u"TextPosition", 0, std::string{}, kLabel);
  Add<CBooleanDefault>(u"AutoRotateText", true, std::string{}, kLabel);
  Add<CBooleanDefault>(u"SetDirection", true, std::string{}, kLabel);
}

CDropoutCheckOpt::CDropoutCheckOpt(CDefaultContainer* parent, const WText& key)
    : CDefaultData(parent, key.empty() ? WText(u"Dropout Check Options") : key) {
  labelId = kStrDropoutCheck;
  Add<CLengthDefault>(u"Length1Bri", 142.875f, std::string{}, kLabel);
  Add<CLengthDefault>(u"Width1Bri", 1.5875f, std::string{}, kLabel);
  Add<CLengthDefault>(u"Length2Bri", 165.1f, std::string{}, kLabel);
  Add<CLengthDefault>(u"Width2Bri", 3.1496f, std::string{}, kLabel);
  Add<CIntegerDefault>(u"CheckPointage", 1, std::string{}, kLabel);
}

CStartupDatabaseOptions::CStartupDatabaseOptions(CDefaultContainer* parent, const WText& key)
    : CDefaultData(parent, key.empty() ? WText(u"Database") : key) {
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
    : CDefaultData(parent, key.empty() ? WText(u"Bridging formulae") : key) {
  labelId = kStrDefaultBridging;
  Add<CRegKeyDefault>(u"BriFormulaRegKey", WText(), std::string{}, kLabel);
}

}  // namespace defaults
