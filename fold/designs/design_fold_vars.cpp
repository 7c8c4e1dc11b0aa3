// The base frame, base faces, bends, link items and mate items of a design
// in the fold variables of its workspace.
#include "fold/designs/design_fold_vars.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/base/tolerances.h"
#include "engine/context/scene3d.h"
#include "engine/context/workspace.h"
#include "engine/kernel/loop_queries.h"
#include "engine/undo/undo_records.h"
#include "engine/variables/variable_access.h"
#include "fold/creases/fold_state_services.h"
#include "fold/creases/fold_variable_readers.h"
#include "fold/model/face.h"
#include "fold/model/fold.h"
#include "fold/model/fold_line_types.h"
#include "fold/model/mate.h"
#include "fold/model/scene3d.h"
#include "fold/model/scene_design.h"
#include "fold/placement/face_placement.h"
#include "fold/scene/scene_lookups.h"
#include "platform/status_word.h"

namespace fold {

namespace {

using engine::EngineContext;

// Element [r][c] of the rotation is stored under kRowNames[r][c], so rotation[1][2] is "Z2".
// readBaseFrame and writeBaseFrame share the table, which keeps the two in step.
constexpr const char* kRowNames[3][3] = {{"X1", "Y1", "Z1"}, {"X2", "Y2", "Z2"}, {"X3", "Y3", "Z3"}};
constexpr const char* kShiftNames[3] = {"SHIFTX", "SHIFTY", "SHIFTZ"};
constexpr int16_t kSpecialStyleLineType = 101;
constexpr float kBendAngleTolerance = 1e-4f;
constexpr float kBendLengthTolerance = engine::kPointTolerance;
constexpr int kMostStaleLinkItems = 5;

engine::VariableWorkspace* storeOf(EngineContext* workspace) {
  return &workspace->variables.store;
}

// Only a return of 1 counts as found. Each access uses its own status word, so a status left by
// one lookup does not reach the next.
bool readNumber(EngineContext* workspace, const std::string& name, float* value) {
  platform::StatusWord status;
  return engine::getNumberVariable(storeOf(workspace), status, name, *value) == 1;
}

void setNumber(EngineContext* workspace, const std::string& name, float value) {
  platform::StatusWord status;
  (void)engine::setNumberVariable(storeOf(workspace), status, name, value);
}

void setText(EngineContext* workspace, const std::string& name, std::string_view text) {
  platform::StatusWord status;
  (void)engine::setStringVariable(storeOf(workspace), status, name, text);
}

// True only when the delete returned 1; the loops that clear numbered items stop at the first
// false.
bool removeVariable(EngineContext* workspace, const std::string& name) {
  platform::StatusWord status;
  return engine::deleteVariable(storeOf(workspace), status, name) == 1;
}

bool isDefined(EngineContext* workspace, const std::string& name) {
  platform::StatusWord status;
  return engine::isVariableDefined(storeOf(workspace), status, name);
}

// The bend values in the order they are written: angles A, B, C, then
// lengths D, E (a face keeps them as D, E, A, B, C).
float bendValue(const Face* face, int slot) {
  // Slot 0, written as A, reads bendEdge[2]; slot 3, written as D, reads bendEdge[0].
  static constexpr int kOrder[5] = {2, 3, 4, 0, 1};
  return face->bendEdge[size_t(kOrder[slot])];
}

// The flag alone is enough. Such a face has no bend values to write, so writeBendVariables gives
// it kFlatFoldAngle as A and removes B to E.
bool isBent(const Face* face) {
  return face && (face->hasBendEdge || face->bendFlag != 0);
}

// The first slot beyond its tolerance decides: an angle that differs by 0.0002 makes the bends
// different, while a length may differ by up to kPointTolerance.
bool sameBend(const Face* a, const Face* b) {
  for (int slot = 0; slot < 5; ++slot) {
    const float tolerance = slot < 3 ? kBendAngleTolerance : kBendLengthTolerance;
    if (std::fabs(bendValue(a, slot) - bendValue(b, slot)) > tolerance) return false;
  }
  return true;
}

// The design's fold count ("NFOLDS"), which the per-design writer holds at
// 0 while it writes a design none of whose folds was written.
int foldCountOf(const SceneDesign* design) {
  return design->foldCount;
}

// The master's face that shares this copy face's section; the face at the
// same position when no section is shared.
Face* masterFaceFor(const SceneDesign* copy, const SceneDesign* master, const Face* face) {
  // A shared section identifies the face even if the two face lists are in a different order. The
  // fallback by position relies on both lists having the same order.
  if (face->faceSection)
    for (Face* m = master->faces; m; m = m->nextFace)
      if (m->faceSection == face->faceSection) return m;
  return getNthFace(master->faces, getFaceIndex(copy, face));
}

// The frame written for the design: its chosen face's (the tangent frame at
// an interior point for a curved one) or its base face's.
engine::Frame3D frameToWrite(EngineContext* sceneWorkspace, const SceneDesign* design) {
  Face* chosen = design->referenceFace;
  Scene3D* scene = sceneOf(sceneWorkspace);
  const bool animating = scene && engine::findAnimation(scene, false) != nullptr;
  // A design with closure data uses its chosen face only while no animation is found; during one,
  // the base face's frame is written instead.
  if (chosen && chosen != design->baseFace && (!design->closureData || !animating)) {
    if (chosen->curveData && chosen->faceSection) {
      engine::Point2D inside;
      engine::interiorPointOfSection(chosen->faceSection, &inside);
      engine::Frame3D tangent;
      // When no tangent frame can be made, the face's stored frame is used.
      if (curvedFaceTangent(design, chosen, inside, &tangent)) return tangent;
    }
    return chosen->frame;
  }
  return design->baseFace ? design->baseFace->frame : engine::Frame3D{};
}

// Defines "FOLDA.", the design prefix and, for a copy, the copy prefix, so
// that the members below them can be set.
void definePrefixes(EngineContext* target, int n, int k) {
  // Levels are defined from the outermost inwards: for n 3 and k 2 these are "FOLDA.", "FOLDA.D3."
  // and "FOLDA.D3.C2.". For design 1 the first two names are the same, so the second call repeats
  // the first.
  platform::StatusWord status;
  engine::VariableWorkspace* store = storeOf(target);
  (void)engine::defineVariable(store, status, "FOLDA.");
  (void)engine::defineVariable(store, status, makeFoldVarPrefix(n));
  if (k > 0) (void)engine::defineVariable(store, status, designCopyPrefix(n, k));
}

}  // namespace

std::string designCopyPrefix(int n, int k) {
  std::string prefix = makeFoldVarPrefix(n);
  if (k > 0) prefix += "C" + std::to_string(k) + ".";
  return prefix;
}

int readBaseFrame(EngineContext* workspace, std::string_view prefix, engine::Frame3D* frame) {
  platform::StatusWord status;
  const std::string q(prefix);
  const std::string group = q + "BS1.";
  float value = 0.0f;
  // "X1" stands for the whole group: without it no other member of "BS1." is read, and only the
  // base-fold list decides the result.
  if (!readNumber(workspace, group + "X1", &value)) {
    std::string baseFolds;
    const bool listed =
        engine::getStringVariableStd(storeOf(workspace), status, q + "BASEF$", baseFolds) == 1 &&
        !baseFolds.empty();
    if (!listed) return kNoBaseFrame;
    *frame = engine::Frame3D{};
    return kBaseFrameRead;
  }
  bool complete = true;
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 3; ++c) {
      float member = 0.0f;
      const bool present = readNumber(workspace, group + kRowNames[r][c], &member);
      if (!present && c == 2 && r < 2) complete = false;
      frame->rotation[size_t(r)][size_t(c)] = member;
    }
  float shift[3] = {0.0f, 0.0f, 0.0f};
  for (int i = 0; i < 3; ++i) (void)readNumber(workspace, group + kShiftNames[i], &shift[i]);
  frame->translation = engine::Point3D{shift[0], shift[1], shift[2]};
  float marker = 0.0f;
  const bool marked = readNumber(workspace, group + "NEW", &marker);
  // This discards the shift just read as well as the rotation. The marker is still returned.
  if (!complete) *frame = engine::Frame3D{};
  // A stored "NEW" of 2 gives 3. A stored 0 gives 1, the same result as no marker at all.
  return marked ? static_cast<int>(marker + 1.0f) : kBaseFrameRead;
}

