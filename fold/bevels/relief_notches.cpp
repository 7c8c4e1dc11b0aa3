#include "fold/bevels/relief_notches.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "engine/base/item.h"
#include "engine/base/tolerances.h"
#include "engine/base/vectors.h"
#include "engine/geometry/curves.h"
#include "engine/geometry/item_list.h"
#include "engine/geometry/item_measures.h"
#include "engine/geometry/line_items.h"
#include "engine/geometry/points.h"
#include "engine/kernel/chains.h"
#include "engine/kernel/list_editing.h"
#include "engine/kernel/list_measures.h"
#include "engine/kernel/list_offsets.h"
#include "engine/kernel/loop_queries.h"
#include "engine/kernel/loops.h"
#include "engine/kernel/region_split.h"
#include "engine/sections/section_tree.h"
#include "engine/sections/tree_build.h"
#include "fold/creases/bend_profiles.h"
#include "fold/model/fold.h"
#include "fold/model/scene_design.h"
#include "fold/outlines/edge_lines.h"
#include "fold/outlines/outline_cleanups.h"

namespace fold {

namespace {

using engine::Item;
using engine::Point2D;

constexpr float kMinLoopLength = 1.0f;
constexpr float kTolerance = engine::kPointTolerance;
constexpr float kTinyPiece = 1e-4f;
constexpr float kShortEndPiece = 0.02f;
constexpr float kCoverTolerance = 0.01f;
constexpr float kCurvedExcess = 0.01f;
constexpr float kGapClosed = 3.0f;
constexpr float kNotchBase = 2.0f;
constexpr float kNotchSpanCap = 20.0f;
constexpr float kNotchReach = 0.7f;
constexpr float kNotchShoulder = 0.3f;
constexpr int16_t kCutLine = 1;
constexpr int16_t kPlainLine = 0;
constexpr int16_t kConstructionLine = 14;
constexpr int16_t kDoneLine = 102;
constexpr int16_t kFarSideLine = 10;
constexpr int16_t kUnionOfRegions = 3;
constexpr int kClosedCyclesOnly = 3;  // the loop finder's mode: outer cycles, inner ones dropped

// Line types a relief copy keeps; every other piece becomes a cut.
bool keepsLineType(int16_t type) { return type == 2 || type == 8 || type == 107 || type == 223 || type == 224; }

Point2D listStart(const Item* list) { return engine::curveItemStart(*list); }

Point2D listEnd(const Item* list) {
  while (list->next) list = list->next;
  return engine::curveItemEnd(*list);
}

// The points a list is measured by: each item's start, middle and end.
std::vector<Point2D> samplePoints(const Item* list) {
  std::vector<Point2D> points;
  for (const Item* item = list; item; item = item->next) {
    Point2D middle;
    engine::itemMidpoint(*item, middle);
    points.push_back(engine::curveItemStart(*item));
    points.push_back(middle);
    points.push_back(engine::curveItemEnd(*item));
  }
  return points;
}

engine::LineItem* typedLine(Point2D from, Point2D to, int16_t type) {
  engine::LineItem* line = engine::makeLine(from, to);
  line->typeCode = type;
  return line;
}

// Every piece lies on the fold's elements, on one of the same line type.
bool liesOnFoldElements(const Item* pieces, const Fold& fold) {
  for (const Item* piece = pieces; piece; piece = piece->next) {
    for (const Point2D p : samplePoints(piece)) {
      Point2D foot;
      float along = 0.0f;
      const Item* nearest = nullptr;
      if (engine::nearestPointOnList(fold.lineItems, p, &foot, &along, &nearest) > kTolerance || !nearest ||
          nearest->typeCode != piece->typeCode)
        return false;
    }
  }
  return true;
}

// The notch polygon over the loop's ends d and e (see the header).
engine::ItemListPtr notchPolygon(const Item* loop, Point2D d, Point2D e) {
  Point2D u;
  float span = 0.0f;
  engine::unitVectorBetween(d, e, u, span);
  const Point2D n{u.y, -u.x};
  float lowest = 0.0f;
  for (const Point2D p : samplePoints(loop)) lowest = std::min(lowest, engine::dotProduct(p - d, n));
  const float m = std::max(kNotchBase - lowest, std::min(span, kNotchSpanCap));
  auto at = [&](Point2D base, float along, float across) {
    return Point2D{base.x + along * m * u.x + across * m * n.x, base.y + along * m * u.y + across * m * n.y};
  };
  const Point2D corners[] = {e,
                             at(e, kNotchReach, kNotchShoulder),
                             at(e, kNotchReach, 1.0f),
                             at(d, -kNotchReach, 1.0f),
                             at(d, -kNotchReach, kNotchShoulder),
                             d};
  engine::ItemListPtr polygon;
  for (int k = 0; k < 6; ++k)
    engine::appendItem(polygon.head(), typedLine(corners[k], corners[(k + 1) % 6], k == 2 ? kFarSideLine : kCutLine));
  return polygon;
}

// Splits the outline item through p there (unless p is one of its ends).
void cutOutlineAt(Item* outline, Point2D p) {
  Point2D foot;
  float along = 0.0f;
  const Item* nearest = nullptr;
  if (engine::nearestPointOnList(outline, p, &foot, &along, &nearest) > kTolerance || !nearest) return;
  if (engine::LineItem* line = engine::asLine(const_cast<Item*>(nearest)))
    engine::splitItemAtPointUnlessEnd(*line, p);
}

// The outline becomes its union with the notch (consumed); it is then cut
// at d and e. An outline the union cannot be formed with is kept.
void joinNotchToOutline(Item** outline, engine::ItemListPtr&& notch, Point2D d, Point2D e) {
  if (!*outline) {
    notch.reset();
    return;
  }
  Item* const outlineItems = *outline;
  Item* list = outlineItems;
  engine::ItemTreeNode* outlineTree = nullptr;
  engine::buildItemTree(&list, 0, &outlineTree);
  Item* const notchItems = notch.get();
  engine::ItemTreeNode* notchTree = nullptr;
  engine::buildItemTree(notch.head(), 0, &notchTree);
  engine::Loop* united = nullptr;
  engine::combineRegions(outlineItems, outlineTree, notchItems, notchTree, kUnionOfRegions, &united);
  for (engine::Loop* loop = united; loop; loop = loop->next) engine::releaseItemTree(&loop->tree);
  engine::ItemListPtr joined = engine::collectLoopItems(&united);
  if (joined) {
    engine::freeItemTree(&outlineTree);  // with the old outline's items
    *outline = joined.release();
  } else {
    engine::releaseItemTree(&outlineTree);
  }
  cutOutlineAt(*outline, d);
  cutOutlineAt(*outline, e);
}

// The piece of the list between the distances from and to along it.
engine::ItemListPtr listBetween(const Item* list, float from, float to) {
  engine::ItemListPtr out;
  float s = 0.0f;
  for (const Item* item = list; item; item = item->next) {
    const float length = engine::itemLength(item);
    const float lo = std::max(from, s), hi = std::min(to, s + length);
    if (hi - lo > kTinyPiece) {
      Item* piece = engine::copyItem(item);
      piece->next = nullptr;
      if (hi < s + length - kTinyPiece) {
        Point2D p;
        engine::pointAtDistanceOnList(piece, hi - s, &p);
        engine::cutPathItemAt(*piece, p);  // the part past hi goes
      }
      if (lo > s + kTinyPiece) {
        Point2D p;
        engine::pointAtDistanceOnList(piece, lo - s, &p);
        Item* rest = engine::cutPathItemAt(*piece, p).release();
        engine::freeItem(&piece);
        piece = rest;
      }
      engine::appendItem(out.head(), piece);
    }
    s += length;
  }
  return out;
}

// The part of the fold's elements between the points nearest d and e,
// running from d's side to e's, without end pieces shorter than 0.02.
engine::ItemListPtr foldPartBetween(const Fold& fold, Point2D d, Point2D e) {
  float alongD = 0.0f, alongE = 0.0f;
  engine::nearestPointOnList(fold.lineItems, d, nullptr, &alongD, nullptr);
  engine::nearestPointOnList(fold.lineItems, e, nullptr, &alongE, nullptr);
  engine::ItemListPtr part = listBetween(fold.lineItems, std::min(alongD, alongE), std::max(alongD, alongE));
  if (part && part->next && engine::itemLength(part.get()) < kShortEndPiece) engine::deleteFirstItem(part.head());
  if (part && part->next) {
    Item* last = nullptr;
    engine::lastItem(part.get(), &last);
    if (engine::itemLength(last) < kShortEndPiece) engine::deleteLastItem(part.head());
  }
  if (part && alongD > alongE) engine::reverseItemChain(part.head());
  return part;
}

// Whether the loop lies within the band of the fold part and spans it.
bool withinEdgeBand(const Item* loop, const Item* part, float width) {
  const Point2D start = listStart(part), end = listEnd(part);
  Point2D u;
  float length = 0.0f;
  engine::unitVectorBetween(start, end, u, length);
  float lo = 1e30f, hi = -1e30f;
  for (const Point2D p : samplePoints(loop)) {
    if (engine::nearestPointOnList(part, p, nullptr, nullptr, nullptr) > width + kTolerance) return false;
    const float along = engine::dotProduct(p - start, u);
    lo = std::min(lo, along);
    hi = std::max(hi, along);
  }
  return lo <= kCoverTolerance && hi >= length - kCoverTolerance;
}

bool hasLineType(const Item* list, int16_t type) {
  for (; list; list = list->next)
    if (list->typeCode == type) return true;
  return false;
}

// The relief region of the loop copy (consumed) against the fold part as
// chains: edge chains within the band, plain ones joined to the cuts. The
// chains with plain pieces but no cut go to *aside.
void reliefRegionChains(engine::EngineContext* workspace, engine::ItemListPtr&& copy, const Item* part, float width,
                        Item** outline, std::vector<engine::Chain*>* kept, std::vector<engine::Chain*>* aside) {
  engine::ItemListPtr offset = engine::offsetItemList(workspace, part, -width, false, 0.0f);
  if (!offset) {
    copy.reset();
    return;
  }
  engine::reverseItemChain(offset.head());
  engine::ItemListPtr region = std::move(copy);
  const Point2D offsetEnd = listEnd(offset.get()), d = listStart(region.get());
  engine::appendItem(region.head(), typedLine(listEnd(region.get()), listStart(offset.get()), kConstructionLine));
  engine::appendItemChain(offset.release(), region.head());
  engine::appendItem(region.head(), typedLine(offsetEnd, d, kConstructionLine));
  engine::LoopSearch search;
  engine::findLoops(kClosedCyclesOnly, kTolerance, region.head(), &search);
  engine::freeItemList(&search.gapLines);
  for (engine::Loop* loop = search.loops; loop; loop = loop->next) {
    engine::releaseItemTree(&loop->tree);
    if (!loop->items) continue;
    engine::Chain* chain = engine::newChain();
    chain->items = loop->items;
    loop->items = nullptr;
    if (withinEdgeBand(chain->items, part, width)) {
      chain->code = kReliefEdgeChain;
    } else {
      chain->code = kReliefPlainChain;
      joinFoldEndsToCuts(chain, outline);
    }
    closeSmallGaps(&chain->items, kGapClosed);
    engine::refreshChainBox(chain);
    const bool plainOnly = hasLineType(chain->items, kPlainLine) && !hasLineType(chain->items, kCutLine);
    (plainOnly ? aside : kept)->push_back(chain);
  }
  engine::freeLoopList(&search.loops);
}

// The first class of the list's middles against the outline that is not
// "on it"; 0 when every one lies on it.
int16_t classAgainstOutline(const Item* list, const Item* outline) {
  for (const Item* item = list; item; item = item->next) {
    Point2D middle;
    engine::itemMidpoint(*item, middle);
    const int16_t c = engine::classifyPointInList(middle, outline, kTolerance);
    if (c != 0) return c;
  }
  return 0;
}

// Keeps the relief loop on its fold when it is curved or inside the
// outline (its construction lines done); frees it otherwise. True when kept.
bool keepReliefLoop(engine::Loop* loop, engine::Loop** side, const Item* outline) {
  const Item* items = loop->items;
  const bool curved =
      engine::itemListLength(items) > engine::pointDistance(listStart(items), listEnd(items)) + kCurvedExcess;
  if (curved || (outline && classAgainstOutline(items, outline) == engine::kPieceInside)) {
    for (Item* item = loop->items; item; item = item->next)
      if (item->typeCode == kConstructionLine) item->typeCode = kDoneLine;
    return true;
  }
  engine::unlinkLoop(loop, side);
  engine::freeLoopAndContents(&loop);
  return false;
}

// One side of the fold: every relief loop of its list.
void notchSide(engine::EngineContext* workspace, SceneDesign* design, Fold* fold, engine::Loop** side,
               bool secondSide, Item** outline, std::vector<engine::Chain*>* kept,
               std::vector<engine::Chain*>* aside) {
  for (engine::Loop* loop = *side; loop;) {
    engine::Loop* const next = loop->next;
    if (!loop->items || engine::itemListLength(loop->items) < kMinLoopLength) {
      loop = next;
      continue;
    }
    engine::ItemListPtr copy = engine::copyItemListPtr(loop->items);
    for (Item* item = copy.get(); item; item = item->next)
      if (!keepsLineType(item->typeCode)) item->typeCode = kCutLine;
    const bool closed = engine::pointDistance(listStart(copy.get()), listEnd(copy.get())) <= kTolerance;
    if (closed || liesOnFoldElements(copy.get(), *fold)) {
      loop = next;
      continue;
    }
    if (secondSide) engine::reverseItemChain(copy.head());
    const Point2D d = listStart(copy.get()), e = listEnd(copy.get());
    joinNotchToOutline(outline, notchPolygon(copy.get(), d, e), d, e);
    EdgeOffsets offsets{};
    const engine::ItemListPtr part = foldPartBetween(*fold, d, e);
    if (part && foldEdgeOffsets(workspace, design, fold->lineItems->typeCode, fold, &offsets))
      reliefRegionChains(workspace, std::move(copy), part.get(), std::fabs(offsets[kEdgeOffsetCount - 1]), outline,
                         kept, aside);
    keepReliefLoop(loop, side, *outline);
    loop = next;
  }
}

// Frees the chains lying inside another one's region.
void dropNestedChains(std::vector<engine::Chain*>* chains) {
  std::vector<bool> nested(chains->size(), false);
  for (size_t i = 0; i < chains->size(); ++i)
    for (size_t j = 0; j < chains->size() && !nested[i]; ++j) {
      if (i == j || nested[j]) continue;
      engine::Loop inner, outer;
      inner.items = (*chains)[i]->items;
      outer.items = (*chains)[j]->items;
      nested[i] = engine::loopInsideLoop(inner, outer);
      inner.items = outer.items = nullptr;
    }
  size_t k = 0;
  for (size_t i = 0; i < chains->size(); ++i) {
    if (nested[i]) {
      engine::Chain* chain = (*chains)[i];
      engine::freeItemList(&chain->items);
      engine::freeChain(&chain);
    } else {
      (*chains)[k++] = (*chains)[i];
    }
  }
  chains->resize(k);
}

}  // namespace

int32_t reliefNotches(engine::EngineContext* workspace, SceneDesign* design, Face* face, Item** outline,
                      engine::Chain** chains) {
  if (!design || !face || !outline || !chains) return 0;
  std::vector<engine::Chain*> kept, aside;
  for (Fold* fold = design->folds; fold; fold = fold->nextFold) {
    if (!fold->lineItems) continue;
    if (fold->bendFace1 == face) notchSide(workspace, design, fold, &fold->loops, false, outline, &kept, &aside);
    if (fold->bendFace2 == face) notchSide(workspace, design, fold, &fold->moreLoops, true, outline, &kept, &aside);
  }
  dropNestedChains(&kept);
  kept.insert(kept.end(), aside.begin(), aside.end());
  for (engine::Chain* chain : kept) {
    chain->next = nullptr;
    engine::appendChainList(chain, chains);
  }
  return static_cast<int32_t>(kept.size());
}

}  // namespace fold
