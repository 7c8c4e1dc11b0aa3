#pragma once
// The front end's entry that tells whether a layer already carries a line
// type: the layer warning of the drawing tools asks it before it questions
// the user, since a layer that already holds lines of the current line type
// is taken to suit it whatever its class.
namespace engine {

struct EngineContext;

// Whether layer n's section holds a line, arc or Bezier curve of the line
// type (only its low 16 bits count). False without a workspace or when the
// layer's section is missing. Takes the engine lock with the workspace
// current for the walk.
[[nodiscard]] bool engineLayerHasLineType(EngineContext* workspace, int layer, int lineType);

}  // namespace engine
