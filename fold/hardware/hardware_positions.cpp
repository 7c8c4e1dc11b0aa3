/*
 * Saves where a scene's hardware stands into fold variables, gives it back, and works out its
 * placements through an animation. The saving and reading sides meet in two rules: an entry is
 * matched to a design by its reference text, and a frame is stored with the hole middle taken off
 * and read with the present middle added, so hardware lands on its host face wherever that face
 * now stands. Restoring runs in a fixed order, positions and angles first, then bending, then the
 * optional copy of the angles into the solid models.
 */
#include "fold/hardware/hardware_positions.h"

#include <cmath>
#include <cstdio>
#include <string>

#include "engine/base/frame3d.h"
#include "engine/base/vectors.h"
#include "engine/context/scene3d.h"
#include "engine/context/workspace.h"
#include "engine/variables/builtin_variables.h"
#include "engine/variables/variable_access.h"
#include "fold/designs/design_fold_vars.h"
#include "fold/hardware/hardware_bending.h"
#include "fold/hardware/hardware_fit.h"
#include "fold/hardware/hardware_targets.h"
#include "fold/history/animation_steps.h"
#include "fold/model/animation.h"
#include "fold/model/face.h"
#include "fold/model/model_lists.h"
#include "fold/model/scene3d.h"
#include "fold/model/scene_design.h"
#include "fold/model/snapshot.h"
#include "fold/model/solid_model.h"
#include "fold/placement/face_mapping.h"
#include "fold/scene/copy_links.h"
#include "fold/scene/fold_utilities.h"
#include "platform/status_word.h"

