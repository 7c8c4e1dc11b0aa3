#pragma once
// Bending hardware: bend handles (kinds 23 and 24) and box clips (kind 25).
//
// A design of such hardware shows a bent copy of its solid model (its
// overrideModel) bent to its three angles in degrees (hardwareAngles, which
// the undo steps keep and the bend panel shows). The scene keeps every bent
// copy in its list of bent models (hardwareModels, owned, in the order they
// were made); a bent model records its source model (sourceModel) and its
// angles (SolidModel::bendAngles), so that designs of one source bent alike
// share one copy.
//
// A bend handle's mesh follows its bent handle lines (handle_lines.h) and
// for kind 23 its two ends turn by the second and third angles. A box clip's
// meshes are, in order, the body, the top flap and the bottom flap (those it
// has) and the two door panels; the flaps turn 90 to 180 degrees about their
// hinge lines (180 flat), the door 0 to 180, and past 135 the door takes the
// flaps with it. Rotations follow the fold convention of makeAxisRotation:
// 180 degrees leaves a point where it is.
#include <array>
#include <vector>

namespace engine {
struct EngineContext;
}  // namespace engine

namespace fold {

struct BoxClipLines;
struct HardwareFit;
struct Mesh;
struct SceneDesign;
struct SceneHardwareSelection;
struct SolidModel;

using HardwareSelectionList = std::vector<SceneHardwareSelection>;

// Shows the design bent to the angles: a bent model of the same source and
// angles (within 0.01, the last one) is reused, else the design's fit is
// read and bendIntoModel bends. Nothing for other kinds. Without a list the
// scene's hardware selection counts.
void bendHardwareDesign(engine::EngineContext* workspace, const HardwareSelectionList* selection,
                        SceneDesign* design, int bendIndex, float a1, float a2, float a3);
// An undo step that gave bent hardware its angles back: the design shown bent
// to its hardware angles again (fold/history/apply_snapshot.h).
void rebendHardwareToAngles(engine::EngineContext* workspace, SceneDesign* design);
// Bends the design's bent model in place when no other design needs it as
// it is (the designs showing it, against the selection's entries on it),
// else a new copy appended to the scene's bent models; on failure nothing
// changes. On success design and model take the angles.
void bendIntoModel(engine::EngineContext* workspace, const HardwareSelectionList* selection,
                   SceneDesign* design, const HardwareFit* fit, int bendIndex, float* a1, float* a2,
                   float* a3);
// The bend-handle deformation of the source model's meshes into the
// target's; false when no bent lines can be made.
bool bendHandleMesh(engine::EngineContext* workspace, SceneDesign* design, const HardwareFit* fit,
                    int bendIndex, float* a1, float* a2, float* a3, SolidModel* target);
// The box-clip bend of the source model's flap and door meshes into the
// bent model's: door (first), top flap (second), bottom flap (third), each
// clamped and handed back; false when nothing could be bent.
bool bendBoxClip(engine::EngineContext* workspace, SceneDesign* design, float* doorAngle, float* topAngle,
                 float* bottomAngle, const BoxClipLines& lines, SolidModel* bent);
// One flap turned about its hinge (angle clamped to 90..180), and the door's
// two panels turned about their hinges (angle clamped to 0..180).
bool bendClipFlap(const Mesh* source, Mesh* bent, const BoxClipLines& lines, bool top, float* angle);
bool bendDoor(const Mesh* source1, const Mesh* source2, Mesh* bent1, Mesh* bent2, const BoxClipLines& lines,
              float* angle);

// The design that carries the bend of a hardware piece: the design itself
// when it shows the model of the design carrying its hardware data (second
// piece with `second`), else of the designs showing that model the nearest
// (by their models' centres in the scene; 0 between designs of one name and
// source).
SceneDesign* findMatchingHardwareDesign(engine::EngineContext* workspace, SceneDesign* design, bool second);
// The angle given to the bends of the scene's hardware selection by their
// bend indexes, then the bent models no design shows freed.
void setSelectedHardwareBend(engine::EngineContext* workspace, float angle);

// In a hardware workspace with bent models: every bend handle model (kinds
// 23 and 24) shown by exactly one design that is bent takes the vertices
// and normals of its bent copy, mesh by mesh, and its angles, and the
// design's handle sections are drawn bent (updateBendHandleHwSec).
void bakeBendHandleModels(engine::EngineContext* workspace);

}  // namespace fold
