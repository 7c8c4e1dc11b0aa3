/*
 * Fits a part's name into a box by scaling first and cutting second. fitPartNameLabel reads the
 * name and the current font, then has placeLabel measure and centre it, shortening and measuring
 * again until the text is high enough or too short to cut. The caller's name string is edited in
 * place.
 */
#include "engine/design_plot/part_name_labels.h"

#include <algorithm>

#include "engine/base/engine_status.h"
#include "engine/dimensions/text_fit.h"
#include "engine/layers/parts_table.h"
#include "engine/plot/text_measure.h"

namespace engine {

namespace {

// Cuts 7 characters off the end and appends "...".
void shortenName(std::string& name) {
  // A name of 40 characters becomes 33 + 3 = 36; one of 7 or fewer becomes just the dots.
  name.resize(name.size() > 7 ? name.size() - 7 : 0);
  name += "...";
}

void placeLabel(const std::string& name, const FontMetrics* font, const BoundingBox& area, PartNameLabel* label,
                BoundingBox* textBox) {
  float width = 0.0f, height = 0.0f;
  measureText(font, 0.0f, name, kPartNameHeight, width, height);
  label->height = kPartNameHeight;
  // The tighter direction decides. Text 60 wide and 6 high in an area of 30 by 5 gives min(0.83,
  // 0.5) = 0.5, so the height falls from 6.38 to 3.19. Text that measures zero keeps scale 1,
  // which avoids dividing by zero.
  const float s = width > 0.0f && height > 0.0f
                      ? std::min((area.ymax - area.ymin) / height, (area.xmax - area.xmin) / width)
                      : 1.0f;
  if (s < 1.0f) {
    label->height = kPartNameHeight * s;
    width *= s;
    height *= s;
  }
  label->cx = (area.xmin + area.xmax) / 2.0f;
  label->cy = (area.ymin + area.ymax) / 2.0f;
  label->width = width;
  label->textHeight = height;
  *textBox = BoundingBox{label->cx - width / 2.0f, label->cx + width / 2.0f, label->cy - height / 2.0f,
                         label->cy + height / 2.0f};
}

}  // namespace

bool fitPartNameLabel(EngineContext* workspace, int n, std::string* name, PartNameLabel* label,
                      BoundingBox* textBox, const BoundingBox& area) {
  if (!workspace || !name || !label || !textBox) return false;
  if (!getPartName(workspace, n, *name) || name->empty()) return false;
  engineStatus().statusCode.clear();
  int fontNumber = 0;
  const FontMetrics* font = currentFontMetrics(workspace, fontNumber);
  *label = PartNameLabel{};
  label->fontNumber = fontNumber;
  bool shortened = false;
  for (;;) {
    placeLabel(*name, font, area, label, textBox);
    if (label->height >= kPartNameLeastHeight) break;
    // Each cut removes 4 characters, so the loop must end. On this failure the name may already be
    // shortened.
    if (name->size() <= kPartNameShortLength) return false;
    shortenName(*name);
    shortened = true;
  }
  if (shortened && name->size() > kPartNameShortLength) shortenName(*name);
  return true;
}

}  // namespace engine
