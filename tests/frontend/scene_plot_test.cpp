// A PNG plot of a 3D workspace's folded section: the PLOt command writes
// the 3D scene's picture as the view's camera sees it, pixel for pixel the
// renderer's picture at the plot's size; a camera never placed is fitted
// to the scene first.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/base/engine_status.h"
#include "engine/base/item.h"
#include "engine/context/camera.h"
#include "engine/context/scene_operations.h"
#include "engine/context/scene_pictures.h"
#include "engine/context/view.h"
#include "engine/context/workspace.h"
#include "engine/dispatch/dispatcher.h"
#include "engine/dispatch/statement_runner.h"
#include "engine/files/design_restore.h"
#include "engine/files/item_stream.h"
#include "engine/images/image_codecs.h"
#include "engine/images/image_release.h"
#include "engine/sections/section_names.h"
#include "engine/workspace_commands/restore_command.h"
#include "fold/extents/scene_extents.h"
#include "fold/model/scene3d.h"
#include "fold/model/scene_designs.h"
#include "fold/state/folded_state_restore.h"
#include "frontend/command_runner.h"
#include "pal/gl/wgl.h"
#include "render/drawing/scene_drawing.h"
#include "render/textures/textures.h"
#include "testkit/memory_stream.h"
#include "render/drawing/render_services.h"
#include "testkit/sample_designs.h"
#include "testkit/scoped_services.h"
#include "view3d/camera/view_camera.h"
#include "testkit/command_services.h"