namespace fold {

namespace {

// Ends with a period, so variable names are appended to it directly.
constexpr const char* kGroup = "FOLDA.HWPOS.";
constexpr float kBentAngle = 0.01f;

engine::VariableWorkspace* storeOf(engine::EngineContext* workspace) {
  return &workspace->variables.store;
}

// Entry 3 gives "FOLDA.HWPOS.D3.", to which callers append the variable's own name.
std::string entryPrefix(int i) {
  return std::string(kGroup) + "D" + std::to_string(i) + ".";
}

// Accepts a null design; null also covers a design without a host, so callers need a single test.
const Face* hostFace(const SceneDesign* hardware) {
  return hardware && hardware->hostDesign ? getDesignFace(hardware->hostDesign, hardware->hostFaceNumber)
                                          : nullptr;
}

// The design itself must not be null. The host has to be in this scene as well as come from the
// source workspace.
bool hostComesFrom(engine::EngineContext* workspace, const SceneDesign* hardware,
                   engine::EngineContext* source) {
  const SceneDesign* host = hardware->hostDesign;
  return host && host->sourceWorkspace == source && engine::sceneHoldsDesign(workspace->scene3d, host);
}

// The kinds form one contiguous range, tested by its ends. Within it a single bend handle or a box
// clip qualifies at any angle; the remaining kinds need a first angle above 0.01, so angles of 0,
// 45, 0 do not qualify them.
bool bendsWith(const SceneDesign* design) {
  const SolidModel* model = design->solidModel;
  if (!model || model->kind < kBendHandleHardwareKind || model->kind > kBoxClipHardwareKind) return false;
  return design->hardwareAngles[0] > kBentAngle || model->kind == kSingleBendHandleHardwareKind ||
         model->kind == kBoxClipHardwareKind;
}

}  // namespace

// Both hole centres are mapped through the host face and the point halfway between them is taken.
// The output is written only on success; the normals are needed just to make the mapping calls.
bool holeMidpointInScene(const SceneDesign* hardware, engine::Point3D* point) {
  const Face* face = hostFace(hardware);
  if (!face) return false;
  engine::Point3D a, b, normal;
  if (!mapFacePointToWorld(hardware->hostDesign, face, hardware->holeCentres[0], &a, &normal) ||
      !mapFacePointToWorld(hardware->hostDesign, face, hardware->holeCentres[1], &b, &normal))
    return false;
  engine::lerpPoint3D(a, b, 0.5f, point);
  return true;
}

bool hardwareRelativeFrame(const SceneDesign* hardware, engine::Frame3D* frame) {
  engine::Point3D middle;
  if (!holeMidpointInScene(hardware, &middle)) return false;
  *frame = hardware->frame;
  // Only the translation is made relative; the rotation stays as it is in the scene. With the
  // middle at x 40 and the design at x 42, the stored shift is 2.
  engine::subtractPoints3D(middle, hardware->frame.translation, &frame->translation);
  return true;
}

std::vector<DesignPlacement*> hardwareFramePlacements(engine::EngineContext* sceneWorkspace,
                                                      engine::EngineContext* target) {
  std::vector<DesignPlacement*> steps;
  Scene3D* scene = sceneOf(sceneWorkspace);
  Animation* frames = scene ? currentAnimationFrames(scene) : nullptr;
  // Checked before anything is played, so an early return leaves the scene at its step.
  if (!frames || !target || scene->pendingFrame) return steps;
  const auto count = [](const StateSnapshot* s) {
    int32_t n = 0;
    for (; s; s = s->next) ++n;
    return n;
  };
  // Steps count from 1, the state before any frame. With 3 frames played and 4 to play, the
  // present step is 4 and the last is 8.
  const int32_t at = count(frames->played) + 1;
  const int32_t last = count(frames->played) + count(frames->toPlay) + 1;
  if (last - 1 < 2) return steps;

  // Each hardware design's placement relative to its host face as it stands.
  struct Follower {
    SceneDesign* design;
    engine::Frame3D onFace;
  };
  // Collected before the first step is played, because playing changes the face frames that the
  // relative placements are measured against.
  std::vector<Follower> followers;
  for (SceneDesign* design = scene->designs; design; design = design->nextDesign) {
    if (!design->solidModel || !design->designText || !*design->designText) continue;
    const Face* face = hostFace(design);
    if (!face || !hostComesFrom(sceneWorkspace, design, target)) continue;
    engine::Frame3D inverse;
    // Composing the design's frame with the inverse of its face's frame gives a placement free of
    // the face's position. Composing that with the face's frame at a later step puts the design
    // back on the face; an unmoved face gives the present frame again.
    engine::invertTransform3D(face->frame, &inverse);
    Follower f{design, {}};
    engine::composeTransforms3D(design->frame, inverse, &f.onFace);
    followers.push_back(f);
  }
  if (followers.empty()) return steps;

  // One entry more than the steps, so a step number is its own index and entry 0 stays null.
  steps.assign(size_t(last) + 1, nullptr);
  for (int32_t step = 1; step <= last; ++step) {
    (void)gotoAnimationStep(sceneWorkspace, step);
    DesignPlacement** tail = &steps[size_t(step)];
    for (const Follower& f : followers) {
      // Looked up again at each step, since the face's frame is the one that step has just set.
      const Face* face = hostFace(f.design);
      if (!face) continue;
      DesignPlacement* p = newDesignPlacement();
      p->design = f.design;
      p->hidden = f.design->state[kStateHidden];
      engine::composeTransforms3D(f.onFace, face->frame, &p->frame);
      *tail = p;
      // The tail pointer moves to the new node's link, so each step's list keeps the followers'
      // order.
      tail = &p->next;
    }
  }
  (void)gotoAnimationStep(sceneWorkspace, at);
  // By now the animation is back at the step it had on entry.
  return steps;
}

void writeHardwarePositions(engine::EngineContext* sceneWorkspace, engine::EngineContext* target) {
  platform::StatusWord status;
  Scene3D* scene = sceneOf(sceneWorkspace);
  if (!scene || !target) return;
  engine::VariableWorkspace* store = storeOf(target);
  int written = 0;
  for (SceneDesign* design = scene->designs; design; design = design->nextDesign) {
    if (!design->solidModel || !design->designText || !*design->designText) continue;
    if (!hostComesFrom(sceneWorkspace, design, target) || !hostFace(design)) continue;
    Face* face = nullptr;
    engine::Loop* lower = nullptr;
    engine::Loop* upper = nullptr;
    const SceneDesign* host = findHardwareHost(sceneWorkspace, design, &face, &lower, &upper);
    // The host search is compared with the recorded face. A different face, or no host at all,
    // means the search alone could not restore the position, so the frame has to be saved.
    const bool moved = !host || face != hostFace(design);
    // The group is defined only when the first qualifying design turns up.
    if (written == 0) {
      (void)engine::defineVariable(store, status, "FOLDA.");
      (void)engine::defineVariable(store, status, kGroup);
    }
    // Counts up before use, so entries run from 1 without gaps even when designs between them are
    // skipped.
    const std::string prefix = entryPrefix(++written);
    (void)engine::defineVariable(store, status, prefix);
    std::string text;
    formatHardwareRef(sceneWorkspace, design, &text);
    (void)engine::setStringVariable(store, status, prefix + "MATE$", text);
    engine::Frame3D frame;
    if (moved && hardwareRelativeFrame(design, &frame)) writeBaseFrame(target, prefix, frame, 0);
    formatHardwareAngles(design, &text);
    if (text.size() > 1) (void)engine::setStringVariable(store, status, prefix + "ANG$", text);
  }
  // Nothing qualified, so entries kept from an earlier save are removed with the group.
  if (written == 0) {
    (void)engine::deleteVariable(store, status, kGroup);
    return;
  }
  (void)engine::setNumberVariable(store, status, std::string(kGroup) + "NHW", float(written));
}

// Reference texts are built afresh for each candidate and compared exactly; the first match in
// scene order wins.
SceneDesign* findHardwareDesignByMate(engine::EngineContext* workspace, engine::EngineContext* source,
                                      const char* text) {
  Scene3D* scene = sceneOf(workspace);
  if (!scene || !text) return nullptr;
  for (SceneDesign* design = scene->designs; design; design = design->nextDesign) {
    if (!design->solidModel || !hostComesFrom(workspace, design, source)) continue;
    std::string own;
    formatHardwareRef(workspace, design, &own);
    if (own == text) return design;
  }
  return nullptr;
}

bool readHardwarePositions(engine::EngineContext* workspace, engine::EngineContext* source) {
  platform::StatusWord status;
  if (!sceneOf(workspace) || !source) return false;
  engine::VariableWorkspace* store = storeOf(source);
  const int count = int(engine::getRoundedVariable(store, status, std::string(kGroup) + "NHW", 0.0f));
  if (count < 1) return false;
  int angles = 0;
  for (int i = 1; i <= count; ++i) {
    const std::string prefix = entryPrefix(i);
    std::string mate;
    // An entry that cannot be matched is passed over, and the entries after it are still read.
    if (engine::getStringVariableStd(store, status, prefix + "MATE$", mate) != 1 || mate.empty()) continue;
    SceneDesign* design = findHardwareDesignByMate(workspace, source, mate.c_str());
    if (!design) continue;
    engine::Frame3D frame;
    // Frame and angles are independent: either one alone is enough to restore that part of the
    // design.
    const bool saved = readBaseFrame(source, prefix, &frame) == kBaseFrameRead;
    std::string text;
    const bool hasText =
        engine::getStringVariableStd(store, status, prefix + "ANG$", text) == 1 && !text.empty();
    if (!saved && !hasText) continue;
    engine::Point3D middle;
    if (saved && holeMidpointInScene(design, &middle)) {
      // Reverses the subtraction made when saving. A stored shift of 2 with the middle now at x
      // 100 puts the design at x 102.
      frame.translation = frame.translation + middle;
      design->frame = frame;
    }
    float a = 0.0f, b = 0.0f, c = 0.0f;
    // All three numbers must parse; otherwise the design keeps its present angles.
    if (hasText && std::sscanf(text.c_str(), "%f %f %f", &a, &b, &c) == 3) {
      design->hardwareAngles = {a, b, c};
      ++angles;
    }
  }
  // Counts angles only, so restoring nothing but frames returns false.
  return angles > 0;
}

// Bends each design to the angles it holds at the time, so saved angles must be read beforehand.
void rebendSceneHardware(engine::EngineContext* workspace) {
  Scene3D* scene = sceneOf(workspace);
  if (!scene) return;
  for (SceneDesign* design = scene->designs; design; design = design->nextDesign) {
    if (!bendsWith(design)) continue;
    const std::array<float, 3> angles = design->hardwareAngles;
    bendHardwareDesign(workspace, nullptr, design, 0, angles[0], angles[1], angles[2]);
  }
}

void placeHardwareDesigns(engine::EngineContext* workspace, bool store) {
  Scene3D* scene = sceneOf(workspace);
  if (!scene) return;
  (void)readHardwarePositions(workspace, workspace);
  // Runs whether or not saved angles were found, since designs may already carry angles of their
  // own.
  rebendSceneHardware(workspace);
  if (!store) return;
  for (SceneDesign* design = scene->designs; design; design = design->nextDesign)
    if (bendsWith(design)) design->solidModel->bendAngles = design->hardwareAngles;
}

}  // namespace fold
