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
struct Item;
struct ItemTreeNode;
}  // namespace engine

namespace fold {

// The chains whose first item has a line type and a successor are joined
// into runs appended at the end of *chains.
void joinCreaseChains(engine::EngineContext* workspace, engine::ItemTreeNode* section,
                      const std::vector<engine::SegmentGeom>& limits, engine::Chain** chains);

// Replaces each pair of consecutive items of lengths b and c (each above
// 0.4 x (b + c)) whose shared point lies less than 0.4 and less than
// 0.07 x (b + c) off the straight line between their outer ends by that
// line, until nothing changes.
void mergeNearCollinearPairs(engine::Item* list);
// Tidies the joints of a run: a successor shorter than 0.012 after which
// the run goes on within 0.015 is dropped and the neighbours meet at the
// middle; other gaps of 0.003 to 0.015 close at their middle; a short item
// (below 0.3) between two longer ones that continue each other (dot above
// 0.9) while it turns away (dot below 0.6) goes, the neighbours meeting at
// the middle of their facing ends.
void tidyChainJoints(engine::Item** list);

}  // namespace fold
