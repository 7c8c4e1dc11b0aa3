#pragma once
// Recognising the curved faces of fluted board once the faces of a design
// have been found.
//
// A face of corrugated (fluted) board whose whole outline is partial cuts
// (line type 4) or reverse partial cuts (9) bends along its flutes instead
// of folding: it is curved, kind 1 when one of its items is a partial cut,
// else kind 2, unless a start point of its outline lies within 0.05 of an
// outline item of another face that is neither. Its outline items then take
// the line type of its kind (construction lines, 99, stay), and the creases
// and partial-cut folds (4, 8) that bound a curved face open flat and are
// marked as curved-face folds.
//
// Copies of a design (designs whose source is another design) share their
// source's face outlines: the faces are paired in list order.
#include <cstdint>
#include <vector>

namespace fold {

struct SceneDesign;

// Curve kinds of a face (Face::curved).
inline constexpr int16_t kFlatFace = 0;
inline constexpr int16_t kCurvedByPartialCuts = 1;
inline constexpr int16_t kCurvedByReversePartialCuts = 2;

// The designs to finish: the given ones, or, when one of them (up to the
// first without a source link) is a copy, the distinct sources of all of
// them in order of first appearance.
std::vector<SceneDesign*> curveFaceWorkList(const std::vector<SceneDesign*>& designs);
// Gives the faces of a fluted design their curve kinds, line types and
// flat curved-face folds; nothing for other board.
void recogniseCurvedFaces(SceneDesign* design, bool fluted);
// The face at the same position of every copy of the design in the scene's
// list takes the design's face outline and outline section.
void shareFaceOutlinesWithCopies(SceneDesign* designs, const SceneDesign* design);

}  // namespace fold
