// Every command of the program's menus, toolbars and accelerator tables,
// with a design open in its view, with a 3D scene open in its view and with
// no document: an entry the user can choose (enabled by its update) reaches
// a handler that does something (not one of the full product's inert
// commands); all others show disabled. Every entry of the 3D document's menu
// is one that its view, its tool manager or the application carries out.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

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
#include "pal/resources/resource_chain.h"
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
#include "ui/views/three_d_tools.h"
#include "ui/views/three_d_view.h"
#include "ui/views/view_input.h"
#include "testkit/command_services.h"

namespace {
namespace command_walk_test {

void answerCommand(const engine::CommandCall&) {}

std::vector<std::uint8_t> rectangleDesign() {
  testkit::DesignWriter d("BOX");
  d.number(100);
  d.items().moveTo(0, 0).lineTo(100, 0).lineTo(100, 50).lineTo(0, 50).lineTo(0, 0);
  return testkit::writeDesignWorkspace(d, {testkit::nativeDesignVariables()});
}

// Where each command id appears, for the failure messages.
using Places = std::map<UINT, std::set<std::string>>;

void addMenuCommands(const std::vector<pal::res::MenuNode>& nodes, const std::string& where, Places& places) {
  for (const auto& node : nodes) {
    if (!node.popup.empty()) {
      addMenuCommands(node.popup, where + " > " + node.text, places);
    } else if (!node.separator && node.id != 0) {
      places[node.id].insert(where + " > " + node.text);
    }
  }
}

struct CommandWalk : pal_test::App {
  static void SetUpTestSuite() {
    ASSERT_TRUE(pal::res::loadResourceLibrary(ZOREZA_LINGPAK_DIR, "en").loaded);
  }
  void SetUp() override {
    pal_test::App::SetUp();
    pal::loadResourceTableFromChain();
    services.services.commands = {};
    engine::addStatementServices(services.services);
    services.services.commands.set(engine::handlerSlot(engine::commandCodeOf("REStore")), &answerCommand);
    services.services.commands.set(engine::handlerSlot(engine::commandCodeOf("EXEcute")), &answerCommand);
    fold::addFoldServices(services.services);
    services.services.foldDisplay = &render::foldDisplayServices();
    services.services.scenePicture = &render::renderScenePictureEntry;
    services.install();
    folder = testkit::testScratchFolder("zrz-walk-");
    pal::setRegistryFiles((folder / "user.json").string(), (folder / "machine.json").string(),
                          (folder / "overlay.json").string());
    app = std::make_unique<documents::CDocApp>();
    frame = new CMainFrame;
    ASSERT_TRUE(frame->LoadFrame(112, WS_OVERLAPPEDWINDOW));
    app->m_pMainWnd = frame;
    frame->MoveWindow(0, 0, 800, 600);
    frame->ShowWindow(SW_SHOW);
    documents::TemplateClasses classes;
    classes.frame = RUNTIME_CLASS(CChildFrame);
    classes.designView = RUNTIME_CLASS(views::CDesView);
    classes.doc3D = RUNTIME_CLASS(documents::C3DDoc);
    classes.view3D = RUNTIME_CLASS(views::C3DView);
    documents::RegisterDocumentTemplates(*app, classes);
    pal_test::pump();
  }
  void TearDown() override {
    if (frame != nullptr) frame->DestroyWindow();
    pal_test::pump();
    app.reset();
    testkit::clearCommandHandlers();
    std::error_code error;
    std::filesystem::remove_all(folder, error);
    pal_test::App::TearDown();
  }

  // Every command of the toolbars and accelerator tables, and of the menus
  // given, with where it appears.
  static Places resourceCommands(const std::vector<UINT>& menus) {
    Places places;
    const auto& chain = pal::res::resourceChain();
    std::vector<const pal::res::ResourceModule*> modules{&chain.program};
    for (const auto& library : chain.libraries) modules.push_back(library.get());
    for (const pal::res::ResourceModule* module : modules) {
      for (const auto& [id, bar] : module->toolbars)
        for (WORD command : bar.items)
          if (command != 0) places[command].insert("toolbar " + std::to_string(id));
      for (const auto& [id, table] : module->accelerators)
        for (const auto& entry : table) places[entry.cmd].insert("accelerators " + std::to_string(id));
      for (UINT menu : menus)
        if (const auto it = module->menus.find(menu); it != module->menus.end())
          addMenuCommands(it->second, "menu " + std::to_string(menu), places);
    }
    return places;
  }

