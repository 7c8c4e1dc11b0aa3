/*
 * SetUp reads a flat design into one workspace, finds its faces there and adds the resulting 3D
 * design to the scene of a second workspace, ws. It then folds that design, builds a display node
 * for each face and sets up the camera, so a test starts with scene, design and view ready.
 * TearDown releases the display data first and the workspaces last. A derived fixture that
 * overrides either one has to call the base version: SetUp before it uses ws, TearDown after its
 * own cleanup.
 */
#pragma once
// The sample carton loaded into a 3D scene and folded to right angles, with
// its faces' display nodes built and a parallel camera fitted to it: the
// fixture of the tests that pick and turn folds in the 3D view.
#include <gtest/gtest.h>

#include "engine/base/frame3d.h"
#include "engine/context/camera.h"
#include "engine/context/view.h"
#include "engine/context/workspace.h"
#include "engine/files/design_restore.h"
#include "engine/files/item_stream.h"
#include "fold/faces/face_finding.h"
#include "fold/mesh/face_display.h"
#include "fold/model/display_release.h"
#include "fold/model/face.h"
#include "fold/model/fold.h"
#include "fold/model/scene3d.h"
#include "fold/model/scene_design.h"
#include "fold/model/scene_designs.h"
#include "fold/placement/face_placement.h"
#include "fold/scene/fold_angles.h"
#include "testkit/memory_stream.h"
#include "testkit/sample_designs.h"
#include "view3d/camera/camera_fitting.h"
#include "render/drawing/render_services.h"

namespace render {

class FoldedCarton : public ::testing::Test {
 protected:
  static constexpr float kRightAngle = 1.5707964f;

  void SetUp() override {
    // The reader's state is global, so it is cleared first and a test does not depend on what an
    // earlier one read.
    engine::resetReaderGlobals();
    engine::itemStreamGlobals() = engine::ItemStreamGlobals{};
    engine::constructWorkspace(&flat);
    testkit::ReadOnlyPageStream stream(testkit::writeSampleCarton());
    engine::RestoreOptions options;
    options.fileName = "carton";
    engine::RestoreRequest restore;
    restore.stream = &stream;
    engine::FileLayer fl;
    engine::restoreDesign(fl, &flat, options, restore);
    ASSERT_EQ(fl.status.trimmed(), "");
    engine::constructWorkspace(&ws);
    fold::newScene3D(&ws.scene3d);
    scene = fold::sceneOf(ws.scene3d);
    design = fold::newDesign3D();
    fold::FaceFindRequest request;
    request.scene = &flat;
    request.workspace = &flat;
    request.section = flat.root;
    request.design = design;
    ASSERT_EQ(fold::findFaces(request).status, fold::kFacesFound);
    design->sourceDesign = design;
    // A caliper of zero or less is replaced by 0.5, because the nodes built below are asked to
    // show thickness.
    if (design->caliper <= 0.0f) design->caliper = 0.5f;
    fold::appendSceneDesign(&ws, design);
    for (fold::Face* face = design->faces; face; face = face->nextFace) face->frame = engine::Frame3D{};
    // Sides left empty by the face finding are filled from face1 and face2 before the fold is
    // used, and the angle is set before the face is placed across it.
    for (fold::Fold* f = design->foldOrder; f; f = f->nextInOrder) {
      if (!f->nearFace) f->nearFace = f->face1;
      if (!f->farFace) f->farFace = f->face2;
      fold::setFoldAngle(&ws, design, f, kRightAngle, false);
      fold::placeFaceAcrossFold(&ws, design, f);
    }
    fold::FaceNodeOptions nodes;
    nodes.showThickness = true;
    for (fold::Face* face = design->faces; face; face = face->nextFace)
      ASSERT_NE(fold::getFaceDisplayNode(scene->designs, design, face, nodes), nullptr);
    engine::Camera& camera = view.view3d.camera;
    camera = engine::Camera{};
    camera.perspectiveOn = 0;
    camera.azimuth = 0.5f;
    camera.elevation = 0.6f;
    camera.fieldOfView = camera.baseFieldOfView = 0.5f;
    camera.pictureWidth = 320;
    camera.pictureHeight = 240;
    zoomCameraToFit(&ws, &camera, 320, 240, kFitDesigns, 5.0f);
  }

  void TearDown() override {
    // This goes first, while the scene's design list and the design passed to it still exist.
    fold::freeFaceDisplayData(render::foldDisplayServices(), scene->designs, design);
    fold::releaseFoundOutlines(design);
    engine::freeScene3D(&ws.scene3d);
    engine::releaseWorkspace(&ws);
    engine::releaseWorkspace(&flat);
    engine::resetReaderGlobals();
  }

  engine::EngineContext flat{engine::engineServices()};
  engine::EngineContext ws{engine::engineServices()};
  engine::EngineView view;
  // Comes from ws.scene3d, so it is not valid once TearDown has freed that scene.
  fold::Scene3D* scene = nullptr;
  fold::SceneDesign* design = nullptr;
};

}  // namespace render
