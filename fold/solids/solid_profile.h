#pragma once
// The side profile of a lofted solid: where it crosses the axis x = 0, the
// cross sections collected from the design's faces and placed on the
// profile, and the preparation of the profile's two sides (A and B, both
// running from the bottom crossing to the top one) so that they have
// vertices at the same heights and matching pieces for the loft.
//
// Side B follows the outline's own direction from the bottom crossing; side
// A is the rest of the outline, reversed. A distance on a side is measured
// along it from its bottom end; a section's height is a design y until the
// intermediate sections make it relative to the profile's bottom.
#include <cstdint>

#include "engine/base/item.h"
#include "engine/base/point2d.h"
#include "engine/geometry/item_list.h"

namespace engine {
struct EngineContext;
}  // namespace engine

namespace fold {

struct Face;
struct SolidLabel;
struct SolidSection;

// True when the profile crosses x = 0 exactly twice (crossings within 0.015
// in y count once). The profile's box must reach beyond 0.005 on both sides
// of the axis. Each crossing is made an item end of the profile (the item
// there is split unless the crossing lies within 0.015 of its ends) and
// the out points are those ends; bottom is the lower one.
bool findProfileAxisCrossings(engine::Item* profile, engine::Point2D* bottom, engine::Point2D* top);
// Makes the point an item end of the list: the nearest line or arc is split
// there, unless the point lies within 0.015 of one of its ends. Returns the
// item that ends at the point (for the first item's start of a closed list,
// its last item); null for a list without lines.
engine::Item* splitListAtAxisPoint(engine::Item* list, engine::Point2D point);

// A section for every face (its outline and item tree move into it; the
// face records are freed), at the y centre of the face's box. The marker
// lines go to the section whose face holds their reference point (a full
// circle's centre, else the item's midpoint), else to the nearest section
// centre; a section with markers takes its height and centre x from their
// box. The marker lines are freed. Sorted by height.
SolidSection* collectSolidSections(Face* faces, engine::Item* markerLines);
// Places every section on the profile: scaled to the pair of profile
// crossings at its height whose span is nearest the section's own and moved
// so that its centre line lies on y = 0 at their midpoint. Without sections
// a circle at the height of side B's widest start point is made. A section
// that does not fit is left as it is and a copy of it with a line from the
// axis to its centre goes to the error items; false then.
bool fitSectionsToProfile(engine::Item* sideA, engine::Item* sideB, SolidSection** sections,
                          engine::Item** errors);
// Where alignProfileSides takes a label's outline from: a new closed list
// the caller frees. The solid road gives the label code's outline
// (solid_labels.h: labelOutline).
using SolidLabelOutlineSource = engine::ItemListPtr (*)(engine::EngineContext* workspace, const SolidLabel* label);

// Splits and re-pieces both sides so that each item of side A has its
// partner on side B at the same height (u is the loft's step length). The
// labels' outlines come from the source given; without one each is the
// rectangle of the box of the label section's lines.
void alignProfileSides(engine::EngineContext* workspace, SolidSection* sections, float u, bool fullWrap,
                       SolidLabel* labels, engine::Item** sideA, engine::Item** sideB,
                       SolidLabelOutlineSource labelOutlines = nullptr);

// --- services of the sides ---
// The crossings of the lists' items with the horizontal line at y across
// their joint box, by increasing x (one within 0.005 in x of a kept one is
// dropped; a horizontal straight item gives its two ends); at most
// maxCount are kept. Returns the count.
int32_t intersectListsAtHeight(const engine::Item* first, const engine::Item* second, float y,
                               int32_t maxCount, engine::Point2D* out);
// The partner of a point of the first list across the profile: among the
// crossings of both lists at the point's height (at least 2; with an odd
// count the middle one on the axis), the one as far from the other end as
// the crossing nearest the point. distance is the partner's distance along
// the second list; true when the partner lies on it (within 0.01).
bool matchPointAcrossProfile(const engine::Item* first, const engine::Item* second, engine::Point2D point,
                             float* distance, engine::Point2D* partner);
// Splits the item in which the distance along the list falls, unless it
// falls within 0.005 of the item's ends.
void splitListAtDistance(float distance, engine::Item* list);
// Splits the first item that starts more than 0.5 below y and ends more than
// 0.5 above it, at its crossing with the horizontal line at y.
void splitListAtHeight(float y, engine::Item* list);
// Splits every line and arc into floor(length / step) + 1 equal pieces;
// horizontal straight lines stay whole.
void splitItemsByLength(float step, engine::Item* list);
// Where one side holds two pieces for one item of the other side, joins the
// two into one arc (see the source).
void mergeSplitSideItems(engine::Item* sideA, engine::Item* sideB);
// Joins split items, then gives line type 2 to both items of every pair
// between two sections whose outlines are not scaled copies of each other,
// unless the pair is two straight lines running nearly parallel.
void markUnmatchedSideSpans(const SolidSection* sections, engine::Item* sideA, engine::Item* sideB);

// Pieces of an arc for a step: 1 for a radius up to 0.1 (or a straight
// line), else floor((sqrt(radius / step) + 0.3) x |sweep|) + 1.
int32_t arcPiecesForStep(float step, const engine::Item* item);


}  // namespace fold
