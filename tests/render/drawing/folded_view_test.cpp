// The picture of the folded view a 3D workspace is stored with: the sample
// folded carton restored from its file and drawn by the renderer into the
// section "FOLDED" as one image item.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "engine/base/engine_status.h"
#include "engine/base/item.h"
#include "engine/context/camera.h"
#include "engine/context/scene_pictures.h"
#include "engine/context/view.h"
#include "engine/context/workspace.h"
#include "engine/files/design_restore.h"
#include "engine/files/item_stream.h"
#include "engine/images/image_codecs.h"
#include "engine/sections/section_tree.h"
#include "fold/extents/scene_extents.h"
#include "fold/model/scene3d.h"
#include "fold/model/scene_designs.h"
#include "fold/scene/fold_sections.h"
#include "fold/state/folded_state_restore.h"
#include "fold/state/folded_state_save.h"
#include "pal/gl/wgl.h"
#include "render/drawing/render_services.h"
#include "render/drawing/scene_drawing.h"
#include "render/textures/textures.h"
#include "testkit/icode_writer.h"
#include "testkit/memory_stream.h"
#include "testkit/sample_designs.h"
#include "testkit/scoped_services.h"

namespace render {
namespace {
namespace folded_view_test {

TEST(FoldedView, TheSavedPictureIsTheRenderedScene) {
  testkit::ScopedServices scoped;
  if (!pal::wglPbuffersAvailable()) GTEST_SKIP() << "no EGL display on this machine";
  scoped.services.foldDisplay = &foldDisplayServices();
  scoped.set(&engine::EngineServices::scenePicture, &renderScenePictureEntry);
  engine::resetReaderGlobals();
  engine::itemStreamGlobals() = engine::ItemStreamGlobals{};
  engine::EngineContext workspace{engine::engineServices()};
  engine::constructWorkspace(&workspace);
  engine::FileLayer fl;
  testkit::ReadOnlyPageStream stream(testkit::writeSampleFoldedCarton());
  engine::RestoreOptions options;
  options.fileName = "carton.x3q";
  engine::RestoreRequest request;
  request.stream = &stream;
  request.want3D = true;
  engine::restoreDesign(fl, &workspace, options, request);
  ASSERT_EQ(fl.status.trimmed(), "");
  engine::EngineViewPtr view(engine::newEngineView());
  engine::initEngineView(view.get());
  fold::newScene3D(&workspace);
  ASSERT_NE(fold::restoreFoldedDesigns(&workspace, &workspace, false, view.get(), engine::engineStatus()),
            nullptr);
  // A parallel camera looking down at 30 degrees onto the carton's middle.
  engine::Box3D box;
  fold::getSceneExtents(&workspace, fold::sceneOf(&workspace)->designs, nullptr, true, true, nullptr, &box);
  engine::Camera& camera = view->view3d.camera;
  camera.perspectiveOn = 0;
  camera.azimuth = 0.5f;
  camera.elevation = 0.5235988f;
  camera.fieldOfView = camera.baseFieldOfView = 0.5f;
  camera.target = {(box.min.x + box.max.x) / 2, (box.min.y + box.max.y) / 2, (box.min.z + box.max.z) / 2};
  camera.distance = 2.5f * (box.max.y - box.min.y) / std::tan(0.25f);
  camera.backgroundColour = 0xFFFFFF;
  engine::updateCameraEye(&camera);
  engine::updateCameraMatrix(&camera);

  fold::saveFoldedState(&workspace, view.get(), true, 80);
  EXPECT_TRUE(engine::engineStatus().statusCode.isBlank());
  engine::ItemTreeNode* folded = fold::childNamed(workspace.root, "FOLDED");
  ASSERT_NE(folded, nullptr);
  const engine::ImageItem* image = engine::asImage(engine::findItem(folded, 100));
  ASSERT_NE(image, nullptr);
  // The picture takes the shape of the scene seen by the camera, its sides
  // adding up to about 1,000 pixels, none above 800, the width a multiple of 4.
  EXPECT_EQ(image->columns % 4, 0);
  EXPECT_LE(std::abs(image->columns + image->rows - 1000), 6) << image->columns << " x " << image->rows;
  EXPECT_LE(std::max(image->columns, image->rows), fold::kFoldedViewHeight);
  // ZOREZA_FOLDED_VIEW_PNG=path writes the picture for a look at it.
  if (const char* path = std::getenv("ZOREZA_FOLDED_VIEW_PNG")) {
    std::vector<std::uint8_t> png;
    platform::StatusWord status;
    if (engine::encodePngImage(png, *const_cast<engine::ImageItem*>(image), status))
      EXPECT_TRUE(testkit::writeFileBytes(path, png));
  }

  engine::releaseWorkspace(&workspace);
  engine::engineStatus().statusCode.clear();
}

}  // namespace folded_view_test
}  // namespace
}  // namespace render
