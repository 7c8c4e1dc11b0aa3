// The application's own commands, its pre-translation of messages and the
// access functions that ask about and send commands through the main window.
#include <memory>
#include <string>

#include "pal/qt_test/app_fixture.h"
#include "pal/qt_wnd/resource_table.h"
#include "pal/registry.h"
#include "pal/resources/resource_chain.h"
#include "testkit/scratch_folder.h"
#include "ui/app/app_commands.h"
#include "ui/app/main_frame.h"
#include "ui/app/qn_app.h"

namespace {
namespace app_commands_test {

struct AppCommandsTest : pal_test::App {
  void SetUp() override {
    pal_test::App::SetUp();
    pal::setRegistryFiles(folder + "/registry-user.json", folder + "/registry-machine.json",
                          folder + "/registry-overlay.json");
    for (const auto& [id, text] :
         {std::pair<UINT, std::string>{112, "Ovra Trevalnix"}, {26112, "          "}, {26126, " "}}) {
      pal::resourceTable().strings[id] = text;
      pal::res::resourceChain().program.strings[id] = text;
    }
    // The stage bars' toolbars, which the frame makes.
    for (UINT bar : {25410u, 25451u, 25456u, 25401u, 25415u, 25435u, 25411u, 25412u, 25433u, 25441u, 25437u})
      pal::resourceTable().toolbars[bar] = {57601, 57603, 2410, 1007, 2411, 2412, 224, 227, 280, 13042};
    app = std::make_unique<CQNApp>();
    frame = new CMainFrame;
    if (!frame->LoadFrame(112, WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE)) frame = nullptr;
    ASSERT_NE(frame, nullptr);
    app->m_pMainWnd = frame;
    frame->ShowWindow(SW_SHOW);
    pal_test::pump();
  }
  void TearDown() override {
    if (frame != nullptr) frame->DestroyWindow();
    pal_test::pump();
    app->m_pMainWnd = nullptr;
    app.reset();
    pal_test::App::TearDown();
  }
  std::unique_ptr<CQNApp> app;
  CMainFrame* frame = nullptr;
  std::string folder = testkit::testScratchFolder("zrz-appcmd-").string();
};

TEST_F(AppCommandsTest, TheApplicationsInertCommandsAreHandledAndEnabled) {
  // New document, units and format, calculator, dashboard and 11940-11955
  // reach the application through the frame's routing and do nothing.
  for (UINT id : {57600u, 26049u, 26061u, 29719u, 11940u, 11947u, 11955u}) {
    EXPECT_TRUE(SendAppCommand(id)) << id;
    EXPECT_TRUE(IsCommandEnabled(id)) << id;
  }
  // An id that nobody handles: not routed, and still enabled for the probe.
  EXPECT_FALSE(SendAppCommand(11956));
  EXPECT_TRUE(IsCommandEnabled(11956));
  EXPECT_EQ(GetActiveAppView(app.get()), nullptr) << "no view is open";
  EXPECT_EQ(app->GetMainFrame(), frame);
}

TEST_F(AppCommandsTest, WithoutAMainWindowNothingIsRoutedOrActive) {
  app->m_pMainWnd = nullptr;
  EXPECT_FALSE(SendAppCommand(57600));
  EXPECT_TRUE(IsCommandEnabled(57600));
  EXPECT_EQ(GetActiveAppView(app.get()), nullptr);
  EXPECT_EQ(GetActiveAppView(nullptr), nullptr);
  // A main window that is not the main frame is not the application's.
  CFrameWnd other;
  app->m_pMainWnd = &other;
  EXPECT_EQ(app->GetMainFrame(), nullptr);
  app->m_pMainWnd = frame;
}

TEST_F(AppCommandsTest, AClickForAWindowThatIsGoneIsLeftUntranslated) {
  struct Popup : CWnd {
    BOOL PreTranslateMessage(MSG*) override {
      ++seen;
      return TRUE;
    }
    int seen = 0;
  } popup;
  ASSERT_TRUE(popup.CreateEx(0, "", "", WS_POPUP, RECT{0, 0, 50, 50}, nullptr, 0));
  MSG click{};
  click.hwnd = popup.GetSafeHwnd();
  click.message = WM_LBUTTONDOWN;
  // A live window takes its own pre-translation.
  EXPECT_TRUE(app->PreTranslateMessage(&click));
  EXPECT_EQ(popup.seen, 1);
  popup.DestroyWindow();
  EXPECT_FALSE(app->PreTranslateMessage(&click));
  EXPECT_EQ(popup.seen, 1);
}

}  // namespace app_commands_test
}  // namespace