void writeBaseFrame(EngineContext* workspace, std::string_view prefix, const engine::Frame3D& frame,
                    int marker) {
  platform::StatusWord status;
  const std::string group = std::string(prefix) + "BS1.";
  (void)engine::defineVariable(storeOf(workspace), status, group);
  // The undo copy has to be taken before the first member is set below, or it would hold the new
  // values.
  if (marker == 2) engine::saveUndoVariableByName(workspace, group);
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 3; ++c)
      setNumber(workspace, group + kRowNames[r][c], frame.rotation[size_t(r)][size_t(c)]);
  const float shift[3] = {frame.translation.x, frame.translation.y, frame.translation.z};
  for (int i = 0; i < 3; ++i) setNumber(workspace, group + kShiftNames[i], shift[i]);
  if (marker < 0) return;
  if (marker == 0)
    (void)removeVariable(workspace, group + "NEW");
  else
    setNumber(workspace, group + "NEW", static_cast<float>(marker));
}

void writeBaseFaceVars(EngineContext* sceneWorkspace, EngineContext* target, SceneDesign* design, int n,
                       int k, int written, std::string_view baseFolds) {
  if (!sceneWorkspace || !target || !design) return;
  definePrefixes(target, n, k);
  const std::string q = designCopyPrefix(n, k);
  // With no fold written, a "BASEF$" already in the store stays as it is.
  if (written > 0) setText(target, q + "BASEF$", baseFolds);
  // Marker 0 deletes "NEW", so reading this frame back gives kBaseFrameRead.
  writeBaseFrame(target, q, frameToWrite(sceneWorkspace, design), 0);
  setNumber(target, q + "IDES", static_cast<float>(getDesignIndex(sceneWorkspace, design)));
  int mainNumber = 0;
  const int16_t group = design->state[kStateCopyGroup];
  // Only a copy (index above 0) in a numbered group looks for its main design, the member of that
  // group with index 0. If the scene has none, main stays the design itself and "IMAIN" equals
  // "IDES".
  if (design->state[kStateCopyIndex] > 0 && group > 0) {
    const SceneDesign* main = design;
    const Scene3D* scene = sceneOf(sceneWorkspace);
    for (const SceneDesign* d = scene ? scene->designs : nullptr; d; d = d->nextDesign)
      if (d->state[kStateCopyGroup] == group && d->state[kStateCopyIndex] == 0) main = d;
    mainNumber = getDesignIndex(sceneWorkspace, main);
  }
  // An older "IMAIN" is removed when there is no main design, so that it does not go on naming
  // one.
  if (mainNumber > 0)
    setNumber(target, q + "IMAIN", static_cast<float>(mainNumber));
  else
    (void)removeVariable(target, q + "IMAIN");
  // The fold list cannot single out the base face in these cases: one fold touches the faces on
  // both of its sides, and with none written there is no list. The face's position is stored
  // instead.
  if (foldCountOf(design) == 1 || written == 0)
    setNumber(target, q + "BASEFN", static_cast<float>(getFaceIndex(design, design->baseFace)));
}

