/*
 * Reads, normalises and writes a canvas's nesting settings, tests whether its construction lines
 * need converting, and reports on or switches the layout jobs and their sheets. The entries turn
 * away a null workspace and do their work inside callLockedEntry. Variables are read through
 * helpers that blank the engine's status code afterwards, so an undefined variable is an ordinary
 * answer and leaves no error behind. The conversion test walks the section tree once and gathers
 * two flags that decide the result. The layout entries move between ordinals, part numbers and
 * master parts, so check which of them a parameter holds before passing it on.
 */
#include "frontend/canvas_settings_entries.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/base/engine_status.h"
#include "engine/base/item.h"
#include "engine/base/tolerances.h"
#include "engine/context/workspace.h"
#include "engine/layers/job_visibility.h"
#include "engine/layers/job_spans.h"
#include "engine/layers/layout_parts.h"
#include "engine/layers/part_boxes.h"
#include "engine/layers/parts_table.h"
#include "engine/sections/section_names.h"
#include "engine/sections/section_tree.h"
#include "engine/variables/variable_access.h"
#include "frontend/entry_forms.h"

namespace engine {

namespace {

// The census accepts this construction-line type everywhere, inside part sections and outside
// them.
constexpr int kOldReferenceType = 31;
// Accepted outside part sections only; inside one it counts like the remaining types.
constexpr int kPartReferenceType = 35;

VariableWorkspace* storeOf(EngineContext* workspace) { return &workspace->variables.store; }

// Tells whether the name can be read as a number. The value itself is dropped, so a stored 0 still
// counts as defined.
bool defined(EngineContext* workspace, const char* name) {
  float value = 0.0f;
  const bool found =
      getNumberVariable(storeOf(workspace), engine::engineStatus().statusCode, name, value) == 1;
  engineStatus().statusCode.clear();
  return found;
}

bool readInto(EngineContext* workspace, const char* name, float& value) {
  const bool found =
      getNumberVariable(storeOf(workspace), engine::engineStatus().statusCode, name, value) == 1;
  engineStatus().statusCode.clear();
  return found;
}

// Reads into a local first, so a missing variable leaves the caller's value untouched. This is how
// a record's defaults survive a partly defined group.
void readWhole(EngineContext* workspace, const char* name, int32_t& value) {
  float number = 0.0f;
  if (readInto(workspace, name, number)) value = static_cast<int32_t>(std::lround(number));
}

void writeNumber(EngineContext* workspace, const std::string& name, float value) {
  // The cut keeps the dot, which marks a group: in "STDR.VLOTO.JBQ" the dots at 4 and 10 give
  // "STDR." and "STDR.VLOTO.".
  for (size_t dot = name.find('.'); dot != std::string::npos; dot = name.find('.', dot + 1))
    defineVariable(storeOf(workspace), engine::engineStatus().statusCode, name.substr(0, dot + 1));
  defineVariable(storeOf(workspace), engine::engineStatus().statusCode, name);
  setNumberVariable(storeOf(workspace), engine::engineStatus().statusCode, name, value);
  engineStatus().statusCode.clear();
}

std::string nodeName(const ItemTreeNode* node) {
  if (!node || !node->record) return {};
  std::string name(node->record->name.data(), node->record->name.size());
  // Cuts the blanks that pad the record's name, so "P3  " becomes "P3". A name of blanks alone
  // finds no last character and is erased whole.
  const size_t end = name.find_last_not_of(' ');
  name.erase(end == std::string::npos ? 0 : end + 1);
  return name;
}

// The part number a section named "P<n>" stands for, 0 for other names.
int partOfSectionName(const std::string& name, int partCount) {
  if (name.size() < 2 || (name[0] != 'P' && name[0] != 'p')) return 0;
  // Without this check atoi would read "P3A" as part 3. With 20 parts "P12" gives 12, while "P",
  // "P0", "P3A" and "P21" give 0.
  for (size_t i = 1; i < name.size(); ++i)
    if (name[i] < '0' || name[i] > '9') return 0;
  const int part = std::atoi(name.c_str() + 1);
  return part >= 1 && part <= partCount ? part : 0;
}

// The flags are only ever switched from false to true, so one census can be shared by the whole
// recursion and the order of the walk does not matter.
struct ReferenceCensus {
  bool oldInsidePart = false;
  bool oldOutsidePart = false;
};

void takeCensus(const ItemTreeNode* section, bool insidePart, int partCount, ReferenceCensus& census) {
  forEachEntry(section, [&](const SectionEntry& entry) {
    if (entry.item) {
      if (entry.item->kind != ItemKind::Con) return;
      const int type = entry.item->typeCode;
      // Type 31 sets neither flag. Type 35 sets the first flag inside a part and nothing outside;
      // a type such as 30 sets the flag of whichever side it lies on.
      if (insidePart && type != kOldReferenceType) census.oldInsidePart = true;
      if (!insidePart && type != kOldReferenceType && type != kPartReferenceType) census.oldOutsidePart = true;
      return;
    }
    // External nodes are left out together with everything below them.
    if (entry.section->kind == kExternalNode) return;
    // Being inside is inherited: once a "P<n>" section is entered, its deeper sections count as
    // inside whatever their names.
    const bool inside = insidePart || partOfSectionName(nodeName(entry.section), partCount) > 0;
    takeCensus(entry.section, inside, partCount, census);
  });
}

}  // namespace

bool engineCanvasHasPartSpacing(EngineContext* workspace) {
  if (workspace == nullptr) return false;
  // A gutter of 0 counts as present here, a difference engineGetGutters cannot show because it
  // answers 0 for an undefined variable as well.
  return callLockedEntry(workspace, [&] { return defined(workspace, "STDR.GUTX"); });
}

bool engineCanvasHasSheet(EngineContext* workspace) {
  if (workspace == nullptr) return false;
  return callLockedEntry(workspace, [&] { return defined(workspace, "STDR.SSIZEX"); });
}

bool engineReadCanvasNesting(EngineContext* workspace, CanvasNesting* nesting) {
  if (workspace == nullptr || nesting == nullptr) return false;
  return callLockedEntry(workspace, [&] {
    // Presence rests on this one variable. The other members are read even when it is missing, so
    // a false answer can still come with changed values.
    const bool present = defined(workspace, "STDR.VLOTO.ROTYP");
    readWhole(workspace, "STDR.VLOTO.ROTYP", nesting->rotation);
    readWhole(workspace, "STDR.VLOTO.FITYP", nesting->fillDirection);
    readWhole(workspace, "STDR.VLOTO.PRTYP", nesting->searchTime);
    readWhole(workspace, "STDR.VLOTO.STRAT", nesting->strategy);
    float flag = 0.0f;
    // The condition covers the whole "or": an absent flag gives 1, a stored 0.003 lies below the
    // tolerance of 0.005 and gives 0, and so does a negative value.
    nesting->nest = !readInto(workspace, "STDR.VLOT", flag) || flag > kPointTolerance ? 1 : 0;
    float quantity = 0.0f;
    // Unlike the four whole numbers above, an absent quantity overwrites the record's value, with
    // 1.
    nesting->jobQuantity = readInto(workspace, "STDR.VLOTO.JBQ", quantity) ? quantity : 1.0f;
    return present;
  });
}

CanvasNesting normalisedCanvasNesting(const CanvasNesting& nesting) {
  CanvasNesting out = nesting;
  out.rotation = std::abs(nesting.rotation);
  // The sign goes before the test for 2, so -2 also ends up as 3.
  out.fillDirection = std::abs(nesting.fillDirection);
  if (out.fillDirection == 2) out.fillDirection = 3;
  // 9 and negative times become 0, 10 to 100 stay as they are, and 150 becomes 100.
  if (out.searchTime < 10) out.searchTime = 0;
  if (out.searchTime > 100) out.searchTime = 100;
  // 0.4 becomes 1, -0.4 becomes -1 and 2.5 stays. signbit is used rather than a comparison with 0,
  // so a negative zero gives -1.
  if (std::fabs(out.jobQuantity) < 1.0f) out.jobQuantity = std::signbit(out.jobQuantity) ? -1.0f : 1.0f;
  out.nest = nesting.nest != 0 ? 1 : 0;
  return out;
}

void engineWriteCanvasNesting(EngineContext* workspace, const CanvasNesting& nesting) {
  if (workspace == nullptr) return;
  const CanvasNesting stored = normalisedCanvasNesting(nesting);
  callLockedEntry(workspace, [&] {
    writeNumber(workspace, "STDR.VLOTO.ROTYP", static_cast<float>(stored.rotation));
    writeNumber(workspace, "STDR.VLOTO.FITYP", static_cast<float>(stored.fillDirection));
    writeNumber(workspace, "STDR.VLOTO.PRTYP", static_cast<float>(stored.searchTime));
    writeNumber(workspace, "STDR.VLOTO.STRAT", static_cast<float>(stored.strategy));
    writeNumber(workspace, "STDR.VLOTO.JBQ", stored.jobQuantity);
    writeNumber(workspace, "STDR.VLOT", static_cast<float>(stored.nest));
    return 0;
  });
}

bool engineNeedsPartReferenceUpgrade(EngineContext* workspace) {
  if (workspace == nullptr) return false;
  return callLockedEntry(workspace, [&] {
    int current = 0;
    const int parts = readPartCount(workspace, current);
    if (parts <= 0 || workspace->root == nullptr) return false;
    ReferenceCensus census;
    takeCensus(workspace->root, false, parts, census);
    // One line inside a part with a type other than 31 rules the conversion out. Type 30 outside
    // with nothing but 31 inside gives true; add a type 35 line inside a part and the answer is
    // false.
    return !census.oldInsidePart && census.oldOutsidePart;
  });
}

namespace {

// The undeleted layout parts that have a box.
std::vector<int> layoutPartsWithBox(EngineContext* workspace) {
  std::vector<int> parts;
  int current = 0;
  const int count = readPartCount(workspace, current);
  for (int part = 1; part <= count && part <= kMaxPartNumber; ++part) {
    if (!isPartLive(workspace, part) || getPartType(workspace, part) != kPartTypeLayout) continue;
    // A void box alone does not drop a part: it is skipped only when it has no section either.
    if (boxIsVoid(partBox(workspace, part)) && !findPartSection(workspace, part)) continue;
    parts.push_back(part);
  }
  return parts;
}

}  // namespace

int32_t engineLayoutSheetParts(EngineContext* workspace, int32_t ordinal, std::vector<int32_t>* ordinals) {
  if (ordinals != nullptr) ordinals->clear();
  if (workspace == nullptr || ordinal <= 0) return 0;
  return callLockedEntry(workspace, [&] {
    const int part = partNumberOfLiveIndex(workspace, ordinal);
    float sheets = 0.0f;
    const std::string name = "STDR.P" + std::to_string(part) + ".NSHEET";
    ItemTreeNode* container = nullptr;
    // The order of the tests matters: the variable is read only for a real part, and the container
    // is looked up only when the sheet count rounds to something other than 0. A count of 0.4 is
    // treated as no sheets.
    if (part > 0 && readInto(workspace, name.c_str(), sheets) && std::lround(sheets) != 0)
      container = findPartsContainer(workspace);
    // Typed as int32_t because the returns of a lambda without a stated type must agree, and the
    // last one returns int32_t.
    if (container == nullptr) return int32_t{0};
    std::vector<int32_t> placed;
    for (int sheet : listMasterSheets(workspace, part)) {
      ItemTreeNode* section = findPartSectionIn(workspace, container, sheet);
      ItemTreeNode* layout = section ? lookupSection(workspace, section, "LAYOUT") : nullptr;
      // A sheet without a section or a "LAYOUT" below it is passed over; the remaining sheets
      // still count.
      if (layout == nullptr) continue;
      for (const ItemTreeNode* placement : listPlacementSections(layout)) {
        const int live = liveIndexOfPart(workspace, placementPartNumber(placement));
        // Placements without a live ordinal are dropped and repeats keep their first position:
        // ordinals 4, 2, 4 give 4, 2.
        if (live > 0 && std::find(placed.begin(), placed.end(), live) == placed.end()) placed.push_back(live);
      }
    }
    if (ordinals != nullptr) *ordinals = placed;
    return static_cast<int32_t>(placed.size());
  });
}

bool engineLayoutShown(EngineContext* workspace, int32_t ordinal) {
  if (workspace == nullptr || ordinal <= 0) return false;
  return callLockedEntry(workspace,
                         [&] { return isMasterPartShown(workspace, partNumberOfLiveIndex(workspace, ordinal)); });
}

// Takes a part number, not an ordinal, so it goes to the lookup without conversion.
int32_t enginePartViewCount(EngineContext* workspace, int32_t partNumber) {
  if (workspace == nullptr || partNumber <= 0) return 0;
  return callLockedEntry(workspace, [&] { return static_cast<int32_t>(getPartV3D(workspace, partNumber)); });
}

int32_t engineSyncPartsCache(EngineContext* workspace) {
  if (workspace == nullptr) return 0;
  return callLockedEntry(workspace, [&] {
    int current = 0;
    // The count is held between 0 and kMaxPartNumber before it is cached, whatever the stored
    // variable says.
    const int count = std::min(readPartCount(workspace, current), kMaxPartNumber);
    workspace->partCount = std::max(count, 0);
    refreshPartBoxes(workspace, nullptr, 1);
    return static_cast<int32_t>(workspace->partCount);
  });
}

// The live index is not range-checked here, because -1 is a valid request for the canvas-wide
// options.
bool engineGetJobNestingParams(EngineContext* workspace, int32_t liveIndex, NestingOptions* options) {
  if (workspace == nullptr || options == nullptr) return false;
  return callLockedEntry(workspace, [&] { return getNestingParams(workspace, liveIndex, *options); });
}

bool engineSetJobNestingParams(EngineContext* workspace, int32_t liveIndex, const NestingOptions& options) {
  if (workspace == nullptr) return false;
  return callLockedEntry(workspace, [&] { return setNestingParams(workspace, liveIndex, options); });
}

int32_t engineLayoutSummary(EngineContext* workspace) {
  if (workspace == nullptr) return 0;
  return callLockedEntry(workspace, [&] { return static_cast<int32_t>(jobsShownState(workspace)); });
}

int32_t engineShowLayouts(EngineContext* workspace, EngineView* view, bool show) {
  if (workspace == nullptr) return 0;
  return callLockedEntry(workspace, [&] {
    int32_t changed = 0;
    // Counted before the switch below, since afterwards the parts would already have their new
    // state. A part counts when it is hidden and should show, or shown and should hide, and only
    // if it is its own master, so a job with several sheets counts once.
    for (int part : layoutPartsWithBox(workspace))
      if (isPartHidden(workspace, part) == show && getPartMaster(workspace, part) == part) ++changed;
    showOrHideAllJobs(workspace, view, nullptr, show);
    return changed;
  });
}

}  // namespace engine
