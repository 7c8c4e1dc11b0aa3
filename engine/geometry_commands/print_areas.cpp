/*
 * Supplies the helpers for print areas: the texts, flag codes and layer groups that label an area,
 * the closed loops taken from a selection, and the offsets measured between outlines. Texts come
 * from workspace variables: the switches are read first, then decide with the kind and side which
 * variables fill the first and second text. Distances are gathered by weight in a histogram, and
 * an offset is taken from it only when one distance clearly dominates. The loops are built from
 * copies, so the selected items stay as they are, and the finished loops pass to the caller.
 */
#include "engine/geometry_commands/print_areas.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

#include "engine/base/engine_status.h"
#include "engine/base/tolerances.h"
#include "engine/base/vectors.h"
#include "engine/context/workspace.h"
#include "engine/drawing/bezier_arcs.h"
#include "engine/geometry/item_list.h"
#include "engine/geometry/points.h"
#include "engine/geometry/segments.h"
#include "engine/geometry_commands/panel_outlines.h"
#include "engine/kernel/list_editing.h"
#include "engine/kernel/loops.h"
#include "engine/variables/variable_access.h"

namespace engine {
namespace {

constexpr float kChainTolerance = kPointTolerance;
constexpr float kBinWidth = kPointTolerance;

VariableStore* storeOf(EngineContext* workspace) {
  return workspace ? &workspace->variables.store : nullptr;
}

// Gives an empty string when the workspace or the name is null, so the null that
// markerTextVariable returns for an unknown marker can be passed straight in.
std::string textVariable(EngineContext* workspace, const char* name) {
  std::string out;
  if (name && workspace) getStringVariableStd(storeOf(workspace), engineStatus().statusCode, name, out);
  return out;
}

// A variable that can't be read counts as off, just like one that is zero or negative.
bool switchOn(EngineContext* workspace, const char* name) {
  float value = 0.0f;
  return workspace && getNumberVariable(storeOf(workspace), engineStatus().statusCode, name, value) == 1 &&
         value > 0.0f;
}

}  // namespace

// A negative side means no particular side and takes the OTH text; sides above 5 are held at the
// last entry, so the table is never read past its end.
const char* sideTextVariable(int side) {
  static const char* const kSides[] = {"PDEF.PAREA.FRONT$", "PDEF.PAREA.RIGHT$", "PDEF.PAREA.BACK$",
                                       "PDEF.PAREA.LEFT$",  "PDEF.PAREA.TOP$",   "PDEF.PAREA.BOT$"};
  if (side < 0) return "PDEF.PAREA.OTH$";
  return kSides[std::min(side, 5)];
}

const char* markerTextVariable(int marker) {
  switch (marker) {
    case 1:
      return "PDEF.PAREA.PDP$";
    case 2:
      return "PDEF.PAREA.COPYF$";
    case 3:
      return "PDEF.PAREA.INKF$";
    default:
      return nullptr;
  }
}

// Codes 0 to 5 are the sides themselves, 6 stands for no particular side, and 7 and 8 for the
// restricted kinds; layerGroupIndex relies on the restricted codes lying above 6. Kind 1 with side
// 2 gives 2, with side -1 it gives 6.
int flagCodeOfKind(int kind, int side) {
  switch (kind) {
    case 1:
      return side < 0 ? 6 : std::min(side, 5);
    case 2:
      return 6;
    case 3:
    case 4:
      return 7;
    case 5:
      return 8;
    default:
      return -1;
  }
}

PrintAreaSwitches readPrintAreaSwitches(EngineContext* workspace) {
  PrintAreaSwitches s;
  s.firstIsFixed = switchOn(workspace, "PDEF.PAREA.T1.SIDEL");
  s.secondTexts = switchOn(workspace, "PDEF.PAREA.T2.USE");
  s.secondIsFixed = switchOn(workspace, "PDEF.PAREA.T2.SIDEL");
  return s;
}

// Settles first whether there is a second text and which marker it carries, then reads both. A
// principal area can get its second text even with the second texts switched off.
PrintAreaTexts choosePrintAreaTexts(EngineContext* workspace, const PrintAreaSwitches& s, int kind, int side,
                                    bool principal) {
  PrintAreaTexts t;
  int textKind = kind;
  if (!s.secondTexts && !principal) {
    t.hasSecond = false;
  } else if ((kind == 3 || kind == 5) && side == 5 && s.secondIsFixed && !s.firstIsFixed) {
    // A copy-free or ink-free bottom panel names its side first and its
    // restriction second.
    t.hasSecond = true;
    t.marker = kind == 3 ? 2 : 3;
    // Kind 0 matches neither restriction below, so the first text falls through to the name of the
    // side.
    textKind = 0;
  } else if (kind == 1 || kind == 2) {
    t.hasSecond = true;
    if (principal) t.marker = 1;
  }
  if (s.firstIsFixed) {
    t.first = textVariable(workspace, "PDEF.PAREA.T1.TEXT$");
  } else if (textKind == 3 || textKind == 4) {
    t.first = textVariable(workspace, "PDEF.PAREA.COPYF$");
  } else if (textKind == 5) {
    t.first = textVariable(workspace, "PDEF.PAREA.INKF$");
  } else {
    t.first = textVariable(workspace, sideTextVariable(side));
  }
  if (t.hasSecond) {
    // A marker takes precedence over the fixed second text.
    if (t.marker > 0)
      t.second = textVariable(workspace, markerTextVariable(t.marker));
    else if (s.secondIsFixed)
      t.second = textVariable(workspace, "PDEF.PAREA.T2.TEXT$");
    else
      t.second = textVariable(workspace, sideTextVariable(side));
    // The same words aren't shown twice. With kind 1, not principal and neither text fixed, both
    // come from the side's variable and the second is dropped here; two empty texts are dropped
    // likewise.
    if (t.second == t.first) {
      t.hasSecond = false;
      t.second.clear();
    }
  }
  return t;
}

// Moves the two texts apart along the normal of the first one's baseline, so rotated texts stack
// correctly. Two texts of size 10 each move by 20 x 0.23 = 4.6, which adds 9.2 to their
// separation.
void stackTexts(TextItem& first, TextItem& second) {
  const float shift = (first.placement.size + second.placement.size) * 0.23f;
  const float angle = first.placement.angle;
  const Point2D up{-std::sin(angle), std::cos(angle)};
  first.placement.position.x += up.x * shift;
  first.placement.position.y += up.y * shift;
  second.placement.position.x -= up.x * shift;
  second.placement.position.y -= up.y * shift;
}

// The arrow starts half a text size from the text's position, along the text's own upward
// direction, and is two head sizes long. The new item is the caller's.
ArrowItem* makeUpArrow(const TextItem& text, float headSize, int16_t headType, float thickness) {
  ArrowItem* arrow = newItemOf<ArrowItem>();
  const float angle = text.placement.angle;
  const Point2D up{-std::sin(angle), std::cos(angle)};
  const Point2D start{text.placement.position.x + up.x * 0.5f * text.placement.size,
                      text.placement.position.y + up.y * 0.5f * text.placement.size};
  arrow->start = start;
  arrow->end = {start.x + up.x * 2.0f * headSize, start.y + up.y * 2.0f * headSize};
  arrow->size = headSize;
  arrow->width = thickness;
  arrow->head = headType;
  arrow->typeCode = kUpArrowType;
  return arrow;
}

// Returns the number of loops added to the vector, whose earlier entries are kept. A single item
// that is neither a line kind, a section nor an end marker makes the whole selection fail with 0,
// and the copies made so far are freed.
int collectClosedSelectionLoops(EngineContext* workspace, const std::vector<const Item*>& items,
                                std::vector<Item*>* loops) {
  Item* pieces = nullptr;
  for (const Item* item : items) {
    if (item->kind == ItemKind::Section || item->kind == ItemKind::End) continue;
    if (!isLineKind(item->kind)) {
      freeItemList(&pieces);
      return 0;
    }
    Item* copy = copyItemList(item);
    // The copy takes in the items that follow as well; they are cut off because each selected item
    // is to contribute itself alone.
    freeItemList(&copy->next);
    copy->next = nullptr;
    appendItemChain(copy, &pieces);
  }
  approximateBeziers(workspace, &pieces);
  setListLineType(pieces, 0, 1, true);
  // Chains: each grows at its end by a piece that starts (or, turned, ends)
  // there.
  std::vector<Item*> rest;
  // Each piece is unlinked so that its next pointer can be set afresh when it joins a chain.
  for (Item* p = pieces; p;) {
    Item* next = p->next;
    p->next = nullptr;
    rest.push_back(p);
    p = next;
  }
  int count = 0;
  while (!rest.empty()) {
    Item* head = rest.front();
    rest.erase(rest.begin());
    Item* tail = head;
    // Growth stops as soon as the chain's end meets its start, so a piece closed in itself forms a
    // loop alone. Where several pieces meet at the end, the first one in the list is taken.
    for (bool grown = true; grown && !pointsWithin(pathEnd(*tail), pathStart(*head), kChainTolerance);) {
      grown = false;
      for (size_t k = 0; k < rest.size(); ++k) {
        Item* candidate = rest[k];
        const bool forward = pointsWithin(pathEnd(*tail), pathStart(*candidate), kChainTolerance);
        if (!forward && !pointsWithin(pathEnd(*tail), pathEnd(*candidate), kChainTolerance)) continue;
        // Turning the piece makes its end the new open end of the chain, which the next search
        // starts from.
        if (!forward) reverseItem(*candidate);
        tail->next = candidate;
        tail = candidate;
        rest.erase(rest.begin() + std::ptrdiff_t(k));
        grown = true;
        break;
      }
    }
    // Chains left open and degenerate outlines are freed instead of handed over.
    if (pointsWithin(pathEnd(*tail), pathStart(*head), kChainTolerance) && !isDegenerateOutline(head)) {
      orientCounterclockwise(&head);
      loops->push_back(head);
      ++count;
    } else {
      freeItemList(&head);
    }
  }
  return count;
}

// The name fills all ten characters with trailing blanks and has no terminating null, so it can't
// be used as a C string. Index 0 gives a bare L, 3 gives L3.
std::array<char, 10> layerGroupName(int index) {
  std::array<char, 10> name;
  name.fill(' ');
  name[0] = 'L';
  if (index > 0) name[1] = static_cast<char>('0' + std::min(index, 5));
  return name;
}

// When horizontal agrees with what the flag code implies (1 above 6, else 0), the marker itself is
// the index; otherwise it is shifted. Marker 1 with flag code 3 gives 1 for horizontal 0, but 1 +
// 2 + 2 = 5 for horizontal 1.
int layerGroupIndex(int marker, int horizontal, int flagCode) {
  const int plain = flagCode > 6 ? 1 : 0;
  const int k = horizontal == plain ? marker : marker + 2 * horizontal + 2;
  return std::clamp(k, 0, 5);
}

void DistanceHistogram::add(float distance, float weight) {
  for (Bin& bin : bins_)
    if (std::fabs(bin.distance - distance) <= kBinWidth) {
      // Only the weight grows; the bin keeps the distance it was opened with.
      bin.weight += weight;
      return;
    }
  if (int(bins_.size()) < kBins) {
    bins_.push_back({distance, weight});
    // Sorting as the last bin is filled puts the lightest one at the back, the slot that the next
    // unmatched distance overwrites.
    if (int(bins_.size()) == kBins) sort();
    return;
  }
  bins_.back() = {distance, weight};
}

void DistanceHistogram::sort() {
  std::stable_sort(bins_.begin(), bins_.end(),
                   [](const Bin& a, const Bin& b) { return a.weight > b.weight; });
}

// Needs sorted bins, since it compares just the first two. Weights 50 and 20 are decisive (50 >
// 40), 50 and 25 are not; an empty histogram never is.
bool DistanceHistogram::decisive() const {
  if (bins_.size() == 1) return true;
  return bins_.size() > 1 && bins_[0].weight > 2.0f * bins_[1].weight;
}

// Each histogram stands in for the other when only one is decisive. When neither is, the result is
// false and both distances are left untouched.
bool decidePrintAreaOffsets(DistanceHistogram& cut, DistanceHistogram& other, float* cutDistance,
                            float* otherDistance) {
  cut.sort();
  other.sort();
  if (cut.decisive()) {
    *cutDistance = cut.bins()[0].distance;
    *otherDistance = other.decisive() ? other.bins()[0].distance : *cutDistance;
    return true;
  }
  if (other.decisive()) {
    *cutDistance = *otherDistance = other.bins()[0].distance;
    return true;
  }
  return false;
}

// Prefers an item lying square across from the point, even if another is nearer at a slant; the
// plain nearest is the fallback. Without any line items in the loop it returns null and a distance
// of 0.
const Item* nearestCrossItem(const LineItem& item, Point2D point, const Item* loop, float* distance) {
  // The item's direction at the point: its chord, or across the radius.
  Point2D tangent{1.0f, 0.0f};
  if (isStraight(item.geometry)) {
    const float dx = item.geometry.end.x - item.geometry.start.x,
                dy = item.geometry.end.y - item.geometry.start.y;
    const float len = std::hypot(dx, dy);
    if (len > 0.0f) tangent = {dx / len, dy / len};
  } else {
    const float rx = point.x - item.geometry.centre.x, ry = point.y - item.geometry.centre.y;
    const float len = std::hypot(rx, ry);
    if (len > 0.0f) tangent = {-ry / len, rx / len};
  }
  const Item* across = nullptr;
  float acrossDistance = std::numeric_limits<float>::max();
  const Item* nearest = nullptr;
  float nearestDistance = std::numeric_limits<float>::max();
  for (const Item* other = loop; other; other = other->next) {
    if (!isLineKind(other->kind)) continue;
    Point2D foot;
    float along = 0.0f, d = 0.0f;
    nearestPointOnPath(*other, point, foot, along, d);
    const Point2D offset = foot - point;
    const float alongItem = std::fabs(dot(offset, tangent));
    const float normal = std::fabs(-offset.x * tangent.y + offset.y * tangent.x);
    if (d < nearestDistance) {
      nearestDistance = d;
      nearest = other;
    }
    // The offset to the foot may lean by about 3 degrees from the normal: at a normal distance of
    // 100 it may run 5 along the item, plus the tolerance that keeps very short distances from
    // failing.
    if (alongItem < 0.05f * normal + kPointTolerance && normal < acrossDistance) {
      acrossDistance = normal;
      across = other;
    }
  }
  if (across) {
    *distance = acrossDistance;
    return across;
  }
  *distance = nearest ? nearestDistance : 0.0f;
  return nearest;
}

// Builds a DIV expression from the path, the item number in hundredths and the fraction. Path P,
// number 205 and fraction 0.5 give DIV((P,2.05),0.5); number 300 is written as 3.
std::string pointReferenceText(const std::string& path, int16_t number, float fraction) {
  char value[32];
  std::snprintf(value, sizeof value, "%7.5f", double(fraction));
  std::string f = value;
  f.erase(0, f.find_first_not_of(' '));
  while (f.size() > 2 && f.back() == '0') f.pop_back();
  if (f.size() > 2 && f.back() == '.') f.pop_back();
  char item[32];
  if (number % 100 == 0)
    std::snprintf(item, sizeof item, "%d", number / 100);
  else
    std::snprintf(item, sizeof item, "%d.%02d", number / 100, number % 100);
  return "DIV((" + path + "," + item + ")," + f + ")";
}

}  // namespace engine
