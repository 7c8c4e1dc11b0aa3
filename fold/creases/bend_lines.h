#pragma once
// The bend lines of a face: the ribs across its curve entries, or for an
// edge-fold face (kind 4) the lines across it between the joints of the two
// main folds its edge folds belong to. The lines are new items the caller
// owns.
namespace engine {
struct Item;
}  // namespace engine

namespace fold {

struct Face;
struct SceneDesign;

// The lines between corresponding joints (the ends of every piece but the
// last) of the joined lines of the two main folds of the face's edge folds
// (group role 4), the second turned round when the two run against each
// other; a line is kept when its middle lies inside the face or on its
// outline (within 0.005), or when more than 0.5 of its length does.
// Appended to *out; the number of lines is returned.
int edgeFoldCrossLines(const SceneDesign* design, const Face* face, engine::Item** out);

// For an edge-fold face its cross lines; otherwise one line per rib of each
// curve entry (entries of a copy keep at most 6 ribs), a first or last rib
// whose line is there already (either way round) left out, the lines of the
// first and last rib marked as borders (marker 1). Appended to *out; the
// number of lines is returned.
int faceBendLines(const SceneDesign* design, Face* face, engine::Item** out);

}  // namespace fold
