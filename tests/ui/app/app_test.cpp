// The application object: start-up and exit in order on Qt's offscreen
// platform, the failure exits with their messages, the revision setting, the
// placement store and the hang watchdog.
#include <algorithm>
#include <array>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <thread>

#include "defaults/defaults_services.h"
#include "defaults/dialog_position_groups.h"
#include "defaults/startup_app_groups.h"
#include "engine/session/builtin_names.h"
#include "frontend/app_entries.h"
#include "engine/images/raster_image.h"
#include "engine/session/display_settings.h"
#include "pal/qt_test/app_fixture.h"
#include "pal/qt_test/modal_script.h"
#include "pal/qt_test/test_clock.h"
#include "pal/registry.h"
#include "pal/win_error.h"
#include "ui/app/menu_tables.h"
#include "testkit/scoped_env.h"
#include "testkit/scratch_folder.h"
#include "platform/http_client.h"
#include "platform/program_folders.h"
#include "platform/settings.h"
#include "platform/strings.h"
#include "ui/app/app_registry_settings.h"
#include "tests/ui/app/recorded_boxes.h"
#include "tests/ui/app/scratch_start.h"
#include "ui/app/main_frame.h"
#include "ui/app/qn_app.h"
#include "ui/app/ui_helpers.h"
#include "ui/app/usage_analytics.h"
#include "ui/app/usage_tracking.h"
#include "ui/controls/toolbar_appearance.h"