void writeBendVariables(EngineContext* sceneWorkspace, EngineContext* target, SceneDesign* design, int n,
                        int k, const FoldStateServices& closures) {
  if (!sceneWorkspace || !target || !design) return;
  definePrefixes(target, n, k);
  const std::string q = designCopyPrefix(n, k);
  const SceneDesign* owner = design;
  // A copy is compared with its master and takes the fold numbers from it. A copy without a master
  // is its own owner, so it writes all its bent faces as a design would.
  if (k >= 1 && design->masterDesign) owner = design->masterDesign;
  // The special-style check of the folds drawn with the special-style line
  // type, asked at the first bent face: once a fold answers, the design's
  // style is written and its bent faces keep their bends to themselves.
  bool styleAsked = false;
  bool specialStyle = false;
  const auto askStyle = [&]() {
    // Set before the check, so that a design whose folds give no answer is not asked again at each
    // bent face.
    styleAsked = true;
    const auto check = closures.checkStyleFold;
    if (!check) return;
    int32_t answer = kStyleNoAnswer;
    // The largest answer among the special-style folds wins; one flagged result is written as
    // style 2, any other answer as 1.
    for (const Fold* f = design->folds; f; f = f->nextFold)
      if (getFoldLineType(f) == kSpecialStyleLineType) answer = std::max(answer, check(design, f));
    if (answer == kStyleNoAnswer) return;
    specialStyle = true;
    setNumber(target, q + "STYLE", answer == kStyleFlagged ? 2.0f : 1.0f);
  };
  const bool oneFold = foldCountOf(design) == 1;
  int b = 0;
  for (const Face* face = design->faces; face; face = face->nextFace) {
    const Face* compared = owner == design ? face : masterFaceFor(design, owner, face);
    if (!isBent(face) || !isBent(compared)) continue;
    if (!styleAsked) askStyle();
    // A copy's face is skipped unless both faces carry bend values and these differ. Skipped faces
    // take no number, so records are numbered by the order in which they are written and not by
    // the face's position.
    if (owner != design && (!face->hasBendEdge || !compared->hasBendEdge || sameBend(face, compared)))
      continue;
    ++b;
    if (specialStyle) continue;
    std::string text;
    // The folds come from the owner, so their sides are matched with the owner's face and not with
    // the copy's. Touching folds numbered 2 and 5 give "2 5"; a face without a numbered fold gets
    // an empty text, which is still written.
    for (const Fold* f = owner->folds; f; f = f->nextFold) {
      if (f->sourceNumber <= 0 || getFoldLineType(f) == kSpecialStyleLineType) continue;
      if (f->face1 != compared && f->face2 != compared) continue;
      if (!text.empty()) text += ' ';
      text += std::to_string(f->sourceNumber);
    }
    // Both faces of a single fold would carry the same number, so the record of its first face is
    // marked "1F" to tell them apart. This replaces the text collected above.
    if (oneFold && design->folds && design->folds->face1 == face) text = "1F";
    const std::string entry = q + "BE" + std::to_string(b);
    setText(target, entry + "$", text);
    setNumber(target, entry + "A", face->hasBendEdge ? bendValue(face, 0) : kFlatFoldAngle);
    static constexpr const char* kLetters[4] = {"B", "C", "D", "E"};
    for (int slot = 1; slot < 5; ++slot) {
      if (face->hasBendEdge)
        setNumber(target, entry + kLetters[slot - 1], bendValue(face, slot));
      else
        (void)removeVariable(target, entry + kLetters[slot - 1]);
    }
  }
  const std::string next = q + "BE" + std::to_string(b + 1);
  if (isDefined(target, next + "$")) {
    (void)removeVariable(target, next + "$");
    (void)removeVariable(target, next + "A");
  }
}

