#pragma once
// Small operations that the copy, insert, measure and group commands call on
// the items they handle: whether a tree holds images, the chains of
// equivalent line types joined, the external design placements met while a
// selection is measured, the layer sections of the collection trees units
// are moved into, and a recorded command's references rewritten.
//
// The copies of COPYC wrapped in numbered sections are insertListsIntoSection
// (paste_lists.h); the use counts of pictures after a copy are
// adjustImageUseCounts (engine/images/image_registry.h).
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/transform2d.h"

namespace engine {

struct EngineContext;
struct EngineView;
struct Item;
struct ItemTreeNode;
struct ItemWalk;
struct SectionItem;

// Whether the tree holds an image item, or a section that stands for one
// (class 991 or 992, or a generated section of class 1001..1999 with a count
// above 0). With skipImageSections a section whose name begins with
// "G3DIMAGE" is not searched.
bool containsImages(const ItemTreeNode* node, bool skipImageSections);

// Joins pairs of chains (item lists, the line type in the first item) of
// different but equivalent line types whose ends meet with continuing
// directions, until a pass joins nothing: the joined chain is the first,
// turned so that it ends where the second begins, with the second appended
// and the lower line type. Joined-away chains are freed and left null in
// the list. The number of joins.
int joinEquivalentChains(EngineContext* workspace, std::vector<Item*>* chains);

// A placement of an external design: its workspace and the inverse of the
// placement transform.
struct ExternalPlacement {
  EngineContext* workspace = nullptr;
  Transform2D inverse;
};
// While a walk measures a selection: the external section item is a
// placement already known when it differs from a registered placement of
// the same design by a translation, a mirror or a quarter turn (then the
// walk does not enter it, map[slot] = 0 and found its 1-based index);
// otherwise it is registered (map[slot] = the new count, found 0). slot is
// the walk's level + 1.
void registerExternalPlacement(ItemWalk* walk, const SectionItem& item, std::vector<ExternalPlacement>* placements,
                               std::vector<int>* map, int* slot, int* found);

// A recorded command text rebuilt with new texts for its references:
// prefixLength characters before the first reference (which is replaced by
// text1, or dropped when it is empty); references 2 and 3 (starting at start2
// and start3, 0 for none; refN a position inside reference N from which its
// ")" is searched) replaced by text2 and text3 when those are not empty.
// "PICKUP" followed by two equal words loses the three.
std::string rewriteReferences(std::string_view text, int prefixLength, int ref1, int start2, int ref2, int start3,
                              int ref3, std::string_view text1, std::string_view text2, std::string_view text3);

// A new section "L<k>" numbered (k + 1) x 100 in the collection root of the
// layer: the second root for class 13, the first otherwise; a missing root
// is made as "R". For class 13 an empty name takes the layer's name text.
// Null when the caller gave no place for that root.
ItemTreeNode* layerCollectionSection(EngineContext* workspace, ItemTreeNode** firstRoot, ItemTreeNode** secondRoot,
                                     std::string* layerName, int k, int layerClass);

// A copied workspace made ready for the view: its cursor and the view's
// cursors on its root, its folded-design section current, the source's undo
// history copied into it, "CUROL" 0, its saved view state applied, the
// view's queued drawing dropped and every ordinary layer shown.
void prepareWorkspaceCopy(EngineContext* source, EngineContext* copy, EngineView* view);
// The target's undo history becomes a copy of the source's groups, in the
// same order and with the source's count.
void copyUndoHistory(EngineContext* source, EngineContext* target);
// The view shows, besides what it showed, every layer whose class is not
// 11, 13 or 99.
void showOrdinaryLayers(EngineContext* workspace, EngineView* view);

}  // namespace engine