namespace {
namespace app_test_cases {

// A start in a scratch installation.
using AppStart = app_test::ScratchStart;

// The start is driven by hand: InitInstance, one round of pumping, then ExitInstance, without Run.
// The checks in between hold the state of a start without defaults files, so a changed built-in
// value shows up here first.
TEST_F(AppStart, ANormalStartOpensTheMainWindowAndExitsInOrder) {
  CQNApp app;
  prepare(app);
  // Both access functions answer as soon as the object is constructed, before InitInstance has
  // run.
  ASSERT_EQ(GetApplication(), &app);
  ASSERT_EQ(GetCadApp(), static_cast<CCadApp*>(&app));
  ASSERT_TRUE(app.InitInstance());
  pal_test::pump();
  ASSERT_NE(app.m_pMainWnd, nullptr);
  EXPECT_TRUE(IsWindow(app.m_pMainWnd->m_hWnd));
  EXPECT_TRUE(app.m_pMainWnd->IsWindowVisible());
  EXPECT_NE(dynamic_cast<CMainFrame*>(app.m_pMainWnd), nullptr);
  EXPECT_TRUE(app.StartupComplete());
  EXPECT_TRUE(app.MainFrameCreated());
  EXPECT_TRUE(app.WatchdogRunning());
  EXPECT_EQ(app.m_pszRegistryKey, "Trevan");
  EXPECT_EQ(app.m_pszProfileName, "Trevan Zoreza");
  EXPECT_NE(app.GetWorkspace(), nullptr);
  EXPECT_NE(app.GetPlotContext(), nullptr);
  // No defaults files: the screen colour's built-in index 0, the window's own colour.
  EXPECT_EQ(app.GetBackgroundColor(), 0xFFFFFFFFu);
  EXPECT_EQ(app.RecentFileListSize(), 4);
  EXPECT_EQ(app.MouseButtonOptions(), (std::array<int, 11>{4, 7, 6, 2, 2, 1, 5, 0, 0, 0, 3}));
  // The five bits add up to 0x6E. The free coordinates bit 0x01 is not among them; the test with a
  // user's defaults file turns it on and drops 0x04.
  EXPECT_EQ(app.GetSnapFlags(), 0x40 | 0x04 | 0x02 | 0x08 | 0x20);
  EXPECT_FALSE(app.PromptForLayer());
  EXPECT_TRUE(app.CopyDistributeLayers());
  EXPECT_EQ(app.CreaseType(), 2);
  EXPECT_EQ(platform::HttpClientUserCount(), 1);
  EXPECT_EQ(platform::HttpClientUserAgent(), "Trevalnix");
  EXPECT_EQ(engine::engineVersionTextField(), "26.07");
  EXPECT_EQ(engine::engineBuildTextField(), "4092");
  EXPECT_EQ(app.InitialFileFolder(), std::filesystem::current_path().string());
  // The services run, anonymous recording allowed by the empty profile; the
  // null tracker records nothing.
  ASSERT_NE(GetApplicationServicesState(), nullptr);
  EXPECT_TRUE(GetApplicationServicesState()->anonymousAllowed);
  EXPECT_EQ(TheTracker().GetStatus(), kTrackerNotRegistered);

  app.ExitInstance();
  EXPECT_FALSE(app.WatchdogRunning());
  // The start counted one user of the HTTP client, and the exit has to give it back; a count left
  // at 1 would mean an exit step was skipped.
  EXPECT_EQ(platform::HttpClientUserCount(), 0);
  // The step log is compared as a whole, so an extra, missing or moved step fails. The engine
  // shuts down before the services and the watchdog stop, and the framework's exit comes last.
  EXPECT_EQ(app.Steps(), (std::vector<std::string>{"framework", "resources", "engine", "templates", "logging",
                                                    "services", "main frame", "defaults", "watchdog", "engine shutdown",
                                                    "services stop", "watchdog stop", "framework exit"}));
}

// The quotas can be read from a freshly constructed application, without prepare or InitInstance.
// Each falls back to 10000 by itself: with just the GDI value stored as 5000, the user quota
// remains 10000.
TEST_F(AppStart, TheHandleQuotasComeFromTheMachineSettingsOrAre10000) {
  {
    // The inner block destroys this application before the machine key is written, so the second
    // object is constructed with the value already in place.
    CQNApp app;
    EXPECT_EQ(app.GdiQuota(), 10000u);
    EXPECT_EQ(app.UserQuota(), 10000u);
  }
  pal::HKEY key = nullptr;
  ASSERT_EQ(pal::RegCreateKeyEx(pal::HKEY_LOCAL_MACHINE, u"SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion\\Windows",
                                pal::KEY_ALL_ACCESS, &key),
            0);
  const DWORD gdi = 5000;
  ASSERT_EQ(pal::RegSetValueEx(key, u"GDIProcessHandleQuota", pal::REG_DWORD, reinterpret_cast<const BYTE*>(&gdi),
                               sizeof gdi),
            0);
  pal::RegCloseKey(key);
  CQNApp app;
  EXPECT_EQ(app.GdiQuota(), 5000u);
  EXPECT_EQ(app.UserQuota(), 10000u);  // missing: 10000
}

// The close message is posted, not sent, so it waits until Run takes it from the queue. Run then
// performs the exit itself, which is why this test does not call ExitInstance and still finds the
// framework's exit as the last step.
TEST_F(AppStart, ClosingTheMainWindowEndsTheLoopAndExits) {
  CQNApp app;
  prepare(app);
  ASSERT_TRUE(app.InitInstance());
  app.m_pMainWnd->PostMessage(WM_CLOSE);
  EXPECT_EQ(app.Run(), 0);
  EXPECT_EQ(app.m_pMainWnd, nullptr);
  EXPECT_FALSE(app.WatchdogRunning());
  EXPECT_EQ(app.Steps().back(), "framework exit");
}

TEST_F(AppStart, TheTemplateRegistrarRunsDuringTheStart) {
  CQNApp app;
  prepare(app);
  int calls = 0;
  // The registrar has to be set before InitInstance, which calls it once with the application
  // itself. The frame does not exist yet at that moment, so a registrar cannot use the main
  // window.
  app.SetTemplateRegistrar([&](CQNApp& a) {
    EXPECT_EQ(&a, &app);
    EXPECT_FALSE(a.MainFrameCreated());
    ++calls;
  });
  ASSERT_TRUE(app.InitInstance());
  EXPECT_EQ(calls, 1);
  app.ExitInstance();
}

TEST_F(AppStart, WithoutTheResourceLibraryTheStartEndsWithItsMessage) {
  CQNApp app;
  // This takes the place of prepare: the resource library is looked for in the scratch folder,
  // where loading fails with 126, the system's code for a module that was not found.
  app.m_resourceLibraryFolder = folder;  // no library here
  std::vector<pal::ModalRequest> boxes;
  {
    // The recorder lives just for the start. Its requests are copied out before the block ends,
    // because they go with it.
    app_test::RecordedBoxes recorded;
    EXPECT_FALSE(app.InitInstance());
    boxes = recorded.requests;
  }
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text,
            "Unable to load the language library (libLingpak_en.so, GetLastError=126). Please repair your Trevalnix "
            "installation.");
  EXPECT_EQ(boxes[0].caption, "Trevalnix");
  // The mask 0xF0 keeps the icon bits of a message box type and drops the button bits, so the
  // check does not depend on which buttons are shown.
  EXPECT_EQ(boxes[0].type & 0xF0, MB_ICONERROR);
  EXPECT_EQ(app.m_pMainWnd, nullptr);
  // ExitInstance is also called after a start that returned FALSE. It has to cope with parts that
  // were never started, and it logs no engine shutdown when the engine did not come up.
  app.ExitInstance();
  EXPECT_EQ(app.Steps().back(), "framework exit");
  for (const std::string& s : app.Steps()) EXPECT_NE(s, "engine shutdown");
}

TEST_F(AppStart, AFailedEngineStartShowsTheEngineErrorAndEnds) {
  // Declared before the application, the guard is destroyed after it, so the changed environment
  // covers the whole start and exit.
  testkit::ScopedEnv noRoot("GUIROOTDIR", nullptr);
  CQNApp app;
  prepare(app);
  pal_test::ModalScript script;
  // Two boxes appear in this order: the engine reports its own cause first, then the application
  // reports the failed start as a command error.
  script.expectMessageBox("GUIROOTDIR is not defined", IDOK);  // the engine's own start message
  script.expectMessageBox("Command error:", IDOK);
  EXPECT_FALSE(app.InitInstance());
  EXPECT_FALSE(app.MainFrameCreated());
  app.ExitInstance();
  for (const std::string& s : app.Steps()) EXPECT_NE(s, "engine shutdown");
}

// FALSE from InitInstance is not a failure here; it means there is no message loop to run. The log
// goes from the templates straight to the exit steps, and the stops of the services and the
// watchdog are logged although neither was started.
TEST_F(AppStart, RegisterServerEndsWithoutEngineWindowOrSettings) {
  CQNApp app;
  prepare(app);
  app.m_start.regServer = true;
  EXPECT_FALSE(app.InitInstance());
  EXPECT_EQ(app.m_pMainWnd, nullptr);
  app.ExitInstance();
  EXPECT_EQ(app.Steps(), (std::vector<std::string>{"framework", "resources", "templates", "services stop",
                                                    "watchdog stop", "framework exit"}));
}

// The setting passes through three starts: the first stores it because of the start option, the
// second finds it without the option, and the third sees it switched off. The first argument of
// RevisionInTitleSetting chooses between writing (true) and reading (false); the second carries
// the value in or out.
TEST_F(AppStart, ShowRevisionIsStoredAndReadByLaterStarts) {
  bool value = true;
  // The variable starts as true to show that the call sets it to off even when it returns false
  // for a missing key.
  EXPECT_FALSE(RevisionInTitleSetting(false, value));  // no key yet: off, and not read
  EXPECT_FALSE(value);
  {
    CQNApp app;
    prepare(app);
    app.m_start.showRevision = true;
    ASSERT_TRUE(app.InitInstance());
    EXPECT_TRUE(app.RevisionShown());
    EXPECT_EQ(app.m_pszAppName, "Ovra Trevalnix 26.07 Build 4092");
    app.ExitInstance();
  }
  {
    CQNApp app;
    prepare(app);
    ASSERT_TRUE(app.InitInstance());
    EXPECT_TRUE(app.RevisionShown());
    app.ExitInstance();
  }
  value = false;
  ASSERT_TRUE(RevisionInTitleSetting(true, value));
  {
    CQNApp app;
    prepare(app);
    ASSERT_TRUE(app.InitInstance());
    EXPECT_FALSE(app.RevisionShown());
    app.ExitInstance();
  }
  // Only an absent or empty value or "0" is off.
  pal::HKEY key = nullptr;
  ASSERT_EQ(pal::RegOpenKeyEx(pal::HKEY_LOCAL_MACHINE, u"Software\\Trevan\\Trevalnix", 0, pal::KEY_ALL_ACCESS, &key),
            pal::ERROR_SUCCESS);
  const std::pair<std::u16string, bool> stored[] = {{u"", false}, {u"0", false}, {u"1", true}, {u"yes", true}};
  for (const auto& [text, on] : stored) {
    // The registry function takes its text by reference for both directions, so the constant table
    // entry is copied into a variable first.
    std::u16string written = text;
    ASSERT_EQ(platform::regStringValue(written, u"SHOWREVINTITLE", key, true), pal::ERROR_SUCCESS);
    // Starting from the opposite of the expected value makes sure that the check sees what the
    // call wrote and not what was left over.
    value = !on;
    EXPECT_TRUE(RevisionInTitleSetting(false, value));
    EXPECT_EQ(value, on) << platform::wstringToUtf8(text);
  }
  pal::RegCloseKey(key);
}

// A file that cannot be opened makes the whole start fail: InitInstance returns FALSE and the
// start does not count as complete, but the exit still has to be run.
TEST_F(AppStart, AStartWithAFileThatCannotOpenEnds) {
  CQNApp app;
  prepare(app);
  app.m_start.files = {folder + "/missing.xrq"};
  EXPECT_FALSE(app.InitInstance());  // no document template opens it
  EXPECT_FALSE(app.StartupComplete());
  app.ExitInstance();
}

TEST_F(AppStart, TheWatchdogFlagsAHungWindowAndStopsAtExit) {
  // The clock stands still unless the test advances it, so the heartbeat's age is under the test's
  // control. It is declared before the application and therefore outlives it and its watchdog.
  pal_test::TestClock clock(100000);
  CQNApp app;
  prepare(app);
  // The period has to be shortened before InitInstance, which starts the watchdog.
  app.m_watchdogPeriod = std::chrono::milliseconds(5);
  ASSERT_TRUE(app.InitInstance());
  EXPECT_EQ(app.HangFlag(), 0);
  // The user-interface thread stops answering: its heartbeat grows old.
  clock.advance(CQNApp::kHungAfterMs + 1);
  // The watchdog wakes in real time while the heartbeat's age comes from the test clock, so the
  // flag rises a little after the advance. The loop polls for it and gives up after 2000 sleeps of
  // at least one millisecond. It must not pump messages, since the thread has to look hung.
  for (int i = 0; i < 2000 && app.HangFlag() == 0; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  EXPECT_EQ(app.HangFlag(), 1);
  // Real time is measured here: the exit has to end the watchdog promptly instead of waiting long
  // for it, even while the window counts as hung.
  const auto before = std::chrono::steady_clock::now();
  app.ExitInstance();
  EXPECT_FALSE(app.WatchdogRunning());
  EXPECT_LT(std::chrono::steady_clock::now() - before, std::chrono::seconds(5));
  EXPECT_EQ(app.HangFlag(), 1);  // never reset
}

// An application that records the documents it is asked to open.
class RecordingApp : public CQNApp {
 public:
  std::vector<std::string> opened;
  bool windowShownAtOpen = false;
  // The visibility is noted inside the call, because afterwards it could no longer be told whether
  // the window was shown before or after the open. Returning null makes each open look failed to
  // the caller.
  CDocument* OpenDocumentFile(const char* path) override {
    opened.emplace_back(path);
    windowShownAtOpen = m_pMainWnd != nullptr && m_pMainWnd->IsWindowVisible();
    return nullptr;
  }
};

TEST_F(AppStart, AFileOfTheCommandLineOpensAfterTheMainWindowShows) {
  RecordingApp app;
  prepare(app);
  app.m_start.files = {"/designs/box.xrq"};
  EXPECT_FALSE(app.InitInstance());  // the recording opens nothing: the start ends
  EXPECT_EQ(app.opened, (std::vector<std::string>{"/designs/box.xrq"}));
  EXPECT_TRUE(app.windowShownAtOpen);
  app.ExitInstance();
}

TEST_F(AppStart, AnEmptyFileNameOpensNothing) {
  RecordingApp app;
  prepare(app);
  // The list has an entry, but an empty one. Had it been passed on, the recording's null result
  // would have ended the start with FALSE, as in the test before.
  app.m_start.files = {""};
  ASSERT_TRUE(app.InitInstance());
  EXPECT_TRUE(app.opened.empty());
  EXPECT_TRUE(app.StartupComplete());
  app.ExitInstance();
}

// Waiting commands have one place, not a queue: the second command replaces the first, which is
// then never opened. Both calls still return TRUE, so the sender is not told that its command was
// dropped.
TEST_F(AppStart, AShellCommandBeforeTheStartWaitsAndOnlyTheLastOneRuns) {
  RecordingApp app;
  prepare(app);
  EXPECT_TRUE(app.OnDDECommand("[open(\"/designs/first.xrq\")]"));
  EXPECT_TRUE(app.OnDDECommand("[open(\"/designs/second.xrq\")]"));
  EXPECT_EQ(app.QueuedDdeCommand(), "[open(\"/designs/second.xrq\")]");
  EXPECT_TRUE(app.opened.empty());
  // The waiting command runs during the start. Its open returns null as well, but unlike a failed
  // file of the command line it does not make the start fail.
  ASSERT_TRUE(app.InitInstance());
  EXPECT_EQ(app.opened, (std::vector<std::string>{"/designs/second.xrq"}));
  EXPECT_TRUE(app.QueuedDdeCommand().empty());
  // Once started a command runs at once, and only the exact open command.
  EXPECT_TRUE(app.OnDDECommand("[open(\"/designs/third.xrq\")]"));
  EXPECT_FALSE(app.OnDDECommand("[print(\"/designs/third.xrq\")]"));
  // The two entries are the second and the third file; the refused print command opened nothing.
  EXPECT_EQ(app.opened.size(), 2u);
  app.ExitInstance();
}

// InitInstance returns TRUE with the frame made but hidden, and the start stays incomplete.
// Completeness decides whether a shell command runs or waits, so the command sent here is kept and
// not carried out.
TEST_F(AppStart, AnOleLaunchEndsHiddenAndKeepsShellCommandsWaiting) {
  CQNApp app;
  prepare(app);
  app.m_start.oleLaunch = true;
  ASSERT_TRUE(app.InitInstance());
  ASSERT_NE(app.m_pMainWnd, nullptr);
  EXPECT_TRUE(app.MainFrameCreated());
  EXPECT_FALSE(app.m_pMainWnd->IsWindowVisible());
  EXPECT_FALSE(app.StartupComplete());
  EXPECT_FALSE(app.WatchdogRunning());
  EXPECT_TRUE(app.OnDDECommand("[open(\"/designs/box.xrq\")]"));
  EXPECT_EQ(app.QueuedDdeCommand(), "[open(\"/designs/box.xrq\")]");
  app.ExitInstance();
  // The engine was started although the window stayed hidden, so the exit has to shut it down.
  EXPECT_NE(std::find(app.Steps().begin(), app.Steps().end(), "engine shutdown"), app.Steps().end());
}

// In batch mode the frame object exists without a window handle. Code that tests just m_pMainWnd
// for null will take it for a usable window; IsWindow tells the two apart.
TEST_F(AppStart, ABatchStartHasAMainFrameWithoutAWindowThatNeverCountsAsHung) {
  pal_test::TestClock clock(100000);
  CQNApp app;
  prepare(app);
  app.m_start.batch = true;
  app.m_watchdogPeriod = std::chrono::milliseconds(5);
  ASSERT_TRUE(app.InitInstance());
  ASSERT_NE(app.m_pMainWnd, nullptr);
  EXPECT_FALSE(IsWindow(app.m_pMainWnd->m_hWnd));
  EXPECT_TRUE(app.StartupComplete());
  EXPECT_TRUE(app.WatchdogRunning());
  clock.advance(CQNApp::kHungAfterMs + 1);
  // There is no event to wait for when nothing should happen, so the test allows about ten
  // watchdog periods of 5 ms, with the heartbeat already too old, before it checks the flag.
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_EQ(app.HangFlag(), 0);
  app.ExitInstance();
  EXPECT_EQ(app.m_pMainWnd, nullptr);
}

TEST_F(AppStart, TheStartHandsTheEngineItsWordsLineTypeNamesAndPicture) {
  CQNApp app;
  prepare(app);
  ASSERT_TRUE(app.InitInstance());
  // Entry 26 is the rubber layer class (string 22137); entry 0 has no
  // string of its own and keeps the engine's word.
  EXPECT_STREQ(engine::getBuiltinName(26), LoadResourceString(22137).c_str());
  EXPECT_STREQ(engine::getBuiltinName(0), "mm");
  EXPECT_STREQ(engine::getLineTypeBuiltinName(103), LoadResourceString(32103).c_str());
  const engine::ImagePixels* picture = engine::getBuiltinBitmap(0);
  ASSERT_NE(picture, nullptr);
  EXPECT_EQ(picture->width, 9);
  EXPECT_EQ(picture->height, 10);
  EXPECT_EQ(engine::engineDisplaySettings().twentiethsMode, 0);
  EXPECT_EQ(engine::engineDisplaySettings().fractionSeparator, '`');
  app.ExitInstance();
}

TEST_F(AppStart, TheToolbarAppearanceIsReadFromTheProfileBeforeTheToolbars) {
  // The toolbar look is state of the whole process, not of one application. It is reset here and
  // again at the end, so that neither earlier nor later tests are affected.
  ToolbarLookState() = ToolbarLook{};
  {
    CQNApp app;
    prepare(app);
    ASSERT_TRUE(app.InitInstance());
    EXPECT_FALSE(ToolbarLookState().largeIcons);
    ASSERT_TRUE(app.WriteProfileInt("AppApearance", "LargeToolbars", 1));
    ASSERT_TRUE(app.WriteProfileInt("AppApearance", "ToolbarToolLabels", 1));
    // The stored switch is a negative: "1" forbids anonymous recording, so the next start reports
    // anonymousAllowed as false. With an empty profile it is allowed.
    ASSERT_TRUE(app.WriteProfileString("Application Data", "AnalyticsDontLogAnonymously", "1"));
    EXPECT_EQ(app.GetProfileString("Application Data", "AnalyticsDontLogAnonymously"), "1");
    app.ExitInstance();
  }
  // The values were written after the first start had read its profile, so it takes this second
  // start to show them.
  CQNApp app;
  prepare(app);
  ASSERT_TRUE(app.InitInstance());
  EXPECT_TRUE(ToolbarLookState().largeIcons);
  EXPECT_DOUBLE_EQ(ToolbarLookState().largeImageRatio, 1.33);
  EXPECT_EQ(ToolbarLookState().toolLabels, 1);
  ASSERT_NE(GetApplicationServicesState(), nullptr);
  EXPECT_FALSE(GetApplicationServicesState()->anonymousAllowed);
  app.ExitInstance();
  ToolbarLookState() = ToolbarLook{};
}

// A dialog that notes what GetApplication answers while it is destroyed.
class ProbeDialog : public CDialog {
 public:
  explicit ProbeDialog(CQNApp** seen) : seen_(seen) {}
  // The answer is written through a pointer into the test, so the variable pointed to has to
  // outlive the dialog.
  ~ProbeDialog() override { *seen_ = GetApplication(); }

 private:
  CQNApp** seen_;
};

TEST(AppObject, NoApplicationIsReachedOnceItsDestructionHasBegun) {
  CQNApp* seen = nullptr;
  {
    CQNApp app;
    EXPECT_EQ(GetApplication(), &app);
    app.SetPrintDlg(std::make_unique<ProbeDialog>(&seen), nullptr);
    // With the application's address stored beforehand, the null found later can come from nowhere
    // but the dialog's destructor. A dialog that was not destroyed would leave the address and
    // fail the test.
    seen = &app;
  }
  EXPECT_EQ(seen, nullptr);  // the print dialog goes after the application's destruction began
  EXPECT_EQ(GetApplication(), nullptr);
  EXPECT_EQ(GetCadApp(), nullptr);
}

TEST(AppPlacements, StartValuesAndTheLoadRule) {
  CQNApp app;
  const auto& store = app.PlacementStore();
  EXPECT_EQ(store[0], -1);
  EXPECT_EQ(store[20], 0);   // NewBoardPos
  EXPECT_EQ(store[73], 0);   // DefDlgPos
  EXPECT_EQ(store[110], -1);
  // The copy is loaded and changed on its own, while store stays a reference to the application's
  // live numbers and shows the later change at index 77.
  auto copy = store;
  const PlacementSlot& open = PlacementSlots()[0];
  // Blanks around a number are accepted, and so is a minus sign. A leading plus or a blank inside
  // makes the text invalid, and its place ends as -1. The slot has four places, so the texts give
  // 10, -1, -1, -7 and "99" is dropped.
  LoadPlacementSlot(copy, open, {" 10 ", "+5", "1 2", "-7", "99"});
  EXPECT_EQ(copy[0], 10);
  EXPECT_EQ(copy[1], -1);
  EXPECT_EQ(copy[2], -1);
  EXPECT_EQ(copy[3], -7);
  EXPECT_EQ(copy[4], -1);  // the fifth text is beyond the slot
  const PlacementSlot* debug = nullptr;
  for (const PlacementSlot& s : PlacementSlots())
    if (std::string_view(s.name) == "DebugViewDlgPos") debug = &s;
  ASSERT_NE(debug, nullptr);
  // This slot has five places, 89 to 93. Of the seven texts, "5" lands in the last place, and the
  // load must stop there or it would run into the neighbouring slot at 94.
  LoadPlacementSlot(copy, *debug, {"1", "2", "3", "4", "5", "6", "7"});
  EXPECT_EQ(copy[93], 5);
  EXPECT_EQ(copy[94], -1);  // the next slot is untouched
  EXPECT_EQ(SavePlacementSlot(copy, open), (std::vector<std::string>{"10", "-1", "-1", "-7"}));
  // A slot can be read and still be saved as an empty list; the registry test below shows the same
  // over a whole run.
  EXPECT_TRUE(SavePlacementSlot(copy, PlacementSlots()[1]).empty());  // ExportPartsPos
  app.SetFileDlgPreviewRect(1, 2, 3, 4);
  int l = 0, t = 0, w = 0, h = 0;
  app.GetFileDlgPreviewRect(l, t, w, h);
  EXPECT_EQ(store[77], 1);
  EXPECT_EQ(h, 4);
}

}  // namespace app_test_cases
}  // namespace

