#pragma once
// Tidying face outlines after faces are found, and the tests that compare
// faces with each other: small detours of cut lines removed from outlines,
// whether a face lies mostly inside another, whether two faces share an
// edge, and the face on the other side of a segment. Design units.
#include <cstdint>

#include "engine/base/item.h"
#include "engine/base/point2d.h"

namespace engine {
struct EngineContext;
struct ItemTreeNode;
struct Loop;
}  // namespace engine

namespace fold {

struct Face;
struct Fold;
struct SceneDesign;

// At most this many detours are taken out of one outline.
inline constexpr int32_t kMaxDetoursPerOutline = 11;

// Removes the detours of the closed outline: after an element A, the
// following elements (while they add up to less than 3) up to the first
// that ends within 0.012 of A's end in x and y form a detour when all are
// cut lines (line type 1), their length is above 0.02, below 4 and below a
// tenth of the outline's, and the remaining gap is below 0.012 and below a
// fifth of their length. A detour's elements are removed; when the gap is
// 0.005 or more its first element stays, as a cut from A's end to the
// detour's last end. Returns the number of detours removed.
int32_t removeDetoursFromOutline(engine::Item** outline);
// removeDetoursFromOutline on each face of the design. An outline held by
// its section is cleaned as a copy that is numbered there again (at most
// 29,900 items, else it stays as it was) and handed to the faces of the
// design's copies that shared the old one. Returns the detours removed.
int32_t removeOutlineDetours(engine::EngineContext* workspace, SceneDesign* design);

// Cuts the loops of cut lines that hang from a fold line out of the
// outline: after an element F of a fold line type, cut lines that come back
// to F's end before their length reaches 0.4 of the outline's, followed by
// an element of F's line type that carries on in F's direction (tangent dot
// above 0.99), become a loop of their own and F is linked to that element.
// The loops are returned in outline order; the caller owns them.
[[nodiscard]] engine::Loop* extractDetourLoops(engine::Item** outline);

// Tidies a loop traced round a point: up to ten times, while it has three
// items or more and its last and first items share their layer, a last
// line lying along the first (its start and middle on the first's line,
// the first's end on its line, within 0.005) of the same line type that is
// not the first over again joins it (the first then starts at the last's
// start); else a last item of the first's foldable line type running on
// parallel into it (tangent dot above 0.95) lets the first move to the end;
// else the tidying stops. Two neighbouring items running over the same
// points are then both removed, as often as they come, and continuing
// items merged (0.005).
void tidyFaceLoop(engine::Item** loop);

// The face of the design that holds the point c, from the closed loop of
// the part section's items traced round it. The trace starts at c heading
// from p to q; beside a curved fold (kind 2) it starts on the fold's element
// (0.6 along a single one, the middle of the first of several), heads along
// the tangent of the element nearest c (turned round when the fold ends at
// p), and the way back is traced as a second loop. The gaps are 0.127, then
// 0.0127; then, unless the design skips them, 0.79375, 1.5875, 2, 2.5 and 3
// not above the gap tolerance, the tolerance and, for a single arc of radius
// above 1000 (3000), a last gap of 1.5 (3), while no loop closed or the loop
// ran both ways along a crease, a wider loop kept only when its area is at
// most 1.01 times the tighter one's. A first loop running more than 0.25
// longer than the second off the lines of the design section (the part
// section when null), with the second below 0.1, gives way to the second. A
// loop is traced once more with gaps bridged up to 0.02 x (box width +
// height), at most 0.7, when that is not above a quarter of its area over
// its length; the new loop is taken when it keeps 1% to 95% of the area.
// The loop is tidied (tidyFaceLoop); one farther than 0.5 from c is no face,
// and one found by the outline search that crosses itself is dropped.
// When a face of the design is the same face as the loop, that face is the
// answer: it takes the loop as its outline when the loop is longer by more
// than 0.5 (a loop of the outline search less than 7 longer only when it
// does not touch itself). Otherwise excursions and doubled neighbours are
// cut out of the loop and a new face gets it (outline state 1, identity
// frame, its outline section built) and joins the design; the part
// section's lines and Beziers the loop ran over get layer 0, and so do the
// loop's items. Without a loop a stand-in goes to *substitutes (a copy of
// the fold's elements, none for a curved fold or one of line type 206, else
// the line from p to q); the second loop is then taken (noLoop 1) when p and
// q lie more than 1.5 apart. With no face *failures grows and the answer is
// null.
Face* makeFaceAtPoint(engine::EngineContext* workspace, engine::ItemTreeNode* partSection,
                      const engine::ItemTreeNode* designSection, SceneDesign* design, const Fold* fold,
                      engine::Point2D p, engine::Point2D q, engine::Point2D c, float gapTolerance,
                      int32_t* failures, engine::Item** substitutes);

// Drops the faces of a design (of two faces or more) that no fold holds.
// When no fold is straight, only the face of the largest box stays (the
// first of equal ones). Otherwise each face is marked with the folds having
// it on either side (pieceKind 11 for one, growing by one for each further
// fold; finder marks 1 to 10 are kept, 10 counting as unmarked); with 4
// folds and 5 faces or more a face held once across a fold from a face held
// more (or finder-marked 1) counts as held twice and faces need two folds;
// else one. A dropped face takes the last fold referring to it with it
// unless that fold is curved, and faces whose box strictly holds its box and
// whose outline runs along all its items lose those items. Fold references
// to dropped faces are cleared. Returns the number of faces dropped.
int32_t pruneLooseFaces(SceneDesign* design);

// The midpoints of the face's outline elements classified against the other
// face's outline (tolerance 0.005): the length inside exceeds the length
// outside by more than 1.0.
bool faceMostlyInside(const Face* face, const Face* other);

// Their boxes meet and an outline element of the first face, of a fold line
// type or longer than 6, has its midpoint within 0.02 of the second face's
// outline with both tangents there agreeing (dot product above 0.999).
bool facesShareEdge(const Face* first, const Face* second);

// The face of the design, other than the given one, on the other side of
// the segment: the first whose box meets the segment's (grown by 0.005),
// whose outline passes within 0.1 of the point where the given face's
// outline comes nearest to the segment's middle, and whose interior point
// lies on the other side of the segment's line than the given face's.
Face* findFaceAcrossSegment(const SceneDesign* design, engine::Point2D start, engine::Point2D end,
                            const Face* face);

// The face's outline held by its section is replaced by the list (taken
// over) and numbered there again; a list that does not fit is freed.
void renumberFaceOutline(engine::EngineContext* workspace, Face* face, engine::Item* outline);

// The faces of the design's copies that still hold the face's old outline
// take its present one.
void repointCopyOutlines(engine::EngineContext* workspace, SceneDesign* design, const Face* face,
                         const engine::Item* old);

// Frees the whole list (and clears the head) when it touches itself: an
// item A and an item B at least two places after it, B not the last item,
// end at the same point. With the angle flag the touch counts only when the
// path crosses there: seen from the reversed direction of A near its end,
// the direction of the item after A lies strictly between the reversed
// direction of B and the direction of the item after B. Returns whether the
// list was freed.
bool freeIfSelfCrossing(bool angleFlag, engine::Item** list);

}  // namespace fold