void writeDesignMateVars(EngineContext* sceneWorkspace, EngineContext* target, SceneDesign* design, int n,
                         int k) {
  if (!sceneWorkspace || !target || !design) return;
  const std::string p = makeFoldVarPrefix(n);
  definePrefixes(target, n, k);
  // No closure services are passed on, so this path writes no "STYLE".
  writeBendVariables(sceneWorkspace, target, design, n, k);
  if (k == 0) {
    // Link items are kept for the design itself when it has at most one fold. With more folds or
    // no names, the old items are cleared and the count becomes 0.
    if (!design->nodeNames.empty() && foldCountOf(design) <= 1) {
      writeLinkItems(design, n, target);
    } else {
      // Items are numbered from 1 without gaps, so the first failed delete ends the clearing.
      for (int i = 1; i <= kMostStaleLinkItems; ++i)
        if (!removeVariable(target, p + "LI" + std::to_string(i) + "$")) break;
      setNumber(target, p + "NLONG", 0.0f);
    }
  }
  const std::string q = designCopyPrefix(n, k);
  int count = 0;
  for (const Mate* mate = design->mates; mate; mate = mate->nextInDesign) {
    // A mate that is not applied, or has no text, takes no number. The numbering therefore stays
    // free of gaps, which the clearing loop below relies on.
    if (mate->state != 1 || !mate->description || !*mate->description) continue;
    setText(target, q + "MI" + std::to_string(++count) + "$", mate->description);
  }
  setNumber(target, q + "NMATE", static_cast<float>(count));
  // Clears what a longer earlier list left behind: when the count drops from 4 to 2, "MI3$" and
  // "MI4$" go and the missing "MI5$" ends the loop.
  for (int i = count + 1;; ++i)
    if (!removeVariable(target, q + "MI" + std::to_string(i) + "$")) break;
}

void writeLinkItems(const SceneDesign* design, int n, EngineContext* target) {
  if (!design || !target) return;
  definePrefixes(target, n, 0);
  const std::string p = makeFoldVarPrefix(n);
  int count = 0;
  for (const std::string& name : design->nodeNames)
    setText(target, p + "LI" + std::to_string(++count) + "$", name);
  // The count is written after the items and also for an empty name list, which gives 0.
  setNumber(target, p + "NLONG", static_cast<float>(count));
}

// The design supplies only the link items here; apart from these and the fold count, its variables
// stay as they are.
void clearDesignFolds(const SceneDesign* design, int n, EngineContext* target) {
  if (!design || !target) return;
  definePrefixes(target, n, 0);
  setNumber(target, makeFoldVarPrefix(n) + "NFOLDS", 0.0f);
  writeLinkItems(design, n, target);
}

}  // namespace fold
