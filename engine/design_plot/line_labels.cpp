/*
 * Turns a line, arc or Bezier whose line type carries a label into what is drawn for it.
 * expandLabelledLine leads: it looks the label up in the workspace's variables, tries it as a
 * count and a distance, and otherwise has the text measured, spaced and copied along the item.
 * Results are lists owned by the caller, while the item itself is given up only when parallel
 * lines take its place. The naming of justifications at the end stands apart from this path.
 */
#include "engine/design_plot/line_labels.h"

#include <cmath>
#include <cstdio>
#include <string>

#include "engine/base/chained_string.h"
#include "engine/base/vectors.h"
#include "engine/context/workspace.h"
#include "engine/dimensions/text_fit.h"
#include "engine/geometry/curves.h"
#include "engine/geometry/item_measures.h"
#include "engine/kernel/list_measures.h"
#include "engine/kernel/list_offsets.h"
#include "engine/session/display_settings.h"
#include "engine/variables/variable_access.h"

namespace engine {
namespace {

constexpr int kFirstLabelledType = 41;
constexpr int kLastLabelledType = 79;
constexpr int kMostLabels = 100;
constexpr float kShrinkStep = 0.25f;
constexpr float kSmallestShrunkHeight = 1.0f;
constexpr int16_t kCentred = 4;
constexpr int16_t kAboveCentre = 7;
// Labels are turned half round outside these angles so they never read upside down.
constexpr float kLowestUpright = -1.5707964f;
// This limit lies 0.00001 above a quarter turn, so a vertical line whose angle comes out slightly
// too large is not flipped. The lower limit itself is turned, so lines drawn straight up and
// straight down read the same way.
constexpr float kHighestUpright = 1.5708064f;

// Ownership of the chain passes to the list through release; without it both holders would free
// the same items.
void join(ItemListPtr& list, ItemListPtr more) { appendItemChain(more.release(), list.head()); }

bool labelledKind(const Item* item) {
  return item && (item->kind == ItemKind::Line || item->kind == ItemKind::Bezier);
}

// A text item of the text, measured in the current font.
TextItem* makeLabelText(EngineContext* workspace, const std::string& text, float height, bool above) {
  TextItem* label = newItemOf<TextItem>();
  label->justification = above ? kAboveCentre : kCentred;
  label->placement.size = height;
  int font = 0;
  const FontMetrics* metrics = currentFontMetrics(workspace, font);
  label->typeCode = static_cast<int16_t>(font);
  packStdString(text, &label->text);
  // Measuring comes last because it needs the text and the size; placeLabelsAlongItem then reads
  // placement.width.
  measureTextItemBox(metrics, *label);
  return label;
}

}  // namespace

int lineTypeLabelText(bool enabled, EngineContext* workspace, const Item* item, std::string& out) {
  out.clear();
  if (!enabled || !workspace || !item) return 0;
  const int type = itemLineType(item);
  if (type < kFirstLabelledType || type > kLastLabelledType) return 0;
  VariableWorkspace* ws = &workspace->variables.store;
  // A design without labels is no failure of the drawing.
  platform::StatusWord quiet;
  float entries = 0.0f;
  if (getNumberVariable(ws, quiet, "TYPES.NTYPE", entries) != 1) return 0;
  // Counts and codes are stored as floats, so they are rounded to the nearest whole number before
  // use.
  const int count = static_cast<int>(std::floor(entries + 0.5f));
  char name[48];
  for (int i = 1; i <= count; ++i) {
    float code = 0.0f;
    std::snprintf(name, sizeof name, "TYPES.TP%d.TCODE", i);
    // Entries that cannot be read are passed over, and the first one with the item's type decides,
    // even if its label is empty.
    if (getNumberVariable(ws, quiet, name, code) != 1 || static_cast<int>(std::floor(code + 0.5f)) != type) continue;
    std::snprintf(name, sizeof name, "TYPES.TP%d.LABEL$", i);
    getStringVariableStd(ws, quiet, name, out);
    return static_cast<int>(out.size());
  }
  return 0;
}

bool countAndDistanceLabel(std::string_view label, int& count, float& distance) {
  const std::string text(label);
  char rest = 0;
  // The final %c catches text after the bracket: "(3,1.5)" converts two values, "(3,1.5) mm" three
  // and so remains ordinary text. The outputs may have been written even when the answer is false.
  return std::sscanf(text.c_str(), " ( %d , %f ) %c", &count, &distance, &rest) == 2;
}

ItemListPtr parallelLabelLines(EngineContext* workspace, const Item* item, int count, float distance) {
  ItemListPtr out;
  if (!item || count < 1) return out;
  Item* single = copyItem(item);
  // The copy is cut from any chain the item belongs to, so that this one item alone is offset and
  // freed.
  single->next = nullptr;
  ItemListPtr source(single);
  if (count % 2 == 1) join(out, ItemListPtr(copyItem(single)));
  // With distance 2, a count of 3 gives the item itself and offsets of 2 either side; a count of 4
  // gives offsets of 1 and 3 either side.
  const float f = count % 2 == 0 ? 0.5f : 0.0f;
  for (int i = 1; i <= count / 2; ++i) {
    const float offset = (static_cast<float>(i) - f) * distance;
    join(out, offsetItemList(workspace, source.get(), offset, true, 0.0f));
    join(out, offsetItemList(workspace, source.get(), -offset, true, 0.0f));
  }
  return out;
}

// Length 100, width 18 and gap 2 give a step of 20, four labels and a first start at 11, which
// leaves 11 free at both ends. When not even one fits with its gaps, a single label is centred.
// Above the limit the gap is widened instead: length 1010 with width 1 gives a gap of 9.
LabelSpacing labelSpacing(float length, float width, float gap) {
  LabelSpacing s;
  s.gap = gap;
  float m = width + gap;
  const int count = m > 0.0f ? static_cast<int>((length - gap) / m) : 0;
  if (count < 1) {
    s.count = 1;
    s.first = (length - (m + gap)) / 2.0f + gap;
  } else if (count <= kMostLabels) {
    s.count = count;
    s.first = (length - (m * static_cast<float>(count) + gap)) / 2.0f + gap;
  } else {
    s.count = kMostLabels;
    s.gap = length / (kMostLabels + 1) - width;
    m = width + s.gap;
    s.first = (length - (m * kMostLabels + s.gap)) / 2.0f + s.gap;
  }
  return s;
}

ItemListPtr placeLabelsAlongItem(EngineContext* workspace, const Item* item, const std::string& text, float height,
                                 float gap, bool rotate, bool above, bool shrink) {
  ItemListPtr out;
  if (!labelledKind(item) || text.empty()) return out;
  const float length = itemLength(item);
  ItemListPtr label(makeLabelText(workspace, text, height, above));
  auto width = [&] { return static_cast<const TextItem*>(label.get())->placement.width; };
  // The height always stays above 1: from 2 the loop tries 1.75, 1.5 and 1.25, then stops.
  while (width() >= length && shrink && height - kShrinkStep > kSmallestShrunkHeight) {
    height -= kShrinkStep;
    label = ItemListPtr(makeLabelText(workspace, text, height, above));
  }
  if (width() >= length) return out;
  const float w = width();
  const LabelSpacing s = labelSpacing(length, w, gap);
  for (int i = 0; i < s.count; ++i) {
    CurveFrame frame;
    // The distance is to the label's middle, since both justifications used here are centred
    // across the text.
    pointAndTangentOnItem(workspace, *item, (w + s.gap) * static_cast<float>(i) + s.first + w / 2.0f, &frame);
    TextItem* copy = static_cast<TextItem*>(copyItem(label.get()));
    copy->next = nullptr;
    copy->placement.position = frame.point;
    if (rotate) {
      float angle = std::atan2(frame.tangent.y, frame.tangent.x);
      if (angle <= kLowestUpright || angle > kHighestUpright) angle += static_cast<float>(M_PI);
      copy->placement.angle = angle;
    }
    appendItem(out.head(), copy);
  }
  return out;
}

ItemListPtr expandLabelledLine(bool enabled, EngineContext* workspace, Item** item, bool* replaced) {
  if (replaced) *replaced = false;
  std::string label;
  if (!item || !labelledKind(*item) || lineTypeLabelText(enabled, workspace, *item, label) == 0) return {};
  int count = 0;
  float distance = 0.0f;
  if (countAndDistanceLabel(label, count, distance)) {
    ItemListPtr lines = parallelLabelLines(workspace, *item, count, distance);
    // The item may be freed only now, as the lines are copied from it. A count below 1 returns an
    // empty list yet still removes the item, so callers must go by replaced.
    freeItem(item);
    if (replaced) *replaced = true;
    return lines;
  }
  const EngineDisplaySettings& d = engineDisplaySettings();
  // A height of zero or less turns off written labels only; parallel lines have already been dealt
  // with.
  if (d.labelHeight <= 0.0f) return {};
  return placeLabelsAlongItem(workspace, *item, label, d.labelHeight, d.labelGap, d.labelRotate != 0,
                              d.labelAbove != 0, true);
}

void appendJustificationName(int justification, std::string& out) {
  // The number is a cell in a grid of three by three, counted row by row: 0 gives "Top Left", 5
  // gives "Right", and 7 gives "Bottom " with its trailing blank.
  const int row = justification / 3;
  const int column = justification % 3;
  if (row == 0) out += "Top ";
  if (row == 2) out += "Bottom ";
  if (column == 0) out += "Left";
  if (column == 2) out += "Right";
  if (justification == 4) out += "Center";
}

}  // namespace engine
