#pragma once
// A smaller face cut out of a larger face that holds it, and the face that a
// mate tied to a fold puts in a face's place across that fold.
//
// subtractSmallerFace runs for a smaller face lying inside a larger one
// that shares part of its outline, with no third face at that place: both
// outlines are copied and cut where they cross or where a corner of one
// lies on the other; the larger outline's elements that lie along the
// smaller one (midpoint within 0.02 of it) are set apart together with the
// smaller outline's elements they lie on. When those shared elements
// measure more than 0.4 of the smaller outline and the smaller outline's
// rest more than 0.05 of it, the rest, reversed, closes the larger outline
// round the smaller face; when that gives one closed chain (ends within
// 0.02) it becomes the larger face's outline (rebuilt in its outline
// tree when it has one). Otherwise the faces stay as they were. All
// working copies are freed.
//
// Ownership: a face without an outline tree owns its outline list, which is
// replaced and freed; a face finder's face owns the item tree of its outline
// (outlineSection), which is freed and built again from the new outline.
// The smaller face is not changed.

namespace fold {

struct Face;
struct Fold;
struct SceneDesign;

// The shared stretch must measure more than this part of the smaller
// outline, and the smaller outline's rest more than kSmallerRestPart.
inline constexpr float kSharedOutlinePart = 0.4f;
inline constexpr float kSmallerRestPart = 0.05f;

// Whether the larger face's outline was changed.
bool subtractSmallerFace(const Face* smaller, Face* larger);

// The overlap and containment tests of two faces' outlines (points within
// 0.005 of an outline lie on it): the faces overlap when their outline boxes
// meet and a point of one (an element's start or midpoint, or an interior
// point) lies inside the other; a face lies inside another when none of
// those points of its outline lies outside the other and one lies inside.
bool facesOverlap(const Face* a, const Face* b);
bool faceInside(const Face* inner, const Face* outer);

// Among the design's mates and their partners, the last that lies on *face,
// is connected (state 1), is tied to the fold (boundToFold set, boundFold
// the fold): when it has a partner, *face becomes the partner's face.
void mateFaceAcrossFold(const SceneDesign* design, const Fold* fold, Face** face);

}  // namespace fold
