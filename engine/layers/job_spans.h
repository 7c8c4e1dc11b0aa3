#pragma once
// Where the jobs of a canvas stand: the span of each job's sheets, whether
// shown jobs overlap, the order of jobs from left to right. A job is a
// master layout part with its sheets (engine/layers/layout_parts); its span
// is the union of the "EDGE" boxes of its sheets' part sections, and it is
// hidden when the master's part section is hidden (class 99) or missing.
// Everything here reads.
#include <vector>

#include "engine/base/bounding_box.h"

namespace engine {

struct EngineContext;

struct JobSpans {
  std::vector<BoundingBox> spans;  // by part number, 0..part count; empty for non-masters
  std::vector<bool> hidden;        // by part number: the master is hidden (or not a master)
};
// The spans of the jobs; empty without a parts container.
JobSpans collectJobSpans(EngineContext* workspace);

// Fills the spans and answers whether the x ranges of two shown jobs
// overlap. False without a parts container.
bool jobSpansOverlap(EngineContext* workspace, JobSpans* spans = nullptr);

// Bit 0: some job with a span is hidden; bit 1: some job with a span is
// shown. 0 without a parts container or jobs.
int jobsShownState(EngineContext* workspace);

// The masters with a span (with shownOnly, those whose master is shown), by
// the left edge of their span, ascending or descending; left edges within
// 0.005 keep their part-number order.
std::vector<int> listJobsByPosition(EngineContext* workspace, bool ascending, bool shownOnly);

}  // namespace engine
