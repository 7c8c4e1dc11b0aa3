#pragma once
// The gold-file check of a replayed click log: the design in a workspace is
// compared with a stored reference design, layer by layer in item-number
// order, line and arc by line and arc within a tolerance.
#include <string>
#include <vector>

#include "engine/base/segment_geom.h"

namespace engine {

struct EngineContext;

// Results of compareWithGoldFile.
inline constexpr int kGoldOpenFailed = 0;
inline constexpr int kGoldMatch = 1;
inline constexpr int kGoldMatchWithTolerance = 2;
inline constexpr int kGoldLayersDiffer = 3;
inline constexpr int kGoldItemsDiffer = 4;

// Loads the gold file (a relative name lies in the folder of the
// workspace's file) into a workspace of its own and compares the items of
// the two designs numbered from 0.99 up to 290.00, both ways: 0 when either
// design is missing, 1 when every line and arc matches within 0.005, 2 when
// within the tolerance, 3 when the layers' numbers differ, 4 when some item
// has no match within the tolerance. At most 10 differing layers and 20
// differences are examined. The flag is kept for the callers (they pass 1).
int compareWithGoldFile(EngineContext* workspace, const std::string& goldName, float tolerance, int flag);

// Compares the lines and arcs `a` with `b`: each piece longer than 0.005 of
// `a` needs a piece of `b` whose nearest point to its midpoint lies within
// the tolerance, runs parallel there, and whose ends lie within the
// tolerance of its ends. Returns the unmatched pieces of `a` (at most
// `limit`); status becomes the larger of its value and this comparison's
// (1 exact, 2 within the tolerance, 4 a difference); `differences` grows by
// the number returned.
std::vector<SegmentGeom> compareLayerItems(const std::vector<SegmentGeom>& a, const std::vector<SegmentGeom>& b,
                                           float tolerance, int limit, int& status, int& differences);

}  // namespace engine
