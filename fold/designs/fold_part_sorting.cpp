/*
 * Walks the current section of a workspace once and sorts copies of its items into part slots,
 * which end as section trees under one root. Opening sections choose the slot, the sub-section
 * being filled and the regions that change how lines are treated; closing them restores the state
 * before. A line is dropped, filed in the current sub-section or gathered in one of the slot's
 * lists. After the walk the lists are filed: first special rules and chains for all slots, then
 * the creases fitted to their parts, then the parts under the root, and last the references, which
 * need that root.
 */
#include "fold/designs/fold_part_sorting.h"

#include <array>
#include <cmath>
#include <cstdio>
#include <string>
#include <string_view>
#include <utility>

#include "engine/base/bridge_set.h"
#include "engine/base/item.h"
#include "engine/base/item_filter.h"
#include "engine/base/tolerances.h"
#include "engine/context/workspace.h"
#include "engine/design_geometry/overlap_check.h"
#include "engine/diemaking/stripping_board_tree.h"
#include "engine/drawing/bezier_arcs.h"
#include "engine/drawing/line_types.h"
#include "engine/geometry/arc_splitting.h"
#include "engine/geometry/curves.h"
#include "engine/geometry/item_measures.h"
#include "engine/kernel/chains.h"
#include "engine/kernel/list_editing.h"
#include "engine/kernel/loops.h"
#include "engine/kernel/region_split.h"
#include "engine/kernel/section_chains.h"
#include "engine/layers/parts_table.h"
#include "engine/scan/item_scan.h"
#include "engine/sections/section_cursor.h"
#include "engine/sections/section_names.h"
#include "engine/sections/tree_build.h"
#include "engine/walks/pattern_expansion.h"
#include "fold/board/board_look.h"
#include "fold/creases/crease_gaps.h"
#include "fold/designs/part_chains.h"
#include "fold/designs/tape_sections.h"
#include "fold/faces/arrow_sections.h"
#include "fold/faces/outline_chains.h"
#include "fold/model/fold_line_types.h"
#include "fold/outlines/crease_lines.h"
#include "fold/outlines/list_cleanup.h"
#include "fold/outlines/outline_cleanup.h"
#include "fold/outlines/outline_cleanups.h"
#include "fold/outlines/part_lines.h"

namespace fold {

namespace {

using engine::Item;
using engine::ItemKind;
using engine::ItemTreeNode;
using engine::LineItem;

constexpr float kShortest = engine::kPointTolerance;
constexpr float kPartOverlapTolerance = 0.025f;
// The test is a strict less-than, so a bend of exactly this width counts as wide.
constexpr float kNarrowBend = 0.49f;
// Line types 41 to 79 stand for definitions 1 to 39: type 45 is definition 5.
constexpr int16_t kUserLineTypeBase = 40;
constexpr int16_t kReferenceStep = 1;    // references follow the parts one hundredth apart
constexpr int16_t kDSectionNumber = 50;  // 0.50
constexpr int16_t kSubSectionStep = 10;  // 0.10 after the part's last item

// Item lists of one slot, each kept with its tail; the list owns its items
// (freed when it goes) and moves, never copies.
struct SlotList {
  Item* head = nullptr;
  Item* tail = nullptr;
  SlotList() = default;
  SlotList(const SlotList&) = delete;
  SlotList& operator=(const SlotList&) = delete;
  // The source is emptied, since two lists with the same head would both free the items.
  SlotList(SlotList&& other) noexcept : head(other.head), tail(other.tail) { other.head = other.tail = nullptr; }
  SlotList& operator=(SlotList&& other) noexcept {
    if (this != &other) {
      free();
      head = std::exchange(other.head, nullptr);
      tail = std::exchange(other.tail, nullptr);
    }
    return *this;
  }
  ~SlotList() { free(); }
  // Cuts the item off from its successor, so a caller walking a chain must read next before
  // adding.
  void add(Item* item) {
    item->next = nullptr;
    engine::appendWithTail(item, &head, &tail);
  }
  // Takes a whole list back (the list is empty before).
  void addList(Item* list) {
    while (list) {
      Item* next = list->next;
      add(list);
      list = next;
    }
  }
  // Ownership passes to the caller; the list is empty afterwards and can be filled again.
  Item* take() {
    Item* list = head;
    head = tail = nullptr;
    return list;
  }
  void free() {
    engine::freeItemList(&head);
    // A tail left pointing at a freed item would be written to by the next add.
    tail = nullptr;
  }
};

// The lists only gather during the walk; finishSlot and fitCreases turn them into sections of the
// part. Current points into the part's tree and is not freed on its own.
struct PartSlot {
  ItemTreeNode* part = nullptr;     // "P%d", made on first use; owned until filed
  ItemTreeNode* current = nullptr;  // the sub-section being filled (in part)
  SlotList specialRules, creases, foldKinds, tapes, expandedCurves, arrows;
};

// Where a region began: the depth of the section that started it (0: none).
struct Regions {
  int plainLines = 0, arrows = 0, dSection = 0, partSizes = 0, ignored = 0, keepCurves = 0, skipped = 0;
  // Called with the depth of the section being closed. A region begun at depth 3 survives the
  // closing of depth 4 and ends with depth 3; a value of 0 stays 0, as depths start at 1.
  void endAt(int depth) {
    for (int* r : {&plainLines, &arrows, &dSection, &partSizes, &ignored, &keepCurves, &skipped})
      if (*r >= depth) *r = 0;
  }
};

// What an open section of the walk left behind.
struct OpenSection {
  // Slot and previousCurrent hold the state before the section was entered, so leaveSection can
  // put it back. SelectedSlot tells that the section chose a part and was not copied itself.
  std::string name;
  int32_t slot = 0;
  ItemTreeNode* previousCurrent = nullptr;
  bool selectedSlot = false;
};

std::string trimmedName(const std::array<char, engine::kSectionNameLength>& name) {
  // The whole array is read, because a name that fills it has no terminator; the padding at the
  // end is then cut.
  std::string text(name.data(), name.size());
  while (!text.empty() && (text.back() == ' ' || text.back() == '\0')) text.pop_back();
  return text;
}

// "O<n>" with a whole number n; -1 otherwise.
int32_t layerNumberOf(std::string_view name) {
  // At most five digits pass, so n stays below 100000 and cannot overflow. "O12" gives 12; "O" and
  // "O1a" give -1.
  if (name.size() < 2 || name[0] != 'O' || name.size() > 6) return -1;
  int32_t n = 0;
  for (size_t i = 1; i < name.size(); ++i) {
    if (name[i] < '0' || name[i] > '9') return -1;
    n = n * 10 + (name[i] - '0');
  }
  return n;
}

// Lines below such a section are dropped by takeLine, unless a plain-line or arrow region claims
// them first; texts and images still pass.
bool isIgnoredClass(int16_t cls) {
  return cls == 8 || cls == 12 || cls == 17 || cls == 24 || cls == 25;
}

// Null is accepted because callers pass the result of asLine, which is null for an item that is no
// line. The pointer is cleared so that the released set is not used again.
void dropBridges(LineItem* line) {
  if (!line) return;
  if (line->bridges) engine::releaseBridgeSet(line->bridges);
  line->bridges = nullptr;
  line->bridgeMode = 0;
}

// Serves one request: run is called once, and both the request and the result must outlive the
// sorter, which holds a reference and a pointer to them. What run hands over is cleared here, so
// the destructor frees just the rest.
class FoldPartSorter {
 public:
  FoldPartSorter(const FoldPartsRequest& request, FoldPartsResult* result)
      : request_(request), result_(result) {}
  ~FoldPartSorter() {
    for (PartSlot& slot : slots_) freeSlot(slot);
    narrowBends_.free();
    engine::freeItemList(&leftOverBends_);
    engine::freeChainList(outlineChains_);
  }
  FoldPartSorter(const FoldPartSorter&) = delete;
  FoldPartSorter& operator=(const FoldPartSorter&) = delete;

