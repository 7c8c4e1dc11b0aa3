#pragma once
// The tests that recognise a hardware kind from the side outline of a
// hardware item without a "HARDWARE" section, and the strip-pair search
// they and the sorting of section lines use.
//
// Positions are in the outline's plane: x across the hardware, y up. Each
// test either leaves the fit alone and answers false, or stores its kind
// and the kind's grip measures in the HardwareFit and answers true. The
// pair search marks items through their line type: 11 an item taken as a
// pair's start, 12 an item taken into a pair.
#include <vector>

#include "engine/base/frame3d.h"
#include "engine/base/point2d.h"
#include "engine/base/transform2d.h"
#include "engine/geometry/item_list.h"

namespace engine {
struct Item;
}

namespace fold {

struct HardwareFit;
struct Mesh;
struct SceneDesign;

inline constexpr int kMostStripPairs = 100;

// Item lists, each held by its handle.
using ItemLists = std::vector<engine::ItemListPtr>;

// The facing pairs of a closed outline: two runs of items side by side at a
// small distance (a strip of material), each at least as long as the gap
// requires. Copies are appended to *sideA and *sideB; returns their number
// (at most 100).
int findStripPairs(engine::Item* outline, ItemLists* sideA, ItemLists* sideB);
// The item of the list facing `item` from its left at the lowest score;
// null when none overlaps it.
engine::Item* findFacingItem(engine::Item* list, const engine::Item* item);
// Keeps of the pairs only the outer one: the pair at the outline's right
// (else left) side beyond the inner edges of the vertical runs; the others
// are freed.
void pickOuterStripPair(const engine::Item* outline, const ItemLists& vertical,
                        ItemLists* sideA, ItemLists* sideB);

// Kind 4: six or more vertical runs and two level main-direction lines.
bool analyseShelfSupport(const ItemLists& vertical, const ItemLists& mainLines,
                         HardwareFit* fit);
// Kinds 3 (three or more facing pairs, mirrored about x = 0) and 17 (three
// vertical runs of about one middle height); kind 0 and false otherwise.
bool analyseClipShapes(SceneDesign* design, Mesh* mesh, engine::Item* outline,
                       const ItemLists& vertical, engine::Box3D* box,
                       engine::Frame3D* analysisFrame, HardwareFit* fit);
// Kind 15: a hook whose straight peg part ends between 0.4 and 9 from the
// first vertical run; *direction gets that run's upward direction.
bool analysePegHook(const ItemLists& vertical, const ItemLists& sideA, const ItemLists& sideB, engine::Point2D* direction, HardwareFit* fit);

// A half turn of the mesh and its design about the vertical axis through
// the middle of the box's x and y range, composed into the analysis frame;
// *mirror gets the flat mirror of x about that middle. The lists given are
// mirrored with it, and `reversed` ones (the vertical runs) also reversed,
// item order and list order.
void alignAxisFrame(SceneDesign* design, Mesh* mesh, const engine::Box3D& box, engine::Frame3D* analysisFrame,
                    engine::Transform2D* mirror, const std::vector<ItemLists*>& lists, ItemLists* reversed);

// Each item mirrored in x about c (x becomes 2c - x), direction kept.
void mirrorListX(engine::Item* list, float c);

}  // namespace fold
