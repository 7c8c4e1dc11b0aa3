#pragma once
// Layout parts of a canvas: parts of type 4, each a sheet with other parts
// placed on it, kept as sections of the workspace.
//
// The parts container is the first section of class 98 directly under the
// root numbered 1.00..289.99. Each part n has there a part section "P<n>"
// (class 99: hidden, below 99: shown); a layout part's part section holds
// "EDGE" (the sheet's edge) and "LAYOUT" (item 2.00), whose sections
// "N<i>P<j>" are the placements: placement i of part j, with at item 2.00
// the external reference that places part j on the sheet.
//
// Jobs: a master part m ("STDR.P<m>.NSHEET" non-zero) and its sheet parts
// s ("STDR.P<s>.MASTER" = m).
//
// Everything here reads, except moveLayoutPartsClear. A null workspace, no
// parts or a part number below 1 gives 0, false or an empty list, with no
// status.
#include <cstdint>
#include <vector>

#include "engine/base/bounding_box.h"

namespace engine {

struct EngineContext;
struct ItemTreeNode;

inline constexpr int16_t kPartsContainerClass = 98;
inline constexpr int16_t kHiddenPartClass = 99;
// The most sheets a job lists (the master and 19 sheet parts).
inline constexpr int kMaxJobSheets = 20;

// ---- masters and sheets ----

// "STDR.P<n>.MASTER" when non-zero; else n when its "STDR.P<n>.NSHEET" is
// non-zero; else 0.
int32_t getPartMaster(EngineContext* workspace, int32_t part);
// The sheets of master m: m itself, then every undeleted part s whose
// "STDR.P<s>.MASTER" is above 0 and whose whole part is m; at most
// kMaxJobSheets.
std::vector<int> listMasterSheets(EngineContext* workspace, int master);

// ---- sections ----

ItemTreeNode* findPartsContainer(EngineContext* workspace);
// The section "P<n>" directly under the container.
ItemTreeNode* findPartSectionIn(EngineContext* workspace, ItemTreeNode* container, int part);
// The part section of n in the parts container, null when there is none.
ItemTreeNode* findPartSection(EngineContext* workspace, int part);
// The sections directly under a section, in item-number order (leaves are
// left out).
std::vector<ItemTreeNode*> childSections(ItemTreeNode* section);
// The parts whose part sections stand in the container, in item-number
// order: a section whose name, from its second character, starts with the
// number p > 0 of an undeleted part.
std::vector<int> listContainerParts(EngineContext* workspace);
// The part section of n's master exists and is shown (class below 99).
bool isMasterPartShown(EngineContext* workspace, int part);
// Part n's part section exists and its class is 99.
bool isPartHidden(EngineContext* workspace, int part);
// The box of n's "EDGE" section. The box starts as the part's cached box
// (void when none) and stays so without a part section or "EDGE" (result 0);
// else it is the "EDGE" box: 2 when its x range is not empty and the part
// is hidden, 1 when not empty and shown, 0 when empty.
int getPartEdgeBox(EngineContext* workspace, int part, BoundingBox* box);
// j for a section named "N<i>P<j>" with j > 0; else 0.
int placementPartNumber(const ItemTreeNode* section);
// The placement sections directly under a "LAYOUT" section, in item-number
// order, up to 300.00.
std::vector<ItemTreeNode*> listPlacementSections(ItemTreeNode* layout);
// The layer sections of n that count for it: "P<n>" under the layers
// ":O<j>" (not of class 98), not empty, for a layout part; for a part of
// type 1, 5 or 7 only those holding an in-place replacement "INPLACEREP".
std::vector<ItemTreeNode*> listPartLayerSections(EngineContext* workspace, int part);
// The number of undeleted layout parts; written to "STDR.NSHEET" when the
// canvas has parts.
int countLayoutParts(EngineContext* workspace);

// ---- keeping layout parts clear of the designs ----

// The shift in x that the shown layout parts need to stand the canvas gutter
// ("STDR.GUTX", default 30; "STDR.GUTY" default 40 for the rows) to the right
// of the design parts (types 0, 1, 5, 7), or of the box when one is given;
// the considered layout parts in `parts`, and whether the layouts lie to the
// right of the designs already.
struct LayoutClearance {
  std::vector<int> parts;
  float shift = -1e10f;
  bool rightOfDesigns = true;
};
LayoutClearance layoutPartsClearance(EngineContext* workspace, const BoundingBox* box, bool shownAlso);
// Moves the layout parts (their part sections and layer sections) sideways
// by the clearance shift when they already lie right of the designs and the
// shift is above 0.005 (with a box) or its size is (without). 0 without a
// parts container, else 1.
int moveLayoutPartsClear(EngineContext* workspace, const BoundingBox* box, bool includeHidden);
// Moves a section and everything below it by (dx, dy): items, external
// placements and boxes; the boxes above it are brought up to date.
void translateSection(ItemTreeNode* section, float dx, float dy);

}  // namespace engine
