#pragma once
// The 3D view's display values that the view-mode defaults and the view's
// commands set besides its display record: the texture level and the levels
// that make a difference, the bounding box's turning with the design, the
// graphics and board-thickness switches as one pair, and the scene's 3D
// dimension style. Each entry answers its empty value for a workspace
// without a scene.
#include <cstdint>

#include "fold/model/scene3d.h"

namespace engine {

struct EngineContext;
struct EngineView;

// The number of texture levels that change the scene's pictures (0 to 4),
// counted once and kept in the scene.
int32_t engineUsefulTextureLevel(EngineContext* workspace);
int32_t engineGetTextureLevel(EngineContext* workspace);
// Sets the scene's texture level (its pictures are made again when it
// changes) and answers the previous one.
int32_t engineSetTextureLevel(EngineContext* workspace, EngineView* view, int32_t level);

int32_t engineGetRotateBoundingBox(EngineContext* workspace);
void engineSetRotateBoundingBox(EngineContext* workspace, int32_t on);

// The graphics switch as on or off and the board-thickness switch; setting
// them drops the scene's display data when either changed and ends a bitmap
// drag.
bool engineGetGraphicsAndThickness(EngineContext* workspace, int32_t* graphics, int32_t* thickness);
void engineSetGraphicsAndThickness(EngineContext* workspace, EngineView* view, int32_t graphics,
                                   int32_t thickness);

// The scene's 3D dimension style, copied out and in.
bool engineGetDimensionStyle(EngineContext* workspace, fold::DimensionStyle3D* style);
void engineSetDimensionStyle(EngineContext* workspace, const fold::DimensionStyle3D& style);

// Every 3D dimension of the scene drops its formatted text, so that it is
// made again in the workspace's new units.
void engineConvertDimensionUnits(EngineContext* workspace);

// The scene's shelf display (fold/shelves/shelf_modes.h). Setting it up
// reads "SHELF.GUT", "SHELF.VGUT" and "SHELF.LOCK", makes the shelf record on
// first use and lays the shelves out: false without "SHELF.GUT" (the scene
// has no shelves). "Shelves mode on" is the display mode the view's switch
// (29829) shows checked; entering it answers 1 switched, 0 already there, 2
// nothing to show; leaving it (back to the boards) non-zero when it
// switched. The switch has something to show when the record knows display
// parts.
bool engineSetupShelves(EngineContext* workspace, EngineView* view, int32_t decimals, char format, float length,
                        float width, float height);
bool engineHasShelves(EngineContext* workspace);
bool engineShelvesModeOn(EngineContext* workspace);
int32_t engineEnterShelvesMode(EngineContext* workspace);
int32_t engineLeaveShelvesMode(EngineContext* workspace);

}  // namespace engine