namespace {
namespace app_test_cases {

using app_test::RecordedBoxes;

TEST_F(AppStart, MessagesCarryTheProductTitleAndTheSeverityIcon) {
  CQNApp app;
  prepare(app);
  ASSERT_TRUE(app.InitInstance());
  {
    RecordedBoxes boxes;
    EXPECT_EQ(AppMessageBox("Hello", MB_OK), IDOK);
    // The first argument is the text and the second the severity: 0 gives the error icon, 1 the
    // warning and 7 the information icon. These messages are requests 1 to 3, since the plain box
    // above was recorded as request 0.
    app.GetMessageHandler(true)->ShowMessage("bad", 0, nullptr);
    app.GetMessageHandler(true)->ShowMessage("careful", 1, nullptr);
    app.GetMessageHandler(true)->ShowMessage("note", 7, nullptr);
    ASSERT_EQ(boxes.requests.size(), 4u);
    EXPECT_EQ(boxes.requests[0].caption, "Ovra Trevalnix");
    EXPECT_EQ(boxes.requests[1].type & 0xF0, MB_ICONERROR);
    EXPECT_EQ(boxes.requests[2].type & 0xF0, MB_ICONWARNING);
    EXPECT_EQ(boxes.requests[3].type & 0xF0, MB_ICONINFORMATION);
  }
  app.ExitInstance();
}

// Passing a flag moves the reporting to the caller: a failure sets it to 1 and shows no box.
// Without a flag the same failure shows one. A success writes 0, so a flag can be used again
// without being cleared.
TEST_F(AppStart, AFailedCommandIsReportedUnlessTheCallerTakesTheFlag) {
  CQNApp app;
  prepare(app);
  ASSERT_TRUE(app.InitInstance());
  {
    RecordedBoxes boxes;
    int flag = -1;
    EXPECT_FALSE(RunEngineCommandText(nullptr, nullptr, "NOSUCHWORD 1", &flag));
    EXPECT_EQ(flag, 1);
    EXPECT_TRUE(boxes.requests.empty());
    EXPECT_FALSE(RunEngineCommandText(nullptr, nullptr, "NOSUCHWORD 1"));
    ASSERT_EQ(boxes.requests.size(), 1u);
    const std::string& text = boxes.requests[0].text;
    // A search that may start just at position 0 tests whether the text begins with the prefix.
    EXPECT_EQ(text.rfind("Command error:Command:NOSUCHWORD 1\n\nError:", 0), 0u) << text;
    EXPECT_NE(text.find("( UICNAM )"), std::string::npos) << text;
    EXPECT_EQ(boxes.requests[0].type & 0xF0, MB_ICONERROR);
    EXPECT_TRUE(RunEngineCommandText(nullptr, nullptr, "DEFINE ZZAPP", &flag));
    EXPECT_EQ(flag, 0);
  }
  app.ExitInstance();
}

TEST_F(AppStart, ExpressionsOnTheApplicationsWorkspaceAndTheirFailures) {
  CQNApp app;
  prepare(app);
  ASSERT_TRUE(app.InitInstance());
  {
    RecordedBoxes boxes;
    int flag = -1;
    EXPECT_FLOAT_EQ(EvaluateAppExpression("6*7", &flag), 42.0f);
    EXPECT_EQ(flag, 0);
    EXPECT_TRUE(TestEngineCondition(nullptr, nullptr, "2>1", &flag));
    // A condition that is false is not a failure: the result is false and the flag stays 0.
    EXPECT_FALSE(TestEngineCondition(nullptr, nullptr, "1>2", &flag));
    EXPECT_EQ(flag, 0);
    // A failed evaluation returns 0, which is also a valid result, so the flag is what tells the
    // two apart.
    EXPECT_EQ(EvaluateExpression(nullptr, nullptr, "1/0", &flag), 0.0f);
    EXPECT_EQ(flag, 1);
    EXPECT_TRUE(boxes.requests.empty());
    EXPECT_EQ(EvaluateAppExpression("1/0"), 0.0f);
    ASSERT_EQ(boxes.requests.size(), 1u);
    const std::string& text = boxes.requests[0].text;
    EXPECT_EQ(text.rfind("Command error:Expression:1/0\n\nError:", 0), 0u) << text;
    EXPECT_NE(text.find("UIDIVZ"), std::string::npos) << text;
  }
  app.ExitInstance();
}

TEST_F(AppStart, AMenuTablesCountIsTheThirdNumberOfItsSecondLineEvaluatedPlusOne) {
  CQNApp app;
  prepare(app);
  ASSERT_TRUE(app.InitInstance());
  const std::filesystem::path file = std::filesystem::temp_directory_path() / "zrz-count.tbl";
  // With points turned into blanks, "1.0 9" reads as 1, 0, 9: the third number 9 plus one is 10.
  // "1.0 2*3.5" reads as 1, 0, 2*3, 5, so the third gives 6 plus one, 7. In "1.0 1/0" the third
  // cannot be evaluated, and the count is 50.
  for (const auto& [second, count] : {std::pair<std::string, int>{"1.0 9", 10}, {"1.0 2*3.5", 7} /* the points became blanks first */, {"1.0 1/0", 50}}) {
    // The stream is a temporary that ends with this statement, so the file is written and closed
    // before the table loads it. Each round replaces the text of the round before.
    std::ofstream(file) << "first\n" << second << "\n";
    RecordedBoxes boxes;
    CTable table;
    ASSERT_EQ(table.Load(file.string(), 0), 1);
    EXPECT_EQ(table.Count(), count) << second;
    EXPECT_TRUE(boxes.requests.empty()) << "no evaluation message";
  }
  std::filesystem::remove(file);
  app.ExitInstance();
}

}  // namespace app_test_cases
}  // namespace

