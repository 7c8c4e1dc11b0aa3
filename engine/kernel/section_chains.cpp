#include "engine/kernel/section_chains.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <vector>

#include "engine/base/bridge_layout.h"
#include "engine/base/tolerances.h"
#include "engine/base/vectors.h"
#include "engine/drawing/bevel_lines.h"
#include "engine/drawing/line_types.h"
#include "engine/geometry/curves.h"
#include "engine/geometry/item_list.h"
#include "engine/geometry/points.h"
#include "engine/geometry/segments.h"
#include "engine/sections/boxes.h"

namespace engine {

namespace {

// A pen of this or more marks an item already taken into a chain.
constexpr int16_t kTakenPen = 30000;

bool joinable(const Item* item) {
  return isPathItem(item);
}

int16_t penWithoutMark(const Item* item) {
  return item->pen >= kTakenPen ? static_cast<int16_t>(item->pen - kTakenPen) : item->pen;
}

Point2D unitTangent(const Item& item, float t) {
  const float angle = pathTangentAngle(item, t);
  return Point2D{std::cos(angle), std::sin(angle)};
}

void reverseOne(Item* item) {
  Item* next = item->next;
  item->next = nullptr;
  Item* list = item;
  reverseItemList(&list);
  item->next = next;
}

// Moves the start (or end) of a line or arc onto p: a line runs from its new
// end point, an arc keeps its centre, radius and turning sense and measures
// its sweep and length again.
void moveSegmentEnd(LineItem& line, bool atStart, Point2D p) {
  SegmentGeom& g = line.geometry;
  (atStart ? g.start : g.end) = p;
  if (isStraight(g)) {
    g.length = preciseDistance(g.start, g.end);
    return;
  }
  arcSweepFromPoints(g.sweep < 0.0f ? -1.0f : 1.0f, g);
  g.length = std::fabs(g.sweep) * g.radius;
}

// The path items of a list in a uniform grid of their boxes, for the walks
// near a chain's end. Items whose box spans many cells are kept aside and
// visited by every walk.
class ItemGrid {
 public:
  explicit ItemGrid(const std::vector<Item*>& items) : stamps_(items.size(), 0) {
    BoundingBox all;
    for (size_t i = 0; i < items.size(); ++i) {
      if (!joinable(items[i])) continue;
      BoundingBox box;
      itemBox(items[i], &box);
      boxes_.push_back({i, box});
      unionBox(box, &all);
    }
    if (boxes_.size() < kLinearLimit || isBoxEmpty(all)) {
      for (const Entry& e : boxes_) wide_.push_back(e.index);
      return;
    }
    layOut(all);
  }

  // visit(index) once for every item whose box meets the window.
  template <class Visit>
  void near(const BoundingBox& window, Visit&& visit) {
    ++now_;
    auto once = [&](size_t index) {
      if (stamps_[index] == now_) return;
      stamps_[index] = now_;
      visit(index);
    };
    for (size_t index : wide_) once(index);
    if (cells_.empty()) return;
    const CellRange r = rangeOf(window);
    for (int y = r.y0; y <= r.y1; ++y)
      for (int x = r.x0; x <= r.x1; ++x)
        for (size_t index : cells_[size_t(y) * size_t(columns_) + size_t(x)]) once(index);
  }

 private:
  struct Entry {
    size_t index;
    BoundingBox box;
  };
  struct CellRange {
    int x0, y0, x1, y1;
  };
  static constexpr size_t kLinearLimit = 32;
  static constexpr int kMaxCellsPerItem = 16;
  static constexpr int kMaxColumns = 1024;

  void layOut(const BoundingBox& all) {
    x0_ = all.xmin;
    y0_ = all.ymin;
    const double width = std::max(double(all.xmax) - all.xmin, 0.01);
    const double height = std::max(double(all.ymax) - all.ymin, 0.01);
    cell_ = float(std::max(std::sqrt(width * height / double(boxes_.size())) * 2.0, 0.01));
    columns_ = std::clamp(int(width / cell_) + 1, 1, kMaxColumns);
    rows_ = std::clamp(int(height / cell_) + 1, 1, kMaxColumns);
    cells_.resize(size_t(columns_) * size_t(rows_));
    for (const Entry& e : boxes_) {
      const CellRange r = rangeOf(e.box);
      if ((r.x1 - r.x0 + 1) * (r.y1 - r.y0 + 1) > kMaxCellsPerItem) {
        wide_.push_back(e.index);
        continue;
      }
      for (int y = r.y0; y <= r.y1; ++y)
        for (int x = r.x0; x <= r.x1; ++x)
          cells_[size_t(y) * size_t(columns_) + size_t(x)].push_back(e.index);
    }
  }
  int column(float x) const { return std::clamp(int(std::floor((x - x0_) / cell_)), 0, columns_ - 1); }
  int row(float y) const { return std::clamp(int(std::floor((y - y0_) / cell_)), 0, rows_ - 1); }
  CellRange rangeOf(const BoundingBox& box) const {
    return {column(box.xmin), row(box.ymin), column(box.xmax), row(box.ymax)};
  }

