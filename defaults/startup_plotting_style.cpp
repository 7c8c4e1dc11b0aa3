/*
 * Builds the plotting style group and reads its rows by position. The constructor adds 25 rows
 * whose order must match PlottingStylePosition, as the three readers turn a 1-based position
 * straight into a child index. Each reader checks the range and then the row's type, so a wrong
 * position gives a neutral value instead of an error. LoadStartupPlottingStyle is normally called
 * first; without it the readers answer from the built-in values.
 */
#include "defaults/startup_plotting_style.h"

#include "platform/strings.h"

namespace defaults {

namespace {

constexpr std::int32_t kLabel = 22614;  // "Default"

}  // namespace

CStartupDefaultPlottingStyle::CStartupDefaultPlottingStyle(CDefaultContainer* parent, const WText& groupKey)
    : CDefaultData(parent, groupKey) {
  labelId = kStrDefaultViewMode;
  // Position 1. A row inserted anywhere but at the end shifts the ones after it and calls for the
  // same change in the enum.
  Add<CBooleanDefault>(u"FillStrokes", true, std::string{}, kLabel);
  Add<CBooleanDefault>(u"EndPoints", false, std::string{}, kLabel);
  Add<CBooleanDefault>(u"CenterPoints", false, std::string{}, kLabel);
  Add<CBooleanDefault>(u"Direction", false, std::string{}, kLabel);
  Add<CBooleanDefault>(u"Bridges", false, std::string{}, kLabel);
  Add<CBooleanDefault>(u"CounterChannel", false, std::string{}, kLabel);
  Add<CBooleanDefault>(u"StrippingArea", false, std::string{}, kLabel);
  Add<CBooleanDefault>(u"AreaOfEffect", false, std::string{}, kLabel);
  Add<CBooleanDefault>(u"RuleLabels", false, std::string{}, kLabel);
  Add<CBooleanDefault>(u"NickStyle", false, std::string{}, kLabel);
  Add<CBooleanDefault>(u"NickGap", false, std::string{}, kLabel);
  Add<CBooleanDefault>(u"CreaseGap", false, std::string{}, kLabel);
  Add<CBooleanDefault>(u"Axes", true, std::string{}, kLabel);
  Add<CBooleanDefault>(u"PartFrames", true, std::string{}, kLabel);
  Add<CBooleanDefault>(u"HighGraphics", false, std::string{}, kLabel);
  Add<CIntegerDefault>(u"LayersDisplayed", 0, std::string{}, kLabel);
  Add<CTextDefault>(u"NickStyleName", WText{}, std::string{}, kLabel);
  Add<CTextDefault>(u"Name", WText{}, std::string{}, kLabel);
  Add<CRegKeyDefault>(u"RegKey", WText{}, std::string{}, kLabel);
  Add<CBooleanDefault>(u"DisplayScrollBars", true, std::string{}, kLabel);
  Add<CIntegerDefault>(u"MfgLayersDisplayed", 1, std::string{}, kLabel);
  Add<CIntegerDefault>(u"OneupLayersDisplayed", 1, std::string{}, kLabel);
  // The three list rows take positions 23 to 25, which have no enum name; Switch, Number and Text
  // have no reader for lists.
  Add<CStringArrayDefault>(u"DefMfgPredLayers", std::vector<WText>{}, std::string{}, kLabel);
  Add<CStringArrayDefault>(u"DefUserPredLayers", std::vector<WText>{}, std::string{}, kLabel);
  Add<CStringArrayDefault>(u"OneupClasses", std::vector<WText>{}, std::string{}, kLabel);
}

bool CStartupDefaultPlottingStyle::Switch(int position) const {
  // The lower bound is tested first, so a negative position never reaches the unsigned cast.
  // Position 20 reads children[19], and with 25 rows position 26 is refused.
  if (position < 1 || static_cast<size_t>(position) > children.size()) return false;
  const auto* value = dynamic_cast<const CBooleanDefault*>(children[static_cast<size_t>(position - 1)].get());
  return value != nullptr && value->GetBool();
}

std::int32_t CStartupDefaultPlottingStyle::Number(int position) const {
  // A result of 0 can mean a stored 0, a position out of range or a row of another type; callers
  // cannot tell them apart.
  if (position < 1 || static_cast<size_t>(position) > children.size()) return 0;
  const auto* value = dynamic_cast<const CIntegerDefault*>(children[static_cast<size_t>(position - 1)].get());
  return value != nullptr ? value->GetInt() : 0;
}

std::string CStartupDefaultPlottingStyle::Text(int position) const {
  if (position < 1 || static_cast<size_t>(position) > children.size()) return {};
  const auto* value = dynamic_cast<const CTextDefault*>(children[static_cast<size_t>(position - 1)].get());
  // Rows hold wide text, so it is converted to UTF-8 on each call and returned as a new string.
  return value != nullptr ? platform::wstringToUtf8(value->valueText) : std::string{};
}

bool LoadStartupPlottingStyle(CStartupDefaultPlottingStyle& group) {
  // Any result other than kLoadDone counts as failure.
  return group.Load(kOriginSharedThenUser, 0) == kLoadDone;
}

}  // namespace defaults
