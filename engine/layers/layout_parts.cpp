/*
 * Works out how layout parts are grouped into jobs of sheets, finds the sections that hold parts
 * in the workspace tree, and shifts layout parts sideways to keep them clear of designs. Grouping
 * is read from the "STDR.P<n>." variables, where MASTER links a sheet to the first part of its job
 * and NSHEET marks that first part. Geometry comes from the tree: a container section directly in
 * the root holds "P<n>" sections, and layers may hold further sections of the same name. Moving
 * runs in two steps: layoutPartsClearance computes one common shift without changing anything,
 * then moveLayoutPartsClear applies it to both kinds of section. The status word shared through
 * engineStatus() is blanked after lookups that may fail, so an absent variable or section does not
 * look like an error to the caller.
 */
#include "engine/layers/layout_parts.h"


#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "engine/base/engine_status.h"
#include "engine/base/tolerances.h"
#include "engine/context/workspace.h"
#include "engine/layers/layer_table.h"
#include "engine/layers/part_boxes.h"
#include "engine/layers/part_sizes.h"
#include "engine/layers/parts_table.h"
#include "engine/sections/boxes.h"
#include "engine/sections/section_names.h"
#include "engine/sections/section_tree.h"
#include "engine/sections/transform_items.h"
#include "engine/variables/variable_access.h"

