// The view's keeper of temporary items: storing the lists by kind, and the
// partial redraws that adding and clearing them send through a plot hint.
#include "ui/viewcore/temp_items.h"

#include <cmath>
#include <utility>

#include "engine/base/item.h"
#include "engine/context/hint_record.h"
#include "frontend/hint_entries.h"
#include "ui/viewcore/cad_view.h"
#include "ui/viewcore/plot_hint.h"

namespace {

constexpr int kSlotCount = 14;      // kinds 0-13
constexpr int kClearTogether = 5;   // clears kinds 0, 6 and 7
constexpr int kAppendKind = 12;     // the list AddItems copies into one by one
constexpr int kColouredA = 14;
constexpr int kColouredB = 15;
constexpr int kPointMarks = 0;
constexpr int kPointGroups = 1;
// Hint mode: invalidate the boxes of kinds 0, 6 and 7.
constexpr int32_t kInvalidateKinds0To7 = 10;

bool hasSlot(int kind) { return kind >= 0 && kind < kSlotCount && kind != kClearTogether; }

void freeNodeChain(ColouredItemList** chain) {
  while (*chain) {
    ColouredItemList* node = *chain;
    *chain = node->next;
    engine::engineFreeItemList(&node->items);
    delete node;
  }
}

void freeGroupChain(PointGroup** chain) {
  while (*chain) {
    PointGroup* group = *chain;
    *chain = group->next;
    delete group;
  }
}

}  // namespace

CTempItemKeeper::CTempItemKeeper(CCadView* owner) : owner_(owner) {}

// The view has emptied the keeper before (ClearAllForViewClose); whatever is
// left is freed without a redraw, since the view may be half gone.
CTempItemKeeper::~CTempItemKeeper() {
  for (engine::Item*& list : lists_) engine::engineFreeItemList(&list);
  freeNodeChain(&coloured14_);
  freeNodeChain(&coloured15_);
  freeGroupChain(&pointGroups_);
}

ColouredItemList** CTempItemKeeper::chainOf(int kind) {
  if (kind == kColouredA) return &coloured14_;
  if (kind == kColouredB) return &coloured15_;
  return nullptr;
}

ColouredItemList* CTempItemKeeper::findNode(int kind, int key, bool create) {
  ColouredItemList** chain = chainOf(kind);
  if (!chain) return nullptr;
  for (ColouredItemList* node = *chain; node; node = node->next)
    if (node->key == key) return node;
  if (!create) return nullptr;
  auto* node = new ColouredItemList;
  node->key = key;
  node->next = *chain;
  *chain = node;
  return node;
}

void CTempItemKeeper::SetItems(int kind, engine::Item* items, int key) {
  if (hasSlot(kind)) {
    lists_[kind] = items;
  } else if (ColouredItemList* node = findNode(kind, key, true)) {
    node->items = items;
  }
}

engine::Item* CTempItemKeeper::GetItems(int kind, int key) {
  if (hasSlot(kind)) return lists_[kind];
  const ColouredItemList* node = findNode(kind, key, false);
  return node ? node->items : nullptr;
}

ColouredItemList* CTempItemKeeper::GetColouredLists(int kind) { return kind == kColouredB ? coloured15_ : nullptr; }

ColouredItemList* CTempItemKeeper::GetColouredLists2(int kind) { return kind == kColouredA ? coloured14_ : nullptr; }

// ---- redraws ----

void CTempItemKeeper::addToHint(CQNPlotHint* hint, const engine::Item* items) {
  if (!owner_ || !items) return;
  engine::engineAddItemsToHint(owner_->GetWorkspace(), owner_->GetPlotContext(), hint->GetData(), items);
}

void CTempItemKeeper::sendHint(CQNPlotHint* hint) {
  if (owner_) owner_->UpdateAllViews(nullptr, 0, hint);
  hint->ClearItems();
}

void CTempItemKeeper::AddItems(int kind, engine::Item* items, int single, int key) {
  if (!items) return;
  if (kind == kAppendKind) {
    appendCopies(items, single != 0);
  } else if (ColouredItemList* node = findNode(kind, key, true)) {
    engine::Item** tail = &node->items;
    while (*tail) tail = &(*tail)->next;
    engine::engineCopyItemList(items, tail);
  }
}

// Kind 12: copies one by one to the end of the list, then a redraw of the
// whole list, or of the one new item when only the first was copied.
void CTempItemKeeper::appendCopies(engine::Item* items, bool single) {
  engine::Item** list = &lists_[kAppendKind];
  for (const engine::Item* item = items; item; item = single ? nullptr : item->next)
    engine::engineAppendItemCopy(item, list);
  const engine::Item* redraw = *list;
  if (single)
    while (redraw && redraw->next) redraw = redraw->next;
  CQNPlotHint hint(owner_);
  addToHint(&hint, redraw);
  sendHint(&hint);
}