namespace {
namespace app_test_cases {

std::string readFile(const std::string& path) {
  // A file that cannot be opened gives an empty string; the caller's search then fails and reports
  // it.
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

TEST_F(AppStart, TheErrorLogRunsFromStartToExitWithLineHeaders) {
  // The start redirects std::clog into the log file. The buffer is remembered before the
  // application exists, so that the check after the exit can tell whether exactly this one was put
  // back.
  std::streambuf* before = std::clog.rdbuf();
  CQNApp app;
  prepare(app);
  ASSERT_TRUE(app.InitInstance());
  std::clog << "logged while running" << std::endl;
  app.ExitInstance();
  EXPECT_EQ(std::clog.rdbuf(), before);
  const std::string log = readFile(platform::wstringToUtf8(platform::logFilePath()));
  const size_t at = log.find("logged while running");
  ASSERT_NE(at, std::string::npos) << log;
  EXPECT_NE(log.rfind(" in thread ", at), std::string::npos);
  // The line header ends in a colon and a blank directly before the logged text, so the two
  // characters in front of it are compared.
  EXPECT_EQ(log.substr(at - 2, 2), ": ");
}

TEST_F(AppStart, TheDimensionTextStyleIsSavedAtExitAndLoadedAtTheNextStart) {
  {
    CQNApp app;
    prepare(app);
    ASSERT_TRUE(app.InitInstance());
    DimensionTextStyle style;
    // kFill copies the application's style into the variable and kStore copies it back. Filling
    // first keeps the fields that the test does not change at the application's own values.
    app.ExchangeDimensionTextStyle(style, kFill, nullptr);
    style.textHeight = 3.5f;
    style.decimals = 3;
    style.formatType = 'F';
    std::snprintf(style.fontName.data(), style.fontName.size(), "%s", "Helvet");
    style.fontWorkspace.fill('\0');
    app.ExchangeDimensionTextStyle(style, kStore, nullptr);
    app.ExitInstance();
  }
  CQNApp next;
  prepare(next);
  ASSERT_TRUE(next.InitInstance());
  // The start reads the registry first, then the user's dimension defaults
  // (their built-in values here) give the text style.
  DimensionTextStyle started;
  next.ExchangeDimensionTextStyle(started, kFill, nullptr);
  EXPECT_STREQ(started.fontName.data(), "Helvetica");
  EXPECT_FLOAT_EQ(started.textHeight, 5.08f);
  // Loading the registry again, without the defaults that follow it in a start, brings out what
  // the first run saved. It has to happen before the exit below, which saves the style once more.
  ExchangeAppRegistrySettings(next, kRegistryLoad);
  DimensionTextStyle loaded;
  next.ExchangeDimensionTextStyle(loaded, kFill, nullptr);
  next.ExitInstance();
  EXPECT_FLOAT_EQ(loaded.textHeight, 3.5f);
  EXPECT_EQ(loaded.decimals, 3);
  EXPECT_EQ(loaded.formatType, 'F');
  EXPECT_STREQ(loaded.fontName.data(), "Helvet");
  EXPECT_STREQ(loaded.fontWorkspace.data(), "");
}

// A constructed application is enough; no start is needed. The load creates the keys but puts no
// values in them, so a later load still finds each value absent.
TEST_F(AppStart, AFirstLoadMakesTheProductKeysAndTheLayoutUtilitiesFindThem) {
  CQNApp app;
  EXPECT_FALSE(UserRegistryKeyExists("Software\\Trevan"));
  ExchangeAppRegistrySettings(app, kRegistryLoad);
  for (const char* path : {"Software\\Trevan\\Trevan Zoreza\\Print", "Software\\Trevan\\Trevan Zoreza\\Dimension Defaults"}) {
    EXPECT_TRUE(UserRegistryKeyExists(path)) << path;
    pal::HKEY key = nullptr;
    ASSERT_EQ(pal::RegOpenKeyEx(pal::HKEY_CURRENT_USER, platform::utf8ToWide(path), 0, pal::KEY_READ, &key), 0u);
    std::u16string name;
    EXPECT_NE(pal::RegEnumValue(key, 0, name), 0) << path << " holds no values";
    pal::RegCloseKey(key);
  }
  // A name of two parts is tested by its first; one part by itself.
  EXPECT_TRUE(AppRegistryHasKey("Print"));
  EXPECT_TRUE(AppRegistryHasKey("Print\\Nothing below"));
  EXPECT_FALSE(AppRegistryHasKey("Toolbars\\Toolbars Main"));
  // The deletion returns false both when the parent key is missing and when the subkey is. When it
  // succeeds it removes just the named tree: "Dimension Defaults" beside it remains.
  EXPECT_FALSE(DeleteUserRegistryTree("Software\\Trevan\\Nowhere", "Print"));
  EXPECT_FALSE(DeleteUserRegistryTree("Software\\Trevan\\Trevan Zoreza", "Toolbars"));
  EXPECT_TRUE(DeleteUserRegistryTree("Software\\Trevan\\Trevan Zoreza", "Print"));
  EXPECT_FALSE(AppRegistryHasKey("Print"));
  EXPECT_TRUE(AppRegistryHasKey("Dimension Defaults"));
}

TEST_F(AppStart, DimensionDefaultsLoadEachValueAloneAndCutLongNames) {
  pal::HKEY key = nullptr;
  ASSERT_EQ(pal::RegCreateKeyEx(pal::HKEY_CURRENT_USER, u"Software\\Trevan\\Trevan Zoreza\\Dimension Defaults",
                                pal::KEY_ALL_ACCESS, &key),
            pal::ERROR_SUCCESS);
  const float size = 5.08f;
  // Numbers are stored as the raw bytes of a float, even the count of decimals, which the load
  // turns into the integer 3.
  const float decimals = 3.0f;
  ASSERT_EQ(pal::RegSetValueEx(key, u"Size", pal::REG_BINARY, reinterpret_cast<const BYTE*>(&size), sizeof size),
            pal::ERROR_SUCCESS);
  ASSERT_EQ(pal::RegSetValueEx(key, u"Decimals", pal::REG_BINARY, reinterpret_cast<const BYTE*>(&decimals),
                               sizeof decimals),
            pal::ERROR_SUCCESS);
  std::u16string longName = u"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghij";  // 36 characters
  ASSERT_EQ(platform::regStringValue(longName, u"Font Name", key, true), pal::ERROR_SUCCESS);
  DimensionTextStyle style;
  // These two fields have no value in the registry. They are filled beforehand to show that the
  // load leaves them alone instead of clearing them.
  style.formatType = 'D';
  std::snprintf(style.fontWorkspace.data(), style.fontWorkspace.size(), "%s", "KEEP");
  pal::RegCloseKey(key);
  pal::HKEY product = nullptr;
  ASSERT_EQ(pal::RegOpenKeyEx(pal::HKEY_CURRENT_USER, u"Software\\Trevan\\Trevan Zoreza", 0, pal::KEY_ALL_ACCESS,
                              &product),
            pal::ERROR_SUCCESS);
  // The function expects the product's key and finds the "Dimension Defaults" key below it by
  // itself, so the subkey's own handle must not be passed.
  DimensionDefaultsRegistry(style, product, kRegistryLoad);
  pal::RegCloseKey(product);
  EXPECT_FLOAT_EQ(style.textHeight, 5.08f);
  EXPECT_EQ(style.decimals, 3);
  EXPECT_EQ(style.formatType, 'D');                     // absent: unchanged
  EXPECT_STREQ(style.fontWorkspace.data(), "KEEP");     // absent: unchanged
  EXPECT_EQ(std::string(style.fontName.data()), "ABCDEFGHIJKLMNOPQRSTUVWXYZabcd");  // first 30
}

}  // namespace app_test_cases
}  // namespace

namespace {
namespace app_test_cases {

// A list of a group kept under "Application Data" in the user's registry.
std::vector<std::u16string> registryList(const char16_t* group, const char16_t* list) {
  std::u16string path = std::u16string(u"Software\\Trevan\\Zoreza\\Application Data\\") + group;
  pal::HKEY key = nullptr;
  // A missing key and a missing value come back as marker texts, so that neither can be mistaken
  // for a list that is stored but empty.
  if (pal::RegOpenKeyEx(pal::HKEY_CURRENT_USER, path, 0, pal::KEY_READ, &key) != 0) return {u"<no key>"};
  pal::DWORD type = 0;
  pal::DWORD size = 0;
  std::u16string data;
  // The first call asks just for the size, the second fetches the data. The size counts bytes and
  // a character has two, hence the halving.
  if (pal::RegQueryValueEx(key, list, &type, nullptr, &size) == 0) {
    data.resize(size / 2);
    (void)pal::RegQueryValueEx(key, list, &type, reinterpret_cast<pal::BYTE*>(data.data()), &size);
  } else {
    data = u"<no value>";
  }
  pal::RegCloseKey(key);
  std::vector<std::u16string> items;
  // Each item ends with a null and the list with one more. For "1", null, "2", null, null the loop
  // takes the items at 0 and 2 and stops at 4, where a null stands at the start of an item. The
  // marker text has no null and becomes a single item.
  for (size_t at = 0; at < data.size();) {
    const size_t end = data.find(u'\0', at);
    if (end == at) break;
    items.push_back(data.substr(at, end == std::u16string::npos ? std::u16string::npos : end - at));
    if (end == std::u16string::npos) break;
    at = end + 1;
  }
  return items;
}

void writeRegistryList(const char16_t* group, const char16_t* list, const std::vector<std::u16string>& items) {
  std::u16string path = std::u16string(u"Software\\Trevan\\Zoreza\\Application Data\\") + group;
  pal::HKEY key = nullptr;
  // An ASSERT in a helper leaves just the helper; the test that called it goes on with the failure
  // recorded.
  ASSERT_EQ(pal::RegCreateKeyEx(pal::HKEY_CURRENT_USER, path, pal::KEY_ALL_ACCESS, &key), 0);
  std::u16string data;
  // An empty item would read back as the end of the list, so the items must not be empty.
  for (const auto& item : items) data += item + u'\0';
  data += u'\0';
  ASSERT_EQ(pal::RegSetValueEx(key, list, pal::REG_MULTI_SZ, reinterpret_cast<const pal::BYTE*>(data.data()),
                               static_cast<pal::DWORD>(data.size() * 2)),
            0);
  pal::RegCloseKey(key);
}

TEST_F(AppStart, DialogPlacementsAndTreeKeysComeFromTheRegistryAndGoBackAtExit) {
  writeRegistryList(u"OpenDlgPosInfo", u"OpenDlgPos", {u" 10 ", u"20", u"+30", u"4x"});
  writeRegistryList(u"OpenDlgPosInfo", u"ExportPartsPos", {u"1", u"2", u"3", u"4"});
  writeRegistryList(u"OpenDlgPosInfo", u"DebugViewDlgPos", {u"1", u"2", u"3", u"4", u"5", u"6", u"7"});
  writeRegistryList(u"OpenDlgPosInfo", u"SelectPMDlgPos", {u"9", u"9"});
  writeRegistryList(u"DefDlgPosInfo", u"DefDlgPos", {u"5", u"6", u"7", u"8", u"9", u"10"});
  // Names and values alternate in this list. "Tree B" has no partner and is dropped, so the start
  // reads one pair.
  writeRegistryList(u"TreeLastRegKey", u"LastRegKey", {u"Tree A", u"Folder\\Group", u"Tree B"});
  {
    CQNApp app;
    prepare(app);
    ASSERT_TRUE(app.InitInstance());
    const auto& store = app.PlacementStore();
    EXPECT_EQ(std::vector<int32_t>(store.begin(), store.begin() + 4), (std::vector<int32_t>{10, 20, -1, -1}));
    EXPECT_EQ(store[4], 1);  // ExportPartsPos is read
    EXPECT_EQ(std::vector<int32_t>(store.begin() + 89, store.begin() + 95), (std::vector<int32_t>{1, 2, 3, 4, 5, -1}));
    EXPECT_EQ(std::vector<int32_t>(store.begin() + 73, store.begin() + 77), (std::vector<int32_t>{5, 6, 7, 8}));
    EXPECT_EQ(defaults::TreeLastRegKeys().size(), 1u);
    EXPECT_EQ(defaults::TreeLastRegKeys()[u"Tree A"], u"Folder\\Group");
    defaults::TreeLastRegKeys()[u"Tree C"] = u"Other";
    app.SetFileDlgPlacement(1, 2, 3, 4);
    app.ExitInstance();
  }
  // The map belongs to the process, not to the application. It is emptied after the exit has saved
  // it, so that nothing is left for later tests.
  defaults::TreeLastRegKeys().clear();
  EXPECT_EQ(registryList(u"OpenDlgPosInfo", u"OpenDlgPos"), (std::vector<std::u16string>{u"1", u"2", u"3", u"4"}));
  // Since a missing value would give the marker, an empty result means that the exit stored an
  // empty list over the four numbers that the start had read.
  EXPECT_TRUE(registryList(u"OpenDlgPosInfo", u"ExportPartsPos").empty());
  EXPECT_TRUE(registryList(u"OpenDlgPosInfo", u"SelectPMDlgPos").empty());  // a list without a slot
  // The test wrote nothing for this slot, yet the exit stores it: unset places are written as -1
  // and not left out.
  EXPECT_EQ(registryList(u"OpenDlgPosInfo", u"UpdateBoardPos"),
            (std::vector<std::u16string>{u"-1", u"-1", u"-1", u"-1"}));
  EXPECT_EQ(registryList(u"OpenDlgPosInfo", u"DebugViewDlgPos").size(), 5u);
  EXPECT_EQ(registryList(u"DefDlgPosInfo", u"DefDlgPos"), (std::vector<std::u16string>{u"5", u"6", u"7", u"8"}));
  EXPECT_EQ(registryList(u"TreeLastRegKey", u"LastRegKey"),
            (std::vector<std::u16string>{u"Tree A", u"Folder\\Group", u"Tree C", u"Other"}));
}

TEST_F(AppStart, TheUsersDefaultsGiveTheStartUpValues) {
  // The numbers in the file are hexadecimal, so the list size FFFFFFFF is -1 when read as a signed
  // number.
  useUserFile("DEFAULTS\nMRU File List\nMRUFileListSize=FFFFFFFF\n_\n"
              "Mouse Setting\nMBUpOption=00000009\nRBMove3DOption=00000001\n_\n"
              "Snap Options\nSnapEndPoint=00000000\nSnapFreeCoord=00000001\nAutoHorizVert=00000001\n_\n"
              "Rectangle From Line Options\nUseCreaseType=00000001\nCreaseType=00000005\n_\n"
              "Distribute layers\nCopyDistributeLayers=00000000\nPromptForLayer=00000002\n_\n"
              "Screen Color\nScreenColor=00000002\n_\n");

  CQNApp app;
  prepare(app);
  ASSERT_TRUE(app.InitInstance());
  EXPECT_EQ(app.RecentFileListSize(), 4);  // a negative count gives four
  // Just the first and the last entry differ from the built-in row: 4 becomes 9 and 3 becomes 1.
  // Options that the file does not name keep their built-in values.
  EXPECT_EQ(app.MouseButtonOptions(), (std::array<int, 11>{9, 7, 6, 2, 2, 1, 5, 0, 0, 0, 1}));
  // End points off, free coordinates on: bits are only added.
  EXPECT_EQ(app.GetSnapFlags(), 0x40 | 0x01 | 0x02 | 0x08 | 0x20);
  EXPECT_TRUE(app.SnapSwitchesBothOn());
  EXPECT_TRUE(app.UseCreaseType());
  EXPECT_EQ(app.CreaseType(), 5);
  EXPECT_FALSE(app.PromptForLayer());  // only the code 1 asks
  EXPECT_FALSE(app.CopyDistributeLayers());
  EXPECT_EQ(app.GetBackgroundColor(), 0x7F7F7Fu);
  app.ExitInstance();
}

TEST_F(AppStart, NickStylesAreOfferedInTreeOrderWithTheNamedOneSelected) {
  // An underscore closes the entry or group opened last. "Tight" lies in the group "More" between
  // two entries of the outer level, and the combo lists the names depth first without the group's
  // own name, so "Tight" gets index 1.
  useUserFile("DEFAULTS\nNick Styles\n#Wave\n\n_\nMore\n#Tight\n\n_\n_\n#Wide\n\n_\n_\n");
  CQNApp app;
  prepare(app);
  ASSERT_TRUE(app.InitInstance());
  ComboEntries combo;
  FillNickStylesCombo(combo, "Tight");
  EXPECT_EQ(combo.items, (std::vector<std::string>{"Wave", "Tight", "Wide"}));
  EXPECT_EQ(combo.selection, 1);
  ComboEntries other;
  FillNickStylesCombo(other, "tight");  // letter case counts: the first is chosen
  EXPECT_EQ(other.selection, 0);
  app.ExitInstance();
}

TEST(ScreenColour, IndexesOutsideTheTableTakeLightGrey) {
  defaults::CScreenColorDefaults group;
  // The index is set directly in the group's first child, without a defaults file. The cast is
  // checked first because the test relies on that child being a number.
  auto* value = dynamic_cast<defaults::CNumDefault*>(group.children.at(0).get());
  ASSERT_NE(value, nullptr);
  // Indexes 0 to 4 have their own colours. 5 is the first beyond the table and 0xFFFFFFFF the
  // largest possible; both take the colour of index 3. Index 0 differs from the white of index 4
  // in its top byte, so the two must not be merged.
  const std::pair<std::uint32_t, std::uint32_t> cases[] = {
      {0, 0xFFFFFFFFu}, {1, 0}, {2, 0x7F7F7Fu}, {3, 0xBFBFBFu}, {4, 0xFFFFFFu}, {5, 0xBFBFBFu}, {0xFFFFFFFFu, 0xBFBFBFu}};
  for (const auto& [index, colour] : cases) {
    value->valueWord = index;
    EXPECT_EQ(group.GetBackgroundColor(), colour) << index;
  }
}

}  // namespace app_test_cases
}  // namespace
