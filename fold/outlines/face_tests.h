#pragma once
// Small decisions that face finding, fold building and the curved-face code
// ask of a fold, a path or an outline: whether a fold's ends must be
// trimmed, whether a straight path is blocked by items, whether a run of cut
// lines is straight, whether a fold is an edge fold of a bend line, and
// whether an outline is the same face as a face's outline. Design units;
// points coincide within 0.005.
#include <cstdint>
#include <string>

#include "engine/base/bounding_box.h"
#include "engine/base/item.h"
#include "engine/base/point2d.h"

namespace fold {

struct Face;
struct Fold;
struct SceneDesign;

}  // namespace fold

namespace engine {
struct EngineContext;
struct FontMetrics;
struct ItemTreeNode;
struct TextItem;
}  // namespace engine

namespace fold {

// Answers of trimFoldEnds.
inline constexpr int32_t kTrimKept = 0;       // nothing to trim, or trimmed by less than 0.005
inline constexpr int32_t kTrimTooCurved = 1;  // the fold turns too much to be trimmed
inline constexpr int32_t kTrimShortened = 2;  // its ends moved in

// A curved fold (kind 2) gives kTrimKept. A fold whose elements are more
// than 1 / 0.65 times as long as its ends are apart, that turns between
// elements (tangent dot below 0.6), that holds an arc of radius below 20
// sweeping more than 30 degrees, or that has no element running along its
// line (both end tangents with an absolute dot above 0.573) is too curved.
// Otherwise the elements before the first and after the last element along
// the line are dropped and the fold's ends, middle and direction are taken
// from the rest (the direction keeps its sense); unless its kind is 4, a
// rest longer than 1.0001 x its chord + 0.02 makes it a curved fold.
// kTrimShortened when the ends came more than 0.005 closer.
int32_t trimFoldEnds(Fold* fold);

// The segment from the record's first point (second for end 1) to the point
// is blocked when an item of the list at least 0.005 long crosses it more
// than 0.005 before the point; a segment shorter than 0.005 never is.
bool segmentBlockedByItems(engine::Point2D first, engine::Point2D second, int end, engine::Point2D point,
                           const engine::Item* items);

// The fold is an edge fold (kind 5) whose first element is a bend line 101.
bool isKind5Type101Fold(const Fold* fold);

// Whether the section holds the item the other way round: of the section's
// items inside the item's box (grown by 0.005), each line or curve of the
// item's line type whose midpoint lies within 0.005 of the item decides,
// the last one found: true when its start is nearer to the item's end than
// to its start. False when none does.
bool sectionItemRunsReversed(const engine::ItemTreeNode* section, const engine::Item* item);

// Whether the list is the same face as the face's outline: the boxes agree
// within 0.5 on each side; when their length-weighted centres lie 1.0 or
// more apart one list must lie on the other (every start within 0.025); and
// the list's signed area is between 0.25 and 4 times the outline's
// (exclusive).
bool isSameFaceOutline(const Face* face, const engine::Item* list, const engine::BoundingBox& box);

// Whether every element start of list a lies within 0.025 of list b (an
// empty a does).
bool listLiesOnList(const engine::Item* a, const engine::Item* b);

// Brings two loops to the form in which outlines are compared: in each,
// elements shorter than 0.005 go, an element run straight back over by
// its neighbour (round the end of the loop too) goes with that neighbour,
// as often as it comes, and continuing elements are merged (0.005); each
// loop then runs counterclockwise.
void normaliseLoopList(engine::Item** first, engine::Item** second);

// The fold's ends, middle and direction taken from its elements: the ends
// are the first element's start and the last element's end, in the sense
// the fold had (they swap when the elements run against its direction).
void orientFoldAxis(Fold* fold);

// A fold whose elements are longer than its chord x 1.0001 + 0.02 becomes
// a curved fold (kind 2); otherwise it is left as it is.
void reclassifyFoldCurve(Fold* fold);

// A region of a set: its closed outline and the item tree built over it.
struct FaceRegion {
  const engine::Item* items = nullptr;
  const engine::ItemTreeNode* tree = nullptr;
};
struct FaceRegionSet {
  int32_t count = 0;
  const FaceRegion* regions = nullptr;
};

// Whether the segment from a to b belongs to the region of the set: always
// when the set has one region; when its middle lies inside the region or on
// its outline (within 0.005); never when the middle lies inside another
// region of the set; otherwise when more than 0.5 of it lies inside.
bool segmentInsideRegion(const FaceRegionSet& set, const FaceRegion& region, engine::Point2D a,
                         engine::Point2D b);

// The text style a face's printed text is made in.
struct FaceTextStyle {
  int16_t typeCode = 0;       // the font number
  bool sourceMarked = false;  // justification 8 instead of 6 (bottom left)
  float size = 0.0f;
  float widthScale = 0.0f;
  float angle = 0.0f;  // radians
  float slant = 0.0f;
  float expand = 1.0f;
  engine::Point2D position;
  const engine::FontMetrics* font = nullptr;  // none: one character width per character
};

// A new text item (number 1.00) of the wide text in the style, its block
// measured in the style's font and widened by its expansion; *out receives
// it (whatever it held is the caller's).
void makeTextItemFromStyle(const char16_t* text, const FaceTextStyle& style, engine::TextItem** out);

}  // namespace fold
