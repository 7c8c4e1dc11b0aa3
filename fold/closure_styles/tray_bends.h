#pragma once
// The bend model of a tray with four-fold corners: as the tray is erected
// the gusset panels twist and each corner's bend face curves.
// setTolvinTrayBends sets, for one closure and the current erection angle,
// the twist pair (layerOffset, layerDepth) of the four folds of each corner
// and the two curve angles of each corner's bend face, from fixed tables of
// fractions by angle; the fold-angle solver runs it after every solve, once
// per closure slot. applyFoldOverFold makes the folds of a fold-over-fold
// corner follow the closure; scaleBendFaceCurve sets a bend face's curve as
// a fraction of another's.
#include <cstdint>

namespace engine {
struct EngineContext;
}  // namespace engine

namespace fold {

struct CurveParams;
struct Face;
struct FiveFoldClosure;
struct SceneDesign;

// Interpolates x (degrees) over a grid and its values: k the largest index
// with x >= grid[k] (0 below grid[1]), t = (x - grid[k]) / (grid[k+1] -
// grid[k]) capped at 1 but not below 0's side, (1 - t) v[k] + t v[k+1].
float interpolateTrayTable(const float* grid, const float* values, int32_t count, float x);

// True when the bends were set. With a source curve record the fold twists
// are worked out but not stored and the record receives the curve angles;
// the solver passes angle 0 and no record.
bool setTolvinTrayBends(engine::EngineContext* workspace, SceneDesign* design, int32_t closureIndex,
                        float angle, CurveParams* source);

void applyFoldOverFold(engine::EngineContext* workspace, SceneDesign* design, FiveFoldClosure* closure,
                       int32_t corner);

void scaleBendFaceCurve(engine::EngineContext* workspace, SceneDesign* design, const CurveParams* source,
                        float x, float y, Face* face);

}  // namespace fold
