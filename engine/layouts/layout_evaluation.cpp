/*
 * Measures what a layout part places on its sheet and raises check codes for what does not fit.
 * The evaluation first fills the job with the placed parts and their counts, then measures each
 * part once and multiplies by its count. It next runs the geometric placement check, which
 * compares clearance outlines pairwise and looks at the turn of each placement, and finally tests
 * the contents against the sheet edge. Findings travel as codes in the job, while the sums go out
 * through the pointers. The engine status is cleared along the way, so a failed lookup shows only
 * in the results.
 */
#include "engine/layouts/layout_evaluation.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/base/bounding_box.h"
#include "engine/base/engine_status.h"
#include "engine/base/tolerances.h"
#include "engine/base/item.h"
#include "engine/context/current_context.h"
#include "engine/context/workspace.h"
#include "engine/filters/range_lists.h"
#include "engine/geometry/curves.h"
#include "engine/geometry/item_list.h"
#include "engine/kernel/fill_clip.h"
#include "engine/layers/board_record.h"
#include "engine/layers/layout_parts.h"
#include "engine/layers/parts_table.h"
#include "engine/layouts/design_extents.h"
#include "engine/layouts/layout_checks.h"
#include "engine/layouts/nesting_params.h"
#include "engine/layouts/sheet_settings.h"
#include "engine/layouts/layout_placements.h"
#include "engine/sections/boxes.h"
#include "engine/sections/section_names.h"
#include "engine/sections/section_tree.h"
#include "engine/sections/section_services.h"
#include "engine/sections/tree_build.h"
#include "engine/session/engine_globals.h"
#include "engine/variables/variable_access.h"
#include "engine/variables/variable_table.h"

