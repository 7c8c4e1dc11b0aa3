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

struct Face;
struct SceneDesign;

// The chains whose first item has a line type and a successor are joined
// into runs appended at the end of *chains.
void joinCreaseChains(engine::EngineContext* workspace, engine::ItemTreeNode* section,
                      const std::vector<engine::SegmentGeom>& limits, engine::Chain** chains);

// Replaces each pair of consecutive items of lengths b and c (each above
// 0.4 x (b + c)) whose shared point lies less than 0.4 and less than
// 0.07 x (b + c) off the straight line between their outer ends by that
// line, until nothing changes.
void mergeNearCollinearPairs(engine::Item* list);
// For every item of `ends`, the item of `targets` nearest its end point
// (within reach + 0.005, the foot more than `clearance` from the target's
// ends) is split at the foot: a copy follows it, the item ending and the
// copy starting there. A second target within 0.005 of the best is split
// too.
void splitItemsAtEnds(const engine::Item* ends, engine::Item* targets, float reach, float clearance);
// Each chain whose start lies within 0.02 of the end of an item of the list
// is spliced in after that item (the chain is left empty). With join, and
// an item after the splice, the joints are closed: on the chain's own ends,
// or for a closed chain 0.015 back into the item before and on into the
// item after.
void joinChainsAtGaps(engine::Chain* chains, bool join, engine::Item* list);
// A chain whose inside passes through another chain's end is split there,
// the second part a chain of its own after it. 1 when the list is not empty.
int splitChainsAtEnds(engine::Chain** chains);
// Removes items that double back over their neighbour; with 7 items or
// more three items that close on themselves, the first or third of line
// type 102 or 105, are cut out; with more than 3 items two consecutive
// items of type 105 become cuts. 1 when a closed run was cut out.
int removeSpikes(engine::Item** list);
// Chains of base line type 3 or 251 that end where two or more chains (not
// ending in a cut) meet them at an angle (|dot| below 0.8) are dropped from
// the list and their lines from the section.
void dropJunctionChains(engine::EngineContext* workspace, engine::ItemTreeNode* section, engine::Chain** chains);
// Cuts small excursions out of the list: from an item C, the last item N
// reached after more than 0.2 whose end returns within 0.035 of C's end (N
// not of line type 99), when N is the last item or the way on after N
// agrees with C's end (dot above 0.92), and the run between encloses less
// than 0.01 x its length. 1 when the list changed.
int removeListExcursions(engine::Item** list);
// removeListExcursions on every face outline of the design; an outline held
// by its outline section is numbered again there (below 299.00). 1 when an
// outline changed. Runs before the design has copies.
int removeOutlineExcursions(engine::EngineContext* workspace, SceneDesign* design);
// Removes the folds that lie wholly on another fold not shorter (its middle
// and both ends on it) between the same faces, or that lack a face; stops
// at a fold lying on another between other faces.
void removeContainedFolds(SceneDesign* design);
// A face's inside list of 500 items or more is cut into runs where an item
// does not start at the last one's end, each run's near-collinear pairs
// merged, and the joined result numbered again in its inside section.
void simplifyLongInsideList(engine::EngineContext* workspace, Face* face);

// Tidies the joints of a run: a successor shorter than 0.012 after which
// the run goes on within 0.015 is dropped and the neighbours meet at the
// middle; other gaps of 0.003 to 0.015 close at their middle; a short item
// (below 0.3) between two longer ones that continue each other (dot above
// 0.9) while it turns away (dot below 0.6) goes, the neighbours meeting at
// the middle of their facing ends.
void tidyChainJoints(engine::Item** list);

}  // namespace fold
