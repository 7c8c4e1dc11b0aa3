#pragma once
// The edge folds of a face outline, the first step of cutting a face into
// its flat area and bend strips for display: the outline divided into
// runs, each the fold elements of one edge fold with the cut elements that
// follow it up to the next.
//
// Element classes (by line type): cut-like 1, 99, 102, 105, 261, and 4 and
// 9 when the face carries partial cuts, 107 when the face's internal lines
// take part; glue-like 103; partial 4, 9; crease-like 2, 5; bend 206.
//
// The outline is walked from its longest element of line type 1, 102 or
// 261 (the first of equal lengths). A run starts before an element when,
// against the element before it:
//   1. that one is cut-like and this one is not; else
//   2. one of the two is crease-like and they differ in being glue-like or
//      in being partial; else
//   3. exactly one of them is a curved-fold element (a partial element
//      never is); else
//   4. exactly one of them is a bend; else
//   5. this one is not cut-like, their tangents at the corner meet with a
//      dot product below 0.92, and the corner lies closer than 1.0 (dot
//      below 0.6) or 0.25 to an end of the fold line of a fold of the face.
// At such a break the elements gathered so far become a run once a run was
// made or fold elements were gathered (its cut elements merged where they
// continue one another, unless the first is an internal line, 107); the
// cut elements gathered before the first fold are kept aside and end the
// last run. A face without fold elements has no runs: its whole outline
// comes back as cut elements. The 601st run raises the fold fault
// "edgefoldn"; the elements taken so far are freed first.
//
// Two finishing rules of the pieces made from the runs:
// - cutStrayCreases: an outline element of line type 2, 3 or 8 longer than
//   0.02 becomes a cut (1) unless some run's fold elements pass within 0.1
//   of its midpoint, at a distance below 0.3 times its length;
// - closeChainGaps: in a closed chain, where an element's end and its
//   successor's start (the first after the last) are not the same point,
//   the one of the two that folds keeps its vertex when exactly one does,
//   else the longer one, and the other moves onto it: afterwards they meet
//   exactly.
#include <array>
#include <cstdint>
#include <functional>
#include <type_traits>
#include <vector>

#include "engine/base/item.h"
#include "engine/base/point2d.h"
#include "engine/geometry/item_list.h"

namespace fold {

struct Face;
struct SceneDesign;

inline constexpr int kMostEdgeFoldRuns = 600;

// One edge fold of a face outline while its display is split; the first
// two lists are filled by the division, the rest by the strip steps.
struct EdgeFoldRun {
  engine::ItemListPtr foldRun;       // the fold elements, in outline order
  engine::ItemListPtr cutRun;        // the cut elements after them
  engine::ItemListPtr stripSide;     // the fold run offset by the strip width
  engine::ItemListPtr innerSide;     // the strip's long side opposite the fold run
  engine::ItemListPtr startProfile;  // across the strip at its start
  engine::ItemListPtr endProfile;    // across the strip at its end
  uint64_t crushLink = 0;                // nonzero: made from a cut run by the edge-crush split
  // End of the strip side, start of the next run's strip side, end of the
  // fold run, start of the next run's fold run.
  std::array<engine::Point2D, 4> corners{};
  std::array<float, 6> profile{};  // stations across the strip; the last is its width
  float curvature = 0.0f;          // nonzero on a curved fold
  int32_t joinFlag = 0;            // nonzero: this run and the next are one fold
  std::array<int32_t, 2> work{};
  int16_t workShort = 0;
};
static_assert(!std::is_copy_constructible_v<EdgeFoldRun> && std::is_nothrow_move_constructible_v<EdgeFoldRun>);

// What decides the classes of a face's elements.
struct EdgeFoldClasses {
  bool partialCuts = false;    // the face carries partial cuts: 4 and 9 are cut-like
  bool internalLines = false;  // the face's internal lines take part: 107 is cut-like
  // Whether an element lies on a curved fold; none for a design without
  // curved folds.
  std::function<bool(const engine::Item*)> curvedFoldElement;
};

bool isCutLikeEdge(int16_t lineType, const EdgeFoldClasses& classes);

struct EdgeFoldDivision {
  std::vector<EdgeFoldRun> runs;
  engine::Item* cutElements = nullptr;  // without runs: the whole outline, merged
};

// Divides a copy of the outline; the list passes into the division.
EdgeFoldDivision divideEdgeFoldRuns(const SceneDesign* design, const Face* face, engine::ItemListPtr&& taken,
                                    const EdgeFoldClasses& classes);

// Frees every list of every run, and the cut elements; the division is
// left empty.
void freeEdgeFoldDivision(EdgeFoldDivision* division);

void cutStrayCreases(engine::Item* outline, const std::vector<EdgeFoldRun>& runs);

void closeChainGaps(engine::Item* chain);

}  // namespace fold