namespace engine {
namespace {
namespace scene_plot_test {

// The carton is restored flat, folded into a scene and plotted by the command. The same view is
// then rendered directly as the expected picture, and the command runs again with a second view.
// Both runs share the workspace, the section cursor's value and the output path, so the steps
// depend on their order.
TEST(ScenePlot, APngPlotOfTheFoldedSectionIsTheScenePicture) {
  if (!pal::wglPbuffersAvailable()) GTEST_SKIP() << "no EGL display on this machine";
  testkit::ScopedServices scoped;
  // These hooks are filled in before install(), and both steps come before the workspace is
  // constructed from engineServices().
  scoped.services.scenePicture = &render::renderScenePictureEntry;
  scoped.services.foldDisplay = &render::foldDisplayServices();
  scoped.services.scene.zoomViewToFit = &render::fitViewToScene;
  scoped.install();
  testkit::clearCommandHandlers();
  testkit::startStatementServices();
  testkit::addCommandHandlers(engine::addWorkspaceCommandHandlers);
  // Reader and item stream state is global, so it is reset to keep an earlier test in the same
  // process from influencing this restore.
  resetReaderGlobals();
  itemStreamGlobals() = ItemStreamGlobals{};
  EngineContext workspace{engine::engineServices()};
  constructWorkspace(&workspace);
  FileLayer fl;
  testkit::ReadOnlyPageStream stream(testkit::writeSampleFoldedCarton());
  RestoreOptions options;
  options.fileName = "carton.x3q";
  RestoreRequest request;
  request.stream = &stream;
  request.want3D = true;
  restoreDesign(fl, &workspace, options, request);
  // The restore reports through the layer's status text, where nothing but blanks means success.
  ASSERT_EQ(fl.status.trimmed(), "");
  EngineViewPtr view(newEngineView());
  initEngineView(view.get());
  fold::newScene3D(&workspace);
  ASSERT_NE(fold::restoreFoldedDesigns(&workspace, &workspace, false, view.get(), engine::engineStatus()),
            nullptr);
  ItemTreeNode* folded = lookupSection(&workspace, workspace.root, "FOLDED");
  ASSERT_NE(folded, nullptr);
  // The command text names no section, so the view's cursor has to point at the folded one.
  view->sectionCursor.workspace = &workspace;
  view->sectionCursor.section = folded;
  Box3D box;
  fold::getSceneExtents(&workspace, fold::sceneOf(&workspace)->designs, nullptr, true, true, nullptr, &box);
  Camera& camera = view->view3d.camera;
  camera.perspectiveOn = 0;
  camera.azimuth = 0.5f;
  // Angles are in radians; this one is 30 degrees.
  camera.elevation = 0.5235988f;
  camera.fieldOfView = camera.baseFieldOfView = 0.5f;
  camera.target = {(box.min.x + box.max.x) / 2, (box.min.y + box.max.y) / 2, (box.min.z + box.max.z) / 2};
  // 0.25 is half the field of view and its tangent is about 0.2553, so the distance is about 3.52
  // times the box's y extent: an extent of 100 gives 352.
  camera.distance = 0.9f * (box.max.y - box.min.y) / std::tan(0.25f);
  camera.backgroundColour = 0xFFFFFF;
  // The eye and matrix are derived from the fields above, so a later change to those fields needs
  // both calls again.
  updateCameraEye(&camera);
  updateCameraMatrix(&camera);

  // The process id keeps test processes running at the same time from sharing one file.
  const std::string file =
      (std::filesystem::temp_directory_path() / ("scene_plot_" + std::to_string(::getpid()) + ".png"))
          .string();
  StatusBuffer status;
  runEngineCommand(&workspace, view.get(), nullptr, "PLOt PNG 120 80 OUTput \"" + file + "\"", status);
  // Six blanks at the head of the status mean that no error code was set.
  EXPECT_EQ(std::string(status.data(), 6), "      ");
  std::ifstream in(file, std::ios::binary);
  // The extra parentheses round the first iterator stop this from being parsed as a function
  // declaration.
  const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  DecodedPicture written;
  platform::StatusWord decodeStatus;
  ASSERT_TRUE(decodePngBytes(bytes.data(), bytes.size(), written, decodeStatus));
  ASSERT_EQ(written.width, 120);
  ASSERT_EQ(written.height, 80);

  ImageItem* picture = renderScenePicture(&workspace, view.get(), 120, 80, kScenePicturePlain);
  ASSERT_NE(picture, nullptr);
  ASSERT_TRUE(picture->pixels);
  std::vector<uint8_t> ownBytes;
  // Sending the direct picture through the same encoder and decoder gives both sides the same
  // pixel layout.
  ASSERT_TRUE(encodePngImage(ownBytes, *picture, decodeStatus));
  DecodedPicture own;
  ASSERT_TRUE(decodePngBytes(ownBytes.data(), ownBytes.size(), own, decodeStatus));
  // Equal strides let one offset index both buffers: with 360-byte rows, pixel (10, 2) starts at 2
  // * 360 + 10 * 3 = 750.
  ASSERT_EQ(own.bytesPerRow, written.bytesPerRow);
  int differing = 0, coloured = 0;
  for (int y = 0; y < 80; ++y)
    for (int x = 0; x < 120; ++x) {
      const size_t at = static_cast<size_t>(y) * written.bytesPerRow + static_cast<size_t>(x) * 3;
      const uint8_t* a = written.pixels.data() + at;
      const uint8_t* b = own.pixels.data() + at;
      if (a[0] != b[0] || a[1] != b[1] || a[2] != b[2]) ++differing;
      if (a[0] != 255 || a[1] != 255 || a[2] != 255) ++coloured;
    }
  EXPECT_EQ(differing, 0);
  // Two blank pictures would also match, so more than 480 of the 9600 pixels must differ from the
  // white background.
  EXPECT_GT(coloured, 120 * 80 / 20) << "the carton shows";
  freeImageItemAndData(picture);

  // A view whose camera was never placed is fitted to the scene.
  EngineViewPtr fresh(newEngineView());
  initEngineView(fresh.get());
  fresh->sectionCursor = view->sectionCursor;
  // Only the background is set, so that the count of non-white pixels below works; the rest of the
  // camera stays as initialised.
  fresh->view3d.camera.backgroundColour = 0xFFFFFF;
  // Without this, a second plot that wrote nothing could pass on the first plot's file.
  std::filesystem::remove(file);
  runEngineCommand(&workspace, fresh.get(), nullptr, "PLOt PNG 120 80 OUTput \"" + file + "\"", status);
  EXPECT_EQ(std::string(status.data(), 6), "      ");
  // The fit is stored in the view's own camera, not just used for the picture.
  EXPECT_GT(fresh->view3d.camera.distance, 0.0f);
  std::ifstream again(file, std::ios::binary);
  const std::vector<uint8_t> fitted((std::istreambuf_iterator<char>(again)),
                                    std::istreambuf_iterator<char>());
  DecodedPicture fit;
  ASSERT_TRUE(decodePngBytes(fitted.data(), fitted.size(), fit, decodeStatus));
  int covered = 0;
  for (size_t k = 0; k + 2 < fit.pixels.size(); k += 3)
    covered += fit.pixels[k] != 255 || fit.pixels[k + 1] != 255 || fit.pixels[k + 2] != 255;
  EXPECT_GT(covered, 120 * 80 / 10) << "the fitted carton fills much of the picture";
  std::filesystem::remove(file);
  releaseWorkspace(&workspace);
  testkit::clearCommandHandlers();
  // The status is shared by the process, so its code is cleared for the tests that follow.
  engineStatus().statusCode.clear();
}

}  // namespace scene_plot_test
}  // namespace
}  // namespace engine
