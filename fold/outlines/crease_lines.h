#pragma once
// The crease elements of a design's sections and small measures of element
// lists, shared by the face finder, the fold construction and the 2D crease
// commands: line-type tests, the crease class and bend type of an element,
// the crease elements of a section and their chains, whether an element
// lies on a chain, loops made of a list, how compact a list is, and whether
// a straight segment runs inside a section.
//
// Line types: 1 is a cut; 41 to 79 are the workspace's own line types, whose
// definition gives their class (general type) and kind; the others are fixed
// (isFoldableLineType tells the ones that fold).
#include <cstdint>

#include "engine/base/engine_status.h"
#include "engine/base/item.h"
#include "engine/base/item_filter.h"
#include "engine/base/point2d.h"
#include "engine/context/cursor.h"
#include "engine/geometry/item_list.h"

namespace engine {
struct Chain;
struct EngineContext;
struct ItemTreeNode;
struct LineTypeEntry;
}  // namespace engine

namespace fold {

// Replaces the list by the elements of the closed loops found in it (gaps
// below 0.01 closed), loop after loop; open runs are freed.
void replaceWithLoops(engine::Item** list);
// 1 when an element of the list has the line type, else 0.
int32_t hasLineType(const engine::Item* list, int16_t lineType);
// The stored lengths of the list's elements of the line type, added up.
float sumLengthOfLineType(const engine::Item* list, int16_t lineType);
// For the workspace's own types (41 to 79): whether the type is defined with
// class 1 or of kind 12 or 16; any other type: whether it is 1.
int32_t isCreaseLineType(engine::EngineContext* workspace, int16_t lineType);
// Whether a line or Bézier folds (1) or not (0), with its class and its
// definition (a workspace's own type; null otherwise). Fixed types are their
// own class and fold when isFoldableLineType says so; a workspace's own type
// takes its definition's class (an undefined type counts as class 13), and
// folds when the definition's kind is 1 to 9 or its class folds. A cut (class
// 1) that does not fold counts as folding when its middle lies on one of the
// chains. Other kinds of element: 0 with class 0.
int32_t getCreaseClass(engine::EngineContext* workspace, const engine::Chain* chains,
                       const engine::Item* element, int16_t* lineClass,
                       const engine::LineTypeEntry** definition);
// The bend type of a line or Bézier (engine::getBendType): 267 to 270 for the
// bevel lines themselves (bend 1) and for the workspace's V-notch types; 0
// for everything else. The width is the V-notch type's bend width; the
// bevel lines' own widths come with the bend geometry, which this edition
// does not have (0).
int16_t getBendType(engine::EngineContext* workspace, const engine::Item* element, float* width,
                    int32_t* bend);
// The crease elements of the cursor's section that pass the filter (and the
// second filter, when given), in walk order, as copies the caller owns:
// cuts and the workspace's own types that isCreaseLineType keeps. Other
// kinds than lines and Béziers (texts, dimensions and the like, sections and
// ends aside) set *otherKinds; with a second filter the walk then ends. The
// walk reports into status: a code there ends it.
engine::ItemListPtr collectCreaseElements(engine::EngineContext* workspace, const engine::SectionCursor& section,
                                          const engine::ItemFilter* filter, const engine::ItemFilter* second,
                                          bool* otherKinds, platform::StatusWord& status);
// Whether the element's middle lies on one of the chains: one whose box
// meets the element's box (grown by 0.005) and whose nearest point to the
// middle coincides with it.
bool isElementOnChains(const engine::Chain* chains, const engine::Item* element);
// The chains of the section's crease elements: 1 when there are any and,
// with a second filter, every crease element that also passes it lies on
// them; then, when asked, the chains go to *chains (the caller frees them
// with engine::freeChainList). 0 in a 3D workspace (mode 3), and with a
// second filter when the section holds other kinds of element. Without a
// second filter the chains that *chains would get are the tear-line chains,
// which need the fold kinds of the fold variables that this edition does
// not read: asked for them, the answer is 0 with "UICSYS". The walks and
// the chaining report into the status.
int32_t findCreaseChains(engine::EngineContext* workspace, const engine::SectionCursor& section,
                         const engine::ItemFilter* filter, const engine::ItemFilter* second,
                         engine::Chain** chains, engine::EngineStatus& status);
// 0.21 x 2 x |the enclosed signed area| / the total length (0 for a list
// without length).
float compactness(const engine::Item* list);
// Whether the straight segment from a to b runs inside the section: no item
// of the section crosses it away from its ends (a crossing more than 0.012
// from both ends counts, one more than 0.004 from both ends when the two
// directions differ by a sine above 0.1; none counts at an item that ends at
// a or b), and its middle lies inside (with a tolerance below 0.005, inside
// or on the boundary).
bool isSegmentInside(const engine::ItemTreeNode* section, engine::Point2D a, engine::Point2D b,
                     float tolerance);

}  // namespace fold
