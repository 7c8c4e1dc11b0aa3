#pragma once
// Reading back the bend-edge settings of a design's faces from its fold
// variables: each entry names a face by the folds around it ("BE<m>$", the
// folds' order numbers separated by blanks, or "1F" on a one-fold design)
// and gives its values A to E ("BE<m>A" ... "BE<m>E"). The design's switch
// that ignores connections ("FOLDA.IGNCON") and its style ("STYLE") are read
// as well.
//
// Order: run at the end of face finding, once the faces and their folds are
// known. The variables are the design workspace's; the values go into the
// faces' bend-edge records.
#include <cstdint>

namespace engine {
struct EngineContext;
}  // namespace engine

namespace fold {

struct SceneDesign;

// Entries, named folds and folds around one face: more raise the fold fault.
inline constexpr int kMaxBendEdgeEntries = 100;
inline constexpr int kMaxNamedFolds = 99;
inline constexpr int kMaxFaceFolds = 100;

// Reads the entries of the design (configuration 0: its own variables; k > 0
// those of configuration k of the source design). The source design is the
// design itself unless a copy is set up from it. Returns the number of
// entries read; an entry whose face is not found is skipped.
int readBendEdges(engine::EngineContext* scene, engine::EngineContext* workspace, const SceneDesign* source,
                  SceneDesign* design, int configuration);

}  // namespace fold
