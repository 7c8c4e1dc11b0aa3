/*
 * Measures how far the sheets of each job reach on the canvas and derives overlap, visibility and
 * left-to-right order from that. collectJobSpans does the measuring, and the other functions call
 * it afresh each time, so a result they return describes the canvas only until sheets move or
 * change visibility. Both vectors are indexed directly by part number, and entries without a box
 * are filtered out with hasSpan.
 */
#include "engine/layers/job_spans.h"

#include <algorithm>
#include <utility>

#include "engine/base/engine_status.h"
#include "engine/base/tolerances.h"
#include "engine/context/workspace.h"
#include "engine/layers/layout_parts.h"
#include "engine/layers/parts_table.h"
#include "engine/sections/boxes.h"
#include "engine/sections/section_names.h"
#include "engine/sections/section_tree.h"

namespace engine {

namespace {

// The box of the "EDGE" section in part s's part section; empty without.
BoundingBox sheetEdgeBox(EngineContext* workspace, ItemTreeNode* container, int sheet) {
  ItemTreeNode* section = findPartSectionIn(workspace, container, sheet);
  if (!section) return emptyBox();
  ItemTreeNode* edge = lookupSection(workspace, section, "EDGE");
  // A sheet may have no such section, and the failed lookup must not leave its status for the
  // caller.
  engineStatus().statusCode.clear();
  return edge ? edge->box : emptyBox();
}

// An empty box starts beyond 9e9, so a smaller left edge means that at least one sheet was added.
bool hasSpan(const BoundingBox& box) { return box.xmin < 9e9f; }

}  // namespace

JobSpans collectJobSpans(EngineContext* workspace) {
  JobSpans out;
  ItemTreeNode* container = findPartsContainer(workspace);
  if (!container || workspace->partCount < 0) return out;
  const int count = std::min(workspace->partCount, kMaxPartNumber);
  // One slot more than the count lets a part number be the index; slot 0 stays empty and hidden.
  out.spans.assign(size_t(count) + 1, emptyBox());
  out.hidden.assign(size_t(count) + 1, true);
  for (int j = 1; j <= count; ++j) {
    if (getPartType(workspace, j) != kPartTypeLayout) continue;
    const int master = getPartMaster(workspace, j);
    if (master < 1 || master > count) continue;
    BoundingBox& span = out.spans[size_t(master)];
    // Every sheet of a job leads to the same master, so a span can be gathered several times. That
    // is harmless, as a repeated union of the same boxes changes nothing.
    for (int sheet : listMasterSheets(workspace, master)) {
      const BoundingBox edge = sheetEdgeBox(workspace, container, sheet);
      if (!boxIsVoid(edge)) unionBox(edge, &span);
    }
    if (const ItemTreeNode* section = findPartSectionIn(workspace, container, master))
      out.hidden[size_t(master)] = section->record && section->record->sectionClass == kHiddenPartClass;
  }
  return out;
}

bool jobSpansOverlap(EngineContext* workspace, JobSpans* spans) {
  JobSpans found = collectJobSpans(workspace);
  bool overlap = false;
  const size_t n = found.spans.size();
  for (size_t k = 0; k < n && !overlap; ++k) {
    const BoundingBox& a = found.spans[k];
    if (!hasSpan(a) || found.hidden[k]) continue;
    for (size_t l = k + 1; l < n; ++l) {
      const BoundingBox& b = found.spans[l];
      if (!hasSpan(b) || found.hidden[l]) continue;
      // Only x counts, and touching is no overlap: 0 to 100 and 100 to 200 pass, 0 to 100 and 99
      // to 200 do not.
      if (b.xmin < a.xmax && b.xmax > a.xmin) {
        overlap = true;
        break;
      }
    }
  }
  if (spans) *spans = std::move(found);
  return overlap;
}

int jobsShownState(EngineContext* workspace) {
  const JobSpans found = collectJobSpans(workspace);
  int state = 0;
  for (size_t m = 1; m < found.spans.size(); ++m) {
    if (!hasSpan(found.spans[m])) continue;
    // A canvas with both hidden and shown jobs ends at 3.
    state |= found.hidden[m] ? 1 : 2;
  }
  return state;
}

std::vector<int> listJobsByPosition(EngineContext* workspace, bool ascending, bool shownOnly) {
  const JobSpans found = collectJobSpans(workspace);
  std::vector<int> jobs;
  for (size_t m = 1; m < found.spans.size(); ++m) {
    if (!hasSpan(found.spans[m])) continue;
    if (shownOnly && !isMasterPartShown(workspace, int(m))) continue;
    jobs.push_back(int(m));
  }
  // Neighbour swaps until a pass swaps nothing: a stable order in which
  // left edges closer than the point tolerance keep their order.
  for (bool swapped = true; swapped;) {
    swapped = false;
    for (size_t i = 0; i + 1 < jobs.size(); ++i) {
      const float left = found.spans[size_t(jobs[i])].xmin;
      const float right = found.spans[size_t(jobs[i + 1])].xmin;
      // Closeness within a tolerance is not transitive (0, 0.004 and 0.008), so this test would
      // break the ordering std::sort requires. Left edges of 10.003 and 10.000 are not swapped.
      const bool swap = ascending ? left - right > kPointTolerance : right - left > kPointTolerance;
      if (swap) {
        std::swap(jobs[i], jobs[i + 1]);
        swapped = true;
      }
    }
  }
  return jobs;
}

}  // namespace engine
