#pragma once
// Hardware positions kept in the fold variables of the workspaces the
// scene's designs come from, and the hardware bent again from its angles.
//
// A fitted hardware design records its host design, the host face's number
// (1-based), its mate text (its designText, "(:A,1.5)" and the like) and the
// centres of the host face's holes it is fitted over. Its position is saved
// relative to the middle of those hole centres on the host face in the
// scene, under "FOLDA.HWPOS.":
//   "NHW"             the number N of entries, numbered 1..N;
//   "D<i>.MATE$"      the hardware reference text (formatHardwareRef: the
//                     mate text, 'A' or 'B' by its model's flag, the host's
//                     count among the designs of its master up to it);
//   "D<i>.BS1."       the frame (rows X1..Z3, SHIFTX..SHIFTZ the translation
//                     less the hole middle), written only when the host
//                     search does not find the recorded face any more;
//   "D<i>.ANG$"       the three bend angles in degrees (formatHardwareAngles),
//                     written only when longer than one character.
// The group is deleted when no hardware design qualifies.
#include <vector>

namespace engine {
struct EngineContext;
struct Frame3D;
struct Point3D;
}  // namespace engine

namespace fold {

struct DesignPlacement;

struct SceneDesign;

// The middle of the design's two hole centres on its host face, in the
// scene; false without a host or a host face.
bool holeMidpointInScene(const SceneDesign* hardware, engine::Point3D* point);
// The hardware's placement frame with the hole middle taken off its
// translation; false without a host or a host face.
bool hardwareRelativeFrame(const SceneDesign* hardware, engine::Frame3D* frame);

// The entries for the scene's hardware designs whose host comes from the
// target workspace, written into the target's variables.
void writeHardwarePositions(engine::EngineContext* sceneWorkspace, engine::EngineContext* target);

// Where the scene's hardware designs (hosts from the target) stand in every
// step of the current animation when they follow their host faces: the
// animation is played through and put back at its step, each hardware design
// keeping its present placement relative to its host face. Indexed by step
// (1 .. frame count + 1; entry 0 is empty), each entry a placement list
// (free with freePlacementList). Empty for an animation of fewer than two
// frames, without such hardware, or while the scene holds a pending frame
// (playing would take its changes back).
std::vector<DesignPlacement*> hardwareFramePlacements(engine::EngineContext* sceneWorkspace,
                                                      engine::EngineContext* target);

// The scene's hardware design whose reference text is `text` and whose host
// comes from the source workspace; null when none.
SceneDesign* findHardwareDesignByMate(engine::EngineContext* workspace, engine::EngineContext* source,
                                      const char* text);
// The positions and angles saved in the source workspace given back to the
// scene's hardware designs: a saved frame (NEW absent or 0) becomes the
// placement, offset by the hole middle; an "ANG$" of three numbers becomes
// the three bend angles. Whether at least one set of angles was read.
bool readHardwarePositions(engine::EngineContext* workspace, engine::EngineContext* source);

// Every design of bendable hardware (23 to 25) bent to its own angles, when
// its first angle passes 0.01 or it is a single bend handle or box clip.
void rebendSceneHardware(engine::EngineContext* workspace);

// The scene's hardware put where the workspace's own saved positions say
// and bent to its saved angles (a workspace restoring its own file); with
// `store` each bent design's solid model keeps the angles as its own.
void placeHardwareDesigns(engine::EngineContext* workspace, bool store);

}  // namespace fold
