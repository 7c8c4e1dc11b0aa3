/*
 * Builds the snap settings group and answers questions about its rows by 0-based index. The 21
 * rows are added in the order of SnapOptionIndex, and the readers depend on that match. Switch and
 * Number check both index and type, and the named readers UseSnap and AutoExtend are Switch at a
 * fixed index.
 */
#include "defaults/startup_snap_options.h"

namespace defaults {

namespace {
// Labels of the values the settings pages show by number.
constexpr std::int32_t kLabelTolerance = 22039;
constexpr std::int32_t kLabelAngleMain = 22040;
constexpr std::int32_t kLabelAngleZoom = 22041;
constexpr std::int32_t kLabelLengthMainMM = 22042;
constexpr std::int32_t kLabelLengthZoomMM = 22043;
constexpr std::int32_t kLabelAngleRefAllAxes = 22044;
constexpr std::int32_t kLabelUseSnap = 22045;
constexpr std::int32_t kLabelLengthMainInch = 22145;
constexpr std::int32_t kLabelLengthZoomInch = 22146;
}  // namespace

CStartupSnapOptions::CStartupSnapOptions(CDefaultContainer* parent, const WText& name) : CDefaultData(parent, name) {
  Add<CIntegerDefault>(u"SnapTolerance", kDefaultSnapTolerance, std::string{}, kLabelTolerance);
  Add<CFloatDefault>(u"AngleMain", 0.0f, std::string{}, kLabelAngleMain);
  Add<CFloatDefault>(u"AngleZoom", 0.0f, std::string{}, kLabelAngleZoom);
  Add<CLengthDefault>(u"LengthMainMM", 0.0f, std::string{}, kLabelLengthMainMM);
  Add<CLengthDefault>(u"LengthZoomMM", 0.0f, std::string{}, kLabelLengthZoomMM);
  Add<CLengthDefault>(u"LengthMainInch", 0.0f, std::string{}, kLabelLengthMainInch);
  Add<CLengthDefault>(u"LengthZoomInch", 0.0f, std::string{}, kLabelLengthZoomInch);
  Add<CBooleanDefault>(u"AngleRefAllAxes", false, std::string{}, kLabelAngleRefAllAxes);
  Add<CBooleanDefault>(u"UseSnap", true, std::string{}, kLabelUseSnap);
  // These nine switches start off and take indexes 9 to 17, from kSnapFreeHandGeom to
  // kSnapToCartons, so the list must keep the enum's order. They and the three rows after them are
  // added without a label.
  for (const char16_t* key : {u"FreeHandGeom", u"FreeHandAnno", u"SnapEndPoint", u"SnapIntersect", u"SnapFreeCoord",
                              u"SnapMiddlePoint", u"SnapAnnPos", u"SnapToSolids", u"SnapToCartons"}) {
    Add<CBooleanDefault>(key, false);
  }
  Add<CBooleanDefault>(u"AutoExtend", true);
  Add<CBooleanDefault>(u"DraftAssist", false);
  Add<CBooleanDefault>(u"AutoHorizVert", false);
}

bool CStartupSnapOptions::Switch(std::size_t index) const {
  const auto* value = index < children.size() ? dynamic_cast<const CBooleanDefault*>(children[index].get()) : nullptr;
  return value != nullptr && value->GetBool();
}

// Tries the row types in turn, so one call serves whole numbers, switches and floats. A switch
// counts as a number here: on gives 1 and off gives 0. A whole number converts exactly up to
// 16777216, the limit of a float's precision.
float CStartupSnapOptions::Number(std::size_t index) const {
  const CDefault* node = index < children.size() ? children[index].get() : nullptr;
  if (const auto* whole = dynamic_cast<const CIntegerDefault*>(node)) return static_cast<float>(whole->GetInt());
  if (const auto* flag = dynamic_cast<const CBooleanDefault*>(node)) return flag->GetBool() ? 1.0f : 0.0f;
  if (const auto* number = dynamic_cast<const CFloatDefault*>(node)) return number->GetFloat();
  return 0.0f;
}

// A missing or mistyped first row gives the built-in 5, while a negative stored value is raised to
// 0: -3 becomes 0, not 5.
std::int32_t CStartupSnapOptions::SnapTolerance() const {
  const auto* value = children.empty() ? nullptr : dynamic_cast<const CIntegerDefault*>(children[kSnapTolerance].get());
  const std::int32_t pixels = value != nullptr ? value->GetInt() : kDefaultSnapTolerance;
  return pixels < 0 ? 0 : pixels;
}

bool CStartupSnapOptions::UseSnap() const { return Switch(kSnapUseSnap); }

bool CStartupSnapOptions::AutoExtend() const { return Switch(kSnapAutoExtend); }

}  // namespace defaults
