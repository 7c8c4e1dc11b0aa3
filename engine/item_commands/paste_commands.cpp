/*
 * Fills numbered paste entries with copies of items or sections and brings their contents back
 * into the design. The copy commands make a fresh entry, gather detached item copies and insert
 * them into it, directly or under one holder section per layer list. The paste commands read an
 * entry and, depending on the options, replace images, add external sections to the main layer, or
 * copy the entry into a new "C" group that is then renumbered, classed and noted for undo.
 * Failures are reported through the status code in the engine globals, which is cleared after
 * lookups whose failure is acceptable.
 */
#include "engine/base/engine_status.h"
#include "engine/item_commands/paste_commands.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "engine/base/tolerances.h"
#include "engine/base/vectors.h"
#include "engine/command_params/command_filter.h"
#include "engine/command_params/item_params.h"
#include "engine/command_params/parsed_command.h"
#include "engine/command_params/placement.h"
#include "engine/context/current_context.h"
#include "engine/context/view.h"
#include "engine/context/workspace.h"
#include "engine/filters/built_filters.h"
#include "engine/geometry/item_list.h"
#include "engine/geometry_commands/item_frame.h"
#include "engine/item_commands/hardware_copies.h"
#include "engine/item_commands/item_collection.h"
#include "engine/item_commands/list_copy.h"
#include "engine/item_commands/part_moves.h"
#include "engine/item_commands/paste_lists.h"
#include "engine/kernel/loop_storage.h"
#include "engine/layers/layer_table.h"
#include "engine/layers/part_boxes.h"
#include "engine/layers/part_sizes.h"
#include "engine/layouts/item_groups.h"
#include "engine/scan/item_refs.h"
#include "engine/sections/boxes.h"
#include "engine/sections/numbering.h"
#include "engine/sections/paste_section.h"
#include "engine/sections/section_cursor.h"
#include "engine/sections/section_names.h"
#include "engine/sections/section_tree.h"
#include "engine/sections/transform_items.h"
#include "engine/session/engine_globals.h"
#include "engine/undo/undo_records.h"
#include "engine/undo/undo_replay.h"
#include "engine/variables/variable_access.h"
#include "engine/walks/item_walk.h"
#include "platform/status_codes.h"

namespace engine {
namespace {

constexpr int16_t kHardwareClass = 907;
constexpr int16_t kBridgeSetClass = 909;
constexpr int16_t kBridgeSetItem = 500;
constexpr int16_t kGroupClass = 1000;
constexpr int16_t kHiddenClass = 99;
constexpr size_t kSectionTextLimit = 131;
constexpr int kMaxMainLayerSections = 300;
constexpr size_t kViewPathLimit = 255;

bool has(const EngineGlobals& g, const char* spelling) { return optionGivenBySpelling(g, spelling); }
int option(const char* spelling) { return optionKeywordNumber(spelling); }

// The view's section and next number, put back when the command ends.
class KeptViewPlace {
 public:
  // Two paths are taken: the full one serves the length check, the one relative to the root serves
  // to find the section again. A pointer to the section would not do, since the command may
  // replace it.
  KeptViewPlace(EngineContext* workspace, EngineView* view) : workspace_(workspace), view_(view) {
    SectionCursor root;
    setSectionCursor(workspace, workspace->root, &root);
    cursorPathText(view->targetCursor, &full_);
    relativeSectionPath(view->targetCursor, root, &path_);
    next_ = view->viewItemNumber;
    hadSection_ = view->targetCursor.section != nullptr;
  }
  // When the path no longer leads to a section, none of the branches applies and the cursor stays
  // where the command left it; the item number is put back in every case.
  ~KeptViewPlace() {
    // The section is found again by its path from the root (the command may
    // have replaced it); a view that had none (the run mode's) gets none.
    if (!hadSection_) setSectionCursor(nullptr, nullptr, &view_->targetCursor);
    else if (path_.empty() || path_ == ":") setSectionCursor(workspace_, workspace_->root, &view_->targetCursor);
    else if (ItemTreeNode* section = lookupSection(workspace_, workspace_->root, path_.c_str()))
      setSectionCursor(workspace_, section, &view_->targetCursor);
    view_->viewItemNumber = next_;
  }
  // A copy would restore the view a second time from its own destructor, so copying is ruled out.
  KeptViewPlace(const KeptViewPlace&) = delete;
  KeptViewPlace& operator=(const KeptViewPlace&) = delete;
  // A section path beyond the 255 characters the commands keep.
  bool tooLong() const { return full_.size() > kViewPathLimit; }