  // Walks the commands through the frame's routing; answers the ones the
  // user can choose.
  std::set<UINT> walk(const Places& places) {
    std::set<UINT> enabled;
    for (const auto& [id, where] : places) {
      CCmdUI state;
      state.m_nID = id;
      (void)state.DoUpdate(frame, TRUE);
      if (!state.enabled) continue;
      enabled.insert(id);
      AFX_CMDHANDLERINFO info;
      const BOOL handled = frame->OnCmdMsg(id, CN_COMMAND, nullptr, &info);
      EXPECT_TRUE(handled) << "command " << id << " (" << *where.begin() << ") shows enabled with no handler";
      EXPECT_FALSE(handled && info.inert)
          << "command " << id << " (" << *where.begin() << ") is inert but enabled";
    }
    return enabled;
  }

  testkit::ScopedServices services;
  std::filesystem::path folder;
  std::unique_ptr<documents::CDocApp> app;
  CMainFrame* frame = nullptr;
};

TEST_F(CommandWalk, WithADesignOpenEveryChoosableEntryReachesAHandler) {
  const std::string path = (folder / "BOX.XRQ").string();
  testkit::writeFileBytes(path, rectangleDesign());
  CDocument* doc = documents::OpenDocument(*app, path);
  pal_test::pump();
  ASSERT_NE(doc, nullptr);
  ASSERT_NE(frame->GetActiveCadView(), nullptr);
  const Places places = resourceCommands({112, 12678, kGrainMenuId});
  ASSERT_GT(places.size(), 100u);
  const std::set<UINT> enabled = walk(places);
  // The design view's own tools and commands are there to use.
  for (UINT id : {25521u, 25584u, 25603u, 25865u, 25866u, 27750u, 27790u, 27791u, 27792u, 57607u, 29753u})
    EXPECT_EQ(enabled.count(id), 1u) << "command " << id << " of the design view is not enabled";
  doc->OnCloseDocument();
  pal_test::pump();
}

TEST_F(CommandWalk, WithA3DSceneOpenEveryEntryOfItsMenuIsCarriedOut) {
  const std::string path = (folder / "CARTON.X3Q").string();
  testkit::writeFileBytes(path, testkit::writeSampleFoldedCarton());
  CDocument* doc = documents::OpenDocument(*app, path);
  pal_test::pump();
  ASSERT_NE(doc, nullptr);
  auto* view = dynamic_cast<views::C3DView*>(frame->GetActiveCadView());
  ASSERT_NE(view, nullptr);
  Places menu;
  for (const auto& library : pal::res::resourceChain().libraries)
    if (const auto it = library->menus.find(12680); it != library->menus.end())
      addMenuCommands(it->second, "menu 12680", menu);
  ASSERT_EQ(menu.size(), 71u);
  const std::set<UINT> enabled = walk(menu);
  // Whether enabled now or not, each entry has a handler that acts, and a
  // tool entry is one that the 3D tool manager makes; the animation player,
  // which the view does not have yet, shows disabled (the About box is the
  // application's, open from every view).
  const std::set<UINT> notYet{25801};
  views::C3DToolMgr tools(view);
  for (const auto& [id, where] : menu) {
    if (notYet.count(id)) {
      EXPECT_EQ(enabled.count(id), 0u) << id;
      continue;
    }
    AFX_CMDHANDLERINFO info;
    const BOOL handled = frame->OnCmdMsg(id, CN_COMMAND, nullptr, &info);
    EXPECT_TRUE(handled && !info.inert) << "command " << id << " (" << *where.begin() << ") does nothing";
    if (static_cast<int>(id) >= views::kFirstToolCommand && static_cast<int>(id) <= views::kLastToolCommand) {
      std::unique_ptr<CTool> tool(tools.CreateTool(static_cast<int>(id)));
      EXPECT_NE(tool, nullptr) << "command " << id << " (" << *where.begin() << ") makes no 3D tool";
    }
  }
  // The entries a user views and folds with are there to use.
  for (UINT id : {57601u, 57602u, 57607u, 25570u, 25573u, 25588u, 25830u, 25831u, 25837u, 27787u,
                  27772u, 27785u, 26029u, 26128u, 27802u, 27791u, 26049u, 27793u, 29853u})
    EXPECT_EQ(enabled.count(id), 1u) << "command " << id << " of the 3D view is not enabled";
  doc->OnCloseDocument();
  pal_test::pump();
}

TEST_F(CommandWalk, WithoutADocumentEveryChoosableEntryReachesAHandler) {
  ASSERT_EQ(frame->GetActiveCadView(), nullptr);
  const std::set<UINT> enabled = walk(resourceCommands({112}));
  for (UINT id : {57601u, 57665u}) EXPECT_EQ(enabled.count(id), 1u) << id;  // File > Open, Exit
  EXPECT_EQ(enabled.count(25521u), 0u) << "a view's tool needs a view";
}

}  // namespace command_walk_test
}  // namespace