namespace engine {

namespace {

constexpr float kEdgeSlack = kPointTolerance;
constexpr double kTurnSlackDegrees = 0.1;
constexpr int16_t kReferenceEntry = 200;

float partGutter(EngineContext* workspace, int part) {
  SheetSettings sheet;
  getPartSheet(workspace, part, &sheet);
  engineStatus().statusCode.clear();
  return sheet.gutter;
}

// The design a placement shows hangs on its entry 2.00. Null means that the entry is absent, is
// not external or has no reference, and callers then skip the placement.
const SectionRef* placementReference(ItemTreeNode* placement) {
  ItemTreeNode* entry = findSectionNode(placement, kReferenceEntry);
  if (!entry || entry->kind != kExternalNode || !entry->record) return nullptr;
  return entry->record->ref;
}

// The rotation of the transform in degrees, in (-180, 180].
double turnDegrees(const Transform2D& t) {
  // The identity (a = 1, c = 0) gives 0, and a = 0 with c = 1 gives 90.
  double angle = std::atan2(double(t.c), double(t.a)) * 180.0 / 3.14159265358979323846;
  // atan2 answers -180 when c is a negative zero and a is negative. Adding 360 turns that into
  // 180, the value the turn check compares with.
  if (angle <= -180.0) angle += 360.0;
  return angle;
}

// The rule length of the selected part, as the costing figures measure it.
float selectedRuleLength(EngineContext* workspace) {
  // The expression is evaluated for whatever part workspace->selectedPart names, so the caller has
  // to set that field first. An expression that cannot be evaluated counts as length 0.
  const CurrentContextScope context(workspace, nullptr);
  float value = 0.0f;
  if (!evaluateNumberText("#LENRULE", &value)) value = 0.0f;
  engineStatus().statusCode.clear();
  return value;
}

}  // namespace

bool checkLayoutPlacements(EngineContext* workspace, int layoutPart, bool* overlap, bool* rotated) {
  *overlap = *rotated = false;
  if (!workspace || layoutPart < 1 || layoutPart > kMaxPartNumber) return false;
  ItemTreeNode* section = findPartSection(workspace, layoutPart);
  ItemTreeNode* layout = section ? lookupSection(workspace, section, "LAYOUT") : nullptr;
  if (!layout) return false;
  std::vector<ItemTreeNode*> placements = listPlacementSections(layout);
  // The pair test below grows with the square of the number of placements, so the list is cut at a
  // fixed maximum; placements beyond it are not checked for overlap or turn.
  if (placements.size() > size_t(kMaxListedPlacements)) placements.resize(size_t(kMaxListedPlacements));
  if (placements.empty()) return false;
  std::vector<Item*> outlines;
  refreshPlacementOutlineBoxes(workspace, placements, outlines, nullptr);
  // Each outline is offset by half the gutter less 0.1. With a gutter of 5 that is (5 - 0.2) * 0.5
  // = 2.4 per side, which leaves 0.2 of play between neighbours set exactly one gutter apart. A
  // gutter of 0 would give -0.1 and is held at -0.02.
  const float d = std::max((partGutter(workspace, layoutPart) - 0.2f) * 0.5f, -0.02f);
  std::vector<ItemTreeNode*> trees(outlines.size(), nullptr);
  for (size_t i = 0; i < outlines.size(); ++i) {
    if (!outlines[i]) continue;
    Item* kept = placementClearanceOutline(outlines[i], d);
    // The slot is cleared because the outline was handed to the call above. The offset list is
    // freed once its tree is built, as the pair test reads only the trees.
    outlines[i] = nullptr;
    buildItemTree(&kept, 100, &trees[i]);
    freeItemList(&kept);
  }
  // Each pair is tested once, and one hit settles the answer. The break leaves only the inner
  // loop, so the outer condition has to look at the flag as well.
  for (size_t j = 0; j < trees.size() && !*overlap; ++j) {
    if (!trees[j]) continue;
    for (size_t k = j + 1; k < trees.size(); ++k) {
      if (trees[k] && itemTreesIntersect(trees[j], trees[k])) {
        *overlap = true;
        break;
      }
    }
  }
  for (ItemTreeNode*& tree : trees) freeItemTree(&tree);
  if (engineGlobals().grainHighlight != 0) {
    for (ItemTreeNode* placement : placements) {
      const SectionRef* ref = placementReference(placement);
      if (!ref) continue;
      const double angle = turnDegrees(ref->placement);
      // Both comparisons must fail for a placement to count as turned: 90 is 90 away from 0 and
      // from 180 and is reported, while 180 passes the second test and is not.
      if (std::fabs(angle) > kTurnSlackDegrees && std::fabs(angle - 180.0) > kTurnSlackDegrees) {
        *rotated = true;
        break;
      }
    }
  }
  engineStatus().statusCode.clear();
  return true;
}

// The job is not emptied here, so it should come in fresh: parts it already lists would be
// measured and summed too.
bool evaluateLayoutPart(CLayoutJobInfo& job, EngineContext* workspace, int n, float* usedArea,
                        float* outlineLength, float* ruleLength, float* contentsWidth, float* contentsHeight) {
  *usedArea = *outlineLength = *ruleLength = *contentsWidth = *contentsHeight = 0.0f;
  // With this off, each placement counts 1, so the sums describe a single sheet. A part placed 4
  // times on a layout with 500 copies counts 4, not 2000.
  job.countSheetCopies = false;
  job.layoutPart = n;
  if (!workspace || n <= 0) return false;
  const CurrentContextScope context(workspace, nullptr);
  CNestingParams params;
  if (!readPartNestingParams(params, workspace, getPartMaster(workspace, n))) return false;
  if (!addLayoutToJob(job, workspace, n)) return false;
  BoardRecord board;
  getPartBoard(workspace, n, &board);
  const float unitScale = workspaceUnitScale(workspace->variables.store);
  for (int p : job.parts) {
    // The rule length depends on the selected part, so the selection is switched for the
    // measurement and put back before anything else runs. Do not add an early exit between the two
    // assignments.
    const int16_t saved = workspace->selectedPart;
    workspace->selectedPart = static_cast<int16_t>(p);
    float area = 0.0f, netArea = 0.0f;
    Item* loops = nullptr;
    const bool measured = partAreaAndLength(workspace, p, &area, &netArea, &loops);
    const float length = loops ? itemListLength(loops) : 0.0f;
    // The loops belong to this function and are needed only for their length.
    freeItemList(&loops);
    const float rule = selectedRuleLength(workspace);
    workspace->selectedPart = saved;
    engineStatus().statusCode.clear();
    const float count = static_cast<float>(job.placementCounts[p]);
    if (measured) {
      *usedArea += count * area;
      *outlineLength += count * length;
      *ruleLength += count * rule * unitScale;
    } else {
      // The code is filed under the layout n rather than part p, so several parts that cannot be
      // measured leave one message.
      addJobMessage(job, 10, n);
    }
    BoardRecord placed;
    getPartBoard(workspace, p, &placed);
    // The layout's own board is the reference: a part whose board differs in description or code
    // is reported under its own number.
    if (placed.description != board.description || placed.code != board.code) addJobMessage(job, 14, p);
    if (getPartType(workspace, p) == kPartTypeDesign3D) addJobMessage(job, 17, p);
  }
  bool overlap = false, rotated = false;
  if (checkLayoutPlacements(workspace, n, &overlap, &rotated)) {
    if (overlap) addJobMessage(job, 15, n);
    if (rotated) addJobMessage(job, 16, n);
  }
  // This needs job.parts, which addLayoutToJob filled above.
  setRequiredQuantities(job, workspace, params.jobQuantity);
  ItemTreeNode* section = findPartSection(workspace, n);
  if (section && !job.parts.empty()) {
    ItemTreeNode* edgeSection = lookupSection(workspace, section, "EDGE");
    const BoundingBox edge = edgeSection ? edgeSection->box : emptyBox();
    // Contents that cannot be measured stay a zero box at the origin, and that box is what the
    // edge test then sees.
    BoundingBox contents{0.0f, 0.0f, 0.0f, 0.0f};
    float width = 0.0f, height = 0.0f;
    BoundingBox found;
    if (workspace->partCount > 0 && layoutBox(workspace, n, width, height, &found)) {
      contents = found;
      *contentsWidth = width;
      *contentsHeight = height;
    }
    // Going past one side by more than the point tolerance is enough. Code 9 is stored without a
    // part number, hence the 0.
    if (contents.xmax > edge.xmax + kEdgeSlack || edge.xmin - kEdgeSlack > contents.xmin ||
        contents.ymax > edge.ymax + kEdgeSlack || edge.ymin - kEdgeSlack > contents.ymin)
      addJobMessage(job, 9, 0);
  }
  engineStatus().statusCode.clear();
  return true;
}

int showAllLayoutChecks(EngineContext* workspace, EngineView* view) {
  if (!workspace) return 0;
  for (int part : listContainerParts(workspace)) showLayoutChecks(workspace, view, part);
  return 0;
}

}  // namespace engine