 private:
  EngineContext* workspace_;
  EngineView* view_;
  std::string full_;
  std::string path_;  // from the root
  int16_t next_ = 0;
  bool hadSection_ = false;
};

// The entry number of "ITEm": "UIDMIS" without it, "UIDVAL" for 0.
bool entryNumber(EngineGlobals& g, int16_t& n) {
  if (!has(g, "ITEm")) {
    g.statusCode.set(status::UIDMIS);
    return false;
  }
  if (!getCountParam(g, option("ITEm"), n)) return false;
  // Zero and negative numbers both end in "UIDVAL"; entries made by the copy commands are numbered
  // from 1.
  if (n > 0) return true;
  g.statusCode.set(status::UIDVAL);
  return false;
}

// Gives 0 when there is no leading argument or it holds no number, and -1 when the number cannot
// be converted. Callers stop on a negative result.
int16_t leadingCount(EngineGlobals& g) {
  int16_t n = 0;
  if (optionPresent(g, kLeadingArgument) && parameterSlot(g, kLeadingArgument).numberCount > 0 &&
      !numberToCount(g, parameterSlot(g, kLeadingArgument).firstNumber, n))
    return -1;
  return n;
}

// A node can exist without a record, and such a node has no name or class to read.
bool isSection(const ItemTreeNode* node) { return node != nullptr && node->record != nullptr; }

// The sections inside the entry that are not hardware sections (class 907)
// and do not lie inside one.
int countNestedSections(const ItemTreeNode* section) {
  // A hardware section cuts off its whole branch, and an external section counts as one without
  // being entered. For a section A beside a hardware section that holds B, the result is 1.
  int count = 0;
  forEachSectionEntry(section, [&](ItemTreeNode* child) {
    if (child->record->sectionClass == kHardwareClass) return;
    ++count;
    if (child->kind != kExternalNode) count += countNestedSections(child);
  });
  return count;
}

// Looks at the direct children only, which are also the ones pasteExternalSections copies.
int countExternalSections(const ItemTreeNode* entry) {
  int count = 0;
  forEachSectionEntry(entry, [&](ItemTreeNode* child) {
    if (child->kind == kExternalNode) ++count;
  });
  return count;
}

// The bridge sets (class 909) below the section get fresh numbers: their
// item 5.00 sections are named "B<next>", counting up.
void renumberPastedBridgeSets(ItemTreeNode* section, int& next) {
  // The counter is shared by reference through the recursion, so numbers run on across all levels.
  // It advances only for a set that really has the item section, which keeps the names free of
  // gaps.
  forEachSectionEntry(section, [&](ItemTreeNode* child) {
    if (child->kind == kExternalNode) return;
    if (child->record->sectionClass == kBridgeSetClass) {
      ItemTreeNode* set = findSectionNode(child, kBridgeSetItem);
      if (isSection(set)) {
        char text[16];
        // The cap holds the text to ten characters, well within the buffer.
        std::snprintf(text, sizeof text, "B%d", std::min(next++, 999999999));
        // Names are blank-padded fields without a terminating zero, so the old name is wiped first
        // and only the characters that fit are copied.
        set->record->name.fill(' ');
        std::memcpy(set->record->name.data(), text, std::min(std::strlen(text), set->record->name.size()));
      }
    }
    renumberPastedBridgeSets(child, next);
  });
}

// The new section is kept for undo as added, and the part boxes follow.
void notePasted(EngineContext* workspace, ItemTreeNode* made) {
  // The two false flags mark the state after an insertion, as in the other calls made once an item
  // is in place; replaceImages passes true for both before it exchanges one. The caller refreshes
  // the part boxes itself.
  if (workspace->undo.recording != 0 && made->record && made->record->parentSection)
    recordUndoItemOf(workspace, made->record->parentSection, made->firstNumber, made->firstNumber, false, false);
}

// The first entry of the paste entry when it is an IMAGE item.
const ImageItem* entryImage(ItemTreeNode* entry) {
  // Returning false ends the enumeration after one entry, so an image that follows something else
  // is not found and the result is null.
  const ImageItem* image = nullptr;
  forEachEntry(entry, [&](const SectionEntry& e) {
    if (e.item != nullptr && e.item->kind == ItemKind::Image) image = static_cast<const ImageItem*>(e.item);
    return false;
  });
  return image;
}

// Every IMAGE item of the list takes a copy of the entry's image, scaled to
// the old one's size and aligned on its box by the justification code.
void replaceImages(EngineContext* workspace, const ItemListEntry* list, const ImageItem* picture, int justify) {
  // An image's extent is measured as the sum of two edges, corner 0 to 1 and corner 1 to 3. Edge
  // lengths do not change when the image is rotated, as its box would.
  const float newSides = hypotLength(picture->corners[1] - picture->corners[0]) +
                         hypotLength(picture->corners[3] - picture->corners[1]);
  const float newSize = picture->sourceSize[0] + picture->sourceSize[1];
  for (const ItemListEntry* entry = list; entry != nullptr; entry = entry->next) {
    ItemTreeNode* section = entry->cursor.section;
    if (section == nullptr) continue;
    // The numbers are collected before anything is replaced, because exchanging entries while
    // stepping through the section would disturb the stepping.
    std::vector<int16_t> numbers;
    for (const NumberRange* r = entry->ranges; r != nullptr; r = r->next)
      for (int n = itemNumberAtOrAfter(section, std::max<int>(r->first, 1)); n < kNoItemNumber && n <= r->last;
           n = nextItemNumber(section, n))
        if (const Item* item = findItem(section, static_cast<int16_t>(n)); item && item->kind == ItemKind::Image)
          numbers.push_back(static_cast<int16_t>(n));
    for (int16_t n : numbers) {
      // Everything needed from the old item is read before the undo record and the replacement;
      // the pointer must not be used after that.
      const ImageItem* old = static_cast<const ImageItem*>(findItem(section, n));
      BoundingBox oldBox;
      itemBox(old, &oldBox);
      const float oldSides =
          hypotLength(old->corners[1] - old->corners[0]) + hypotLength(old->corners[3] - old->corners[1]);
      const float oldSize = old->sourceSize[0] + old->sourceSize[1];
      if (workspace->undo.recording != 0) recordUndoItemOf(workspace, section, n, n, true, true);
      Item* copy = copyItem(picture);
      // Taking over the old number makes the copy land in the old item's place.
      copy->number = n;
      float ratio = newSides > 0.0f ? oldSides / newSides : 1.0f;
      // This step keeps the old ratio of edge length to source size. With edges 30 against 60 the
      // ratio is first 0.5; with source sizes 600 against 1200 it becomes 0.5 * 1200 / 600 = 1, so
      // the copy keeps edges of 60, and 60 / 1200 equals the old 30 / 600. If either source size
      // is not positive, the copy simply gets the old edge sum.
      if (oldSize > 0.0f && newSize > 0.0f) ratio = ratio * newSize / oldSize;
      Transform2D scale = identityTransform();
      scale.a = scale.d = ratio;
      transformItem(scale, copy);
      // The box is measured after scaling, since the shift has to align the final size.
      BoundingBox box;
      itemBox(copy, &box);
      // The code splits into a column and a row of a 3 by 3 grid. Code 0 aligns the left and top
      // edges, code 8 the right and bottom edges; code 4 gives h = 1 and v = 1, which averages
      // both differences and so centres the copy.
      const int h = justify % 3, v = justify / 3;
      Transform2D shift = identityTransform();
      shift.ox = ((oldBox.xmin - box.xmin) * float(2 - h) + (oldBox.xmax - box.xmax) * float(h)) / 2.0f;
      shift.oy = ((oldBox.ymax - box.ymax) * float(2 - v) + (oldBox.ymin - box.ymin) * float(v)) / 2.0f;
      transformItem(shift, copy);
      // The copy is freed here only if the section did not accept it; otherwise the section holds
      // it.
      if (!replaceItemEntry(workspace, section, copy)) freeItem(&copy);
      if (workspace->undo.recording != 0) recordUndoItemOf(workspace, section, n, n, false, false);
    }
  }
}

// The text of "SECtion" (a lone "*" repeats the command's previous name),
// at most 131 characters.
std::string sectionText(const EngineGlobals& g) {
  const ParameterSlot& slot = parameterSlot(g, option("SECtion"));
  std::string text(repeatedTextAt(g, slot.firstText));
  if (text.size() > kSectionTextLimit) text.resize(kSectionTextLimit);
  return text;
}

// The external sections of the entry go into the main layer ":L1" of a
// layout workspace as "N<i>", named and numbered after the ones there;
// "UILSPA" when the layer would hold more than 300.
bool pasteExternalSections(EngineContext* workspace, ItemTreeNode* entry, int count) {
  EngineGlobals& g = engineGlobals();
  ItemTreeNode* layer = lookupSection(workspace, workspace->root, ":L1");
  // A design without this layer is no error: the lookup's status is cleared and the paste goes on
  // without adding the external sections.
  g.statusCode.clear();
  if (layer == nullptr) return true;
  int names = 0;
  forEachSectionEntry(layer, [&](ItemTreeNode*) { ++names; });
  // Tested before anything is copied, so a refusal leaves the layer as it was.
  if (names + count > kMaxMainLayerSections) {
    g.statusCode.set(status::UILSPA);
    return false;
  }
  // Copies are taken from the entry, which keeps its own sections and can be pasted again.
  std::vector<ItemTreeNode*> copies;
  forEachEntry(entry, [&](const SectionEntry& e) {
    if (e.section && e.section->kind == kExternalNode) copies.push_back(copyEntryNode(e));
  });
  for (ItemTreeNode* copy : copies) {
    // The last number is read anew for each copy. Numbers are in hundredths, so a layer ending at
    // 4.00 takes the next section at 5.00. A copy that would pass the last permitted number is
    // freed, and it uses up no name.
    const int number = lastItemNumber(layer) + 100;
    if (number > kLastItemNumber || copy->record == nullptr) {
      freeItemTree(&copy);
      continue;
    }
    char name[16];
    // The count of sections already there seeds the names: with four present, the first new one is
    // "N5".
    std::snprintf(name, sizeof name, "N%d", ++names);
    copy->record->name.fill(' ');
    std::memcpy(copy->record->name.data(), name, std::strlen(name));
    // The number is set while the copy is still detached, so that it is inserted at its final
    // position.
    renumberDetachedEntry(copy, static_cast<int16_t>(number));
    insertItemNode(copy, layer);
    if (workspace->undo.recording != 0)
      recordUndoItemOf(workspace, layer, static_cast<int16_t>(number), static_cast<int16_t>(number), false, false);
  }
  return true;
}

// The fold angles carried with an inserted design become the fold state of
// its pasted copy: the k-th element of the pasted section's walk (folding
// lines of generic type 2 in the default classes, section marks counted)
// takes the carried angle "FOLDC.A<k>" as "FOLDA.A<k>" with its reference
// "FOLDA.I<k>$"; the leftmost of them is the base fold. "FOLDC." goes.
void convertPastedFoldAngles(EngineContext* workspace, int folds, ItemTreeNode* pasted) {
  // The old fold state is removed as a whole before the new one is written, so no angle or
  // reference from an earlier fold state survives.
  VariableWorkspace* store = &workspace->variables.store;
  EngineGlobals& g = engineGlobals();
  (void)deleteVariable(store, engineStatus().statusCode, "FOLDA.");
  defineVariable(store, engineStatus().statusCode, "FOLDA.");
  setNumberVariable(store, engineStatus().statusCode, "FOLDA.NFOLDS", static_cast<float>(folds));
  g.statusCode.clear();
  ItemFilter filter;
  initRangeFilter(kDefaultClasses, "2", &filter);
  SectionCursor start;
  setSectionCursor(workspace, pasted, &start);
  ItemWalk* walk = nullptr;
  startItemWalk(start, nullptr, kPointTolerance, &filter, false, identityTransform(), false, &walk);
  int count = 0, base = 0;
  float leftmost = 0.0f;
  while (Item* item = walk ? nextWalkItem(&walk) : nullptr) {
    // Each element is counted, also one without a carried angle. Skipping those would shift the
    // later elements against the numbers in "FOLDC.".
    ++count;
    float angle = 0.0f;
    if (getNumberVariable(store, engineStatus().statusCode, "FOLDC.A" + std::to_string(count), angle) == 1) {
      std::string path;
      if (ItemTreeNode* section = walkCurrentSection(walk)) {
        SectionCursor at;
        setSectionCursor(workspace, section, &at);
        cursorPathText(at, &path);
      }
      // The reference is built without the leading colon. Item 250 in section ":L1:C3" becomes
      // "(L1:C3,2.50)".
      if (!path.empty() && path[0] == ':') path.erase(0, 1);
      char number[32];
      std::snprintf(number, sizeof number, ",%4.2f)", item->number / 100.0);
      setStringVariable(store, engineStatus().statusCode, "FOLDA.I" + std::to_string(count) + "$",
                        "(" + path + number);
      setNumberVariable(store, engineStatus().statusCode, "FOLDA.A" + std::to_string(count), angle);
      const LineItem* line = asLine(item);
      const BezierItem* curve = asBezier(item);
      if (line || curve) {
        // The start point decides, even if the other end lies further left. On equal positions the
        // earlier element stays the base.
        const float x = line ? line->geometry.start.x : curve->start.x;
        if (base == 0 || x < leftmost) {
          base = count;
          leftmost = x;
        }
      }
    }
    // An element without an angle is normal, so its failed lookup must not be taken for a failure
    // of the command.
    g.statusCode.clear();
    if (item->kind == ItemKind::Section || item->kind == ItemKind::End) freeItem(&item);
  }
  if (walk) endItemWalk(&walk);
  resetItemFilter(&filter);
  // Stays "0" when no line or curve had an angle.
  setStringVariable(store, engineStatus().statusCode, "FOLDA.BASEF$", std::to_string(base));
  (void)deleteVariable(store, engineStatus().statusCode, "FOLDC.");
  // With "FOLDC." gone, a second paste of the same entry finds no saved entry number and leaves
  // the fold state alone.
  g.statusCode.clear();
}

}  // namespace

void copyIntoPasteEntryCommand(const CommandCall& call) {
  EngineGlobals& g = engineGlobals();
  EngineContext* workspace = call.workspace;
  EngineView* view = call.view;
  if (!workspace || !view || !workspace->root) return (void)g.statusCode.set(status::UWSCUR);
  // Declared before the context scope and therefore destroyed after it: the view's section is put
  // back once the scope has ended.
  KeptViewPlace kept(workspace, view);
  if (kept.tooLong()) return (void)g.statusCode.set(status::UITBUF);
  CurrentContextScope scope(workspace, view);
  int16_t n = 0;
  if (!entryNumber(g, n)) return;
  ItemTreeNode* entry = newPasteEntry(workspace, n);
  if (entry == nullptr) return (void)g.statusCode.set(status::UIDVAL);
  std::vector<ItemListSelection> lists;
  findItemLists(g, true, has(g, "LAYOUT") ? kCollectEach : kCollectRange, identityTransform(), lists);
  if (!g.statusCode.isBlank()) return;
  // Selections that yielded no items are dropped, so the insertion works on lists that have
  // something to insert.
  std::erase_if(lists, [](const ItemListSelection& s) { return s.copies == nullptr; });
  // The entry is found again: reading the lists may have reshaped the tree.
  entry = getPasteEntry(workspace, n);
  if (entry == nullptr) return (void)g.statusCode.set(status::UIDVAL);
  insertListsIntoSection(workspace, view, entry, lists, true, workspace->mode == 3);
}

void copyLayersIntoPasteEntryCommand(const CommandCall& call) {
  EngineGlobals& g = engineGlobals();
  EngineContext* workspace = call.workspace;
  EngineView* view = call.view;
  if (!workspace || !view || !workspace->root) return (void)g.statusCode.set(status::UWSCUR);
  KeptViewPlace kept(workspace, view);
  if (kept.tooLong()) return (void)g.statusCode.set(status::UITBUF);
  CurrentContextScope scope(workspace, view);
  SectionCursor root;
  setSectionCursor(workspace, workspace->root, &root);
  // Without a leading argument the list is empty and the command still makes the entry, with
  // nothing in it.
  ItemListEntry* list = optionPresent(g, kLeadingArgument) ? getItemListParam(g, kLeadingArgument, 0, root) : nullptr;
  if (!g.statusCode.isBlank()) return;
  // Each layer list: the layer, the section's path and class, its ranges.
  struct LayerList {
    int layer = 0;
    int16_t sectionClass = 0;
    std::string path;
    std::vector<std::pair<int16_t, int16_t>> ranges;
  };
  // Sections are remembered by path and number ranges instead of by pointer, because making the
  // entry and inserting into it change the tree before the later ones are read.
  std::vector<LayerList> layers;
  const bool parts = has(g, "CP");
  for (const ItemListEntry* e = list; e != nullptr; e = e->next) {
    ItemTreeNode* section = e->cursor.section;
    if (section == nullptr) continue;
    LayerList one;
    one.layer = layerNumberOfNode(section);
    one.sectionClass = section->record ? section->record->sectionClass : 0;
    cursorPathText(e->cursor, &one.path);
    for (const NumberRange* r = e->ranges; r != nullptr; r = r->next) {
      // With "CP" a reference to a part section stands for the items in it.
      ItemTreeNode* partSection = parts && r->first == r->last ? findSectionNode(section, r->first) : nullptr;
      if (partSection && partSection->record && partSection->record->name[0] == 'P') {
        LayerList inner = one;
        inner.sectionClass = partSection->record->sectionClass;
        // The root's path is already a colon, so none is added: ":" and "P3" give ":P3", while
        // ":L2" gives ":L2:P3". The padded name is cut at its first blank.
        inner.path += (inner.path == ":" ? "" : ":") +
                      std::string(partSection->record->name.data(),
                                  std::find(partSection->record->name.begin(), partSection->record->name.end(), ' ') -
                                      partSection->record->name.begin());
        // The open range is narrowed to the valid item numbers when the items are copied below.
        inner.ranges.emplace_back(kBelowEveryItem, kAboveEveryItem);
        layers.push_back(std::move(inner));
        continue;
      }
      one.ranges.emplace_back(r->first, r->last);
    }
    // A reference made up entirely of part sections leaves no range of its own and adds no list
    // here.
    if (!one.ranges.empty()) layers.push_back(std::move(one));
  }
  releaseItemList(&list);
  // The stable sort keeps lists of the same layer in the order they were given.
  std::stable_sort(layers.begin(), layers.end(), [](const LayerList& a, const LayerList& b) { return a.layer < b.layer; });
  int16_t n = 0;
  if (!entryNumber(g, n)) return;
  ItemTreeNode* entry = newPasteEntry(workspace, n);
  if (entry == nullptr) return (void)g.statusCode.set(status::UIDVAL);
  for (size_t i = 0; i < layers.size() && g.statusCode.isBlank(); ++i) {
    const LayerList& layer = layers[i];
    // Each source is looked up again right before use. One that no longer exists is passed over,
    // and its status is cleared so that the loop goes on.
    ItemTreeNode* source = lookupSection(workspace, workspace->root, layer.path.c_str());
    if (source == nullptr && layer.path == ":") source = workspace->root;
    g.statusCode.clear();
    if (source == nullptr) continue;
    char name[32];
    // Layer 2 with class 901 gives "LYR2C901".
    std::snprintf(name, sizeof name, "LYR%dC%d", layer.layer, layer.sectionClass);
    ItemTreeNode* holder =
        defineSection(newNamedSectionNode(name), name, static_cast<int16_t>(std::min<size_t>((i + 1) * 100, kLastItemNumber)), entry);
    if (holder == nullptr) continue;
    std::vector<ItemListSelection> lists(layer.ranges.size());
    for (size_t k = 0; k < layer.ranges.size(); ++k) {
      Item* copies = nullptr;
      // The limits are clamped here, which turns the open range of a part section into 1 up to the
      // last item number.
      copyItemRangeToRef(source, std::max<int16_t>(layer.ranges[k].first, 1),
                         std::min<int16_t>(layer.ranges[k].second, kLastItemNumber), true, &copies);
      lists[k].copies.reset(copies);
    }
    std::erase_if(lists, [](const ItemListSelection& s) { return s.copies == nullptr; });
    insertListsIntoSection(workspace, view, holder, lists, false, false);
  }
}

// Pastes one named section of an entry instead of the whole entry. The copy goes through the same
// steps as in pasteCommand, but without image, external section, fold or hardware handling.
void pasteSectionCommand(const CommandCall& call) {
  EngineGlobals& g = engineGlobals();
  EngineContext* workspace = call.workspace;
  EngineView* view = call.view;
  if (!workspace || !view || !workspace->root) return (void)g.statusCode.set(status::UWSCUR);
  if (!has(g, "SECtion")) return (void)g.statusCode.set(status::UIDMIS);
  const int16_t n = leadingCount(g);
  if (n < 0) return;
  const std::string name = sectionText(g);
  if (const int part = partNumberOfSectionPath(name, 6); part > 0) dropPartSizeWithUndo(workspace, part);
  // A unit factor of zero or below is replaced by 1.
  const float unit = workspace->unitFactor > 0.0f ? workspace->unitFactor : 1.0f;
  Transform2D placement = identityTransform();
  if (!getPlacementPoint(g, unit, placement)) return;
  ItemTreeNode* entry = getPasteEntry(workspace, n);
  ItemTreeNode* source = entry ? lookupSection(workspace, entry, name.c_str()) : nullptr;
  // The lookup's own status gives way to "WILNON", which covers both a missing entry and a missing
  // section.
  g.statusCode.clear();
  if (source == nullptr) return (void)g.statusCode.set(status::WILNON);
  // Read before the copy is made; the pasted bridge sets count on from here.
  int next = nextBridgeSetNumber(workspace);
  ItemTreeNode* made = nullptr;
  {
    CurrentContextScope scope(workspace, view);
    made = copySectionIntoNewGroup("C", source, true, placement);
  }
  if (made == nullptr) return;
  renumberPastedBridgeSets(made, next);
  // Classes 901 to 1000 are carried over to the new group, so a 907 section stays 907. With any
  // other class the group keeps the one it was created with.
  if (source->record && made->record && source->record->sectionClass >= 901 && source->record->sectionClass <= 1000)
    made->record->sectionClass = source->record->sectionClass;
  // Recorded after the names and the class are final.
  notePasted(workspace, made);
  markUndoGroupChanged(workspace);
  refreshPartBoxes(workspace, nullptr, 0);
}

void pasteCommand(const CommandCall& call) {
  EngineGlobals& g = engineGlobals();
  if (g.commandCode == commandCodeOf("PASTEH") && has(g, "SECtion")) return pasteSectionCommand(call);
  EngineContext* workspace = call.workspace;
  EngineView* view = call.view;
  if (!workspace || !view || !workspace->root) return (void)g.statusCode.set(status::UWSCUR);
  KeptViewPlace kept(workspace, view);
  if (kept.tooLong()) return (void)g.statusCode.set(status::UITBUF);
  // "ENDPT" lists existing images to be replaced; without it the command pastes at a placement and
  // needs "ITEMREF".
  const bool images = has(g, "ENDPT");
  ItemListEntry* list = nullptr;
  bool layersForm = false;
  if (!images) {
    if (!has(g, "ITEMREF")) return (void)g.statusCode.set(status::UIDMIS);
  } else {
    SectionCursor root;
    setSectionCursor(workspace, workspace->root, &root);
    list = getItemListParam(g, option("ENDPT"), 0, root);
    if (!g.statusCode.isBlank()) return;
    layersForm = has(g, "LAYERs");
    if (list == nullptr) return (void)g.statusCode.set(status::WILNON);
  }
  // Holds the list by reference and releases it on every return from here on, including the early
  // ones.
  struct ListGuard {
    ItemListEntry*& list;
    ~ListGuard() { releaseItemList(&list); }
  } guard{list};
  int16_t cls = 0;
  if (has(g, "CLAss") && !getCountParam(g, option("CLAss"), cls)) return;
  const int16_t n = leadingCount(g);
  if (n < 0) return;
  ItemTreeNode* entry = getPasteEntry(workspace, n);
  if (entry == nullptr) return (void)g.statusCode.set(status::WILNON);
  const int nested = countNestedSections(entry);
  const int16_t entryClass = entry->record ? entry->record->sectionClass : 0;
  int folds = 0;
  float saved = 0.0f, count = 0.0f;
  // Fold angles are used only in mode 1 and only if they were saved with this very entry. The
  // numbers are stored as floats and rounded: 2.0 gives floor(2.5) = 2, which matches entry 2. If
  // one of the conditions fails, folds stays 0 and nothing is converted.
  if (workspace->mode == 1 &&
      getNumberVariable(&workspace->variables.store, engineStatus().statusCode, "FOLDC.PASTEN", saved) == 1 &&
      std::floor(saved + 0.5f) == n &&
      getNumberVariable(&workspace->variables.store, engineStatus().statusCode, "FOLDC.NFOLDS", count) == 1)
    folds = static_cast<int>(std::floor(count + 0.5f));
  // Missing fold variables are the usual case and must not count as an error.
  g.statusCode.clear();
  const float unit = workspace->unitFactor > 0.0f ? workspace->unitFactor : 1.0f;
  Transform2D placement = identityTransform();
  if (!getPlacementPoint(g, unit, placement)) return;
  // Outside mode 3 the count is 0, which switches off every step for external sections below.
  const int external = workspace->mode == 3 ? countExternalSections(entry) : 0;
  if (layersForm) {
    // Pasting into the layers of items is not part of this edition.
    return (void)g.statusCode.set(status::UICSYS);
  }
  // Done before the copy, so that a layer over its limit stops the command before a group is made.
  if (external > 0 && !pasteExternalSections(workspace, entry, external)) return;
  if (images) {
    // An entry with external sections replaces no images; adding the sections to the layer
    // completes the command.
    if (external > 0) return markUndoGroupChanged(workspace);
    int16_t justify = 0;
    if (!getJustificationOption(g, justify)) return;
    const ImageItem* picture = entryImage(entry);
    if (picture == nullptr) return (void)g.statusCode.set(status::UILDAT);
    replaceImages(workspace, list, picture, justify);
    markUndoGroupChanged(workspace);
    return;
  }
  // The first entry decides: when it is external, no group is made. An empty entry leaves the flag
  // false and goes on to the copy.
  bool externalFirst = false;
  forEachEntry(entry, [&](const SectionEntry& e) {
    externalFirst = e.section != nullptr && e.section->kind == kExternalNode;
    return false;
  });
  if (!externalFirst) {
    int next = nextBridgeSetNumber(workspace);
    ItemTreeNode* made = nullptr;
    {
      CurrentContextScope scope(workspace, view);
      made = copySectionIntoNewGroup("C", entry, true, placement);
    }
    if (made != nullptr) {
      renumberPastedBridgeSets(made, next);
      if (made->record) {
        // The requested class takes effect only when it is 99, and then it wins over the entry's
        // class. Otherwise an entry of class 1000 passes that class on.
        if (cls == kHiddenClass) made->record->sectionClass = kHiddenClass;
        else if (entryClass == kGroupClass) made->record->sectionClass = kGroupClass;
      }
      if (external > 0) {
        // The external sections went to the main layer; the copy keeps none.
        if (ItemTreeNode* copied = lookupSection(workspace, made, "L1"); copied && copied->record &&
                                                                        copied->record->parentSection == made)
          deleteItemByNumber(made, copied->firstNumber);
        g.statusCode.clear();
      }
      if (folds > 0) convertPastedFoldAngles(workspace, folds, made);
      // Needed only if the entry held at least one section other than hardware; the count was
      // taken from the entry before copying.
      if (nested > 0) resetCopiedHardware(workspace, made, 0, kLastItemNumber);
      notePasted(workspace, made);
      refreshPartBoxes(workspace, nullptr, 0);
    }
  }
  // Reached also when no group was made, so sections added to the main layer are still marked as a
  // change.
  markUndoGroupChanged(workspace);
}

namespace {

// Every construction item in the section and its sub-sections goes.
void dropConstructionItems(ItemTreeNode* section) {
  // Numbers and sub-sections are gathered first and handled afterwards, because deleting during
  // the enumeration would change the section being read. Emptied sections stay; pasteIntoBuffer
  // prunes them.
  std::vector<int16_t> lines;
  std::vector<ItemTreeNode*> sections;
  forEachEntry(section, [&](const SectionEntry& entry) {
    if (entry.section != nullptr) sections.push_back(entry.section);
    else if (entry.item != nullptr && entry.item->kind == ItemKind::Con) lines.push_back(entry.item->number);
  });
  for (const int16_t number : lines) deleteItemByNumber(section, number);
  for (ItemTreeNode* sub : sections) dropConstructionItems(sub);
}

}  // namespace

// Takes over the tree: it is freed in every case, also when no entry could be made and the result
// is null. The new entry is numbered one above the current top of the buffer.
ItemTreeNode* pasteIntoBuffer(EngineContext* workspace, bool keepConstruction, ItemTreeNode* tree) {
  ItemTreeNode* entry = newPasteEntry(workspace, static_cast<int16_t>(pasteBufferTop(workspace) + 1));
  if (entry != nullptr && tree != nullptr) {
    // The contents are moved, not copied, so freeing the tree afterwards does not touch them.
    moveRecordChildren(tree, entry);
    if (!keepConstruction) dropConstructionItems(entry);
    // Pruning comes last, since dropping construction items can leave sections empty.
    pruneEmptySections(entry);
  }
  freeItemTree(&tree);
  return entry;
}

}  // namespace engine