  std::vector<Entry> boxes_;
  std::vector<size_t> wide_;
  std::vector<std::vector<size_t>> cells_;
  std::vector<uint32_t> stamps_;
  uint32_t now_ = 0;
  float x0_ = 0.0f, y0_ = 0.0f, cell_ = 1.0f;
  int columns_ = 0, rows_ = 0;
};

// One end of a chain: its item (a copy), the input item it was copied from,
// the end point and the unit tangent there (pointing along the chain).
struct ChainEnd {
  Item* item;
  size_t source;
  Point2D point;
  Point2D tangent;
};

// The one item that would join, when there is exactly one.
struct JoinFound {
  int count = 0;
  size_t index = 0;
  bool reversed = false;
  bool matched = false;
};

class ChainBuilder {
 public:
  ChainBuilder(EngineContext* workspace, Item* items, int mode, float limitAngle, float tolerance)
      : workspace_(workspace),
        mode_(mode),
        turnLimit_(mode == kChainMatchingWithinTurn || mode == kChainAnyNeighbourForwardWithinTurn),
        cosLimit_(std::cos(limitAngle)),
        tolerance_(std::max(tolerance, kPointTolerance)),
        loose_(tolerance > kPointTolerance),
        list_(items),
        items_(listed(items)),
        taken_(items_.size(), 0),
        grid_(items_) {
    for (size_t i = 0; i < items_.size(); ++i) taken_[i] = items_[i]->pen >= kTakenPen;
  }
  ChainBuilder(const ChainBuilder&) = delete;
  ChainBuilder& operator=(const ChainBuilder&) = delete;
  ~ChainBuilder() { freeItemList(&list_); }

  Chain* build() {
    Chain* first = nullptr;
    Chain** slot = &first;
    for (size_t seed = nextSeed(0); seed < items_.size(); seed = nextSeed(seed + 1)) {
      *slot = chainFrom(seed);
      slot = &(*slot)->next;
    }
    return first;
  }

 private:
  static std::vector<Item*> listed(Item* items) {
    std::vector<Item*> out;
    for (Item* item = items; item; item = item->next) out.push_back(item);
    return out;
  }

  // The first item from `from` on that is not taken (and, in mode 5, a line
  // or arc with a bridge). Items before a seed are all taken, so the search
  // goes on from the last seed.
  size_t nextSeed(size_t from) const {
    for (size_t i = from; i < items_.size(); ++i)
      if (!taken_[i] && (mode_ != kChainBridged || hasBridge(items_[i]))) return i;
    return items_.size();
  }

  static bool hasBridge(const Item* item) {
    if (item->kind != ItemKind::Line) return false;
    BridgeLayout layout;
    lineBridgeLayout(item, layout);
    return layout.bridgeCount > 0;
  }

  Item* take(size_t index) {
    Item* copy = copyItem(items_[index]);
    copy->next = nullptr;
    taken_[index] = 1;
    return copy;
  }

  Chain* chainFrom(size_t seed) {
    Item* head = take(seed);
    Item* tail = head;
    size_t headSource = seed, tailSource = seed;
    if (joinable(head)) {
      while (Item* next = extend(tail, tailSource, true)) {
        tail->next = next;
        tail = next;
      }
      while (Item* previous = extend(head, headSource, false)) {
        previous->next = head;
        head = previous;
      }
    }
    Chain* chain = newChain();
    chain->items = head;
    BoundingBox box;
    itemListBox(head, &box);
    growBox(box, kPointTolerance, &chain->box);
    return chain;
  }

  // One step at the chain's end (forward) or start: the copy of the one item
  // that joins there, turned and moved onto the end as needed; null when the
  // chain stops. *source becomes the joined item's index.
  Item* extend(Item* endItem, size_t& source, bool forward) {
    const ChainEnd end{endItem, source, forward ? pathEnd(*endItem) : pathStart(*endItem),
                       unitTangent(*endItem, forward ? 1.0f : 0.0f)};
    const JoinFound found = findJoin(end, forward);
    if (found.count != 1 || taken_[found.index] || !found.matched) return nullptr;
    Item* copy = take(found.index);
    source = found.index;
    if (found.reversed) reverseOne(copy);
    if (loose_) {
      LineItem* line = asLine(copy);
      const Point2D at = line ? (forward ? line->geometry.start : line->geometry.end) : end.point;
      if (line && preciseDistance(at, end.point) > kPointTolerance) moveSegmentEnd(*line, forward, end.point);
    }
    return copy;
  }

