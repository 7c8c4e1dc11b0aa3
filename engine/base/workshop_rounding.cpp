// Workshop rounding of converted lengths.
#include "engine/base/workshop_rounding.h"

#include <cmath>
#include <cstdio>

namespace engine {
namespace {

// truncate(a * steps + 0.5) / steps in single precision.
float toSteps(float a, float steps, float size) {
  // Adding a half before truncating rounds to nearest only for a non-negative a, so callers pass
  // the magnitude and restore the sign afterwards. size must be 1 / steps.
  return std::trunc(a * steps + 0.5f) * size;
}

float withSign(float a, float x) { return x < 0.0f ? -a : a; }

}  // namespace

float roundToWorkshopInches(float millimetres) {
  // For 10 mm, a is about 0.3937; times 16 plus 0.5 is about 6.8, cut to 6, which gives 0.375 in.
  const auto a = static_cast<float>(std::fabs(static_cast<double>(millimetres)) / 25.4);
  float r;
  if (a > 0.25f) r = toSteps(a, 16.0f, 0.0625f);
  else if (a > 0.125f) r = toSteps(a, 32.0f, 0.03125f);
  else r = toSteps(a, 64.0f, 0.015625f);
  return withSign(r, millimetres);
}

float roundToWorkshopMillimetres(float inches) {
  const float a = std::fabs(inches) * 25.4f;
  float r;
  if (a > 10.0f) r = std::trunc(a + 0.5f);
  else if (a > 0.35f) r = toSteps(a, 2.0f, 0.5f);
  else r = std::trunc(a * 10.0f + 0.5f) / 10.0f;
  return withSign(r, inches);
}

std::string lengthExpressionText(float length, float designSize, float unitScale) {
  char text[64];
  const double x = length;
  const double d = static_cast<double>(unitScale) * static_cast<double>(designSize);
  // A length of 50 with design size 100 and scale 1 gives "0.50000*#MSIZE"; 50.8 with design size
  // 0 and scale 25.4 gives "2.0000*#I".
  if (d > 0.0) std::snprintf(text, sizeof text, "%7.5f*#MSIZE", x / d);
  else if (unitScale != 1.0f) std::snprintf(text, sizeof text, "%6.4f*#I", x / static_cast<double>(unitScale));
  else std::snprintf(text, sizeof text, "%4.2f*#M", x);
  return text;
}

}  // namespace engine
