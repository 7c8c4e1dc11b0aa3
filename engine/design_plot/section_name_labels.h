#pragma once
// The names written in the middle of the sections that place other designs,
// when a plot's settings ask for section names (1 file names, 2 item names):
// sized to the section's box (never below 3.19 on the screen), cut with
// "..." when the measured name is far wider than the box, and written in the
// pen the plot styles give line type 20 (3 without one).
#include <string>

#include "engine/base/bounding_box.h"
#include "engine/base/tolerances.h"

namespace engine {

struct DisplaySettings;
struct EngineContext;
struct EngineView;
struct PlotContext;
struct SectionItem;
struct StyleSet;

// The text height of a single name of `length` characters in a name box
// `boxWidth` wide, with the plot's clip box `clipWidth` wide: width / (n +
// 1) / 0.7, eased towards 0.016 of the clip box when above it, at most
// scale × the settings' name size (when one is given), and on the screen at
// least 3.19.
float sectionNameSize(int length, float boxWidth, float clipWidth, float scale, float nameSize, bool screen);
// The name shown: nothing when the name box measures more than 1.4 times the
// box width and the name is 8 characters or shorter; otherwise its first n +
// 1 characters and "..." with n = trunc(width / measured × length), nothing
// when n + 1 ≤ 5. measure gives the width of a text at the size.
template <typename Measure>
std::string fittedSectionName(const std::string& name, float boxWidth, Measure&& measure) {
  const float measured = measure(name);
  if (boxWidth <= kPointTolerance || measured <= kPointTolerance || measured / boxWidth <= 1.4f) return name;
  const int length = static_cast<int>(name.size());
  if (length <= 8) return std::string();
  const int n = static_cast<int>(boxWidth / measured * static_cast<float>(length));
  if (n + 1 <= 5) return std::string();
  const std::string head = name.substr(0, static_cast<size_t>(n + 1));
  const float cut = measure(head);
  if (cut < kPointTolerance || cut > 1.4f * boxWidth) return std::string();
  return head + "...";
}

// Writes the name of an external section (its box already in plot
// coordinates) at the middle of its box, when the box lies inside clipBox.
// Nothing is drawn while simplified drawing is on.
void drawSectionName(EngineContext* workspace, EngineView* view, PlotContext* plot, const DisplaySettings& settings,
                     StyleSet* plotStyles, const SectionItem& section, float scale, const BoundingBox& clipBox);

}  // namespace engine
