/*
 * Shows and hides layout parts by changing the class of their sections, and shifts parts sideways
 * so that shown jobs stay clear of designs and of each other. showOrHideJob does the main work: it
 * switches the master, finds the parts standing in the same column, and then either closes the gap
 * left by a hidden column or moves a shown column to free space on the right. showOrHideAllJobs
 * and undoEmptyPart both end in it. Class and boxes must change together, which is why switching
 * goes through setPartShown.
 */
#include "engine/layers/job_visibility.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

#include "engine/base/engine_status.h"
#include "engine/context/workspace.h"
#include "engine/layers/layout_parts.h"
#include "engine/layers/part_boxes.h"
#include "engine/layers/part_sizes.h"
#include "engine/layers/parts_table.h"
#include "engine/sections/boxes.h"
#include "engine/sections/numbering.h"
#include "engine/sections/section_names.h"
#include "engine/sections/section_tree.h"
#include "engine/variables/variable_access.h"

namespace engine {
namespace {

// Showing a part writes this class whatever lower class it had before hiding.
constexpr int16_t kShownClass = 0;
constexpr float kDefaultGutterX = 30.0f;
constexpr int kLastEntry = 30000;

bool boxEmpty(const BoundingBox& box) { return box.xmin > box.xmax; }

// A positive margin also counts near misses, a negative one asks for real penetration: with -0.1,
// boxes that share an edge or overlap by 0.05 do not meet.
bool overlap(const BoundingBox& a, const BoundingBox& b, float margin) {
  return a.xmin < b.xmax + margin && b.xmin < a.xmax + margin && a.ymin < b.ymax + margin && b.ymin < a.ymax + margin;
}

float gutterX(EngineContext* workspace) {
  float value = 0.0f;
  // A gutter that is missing, zero or negative falls back to 30, so parts are never placed edge to
  // edge or over each other by this setting.
  if (getNumberVariable(&workspace->variables.store, engineStatus().statusCode, "STDR.GUTX", value) != 1 ||
      value <= 0.0f)
    value = kDefaultGutterX;
  engineStatus().statusCode.clear();
  return value;
}

// The box of a layer's entries numbered up to 300.00 that are not hidden.
void refreshLayerBox(ItemTreeNode* layer) {
  if (!layer) return;
  BoundingBox box = emptyBox();
  for (int n = itemNumberAtOrAfter(layer, 1); n < kNoItemNumber && n <= kLastEntry;
       n = nextItemNumber(layer, static_cast<int16_t>(n))) {
    const SectionEntry entry = findEntry(layer, static_cast<int16_t>(n));
    if (!entry || (entry.section && entry.section->record->sectionClass >= kHiddenPartClass)) continue;
    const BoundingBox own = entryBox(entry);
    if (!boxIsVoid(own)) unionBox(own, &box);
  }
  // The box is replaced and not grown, so it shrinks when parts are hidden and is empty when
  // nothing visible is left.
  layer->box = box;
  refreshNodePath(layer);
}

// Moves the part section and then its layer sections; with a recorder the
// part section is kept before and after and each layer section after.
void movePart(EngineContext* workspace, ItemTreeNode* container, int part, float dx,
              const SectionUndoRecorder* recorder) {
  ItemTreeNode* section = findPartSectionIn(workspace, container, part);
  if (recorder && section) recorder->keep(workspace, section, true);
  translateSection(section, dx, 0.0f);
  if (recorder && section) recorder->keep(workspace, section, false);
  for (ItemTreeNode* layer : listPartLayerSections(workspace, part)) {
    translateSection(layer, dx, 0.0f);
    if (recorder) recorder->keep(workspace, layer, false);
  }
  // The box kept in the parts table is not shifted along, only marked as out of date.
  workspace->parts[static_cast<size_t>(part)].boxStale = 1;
}

// Undo stays suspended while the job moves and comes back as it was on
// every way out.
struct UndoSuspension {
  explicit UndoSuspension(EngineContext* workspace) : state(&workspace->undo), saved(workspace->undo.undoOn) {
    state->undoOn = 0;
  }
  ~UndoSuspension() { state->undoOn = saved; }
  UndoSuspension(const UndoSuspension&) = delete;
  UndoSuspension& operator=(const UndoSuspension&) = delete;
  UndoState* state;
  uint8_t saved;
};

bool contains(const std::vector<int>& parts, int part) {
  return std::find(parts.begin(), parts.end(), part) != parts.end();
}

// The usable part nearest the current one becomes current (the lower on a
// tie) when the current one is not usable.
void chooseNearestCurrentPart(EngineContext* workspace) {
  int current = 0;
  const int count = readPartCount(workspace, current);
  if (isPartUsable(workspace, current)) return;
  int best = 0;
  // Parts are tried in ascending order and only a strictly smaller distance replaces the best, so
  // with 5 current and 3 and 7 usable, 3 wins.
  for (int p = 1; p <= count; ++p)
    if (isPartUsable(workspace, p) && std::abs(p - current) < 1000 &&
        (best == 0 || std::abs(p - current) < std::abs(best - current)))
      best = p;
  if (best > 0) setCurrentPartNumber(workspace, best);
}

}  // namespace

// Answers whether the visibility really changed; a part without a section answers false. Class and
// boxes are written even when the state was already right, so a repeated call rebuilds them.
bool setPartShown(EngineContext* workspace, ItemTreeNode* container, int part, bool show) {
  ItemTreeNode* section = findPartSectionIn(workspace, container, part);
  if (!section || !section->record) return false;
  const bool wasShown = section->record->sectionClass < kHiddenPartClass;
  const std::vector<ItemTreeNode*> layers = listPartLayerSections(workspace, part);
  const int16_t sectionClass = show ? kShownClass : kHiddenPartClass;
  section->record->sectionClass = sectionClass;
  if (show) {
    BoundingBox box = emptyBox();
    // Hiding emptied the part's own box, so it is rebuilt from these two children. If neither has
    // an extent, the old box stays.
    for (const char* name : {"EDGE", "LAYOUT"})
      if (const ItemTreeNode* child = lookupChildSection(workspace, section, name); child && !boxIsVoid(child->box))
        unionBox(child->box, &box);
    if (!boxIsVoid(box)) section->box = box;
  } else {
    // An empty box adds nothing to unions. The children keep their own boxes, which is what a
    // later show rebuilds from.
    section->box = emptyBox();
  }
  for (ItemTreeNode* layer : layers)
    if (layer->record) layer->record->sectionClass = sectionClass;
  refreshNodePath(section);
  // Has to follow the changes above, because it reads the class and the box of the part. The
  // layers' parents come last for the same reason: one parent may hold several of the sections
  // just switched.
  refreshLayerBox(container);
  for (ItemTreeNode* layer : layers)
    if (layer->record) refreshLayerBox(layer->record->parentSection);
  return wasShown != show;
}

// A null result means that the part has no section; a section with an empty box means that it has
// no visible extent. Callers use the difference to fall back on the edge.
ItemTreeNode* partSectionsBox(EngineContext* workspace, ItemTreeNode* container, int part, BoundingBox* box) {
  *box = emptyBox();
  ItemTreeNode* section = findPartSectionIn(workspace, container, part);
  if (!section) return nullptr;
  if (!boxIsVoid(section->box)) unionBox(section->box, box);
  for (ItemTreeNode* layer : listPartLayerSections(workspace, part))
    if (!boxIsVoid(layer->box)) unionBox(layer->box, box);
  return section;
}

// The result always begins with the given part, and holds nothing else when there is no container
// or the part has no extent.
std::vector<int> listPartsInColumn(EngineContext* workspace, int part) {
  std::vector<int> column{part};
  ItemTreeNode* container = findPartsContainer(workspace);
  if (!container) return column;
  // A part's box: its sections, else its "EDGE".
  const auto boxOf = [&](int p) {
    // A hidden part has an empty section box, so without the edge as a fallback hidden sheets
    // would drop out of their column.
    BoundingBox box;
    ItemTreeNode* section = partSectionsBox(workspace, container, p, &box);
    if (section && boxEmpty(box))
      if (const ItemTreeNode* edge = lookupChildSection(workspace, section, "EDGE")) box = edge->box;
    return box;
  };
  const BoundingBox own = boxOf(part);
  if (boxEmpty(own) || boxIsVoid(own)) return column;
  // A part joins when it covers the middle half of the column. For 0 to 400 the window is 100 to
  // 300, so a part from 50 to 350 joins; its own quarter of 75 then narrows the window to 125 to
  // 275 for the parts that follow.
  float quarter = (own.xmax - own.xmin) / 4.0f;
  float left = own.xmin + quarter;
  float right = own.xmax - quarter;
  int current = 0;
  const int count = readPartCount(workspace, current);
  for (int p = 1; p <= count; ++p) {
    if (p == part || isPartDeleted(workspace, p) || getPartType(workspace, p) != kPartTypeLayout) continue;
    const BoundingBox box = boxOf(p);
    if (boxIsVoid(box) || !(box.xmin < left && box.xmax > right)) continue;
    column.push_back(p);
    quarter = (box.xmax - box.xmin) / 4.0f;
    right = std::min(right, box.xmax - quarter);
    left = std::max(left, box.xmin + quarter);
  }
  return column;
}

void setPartsShown(EngineContext* workspace, ItemTreeNode* container, const int* parts, int count, bool show) {
  for (int i = 0; parts && i < count; ++i) (void)setPartShown(workspace, container, parts[i], show);
}

// Works on the whole column of the part, not just its own job. The steps depend on their order:
// switch the master, show the column to measure it, collect the designs and other layouts, then
// move.
void showOrHideJob(EngineContext* workspace, EngineView* view, const BoundingBox* canvasBox, int part, bool show,
                   const SectionUndoRecorder* recordUndo) {
  (void)canvasBox;
  if (!workspace) return;
  ItemTreeNode* container = findPartsContainer(workspace);
  if (!container) return;
  const int master = getPartMaster(workspace, part);
  ItemTreeNode* masterSection = findPartSectionIn(workspace, container, master);
  if (!masterSection || !lookupChildSection(workspace, masterSection, "EDGE")) return;
  // A job already in the wanted state ends here, so nothing is moved twice.
  if (!setPartShown(workspace, container, master, show)) return;
  const UndoSuspension suspended(workspace);
  const SectionUndoRecorder* undo = workspace->undo.recording != 0 ? recordUndo : nullptr;
  bool groupOpen = false;
  // Opened only when the first part is about to move, so a change without moves adds no empty undo
  // group.
  const auto openGroup = [&] {
    if (undo && !groupOpen) undo->open(workspace);
    groupOpen = true;
  };
  const float gx = gutterX(workspace);
  const std::vector<int> column = listPartsInColumn(workspace, part);
  if (show && view) setPartsShown(workspace, container, column.data(), static_cast<int>(column.size()), false);
  // The column is shown even when the job is to be hidden, since hidden parts have empty boxes and
  // their span could not be measured. The hiding branch below hides it again.
  setPartsShown(workspace, container, column.data(), static_cast<int>(column.size()), true);
  // The column's span.
  std::vector<BoundingBox> columnBoxes;
  float cl = 1e10f, cr = -1e10f;
  for (int p : column) {
    BoundingBox box;
    partSectionsBox(workspace, container, p, &box);
    if (boxIsVoid(box)) continue;
    columnBoxes.push_back(box);
    cl = std::min(cl, box.xmin);
    cr = std::max(cr, box.xmax);
  }
  int current = 0;
  const int count = readPartCount(workspace, current);
  const bool currentInColumn = !show && contains(column, current);
  // The designs' right edge; the column is crowded when a design or another
  // layout meets it.
  float dr = -1e10f;
  bool crowded = false;
  for (int p = 1; p <= count; ++p) {
    const int type = getPartType(workspace, p);
    if (isPartDeleted(workspace, p) || !(type == 0 || type == 1 || type == 5 || type == 7)) continue;
    // The stored part box is preferred; the size section stands in when that is void.
    BoundingBox box = workspace->parts[static_cast<size_t>(p)].box;
    if (boxIsVoid(box))
      if (const ItemTreeNode* size = getPartSizeSection(workspace, p)) box = size->box;
    if (boxIsVoid(box)) continue;
    dr = std::max(dr, box.xmax);
    // The small negative margin lets a column stand directly against a design without counting as
    // crowded.
    for (const BoundingBox& c : columnBoxes) crowded = crowded || overlap(box, c, -0.1f);
  }
  struct Other {
    int part;
    BoundingBox box;
  };
  std::vector<Other> others;
  int rightCandidate = 0, lastLive = 0;
  for (int k = 1; k <= count; ++k) {
    if (isPartDeleted(workspace, k)) continue;
    lastLive = k;
    if (getPartType(workspace, k) != kPartTypeLayout || !isMasterPartShown(workspace, k)) continue;
    BoundingBox box;
    partSectionsBox(workspace, container, k, &box);
    if (boxIsVoid(box)) continue;
    if (box.xmin > dr) rightCandidate = k;
    if (contains(column, k)) continue;
    // Layouts outside the column, kept with their boxes: hiding may shift some of them, showing
    // has to clear them.
    others.push_back({k, box});
    for (const BoundingBox& c : columnBoxes) crowded = crowded || overlap(box, c, 0.0f);
  }
  if (!show) {
    setPartsShown(workspace, container, column.data(), static_cast<int>(column.size()), false);
    float l = 1e10f, left = -1e10f;
    bool anyRight = false;
    // Jobs reaching at least as far right as the column move up; the rest limit how far. With the
    // column at 500 to 900, designs ending at 400 and others at 430 to 480 and 950 to 1350, left
    // is 480 and l is 950.
    for (const Other& o : others) {
      if (o.box.xmax >= cr) {
        anyRight = true;
        l = std::min(l, o.box.xmin);
      } else {
        left = std::max(left, o.box.xmax);
      }
    }
    if (anyRight && std::fabs(l) < 1e8f) {
      // With those numbers and a gutter of 30 the shift is 480 + 30 - 950 = -440, so the
      // right-hand job lands at 510. All movers share one shift and keep their spacing.
      const float dx = std::max(left, dr) + gx - l;
      for (const Other& o : others)
        if (o.box.xmax >= cr) {
          openGroup();
          movePart(workspace, container, o.part, dx, undo);
        }
    }
  } else if (crowded || cl > dr) {
    float r = dr;
    for (const Other& o : others) r = std::max(r, o.box.xmax);
    openGroup();
    for (int p : column) movePart(workspace, container, p, r + gx - cl, undo);
  }
  // Without a view, the current part and the stored part boxes are left as they are.
  if (view) {
    if (currentInColumn) setCurrentPartNumber(workspace, rightCandidate > 0 ? rightCandidate : lastLive);
    // Boxes are refreshed before the last step, which replaces the current part if it is not
    // usable.
    refreshPartBoxes(workspace, view, 1);
    chooseNearestCurrentPart(workspace);
  }
  engineStatus().statusCode.clear();
}

void undoEmptyPart(EngineContext* workspace, EngineView* view, std::string_view text, BoundingBox* box) {
  if (!workspace) return;
  // Past the command word (its first 6 characters and the rest of it), then
  // the blanks: the next word is the part number.
  size_t k = std::min<size_t>(6, text.size());
  while (k < text.size() && text[k] != ' ') ++k;
  while (k < text.size() && text[k] == ' ') ++k;
  // The word ends at a blank, a comma or 19 characters, so "ABCDEFGH 12,7" gives part 12.
  size_t end = k;
  while (end < text.size() && end - k < 19 && text[end] != ' ' && text[end] != ',') ++end;
  const std::string word(text.substr(k, end - k));
  char* stop = nullptr;
  const long part = std::strtol(word.c_str(), &stop, 10);
  // A word that does not begin with a number converts to 0 and is rejected here with the other
  // values out of range.
  if (word.empty() || part < 1 || part > kMaxPartNumber) return;
  if (getPartType(workspace, static_cast<int>(part)) != kPartTypeLayout) return;
  // Copied before the job is hidden, because hiding can refresh the stored boxes.
  if (box) *box = workspace->parts[static_cast<size_t>(part)].box;
  showOrHideJob(workspace, view, nullptr, static_cast<int>(part), false, nullptr);
}

void showOrHideAllJobs(EngineContext* workspace, EngineView* view, const BoundingBox* canvasBox, bool show) {
  if (!workspace) return;
  ItemTreeNode* container = findPartsContainer(workspace);
  if (!container) return;
  // Every job master with a span, by the left edge of its job's span.
  struct Job {
    int master;
    float left;
  };
  std::vector<Job> jobs;
  int current = 0;
  const int count = readPartCount(workspace, current);
  for (int m = 1; m <= count; ++m) {
    // Only a part that is its own master stands for a job, so each job is listed once.
    if (isPartDeleted(workspace, m) || getPartType(workspace, m) != kPartTypeLayout ||
        getPartMaster(workspace, m) != m)
      continue;
    float left = 1e10f;
    for (int sheet : listMasterSheets(workspace, m)) {
      BoundingBox box;
      ItemTreeNode* section = partSectionsBox(workspace, container, sheet, &box);
      if (section && boxEmpty(box))
        if (const ItemTreeNode* edge = lookupChildSection(workspace, section, "EDGE")) box = edge->box;
      if (!boxIsVoid(box) && !boxEmpty(box)) left = std::min(left, box.xmin);
    }
    if (left < 9e9f) jobs.push_back({m, left});
  }
  // Showing goes from left to right, so jobs that are moved to the right end keep their order.
  // Hiding goes from right to left, so there is mostly no shown job further right that would have
  // to be pulled in.
  std::stable_sort(jobs.begin(), jobs.end(), [show](const Job& a, const Job& b) {
    return show ? a.left < b.left : a.left > b.left;
  });
  // A job already switched as part of an earlier job's column returns early from showOrHideJob.
  for (const Job& job : jobs) showOrHideJob(workspace, view, canvasBox, job.master, show, nullptr);
}

}  // namespace engine