  JoinFound findJoin(const ChainEnd& end, bool forward) {
    BoundingBox window;
    window.xmin = window.xmax = end.point.x;
    window.ymin = window.ymax = end.point.y;
    growBox(window, tolerance_ + kPointTolerance, &window);
    // A Bezier's neighbours are the items within its box.
    BoundingBox curveBox;
    const bool curve = end.item->kind == ItemKind::Bezier;
    if (curve) {
      itemBox(end.item, &curveBox);
      growBox(curveBox, kPointTolerance, &curveBox);
    }
    JoinFound found;
    grid_.near(window, [&](size_t index) {
      if (index == end.source) return;
      const Item* candidate = items_[index];
      if (curve) {
        BoundingBox box;
        itemBox(candidate, &box);
        if (!boxesOverlap(box, curveBox)) return;
      }
      testCandidate(end, forward, index, found);
    });
    return found;
  }

  void testCandidate(const ChainEnd& end, bool forward, size_t index, JoinFound& found) {
    const Item* c = items_[index];
    const bool matched =
        mode_ == kChainAll || (c->typeCode == end.item->typeCode && penWithoutMark(c) == end.item->pen);
    const bool countsUnmatched = mode_ == kChainAnyNeighbour || mode_ == kChainAnyNeighbourForward ||
                                 mode_ == kChainAnyNeighbourForwardWithinTurn;
    if (!matched && !countsUnmatched) return;
    bool reversed = false;
    if (!joinsAsDrawn(end, forward, *c)) {
      if (!mayReverse(c) || !joinsReversed(end, forward, *c)) return;
      reversed = true;
    }
    ++found.count;
    found.index = index;
    found.reversed = reversed;
    found.matched = matched;
  }

  // Going forward the candidate's start meets the end; going backward its
  // end meets the start.
  bool joinsAsDrawn(const ChainEnd& end, bool forward, const Item& c) const {
    const Point2D meeting = forward ? pathStart(c) : pathEnd(c);
    bool joins = false;
    const LineItem* line = c.kind == ItemKind::Line ? static_cast<const LineItem*>(&c) : nullptr;
    if (loose_ && line && itemLength(&c) > kPointTolerance) {
      Point2D foot;
      float along = 0.0f, offset = 0.0f;
      projectPointOnSegment(end.point, line->geometry, foot, along, offset);
      joins = preciseDistance(end.point, meeting) < tolerance_ && std::fabs(offset) <= kPointTolerance;
    } else {
      joins = pointsCoincide(end.point, meeting);
    }
    return joins && (!turnLimit_ || dot(end.tangent, unitTangent(c, forward ? 0.0f : 1.0f)) > cosLimit_);
  }

  bool joinsReversed(const ChainEnd& end, bool forward, const Item& c) const {
    if (!pointsCoincide(end.point, forward ? pathEnd(c) : pathStart(c))) return false;
    return !turnLimit_ || dot(end.tangent, unitTangent(c, forward ? 1.0f : 0.0f)) < -cosLimit_;
  }

  bool mayReverse(const Item* c) {
    if (mode_ == kChainAnyNeighbourForward || mode_ == kChainAnyNeighbourForwardWithinTurn ||
        mode_ == kChainBridged)
      return false;
    auto [known, inserted] = sided_.try_emplace(c->typeCode, false);
    if (inserted) known->second = isSideDependentLineType(workspace_, c->typeCode);
    return !known->second;
  }

  EngineContext* workspace_;
  int mode_;
  bool turnLimit_;
  float cosLimit_;
  float tolerance_;
  bool loose_;
  Item* list_;  // the input, freed at the end
  std::vector<Item*> items_;
  std::vector<uint8_t> taken_;
  ItemGrid grid_;
  std::map<int16_t, bool> sided_;
};

}  // namespace

bool isSideDependentLineType(EngineContext* workspace, int16_t lineType) {
  constexpr int kFirstUserType = 41, kLastUserType = 79;
  if (lineType >= kFirstUserType && lineType <= kLastUserType && workspace) {
    const LineTypeEntry* entry = findLineType(workspace, lineType);
    if (!entry) return false;
    switch (static_cast<int>(entry->kind)) {
      case 3:
      case 9:
      case 10:
      case 11:
      case 12:
        return true;
      case 14:
        return entry->baseType == 1;
      default:
        return false;
    }
  }
  return lineType == 268 || lineType == 270;
}

Chain* collectSectionChains(EngineContext* workspace, Item* items, int mode, float limitAngle,
                            float tolerance) {
  if (!items) return nullptr;
  ChainBuilder builder(workspace, items, mode, limitAngle, tolerance);
  return builder.build();
}

ItemListPtr copyPathItems(const Item* list) {
  Item* head = nullptr;
  Item** tail = &head;
  for (const Item* item = list; item; item = item->next) {
    if (!isPathItem(item)) continue;
    Item* copy = copyItem(item);
    copy->next = nullptr;
    *tail = copy;
    tail = &copy->next;
  }
  return ItemListPtr(head);
}

}  // namespace engine
