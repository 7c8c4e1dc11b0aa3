/*
 * Looks up the label text of a chain's line type in the workspace variables and applies it to the
 * chain. placeLineTypeLabels ties the steps together: it reads the text, then either swaps the
 * chain for parallel copies or builds text items spaced along it and, if asked, cuts the chain
 * under them. The cutting relies on the position, angle and measured width stored in each label,
 * so it can also be run later on other pieces. Text size, spacing and margin come from one shared
 * settings object.
 */
#include "engine/base/engine_status.h"
#include "engine/walks/line_type_labels.h"

#include <cmath>
#include <cstdio>
#include <string>

#include "engine/base/chained_string.h"
#include "engine/base/vectors.h"
#include "engine/context/workspace.h"
#include "engine/geometry/box_clip.h"
#include "engine/geometry/curves.h"
#include "engine/geometry/item_list.h"
#include "engine/geometry/points.h"
#include "engine/geometry/segment_parts.h"
#include "engine/geometry/segments.h"
#include "engine/plot/text_measure.h"
#include "engine/variables/variable_access.h"
#include "engine/walks/item_walk.h"

namespace engine {
namespace {

constexpr int16_t kLabelFont = 20;           // the fallback font
constexpr int16_t kCentredJustification = 4;  // middle row, centre column
constexpr float kPi = 3.14159265f;

// "( n , d )" with blanks anywhere; false for any other text.
bool parallelCopies(const std::string& text, int* count, float* spacing) {
  // sscanf gives 2 as soon as both numbers are read, even without the closing bracket. %n is
  // stored only after the bracket matched, so used stays 0 otherwise and the length test fails. "(
  // 3 , 2.5 )" gives count 3, spacing 2.5 and used 11, its full length.
  int used = 0;
  if (std::sscanf(text.c_str(), " ( %d , %f ) %n", count, spacing, &used) != 2) return false;
  return used == static_cast<int>(text.size()) && *count > 0;
}

// At distance 0 the plain copy is returned without calling offsetPath. The chain itself is left
// unchanged.
Item* offsetCopy(const Item* chain, float distance) {
  Item* copy = copyItemList(chain);
  if (distance != 0.0f) offsetPath(distance, true, &copy);
  return copy;
}

// The chain's n parallel copies: odd n the chain and copies at +-d, +-2d
// ...; even n copies at +-d/2, +-3d/2 ...
Item* parallelChains(const Item* chain, int n, float d) {
  Item* out = nullptr;
  // With d = 2, n = 3 gives offsets 0, 2 and -2, while n = 4 gives 1, -1, 3 and -3, so the set is
  // centred on the chain in both cases.
  if (n % 2 == 1) {
    appendItemChain(copyItemList(chain), &out);
    for (int k = 1; k <= n / 2; ++k) {
      appendItemChain(offsetCopy(chain, k * d), &out);
      appendItemChain(offsetCopy(chain, -k * d), &out);
    }
  } else {
    for (int k = 0; k < n / 2; ++k) {
      appendItemChain(offsetCopy(chain, (k + 0.5f) * d), &out);
      appendItemChain(offsetCopy(chain, -(k + 0.5f) * d), &out);
    }
  }
  return out;
}

// Unit tangent of a line or arc at distance d from its start.
Point2D tangentAt(const SegmentGeom& g, float d) {
  if (isStraight(g)) {
    Point2D t;
    segmentStartTangent(g, t);
    return t;
  }
  Point2D p;
  pointAtDistanceOnSegment(g, d, p);
  const float r = hypotLength(p - g.centre);
  // An arc without a radius has no radial direction; a fixed horizontal tangent avoids the
  // division by zero.
  if (r <= 0.0f) return Point2D{1.0f, 0.0f};
  const Point2D radial{(p.x - g.centre.x) / r, (p.y - g.centre.y) / r};
  // The tangent is the radial turned a quarter turn in the direction of travel: at radial (1, 0) a
  // positive sweep gives (0, 1) and a negative one (0, -1).
  return g.sweep >= 0.0f ? Point2D{-radial.y, radial.x} : Point2D{radial.y, -radial.x};
}

TextItem* labelText(const std::string& text, int16_t number, Point2D at, Point2D tangent) {
  const LineLabelSettings& s = lineLabelSettings();
  TextItem* label = newItemOf<TextItem>();
  label->number = number;
  label->typeCode = kLabelFont;
  label->justification = kCentredJustification;
  float angle = std::atan2(tangent.y, tangent.x);
  // A text that would read upside down is turned by half a turn: 135 degrees becomes -45. Straight
  // down becomes straight up, so vertical labels read the same way whichever way the chain runs.
  if (angle > kPi / 2.0f + 1e-4f || angle <= -kPi / 2.0f) angle += angle > 0.0f ? -kPi : kPi;  // upright
  label->placement.size = s.textSize;
  label->placement.angle = angle;
  label->placement.position = at;
  float width = 0.0f, height = 0.0f;
  measureText(nullptr, 0.0f, text, s.textSize, width, height);
  // When the text measures no width, 0.8 of the text size per character is used, so masking still
  // has a box to cut: 5 characters at size 2.5 give 10.
  if (width <= 0.0f) width = 0.8f * s.textSize * static_cast<float>(text.size());
  label->placement.width = width;
  label->placement.height = s.textSize;
  packStdString(text, &label->text);
  return label;
}

// Label texts spaced evenly along the chain's lines and arcs.
Item* labelsAlong(const std::string& text, const Item* chain) {
  const float length = itemListLength(chain);
  if (length <= kPointTolerance) return nullptr;
  // A chain shorter than one spacing still gets one label. A length of 250 at spacing 100 gives 2
  // labels, at 62.5 and 187.5, the middles of two equal shares.
  int count = static_cast<int>(length / lineLabelSettings().spacing);
  if (count < 1) count = 1;
  if (count > kMaxLabelsPerChain) count = kMaxLabelsPerChain;
  Item* labels = nullptr;
  float reached = 0.0f;  // chain length before the current item
  int next = 0;
  for (const Item* item = chain; item && next < count; item = item->next) {
    const float itemLengthHere = itemLength(item);
    const LineItem* line = asLine(item);
    while (next < count) {
      // The label's place along the chain, made relative to the start of the current item.
      const float at = (next + 0.5f) * length / count - reached;
      // The place lies beyond this item, so the same label is tried again on the next one.
      if (at > itemLengthHere) break;
      ++next;
      // A label that falls on an item that is no line or arc is dropped, but it still counts, so
      // the others keep their places.
      if (!line) continue;
      Point2D p;
      pointAtDistanceOnSegment(line->geometry, at, p);
      appendItem(&labels, labelText(text, item->number, p, tangentAt(line->geometry, at)));
    }
    reached += itemLengthHere;
  }
  return labels;
}

}  // namespace

LineLabelSettings& lineLabelSettings() {
  static LineLabelSettings settings;
  return settings;
}

int lineTypeLabel(int labelMode, EngineContext* workspace, const Item* chain, std::string* out) {
  out->clear();
  if (labelMode == 0 || !workspace || !chain || chain->typeCode < 41 || chain->typeCode > 79) return 0;
  VariableWorkspace* ws = &workspace->variables.store;
  float count = 0.0f;
  getNumberVariable(ws, engineStatus().statusCode, "TYPES.NTYPE", count);
  // A count that is unset, below 1 or too large gives 0, and no type is searched.
  const int n = count >= 1.0f && count < 32768.0f ? static_cast<int>(count) : 0;
  char name[40];
  for (int i = 1; i <= n; ++i) {
    float code = 0.0f;
    std::snprintf(name, sizeof name, "TYPES.TP%d.TCODE", i);
    // The code is stored as a float, so it is rounded before it is compared.
    if (getNumberVariable(ws, engineStatus().statusCode, name, code) != 1 ||
        std::lround(code) != chain->typeCode)
      continue;
    std::snprintf(name, sizeof name, "TYPES.TP%d.LABEL$", i);
    std::string text;
    // The first entry with the matching code decides; without a label text there, later entries
    // are not tried.
    if (getStringVariableStd(ws, engineStatus().statusCode, name, text) != 1) return 0;
    while (!text.empty() && text.back() == ' ') text.pop_back();
    *out = text;
    // Trailing blanks are already gone, so a text of blanks only has length 0 and counts as no
    // label.
    return static_cast<int>(out->size());
  }
  return 0;
}

Item* placeLineTypeLabels(int labelMode, ItemWalk* walk, bool mask, Item** chainSlot) {
  if (!walk || !*chainSlot) return nullptr;
  EngineContext* workspace = walk->cursor.workspace ? walk->cursor.workspace : walk->workspace;
  std::string text;
  if (lineTypeLabel(labelMode, workspace, *chainSlot, &text) == 0) return nullptr;
  int copies = 0;
  float spacing = 0.0f;
  if (parallelCopies(text, &copies, &spacing)) {
    // The spacing is scaled with the walk: a spacing of 2 at scale 0.5 sets the copies 1 apart.
    Item* replaced = parallelChains(*chainSlot, copies, spacing * walk->patternChain.scale);
    freeItemList(chainSlot);
    *chainSlot = replaced;
    return nullptr;
  }
  Item* labels = labelsAlong(text, *chainSlot);
  if (mask && !lineLabelSettings().labelsDoNotCut) maskPiecesUnderLabels(labels, chainSlot);
  return labels;
}

// The whole list is rebuilt for each label, so pieces left by one label are tested against the
// next. Without labels the list stays as it is.
void maskPiecesUnderLabels(const Item* labels, Item** pieces) {
  const float margin = lineLabelSettings().margin;
  for (const Item* l = labels; l; l = l->next) {
    const TextItem* label = asText(l);
    if (!label) continue;
    const TextPlacement& p = label->placement;
    const Point2D v{std::cos(p.angle), std::sin(p.angle)};
    // The original pieces are freed one by one as their remains are collected here; items that are
    // no lines or arcs move over uncut.
    Item* kept = nullptr;
    Item* item = *pieces;
    *pieces = nullptr;
    while (item) {
      Item* following = item->next;
      item->next = nullptr;
      LineItem* line = asLine(item);
      if (!line) {
        appendItem(&kept, item);
        item = following;
        continue;
      }
      ClipPieces parts;
      const int count =
          clipSegmentToBox(line->geometry, p.position, p.width + 2.0f * margin, p.height + 2.0f * margin, v, parts);
      // A piece wholly under the label leaves no parts and so disappears.
      for (int i = 0; i < count; ++i) {
        LineItem* piece = linePieceOf(*line, parts[static_cast<size_t>(i)]);
        appendItem(&kept, piece);
      }
      freeItem(&item);
      item = following;
    }
    *pieces = kept;
  }
}

}  // namespace engine
