#pragma once
// Repairs of the chains the fold model builds from a flat design.
//
// joinCreaseChains joins crease chains that continue each other (one's
// first item starting where another's ends, turning by less than the
// cosine 0.95) into runs, as long as no cut line of the section comes
// within 4 of the joint and the joint does not cross a limit segment. A
// run of more than 100 chains is cut where a limit segment crosses the way
// from one chain's middle to the next; a piece still longer keeps only
// the first item of each chain, followed by a perforation copy of it.
#include <vector>

#include "engine/base/segment_geom.h"

namespace engine {
struct Chain;
struct EngineContext;
struct ItemTreeNode;
}  // namespace engine

namespace fold {

// The chains whose first item has a line type and a successor are joined
// into runs appended at the end of *chains.
void joinCreaseChains(engine::EngineContext* workspace, engine::ItemTreeNode* section,
                      const std::vector<engine::SegmentGeom>& limits, engine::Chain** chains);

}  // namespace fold