void CTempItemKeeper::ClearItems(int kind) {
  if (kind == kClearTogether) {
    clearTogether();
  } else if (chainOf(kind)) {
    clearChain(kind);
  } else if (hasSlot(kind)) {
    clearSlot(kind);
  }
}

// The views invalidate the boxes of kinds 0, 6 and 7 from the hint, so the
// lists go only after it was sent.
void CTempItemKeeper::clearTogether() {
  CQNPlotHint hint(owner_);
  hint.GetData()->mode = kInvalidateKinds0To7;
  sendHint(&hint);
  for (int kind : {7, 6, 0}) engine::engineFreeItemList(&lists_[kind]);
}

void CTempItemKeeper::clearChain(int kind) {
  CQNPlotHint hint(owner_);
  ColouredItemList** chain = chainOf(kind);
  while (*chain) {
    ColouredItemList* node = *chain;
    *chain = node->next;
    addToHint(&hint, node->items);
    engine::engineFreeItemList(&node->items);
    delete node;
  }
  sendHint(&hint);
}

void CTempItemKeeper::clearSlot(int kind) {
  CQNPlotHint hint(owner_);
  const bool existed = lists_[kind] != nullptr;
  addToHint(&hint, lists_[kind]);
  engine::engineFreeItemList(&lists_[kind]);
  bool removedMarks = false;
  if (owner_ && (kind == 0 || kind == 1))
    removedMarks = engine::engineRemoveOutputMarks(owner_->GetPlotContext(), kind, hint.GetData());
  if (existed || removedMarks) sendHint(&hint);
}

// ---- points ----

std::vector<std::unique_ptr<CCoord>>* CTempItemKeeper::GetPoints(int group, int key) {
  if (group == kPointMarks) return &pointMarks_;
  if (group != kPointGroups) return nullptr;
  for (PointGroup* g = pointGroups_; g; g = g->next)
    if (g->key == key) return &g->points;
  return nullptr;
}

PointGroup* CTempItemKeeper::GetPointGroups(int group) { return group == kPointGroups ? pointGroups_ : nullptr; }

void CTempItemKeeper::AddPoint(int group, const CCoord& point, int key) {
  if (group == kPointMarks) {
    pointMarks_.push_back(std::make_unique<CCoord>(point));
    redrawPoint(point);
  } else if (group == kPointGroups) {
    PointGroup** link = &pointGroups_;
    while (*link && (*link)->key != key) link = &(*link)->next;
    if (!*link) {
      *link = new PointGroup;
      (*link)->key = key;
    }
    (*link)->points.push_back(std::make_unique<CCoord>(point));
  }
}

// One update for the small square round the point, in every view.
void CTempItemKeeper::redrawPoint(const CCoord& point) {
  CQNPlotHint hint(owner_);
  if (owner_) static_cast<MItemMgr*>(owner_)->DrawItems(point, &hint);
  sendHint(&hint);
}

void CTempItemKeeper::ClearPoints(int group, CQNPlotHint* hint) {
  if (group == kPointGroups) {
    while (pointGroups_) {
      PointGroup* g = pointGroups_;
      pointGroups_ = g->next;
      if (hint && owner_)
        for (const auto& p : g->points) static_cast<MItemMgr*>(owner_)->DrawItems(*p, hint);
      delete g;
    }
  } else if (group == kPointMarks && !pointMarks_.empty()) {
    std::vector<std::unique_ptr<CCoord>> marks = std::move(pointMarks_);
    pointMarks_.clear();
    for (const auto& mark : marks) redrawPoint(*mark);
  }
}

// The square's half side is the mark size in design units: the engine's
// mark size over the linear scale of the window's view transform.
void CTempItemKeeper::AddPointToHint(const CCoord& point, CQNPlotHint* hint, const engine::DeviceArea* area) {
  if (!owner_ || !hint) return;
  if (area == nullptr) area = owner_->GetDrawState();
  const double det = area ? std::fabs(double(area->m11) * area->m22 - double(area->m12) * area->m21) : 1.0;
  const double scale = det > 0.0 ? std::sqrt(det) : 1.0;
  const auto half = static_cast<float>(engine::engineMarkSize(owner_->GetPlotContext()) / scale);
  hint->GetData()->boxes.push_back(engine::BoundingBox{point.x - half, point.x + half, point.y - half, point.y + half});
}

void CTempItemKeeper::ClearTexts() {
  std::vector<std::unique_ptr<TempText>> texts = std::move(texts_);
  texts_.clear();
  texts.clear();
}

// The order the view's destructor empties the keeper in. Kind 13 goes last,
// after the view's close-up windows.
void CTempItemKeeper::ClearAllForViewClose() {
  for (int kind : {9, 10, 11, 12})
    if (lists_[kind]) ClearItems(kind);
  pointMarks_.clear();
  ClearPoints(kPointGroups, nullptr);
  ClearItems(kColouredA);
  ClearItems(kColouredB);
  for (int kind : {1, 0, 8, 6, 7, 2})
    if (lists_[kind]) ClearItems(kind);
  ClearTexts();
  if (lists_[13]) ClearItems(13);
}
