#pragma once
// Carrying a face or fold reference of one design over to the matching
// record of another design of the same model (a copy, an undo state, the
// source design): by geometry (outline boxes and interior points, fold
// midpoints and lengths), by position, or by name.
//
// A fold's length is the distance between its start and end; the score of a
// candidate fold against a fold is the larger of the distance between their
// midpoints and the difference of their lengths. A fold's kind word is its
// state: geometric fold matches only look among folds of the same kind. The
// hinge folds of a design (its second fold list) match only hinge folds.
//
// Nothing here owns or changes what it is given; ties go to the earlier
// record.
namespace fold {

struct Face;
struct Fold;
struct SceneDesign;

// The face from `faces` (linked through nextFace) whose outline best
// matches the face's: the distance between box centres, raised, while it is
// below 2, to the summed differences of the boxes' lower-left corners and
// then to the distance between their interior points. Null without a face,
// its outline section or candidates.
Face* findNearestSection(const Face* face, Face* faces);

// The face of b at the 1-based position the face has in a; null when a does
// not hold it or b is shorter.
Face* matchingFaceByPosition(const SceneDesign* a, const SceneDesign* b, const Face* face);

// The design's fold whose midpoint is nearest the fold's; null for no fold
// or an empty list. The Within form counts only midpoints closer than 1.
Fold* findNearestFold(const SceneDesign* design, const Fold* fold);
Fold* findNearestFoldWithin(const SceneDesign* design, const Fold* fold);

// The fold of b matching the fold of a: a hinge fold of a gets b's hinge
// fold with the nearest midpoint; another fold b's fold of the same kind
// with the lowest score.
Fold* findMatchingFold(const SceneDesign* a, const SceneDesign* b, const Fold* fold);

// By name: *inOther gets the first fold of `others` (linked through
// nextFold) of the fold's name, and the design's first fold of that name is
// returned. Without a match, with byPlace the design's fold of the same kind
// with the lowest score, else null.
Fold* findFoldByNameOrPlace(const SceneDesign* design, Fold* others, const Fold* fold, bool byPlace,
                            Fold** inOther);

// After a design's folded model was copied from its source design: the
// closure references of the design (its ClosureData elements) point at its
// own records again. Each face slot (0-14, 17-20) takes the design's face
// nearest the source's face in that slot (findNearestSection), each fold
// slot (21-24) the design's fold matching the source's (findMatchingFold);
// a slot empty in the source becomes empty. A design that is its own
// source, or whose source has no closure data, serves as its own source.
// Nothing without closure data or with face slot 0 or 9 empty.
void remapCopyReferences(SceneDesign* design);

}  // namespace fold