  void run();

 private:
  void enterSection(Item* item);
  void leaveSection();
  void takeLine(Item* item);
  void takeOther(Item* item);
  void addToCurrent(Item* item);
  ItemTreeNode* layerSection(PartSlot& slot);
  void recordCrease(Item* item);
  void keepFoldKind(const Item* item, int16_t layer);
  bool patternPieces(Item* item, int16_t layer, bool* expanded);
  void finishSlot(int32_t n);
  void fitCreases(int32_t n);
  void fileParts();
  static void freeSlot(PartSlot& slot);

  const FoldPartsRequest& request_;
  FoldPartsResult* result_;
  std::array<PartSlot, kFoldPartSlots> slots_{};
  // One entry per open section below the walked one; its size is the current depth.
  std::vector<OpenSection> open_;
  std::vector<CreaseIdentityRecord> saved_;
  FoldToleranceSettings tolerances_;
  Regions regions_;
  // The records in the result's creases point at these copies, so the list is later handed to the
  // result as it is and not copied again.
  SlotList creaseCopies_;
  int32_t partCount_ = 0;
  int32_t slot_ = 0;
  // The depth at which a section name can choose a part: 2 below an "O<n>" section, otherwise 3.
  int32_t partLevel_ = 3;
  bool layerIsOverlay_ = false;
  // Number, class and item number of the open depth 1 section, from which layerSection makes the
  // matching layer in a part.
  int32_t sourceNumber_ = 0;
  int16_t sourceClass_ = 0;
  int16_t sourceItem_ = 0;
  int32_t edgeBandType_ = 0;                // the definition number of the last edge-band line met (0 none)
  SlotList narrowBends_;                    // copies of the bevel lines too narrow to bend
  Item* leftOverBends_ = nullptr;           // bends no reference could be made from
  engine::Chain* outlineChains_ = nullptr;  // the design's cut lines, with a 3D workspace
  void finishReferences();
};

void FoldPartSorter::freeSlot(PartSlot& slot) {
  for (SlotList* list :
       {&slot.specialRules, &slot.creases, &slot.foldKinds, &slot.tapes, &slot.expandedCurves, &slot.arrows})
    list->free();
  if (slot.part) engine::freeItemTree(&slot.part);
  slot.current = nullptr;
}

void FoldPartSorter::run() {
  engine::EngineContext* source = request_.source;
  partCount_ = foldPartCount(source);
  result_->partCount = partCount_;
  tolerances_ = request_.settings ? *request_.settings : foldToleranceFallback(source);
  if (request_.wantIdentities) result_->foldStateSource = source;
  // Collected before the walk, because recordCrease matches new identities against these while
  // lines are met.
  saved_ = collectSavedFoldIdentities(source);
  // The walk appends to this list, so it has to start empty.
  if (request_.toolLines) *request_.toolLines = nullptr;

  if (source && source->currentSection.section) {
    // Without a scene outlineChains_ stays null, and the later steps get null in its place.
    if (request_.scene)
      outlineChains_ =
          collectOutlineChains(source, source->currentSection, request_.transform, request_.filter);
    engine::ItemScan* scan = nullptr;
    // The filter's item-number ranges choose the sections of the walked
    // section that are sorted.
    engine::startItemScan(source->currentSection, request_.filter, nullptr, true, request_.transform, 0,
                          &scan);
    // The walk opens with the walked section itself: its sections are depth 1.
    bool first = true;
    // The copy from the scan belongs to this loop: each branch below frees it or passes it to a
    // method that takes it over.
    while (scan) {
      Item* copy = nullptr;
      engine::nextScanItem(&scan, &copy);
      if (!copy) break;
      copy->next = nullptr;
      // Not entered in open_, so an end item closing the walked section finds open_ empty and
      // leaveSection ignores it.
      if (first && copy->kind == ItemKind::Section) {
        first = false;
        engine::freeItem(&copy);
        continue;
      }
      first = false;
      switch (copy->kind) {
        case ItemKind::Section:
          enterSection(copy);
          engine::freeItem(&copy);
          break;
        case ItemKind::End:
          leaveSection();
          engine::freeItem(&copy);
          break;
        case ItemKind::Line:
        case ItemKind::Bezier:
          takeLine(copy);
          break;
        default:
          takeOther(copy);
          break;
      }
    }
    engine::endItemScan(&scan);
  }

  // Has to follow the walk, since takeLine sets edgeBandType_; with several edge-band lines the
  // last one met counts.
  if (request_.wantLineTypes)
    result_->lineTypes = buildLineTypeList(source, edgeBandType_, &result_->lineTypeCount, &result_->lineTypeColour);
  // All slots are finished before any creases are fitted: this builds the chain list in part
  // order, which fitCreases relies on, and moves folding special rules in front of the creases.
  for (int32_t n = 0; n < kFoldPartSlots; ++n) finishSlot(n);
  if (creaseCopies_.head)
    for (int32_t n = 0; n < kFoldPartSlots; ++n) fitCreases(n);
  result_->creaseExtension = tolerances_.creaseExtension;
  result_->creaseCopies.reset(creaseCopies_.take());
  // Makes the root, so it must come before finishReferences, which does nothing but clean up
  // without one.
  fileParts();
  finishReferences();
}

// With references, they join the root; the bevel lines too narrow to bend
// come back with status 20 and the bends no reference was made from with
// status 19 (which wins). Without references both are dropped.
void FoldPartSorter::finishReferences() {
  if (!request_.references || !*request_.references || !result_->root) {
    narrowBends_.free();
    engine::freeItemList(&leftOverBends_);
    return;
  }
  addReferencesToRoot(*request_.references, result_->root.get());
  // The owning pointer lets go while the list grows, since appending to an empty list sets a new
  // head, and takes the list back at the end.
  Item* handedBack = result_->handedBack.release();
  if (narrowBends_.head) {
    engine::appendItemChain(narrowBends_.take(), &handedBack);
    result_->status = kNarrowBendStatus;
  }
  if (leftOverBends_) {
    engine::appendItemChain(leftOverBends_, &handedBack);
    leftOverBends_ = nullptr;
    result_->status = kLeftOverBendStatus;
  }
  result_->handedBack.reset(handedBack);
}

void FoldPartSorter::enterSection(Item* item) {
  const engine::SectionItem* section = engine::asSection(item);
  const std::string name = trimmedName(section->name);
  int16_t cls = section->typeCode;
  OpenSection frame;
  frame.name = name;
  frame.slot = slot_;
  frame.previousCurrent = slots_[static_cast<size_t>(slot_)].current;
  // Pushed before any early return, so that each closing section pops its own frame, even inside a
  // skipped part.
  open_.push_back(frame);
  const int depth = static_cast<int>(open_.size());
  if (regions_.skipped) return;

  // The fold model's view of a section class.
  if (cls == 24 || cls == 25) cls = 8;
  // The region remembers the outermost section that began it; a nested one of the same class must
  // not move the depth, or the region would end too early.
  if ((cls == 908 || cls == 909) && !regions_.arrows) regions_.arrows = depth;
  if (((cls >= 1001 && cls <= 1999) || cls == 992) && !regions_.plainLines) regions_.plainLines = depth;

  int16_t number = section->number;
  if (depth == 1) {
    for (PartSlot& slot : slots_) slot.current = nullptr;
    // The frame was filled before the slots were reset, so its saved sub-section has to be cleared
    // as well.
    open_.back().previousCurrent = nullptr;
    // "O12" makes an overlay with source number 12 and parts at depth 2. Any other name gives
    // source number 0 and parts at depth 3.
    const int32_t layer = layerNumberOf(name);
    layerIsOverlay_ = layer >= 0;
    sourceNumber_ = layer >= 0 ? layer : 0;
    sourceClass_ = cls;
    sourceItem_ = section->number;
    partLevel_ = layer >= 0 ? 2 : 3;
    return;
  }
  if (depth == 2 && !layerIsOverlay_) {
    // Other sections at this depth are not copied; they only lead to the part sections one level
    // further down.
    if (name.empty() || name[0] != 'D') return;
    number = kDSectionNumber;
    regions_.dSection = depth;
  } else {
    // Below a "D" section names no longer choose parts, so its contents stay in the slot that was
    // current.
    if (depth == partLevel_ && !regions_.dSection) {
      const int32_t slot = partSlotOfSection(name, partCount_);
      if (slot >= 0) {
        // A part of another type is left out with everything below it, until this section closes.
        // Slot 0 is not asked for its type.
        if (slot > 0 && engine::getPartType(request_.source, slot) != 1) {
          regions_.skipped = depth;
          return;
        }
        // The part section itself is not copied; the slot's tree stands for it, and the sections
        // below it go into that tree.
        slot_ = slot;
        open_.back().selectedSlot = true;
        return;
      }
    }
    if (depth == 3 && regions_.dSection && name == "PARTSIZES" && !regions_.partSizes)
      regions_.partSizes = depth;
    if (isIgnoredClass(cls) && !regions_.ignored) regions_.ignored = depth;
    if (cls == 19 && !regions_.keepCurves) regions_.keepCurves = depth;
  }

  // The copy of the section becomes the slot's current sub-section.
  PartSlot& slot = slots_[static_cast<size_t>(slot_)];
  // The name is a blank for now; fileParts gives the part its "P%d" name when it joins the root.
  if (!slot.part) slot.part = engine::newNamedSectionNode(" ");
  // The first copied section in a slot hangs under the layer, and deeper ones under the
  // sub-section being filled.
  ItemTreeNode* parent = slot.current ? slot.current : layerSection(slot);
  ItemTreeNode* copy = engine::newNamedSectionNode(name.c_str());
  engine::defineSection(copy, name.c_str(), number, parent);
  if (copy->record) {
    // The class is taken from the source section and not from cls, so 24 and 25, treated as 8
    // above, stay as they were in the copy.
    copy->record->sectionClass = section->typeCode;
    copy->record->marginMode = section->marginMode;  // print sections keep their margin
    copy->record->margin = section->margin;
  }
  slot.current = copy;
}

// "O%d" of the current layer in the slot's part section, made when missing.
ItemTreeNode* FoldPartSorter::layerSection(PartSlot& slot) {
  // Found by name, so several sub-sections of one layer share a single "O%d" section in the part.
  const std::string name = "O" + std::to_string(sourceNumber_);
  if (ItemTreeNode* found = engine::childSectionNamed(slot.part, name)) return found;
  ItemTreeNode* layer = engine::newNamedSectionNode(name.c_str());
  // The layer keeps the item number of its source section; 100 is used when that number is not
  // positive.
  engine::defineSection(layer, name.c_str(), sourceItem_ > 0 ? sourceItem_ : 100, slot.part);
  if (layer->record) layer->record->sectionClass = sourceClass_;
  return layer;
}

void FoldPartSorter::leaveSection() {
  if (open_.empty()) return;
  // The depth is read before the frame is popped, so it is the depth this section had when it was
  // entered and matches the regions it began.
  const int depth = static_cast<int>(open_.size());
  const OpenSection frame = open_.back();
  open_.pop_back();
  regions_.endAt(depth);
  if (depth == 1) {
    for (PartSlot& slot : slots_) slot.current = nullptr;
    slot_ = 0;
  } else if (frame.selectedSlot) {
    // Done while slot_ still names the closing part; only then does the slot from before come
    // back.
    slots_[static_cast<size_t>(slot_)].current = nullptr;
    slot_ = frame.slot;
  } else {
    slots_[static_cast<size_t>(slot_)].current = frame.previousCurrent;
  }
}

// Takes the item over: it is filed, or freed when the slot has no open sub-section.
void FoldPartSorter::addToCurrent(Item* item) {
  ItemTreeNode* current = slots_[static_cast<size_t>(slot_)].current;
  if (!current) {
    engine::freeItem(&item);
    return;
  }
  engine::addItemToSection(item, current, nullptr);
}

void FoldPartSorter::takeOther(Item* item) {
  if (regions_.skipped) {
    engine::freeItem(&item);
    return;
  }
  switch (item->kind) {
    case ItemKind::Arrow:
      // Arrows count only inside an arrow region; they wait in the slot, as finishSlot turns them
      // into plain pieces.
      if (regions_.arrows)
        slots_[static_cast<size_t>(slot_)].arrows.add(item);
      else
        engine::freeItem(&item);
      return;
    case ItemKind::Text:
    case ItemKind::Image:
    case ItemKind::FileWin:
      addToCurrent(item);
      return;
    default:  // dimensions, construction lines, masks
      engine::freeItem(&item);
      return;
  }
}

// Decides which types takeLine keeps; wide bends pass without it. Type 99 is already changed to 1
// before this is asked.
bool isSortedLineTypeValue(int16_t t) {
  return (t >= 1 && t <= 6) || t == 8 || t == 9 || t == 14 || t == 15 || (t >= 41 && t <= 79) || t == 205 ||
         t == 206 || t == 223 || t == 224 || (t >= 251 && t <= 256);
}

// The crease copy with its identity record.
void FoldPartSorter::recordCrease(Item* item) {
  // Stripped from the item itself and before copying, so neither the filed crease nor its copy
  // carries bridges.
  dropBridges(engine::asLine(item));
  Item* copy = engine::copyItem(item);
  creaseCopies_.add(copy);
  RecordedCrease recorded;
  recorded.copy = copy;
  if (request_.wantIdentities) {
    std::string path;
    // The names of all open sections make the path: "O0" holding "A" gives ":O0:A". Together with
    // the item number it identifies the crease, and takeLine builds the path the same way.
    for (const OpenSection& s : open_) path += ":" + s.name;
    recorded.identity = matchCreaseIdentity(saved_, creaseIdentity(path, item->number));
  }
  result_->creases.push_back(std::move(recorded));
}

// With chains asked for, a copy of a line of a fold kind (the kind's number
// in its layer) for the part's chains.
void FoldPartSorter::keepFoldKind(const Item* item, int16_t layer) {
  if (!request_.wantChains) return;
  Item* copy = engine::copyItem(item);
  // The pen field carries the kind's number to buildPartChains. The original line stays with the
  // caller, who still files or frees it.
  copy->pen = layer;
  slots_[static_cast<size_t>(slot_)].foldKinds.add(copy);
}

// Expands a patterned line into its pieces, which go to the special rules.
// False (the line untouched) when the expansion gives no pieces.
bool FoldPartSorter::patternPieces(Item* item, int16_t layer, bool* expanded) {
  *expanded = false;
  const int16_t oldPen = item->pen;
  item->pen = layer;
  Item* list = item;
  engine::expandPatternedForWorkspace(request_.source, &list);
  // The same head without a successor means that nothing was expanded; the old pen is put back, as
  // the line goes on through takeLine.
  if (list == item && !item->next) {
    item->pen = oldPen;
    return false;
  }
  *expanded = true;
  PartSlot& slot = slots_[static_cast<size_t>(slot_)];
  for (Item* piece = list; piece;) {
    // Read first, because add clears the piece's link.
    Item* next = piece->next;
    slot.specialRules.add(piece);
    piece = next;
  }
  return true;
}

// Owns the item and must file, hand on or free it on every path. The order of tests matters:
// skipped parts first, then plain-line and arrow regions, whose lines escape the tests for ignored
// sections and length, then bends, crease kinds and patterns. What is left is a fold line, a curve
// to expand or an item for the current sub-section.
void FoldPartSorter::takeLine(Item* item) {
  PartSlot& slot = slots_[static_cast<size_t>(slot_)];
  engine::EngineContext* source = request_.source;
  if (regions_.skipped) {
    engine::freeItem(&item);
    return;
  }
  LineItem* line = engine::asLine(item);
  if (line) line->marker = 0;
  bool cutLine = false;
  if (line) {
    (void)engine::flattenArcItem(item);
    int16_t base = 0;
    // A cut line here is one that does not fold by its type but is accepted as a fold element with
    // base 1. It becomes a crease further down only if creaseKindOf finds a kind for it.
    if (!regions_.ignored && !engine::isFoldableLineType(item->typeCode) &&
        acceptsFoldElement(source, outlineChains_, item, &base) && base == 1) {
      cutLine = true;
      if (line->bridges) engine::releaseBridgeSet(line->bridges);
      line->bridges = nullptr;
      line->bridgeMode = 0;
    } else {
      dropBridges(line);
    }
  }

  if (regions_.plainLines || regions_.arrows) {
    // Whatever its type was, the line is drawn as 14 and goes straight to the current sub-section.
    item->typeCode = 14;
    if (regions_.plainLines && line && engine::isFullCircle(item)) {
      const engine::SegmentGeom& g = line->geometry;
      // The point opposite the start, found by mirroring it at the centre: centre (5, 5) and start
      // (8, 5) give (2, 5). The circle is so filed as two half arcs.
      const engine::Point2D half{2.0f * g.centre.x - g.start.x, 2.0f * g.centre.y - g.start.y};
      engine::splitItemAtPoint(*line, half);
      // The second half gets the next item number, so 300 is followed by 301.
      if (item->next) item->next->number = static_cast<int16_t>(item->number + 1);
      Item* second = item->next;
      // Separated before filing, as the two halves are added as single items.
      item->next = nullptr;
      addToCurrent(item);
      if (second) addToCurrent(second);
      return;
    }
    addToCurrent(item);
    return;
  }

  if (item->typeCode == 99) {
    // In these regions a line of type 99 is dropped; elsewhere it goes on as type 1.
    if (regions_.partSizes || regions_.ignored) {
      engine::freeItem(&item);
      return;
    }
    item->typeCode = 1;
  }
  if (regions_.ignored || engine::itemLength(item) < kShortest) {
    engine::freeItem(&item);
    return;
  }

  // Bends: narrow ones lose their flag and fold or cut as plain lines.
  float bendWidth = 0.0f;
  int32_t bend = 0;
  const int16_t bendType = fold::getBendType(source, item, &bendWidth, &bend);
  bool wideBend = false;
  if (bendType) {
    if (bendWidth < kNarrowBend) {
      if (bendType == 267 || bendType == 269) {
        // Copied before the type changes, so the line handed back still has its bend type.
        narrowBends_.add(engine::copyItem(item));
        item->typeCode = 2;
      }
      if (bendType == 268 || bendType == 270) item->typeCode = 1;
    } else {
      // A bend of sufficient width still needs a nonzero bend number; otherwise the line goes on
      // by its type alone.
      wideBend = bend != 0;
    }
  }
  // Read after narrow bends were changed, so a narrow 267 is tested as 2 from here on.
  const int16_t type = item->typeCode;
  if (!isSortedLineTypeValue(type) && !wideBend) {
    engine::freeItem(&item);
    return;
  }

  const bool patterned = type >= 41 && type <= 79;
  CreaseKind kind = CreaseKind::None;
  if (engine::isFoldableLineType(type) || patterned || cutLine) {
    std::string path;
    for (const OpenSection& s : open_) path += ":" + s.name;
    // Only lines that may fold are looked up. The last argument tells arcs, with a radius above 0,
    // from straight lines.
    kind = creaseKindOf(source, creaseIdentity(path, item->number), line && line->geometry.radius > 0.0f);
    // From here item->typeCode and type differ: type still holds the old value, and the fold test
    // below reads the new one from the item.
    if (cutLine && kind != CreaseKind::None) item->typeCode = 3;
  }

  bool foldLine = false;
  // These two kinds never become creases: they leave as special rules of type 14 or 1, whether or
  // not the line is patterned.
  if (kind == CreaseKind::Knock || kind == CreaseKind::Break) {
    item->typeCode = kind == CreaseKind::Knock ? 14 : 1;
    slot.specialRules.add(item);
    return;
  }
  if (wideBend) {
    // Without a reference list the bend is no reference: it folds when its
    // type folded.
    if (request_.references) makeBendReferences(slot_, *item, request_.references, &leftOverBends_);
    foldLine = engine::isFoldableLineType(type);
    // Set after the fold test, which needs the old type. Type 251 becomes 8, 267 and 269 become 2,
    // and 268 and 270 become 1.
    item->typeCode = (bendType == 268 || bendType == 270) ? 1 : (type < 267 ? 8 : 2);
  } else if (!patterned) {
    if (type == 205) {
      // The line's own pen serves as the kind number here. Without chains asked for no copy is
      // kept and the line is gone.
      keepFoldKind(item, item->pen);
      engine::freeItem(&item);
      return;
    }
    if (kind == CreaseKind::Tear || kind == CreaseKind::TearV) {
      // Tear lines live on only as copies for the chains; they are neither folded nor filed.
      keepFoldKind(item, static_cast<int16_t>(kind));
      engine::freeItem(&item);
      return;
    }
    if (kind == CreaseKind::TearFold) {
      // Goes both ways: a copy for the chains, and the line itself as a crease.
      keepFoldKind(item, static_cast<int16_t>(kind));
      foldLine = true;
    } else {
      foldLine = engine::isFoldableLineType(item->typeCode);
    }
  } else {
    const engine::LineTypeEntry* entry = engine::findLineType(source, type);
    // A type without a definition counts as kind 0 with width 0.
    const int g = entry ? static_cast<int>(entry->kind) : 0;
    const float width = entry ? entry->width : 0.0f;
    if (g == 12) {
      item->typeCode = 1;
    } else if (g == 16) {
      item->typeCode = 261;
      // The definition number, so type 45 stores 5; run loads the line type list from it after the
      // walk.
      edgeBandType_ = type - kUserLineTypeBase;
    } else if (g == 15) {
      slot.tapes.add(item);
      return;
    } else if (g == 17) {
      // Copied before the type becomes 108, so the caller's list shows the line's own type.
      if (request_.toolLines) engine::appendItem(request_.toolLines, engine::copyItem(item));
      item->typeCode = 108;
      foldLine = true;
    } else {
      // Without a crease kind, all lines with g from 3 to 9 are expanded. With a kind, the two
      // tests after this decide.
      const bool gInRange = g >= 3 && g <= 9;
      const bool belowTear =
          kind == CreaseKind::None || kind == CreaseKind::Knock || kind == CreaseKind::Break;
      const bool narrowPerf = (g == 4 || g == 5) && width < kShortest;
      bool expand = false;
      if (gInRange && (kind == CreaseKind::None || kind == CreaseKind::Break) &&
          ((g <= 8 && !narrowPerf) || belowTear))
        expand = true;
      // The pattern wins over the crease kind here. Clearing the kind before the layer is chosen
      // keeps such a line off layer 257.
      if ((g == 9 || narrowPerf) && kind >= CreaseKind::Tear) {
        expand = true;
        kind = CreaseKind::None;
      }
      if (!gInRange && kind == CreaseKind::TearV) expand = true;
      if (expand) {
        // The layer number given to the expansion: g 4 gives 2, g 3 without a kind gives 0, and g
        // 2 with TearV gives 257.
        const int16_t layer = (g == 4 || g == 5 || g == 9) ? 2 : (kind == CreaseKind::TearV ? 257 : 0);
        bool expanded = false;
        // The pieces have replaced the item. When there are none, the line goes on as one that
        // does not fold.
        if (patternPieces(item, layer, &expanded)) return;
      } else {
        const int16_t base = entry ? entry->baseType : 0;
        // A V-notch line stands for its bend in the references.
        if (g == 14 && request_.references)
          makeBendReferences(slot_, *item, request_.references, &leftOverBends_);
        // Kept before the type is replaced, and only when the base type is a built-in one; a
        // V-notch line leaves no copy.
        if (g != 14 && engine::builtinLineTypeAttr(base)) keepFoldKind(item, static_cast<int16_t>(kind));
        if (kind == CreaseKind::None || kind == CreaseKind::Break) {
          // The pattern is replaced by the definition's base type, or by 3 when g is 2. A line
          // whose new type is not built in is dropped.
          item->typeCode = g == 2 ? 3 : base;
          if (!engine::builtinLineTypeAttr(item->typeCode)) {
            engine::freeItem(&item);
            return;
          }
          foldLine = engine::isFoldableLineType(item->typeCode);
          if (foldLine && kind == CreaseKind::Break) {
            item->typeCode = 1;
            slot.specialRules.add(item);
            return;
          }
        } else if (kind == CreaseKind::TearFold || kind == CreaseKind::Normal) {
          item->typeCode = 3;
          foldLine = true;
        } else {
          // For tear kinds the copy made by keepFoldKind is what remains of the line.
          engine::freeItem(&item);
          return;
        }
      }
    }
  }

  if (foldLine) {
    // Recorded first, because recordCrease strips the bridges from the item that is then filed.
    if (kind == CreaseKind::None || kind == CreaseKind::TearFold || kind == CreaseKind::Normal)
      recordCrease(item);
    slot.creases.add(item);
    return;
  }
  if (item->kind == ItemKind::Bezier && !regions_.keepCurves) {
    Item* list = item;
    // Outside a region that keeps curves, a Bezier is replaced by its approximation; the pieces
    // are filed together as "EXPBEZ" by finishSlot.
    engine::approximateBeziersTol(source, engine::kBezierToleranceFixed, engine::kBezierArcTolerance, &list);
    for (Item* piece = list; piece;) {
      Item* next = piece->next;
      slot.expandedCurves.add(piece);
      piece = next;
    }
    return;
  }
  addToCurrent(item);
}

// Special rules sorted: end items dropped, the folding kinds among them put
// in front of the creases, type 13 drawn as 14.
void FoldPartSorter::finishSlot(int32_t n) {
  PartSlot& slot = slots_[static_cast<size_t>(n)];
  SlotList kept, front;
  for (Item* item = slot.specialRules.take(); item;) {
    Item* next = item->next;
    if (item->kind == ItemKind::End) {
      item->next = nullptr;
      engine::freeItem(&item);
    } else if (item->typeCode == 2 || item->typeCode == 8 || item->typeCode == 223 || item->typeCode == 224) {
      front.add(item);
    } else {
      if (item->typeCode == 13) item->typeCode = 14;
      kept.add(item);
    }
    item = next;
  }
  slot.specialRules = std::move(kept);
  if (front.head) {
    // The folding kinds go in front of the creases.
    front.tail->next = slot.creases.head;
    // With no creases yet, the last of the front items is also the end of the joined list.
    if (!slot.creases.head) slot.creases.tail = front.tail;
    // Taking empties front, so its destructor does not free items that now belong to the creases.
    // Front a, b and creases c give a, b, c.
    slot.creases.head = front.take();
  }
  // The part's fold-kind lines, with its creases and special rules, become
  // its chains; the lines of tear strips are handed back.
  if (request_.wantChains) {
    // The lists leave the slot while the chains are built, because the call can change their
    // heads. The creases and rules that come back are added again, which also sets the tails anew.
    Item* foldKinds = slot.foldKinds.take();
    Item* creases = slot.creases.take();
    Item* rules = slot.specialRules.take();
    Item* extra = nullptr;
    engine::Chain* bridged = outlineChainsOfPart(outlineChains_, slot.part);
    engine::Chain* chains = buildPartChains(request_.source, slot.part, bridged, &creases, &foldKinds, &rules,
                                            &extra, &result_->status);
    // These chains were needed just for the call above and are not part of the result.
    engine::freeChainList(bridged);
    slot.creases.addList(creases);
    slot.specialRules.addList(rules);
    if (extra) {
      Item* handedBack = result_->handedBack.release();
      engine::appendItemChain(extra, &handedBack);
      result_->handedBack.reset(handedBack);
    }
    // Marks the chains with their slot number, by which fitCreases later finds the run of this
    // part.
    for (engine::Chain* chain = chains; chain; chain = chain->next) chain->userWord = n;
    engine::Chain* all = result_->chains.release();
    engine::appendChainList(chains, &all);
    result_->chains.reset(all);
  }
  slot.foldKinds.free();

  const bool anything =
      slot.expandedCurves.head || slot.specialRules.head || slot.arrows.head || slot.tapes.head;
  // No part is made for a slot without lists to file, so fileParts can pass over it.
  if (!anything) return;
  if (!slot.part) slot.part = engine::newNamedSectionNode(" ");
  const struct {
    SlotList* list;
    const char* name;
  } named[] = {{&slot.expandedCurves, "EXPBEZ"},
               {&slot.specialRules, "SPRULES"},
               {&slot.arrows, "PARROWS"},
               {nullptr, "TAPES"}};
  for (const auto& sub : named) {
    // The tapes go as coloured sections, one per chain.
    if (!sub.list) {
      Item* tapes = slot.tapes.take();
      (void)makeTapeSections(request_.source, &tapes, slot.part);
      continue;
    }
    if (!sub.list->head) continue;
    Item* list = sub.list->take();
    // Read anew for each section, so they follow one another: after a last entry of 300 come 310
    // and then 320.
    const int16_t number = static_cast<int16_t>(engine::lastEntryNumber(slot.part) + kSubSectionStep);
    // The arrows go as their plain pieces, one section per arrow.
    if (sub.list == &slot.arrows)
      (void)engine::defineSection(buildArrowSections(request_.source, kArrowStrokeGroups, &list), sub.name, number,
                                  slot.part);
    else
      (void)engine::sectionFromList(&list, sub.name, number, slot.part);
  }
}

// The creases cleaned up against the part's own items: pieces lying on
// them go, pieces crossing them are split there.
void checkAgainstPart(Item** creases, ItemTreeNode* part) {
  // Works on a tree of its own: the creases go in as a list, are checked against the part, and
  // come back as a new list. With no tree the list is left as it is.
  ItemTreeNode* tree = nullptr;
  engine::buildItemTree(creases, 0, &tree);
  if (!tree) return;
  const engine::ItemFilterPtr all = engine::newItemFilter();
  engine::checkOverlapCrossingEx(nullptr, nullptr, tree, part, *all, kPartOverlapTolerance, false);
  // The linked items still belong to the tree, so they are copied before the tree is freed.
  Item* linked = nullptr;
  engine::collectItemNodes(tree, &linked);
  *creases = engine::copyItemList(linked);
  engine::freeItemTree(&tree);
}

// The part's lines lying on a long crease, when more than 20 of them do (a
// crease drawn over a row of cut pieces), are taken out of the part: the
// crease folds there, and the pieces would otherwise take it away in the
// check against the part. The part's other items stay.
void dropPiecesOnLongCreases(const Item* creases, ItemTreeNode* part) {
  struct Held {
    ItemTreeNode* section;
    int16_t number;
  };
  std::vector<const Item*> items;
  // Runs in step with items: held[k] tells where items[k] is filed, so a mark can be turned into a
  // deletion.
  std::vector<Held> held;
  const auto collect = [&](ItemTreeNode* section, const auto& self) -> void {
    engine::forEachEntry(section, [&](const engine::SectionEntry& entry) {
      if (entry.item) {
        items.push_back(entry.item);
        held.push_back({section, entry.item->number});
      } else if (entry.section && entry.section->kind != engine::kExternalNode) {
        self(entry.section, self);
      }
    });
  };
  collect(part, collect);
  const std::vector<bool> marks = findOverlaidPieces(creases, items);
  // Deleting waits until the walk and the overlap test are done, since both read the items in
  // place.
  for (size_t k = marks.size(); k-- > 0;)
    if (marks[k]) engine::deleteItemByNumber(held[k].section, held[k].number);
}

// The creases of the part fitted to its outline, then filed as "CREASES".
void FoldPartSorter::fitCreases(int32_t n) {
  // Works in a fixed order: gaps are marked, overlaps cleaned, gaps closed, pieces under long
  // creases removed, and the creases checked against the part before filing.
  PartSlot& slot = slots_[static_cast<size_t>(n)];
  if (!slot.creases.head) return;
  if (!slot.part) slot.part = engine::newNamedSectionNode(" ");
  Item* creases = slot.creases.take();
  // Filled by markCollinearGaps, passed on to closeCreaseGaps, and what it holds then is handed
  // back to the caller.
  Item* marks = nullptr;
  markCollinearGaps(slot.part, &creases, tolerances_.gapTolerance, &marks);
  cleanOverlapsAndCrossings(engine::servicesOf(request_.source).selfOverlapCheck, kShortest, &creases);
  // Creases touching nothing come back as chains of their own when chains
  // are asked for. The list holds the parts' chains in part order: this
  // part's run (the chains a crease may lie on) is taken out and put back
  // with the chains added to it.
  engine::Chain* all = result_->chains.release();
  // For n = 1 and chains of parts 0, 0, 1, 2, all keeps 0, 0, own becomes 1 and rest becomes 2.
  // Cutting the links at both ends keeps the call below away from other parts' chains.
  engine::Chain** runStart = &all;
  while (*runStart && (*runStart)->userWord < n) runStart = &(*runStart)->next;
  engine::Chain** runEnd = runStart;
  while (*runEnd && (*runEnd)->userWord == n) runEnd = &(*runEnd)->next;
  engine::Chain* rest = *runEnd;
  *runEnd = nullptr;
  engine::Chain* own = *runStart;
  *runStart = nullptr;
  closeCreaseGaps(slot.part, tolerances_.creaseExtension, tolerances_.gapTolerance, &creases,
                  request_.wantChains ? &own : nullptr, nullptr, &marks);
  // Chains added for loose creases need the slot number too, or the search for the next part's run
  // would stop at them.
  for (engine::Chain* chain = own; chain; chain = chain->next) chain->userWord = n;
  // Rest goes behind own and both behind all, which restores the part order for the next slot.
  engine::appendChainList(rest, &own);
  engine::appendChainList(own, &all);
  result_->chains.reset(all);
  Item* handedBack = result_->handedBack.release();
  while (marks) {
    Item* next = marks->next;
    marks->next = nullptr;
    engine::appendItem(&handedBack, marks);
    marks = next;
  }
  result_->handedBack.reset(handedBack);
  dropPiecesOnLongCreases(creases, slot.part);
  checkAgainstPart(&creases, slot.part);
  // Read after the pieces were dropped, so the creases come 0.10 behind the last entry that is
  // left.
  const int16_t number = static_cast<int16_t>(engine::lastEntryNumber(slot.part) + kSubSectionStep);
  (void)engine::sectionFromList(&creases, "CREASES", number, slot.part);
}

// The root " " with each non-empty part as "P%d" numbered n + 1.
void FoldPartSorter::fileParts() {
  ItemTreeNode* root = engine::newNamedSectionNode(" ");
  for (int32_t n = 0; n < kFoldPartSlots; ++n) {
    PartSlot& slot = slots_[static_cast<size_t>(n)];
    if (!slot.part) continue;
    // A part can be made and still hold nothing, for instance when its items were dropped; it gets
    // no section in the root.
    if (engine::isNodeEmpty(slot.part)) {
      engine::freeItemTree(&slot.part);
      continue;
    }
    const std::string name = "P" + std::to_string(n);
    ItemTreeNode* part = slot.part;
    // The tree now goes to the root; a pointer left in the slot would make the destructor free it
    // a second time.
    slot.part = nullptr;
    slot.current = nullptr;
    // Numbers depend on the slot and not on the count of parts: P0 is 100 and P2 is 300, even when
    // P1 is missing.
    engine::defineSection(part, name.c_str(), static_cast<int16_t>((n + 1) * 100), root);
  }
  result_->root.reset(root);
}

}  // namespace

// Works on a copy, so the bend stays with the caller. A straight line or arc item becomes a
// reference; another kind goes to leftOver, or is freed when no such list is given.
void makeBendReferences(int32_t part, const Item& bend, Item** references, Item** leftOver) {
  if (!references) return;
  Item* copy = engine::copyItem(&bend);
  copy->next = nullptr;
  if (bend.kind != ItemKind::Line) {
    if (leftOver) {
      engine::appendItem(leftOver, copy);
    } else {
      engine::freeItem(&copy);
    }
    return;
  }
  auto* line = static_cast<LineItem*>(copy);
  line->marker = 0;
  // The pen field of a reference holds the number of the part it came from.
  line->pen = static_cast<int16_t>(part);
  engine::appendItem(references, copy);
}

void addReferencesToRoot(const Item* references, ItemTreeNode* root) {
  if (!root) return;
  for (const Item* reference = references; reference; reference = reference->next) {
    Item* copy = engine::copyItem(reference);
    copy->next = nullptr;
    // Follows the last entry, so behind P3 at 400 the references get 401, 402 and so on. The root
    // gets copies, and the list stays with the caller.
    copy->number = static_cast<int16_t>(engine::lastEntryNumber(root) + kReferenceStep);
    engine::addItemToSection(copy, root, nullptr);
  }
}

engine::ItemListPtr buildLineTypeList(engine::EngineContext* workspace, int32_t typeNumber, int32_t* count,
                                      int32_t* colour) {
  if (count) *count = 0;
  // Number 0 means that no edge-band line was met: the list is empty, the count 0, and colour is
  // not written.
  engine::ItemListPtr list = typeNumber > 0 ? loadLineTypeProfile(workspace, typeNumber, colour) : nullptr;
  if (count) *count = engine::countItems(list.get());
  return list;
}

void ChainListFree::operator()(engine::Chain* chains) const {
  engine::freeChainList(chains);
}

// Gives callers outside the same test that takeLine applies.
bool isSortedLineType(int16_t lineType) {
  return isSortedLineTypeValue(lineType);
}

FoldPartsResult prepareFoldParts(const FoldPartsRequest& request) {
  // Declared before the sorter, which writes to it through a pointer, so the sorter is destroyed
  // first and frees its leftovers while the result still exists.
  FoldPartsResult result;
  FoldPartSorter sorter(request, &result);
  sorter.run();
  return result;
}

}  // namespace fold
