/*
 * Builds the close-up group with its built-in values and reads one of them back, the fit border.
 * The order in which the constructor adds the rows matters, because ScaleToFitBorder finds its row
 * by index. LoadScaleToFitBorder serves callers that hold no group: it loads a temporary one and
 * checks the value before returning it.
 */
#include "defaults/startup_closeup_defaults.h"

#include <cmath>

namespace defaults {

CStartupCloseUpDefaults::CStartupCloseUpDefaults(CDefaultContainer* parent, const WText& key)
    : CLinkedDefaults(parent, key) {
  labelId = kStrViewToolsOptions;
  Add<CFloatDefault>(u"Height", 350.0f, std::string{}, kStrDefaultLabel);
  Add<CFloatDefault>(u"Width", 350.0f, std::string{}, kStrDefaultLabel);
  Add<CFloatDefault>(u"Scale", 2.5f, std::string{}, kStrDefaultLabel);
  Add<CFloatDefault>(u"Height2", 350.0f, std::string{}, kStrDefaultLabel);
  Add<CFloatDefault>(u"Width2", 350.0f, std::string{}, kStrDefaultLabel);
  Add<CFloatDefault>(u"Scale2", 50.0f, std::string{}, kStrDefaultLabel);
  Add<CFloatDefault>(u"ScrollWheelZoomPercent", 10.0f, std::string{}, kStrDefaultLabel);
  Add<CBooleanDefault>(u"KeepCloseUps", false, std::string{}, kStrDefaultLabel);
  Add<CFloatDefault>(u"RectScale", 1.25f, std::string{}, kStrDefaultLabel);
  Add<CFloatDefault>(u"ScaleToFitBorder", kDefaultScaleToFitBorder, std::string{}, kStrDefaultLabel);
  Add<CBooleanDefault>(u"MoveCenter", false, std::string{}, kStrDefaultLabel);
  Add<CFloatDefault>(u"ViewStackSize", 8.0f, std::string{}, kStrDefaultLabel);
}

float CStartupCloseUpDefaults::ScaleToFitBorder() const {
  // Index 9 is the tenth row added, so a row inserted above it would break this lookup. A shorter
  // list or a row that is not numeric gives the built-in 25.
  const auto* border = children.size() > 9 ? dynamic_cast<const CNumDefault*>(children[9].get()) : nullptr;
  return border ? border->GetFloat() : kDefaultScaleToFitBorder;
}

float LoadScaleToFitBorder() {
  CStartupCloseUpDefaults group(nullptr);
  if (group.Load(kOriginSharedThenUser, 0) != kLoadDone) return kDefaultScaleToFitBorder;
  const float border = group.ScaleToFitBorder();
  // A stored NaN or infinity fails isfinite and -5 fails the sign test, so each gives 25; 0
  // passes.
  return std::isfinite(border) && border >= 0.0f ? border : kDefaultScaleToFitBorder;
}

}  // namespace defaults
