/*
 * Manages item filters: one-byte flags per item kind, two lists of value ranges, and the
 * process-wide pool that supplies the range nodes. A list runs in two directions: nextCategory
 * joins the first ranges of the categories, and nextRange leads from each of those to its further
 * ranges. Removing a first range therefore means handing its nextCategory on. Nodes come from
 * newRangeNode and go back through releaseRangeNode, which reuses nextCategory as the pool link,
 * so links must be read before a release. The pool has no lock, so calls that take or return nodes
 * must not overlap.
 */
#include "engine/base/item_filter.h"

#include <algorithm>

#include "engine/base/item.h"
#include "engine/base/owned_record.h"

namespace engine {

namespace {
RangeNode* rangePool = nullptr;
int rangePoolSize = 0;

// Use 0 or 1 only: narrowItemFilter joins flags with a bitwise and, where 2 & 1 would give 0.
void setFlags(ItemFilter* f, uint8_t value) {
  for (uint8_t* flag : {&f->straightLines, &f->arcs, &f->beziers, &f->construction, &f->texts, &f->dimensions,
                        &f->arrows, &f->fills, &f->strokes, &f->images, &f->masks, &f->graphics, &f->fileWindows})
    *flag = value;
}
}  // namespace

RangeNode* newRangeNode() {
  RangeNode* node = rangePool;
  if (node) {
    rangePool = node->nextCategory;
    --rangePoolSize;
  } else {
    node = new RangeNode;
  }
  // A pooled node still carries the pool link and its old range link; either would splice foreign
  // nodes into the caller's list.
  node->nextCategory = nullptr;
  node->nextRange = nullptr;
  return node;
}

// Pools this one node without following its links, so save or relink them first. Releasing the
// same node twice in a row through two pointers would make the pool link to itself.
void releaseRangeNode(RangeNode** node) {
  if (!*node) return;
  (*node)->nextCategory = rangePool;
  rangePool = *node;
  ++rangePoolSize;
  *node = nullptr;
}

void freeRangeList(RangeNode** list) {
  RangeNode* category = *list;
  while (category) {
    // Read before the inner loop, which releases the category's first node and so overwrites this
    // link.
    RangeNode* nextCategory = category->nextCategory;
    RangeNode* range = category;
    while (range) {
      RangeNode* nextRange = range->nextRange;
      releaseRangeNode(&range);
      range = nextRange;
    }
    category = nextCategory;
  }
  *list = nullptr;
}

RangeNode* copyRangeList(const RangeNode* list) {
  RangeNode* head = nullptr;
  RangeNode** categorySlot = &head;
  for (const RangeNode* category = list; category; category = category->nextCategory) {
    // The first copy goes into the category link, later ones into the nextRange of the copy
    // before.
    RangeNode** rangeSlot = categorySlot;
    for (const RangeNode* range = category; range; range = range->nextRange) {
      RangeNode* copy = newRangeNode();
      *copy = *range;
      // The assignment above also copied the source's links; left in place they would tie the copy
      // to the source's nodes.
      copy->nextCategory = nullptr;
      copy->nextRange = nullptr;
      *rangeSlot = copy;
      rangeSlot = &copy->nextRange;
    }
    categorySlot = &(*categorySlot)->nextCategory;
  }
  return head;
}

// Reaches pooled nodes only. Nodes still held by filters stay valid and enter the pool again when
// released, so filters should go first.
void releaseRangeNodePool() {
  while (rangePool) {
    RangeNode* next = rangePool->nextCategory;
    delete rangePool;
    rangePool = next;
  }
  rangePoolSize = 0;
}

int rangeNodePoolSize() { return rangePoolSize; }

void setAllFilterFlags(ItemFilter* filter) { setFlags(filter, 1); }

void initItemFilter(ItemFilter* filter) {
  resetRecord(filter);
  setAllFilterFlags(filter);
}

// Frees through the filter's own pointers, so it must not run on a filter whose lists are shared
// with one still in use.
void resetItemFilter(ItemFilter* filter) {
  if (!filter) return;
  setAllFilterFlags(filter);
  freeRangeList(&filter->categories);
  freeRangeList(&filter->windows);
  filter->level = 0;
  filter->classMode = 0;
}

// Overwrites the destination's list pointers without freeing what they held; copyItemFilter frees
// those lists first for this reason.
void shareItemFilter(const ItemFilter& source, ItemFilter* destination) {
  // A field added to ItemFilter is copied here too; then update the size.
#if defined(__x86_64__) && defined(__GLIBCXX__)
  static_assert(sizeof(ItemFilter) == 40, "copy the new ItemFilter field in shareItemFilter");
#endif
  if (&source == destination) return;
  copyFilterFlags(destination, source);
  destination->categories = source.categories;
  destination->windows = source.windows;
  destination->level = source.level;
  destination->classMode = source.classMode;
  destination->partMode = source.partMode;
}

// The two filters must not share lists on entry, because the destination's are pooled before the
// source's are read.
ItemFilter* copyItemFilter(const ItemFilter* source, ItemFilter* destination) {
  if (!source || source == destination) return destination;
  freeRangeList(&destination->categories);
  freeRangeList(&destination->windows);
  // Leaves the destination pointing at the source's lists until the two deep copies below replace
  // the pointers.
  shareItemFilter(*source, destination);
  destination->categories = copyRangeList(source->categories);
  destination->windows = copyRangeList(source->windows);
  return destination;
}

void ItemFilterDeleter::operator()(ItemFilter* filter) const {
  resetItemFilter(filter);
  delete filter;
}

ItemFilterPtr newItemFilter() {
  ItemFilterPtr filter(new ItemFilter);
  initItemFilter(filter.get());
  return filter;
}

// Looks at flags only: a true result says nothing about the range lists, which may still hold
// criteria.
bool filterAcceptsAll(const ItemFilter* filter) {
  if (!filter) return true;
  return filter->straightLines && filter->arcs && filter->beziers && filter->construction && filter->texts &&
         filter->dimensions && filter->arrows && filter->fills && filter->strokes && filter->images &&
         filter->masks;
}

RangeForm categoryForm(int32_t category) {
  switch (category) {
    case kCatFlat:
    case kCatRotary: return RangeForm::Presence;
    case kCatOrients:
    case kCatSlants:
    case kCatLinRot:
    case kCatTexRot: return RangeForm::Angle;
    case kCatSizes:
    case kCatLengths:
    case kCatRadii:
    case kCatPointages:
    case kCatSlotWidth:
    case kCatWidths:
    case kCatValues:
    case kCatSlotWidths:
    case kCatLinPoi:
    case kCatBriWidth:
    case kCatLinLen:
    case kCatTexSize:
    case kCatNickWidth:
    case kCatVAngles: return RangeForm::Real;
    case kCatSectionNames:
    case kCatInclude: return RangeForm::Text;
    case kCatWindow: return RangeForm::Window;
    // A category not listed above counts as an integer one, so a new category of another form
    // needs its own case.
    default: return RangeForm::Integer;
  }
}

// The first node's nextCategory is lost to the pool, so the caller must unlink the category
// beforehand.
void freeRangeChain(RangeNode** node) {
  RangeNode* range = *node;
  while (range) {
    RangeNode* next = range->nextRange;
    releaseRangeNode(&range);
    range = next;
  }
  *node = nullptr;
}

RangeNode* cloneRangeNode(const RangeNode* node) {
  RangeNode* copy = newRangeNode();
  *copy = *node;
  copy->nextCategory = nullptr;
  copy->nextRange = nullptr;
  return copy;
}

namespace {

// The copied first node has a null nextCategory, ready for pushFilterCategory to set.
RangeNode* copyChain(const RangeNode* first) {
  RangeNode* head = nullptr;
  RangeNode** slot = &head;
  for (const RangeNode* r = first; r; r = r->nextRange) {
    *slot = cloneRangeNode(r);
    slot = &(*slot)->nextRange;
  }
  return head;
}

// The link that points at the category's first range, or null when absent.
RangeNode** categorySlot(ItemFilter* filter, int32_t category) {
  // Handing back the link instead of the node lets a caller replace or remove the first range
  // without searching for its predecessor.
  for (RangeNode** slot = &filter->categories; *slot; slot = &(*slot)->nextCategory)
    if ((*slot)->category == category) return slot;
  return nullptr;
}

// Unlinks the range at *rangeSlot from its chain and pools it; when it is the
// category's first range the next range takes over its category link, or,
// without one, the next category takes the category's place.
void dropRange(RangeNode** categoryLink, RangeNode** rangeSlot) {
  RangeNode* range = *rangeSlot;
  if (rangeSlot == categoryLink) {
    RangeNode* next = range->nextRange;
    if (next) {
      // Keeps the following categories attached: if A has ranges A1 and A2 and is followed by B,
      // dropping A1 must leave A2 pointing at B.
      next->nextCategory = range->nextCategory;
      *categoryLink = next;
    } else {
      *categoryLink = range->nextCategory;
    }
  } else {
    *rangeSlot = range->nextRange;
  }
  releaseRangeNode(&range);
}
}  // namespace

void clearFilterFlags(ItemFilter* filter) { setFlags(filter, 0); }

void initFilterFlags(ItemFilter* filter) {
  setFlags(filter, 0);
  filter->fills = 1;
  filter->strokes = 1;
}

void initLineFilterFlags(ItemFilter* filter) {
  setFlags(filter, 0);
  filter->straightLines = filter->arcs = filter->beziers = 1;
  filter->fills = filter->strokes = 1;
}

// Copies by name, so a new flag has to be added here as well as in setFlags.
void copyFilterFlags(ItemFilter* d, const ItemFilter& s) {
  d->straightLines = s.straightLines;
  d->arcs = s.arcs;
  d->beziers = s.beziers;
  d->construction = s.construction;
  d->texts = s.texts;
  d->dimensions = s.dimensions;
  d->arrows = s.arrows;
  d->fills = s.fills;
  d->strokes = s.strokes;
  d->images = s.images;
  d->masks = s.masks;
  d->graphics = s.graphics;
  d->fileWindows = s.fileWindows;
}

bool itemKindPasses(const Item* item, const ItemFilter* filter) {
  if (!item) return false;
  if (item->kind == ItemKind::Section || !filter) return true;
  if (filterAcceptsAll(filter)) return true;
  switch (item->kind) {
    case ItemKind::Line: {
      float radius = asLine(item)->geometry.radius;
      // The sign of the radius separates the two: -1 is tested against straightLines, 0 or 25
      // against arcs.
      return (filter->straightLines && radius < 0.0f) || (filter->arcs && radius >= 0.0f);
    }
    case ItemKind::Bezier: return filter->beziers;
    case ItemKind::Con: return filter->construction;
    case ItemKind::Text: return filter->texts;
    case ItemKind::Distance:
    case ItemKind::Angle:
    case ItemKind::Radius:
    case ItemKind::Diameter: return filter->dimensions;
    case ItemKind::Arrow: return filter->arrows;
    case ItemKind::Image: return filter->images;
    case ItemKind::Mask: return filter->masks;
    case ItemKind::FileWin: return filter->fileWindows && filter->texts;
    // Other kinds get in only through the filterAcceptsAll test above, so clearing one of its
    // eleven flags shuts them out.
    default: return false;
  }
}


// If a category was pushed twice, only the chain nearer the front is found.
RangeNode* findFilterCategory(const ItemFilter* filter, int32_t category) {
  if (!filter) return nullptr;
  for (RangeNode* c = filter->categories; c; c = c->nextCategory)
    if (c->category == category) return c;
  return nullptr;
}

// Both ends are inclusive. An empty chain gives false, so callers must tell an absent category,
// which restricts nothing, from one that lacks the value.
bool rangeChainHolds(const RangeNode* first, int32_t value) {
  for (const RangeNode* r = first; r; r = r->nextRange)
    if (r->low <= value && value <= r->high) return true;
  return false;
}

void removeFilterCategory(ItemFilter* filter, int32_t category) {
  RangeNode** slot = categorySlot(filter, category);
  if (!slot) return;
  RangeNode* first = *slot;
  *slot = first->nextCategory;
  freeRangeChain(&first);
}

void copyFilterCategory(const ItemFilter* source, int32_t category, ItemFilter* destination) {
  const RangeNode* first = findFilterCategory(source, category);
  if (!first) return;
  pushFilterCategory(destination, copyChain(first));
}

void copyMissingCategory(ItemFilter* destination, const ItemFilter* source, int32_t category) {
  if (findFilterCategory(destination, category)) return;
  copyFilterCategory(source, category, destination);
}

void narrowItemFilter(ItemFilter* d, const ItemFilter* s) {
  d->straightLines &= s->straightLines;
  d->arcs &= s->arcs;
  d->beziers &= s->beziers;
  d->construction &= s->construction;
  d->texts &= s->texts;
  d->dimensions &= s->dimensions;
  d->arrows &= s->arrows;
  d->fills &= s->fills;
  d->strokes &= s->strokes;
  d->images &= s->images;
  d->masks &= s->masks;
  d->fileWindows &= s->fileWindows;
  // Where both filters have the category, the destination's ranges stay as they are: 5..9 against
  // 7..12 remains 5..9.
  for (int32_t category : {kCatLinType, kCatPointages, kCatBriNum, kCatItems, kCatClasses})
    copyMissingCategory(d, s, category);
}

void setFilterCategoryValue(int32_t category, int16_t value, ItemFilter* filter) {
  RangeNode* first = findFilterCategory(filter, category);
  if (!first) {
    pushFilterCategory(filter, newCategoryRange(category, value, value));
    return;
  }
  // Reusing the first node keeps its place in the category list; only the ranges after it are
  // pooled.
  first->low = first->high = value;
  freeRangeChain(&first->nextRange);
}

void includeFilterValue(int32_t category, int16_t value, ItemFilter* filter) {
  RangeNode* first = findFilterCategory(filter, category);
  // An absent category already lets every value pass, so creating it here would narrow the filter
  // to this one value.
  if (!first || rangeChainHolds(first, value)) return;
  appendToRangeChain(&first, newCategoryRange(category, value, value));
}

void excludeFilterValue(int32_t category, int16_t value, ItemFilter* filter) {
  RangeNode** link = categorySlot(filter, category);
  if (!link) {
    pushFilterCategory(filter, newCategoryRange(category, int16_t(0), int16_t(kOpenHigh)));
    // The push put the new category in front, so the list head is now its link.
    link = &filter->categories;
  }
  RangeNode** slot = link;
  while (*slot && !((*slot)->low <= value && value <= (*slot)->high)) slot = &(*slot)->nextRange;
  RangeNode* range = *slot;
  // No range holds the value, so there is nothing to take out.
  if (!range) return;
  if (range->low < range->high) {
    if (value == range->low) {
      range->low = int16_t(value + 1);
    } else if (value == range->high) {
      range->high = int16_t(value - 1);
    } else {
      // A value inside the range splits it: 10..20 without 14 becomes 10..13 and 15..20, with the
      // upper part linked directly behind.
      RangeNode* upper = newCategoryRange(category, int16_t(value + 1), int16_t(range->high));
      range->high = int16_t(value - 1);
      upper->nextRange = range->nextRange;
      range->nextRange = upper;
    }
    return;
  }
  // A single-value range goes. The category's only range stays as an empty
  // range instead: dropping the category would let every value pass.
  if (slot == link && !range->nextRange) {
    // With low above high no value matches, so a repeated call finds no range and stops at the
    // null test above.
    range->low = 1;
    range->high = 0;
    return;
  }
  if (slot == link) {
    // Moving the second range's numbers into the first node and pooling the second leaves the
    // category link and nextCategory untouched.
    RangeNode* second = range->nextRange;
    range->low = second->low;
    range->high = second->high;
    range->lowReal = second->lowReal;
    range->highReal = second->highReal;
    range->nextRange = second->nextRange;
    releaseRangeNode(&second);
    return;
  }
  *slot = range->nextRange;
  releaseRangeNode(&range);
}

bool excludeFilterSpan(ItemFilter* filter, int32_t category, int16_t value, int16_t halfWidth) {
  // Computed in 32 bits so the sum cannot wrap: 32760 + 20 is capped at 32767.
  const int32_t upper = std::min<int32_t>(int32_t(value) + halfWidth, kOpenHigh);
  const int32_t lower = int32_t(value) - halfWidth;
  RangeNode** link = categorySlot(filter, category);
  if (!link) {
    // An absent category starts as the two sides of the gap, end points included: value 100 with
    // halfWidth 10 gives 0..90 and 110..32767.
    RangeNode* top = newCategoryRange(category, int16_t(upper), int16_t(kOpenHigh));
    // Below zero there is no lower side: value 5 with halfWidth 10 leaves just 15..32767.
    if (value >= halfWidth) {
      RangeNode* bottom = newCategoryRange(category, int16_t(0), int16_t(lower));
      bottom->nextRange = top;
      top = bottom;
    }
    pushFilterCategory(filter, top);
    return true;
  }
  RangeNode** slot = link;
  while (*slot && !((*slot)->low <= value && value <= (*slot)->high)) slot = &(*slot)->nextRange;
  RangeNode* range = *slot;
  if (!range) return false;
  if (range->low == range->high) {
    dropRange(link, slot);
    return true;
  }
  if (value == range->low) {
    range->low = int16_t(upper);
    return true;
  }
  // Saved because the next line overwrites it and the upper part still needs it: 0..100 with value
  // 40 and halfWidth 10 becomes 0..30 and 50..100.
  const int16_t oldHigh = range->high;
  range->high = int16_t(lower);
  // A value at the top of the range has nothing above it, so shortening is enough.
  if (value != oldHigh) {
    RangeNode* above = newCategoryRange(category, int16_t(upper), int16_t(oldHigh));
    above->nextRange = range->nextRange;
    range->nextRange = above;
  }
  return true;
}

// Sets the integer form only; the reals, text and window of a reused node keep their old contents.
RangeNode* newCategoryRange(int32_t category, int16_t low, int16_t high) {
  RangeNode* range = newRangeNode();
  range->category = category;
  range->low = low;
  range->high = high;
  range->nextCategory = nullptr;
  range->nextRange = nullptr;
  return range;
}

// The head pointer is advanced locally, so the caller's own pointer changes only when the chain
// was empty.
void appendToRangeChain(RangeNode** head, RangeNode* node) {
  while (*head) head = &(*head)->nextRange;
  *head = node;
}

// Overwrites the chain's nextCategory, so pass a single category; categories linked behind it
// would be lost.
void pushFilterCategory(ItemFilter* filter, RangeNode* chain) {
  if (!chain) return;
  chain->nextCategory = filter->categories;
  filter->categories = chain;
}

// Leaves the chain's nextCategory alone, so it must end in null or lead to nodes this filter may
// own.
void appendFilterCategory(ItemFilter* filter, RangeNode* chain) {
  RangeNode** slot = &filter->categories;
  while (*slot) slot = &(*slot)->nextCategory;
  *slot = chain;
}

void appendCategoryRange(int32_t category, int16_t low, int16_t high, ItemFilter* filter) {
  RangeNode* node = findFilterCategory(filter, category);
  if (node) appendToRangeChain(&node, newCategoryRange(category, low, high));
}

// The node is filled before the old windows are pooled, so box may refer to a window this filter
// already holds.
void setFilterWindow(ItemFilter* filter, const std::array<float, 4>& box) {
  RangeNode* node = newRangeNode();
  node->category = kCatWindow;
  node->nextCategory = nullptr;
  node->nextRange = nullptr;
  node->window = box;
  freeRangeList(&filter->windows);
  filter->windows = node;
}

}  // namespace engine
