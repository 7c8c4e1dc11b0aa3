#pragma once
// The front end's entries of the 3D view's pick-by-pick tools: the
// fold-to-meet tools (a first line, one or two creases, a second line; the
// engine then turns the creases so that the two lines meet) and the 3D
// dimension tool (a first line or point, optionally a direction, a second
// line or point, then the place of the dimension line). The picks live in
// the scene (view3d/tools/tool_picks.h); the tools only count them.
//
// Each entry takes the engine lock with the workspace and view current;
// without a 3D scene an entry answers its "none" value and changes nothing.
// Positions are view pixels, tolerances pixels.
#include <cstdint>

namespace engine {

struct DeviceArea;
struct EngineContext;
struct EngineView;

// Forgets the scene's picks and ends any bitmap drag of the 3D view.
void engineClearScenePick(EngineContext* workspace);

// Fold-to-meet pick modes and answers.
inline constexpr int32_t kMeetCountOnly = 0;
inline constexpr int32_t kMeetOneCrease = 1;
inline constexpr int32_t kMeetTwoCreases = 2;
inline constexpr int32_t kMeetPicked = 1;
inline constexpr int32_t kMeetNoLine = -1;
inline constexpr int32_t kMeetNoCrease = -2;
inline constexpr int32_t kMeetCreaseMated = -3;
// Records pick number `pick` at (x, y): 1 the first line, 2 the (first)
// crease, 3 the second line with one crease or the second crease with two,
// 4 the second line with two. A successful pick answers kMeetPicked and
// makes `pick` the number of picks that count; kMeetNoLine or kMeetNoCrease
// when nothing of the kind lies within the tolerance, kMeetCreaseMated for a
// crease a mate holds; a failed pick changes nothing. Mode 0 only sets the
// number of picks that count (0: none; the dimension tool's picks with it)
// and answers 0.
int32_t engineFoldToMeetPick(EngineContext* workspace, EngineView* view, int32_t mode, int32_t pick,
                             int32_t x, int32_t y, float tolerance);

// Fold-to-meet results.
inline constexpr int32_t kMeetDone = 0;
inline constexpr int32_t kMeetNotOneDesign = -2;
inline constexpr int32_t kMeetLineFixed = -3;
inline constexpr int32_t kMeetTooFewPicks = -4;
inline constexpr int32_t kMeetPicksGone = -5;  // a picked design, face or crease is no longer there
inline constexpr int32_t kMeetFailed = -6;     // the solve broke off
// Folds the picked crease (or creases) so that the two lines meet, in one
// undo step kept on success and dropped on failure. kMeetTooFewPicks with
// fewer than 3 picks counting (4 with two creases).
int32_t engineFoldToMeetApply(EngineContext* workspace, EngineView* view);

// The dimension tool's pick at (x, y): step 1 the first line or point, 2
// the direction, 3 the second line or point. True when something was taken.
bool engineDimPick(EngineContext* workspace, EngineView* view, DeviceArea* area, int32_t step, int32_t x,
                   int32_t y, float tolerance);
// Adds the dimension between the two references with its line at (x, y)
// (mode 2 measures along the direction when one was set), in an undo step;
// true when it was added.
bool engineDimPlace(EngineContext* workspace, EngineView* view, DeviceArea* area, int32_t mode, int32_t x,
                    int32_t y);
// Turns the direction step of the dimension being built on or off.
void engineDimDirectionMode(EngineContext* workspace, EngineView* view, bool on);

// Toggles the 3D dimension under (x, y) within the tolerance in the scene's
// dimension selection; true when one was added or removed.
bool enginePickDimensionAt(EngineContext* workspace, EngineView* view, int32_t x, int32_t y, float tolerance);
// Toggles every 3D dimension whose text lies in the window rectangle of the
// two corners; true when any was toggled.
bool engineSelectDimensionsInRect(EngineContext* workspace, EngineView* view, int32_t x0, int32_t y0, int32_t x1,
                                  int32_t y1);
// True when exactly one 3D dimension is selected.
bool engineExactlyOneDimensionSelected(EngineContext* workspace);

// The move-designs tools' axis manipulator: shown (kind 1 move, 2 turn) at
// the selected designs' middle, or hidden (0), with no axis selected. A
// press on a handle selects its axis and begins a move of the selected
// designs (all when none is) in one undo step; a drag moves them along the
// axis by the pointer's travel along the handle; the release ends the step
// (none is left when nothing moved). Press and drag answer whether they
// took the pointer.
void engineShowDesignManipulator(EngineContext* workspace, int32_t kind);
bool enginePressManipulator(EngineContext* workspace, EngineView* view, int32_t x, int32_t y, float tolerance);
bool engineDragManipulator(EngineContext* workspace, EngineView* view, int32_t x, int32_t y);
void engineReleaseManipulator(EngineContext* workspace);

}  // namespace engine
