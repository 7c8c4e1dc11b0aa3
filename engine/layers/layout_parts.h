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
#include <string>
#include <vector>

#include "engine/base/bounding_box.h"
#include "engine/base/point2d.h"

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

// The part number of job k (from 1): jobs are the undeleted layout parts
// that are their own master, in part order; 0 when there are fewer.
int findMasterPart(EngineContext* workspace, int k);
// The number of jobs.
int countMasterParts(EngineContext* workspace);
// For part n with a master: the master's job number and n's 1-based place
// in the master's sheet list (0 when not in it). False, both 0, when n has
// no master or the master is no job.
bool locatePartInJob(EngineContext* workspace, int n, int* jobIndex, int* sheetPosition);
// The layout name ("STDR.P<m>.LNAME$") of part n's master; empty when none.
std::string getJobLayoutName(EngineContext* workspace, int n);
// The live numbers of the sheets of the master with the live number, in
// sheet order; empty when that part's "NSHEET" is 0.
std::vector<int> listSheetLiveNumbers(EngineContext* workspace, int liveNumber);
// With at least two sheets in n's job: each sheet's entry 1.00 lower left
// corner in corners (sheet order); whether the last sheet's lies within
// 0.02 in x of the first's. False when a sheet lacks its section or entry.
bool sheetsAlignedAtFirstItem(EngineContext* workspace, int n, std::vector<Point2D>* corners);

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
// The box of n's "EDGE" section. The box starts as the box of the part's
// size section (void when none) and stays so without a part section or "EDGE" (result 0);
// else it is the "EDGE" box: 2 when its x range is not empty and the part
// is hidden, 1 when not empty and shown, 0 when empty.
int getPartEdgeBox(EngineContext* workspace, int part, BoundingBox* box);
// j for a section named "N<i>P<j>" with j > 0; else 0.
int placementPartNumber(const ItemTreeNode* section);
// The placement sections directly under a "LAYOUT" section, in item-number
// order, up to 300.00.
std::vector<ItemTreeNode*> listPlacementSections(ItemTreeNode* layout);
// The same, at most max of them; sorted, in rows from the bottom up, each
// row left to right (a row: the lowest-topped box left and every box whose
// bottom lies at most 0.005 above that box's middle).
std::vector<ItemTreeNode*> listPlacementSections(ItemTreeNode* layout, bool sorted, size_t max);
// The union of the sections directly under the root entry with the item
// number (hundredths), leaving out those of class 99; empty when the entry
// does not exist.
BoundingBox visibleLayerSectionsBox(EngineContext* workspace, int16_t entryNumber);
// Whether v is among the first count values.
bool containsNumber(const int16_t* values, int count, int16_t v);
// Whether a section named `name` stands anywhere below the section (not
// looking into external sections).
bool holdsSectionNamed(ItemTreeNode* section, const char* name);
// Whether a layer section (":O<k>", 1..the layer count) that is not empty and
// has class 5 holds, at any depth, a section "INPLACEREP".
bool layerHoldsInPlaceReplacement(EngineContext* workspace);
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
// With `considered`, only the layout parts in it are measured (and listed),
// and a sheet part no longer asks for a shift of at least 0.
LayoutClearance layoutPartsClearance(EngineContext* workspace, const BoundingBox* box, bool shownAlso,
                                     const std::vector<int>* considered = nullptr);
// Keeps sections for undo around layout moves: open starts the undo group,
// keep records a section (an entry of its parent) before or after a change.
struct SectionUndoRecorder {
  void (*open)(EngineContext* workspace);
  void (*keep)(EngineContext* workspace, ItemTreeNode* section, bool before);
};

// False for a part deleted or above the part count; true for a part that is
// no layout part; a layout part only when its "EDGE" box is valid and the
// part is shown.
bool isPartUsable(EngineContext* workspace, int part);

// Moves the layout parts (their part sections and layer sections) sideways
// by the clearance shift when they already lie right of the designs and the
// shift is above 0.005 (with a box) or its size is (without); translated
// tells whether they moved. With a recorder each part section is kept before
// and after and each layer section after. 0 without a parts container, else
// 1.
int moveLayoutPartsClear(EngineContext* workspace, const BoundingBox* box, bool includeHidden,
                         const SectionUndoRecorder* recorder = nullptr, bool* translated = nullptr);
// Moves a section and everything below it by (dx, dy): items, external
// placements and boxes; the boxes above it are brought up to date.
void translateSection(ItemTreeNode* section, float dx, float dy);

}  // namespace engine
