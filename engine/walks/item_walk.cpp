#include "engine/walks/item_walk.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>

#include "engine/base/engine_status.h"
#include "engine/base/owned_record.h"
#include "engine/base/tolerances.h"
#include "engine/base/vectors.h"
#include "engine/context/current_context.h"
#include "engine/context/view.h"
#include "engine/context/workspace.h"
#include "engine/context/workspace_globals.h"
#include "engine/filters/item_attributes.h"
#include "engine/geometry/item_list.h"
#include "engine/geometry/transform.h"
#include "engine/images/image_registry.h"
#include "engine/images/raster_image.h"
#include "engine/layers/part_items.h"
#include "engine/sections/boxes.h"
#include "engine/sections/section_tree.h"
#include "engine/sections/transform_items.h"
#include "engine/walks/walk_rules.h"
#include "platform/status_codes.h"

namespace engine {

namespace {

constexpr float kWindowWidening = kPointTolerance;
// How many leaves ahead of its turn a run's leaf bucket is fetched, and how
// many items ahead of its turn an item (the first of the next leaf's items
// while a leaf is begun).
constexpr size_t kRunFetchAhead = 8;
constexpr int kItemFetchAhead = 4;

// Fetches the first items of a leaf (its bucket fetched before).
void fetchLeafItems(const ItemTreeNode* leaf) {
  const int count = std::min(leafCount(leaf), kItemFetchAhead);
  for (int i = 0; i < count; ++i) __builtin_prefetch(leafItem(leaf, i));
}

std::vector<std::unique_ptr<ItemWalk>>& walkPool() {
  static std::vector<std::unique_ptr<ItemWalk>> pool;
  return pool;
}

bool hasCategory(const ItemFilter* filter, int32_t category) {
  for (const RangeNode* c = filter ? filter->categories : nullptr; c; c = c->nextCategory)
    if (c->category == category) return true;
  return false;
}

bool isWindowSegmentMode(int32_t mode) {
  return mode == kWindowPoint || mode == kWindowSegment || mode == kWindowArc || mode == kWindowConLine;
}

// A section node that opens a level: the start section, or a section with a
// parent section (the root of an external workspace is passed through).
bool isRealSection(const ItemWalk* walk, const ItemTreeNode* node) {
  return node->record && (node == walk->nodes[1] || node->record->parentSection);
}

bool boxInside(const BoundingBox& inner, const BoundingBox& outer) {
  return inner.xmin >= outer.xmin && inner.xmax <= outer.xmax && inner.ymin >= outer.ymin && inner.ymax <= outer.ymax;
}

BoundingBox widened(const BoundingBox& box, float d) {
  if (boxIsVoid(box)) return box;
  return BoundingBox{box.xmin - d, box.xmax + d, box.ymin - d, box.ymax + d};
}

Item* newEndItem() {
  Item* end = nullptr;
  newItem(&end, static_cast<int32_t>(ItemKind::End));
  return end;
}

void freeFrame(WalkFrame** frame) {
  resetItemFilter(&(*frame)->filter);
  delete *frame;
  *frame = nullptr;
}

// The walk's cursor maps through the innermost frame's transform.
void syncCursorTransform(ItemWalk* walk) {
  walk->cursor.transform = walk->frame->transform;
  walk->cursor.hasTransform = walk->frame->transformKind != 0 ? 1 : 0;
}

// Unlinks the innermost frame and returns to the outer one.
void leaveExternalSection(ItemWalk* walk) {
  WalkFrame* frame = walk->frame;
  if (!frame || !frame->outer) return;
  bool partFrame = walk->externalPart > 0;
  walk->frame = frame->outer;
  freeFrame(&frame);
  if (partFrame) collectNumberRanges(&walk->ranges, 1, &walk->frame->filter, walkStatus(walk));
  walk->workspace = walk->frame->workspace;
  walk->cursor.workspace = walk->frame->workspace;
  if (!walk->frame->outer) walk->textRule = walk->startTextRule;
  walk->partItems.clear();
  walk->externalPart = 0;
  if (!walk->layersFixed) walk->layerFlags.fill(0);
}

// The node on top of the stack was finished after its content: the level it
// opened closes.
void leaveSection(ItemWalk* walk, ItemTreeNode* node) {
  if (node->kind == kExternalNode && walk->cursor.depth > 0 && walk->cursor.stack[walk->cursor.depth - 1] == node) {
    leaveExternalSection(walk);
    --walk->cursor.depth;
  }
  if (node->record->parentSection) walk->cursor.section = node->record->parentSection;
  if (walk->level > 0) --walk->level;
  for (size_t i = static_cast<size_t>(walk->level) + 1; i < walk->levelMarks.size(); ++i) {
    if (!walk->levelMarks[i]) break;
    walk->levelMarks[i] = 0;
  }
  syncCursorTransform(walk);
}

// Whether the window tests look at boxes: the area and curve windows, and
// the crossing report.
bool windowTestsBoxes(const ItemWalk* walk) {
  const int32_t mode = walk->windowMode;
  return (mode >= kWindowPoint && mode <= kWindowBox) || mode == kWindowConLine || walk->reportCrossing;
}

// The window test of a node, or of an item by its box and extent flag.
bool windowPassesBox(const ItemWalk* walk, const BoundingBox& box, bool noExtent) {
  const WalkFrame* frame = walk->frame;
  int32_t mode = walk->windowMode;
  if ((mode >= kWindowPoint && mode <= kWindowBox) || walk->reportCrossing) {
    if (!noExtent) return boxesOverlap(frame->windowBox, box);
    bool partMarked = walk->levelMarks[static_cast<size_t>(walk->level)] & kPartMark;
    return !(partMarked && boxIsVoid(box));
  }
  if (mode == kWindowConLine)
    return noExtent || lineCrossesBox(widened(box, frame->tolerance), frame->linePoint, frame->lineDirection);
  return true;
}

bool windowPasses(const ItemWalk* walk, const ItemTreeNode* node) {
  return windowPassesBox(walk, node->box, node->noExtent != 0);
}

// The number ranges of the start section's level, for the numbers low..high.
bool numberRangesPassSpan(const ItemWalk* walk, int low, int high) {
  if (walk->level != 1 || walk->ranges.count <= 0) return true;
  for (int i = 0; i < walk->ranges.count; ++i)
    if (walk->ranges.low[i] <= high && low <= walk->ranges.high[i]) return true;
  return false;
}

bool numberRangesPass(const ItemWalk* walk, const ItemTreeNode* node) {
  return numberRangesPassSpan(walk, node->firstNumber, node->lastNumber);
}

// The SECTION item yielded for a section node, in outer coordinates.
SectionItem* sectionItemFor(const ItemWalk* walk, const ItemTreeNode* node) {
  SectionItem* item = sectionNodeToItem(node);
  const WalkFrame* frame = walk->frame;
  if (frame->transformKind != 0) {
    BoundingBox box;
    transformBox(frame->transform, item->box, &box);
    item->box = box;
  }
  if (item->external) {
    composeTransform(item->placement, frame->transform, item->placement);
  } else {
    item->placement = frame->transform;
    item->margin *= frame->scale;
  }
  return item;
}

float lineLength(const Item* item) {
  if (const LineItem* line = asLine(item)) return line->geometry.length;
  if (const BezierItem* curve = asBezier(item)) return hypotLength(curve->end - curve->start);
  return 0.0f;
}

// An image met by the walk gets its pixels; one that does not decode is
// still yielded, without them.
void loadPixelsOf(Item* item) {
  platform::StatusWord status;
  loadImagePixels(*static_cast<ImageItem*>(item), status);
}

// Steps 8 and 9 for an item of a leaf, with the box the tree gives it: the
// item to yield, or null when it is dropped.
Item* leafResult(ItemWalk* walk, Item* item, const BoundingBox& box, bool noExtent) {
  if (!item) return nullptr;
  const WalkFrame* frame = walk->frame;
  ItemKind kind = item->kind;
  if (isWindowSegmentMode(walk->windowMode)) {
    if (kind != ItemKind::Line && kind != ItemKind::Con && kind != ItemKind::Bezier) return nullptr;
  } else {
    if (kind == ItemKind::Con && walk->cursor.depth > 0) return nullptr;
    if (walk->externalPart > 0 && isLineKind(kind) && lineLength(item) < kPointTolerance) return nullptr;
  }
  bool marked = false;
  for (size_t i = 1; i <= static_cast<size_t>(walk->level) && i < walk->levelMarks.size(); ++i)
    if (walk->levelMarks[i] & kClassMark) marked = true;
  if (marked) {
    if (walk->classMode > 1 && !(walk->textRule == 1 && (kind == ItemKind::Text || isDimensionKind(kind))))
      return nullptr;
    if (kind == ItemKind::Image) loadPixelsOf(item);
  } else if (kind == ItemKind::Image && walk->classMode == 2) {
    return nullptr;
  } else if (!(kind == ItemKind::Image && walk->classMode == 1)) {
    if (!itemPassesFilter(frame->workspace, &frame->filter, item)) return nullptr;
  }
  if (kind == ItemKind::Image && !marked && walk->loadImages) loadPixelsOf(item);
  walk->crossesWindow = false;
  if (walk->reportCrossing) {
    walk->crossesWindow = !noExtent && !boxInside(box, frame->windowBox);
  } else if (walk->windowMode == kWindowBox && kind == ItemKind::Line && !boxInside(box, frame->windowBox) &&
             !segmentTouchesBox(asLine(item)->geometry, frame->windowBox)) {
    return nullptr;
  }
  if (!walk->copyMode) return item;
  ++walk->copyCount;
  Item* copy = copyItem(item);
  if (LineItem* line = asLine(copy)) {
    if (frame->transformKind != 0)
      transformLineInto(*asLine(item), frame->transform, frame->transformKind, frame->scale, true, *line);
  } else if (frame->transformKind != 0) {
    transformItem(frame->transform, copy);
  }
  return copy;
}

// The next item of the open leaf (on top of the stack) that passes, from
// walk->leafNext on; null when the leaf is done (it is then closed). A leaf
// of one item was tested whole; the items of a larger one are tested each
// with its own box.
Item* nextLeafItem(ItemWalk* walk) {
  ItemTreeNode* leaf = walk->openLeaf;
  if (!leaf || walk->top < 1 || walk->nodes[walk->top] != leaf) {
    walk->openLeaf = nullptr;
    return nullptr;
  }
  const int count = leafCount(leaf);
  const bool boxes = windowTestsBoxes(walk);
  while (walk->leafNext < count) {
    const int i = walk->leafNext++;
    Item* item = leafItem(leaf, i);
    walk->currentIndex = i;
    if (count == 1) {
      if (Item* result = leafResult(walk, item, leaf->box, leaf->noExtent != 0)) return result;
      continue;
    }
    if (!numberRangesPassSpan(walk, leafNumber(leaf, i), leafNumber(leaf, i))) continue;
    const bool noExtent = itemHasNoExtent(item);
    const BoundingBox box = boxes ? leafItemBox(leaf, i) : leaf->box;
    if (boxes && !windowPassesBox(walk, box, noExtent)) continue;
    if (Item* result = leafResult(walk, item, box, noExtent)) return result;
  }
  walk->openLeaf = nullptr;
  return nullptr;
}

// Whether every leaf below the node passes the window and the number
// ranges: a leaf or a group with no section below, walked with no window
// and no ranges at its level. Its leaves are then taken in one pass over the
// subtree, and only the rules of each item are applied as it comes.
bool passesWhole(const ItemWalk* walk, const ItemTreeNode* node) {
  if (node->kind > kGroupNode || node->record) return false;
  if (walk->windowMode != kWindowNone || walk->reportCrossing) return false;
  if (walk->level != 1 || walk->ranges.count <= 0) return true;
  for (int i = 0; i < walk->ranges.count; ++i)
    if (walk->ranges.low[i] <= node->firstNumber && node->lastNumber <= walk->ranges.high[i]) return true;
  return false;
}

// Whether leafResult would yield every stored item of the run as it stands,
// constructions and images aside: no window, copies, part, class marks or
// class mode, and a frame filter that passes every kind with no categories.
// The filter and the level marks stay as they are while a run is open (they
// change only on entering sections); the rest is checked on every step.
bool runYieldsStoredItems(const ItemWalk* walk) {
  if (walk->copyMode || walk->windowMode != kWindowNone || walk->reportCrossing || walk->externalPart > 0 ||
      walk->classMode != 0 || walk->loadImages)
    return false;
  const ItemFilter& filter = walk->frame->filter;
  if (filter.categories || filter.classMode == 1 || !filterAcceptsAll(&filter)) return false;
  for (size_t i = 1; i <= static_cast<size_t>(walk->level) && i < walk->levelMarks.size(); ++i)
    if (walk->levelMarks[i] & kClassMark) return false;
  return true;
}

// The leaves below the owner (a group, or a section whose content has no
// section) in item-number order into walk->run. The subtree is opened one
// level at a time, each level's nodes replaced in place by their children:
// the nodes of a level are fetched together rather than one after another
// down each path, which is what bounds a walk over a tree far larger than
// the caches. The items are fetched ahead of their turn.
void collectRun(ItemWalk* walk, ItemTreeNode* owner) {
  std::vector<ItemTreeNode*>& level = walk->run;
  std::vector<ItemTreeNode*>& next = walk->runPending;
  level.clear();
  for (ItemTreeNode* child : {owner->first, owner->second})
    if (child) level.push_back(child);
  for (bool open = true; open;) {
    open = false;
    next.clear();
    for (ItemTreeNode* node : level) {
      if (node->kind == kLeafNode) {
        next.push_back(node);
        continue;
      }
      for (ItemTreeNode* child : {node->first, node->second}) {
        if (!child) continue;
        __builtin_prefetch(child);
        next.push_back(child);
        open = true;
      }
    }
    level.swap(next);
  }
  // The first buckets are fetched now, each later one a few leaves before
  // its turn (nextRunItem).
  for (size_t i = 0; i < level.size() && i < kRunFetchAhead; ++i)
    if (level[i]->bucket) __builtin_prefetch(level[i]->bucket);
  if (!level.empty()) fetchLeafItems(level.front());
  walk->runPlain = runYieldsStoredItems(walk);
}

// The run's next item that passes, its leaf in the run's stack slot; null
// when the run is over. A leaf changed since the pass (no longer a leaf) is
// passed over. Where the rules pass every item, an item other than a
// construction or an image is yielded as it is stored without them.
Item* nextRunItem(ItemWalk* walk) {
  const bool plain = walk->runPlain && !walk->copyMode && walk->windowMode == kWindowNone && !walk->reportCrossing &&
                     walk->externalPart <= 0 && walk->classMode == 0 && !walk->loadImages;
  ItemTreeNode* const* run = walk->run.data();
  const size_t count = walk->run.size();
  while (walk->runNext < count) {
    ItemTreeNode* leaf = run[walk->runNext];
    if (walk->runItem == 0) {
      if (walk->runNext + kRunFetchAhead < count)
        __builtin_prefetch(run[walk->runNext + kRunFetchAhead]->bucket);
      if (walk->runNext + 1 < count) fetchLeafItems(run[walk->runNext + 1]);
      walk->nodes[walk->top] = leaf;
      walk->yielded[walk->top] = 0;
    }
    const int items = leafCount(leaf);
    if (walk->runItem >= items) {
      ++walk->runNext;
      walk->runItem = 0;
      continue;
    }
    const int i = walk->runItem++;
    Item* const* bucket = leaf->bucket->items.data();
    if (i + kItemFetchAhead < items) __builtin_prefetch(bucket[i + kItemFetchAhead]);
    Item* item = bucket[i];
    walk->currentIndex = i;
    if (plain && item->kind != ItemKind::Con && item->kind != ItemKind::Image) {
      walk->crossesWindow = false;
      return item;
    }
    if (Item* result = leafResult(walk, item, leaf->box, itemHasNoExtent(item))) return result;
  }
  return nullptr;
}

// The common step of a walk over plain content, without the general one
// (nextRunItem): the next item of the run's leaf being yielded, when the
// rules pass it as it is stored. Null where that does not apply: the rules
// are not plain, the leaf is done or not yet begun (its slot not set, or
// cleared), or the item is a construction or an image.
inline Item* nextPlainRunItem(ItemWalk* walk) {
  if (!walk->runPlain || walk->copyMode || walk->windowMode != kWindowNone || walk->reportCrossing ||
      walk->externalPart > 0 || walk->classMode != 0 || walk->loadImages || walk->runItem == 0 ||
      walk->runNext >= walk->run.size())
    return nullptr;
  const ItemTreeNode* leaf = walk->run[walk->runNext];
  const int i = walk->runItem;
  if (walk->nodes[walk->top] != leaf || i >= leafCount(leaf)) return nullptr;
  Item* const* bucket = leaf->bucket->items.data();
  if (i + kItemFetchAhead < leaf->count) __builtin_prefetch(bucket[i + kItemFetchAhead]);
  Item* item = bucket[i];
  if (item->kind == ItemKind::Con || item->kind == ItemKind::Image) return nullptr;
  walk->runItem = i + 1;
  walk->currentIndex = i;
  walk->crossesWindow = false;
  return item;
}

bool pushNode(ItemWalk* walk, ItemTreeNode* node);

// Opens a run of the owner's leaves in the stack slot above it and yields
// its first item that passes; false (and nothing changed) when the owner
// has no leaves.
bool openRun(ItemWalk* walk, ItemTreeNode* owner, Item** result) {
  collectRun(walk, owner);
  if (walk->run.empty()) return false;
  pushNode(walk, walk->run.front());
  walk->runTop = walk->top;
  walk->runNext = 0;
  walk->runItem = 0;
  *result = nextRunItem(walk);
  return true;
}

// Closes the run: the owner's last child stands in its slot, so that the
// walk goes on as after the owner's whole content.
void closeRun(ItemWalk* walk) {
  walk->top = walk->runTop;
  const ItemTreeNode* owner = walk->nodes[walk->top - 1];
  walk->nodes[walk->top] = owner->second ? owner->second : owner->first;
  walk->runTop = 0;
  walk->runNext = 0;
  walk->runItem = 0;
  walk->runPlain = false;
  walk->run.clear();
}

enum class Advance { Moved, Left, Exhausted };

// Moves past the current node: to its sibling, or up, closing the section
// whose content is finished.
Advance advanceWalk(ItemWalk* walk, bool* yieldEnd) {
  *yieldEnd = false;
  while (true) {
    if (walk->top <= 1) {
      walk->top = 0;
      return Advance::Exhausted;
    }
    ItemTreeNode* current = walk->nodes[walk->top];
    ItemTreeNode* parent = walk->nodes[walk->top - 1];
    if (parent->first == current && parent->second && parent->kind != kExternalNode) {
      walk->nodes[walk->top] = parent->second;
      walk->yielded[walk->top] = 0;
      return Advance::Moved;
    }
    --walk->top;
    ItemTreeNode* finished = walk->nodes[walk->top];
    if (isRealSection(walk, finished)) {
      leaveSection(walk, finished);
      *yieldEnd = walk->yielded[walk->top] != 0;
      return Advance::Left;
    }
  }
}

// One more section level: its marks (and the next level's) have room.
void raiseWalkLevel(ItemWalk* walk) {
  ++walk->level;
  const size_t needed = static_cast<size_t>(walk->level) + 2;
  if (walk->levelMarks.size() < needed) walk->levelMarks.resize(needed * 2, 0);
}

// The stack grows with the tree: no node is ever left out for its depth.
bool pushNode(ItemWalk* walk, ItemTreeNode* node) {
  if (static_cast<size_t>(walk->top) + 1 >= walk->nodes.size()) {
    walk->nodes.resize(walk->nodes.size() * 2, nullptr);
    walk->yielded.resize(walk->nodes.size(), 0);
  }
  ++walk->top;
  walk->nodes[walk->top] = node;
  walk->yielded[walk->top] = 0;
  return true;
}

enum class Enter { Entered, End, Skip };

// Enters the current node: its first child becomes current.
Enter enterNode(ItemWalk* walk) {
  ItemTreeNode* node = walk->nodes[walk->top];
  if (!isRealSection(walk, node)) {
    ItemTreeNode* child = node->first;
    // The walk is bound by memory: the second child is fetched while the
    // first one's subtree is walked.
    if (node->second) __builtin_prefetch(node->second);
    if (!child && node->record) return Enter::Skip;  // an empty external root
    return child && pushNode(walk, child) ? Enter::Entered : Enter::Skip;
  }
  if (node->kind == kExternalNode) {
    SectionRef* ref = node->record->ref;
    EngineContext* content = ref ? ref->workspace : nullptr;
    ItemTreeNode* root = content ? content->root : nullptr;
    if (!root || !hasFirstChild(root)) return Enter::End;
    int16_t limit = walk->frame->filter.level;
    if (limit > 0 && walk->level >= limit) return Enter::End;
    if (walk->cursor.depth >= kMaxCursorDepth) {
      // The cursor cannot record one more external section.
      walkStatus(walk).set(status::UWSLEV);
      return Enter::Skip;
    }
    auto* frame = new WalkFrame;
    frame->transform = walk->frame->transform;
    frame->transformKind = walk->frame->transformKind;
    frame->scale = walk->frame->scale;
    frame->tolerance = walk->frame->tolerance;
    frame->windowBox = walk->frame->windowBox;
    frame->windowSegment = walk->frame->windowSegment;
    frame->linePoint = walk->frame->linePoint;
    frame->lineDirection = walk->frame->lineDirection;
    copyItemFilter(&walk->frame->filter, &frame->filter);
    frame->outer = walk->frame;
    frame->workspace = content;
    walk->frame = frame;
    partItemNumbers(content, node->record->sectionClass, &walk->partItems);
    if (ref->partNumber > 0) {
      walk->externalPart = ref->partNumber;
      loadWalkLayerSet(content, walk);
      collectNumberRanges(&walk->ranges, 1, &frame->filter, walkStatus(walk));
    }
    rebaseWalkProbe(frame, walk->windowMode, walk->categoryScaling, walk->startCursor.workspace, ref->placement);
    walk->workspace = content;
    walk->cursor.stack[walk->cursor.depth++] = node;
    walk->cursor.workspace = content;
    walk->cursor.section = root;
    syncCursorTransform(walk);
    raiseWalkLevel(walk);
    pushNode(walk, root);
    return Enter::Entered;
  }
  if (!hasFirstChild(node)) return Enter::End;
  int16_t limit = walk->frame->filter.level;
  if (limit > 0 && walk->level >= limit) return Enter::End;
  raiseWalkLevel(walk);
  walk->cursor.section = node;
  if (passesWhole(walk, node->first) && (!node->second || passesWhole(walk, node->second))) {
    // Content without sections: one run of all its leaves, the first of
    // them evaluated next.
    collectRun(walk, node);
    if (!walk->run.empty()) {
      pushNode(walk, walk->run.front());
      walk->runTop = walk->top;
      walk->runNext = 0;
      walk->runItem = 0;
      return Enter::Entered;
    }
  }
  if (node->second) __builtin_prefetch(node->second);
  pushNode(walk, node->first);
  return Enter::Entered;
}

enum class Action { Evaluate, Advance, Enter, Done };

// Steps 2 to 5 for the current node. Sets *result or tells what comes next.
Action evaluateNode(ItemWalk* walk, Item** result) {
  ItemTreeNode* node = walk->nodes[walk->top];
  walk->openLeaf = nullptr;
  if (walk->runTop > 0 && walk->top == walk->runTop) {
    // A run just opened on entering a section: its first item.
    *result = nextRunItem(walk);
    return *result ? Action::Done : Action::Advance;
  }
  if (!windowPasses(walk, node)) return Action::Advance;
  if (!numberRangesPass(walk, node)) return Action::Advance;
  if (node->kind == kLeafNode) {
    walk->openLeaf = node;
    walk->leafNext = 0;
    *result = nextLeafItem(walk);
    return *result ? Action::Done : Action::Advance;
  }
  if (node->kind == kGroupNode && passesWhole(walk, node)) {
    if (!openRun(walk, node, result)) return Action::Advance;
    return *result ? Action::Done : Action::Advance;
  }
  if (!isRealSection(walk, node)) return Action::Enter;
  bool enter = true;
  if (walk->level >= 1) {
    if (!walkSectionPasses(walk, node)) return Action::Advance;
    if (node->kind == kExternalNode) {
      const SectionRef* ref = node->record->ref;
      if (walk->noExternal || walk->externalPart > 0) enter = false;
      if (ref && ref->partNumber <= 0) {
        for (const WalkFrame* f = walk->frame; f && f->outer; f = f->outer) {
          if (f->workspace == ref->workspace) {
            walkStatus(walk).set(status::RECINC);
            return Action::Advance;
          }
        }
      }
    }
  }
  if (walk->yieldSections) {
    SectionItem* item = sectionItemFor(walk, node);
    if (item->name[0] == ' ' || itemPassesFilter(walk->frame->workspace, &walk->frame->filter, item)) {
      *result = item;
      walk->yielded[walk->top] = 1;
      walk->enterNext = true;
      walk->skipCurrent = !enter;
      return Action::Done;
    }
    Item* dropped = item;
    freeItem(&dropped);
  }
  return enter ? Action::Enter : Action::Advance;
}

}  // namespace

ItemWalk* newItemWalk() {
  auto& pool = walkPool();
  std::unique_ptr<ItemWalk> walk;
  if (!pool.empty()) {
    walk = std::move(pool.back());
    pool.pop_back();
    resetRecord(walk.get());
  } else {
    walk = std::make_unique<ItemWalk>();
  }
  return walk.release();
}

void returnItemWalk(ItemWalk** slot) {
  if (!*slot) return;
  walkPool().emplace_back(*slot);
  *slot = nullptr;
}

void freeWalkPool() { walkPool().clear(); }

int walkPoolSize() { return static_cast<int>(walkPool().size()); }

BoundingBox startItemWalk(const SectionCursor& start, const Item* window, float tolerance, const ItemFilter* filter,
                          bool applyRanges, const Transform2D& t, bool copy, ItemWalk** out) {
  return startItemWalk(start, window, tolerance, filter, applyRanges, t, copy, out, engineStatus().statusCode);
}

BoundingBox startItemWalk(const SectionCursor& start, const Item* window, float tolerance, const ItemFilter* filter,
                          bool applyRanges, const Transform2D& t, bool copy, ItemWalk** out,
                          platform::StatusWord& status) {
  ItemWalk* walk = newItemWalk();
  *out = walk;
  walk->status = &status;
  copySectionCursor(start, &walk->cursor);
  copySectionCursor(start, &walk->startCursor);
  walk->nodes[1] = start.section;
  walk->top = start.section ? 1 : 0;
  walk->firstStep = true;
  walk->copyMode = copy;
  walk->transform = t;
  walk->workspace = start.section && start.section->record ? start.workspace : nullptr;

  ItemFilter all;
  initItemFilter(&all);
  const ItemFilter* f = filter ? filter : &all;
  walk->classMode = f->classMode;
  walk->hasMargins = hasCategory(f, 33);
  walk->hasClassRanges = hasCategory(f, 34);
  if ((walk->hasMargins || walk->hasClassRanges) && walk->classMode < 1) walk->classMode = 1;
  walk->fills = f->fills;
  walk->strokes = f->strokes;
  walk->images = f->images;
  walk->textRule = f->texts == f->graphics ? 2 : (f->graphics ? 1 : 0);
  walk->startTextRule = walk->textRule;
  walk->partMode = f->partMode;
  walk->categoryScaling = (hasCategory(f, 14) || hasCategory(f, 17) || hasCategory(f, 18) || hasCategory(f, 23)) ? 1 : 0;
  if (hasCategory(f, 15)) walk->categoryScaling += 2;

  auto* frame = new WalkFrame;
  copyItemFilter(f, &frame->filter);
  frame->tolerance = tolerance;
  frame->workspace = walk->workspace;
  walk->frame = frame;
  collectNumberRanges(&walk->ranges, applyRanges ? 1 : 0, f, status);
  if (walk->workspace && walk->workspace->activeParts && start.section == walk->workspace->root) walk->partMode = 6;

  // The window in outer coordinates.
  BoundingBox box;
  SegmentGeom& s = frame->windowSegment;
  int32_t mode = kWindowNone;
  if (!window) {
    if (f->windows) {
      mode = kWindowBox;
      const auto& w = f->windows->window;
      box = widened(BoundingBox{w[0], w[1], w[2], w[3]}, tolerance);
    } else if (start.section) {
      box = widened(start.section->box, tolerance);
    }
  } else if (const MaskItem* mask = asMask(window)) {
    mode = kWindowBox;
    float hx = mask->width / 2 + tolerance, hy = mask->length / 2 + tolerance;
    box = BoundingBox{mask->position.x - hx, mask->position.x + hx, mask->position.y - hy, mask->position.y + hy};
  } else if (const ConItem* con = asCon(window)) {
    if (con->form == 0) {
      mode = kWindowConLine;
      s.radius = -1.0f;
      s.start = con->point;
      s.end = con->point + con->vector;
    } else {
      mode = kWindowArc;
      s.centre = con->point;
      s.radius = hypotLength(con->vector);
      s.start = s.end = con->point + con->vector;
      s.sweep = con->form == 2 ? -2.0f * static_cast<float>(M_PI) : 2.0f * static_cast<float>(M_PI);
    }
    segmentBox(s, &box);
    box = widened(box, tolerance);
  } else if (const BezierItem* curve = asBezier(window)) {
    mode = kWindowBox;
    bezierBox(*curve, &box);
    box = widened(box, tolerance);
    s.radius = -1.0f;
    s.start = curve->start;
    s.end = curve->end;
  } else if (const LineItem* line = asLine(window)) {
    s = line->geometry;
    mode = line->geometry.length <= 0.0f ? kWindowPoint : (s.radius < 0.0f ? kWindowSegment : kWindowArc);
    segmentBox(s, &box);
    box = widened(box, tolerance);
  }
  walk->windowMode = mode;
  walk->yieldSections = mode == kWindowBox || mode == kWindowNone;
  frame->windowBox = box;
  walk->windowBox = box;
  walk->widenedWindowBox = widened(box, kWindowWidening);
  rebaseWalkProbe(frame, mode, walk->categoryScaling, walk->workspace, t);
  syncCursorTransform(walk);
  return frame->windowBox;
}

void startItemWalkDefault(EngineContext* workspace, ItemTreeNode* section, const Item* window, float tolerance,
                          const Transform2D& t, ItemWalk** out) {
  SectionCursor cursor;
  setSectionCursor(workspace, section, &cursor);
  startItemWalk(cursor, window, tolerance, nullptr, false, t, false, out);
}

Item* nextWalkItem(ItemWalk** slot) {
  ItemWalk* walk = *slot;
  if (!walk || walk->ended) return nullptr;
  Item* result = nullptr;
  Action action = Action::Advance;
  // Within a run the next leaf is taken at once while nothing else is due;
  // a status set meanwhile ends the walk below as after any step.
  if (walk->runTop > 0 && walk->top == walk->runTop && walk->nodes[walk->top] && !walk->firstStep &&
      !walk->enterNext && !workspaceGlobals().interruptRequested) {
    const platform::StatusWord& status = walkStatus(walk);
    if (status.isBlank()) {
      if (Item* plain = nextPlainRunItem(walk)) return plain;
      result = nextRunItem(walk);
      if (result && status.isBlank()) return result;
    }
    if (result) action = Action::Done;
  }
  if (walk->firstStep) {
    walk->firstStep = false;
    action = Action::Evaluate;
  } else if (walk->enterNext) {
    walk->enterNext = false;
    if (walk->skipCurrent) {
      walk->skipCurrent = false;
      result = newEndItem();
      action = Action::Done;
    } else {
      action = Action::Enter;
    }
  }
  platform::StatusWord& status = walkStatus(walk);
  while (status.isBlank() && walk->top > 0) {
    if (action == Action::Done) {
      // SECTION and END items only come with the area windows.
      if (result && !walk->yieldSections && (result->kind == ItemKind::Section || result->kind == ItemKind::End))
        freeItem(&result);
      if (result) break;
      action = walk->enterNext ? Action::Enter : Action::Advance;
      walk->enterNext = false;
      continue;
    }
    if (action == Action::Evaluate) {
      action = evaluateNode(walk, &result);
      continue;
    }
    if (action == Action::Enter) {
      switch (enterNode(walk)) {
        case Enter::Entered: action = Action::Evaluate; break;
        case Enter::End:
          if (walk->yielded[walk->top]) result = newEndItem();
          action = Action::Done;
          break;
        case Enter::Skip: action = Action::Advance; break;
      }
      continue;
    }
    if (walk->runTop > 0) {
      // Within a run the next item comes from it; a cleared slot ends it.
      if (walk->top == walk->runTop && walk->nodes[walk->top]) {
        result = nextRunItem(walk);
        if (result) {
          action = Action::Done;
          continue;
        }
      }
      closeRun(walk);
    } else if (walk->openLeaf) {
      // The open leaf's next item; a cleared slot closes it.
      result = nextLeafItem(walk);
      if (result) {
        action = Action::Done;
        continue;
      }
    }
    bool yieldEnd = false;
    Advance step = advanceWalk(walk, &yieldEnd);
    if (step == Advance::Exhausted) break;
    if (step == Advance::Moved) {
      action = Action::Evaluate;
    } else {
      if (yieldEnd) result = newEndItem();
      action = Action::Done;
    }
  }
  if (workspaceGlobals().interruptRequested) status.set(::status::ZZSTOP);
  if (!status.isBlank()) {
    if (result && (walk->copyMode || result->kind == ItemKind::Section || result->kind == ItemKind::End))
      freeItem(&result);
    endItemWalk(slot);
    return nullptr;
  }
  if (result) return result;
  if (walk->keepAlive > 0) {
    walk->ended = true;
  } else {
    endItemWalk(slot);
  }
  return nullptr;
}

void endItemWalk(ItemWalk** slot) {
  ItemWalk* walk = *slot;
  if (!walk) return;
  while (walk->frame) {
    WalkFrame* frame = walk->frame;
    walk->frame = frame->outer;
    freeFrame(&frame);
  }
  freeItemList(&walk->pending);
  walk->patternChain.pending.reset();
  walk->patternChain.tail = nullptr;
  walk->top = 0;
  walk->runTop = 0;
  walk->runNext = 0;
  walk->runItem = 0;
  walk->runPlain = false;
  walk->run.clear();
  walk->openLeaf = nullptr;
  returnItemWalk(slot);
}

ItemWalk* startWorkspaceWalk(EngineContext* workspace, const Transform2D& t) {
  ItemWalk* walk = newItemWalk();
  setSectionCursor(workspace, workspace->root, &walk->cursor);
  copySectionCursor(walk->cursor, &walk->startCursor);
  walk->nodes[1] = workspace->root;
  walk->top = workspace->root ? 1 : 0;
  walk->transform = t;
  walk->workspace = workspace;
  return walk;
}

platform::StatusWord& walkStatus(const ItemWalk* walk) {
  return walk && walk->status ? *walk->status : engineStatus().statusCode;
}

int clearWalkCurrent(ItemWalk* walk) {
  if (walk->top >= 1) walk->nodes[walk->top] = nullptr;
  walk->skipCurrent = false;
  return walk->top;
}

int walkLevelsToStart(ItemWalk* walk) {
  int count = 0;
  const ItemTreeNode* start = walk->startCursor.section;
  for (const ItemTreeNode* n = walk->cursor.section; n && n->record && count < 200; n = n->record->parentSection) {
    ++count;
    if (n == start) break;
  }
  walk->level = static_cast<int16_t>(count);
  if (walk->levelMarks.size() < static_cast<size_t>(count) + 2) walk->levelMarks.resize(static_cast<size_t>(count) + 2, 0);
  return count;
}

void setCursorWalkWindow(const SectionCursor& cursor, ItemWalk* walk, Point2D p, float d) {
  BoundingBox box{p.x - d, p.x + d, p.y - d, p.y + d};
  if (cursor.hasTransform) {
    Transform2D inverse;
    invertTransform(cursor.transform, inverse);
    BoundingBox inner;
    transformBox(inverse, box, &inner);
    box = inner;
  }
  walk->windowMode = kWindowBox;
  walk->yieldSections = true;
  walk->windowBox = box;
  walk->widenedWindowBox = widened(box, kWindowWidening);
  if (walk->frame) walk->frame->windowBox = box;
}

void excludeClass98Sections(EngineContext* workspace, ItemWalk* walk) {
  if (!workspace || !workspace->root) return;
  std::vector<const ItemTreeNode*> pending{workspace->root->first, workspace->root->second};
  while (!pending.empty()) {
    const ItemTreeNode* n = pending.back();
    pending.pop_back();
    if (!n) continue;
    if (n->record) {
      if (n->record->sectionClass == 98) excludeNumberFromRanges(walk, n->firstNumber);
    } else if (n->kind != kLeafNode) {
      pending.push_back(n->first);
      pending.push_back(n->second);
    }
  }
}

void setWalkSectionMargin(ItemWalk* walk, const SectionItem& item) {
  if (item.external || item.marginMode <= 0) return;
  if (ItemTreeNode* section = walkCurrentSection(walk)) section->record->margin = item.margin;
}

void walkSkipCurrent(ItemWalk* walk) {
  if (walk->enterNext) walk->skipCurrent = true;
}

ItemTreeNode* walkCurrentSection(const ItemWalk* walk) {
  for (int i = walk->top; i >= 1; --i)
    if (walk->nodes[i]->record) return walk->nodes[i];
  return nullptr;
}

int16_t walkCurrentNumber(const ItemWalk* walk) {
  if (walk->top < 1 || !walk->nodes[walk->top]) return 0;
  const ItemTreeNode* node = walk->nodes[walk->top];
  // On a leaf: the number of the item last yielded from it.
  if (node->kind == kLeafNode && walk->currentIndex < leafCount(node))
    return leafNumber(node, walk->currentIndex);
  return node->firstNumber;
}

void walkPathText(const ItemWalk* walk, std::string* out) {
  EngineView* view = currentView();
  if (view && view->targetCursor.section) {
    relativeSectionPath(walk->cursor, view->targetCursor, out);
  } else if (walk->startCursor.workspace) {
    relativeSectionPath(walk->cursor, walk->startCursor.workspace->currentSection, out);
  } else {
    cursorPathText(walk->cursor, out);
  }
}

void walkReferenceText(const ItemWalk* walk, std::string* out) {
  std::string path;
  cursorPathText(walk->cursor, &path);
  char text[64];
  std::snprintf(text, sizeof text, ",%4.2f)", walkCurrentNumber(walk) / 100.0);
  *out = "(" + path + text;
}

float walkScale(const ItemWalk* walk) {
  if (!walk) return 1.0f;
  const Transform2D& t = walk->frame ? walk->frame->transform : walk->transform;
  return std::sqrt(std::fabs(t.a * t.d - t.b * t.c));
}

bool walkMirrors(const ItemWalk* walk) {
  if (!walk) return false;
  const Transform2D& t = walk->frame ? walk->frame->transform : walk->transform;
  return t.a * t.d - t.b * t.c < 0.0f;
}

void setWalkWindow(const BoundingBox& box, ItemWalk* walk) {
  walk->windowMode = kWindowBox;
  walk->yieldSections = true;
  walk->windowBox = box;
  walk->widenedWindowBox = widened(box, kWindowWidening);
  if (walk->frame) walk->frame->windowBox = walk->widenedWindowBox;
}

void setWalkWindowAround(Point2D p, float d, ItemWalk* walk) {
  setWalkWindow(BoundingBox{p.x - d, p.x + d, p.y - d, p.y + d}, walk);
}

void setWalkFullNumberRange(ItemWalk* walk) {
  walk->ranges.count = 1;
  walk->ranges.low[0] = 100;
  walk->ranges.high[0] = 25100;
}

void excludeNumberFromRanges(ItemWalk* walk, int16_t n) {
  NumberRangeTable& r = walk->ranges;
  int k = -1;
  for (int i = 0; i < r.count; ++i)
    if (r.low[i] <= n && n <= r.high[i]) k = i;
  if (k < 0) return;
  if (r.low[k] < n && n < r.high[k]) {
    if (r.count >= kMaxWalkRanges) return;  // no room to split: the table stays
    for (int i = r.count; i > k + 1; --i) {
      r.low[i] = r.low[i - 1];
      r.high[i] = r.high[i - 1];
    }
    r.low[k + 1] = static_cast<int16_t>(n + 1);
    r.high[k + 1] = r.high[k];
    r.high[k] = static_cast<int16_t>(n - 1);
    ++r.count;
    return;
  }
  if (r.low[k] == n) r.low[k] = static_cast<int16_t>(n + 1);
  else r.high[k] = static_cast<int16_t>(n - 1);
  if (r.high[k] < r.low[k]) {
    for (int i = k; i + 1 < r.count; ++i) {
      r.low[i] = r.low[i + 1];
      r.high[i] = r.high[i + 1];
    }
    --r.count;
  }
}

void walkRememberLine(ItemWalk* walk, const LineItem& line) {
  walk->lastLineType = line.typeCode;
  walk->lastLineEnd = line.geometry.end;
  walk->lastLineStart = line.geometry.start;
  if (line.geometry.radius < 0.0f) {
    float dx = line.geometry.end.x - line.geometry.start.x, dy = line.geometry.end.y - line.geometry.start.y;
    float len = engine::hypotLength(line.geometry.end - line.geometry.start);
    walk->lastLineTangent = len > 0.0f ? Point2D{dx / len, dy / len} : Point2D{};
  } else {
    float rx = line.geometry.end.x - line.geometry.centre.x, ry = line.geometry.end.y - line.geometry.centre.y;
    float len = engine::hypotLength(line.geometry.end - line.geometry.centre);
    float sign = line.geometry.sweep < 0.0f ? -1.0f : 1.0f;
    walk->lastLineTangent = len > 0.0f ? Point2D{-ry / len * sign, rx / len * sign} : Point2D{};
  }
}

namespace {

// The nodes below the section down to the one holding its entry n: a
// sub-section's node, or the leaf with the item. Empty when there is none.
std::vector<ItemTreeNode*> pathToEntry(ItemTreeNode* section, int16_t n) {
  std::vector<ItemTreeNode*> path;
  ItemTreeNode* node = section;
  while (true) {
    ItemTreeNode* next = nullptr;
    for (ItemTreeNode* child : {node->first, node->second}) {
      if (!child || n < child->firstNumber || n > child->lastNumber) continue;
      next = child;
      break;
    }
    if (!next) return {};
    path.push_back(next);
    if (next->record) return next->firstNumber == n ? path : std::vector<ItemTreeNode*>{};
    if (next->kind == kLeafNode) return leafIndexOf(next, n) >= 0 ? path : std::vector<ItemTreeNode*>{};
    node = next;
  }
}

}  // namespace

bool seekWalkToEntry(ItemWalk* walk, ItemTreeNode* section, int16_t number) {
  if (!walk || walk->ended || !section || !section->record || section->kind == kLeafNode) return false;
  int k = 0;
  for (int i = walk->top - 1; i >= 1; --i) {
    if (walk->nodes[static_cast<size_t>(i)] == section) {
      k = i;
      break;
    }
  }
  if (k == 0) return false;
  std::vector<ItemTreeNode*> path = pathToEntry(section, number);
  if (path.empty()) return false;
  if (walk->runTop > 0) {
    walk->runTop = 0;
    walk->runNext = 0;
    walk->runItem = 0;
    walk->runPlain = false;
    walk->run.clear();
  }
  walk->openLeaf = nullptr;
  walk->enterNext = false;
  walk->skipCurrent = false;
  // Sections below the current node were entered: their levels close,
  // innermost first.
  for (int i = walk->top - 1; i > k; --i) {
    ItemTreeNode* node = walk->nodes[static_cast<size_t>(i)];
    if (node && isRealSection(walk, node)) leaveSection(walk, node);
  }
  walk->top = k;
  walk->cursor.section = section;
  for (ItemTreeNode* node : path) pushNode(walk, node);
  ItemTreeNode* last = path.back();
  if (last->kind == kLeafNode) {
    const int index = leafIndexOf(last, number);
    walk->openLeaf = last;
    walk->currentIndex = index;
    walk->leafNext = index + 1;
  }
  walk->firstStep = false;
  return true;
}

}  // namespace engine
