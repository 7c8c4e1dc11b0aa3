#pragma once
// A fold's line replaced by new pieces: the fold takes the first piece,
// each further piece becomes a fold of its own between the same faces, and
// both faces are closed again along the path the new line takes.
#include "engine/geometry/item_list.h"

namespace engine {
struct EngineContext;
}  // namespace engine

namespace fold {

struct Fold;
struct SceneDesign;

// Each side face's outline (face1 and face2, else the near and far face),
// made to start at its point nearest the fold line's start and cut at its
// point nearest the line's end, keeps the longer of its two parts. A copy
// of the fold's present line, put into the path list (scratch: emptied
// first, freed and cleared on return), is trimmed to the region of the two
// faces between those parts' ends (trimPathBetweenOutlinePoints) and closes
// each part again (joinListsIntoLoop): reversed for the first face when it
// starts nearer that part's start than its end, the other way round for
// the second. The closed parts become the faces' outlines (an outline held
// by its section is numbered there again; the faces of the design's copies
// sharing an old outline take the new one). The fold's old line goes; its
// line is the first new item, turned round when its start tangent points
// against the fold's direction (old start to old end), and its start, end
// and middle are taken from it. Every further item (turned the same way)
// becomes a new fold with the same angle, second value, faces and
// direction, appended to the design's folds; the fold order is rebuilt.
// The new items are taken over. Nothing is done without a fold, new items
// or both faces.
void replaceFoldElement(engine::EngineContext* workspace, SceneDesign* design, Fold* fold,
                        engine::ItemListPtr&& newItems, engine::Item** pathList);

}  // namespace fold
