#pragma once
// Fold ends kept back from the junctions they meet. Where fold lines meet,
// or end near a cut corner of their faces, board cannot bend right up to
// the junction: the bent part stops short by about the crease's width.
// trimFoldEnds works out that distance for both ends of every fold of a
// design, records it (Fold::startTrim, Fold::endTrim) and cuts the fold's
// working copy of its line (Fold::pieces) so that the trimmed ends, the
// corners of the line and its long straight stretches are pieces of their
// own.
namespace engine {
struct EngineContext;
struct Point2D;
}  // namespace engine

namespace fold {

struct Fold;
struct SceneDesign;

// How far from the fold end at the point the farthest cut corner of its
// faces lies along the fold line: an outline end (not of a fold line type)
// of the near or the far face within 0.3 of the fold's length of the point,
// and within the width of the fold line, more than 0.1 and less than 0.3 of
// the length along it from that end. 0 when that is less than 1.5 widths.
float foldEndClearance(const Fold* fold, float width, engine::Point2D point);

// Trims both ends of every fold of the design (nothing with fewer than two
// folds): each end stands back by its clearance, raised where another
// fold's end within the crease width a runs away from it to a / t (t = 1
// for folds meeting head on, else their tangents' cross product, below 0.8
// taken as max(0.34, it) x 0.62); between two folds with preset angles or
// curved lines, by where the other fold's line offset by its crease width
// crosses it. An end piece shorter than trim / 0.7 is first merged with its
// neighbour; a trim above 0.7 of the end piece is not applied. New working
// copies are split by their neighbours' piece lengths, and every corner of
// a copy gets pieces of at most 10 calipers beside it.
void trimFoldEnds(engine::EngineContext* workspace, SceneDesign* design);

}  // namespace fold
