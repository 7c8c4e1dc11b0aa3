#pragma once
// The shelf display record of a scene set up when a 3D document opens, and
// the two modes the 3D view switches between: display mode shows the
// display's parts and hides the boards, shelf mode shows the boards and
// hides the display's parts. A workspace has a shelf display when it holds
// "SHELF.GUT"; "SHELF.VGUT" is the gap above the tallest product of a shelf
// and a non-zero "SHELF.LOCK" locks the shelves' heights.
//
// Each switch is one undo step of the designs it shows and hides; a switch
// that changed nothing leaves no step behind (dropEmptyUndoStep).
#include <cstdint>

namespace engine {
struct EngineContext;
}  // namespace engine

namespace fold {

// Sets up the record from the workspace's variables and lays the shelves
// out; false (nothing made) without "SHELF.GUT". Length, width and height
// are the display size the caller's settings give; the letter and decimals
// the number format of shelf dimensions.
bool restoreShelfDisplay(engine::EngineContext* workspace, char dimensionLetter, int16_t dimensionDecimals,
                         float length, float width, float height);
// Whether the scene shows its display: the shelf design's hidden flag when
// there is a shelf design, else the record's mode; false without a record.
bool isDisplayMode(engine::EngineContext* workspace);
// Whether the record knows display parts (the switch has something to show).
bool hasDisplayParts(engine::EngineContext* workspace);
// In display mode: enterShelfMode recording the boards; false otherwise.
bool toggleToShelfMode(engine::EngineContext* workspace);
// 0 already in display mode, 2 no record or no display parts, 1 switched.
int32_t enterDisplayMode(engine::EngineContext* workspace);
// Shows the boards (made when missing) and hides the display's parts; false
// without a record or when not in display mode.
bool enterShelfMode(engine::EngineContext* workspace, bool recordBoards, bool fromRestore);
// The boards' colours: all (0, 10, 30, 0) percent CMYK, or with the
// highlight (0, 32, 30, 0) and the current shelf's (0, 50, 10, 0).
void setShelfColours(engine::EngineContext* workspace, bool highlight);
// Discards the newest undo step when it records no change (1), else keeps
// it (0); with boardsOnly a step of only board states is moved onto the
// boards in the step below.
int32_t dropEmptyUndoStep(engine::EngineContext* workspace, bool boardsOnly);

}  // namespace fold
