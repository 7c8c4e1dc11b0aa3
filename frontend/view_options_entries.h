#pragma once
// The front end's entries the 3D View Options dialog reads besides the
// display record: the plotting styles a view can draw with and the one it
// draws with, the scene's texture filter and reduced-gaps switch, the file
// name of its background picture and whether any design is a solid model.
// A workspace without a scene answers 0, false or nothing.
#include <cstdint>
#include <string>

namespace engine {

struct EngineContext;
struct EngineView;
struct StyleSet;

// The first of the engine's plotting styles (linked through next; null
// when there is none).
StyleSet* enginePlotStyleList();
// The style the view draws with; null for the view's own.
StyleSet* engineGetViewPlotStyle(EngineView* view);
// The scene's texture filter ("FILTER": 0 nearest, 1 linear, 2 perspective).
int16_t engineGetTextureFilter(EngineContext* workspace);
// The scene's reduced-gaps switch ("ALTEDG").
int32_t engineGetAltEdges(EngineContext* workspace);
// 1 and the file name of the picture in the workspace's background section
// "BACKGRD"; 0 and an empty name when there is none.
int32_t engineGetBackgroundImageName(EngineContext* workspace, std::string* name);
// True when no design of the scene is a solid model (also without a scene).
bool engineSceneHasNoSolids(EngineContext* workspace);

}  // namespace engine
