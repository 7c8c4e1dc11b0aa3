#pragma once
// Selecting designs in the 3D view: a click toggles the design under the
// pointer (in hardware mode the hardware mesh under it) in the scene's
// design selection (fold/scene/design_selection.h), a window drag toggles
// every design or mesh the rectangle touches. A design that belongs to a
// design group of the scene is selected and deselected with its group.
//
// Selection marks: 1 selected, 2 a mesh of the design selected, 7 selected
// but not the design just clicked (only when the caller asks for the
// clicked design's number); 0 not selected. Every change asks the scene for
// a redraw. Also which hidden designs are still drawn (and so picked) and
// the bend zone of a point of a curved face.
#include <cstdint>

#include "engine/base/point2d.h"

namespace engine {
struct EngineContext;
struct EngineView;
}  // namespace engine

namespace fold {
struct Face;
struct Mesh;
struct Scene3D;
struct SceneDesign;
}  // namespace fold

namespace render {

inline constexpr int32_t kSelectNothing = 0;
inline constexpr int32_t kSelectAdded = 1;
inline constexpr int32_t kSelectRemoved = 2;

// Toggles the design under (x, y); the clicked design's 1-based number goes
// to clickedNumberOut when given. 0 when nothing was hit (or, in hardware
// mode, when the design hit has no hardware model), 1 selected, 2
// deselected.
int32_t selectDesignAt(engine::EngineContext* workspace, engine::EngineView* view, int32_t x, int32_t y,
                       float tolerance, bool hardwareMode, int32_t* clickedNumberOut);
// Toggles every design (or, in mesh mode, every mesh of a solid model) that
// the rectangle spanned by the two corners touches, each design group once.
// 1 when anything was toggled, else 0.
int32_t selectDesignsInRect(engine::EngineContext* workspace, engine::EngineView* view, int32_t x0,
                            int32_t y0, int32_t x1, int32_t y1, bool meshMode);

// The bend-panel tool's click. A negative y only clears the hardware panel
// selection. Otherwise the pick under (x, y): a mesh of a bendable hardware
// design goes to selectHardwarePanel; any other hit, or none, clears the
// hardware panel selection while it shows bendable hardware. A curved face
// hit has the bend region under the position (1, 2 or 3 across its bend
// zones; the first when the face has no bend parts yet) toggled in the
// scene's bend selection (fold/model/bend_selection.h) and its display node
// let go. 1 when the bend selection is not empty afterwards, else 0.
int32_t selectBendFaceAt(engine::EngineContext* workspace, engine::EngineView* view, int32_t x, int32_t y,
                         float tolerance);

// The bend-panel tool's hover: the bendable item under (x, y) within the
// tolerance (pixels), a curved face over one of its bend regions or a part
// of bendable hardware, becomes the scene's one hover entry (drawn
// highlighted); anywhere else the hover list is emptied. A negative
// position only empties it. Answers whether the hover changed (a redraw is
// asked for then).
bool highlightBendItemAt(engine::EngineContext* workspace, engine::EngineView* view, int32_t x, int32_t y,
                         float tolerance);

// Adds or removes a bendable part of a hardware design in the scene's
// hardware panel selection: the mesh's place among the model's bendable
// parts (slots 1 to 3 of a bend handle, 2 to 4 of a single bend handle) is
// the panel p. The design's last entry keeps up to two panels: p is added
// as its second, or taken out (the second moving up); a p whose bend state
// does not fit the entry's (a length or angle more than 0.01 apart) starts
// the selection anew. 0 when the design is no bendable hardware, its box
// clip flaps are not known here (kind 25), or the mesh is no panel; 1 when
// a panel was added, 2 when one was removed or replaced.
int32_t selectHardwarePanel(engine::EngineContext* workspace, fold::SceneDesign* design,
                            const fold::Mesh* mesh, int32_t polygonIndex);

// The bend zone of a face point: with c its distance from the curve's axis
// line, 1 when the first bend width is below 0.005 or c is at most it, else
// 2 when the second width is below 0.005 or c is at most it, else 3; 0 for a
// face without curve data or bend widths, or marked as not curved.
int curvedFaceZone(const fold::Face* face, const engine::Point2D& point);

// A design that is not hidden is drawn; a hidden one only while hidden
// designs are shown and it is no board or display part of the scene's
// shelf display, and, when it is its own source with a group number above
// 0, only when no shown design of the scene has that group number.
bool isHiddenDesignDrawn(const fold::Scene3D& scene, const fold::SceneDesign* design);

}  // namespace render