namespace engine {

namespace {

// Item numbers are held in hundredths, so this is item 1.00 of a part's section.
constexpr int16_t kFirstEntryNumber = 100;
constexpr float kAlignedSheetTolerance = 0.02f;
constexpr float kRowTolerance = kPointTolerance;
constexpr int16_t kInPlaceLayerClass = 5;

constexpr int16_t kFirstContainerNumber = 100;   // 1.00
constexpr int16_t kLastContainerNumber = 28999;  // 289.99
constexpr int16_t kLastPlacementNumber = 30000;  // 300.00

// For part 12 and "MASTER" this gives "STDR.P12.MASTER".
std::string partVariable(int part, const char* member) {
  return "STDR.P" + std::to_string(part) + "." + member;
}

// A number variable; a missing one reads as the fallback and leaves no status.
float numberOr(EngineContext* workspace, const std::string& name, float fallback) {
  float value = 0.0f;
  if (getNumberVariable(&workspace->variables.store, engineStatus().statusCode, name, value) == 1)
    return value;
  engineStatus().statusCode.clear();
  return fallback;
}

std::string nameOf(const ItemTreeNode* section) {
  std::string text(section->record->name.data(), section->record->name.size());
  // Record names are padded with blanks, so they must be trimmed before comparing. For an
  // all-blank name the search gives npos, and npos + 1 wraps to 0, which erases the whole text.
  text.erase(text.find_last_not_of(' ') + 1);
  return text;
}

// The part types that layout parts have to keep clear of in layoutPartsClearance.
bool isDesignType(int type) { return type < 2 || type == kPartTypeHardware || type == kPartTypeProduct; }

}  // namespace

// ---- masters and sheets ----

int32_t getPartMaster(EngineContext* workspace, int32_t part) {
  // One number above kMaxPartNumber is still accepted here, while the job scans below stop at
  // kMaxPartNumber.
  if (!workspace || part < 1 || part > kMaxPartNumber + 1) return 0;
  // An explicit MASTER wins. Without one, a part with a nonzero NSHEET is its own master, and any
  // other part belongs to no job and gives 0.
  const float master = numberOr(workspace, partVariable(part, "MASTER"), 0.0f);
  if (master != 0.0f) return static_cast<int32_t>(std::lround(master));
  return std::lround(numberOr(workspace, partVariable(part, "NSHEET"), 0.0f)) != 0 ? part : 0;
}

// The master comes first and its other sheets follow in ascending part number, so a sheet's place
// in the list is its position in the job. The list stops growing at kMaxJobSheets. The master is
// entered without a check; the others must not be deleted.
std::vector<int> listMasterSheets(EngineContext* workspace, int master) {
  std::vector<int> sheets;
  if (!workspace || master < 1) return sheets;
  sheets.push_back(master);
  for (int s = 1; s <= workspace->partCount && static_cast<int>(sheets.size()) < kMaxJobSheets; ++s) {
    if (s == master) continue;
    const float value = numberOr(workspace, partVariable(s, "MASTER"), 0.0f);
    if (value > 0.0f && static_cast<int>(value) == master && !isPartDeleted(workspace, s)) sheets.push_back(s);
  }
  return sheets;
}

namespace {

// A job is counted once, at the layout part that is its own master; its further sheets point
// elsewhere and drop out.
bool isJob(EngineContext* workspace, int p) {
  return !isPartDeleted(workspace, p) && getPartType(workspace, p) == kPartTypeLayout &&
         getPartMaster(workspace, p) == p;
}

}  // namespace

// Jobs are numbered from 1 by ascending part number of their masters, the same order
// locatePartInJob counts in. Deleting a master therefore renumbers the jobs after it. Gives 0 when
// there are fewer than k jobs.
int findMasterPart(EngineContext* workspace, int k) {
  if (!workspace || k < 1) return 0;
  int count = 0;
  for (int p = 1; p <= std::min(workspace->partCount, kMaxPartNumber); ++p)
    if (isJob(workspace, p) && ++count == k) return p;
  return 0;
}

int countMasterParts(EngineContext* workspace) {
  if (!workspace || workspace->partCount <= 0) return 0;
  int count = 0;
  for (int p = 1; p <= std::min(workspace->partCount, kMaxPartNumber); ++p)
    if (isJob(workspace, p)) ++count;
  return count;
}

// Both outputs are 1-based and are zeroed first, so they read 0 on failure. With masters 3 and 7,
// and part 8 having MASTER 7, part 8 gives job 2 and, if part 7 has a nonzero NSHEET, sheet
// position 2.
bool locatePartInJob(EngineContext* workspace, int n, int* jobIndex, int* sheetPosition) {
  if (jobIndex) *jobIndex = 0;
  if (sheetPosition) *sheetPosition = 0;
  if (!workspace || workspace->partCount <= 0 || n < 1) return false;
  const int master = getPartMaster(workspace, n);
  if (master <= 0) return false;
  int count = 0;
  for (int p = 1; p <= std::min(workspace->partCount, kMaxPartNumber); ++p) {
    if (!isJob(workspace, p)) continue;
    ++count;
    if (p != master) continue;
    if (jobIndex) *jobIndex = count;
    // The position stays 0 when the master has no NSHEET, yet the job itself still counts as
    // found.
    if (sheetPosition && std::lround(numberOr(workspace, partVariable(master, "NSHEET"), 0.0f)) != 0) {
      const std::vector<int> sheets = listMasterSheets(workspace, master);
      const auto at = std::find(sheets.begin(), sheets.end(), n);
      if (at != sheets.end()) *sheetPosition = static_cast<int>(at - sheets.begin()) + 1;
    }
    return true;
  }
  return false;
}

std::string getJobLayoutName(EngineContext* workspace, int n) {
  std::string name;
  // This call also covers a null workspace: it answers 0, so the function returns before the
  // variable store is touched.
  const int master = getPartMaster(workspace, n);
  if (master <= 0) return name;
  if (getStringVariableStd(&workspace->variables.store, engineStatus().statusCode,
                           partVariable(master, "LNAME$"), name) != 1)
    name.clear();
  engineStatus().statusCode.clear();
  return name;
}

std::vector<int> listSheetLiveNumbers(EngineContext* workspace, int liveNumber) {
  std::vector<int> live;
  if (!workspace || liveNumber < 1) return live;
  const int part = partNumberOfLiveIndex(workspace, liveNumber);
  // Only a part that carries NSHEET itself is expanded; the live number of a further sheet without
  // NSHEET gives an empty list.
  if (part < 1 || std::lround(numberOr(workspace, partVariable(part, "NSHEET"), 0.0f)) == 0) return live;
  for (int sheet : listMasterSheets(workspace, part)) live.push_back(liveIndexOfPart(workspace, sheet));
  return live;
}

// Compares the left edges of item 1.00 on the first and last sheet only; sheets between them do
// not affect the answer. Once every sheet has that item, the corners are handed out in sheet order
// even when the answer is false. If one lacks it, the corners stay empty.
bool sheetsAlignedAtFirstItem(EngineContext* workspace, int n, std::vector<Point2D>* corners) {
  if (corners) corners->clear();
  const int master = getPartMaster(workspace, n);
  if (master <= 0 || std::lround(numberOr(workspace, partVariable(master, "NSHEET"), 0.0f)) == 0) return false;
  const std::vector<int> sheets = listMasterSheets(workspace, master);
  if (sheets.size() < 2) return false;
  std::vector<Point2D> found;
  for (int sheet : sheets) {
    ItemTreeNode* section = findPartSection(workspace, sheet);
    ItemTreeNode* entry = section ? findItemByNumber(section, kFirstEntryNumber) : nullptr;
    if (!entry) return false;
    found.push_back(Point2D{entry->box.xmin, entry->box.ymin});
  }
  if (corners) *corners = found;
  return std::fabs(found.back().x - found.front().x) <= kAlignedSheetTolerance;
}

// ---- sections ----

std::vector<ItemTreeNode*> childSections(ItemTreeNode* section) {
  std::vector<ItemTreeNode*> out;
  // Leaf and external nodes are treated as having no children, which also ends the recursive
  // searches built on this list.
  if (!section || section->kind == kLeafNode || section->kind == kExternalNode) return out;
  forEachEntry(section, [&](const SectionEntry& entry) {
    if (entry.section) out.push_back(entry.section);
  });
  return out;
}

ItemTreeNode* findPartsContainer(EngineContext* workspace) {
  if (!workspace || !workspace->root) return nullptr;
  for (ItemTreeNode* child : childSections(workspace->root)) {
    if (child->firstNumber < kFirstContainerNumber) continue;
    // Stopping here relies on the entries coming in ascending item number.
    if (child->firstNumber > kLastContainerNumber) break;
    if (child->record->sectionClass == kPartsContainerClass) return child;
  }
  return nullptr;
}

ItemTreeNode* findPartSectionIn(EngineContext* workspace, ItemTreeNode* container, int part) {
  if (!workspace || !container || part < 1) return nullptr;
  const std::string name = "P" + std::to_string(part);
  for (ItemTreeNode* child : childSections(container))
    if (nameOf(child) == name) return child;
  return nullptr;
}

ItemTreeNode* findPartSection(EngineContext* workspace, int part) {
  return findPartSectionIn(workspace, findPartsContainer(workspace), part);
}

std::vector<int> listContainerParts(EngineContext* workspace) {
  std::vector<int> parts;
  ItemTreeNode* container = findPartsContainer(workspace);
  if (!container || workspace->partCount <= 0) return parts;
  for (ItemTreeNode* child : childSections(container)) {
    const std::string name = nameOf(child);
    // The part number is read from the second character on, so "P12" gives 12; names without a
    // digit there are skipped.
    if (name.size() < 2 || name[1] < '0' || name[1] > '9') continue;
    const int part = std::atoi(name.c_str() + 1);
    if (part > 0 && part <= workspace->partCount && !isPartDeleted(workspace, part)) parts.push_back(part);
  }
  return parts;
}

// Looks at the section of the job's master, not of the part itself, so all sheets of a job are
// shown or hidden together. A missing section counts as not shown.
bool isMasterPartShown(EngineContext* workspace, int part) {
  const int master = getPartMaster(workspace, part);
  if (master < 1) return false;
  const ItemTreeNode* section = findPartSection(workspace, master);
  return section && section->record->sectionClass < kHiddenPartClass;
}

bool isPartHidden(EngineContext* workspace, int part) {
  const ItemTreeNode* section = findPartSection(workspace, part);
  return section && section->record->sectionClass == kHiddenPartClass;
}

// Gives 1 for a usable "EDGE" box, 2 for one in a hidden part, and 0 otherwise. The box can be
// filled even when the result is 0, because the part's size box is stored first as a fallback;
// callers must test the result.
int getPartEdgeBox(EngineContext* workspace, int part, BoundingBox* box) {
  if (!box) return 0;
  *box = BoundingBox{};
  if (!workspace || part < 1) return 0;
  if (const ItemTreeNode* size = getPartSizeSection(workspace, part)) *box = size->box;
  engineStatus().statusCode.clear();
  ItemTreeNode* section = findPartSection(workspace, part);
  if (!section) return 0;
  ItemTreeNode* edge = lookupSection(workspace, section, "EDGE");
  engineStatus().statusCode.clear();
  if (!edge) return 0;
  *box = edge->box;
  if (boxIsVoid(edge->box) || !(edge->box.xmax > edge->box.xmin)) return 0;
  return section->record->sectionClass == kHiddenPartClass ? 2 : 1;
}

int placementPartNumber(const ItemTreeNode* section) {
  if (!section || !section->record) return 0;
  // One byte longer than the 10 characters copied, so the text stays terminated for sscanf.
  char name[11] = {};
  std::copy_n(section->record->name.data(), std::min<size_t>(10, section->record->name.size()), name);
  int i = 0, j = 0;
  // "N2P14" gives part 14. Both numbers must be present.
  if (std::sscanf(name, "N%dP%d", &i, &j) != 2 || j <= 0) return 0;
  return j;
}

std::vector<ItemTreeNode*> listPlacementSections(ItemTreeNode* layout) {
  std::vector<ItemTreeNode*> placements;
  for (ItemTreeNode* child : childSections(layout)) {
    if (child->firstNumber > kLastPlacementNumber) break;
    if (placementPartNumber(child) > 0) placements.push_back(child);
  }
  return placements;
}

std::vector<ItemTreeNode*> listPlacementSections(ItemTreeNode* layout, bool sorted, size_t max) {
  std::vector<ItemTreeNode*> remaining = listPlacementSections(layout);
  if (!sorted) {
    if (remaining.size() > max) remaining.resize(max);
    return remaining;
  }
  std::vector<ItemTreeNode*> ordered;
  // Builds rows from the lowest up. The box with the lowest top edge sets a limit at its
  // mid-height, and boxes starting at or below that limit join its row. With heights 0..10, 4..20
  // and 12..30 the limit is about 5: the first two form a row, the third starts the next. The
  // lowest box, with ymin not above ymax, meets its own limit, so each pass shortens the list.
  while (!remaining.empty()) {
    const auto lowest = std::min_element(remaining.begin(), remaining.end(), [](const auto* a, const auto* b) {
      return a->box.ymax < b->box.ymax;
    });
    const float limit = ((*lowest)->box.ymin + (*lowest)->box.ymax) / 2.0f + kRowTolerance;
    std::vector<ItemTreeNode*> row;
    std::vector<ItemTreeNode*> rest;
    for (ItemTreeNode* node : remaining) (node->box.ymin <= limit ? row : rest).push_back(node);
    std::stable_sort(row.begin(), row.end(), [](const auto* a, const auto* b) {
      const float ca = (a->box.xmin + a->box.xmax) / 2.0f;
      const float cb = (b->box.xmin + b->box.xmax) / 2.0f;
      return ca < cb - kRowTolerance;
    });
    ordered.insert(ordered.end(), row.begin(), row.end());
    remaining = std::move(rest);
  }
  // Cut only after ordering, so the lowest rows are kept, not the first sections in the tree.
  if (ordered.size() > max) ordered.resize(max);
  return ordered;
}

// Without the entry, or with only hidden sections in it, the result is the untouched emptyBox(),
// which callers must be ready for.
BoundingBox visibleLayerSectionsBox(EngineContext* workspace, int16_t entryNumber) {
  BoundingBox box = emptyBox();
  ItemTreeNode* entry = workspace && workspace->root ? findItemByNumber(workspace->root, entryNumber) : nullptr;
  if (!entry) return box;
  for (ItemTreeNode* child : childSections(entry)) {
    if (child->firstNumber > kLastPlacementNumber) break;
    if (child->record && child->record->sectionClass == kHiddenPartClass) continue;
    unionBox(child->box, &box);
  }
  return box;
}

bool containsNumber(const int16_t* values, int count, int16_t v) {
  if (!values) return false;
  for (int i = 0; i < count; ++i)
    if (values[i] == v) return true;
  return false;
}

bool holdsSectionNamed(ItemTreeNode* section, const char* name) {
  for (ItemTreeNode* child : childSections(section)) {
    if (nameOf(child) == name) return true;
    // An external section can match by its own name but is not searched inside.
    if (child->kind != kExternalNode && holdsSectionNamed(child, name)) return true;
  }
  return false;
}

bool layerHoldsInPlaceReplacement(EngineContext* workspace) {
  if (!workspace) return false;
  for (int j = 1; j <= layerCount(workspace); ++j) {
    ItemTreeNode* layer = findLayerSection(workspace, j);
    engineStatus().statusCode.clear();
    if (!layer || !layer->record || layer->record->sectionClass != kInPlaceLayerClass || isNodeEmpty(layer)) continue;
    if (holdsSectionNamed(layer, "INPLACEREP")) return true;
  }
  return false;
}

std::vector<ItemTreeNode*> listPartLayerSections(EngineContext* workspace, int part) {
  std::vector<ItemTreeNode*> sections;
  if (!workspace || part < 1) return sections;
  const int type = getPartType(workspace, part);
  const bool layout = type == kPartTypeLayout;
  if (!layout && type != kPartTypeOrdinary && type != kPartTypeHardware && type != kPartTypeProduct) return sections;
  const std::string name = "P" + std::to_string(part);
  for (int j = 1; j <= layerCount(workspace); ++j) {
    ItemTreeNode* layer = findLayerSection(workspace, j);
    engineStatus().statusCode.clear();
    // The parts container can itself be a layer; its "P<n>" is the part's main section, which
    // moveLayoutPartsClear shifts separately. Listing it here would move it twice.
    if (!layer || !layer->record || layer->record->sectionClass == kPartsContainerClass) continue;
    ItemTreeNode* section = nullptr;
    for (ItemTreeNode* child : childSections(layer))
      if (nameOf(child) == name) section = child;
    if (!section || isNodeEmpty(section)) continue;
    // Any non-empty section counts for a layout part; the other types need an "INPLACEREP" section
    // somewhere inside.
    if (layout || holdsSectionNamed(section, "INPLACEREP")) sections.push_back(section);
  }
  return sections;
}

// Besides counting, this stores the total in "STDR.NSHEET", which is separate from the per-part
// NSHEET. Every undeleted layout part counts, not just masters. With no parts it returns early and
// leaves the variable as it was.
int countLayoutParts(EngineContext* workspace) {
  if (!workspace || workspace->partCount <= 0) return 0;
  int count = 0;
  for (int n = 1; n <= workspace->partCount; ++n)
    if (!isPartDeleted(workspace, n) && getPartType(workspace, n) == kPartTypeLayout) ++count;
  const std::string name = "STDR.NSHEET";
  defineVariable(&workspace->variables.store, engineStatus().statusCode, "STDR.");
  defineVariable(&workspace->variables.store, engineStatus().statusCode, name);
  setNumberVariable(&workspace->variables.store, engineStatus().statusCode, name, static_cast<float>(count));
  engineStatus().statusCode.clear();
  return count;
}

// ---- keeping layout parts clear ----

LayoutClearance layoutPartsClearance(EngineContext* workspace, const BoundingBox* box, bool shownAlso,
                                     const std::vector<int>* considered) {
  // With a box, that box is the one obstacle; without, each undeleted design part is. The result
  // is a single shift for all listed layout parts, the largest any of them needs, so their spacing
  // is preserved.
  LayoutClearance out;
  if (!workspace) return out;
  float gx = numberOr(workspace, "STDR.GUTX", 30.0f);
  float gy = numberOr(workspace, "STDR.GUTY", 40.0f);
  if (gx <= 0.0f) gx = 30.0f;
  if (gy <= 0.0f) gy = 40.0f;
  float designRight = -1e10f, layoutLeft = 1e10f;
  const int count = std::min(workspace->partCount, kMaxPartNumber);
  const int obstacles = box ? 1 : count;
  for (int j = 1; j <= count; ++j) {
    const int type = getPartType(workspace, j);
    if (box && isDesignType(type)) {
      const BoundingBox own = partBox(workspace, j);
      // Designs that touch or overlap the given box are left out; only those standing apart decide
      // whether the layouts lie right of the designs.
      if (!boxIsVoid(own) && !(own.xmin <= box->xmax && own.xmax >= box->xmin && own.ymin <= box->ymax &&
                               own.ymax >= box->ymin))
        designRight = std::max(designRight, own.xmax);
    }
    if (type != kPartTypeLayout || isPartDeleted(workspace, j)) continue;
    if (!shownAlso && !isMasterPartShown(workspace, j)) continue;
    if (considered && std::find(considered->begin(), considered->end(), j) == considered->end()) continue;
    // Entered before the void test, so a layout part without a box still moves along with the
    // others.
    out.parts.push_back(j);
    const BoundingBox l = partBox(workspace, j);
    if (boxIsVoid(l)) continue;
    layoutLeft = std::min(layoutLeft, l.xmin);
    // A layout part that is not its own master raises a negative shift to 0, which rules out a
    // move to the left.
    if (!considered && getPartMaster(workspace, j) != j && out.shift < 0.0f) out.shift = 0.0f;
    for (int k = 1; k <= obstacles; ++k) {
      BoundingBox b;
      if (box) {
        b = *box;
      } else {
        if (!isDesignType(getPartType(workspace, k)) || isPartDeleted(workspace, k)) continue;
        b = partBox(workspace, k);
        if (boxIsVoid(b)) continue;
        designRight = std::max(designRight, b.xmax);
      }
      // The 0.2 slack keeps parts already at the gutter distance from blocking again. Without a
      // box the last condition is dropped, so layouts far to the right also count and the shift
      // can be negative, closing the gap. With a design ending at 100 and a gutter of 30, a layout
      // starting at 110 gives 20 and one at 200 gives -70.
      const bool blocks = b.ymax + (gy / 2 - 0.2f) > l.ymin && l.ymax > b.ymin - (gy / 2 - 0.2f) &&
                          l.xmax > b.xmin - (gx - 0.2f) && (!box || b.xmax + (gx - 0.2f) > l.xmin);
      if (blocks) out.shift = std::max(out.shift, b.xmax + gx - l.xmin);
    }
  }
  if (designRight > layoutLeft) out.rightOfDesigns = false;
  return out;
}

void translateSection(ItemTreeNode* section, float dx, float dy) {
  if (!section) return;
  translateItemTree(section, dx, dy);
  refreshNodePath(section);
}

bool isPartUsable(EngineContext* workspace, int part) {
  int current = 0;
  if (!workspace || part < 1 || part > readPartCount(workspace, current) || isPartDeleted(workspace, part))
    return false;
  if (getPartType(workspace, part) != kPartTypeLayout) return true;
  BoundingBox box;
  // Result 2, a hidden layout part, is not usable.
  return getPartEdgeBox(workspace, part, &box) == 1;
}

// Gives 0 only when there is no parts container; 1 means done, whether or not anything moved, and
// translated tells the two apart.
int moveLayoutPartsClear(EngineContext* workspace, const BoundingBox* box, bool includeHidden,
                         const SectionUndoRecorder* recorder, bool* translated) {
  if (translated) *translated = false;
  ItemTreeNode* container = findPartsContainer(workspace);
  if (!container) return 0;
  const LayoutClearance clearance = layoutPartsClearance(workspace, box, includeHidden);
  const float x = clearance.shift;
  // For a given box only a move to the right is made; otherwise either direction is. Shifts within
  // kPointTolerance are ignored, so repeated calls do not creep.
  const bool move =
      clearance.rightOfDesigns && (box ? x > kPointTolerance : std::fabs(x) > kPointTolerance) && x > -1e9f;
  if (!move) return 1;
  if (translated) *translated = true;
  if (recorder) recorder->open(workspace);
  for (int part : clearance.parts) {
    ItemTreeNode* section = findPartSectionIn(workspace, container, part);
    // The recorder is opened before the first keep, and the part's section is kept both before and
    // after its move; layer sections are kept only afterwards.
    if (recorder && section) recorder->keep(workspace, section, true);
    translateSection(section, x, 0.0f);
    if (recorder && section) recorder->keep(workspace, section, false);
    for (ItemTreeNode* layer : listPartLayerSections(workspace, part)) {
      translateSection(layer, x, 0.0f);
      if (recorder) recorder->keep(workspace, layer, false);
    }
    // The part's sections have moved, so its stored box must be marked out of date.
    workspace->parts[size_t(part)].boxStale = 1;
  }
  return 1;
}

}  // namespace engine
