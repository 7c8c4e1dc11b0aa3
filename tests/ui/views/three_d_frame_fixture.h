#pragma once
// The main frame of the program with its document templates, and the
// engine, fold and render services a 3D document needs, for tests of the 3D
// view's commands, dialogs and panes. The engine's restore and execute
// commands answer without running anything; the settings files live in a
// scratch folder that goes with the frame.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <system_error>

#include "engine/context/scene_operations.h"
#include "engine/context/scene_pictures.h"
#include "engine/dispatch/dispatcher.h"
#include "engine/dispatch/statement_runner.h"
#include "fold/model/scene_designs.h"
#include "fold/operations/fold_operations.h"
#include "fold/scene/scene_services.h"
#include "pal/qt_test/app_fixture.h"
#include "pal/qt_wnd/resource_table.h"
#include "pal/registry.h"
#include "pal/resources/lingpak_loader.h"
#include "render/drawing/render_services.h"
#include "render/drawing/scene_drawing.h"
#include "render/textures/textures.h"
#include "testkit/design_writer.h"
#include "testkit/sample_designs.h"
#include "testkit/scoped_services.h"
#include "testkit/scratch_folder.h"
#include "ui/app/main_frame.h"
#include "ui/controls/child_frame.h"
#include "ui/documents/doc_app.h"
#include "ui/documents/document_open.h"
#include "ui/documents/three_d_doc.h"
#include "ui/views/des_view.h"
#include "ui/views/three_d_view.h"
#include "testkit/command_services.h"

namespace three_d_frame {

inline void answerCommand(const engine::CommandCall&) {}

struct ThreeDFrameTest : pal_test::App {
  static void SetUpTestSuite() {
    ASSERT_TRUE(pal::res::loadResourceLibrary(ZOREZA_LINGPAK_DIR, "en").loaded);
  }
  // Installs the services, makes the scratch folder (named from the prefix)
  // and shows the main frame at the size given.
  void openFrame(const char* folderPrefix, int width = 800, int height = 600) {
    pal::loadResourceTableFromChain();
    services.services.commands = {};
    engine::addStatementServices(services.services);
    services.services.commands.set(engine::handlerSlot(engine::commandCodeOf("REStore")), &answerCommand);
    services.services.commands.set(engine::handlerSlot(engine::commandCodeOf("EXEcute")), &answerCommand);
    fold::addFoldServices(services.services);
    services.services.foldDisplay = &render::foldDisplayServices();
    services.services.scenePicture = &render::renderScenePictureEntry;
    services.install();
    folder = testkit::testScratchFolder(folderPrefix);
    pal::setRegistryFiles((folder / "user.json").string(), (folder / "machine.json").string(),
                          (folder / "overlay.json").string());
    app = std::make_unique<documents::CDocApp>();
    frame = new CMainFrame;
    ASSERT_TRUE(frame->LoadFrame(112, WS_OVERLAPPEDWINDOW));
    app->m_pMainWnd = frame;
    frame->MoveWindow(0, 0, width, height);
    frame->ShowWindow(SW_SHOW);
    documents::TemplateClasses classes;
    classes.frame = RUNTIME_CLASS(CChildFrame);
    classes.designView = RUNTIME_CLASS(views::CDesView);
    classes.doc3D = RUNTIME_CLASS(documents::C3DDoc);
    classes.view3D = RUNTIME_CLASS(views::C3DView);
    documents::RegisterDocumentTemplates(*app, classes);
    pal_test::pump();
  }
  // Closes the frame, takes the services back and removes the folder.
  void closeFrame() {
    if (frame != nullptr) frame->DestroyWindow();
    frame = nullptr;
    pal_test::pump();
    app.reset();
    testkit::clearCommandHandlers();
    std::error_code error;
    std::filesystem::remove_all(folder, error);
  }
  // The file written into the folder; its path.
  std::string write(const char* name, const std::vector<std::uint8_t>& bytes) {
    const std::string path = (folder / name).string();
    testkit::writeFileBytes(path, bytes);
    return path;
  }
  // The sample folded carton opened as CARTON.X3Q; its 3D view, or null.
  views::C3DView* openSampleScene() {
    CDocument* doc = documents::OpenDocument(*app, write("CARTON.X3Q", testkit::writeSampleFoldedCarton()));
    pal_test::pump();
    if (doc == nullptr || doc->views().empty()) return nullptr;
    return dynamic_cast<views::C3DView*>(doc->views().front());
  }

  testkit::ScopedServices services;
  std::filesystem::path folder;
  std::unique_ptr<documents::CDocApp> app;
  CMainFrame* frame = nullptr;
};

}  // namespace three_d_frame
