#pragma once
// The engine entries of the 3D view's tab-into-slot and mate-area tools:
// the tab-into-slot hover and click with its alignments, the mate-tool mode
// of the scene, the mate-area hover, and the ends of the tools' picks. The
// clicks that change the scene (the mate, unmate and delete-mate clicks)
// are guarded entries (frontend/guarded_3d_entries.h).
#include <cstdint>

#include "frontend/linked_design_entries.h"

namespace engine {

struct EngineContext;
struct EngineView;

// The tab-into-slot tool at (x, y) in view pixels within the tolerance
// (pixels): testOnly 1 a mouse move (only the highlight and the preview
// change), 0 a click (the first tab or slot taken, or the second fitted to
// it as one undo step). Answers the code 0 to 14 of the tool's messages,
// with *redraw set when the highlight changed and *tooManyParallel when a
// chosen tab or slot spans more than six plies; flat2D asks for the mates
// of a fit in the flat designs too. 0 without a scene.
int32_t engineSnapTabSlot(EngineContext* workspace, EngineView* view, void* drawState, LinkedDesignList* list,
                          int32_t testOnly, float tolerance, int32_t x, int32_t y, uint8_t* redraw,
                          uint8_t* tooManyParallel, int32_t flat2D);
// The string of the resource library the panel-mate tool shows for the
// answer code of its click.
int32_t enginePanelMatePrompt(int32_t code);

// Steps the shown fit to the next (+1) or previous (-1) alignment: 1 when
// it switched, 0 without a snap under way or with fewer than two.
int32_t engineStepSnapAlignment(EngineContext* workspace, int32_t step);
// Ends the tab-into-slot operation: its state freed, the tool mode word and
// the highlighted designs cleared and the undo list tidied; nothing when no
// snap is under way.
void engineEndSnapTabSlot(EngineContext* workspace);
// The tab and slot widths of the last compared pair (engine units); 0, 0
// without a snap under way.
void engineSnapWidths(EngineContext* workspace, float* tabWidth, float* slotWidth);

// The scene's mate-tool mode (1 while a mate tool is current, 0 when it
// ends); every mate's highlight is cleared.
void engineSetMateToolMode(EngineContext* workspace, int32_t mode);
// The mate tool's hover (view3d/tools/mate_area_tools.h): the code a
// click would give, 0 outside mate-tool mode 1; *redraw set when the area
// under the point changed.
int32_t engineMateAreaHover(EngineContext* workspace, EngineView* view, void* drawState, int32_t x, int32_t y,
                            float tolerance, uint8_t* redraw);
// Frees the mate tool's pick state with its highlights.
void engineEndMatePick(EngineContext* workspace);
// Frees the delete-mate tool's pick state.
void engineEndDeleteMatePick(EngineContext* workspace);

}  // namespace engine
