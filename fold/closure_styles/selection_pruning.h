#pragma once
// The fold selection kept to one driving fold per closure fold group, a
// design's folding order completed from the faces already reached, and the
// reference text of a fold's name.
#include <cstdint>
#include <string>

namespace fold {

struct Face;
struct Fold;
struct FoldSelectionEntry;
struct SceneDesign;

// Frees the entries of the selection that would fold a closure fold group
// against its coupling: of the selected folds of each group of kinds 8, 11,
// 12 and 13 only the group's driving fold (two for kind 12) stays, and
// entries of face-finder folds (kind 5) go with them. `skip` and
// `choiceFlag` steer the kind-2 and kind-15 groups. Returns the number of
// entries freed; a group that loses every entry leaves the list.
int32_t groupSelectionByDesign(int32_t skip, int32_t choiceFlag, FoldSelectionEntry** selection);

// Finishes the folding order from the reached faces: folds with a reached
// face move from the design's fold list to the output list in passes (at
// most seven), turned so that the reached face is their first face, their
// second face then counting as reached; a fold between two reached faces is
// marked broken. What is left follows at the end. `reached` has room for
// `capacity` faces; the count is in and out.
void completeFoldTree(SceneDesign* design, Fold** output, Face** reached, int32_t* reachedCount,
                      int32_t capacity);

// The fold's name as a reference of the command language: "(:" before the
// name after its first character unless its second is ":", cut at a "#"
// after the start. False when not cut (and for a fold without a name: the
// text is then empty).
bool foldReferenceName(const Fold* fold, std::string* text);

}  // namespace fold
