// The main frame: its title, status panes, the outer-frame services and the
// strict copy-data open request.
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <vector>

#include "defaults/registry_groups.h"
#include "defaults/rule_type_table.h"
#include "platform/strings.h"
#include "pal/clock.h"
#include "pal/qt_gdi/raster_dc.h"
#include "pal/qt_test/app_fixture.h"
#include "pal/qt_test/modal_script.h"
#include "pal/registry.h"
#include "testkit/scratch_folder.h"
#include "pal/qt_wnd/cursor_pos.h"
#include "pal/qt_wnd/loop.h"
#include "pal/qt_wnd/resource_table.h"
#include "pal/resources/lingpak_loader.h"
#include "pal/resources/resource_chain.h"
#include "engine/session/engine_globals.h"
#include "ui/app/main_frame.h"
#include "ui/controls/appearance_dlg.h"
#include "ui/controls/toolbar_appearance.h"

namespace {
namespace main_frame_test {

// An application that notes what it was asked to open, and the DDE
// commands it was given (the framework's handling follows).
class OpeningApp : public CWinAppEx {
 public:
  // Each call adds one entry to both opened and contents, so the two lists run in step until a
  // test clears one of them. The nullptr result means that no document is made and callers only
  // see that the open was asked for.
  CDocument* OpenDocumentFile(const char* lpszFileName) override {
    opened.emplace_back(lpszFileName);
    // The bytes are read during the call because the temporary copy made for a virtual file is
    // deleted as soon as the open returns. A path that does not exist gives an empty string here,
    // not an error, so tests can open made-up paths.
    std::ifstream in(lpszFileName, std::ios::binary);
    contents.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return nullptr;
  }
  std::vector<std::string> contents;  // of each opened file, as it was then
  BOOL OnDDECommand(const std::string& command) override {
    ddeCommands.push_back(command);
    // The hook runs before the base class handles the command, so it sees the state in which the
    // command arrived, before a file is opened. An empty hook is skipped, since calling an empty
    // std::function would throw.
    if (onDdeCommand) onDdeCommand();
    return CWinAppEx::OnDDECommand(command);
  }
  std::vector<std::string> opened;
  std::vector<std::string> ddeCommands;
  std::function<void()> onDdeCommand;
};

// Builds a loaded, visible main frame around a recording application. The order in SetUp matters:
// the registry files and the resource tables are filled first, because LoadFrame creates the
// title, panes, toolbars and menus from them. Tests that need other resources add them afterwards
// and must reach code that looks them up late.
struct MainFrameTest : pal_test::App {
  void SetUp() override {
    pal_test::App::SetUp();
    // The placement the frame saves goes to a registry of the test's own.
    pal::setRegistryFiles(folder + "/registry-user.json", folder + "/registry-machine.json",
                          folder + "/registry-overlay.json");
    // The same texts go into the flat resource table and into the program part of the resource
    // chain, so a lookup by either route finds them. Id 112 is the one passed to LoadFrame below
    // and supplies the title; 26112 and 26126 are the ids of the second and third status panes.
    for (const auto& [id, text] : {std::pair<UINT, std::string>{112, "Ovra Trevalnix"}, {26112, "          "}, {26126, " "}}) {
      pal::resourceTable().strings[id] = text;
      pal::res::resourceChain().program.strings[id] = text;
    }
    // The stage bars' toolbars (the grain, side, units, layer and print-item buttons).
    for (UINT bar : {25410u, 25451u, 25456u, 25401u, 25415u, 25435u, 25411u, 25412u, 25433u, 25441u})
      pal::resourceTable().toolbars[bar] = {57601, 57603, 2410, 1007, 2411, 2412, 224, 227, 280, 13042};
    // The separator counts as an item, so the render quality button sits at index 3, the position
    // the toolbar tests rely on.
    pal::resourceTable().toolbars[kViewModeToolbarId] = {26309, 26310, ID_SEPARATOR, kRenderQualityCommand, 27773};
    // The grain choices the stage bars' grain button drops down.
    pal::MenuItemTemplate grain;
    grain.text = "Grain";
    // Id 0 stands for the separator. It makes the popup five items long, with 224 and 227 at
    // indexes 0 and 1, the separator at 2, and 29727 and 29728 at 3 and 4.
    for (UINT id : {224u, 227u, 0u, 29727u, 29728u}) {
      pal::MenuItemTemplate item;
      item.id = id;
      item.separator = id == 0;
      item.text = id == 0 ? "" : "choice " + std::to_string(id);
      grain.popup.push_back(item);
    }
    pal::resourceTable().menus[kGrainMenuId] = {grain};
    // The application has to exist before the frame is loaded, and becomes the owner of the main
    // window pointer only after LoadFrame has succeeded.
    app = std::make_unique<OpeningApp>();
    frame = new CMainFrame;
    ASSERT_TRUE(frame->LoadFrame(112, WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE));
    app->m_pMainWnd = frame;
    frame->ShowWindow(SW_SHOW);
    // Showing the window can leave messages posted; they are delivered here so that each test
    // starts from a settled frame.
    pal_test::pump();
  }
  // Takes things down in the reverse order: the frame's window goes while the application still
  // exists, the messages that leaves behind are delivered, and only then is the application
  // released. The frame is never deleted by hand, because an MFC frame window deletes itself when
  // its window is destroyed.
  void TearDown() override {
    if (frame != nullptr) frame->DestroyWindow();
    pal_test::pump();
    app.reset();
    pal_test::App::TearDown();
  }
  std::unique_ptr<OpeningApp> app;
  CMainFrame* frame = nullptr;
  // Holds the three registry files and, in the virtual file test, the temporary directory, so
  // nothing is written to the user's own settings.
  std::string folder = testkit::testScratchFolder("zrz-frame-").string();
};

// Writes both lists as given, without checking them, so that malformed placements can be stored
// too. A failed write ends only this helper and marks the test failed; the calling test runs on.
void savePlacement(std::vector<std::u16string> position, std::vector<std::u16string> maxState) {
  defaults::CDefWindowPosInfo group;
  group.PositionList().stringList = std::move(position);
  group.MaxStateList().stringList = std::move(maxState);
  ASSERT_EQ(group.WriteToRegistry(), 0);
}

struct SavedPlacement {
  std::vector<std::u16string> position, maxState;
};
// Reads through a fresh group object each time, so the result is what the registry holds now and
// not what an earlier object remembered.
SavedPlacement savedPlacement() {
  defaults::CDefWindowPosInfo group;
  (void)group.ReadFromRegistry();
  return {group.PositionList().stringList, group.MaxStateList().stringList};
}

CRect windowRect(CWnd* wnd) {
  CRect rect;
  wnd->GetWindowRect(&rect);
  return rect;
}

// A request of `size` bytes: the integer, then the path and its NUL.
std::vector<char> requestBytes(int32_t answer, const std::string& path, size_t size = kOpenRequestSize) {
  // At least four bytes are allocated so that the integer copied next fits even for a tiny size.
  // The zero fill supplies the NUL after the path.
  std::vector<char> bytes(std::max<size_t>(size, 4), '\0');
  std::memcpy(bytes.data(), &answer, sizeof answer);
  // The path is cut to the room after the integer: a size of 263 leaves 259 bytes for it. A path
  // that fills that room leaves no NUL behind it.
  std::memcpy(bytes.data() + 4, path.data(), std::min(path.size(), bytes.size() - 4));
  return bytes;
}

// The structure points into the caller's vector and copies nothing, so the vector must outlive it
// and must not be resized while it is in use.
COPYDATASTRUCT copyData(std::vector<char>& bytes, ULONG_PTR kind = kOpenRequestKind) {
  COPYDATASTRUCT data;
  data.dwData = kind;
  data.cbData = static_cast<DWORD>(bytes.size());
  data.lpData = bytes.data();
  return data;
}

// The id of a popup's first item decides which setting it belongs to, and the setting's code
// decides the item that replaces it; 0 means that the popup is left alone. First item 224 with
// grain 1 wants 227, and 227 with grain 2 wants 224. The side items follow the side code instead:
// 26009 with side 1 wants 280, and 280 with side -1 wants 279.
TEST(PopupSettingItems, GrainAndSideItemsFollowTheirCodes) {
  struct Case {
    UINT first;
    int grain, side;
    UINT wanted;
  };
  const Case cases[] = {
      {224, 1, 1, 227},   {227, 2, 1, 224},   {26110, 1, 0, 227}, {26110, 0, 0, 224},
      {279, 1, 1, 280},   {280, 1, -1, 279},  {26009, 2, 1, 280}, {15700, 1, 1, 0},
      {16000, 1, 1, 0},   {13042, 1, 1, 0},
  };
  for (const Case& c : cases) EXPECT_EQ(PopupSettingItemId(c.first, c.grain, c.side), c.wanted) << c.first;
}

// Code 0 selects item 13043 and the codes 1 and 2 select 13042. The mode changes only the text:
// code 0 gives text 13043 in mode 0 but 20769 in mode 1, with the same item id. A popup with
// another first id reports false.
TEST(PopupSettingItems, DieSideItemsFollowTheBoardSideAndTheWorkspaceMode) {
  struct Case {
    UINT first;
    int code, mode;
    bool swapped;
    UINT item, text;
  };
  const Case cases[] = {
      {13042, 0, 0, true, 13043, 13043}, {13043, 1, 0, true, 13042, 13042}, {29731, 2, 0, true, 13042, 13042},
      {29731, 0, 1, true, 13043, 20769}, {13043, 1, 1, true, 13042, 20768}, {224, 1, 0, false, 0, 0},
      {15700, 0, 0, false, 0, 0},
  };
  for (const Case& c : cases) {
    // Both outputs start at zero, so a refused case passes only if nothing but zero is left in
    // them.
    UINT item = 0, text = 0;
    EXPECT_EQ(DieSidePopupItem(c.first, c.code, c.mode, item, text), c.swapped) << c.first;
    EXPECT_EQ(item, c.item) << c.first;
    EXPECT_EQ(text, c.text) << c.first;
  }
}

// Each refused position is paired with a valid max state of "1". The frame must therefore neither
// move nor maximise: one bad number rejects the whole placement, not just its own part.
TEST_F(MainFrameTest, ASavedPlacementIsRestoredOnlyFromExactlyFourNumbers) {
  struct Case {
    const char* what;
    std::vector<std::u16string> position;
  };
  const Case refused[] = {
      {"nothing saved", {}},
      {"three numbers", {u"40", u"30", u"500"}},
      {"five numbers", {u"40", u"30", u"500", u"400", u"1"}},
      {"below -32767", {u"-32768", u"30", u"500", u"400"}},
      {"not a number", {u"40", u"x", u"500", u"400"}},
  };
  for (const Case& c : refused) {
    savePlacement(c.position, {u"1"});
    // Taken anew for each case, so a case is judged by its own effect and not by what an earlier
    // one did.
    const CRect before = windowRect(frame);
    EXPECT_FALSE(frame->RestoreWindowPlacement()) << c.what;
    EXPECT_EQ(windowRect(frame), before) << c.what;
    EXPECT_FALSE(frame->IsZoomed()) << c.what;
  }
  // Refusing a placement must not switch saving off, or later moves of the frame would no longer
  // be stored.
  EXPECT_TRUE(CMainFrame::PlacementSavingEnabled());

  // Two max-state entries never maximise.
  savePlacement({u"40", u"30", u"500", u"400"}, {u"1", u"1"});
  EXPECT_TRUE(frame->RestoreWindowPlacement());
  pal_test::pump();
  // The four numbers are left, top, width and height: 40, 30, 500, 400 become the rectangle 40,
  // 30, 540, 430.
  EXPECT_EQ(windowRect(frame), CRect(40, 30, 540, 430));
  EXPECT_FALSE(frame->IsZoomed());
  EXPECT_TRUE(CMainFrame::PlacementSavingEnabled());

  savePlacement({u"60", u"50", u"300", u"200"}, {u"1"});
  EXPECT_TRUE(frame->RestoreWindowPlacement());
  pal_test::pump();
  // With exactly one max-state entry of "1", the same kind of position now ends in a maximised
  // frame.
  EXPECT_TRUE(frame->IsZoomed());
}

// The placement is written as a side effect of moving and sizing. The test never calls the save
// itself until the last step, where an explicit save of a minimised frame must also write nothing.
TEST_F(MainFrameTest, MovesAndSizesSaveThePlacementExceptWhileMinimised) {
  frame->MoveWindow(20, 10, 420, 300);
  pal_test::pump();
  SavedPlacement saved = savedPlacement();
  EXPECT_EQ(saved.position, (std::vector<std::u16string>{u"20", u"10", u"420", u"300"}));
  EXPECT_EQ(saved.maxState, (std::vector<std::u16string>{u"0"}));

  // Maximised: the restored rectangle and "1".
  frame->SendMessage(WM_SYSCOMMAND, SC_MAXIMIZE);
  pal_test::pump();
  ASSERT_TRUE(frame->IsZoomed());
  saved = savedPlacement();
  // The position is still the one from the MoveWindow above, not the screen-filling rectangle, so
  // a later restore has a normal size to go back to.
  EXPECT_EQ(saved.position, (std::vector<std::u16string>{u"20", u"10", u"420", u"300"}));
  EXPECT_EQ(saved.maxState, (std::vector<std::u16string>{u"1"}));

  // Minimised: the last saved placement stays.
  frame->ShowWindow(SW_RESTORE);
  pal_test::pump();
  frame->ShowWindow(SW_MINIMIZE);
  pal_test::pump();
  ASSERT_TRUE(frame->IsIconic());
  // Read after minimising. The move that follows uses different numbers, so a save made in the
  // minimised state would show up as a changed position.
  const std::vector<std::u16string> before = savedPlacement().position;
  frame->MoveWindow(90, 80, 400, 300);
  pal_test::pump();
  frame->SaveWindowPlacement();
  EXPECT_EQ(savedPlacement().position, before);
}

TEST_F(MainFrameTest, TheEmptyDocumentAreaIsLightGreyWithThePictureInTheMiddle) {
  pal::RasterDc dc(300, 200);
  EXPECT_TRUE(frame->OnEraseMDIClientBackground(&dc));
  // The four corners and a point near the top edge lie outside the picture on a 300 by 200 area.
  // The mask in the check drops the top byte, leaving only the three colour bytes to compare.
  for (const POINT& p : {POINT{0, 0}, POINT{299, 0}, POINT{0, 199}, POINT{299, 199}, POINT{150, 10}})
    EXPECT_EQ(dc.GetPixel(p.x, p.y) & 0xFFFFFF, RGB(242, 242, 242)) << p.x << "," << p.y;
  // An area smaller than the picture still paints from its corner.
  pal::RasterDc small(10, 10);
  // Only the return value is checked here: on a 10 by 10 area the picture covers more than there
  // is to paint, so no pixel can be expected to stay grey.
  EXPECT_TRUE(frame->OnEraseMDIClientBackground(&small));
}

// The ids of the second and third pane are those of the strings that the fixture stored, while the
// first pane has id 0. The message bar must be the very same object as the status bar, so that
// framework texts land in the first pane.
TEST_F(MainFrameTest, TheFrameHasTheProductTitleAndTheThreeStatusPanes) {
  EXPECT_EQ(frame->GetWindowText(), "Ovra Trevalnix");
  ASSERT_EQ(frame->StatusBar().GetCount(), 3);
  EXPECT_EQ(frame->StatusBar().GetItemID(0), 0u);
  EXPECT_EQ(frame->StatusBar().GetItemID(1), 26112u);
  EXPECT_EQ(frame->StatusBar().GetItemID(2), 26126u);
  EXPECT_EQ(frame->GetMessageBar(), &frame->StatusBar());
  EXPECT_EQ(frame->GetActiveCadView(), nullptr);
}

TEST_F(MainFrameTest, AFrameThatShowsTheRevisionTitlesItselfWithTheVersionAndBuild) {
  // These strings are added after the fixture's own frame was loaded. Only the second frame, made
  // below with its flag set, is meant to use them.
  for (const auto& [id, text] : {std::pair<UINT, std::string>{22907, "12.5"}, {19453, ""}, {2532, "Build"}, {22888, "345"}})
    pal::resourceTable().strings[id] = pal::res::resourceChain().program.strings[id] = text;
  auto* revised = new CMainFrame(true);
  ASSERT_TRUE(revised->LoadFrame(112, WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE));
  EXPECT_TRUE(revised->ShowsRevision());
  // The title is the program's name, then the version, then the build word and number, with one
  // space between the parts.
  EXPECT_EQ(revised->GetWindowText(), "Ovra Trevalnix 12.5 Build 345");
  EXPECT_EQ(revised->GetTitle(), "Ovra Trevalnix 12.5 Build 345");
  revised->DestroyWindow();
  // The first frame keeps its plain title: showing the revision is a property of one frame object
  // and is not shared.
  EXPECT_EQ(frame->GetTitle(), "Ovra Trevalnix");
}

TEST_F(MainFrameTest, StatusTextOnAnotherPaneResizesTheSecondPane) {
  // The calls go through the base reference, as they would from a tool that knows only the
  // outer-frame services.
  COuterFrame& outer = *frame;
  outer.SetStatusText("ready", 0);
  EXPECT_EQ(frame->StatusBar().GetPaneText(0), "ready");
  outer.SetStatusText("a longer status text", 2);
  EXPECT_EQ(frame->StatusBar().GetPaneText(2), "a longer status text");
  // Writing to pane 2 changes the width of pane 1, which becomes the measured width of the new
  // text plus 6. Text written to pane 0 goes through the same call, but the test expects nothing
  // of the widths there.
  EXPECT_EQ(frame->StatusBar().GetPaneWidth(1), frame->StatusBar().textWidth("a longer status text") + 6);
}

TEST_F(MainFrameTest, TheStatusPanesStayEnabledThroughTheIdleUpdate) {
  frame->SetStatusText("Snapped to an end", 1);
  // The idle pass asks for the state of each pane. It must leave the disabled bit clear and must
  // not overwrite the text just set in pane 1.
  frame->OnIdleUpdateCmdUI();
  EXPECT_EQ(frame->StatusBar().GetPaneStyle(1) & SBPS_DISABLED, 0u);
  EXPECT_EQ(frame->StatusBar().GetPaneText(1), "Snapped to an end");
  // Without a repository connection the user pane is enabled and empty.
  EXPECT_EQ(frame->StatusBar().GetPaneStyle(2) & SBPS_DISABLED, 0u);
  EXPECT_EQ(frame->StatusBar().GetPaneText(2), "");
}

// Size, kind, terminator and a non-empty path are conditions that must hold together. Each refused
// case breaks one of them and keeps the rest valid, so a failure points at the check that is gone.
TEST_F(MainFrameTest, OnlyAnExactOpenRequestIsRead) {
  struct Case {
    const char* what;
    std::vector<char> bytes;
    ULONG_PTR kind;
    bool read;
  };
  // The filler covers the integer as well as the path field, so nowhere in the block is there a
  // zero byte that could end the path.
  std::vector<char> noNul(kOpenRequestSize, 'A');
  std::vector<Case> cases = {
      {"good", requestBytes(7, "/d/BOX.XRQ"), kOpenRequestKind, true},
      {"263 bytes", requestBytes(7, "/d/BOX.XRQ", 263), kOpenRequestKind, false},
      {"265 bytes", requestBytes(7, "/d/BOX.XRQ", 265), kOpenRequestKind, false},
      {"other kind", requestBytes(7, "/d/BOX.XRQ"), 2014, false},
      {"no NUL in the path field", noNul, kOpenRequestKind, false},
      {"empty path", requestBytes(7, ""), kOpenRequestKind, false},
  };
  for (Case& c : cases) {
    COPYDATASTRUCT data = copyData(c.bytes, c.kind);
    OpenRequest request;
    EXPECT_EQ(ParseOpenRequest(&data, request), c.read) << c.what;
    // The output is looked at only after a successful parse; what a refused parse leaves in the
    // request is not part of the contract.
    if (c.read) {
      EXPECT_EQ(request.answer, 7) << c.what;
      EXPECT_EQ(request.path, "/d/BOX.XRQ") << c.what;
    }
  }
  OpenRequest request;
  // A null structure pointer is refused and not followed, which matters because the pointer comes
  // straight out of a message parameter.
  EXPECT_FALSE(ParseOpenRequest(nullptr, request));
  COPYDATASTRUCT empty;
  empty.dwData = kOpenRequestKind;
  empty.cbData = kOpenRequestSize;
  // The kind and the size are right here, so it is the data pointer alone that has to cause the
  // refusal.
  EXPECT_FALSE(ParseOpenRequest(&empty, request));
}

// The sender learns the outcome from the message result: its own integer when the request was
// taken, 0 when it was not. A sender that used 0 as its integer could not tell the two apart.
TEST_F(MainFrameTest, ACopyDataRequestOpensThePathAndAnswersItsInteger) {
  std::vector<char> bytes = requestBytes(4242, "/d/BOX.XRQ");
  COPYDATASTRUCT data = copyData(bytes);
  EXPECT_EQ(frame->SendMessage(WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&data)), 4242);
  ASSERT_EQ(app->opened.size(), 1u);
  EXPECT_EQ(app->opened[0], "/d/BOX.XRQ");

  std::vector<char> shortBytes = requestBytes(4242, "/d/BOX.XRQ", 263);
  COPYDATASTRUCT bad = copyData(shortBytes);
  EXPECT_EQ(frame->SendMessage(WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&bad)), 0);

  // A disabled frame (a modal dialog is open) ignores good requests too.
  frame->EnableWindow(FALSE);
  EXPECT_EQ(frame->SendMessage(WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&data)), 0);
  frame->EnableWindow(TRUE);
  // The count is still 1 after the short request and the one sent to the disabled frame, so
  // neither reached the application.
  EXPECT_EQ(app->opened.size(), 1u);
}

}  // namespace main_frame_test
}  // namespace

namespace {
namespace main_frame_test {

TEST_F(MainFrameTest, TheSpecialRuleTableIsMadeOnceAndLoadedAnewOnRequest) {
  // The first call makes the table and the second returns the same pointer, so callers may keep it
  // between calls as long as no reload happens.
  defaults::CSpecialRuleTable* table = frame->GetSpecialRuleTable();
  ASSERT_NE(table, nullptr);
  EXPECT_EQ(frame->GetSpecialRuleTable(), table);
  EXPECT_EQ(platform::wstringToUtf8(table->GetName()), "Special rule types");
  EXPECT_EQ(table->GetLabelId(), defaults::kStrSpecialRuleTypes);
  // A sub-table has to be of the special rule type too, not just a general table, and it takes the
  // name it was given.
  std::unique_ptr<defaults::CTableDefaults> nested = table->CreateSubTable(u"Rotary");
  EXPECT_NE(dynamic_cast<defaults::CSpecialRuleTable*>(nested.get()), nullptr);
  EXPECT_EQ(platform::wstringToUtf8(nested->GetName()), "Rotary");
  // The earlier pointer is not used after this call. The table is fetched again and recognised by
  // its name, because a reload may put another object in its place.
  frame->ReloadSpecialRuleTable();
  ASSERT_NE(frame->GetSpecialRuleTable(), nullptr);
  EXPECT_EQ(platform::wstringToUtf8(frame->GetSpecialRuleTable()->GetName()), "Special rule types");
}

}  // namespace main_frame_test
}  // namespace

namespace {
namespace main_frame_test {

TEST_F(MainFrameTest, FilesDroppedOnTheFrameOpenInTheirOrderAndNotWhileItIsDisabled) {
  EXPECT_TRUE(frame->DropTarget().IsRegistered());
  // The result holds the effect shown when the drag entered and whether a drop took place, so
  // refusing the drag and refusing the drop can be told apart.
  const pal::FileDropResult drop = pal::inputFileDrop(frame, {"/tmp/b/ONE.XRQ", "/tmp/a/TWO.XRQ"});
  EXPECT_EQ(drop.entered, pal::DROPEFFECT_COPY);
  EXPECT_TRUE(drop.dropped);
  // The first path sorts after the second, so this list would differ if the files were opened in
  // sorted order.
  EXPECT_EQ(app->opened, (std::vector<std::string>{"/tmp/b/ONE.XRQ", "/tmp/a/TWO.XRQ"}));
  // A drag without files shows the no-drop sign.
  EXPECT_EQ(pal::inputFileDrop(frame, {}).entered, pal::DROPEFFECT_NONE);
  // A modal dialog disables the main window: no drag is taken.
  app->opened.clear();
  frame->EnableWindow(FALSE);
  EXPECT_EQ(pal::inputFileDrop(frame, {"/tmp/b/ONE.XRQ"}).entered, pal::DROPEFFECT_NONE);
  frame->EnableWindow(TRUE);
  // The list was cleared before the frame was disabled, so an entry here could only come from the
  // refused drag.
  EXPECT_TRUE(app->opened.empty());
}

// The contents of a virtual file are written to the temporary directory, opened from there and
// deleted. The test points TMPDIR at a directory of its own and puts two files in the way, so that
// the choice of a free name can be observed.
TEST_F(MainFrameTest, AVirtualFileOpensFromATemporaryCopyUnderAFreeNameThatIsDeletedAfter) {
  const std::filesystem::path temp = std::filesystem::path(folder) / "tmp";
  std::filesystem::create_directories(temp);
  const char* oldTmp = std::getenv("TMPDIR");
  // The value is copied because the pointer from getenv may no longer be valid once setenv has
  // run. Later the old pointer is only compared with null, to tell an unset variable from an empty
  // one.
  const std::string savedTmp = oldTmp != nullptr ? oldTmp : "";
  ::setenv("TMPDIR", temp.string().c_str(), 1);
  // These two files make the first two cases collide: box.XRQ is taken, so the copy becomes
  // box(2).XRQ, and box is taken, so its copy becomes "box(2)." with the dot kept although there
  // is no extension.
  std::ofstream(temp / "box.XRQ") << "older";
  std::ofstream(temp / "box") << "older";
  struct Case {
    std::string name;
    std::string openedName;
  };
  const Case cases[] = {
      {"box.XRQ", "box(2).XRQ"},
      {"box", "box(2)."},
      {"../../evil.XRQ", "evil.XRQ"},  // only the name's last part counts
      {"sub\\new.XRQ", "new.XRQ"},
  };
  // Each copy is gone before the next case starts, so the cases do not push one another on to
  // higher numbers.
  for (const Case& c : cases) {
    app->opened.clear();
    app->contents.clear();
    pal::COleDataObject data;
    data.SetVirtualFile(c.name, {'d', 'e', 's'});
    EXPECT_TRUE(CFileDropTarget::OpenDroppedFiles(frame, &data, pal::DROPEFFECT_COPY, CPoint()));
    ASSERT_EQ(app->opened.size(), 1u) << c.name;
    EXPECT_EQ(std::filesystem::path(app->opened[0]), temp / c.openedName) << c.name;
    // These bytes were captured by the application during the open, which proves that the copy was
    // complete before it was handed over.
    EXPECT_EQ(app->contents[0], "des") << c.name;
    EXPECT_FALSE(std::filesystem::exists(app->opened[0])) << "the copy goes once opened";
  }
  // The file that was there first must survive: neither the copy nor the deletion afterwards may
  // touch it.
  EXPECT_TRUE(std::filesystem::exists(temp / "box.XRQ"));
  // Unreadable contents: no file, no drop.
  app->opened.clear();
  pal::COleDataObject unreadable;
  unreadable.SetVirtualFile("box.XRQ", {}, false);
  EXPECT_FALSE(CFileDropTarget::OpenDroppedFiles(frame, &unreadable, pal::DROPEFFECT_COPY, CPoint()));
  EXPECT_TRUE(app->opened.empty());
  // A drag with plain files never looks at its virtual file.
  pal::COleDataObject both({"/tmp/x/ONE.XRQ"});
  both.SetVirtualFile("box.XRQ", {'d'});
  EXPECT_TRUE(CFileDropTarget::OpenDroppedFiles(frame, &both, pal::DROPEFFECT_COPY, CPoint()));
  EXPECT_EQ(app->opened, std::vector<std::string>{"/tmp/x/ONE.XRQ"});
  // The environment belongs to the whole process, so the variable is put back for the tests that
  // follow, or removed again if it was not set before.
  if (oldTmp != nullptr)
    ::setenv("TMPDIR", savedTmp.c_str(), 1);
  else
    ::unsetenv("TMPDIR");
}

TEST(FileDropTarget, EmptyNamesAreSkippedAndAListOfNoneIsNoDrop) {
  // The empty names stand at both ends of the list, so skipping has to work before and after a
  // good name.
  pal::COleDataObject data({"", "/tmp/x/BOX.XRQ", ""});
  std::vector<std::string> files;
  ASSERT_TRUE(CFileDropTarget::CollectDroppedFiles(&data, files));
  EXPECT_EQ(files, std::vector<std::string>{"/tmp/x/BOX.XRQ"});
  pal::COleDataObject blanks({""});
  // Cleared so that the result of the first call cannot be mistaken for files collected by the
  // second.
  files.clear();
  EXPECT_FALSE(CFileDropTarget::CollectDroppedFiles(&blanks, files));
  // No window is needed here, since a list with no usable name ends before there is anything to
  // open.
  EXPECT_FALSE(CFileDropTarget::OpenDroppedFiles(nullptr, &blanks, pal::DROPEFFECT_COPY, CPoint()));
}

}  // namespace main_frame_test
}  // namespace

namespace {
namespace main_frame_test {

// A control pane that needs 50 pixels.
class FiftyPane : public CControlsWindow {
 public:
  // The returned value is the width in pixels that the controls take, and CreatePane narrows the
  // pane to it.
  int CreateControls() override { return 50; }
};

// The dialog bar is visible from the start at the bottom, while the canvas and scene parts bars
// are docked at the right but hidden. Showing one of the two must not affect the other, which the
// caption checks make visible.
TEST_F(MainFrameTest, TheFrameMakesItsMenuBarDialogBarAndHiddenSidePanes) {
  EXPECT_EQ(frame->MenuBar().GetDlgCtrlID(), kMenuBarId);
  CTrvxDialogBar& bar = frame->DialogBar();
  EXPECT_EQ(bar.GetDlgCtrlID(), kDialogBarId);
  EXPECT_EQ(bar.GetWindowText(), "Dialog Bar");
  EXPECT_TRUE(bar.IsVisible());
  EXPECT_EQ(bar.dockBarId(), static_cast<UINT>(AFX_IDW_DOCKBAR_BOTTOM));
  // Tools reach the bar through the frame's outer-frame services.
  EXPECT_EQ(static_cast<COuterFrame*>(frame)->GetDialogBar(), &bar);
  // Both side panes are held to the same starting state: hidden, docked right, at least 100 wide,
  // caption not yet drawn.
  for (CTrvxDockablePane* pane : {frame->GetCanvasControlBar(), frame->GetScenePartsBar()}) {
    EXPECT_FALSE(pane->IsVisible());
    EXPECT_EQ(pane->dockBarId(), static_cast<UINT>(AFX_IDW_DOCKBAR_RIGHT));
    EXPECT_EQ(pane->GetMinSize().cx, 100);
    // A hidden pane draws its caption when first shown.
    EXPECT_FALSE(pane->CaptionDrawn());
  }
  EXPECT_EQ(frame->GetCanvasControlBar()->GetDlgCtrlID(), kCanvasControlBarId);
  EXPECT_EQ(frame->GetScenePartsBar()->GetDlgCtrlID(), kScenePartsBarId);
  frame->ShowCanvasControlBar(TRUE);
  EXPECT_TRUE(frame->GetCanvasControlBar()->IsVisible());
  EXPECT_TRUE(frame->GetCanvasControlBar()->CaptionDrawn());
  EXPECT_FALSE(frame->GetScenePartsBar()->CaptionDrawn());
  // The last view gone hides the canvas parts again.
  EXPECT_EQ(frame->OnViewDestroyed(), 0);
  EXPECT_FALSE(frame->GetCanvasControlBar()->IsVisible());
}

// Reaching the bar with DialogBar() leaves the fonts unmade, while GetDialogBar() makes them. This
// keeps the cost of measuring out of the program's start and still guarantees fonts to a tool that
// is about to place its pane.
TEST_F(MainFrameTest, TheDialogBarsFontsAreMadeOnFirstUseNotAtStart) {
  auto& program = pal::res::resourceChain().program;
  pal::res::DialogTemplate empty;
  empty.w = 200;
  empty.h = 20;
  empty.style = "DS_CONTROL | WS_CHILD";
  // The font pane is created from this template, so the template must be in the chain before the
  // first use of the fonts below.
  program.dialogs[kControlsTemplateId] = empty;
  CTrvxDialogBar& bar = frame->DialogBar();
  // The start shows the bar in the menu bar's colour but measures no font.
  EXPECT_TRUE(bar.IsVisible());
  EXPECT_FALSE(bar.FontsReady());
  // A tool reaching the bar to put its pane there finds the fonts made.
  ASSERT_EQ(static_cast<COuterFrame*>(frame)->GetDialogBar(), &bar);
  // Checked before FontPane() is called, because FontPane() makes the pane itself when it is
  // missing and would hide a GetDialogBar() that did not.
  ASSERT_TRUE(bar.FontsReady());
  CDialog* fontPane = bar.FontPane();
  ASSERT_TRUE(bar.GetFont());
  // The bar borrows the font of the hidden pane, so the pane has to live as long as the bar uses
  // that font.
  EXPECT_EQ(bar.GetFont(), fontPane->GetFont());
  EXPECT_EQ(bar.SemiboldFont()->logFont.lfWeight, FW_SEMIBOLD);
  // Measured once: a later use keeps the same pane.
  (void)static_cast<COuterFrame*>(frame)->GetDialogBar();
  // An unchanged pointer shows that the second call did not build a new pane, which would have
  // left the bar with the font of the old one.
  EXPECT_EQ(bar.FontPane(), fontPane);
}

TEST_F(MainFrameTest, ControlPanesAreChildDialogsOfTheDialogBarNarrowedToTheirControls) {
  auto& program = pal::res::resourceChain().program;
  pal::res::DialogTemplate empty;
  empty.w = 200;
  empty.h = 20;
  empty.style = "DS_CONTROL | WS_CHILD";
  program.dialogs[kControlsTemplateId] = empty;
  CTrvxDialogBar& bar = frame->DialogBar();
  // Nothing has reached the bar through the outer-frame services in this test, so this call makes
  // the font pane by itself.
  ASSERT_NE(bar.FontPane(), nullptr);
  EXPECT_EQ(bar.FontPane()->GetParent(), &bar);
  EXPECT_FALSE(bar.FontPane()->IsWindowVisible());

  FiftyPane pane;
  // Without a parent bar no pane is made and the call returns 1, not a width. With the bar it
  // returns 50, the width that the controls reported.
  EXPECT_EQ(pane.CreatePane(nullptr, 0), 1);
  EXPECT_EQ(pane.CreatePane(&bar, 30), 50);
  EXPECT_EQ(pane.GetParent(), &bar);
  CRect rect;
  pane.GetClientRect(&rect);
  EXPECT_EQ(rect.Width(), 50);
  // The pane is a local object, so its window is destroyed before the object leaves scope.
  pane.DestroyWindow();
  // The resource chain is shared by the program, so the template added above is taken out again.
  program.dialogs.erase(kControlsTemplateId);
}

}  // namespace main_frame_test
}  // namespace

namespace {
namespace main_frame_test {

// A DDE client window: notes the acknowledgements it receives.
class DdeClient : public CWnd {
 public:
  // Acknowledgements are handled here and kept from the base class. The packed parameter is
  // unpacked first and freed afterwards, since the receiver of a posted DDE acknowledgement is
  // responsible for freeing it.
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == WM_DDE_ACK) {
      UINT_PTR status = 0;
      UINT_PTR handle = 0;
      EXPECT_TRUE(UnpackDDElParam(WM_DDE_ACK, lParam, &status, &handle));
      (void)FreeDDElParam(WM_DDE_ACK, lParam);
      acks.emplace_back(status, handle);
      return 0;
    }
    return CWnd::WindowProc(message, wParam, lParam);
  }
  std::vector<std::pair<UINT_PTR, UINT_PTR>> acks;
};

// Allocates movable, zeroed memory with two spare bytes, which serve as a terminator for UTF-16
// and for byte strings alike. The caller keeps ownership and frees the block after the
// acknowledgement.
HGLOBAL commandBlock(const void* bytes, size_t size) {
  HGLOBAL block = GlobalAlloc(GHND, size + 2);
  std::memcpy(GlobalLock(block), bytes, size);
  (void)GlobalUnlock(block);
  return block;
}

TEST_F(MainFrameTest, DdeExecuteAcknowledgesFirstAndRunsOnlyWhileTheFrameIsEnabled) {
  DdeClient client;
  // The client needs a real window, because its handle travels in the message as the sender and
  // the acknowledgement is posted back to it.
  ASSERT_TRUE(client.Create(nullptr, "client", WS_CHILD, CRect(0, 0, 10, 10), frame, 77));
  // The acknowledgement is already on its way when the command runs.
  size_t acksAtCommand = 0;
  // Posted messages are delivered from inside the command. If the acknowledgement had been posted
  // only after the command, the count taken here would still be 0.
  app->onDdeCommand = [&] {
    (void)pal::runPostedMessages();
    acksAtCommand = client.acks.size();
  };
  // Sends one command and waits for the answer. Exactly one acknowledgement must come back,
  // positive and carrying the same block handle, which is how a client knows which block it may
  // now free.
  auto execute = [&](HGLOBAL block) {
    const size_t before = client.acks.size();
    (void)frame->SendMessage(WM_DDE_EXECUTE, reinterpret_cast<WPARAM>(client.GetSafeHwnd()),
                             PackDDElParam(WM_DDE_EXECUTE, 0, reinterpret_cast<UINT_PTR>(block)));
    pal_test::pump();
    EXPECT_EQ(client.acks.size(), before + 1) << "every execute from a live client is acknowledged";
    if (client.acks.size() > before) {
      EXPECT_EQ(client.acks.back().first, kDdeAckPositive);
      EXPECT_EQ(client.acks.back().second, reinterpret_cast<UINT_PTR>(block));
    }
  };

  // A Unicode client sends UTF-16.
  const std::u16string wide = u"[open(\"/d/B\u00d6X.XRQ\")]";
  HGLOBAL block = commandBlock(wide.data(), wide.size() * sizeof(char16_t));
  execute(block);
  ASSERT_EQ(app->ddeCommands.size(), 1u);
  EXPECT_EQ(app->ddeCommands[0], "[open(\"/d/B\xc3\x96X.XRQ\")]");
  EXPECT_EQ(app->opened, std::vector<std::string>{"/d/B\xc3\x96X.XRQ"});
  // The one acknowledgement had already arrived when the command ran, so a client is not kept
  // waiting while a file opens.
  EXPECT_EQ(acksAtCommand, 1u);
  (void)GlobalFree(block);

  // Another client's bytes: UTF-8 when valid, else the system code page.
  setWindowUnicode(client.GetSafeHwnd(), false);
  // The byte D6 would begin a two-byte UTF-8 sequence, but the X after it is no continuation byte.
  // The text is therefore not valid UTF-8 and is read in the system code page, which gives the
  // same letter as before.
  const std::string latin = "[open(\"/d/B\xd6X.XRQ\")]";
  block = commandBlock(latin.data(), latin.size());
  execute(block);
  ASSERT_EQ(app->ddeCommands.size(), 2u);
  EXPECT_EQ(app->ddeCommands[1], "[open(\"/d/B\xc3\x96X.XRQ\")]");

  // A disabled frame acknowledges but runs nothing.
  frame->EnableWindow(FALSE);
  // The block from the last command is sent again, as it has not been freed yet. The helper still
  // demands a positive acknowledgement, and only the command count shows that nothing ran.
  execute(block);
  frame->EnableWindow(TRUE);
  EXPECT_EQ(app->ddeCommands.size(), 2u);
  (void)GlobalFree(block);

  // No client: no acknowledgement, no command.
  block = commandBlock(latin.data(), latin.size());
  (void)frame->SendMessage(WM_DDE_EXECUTE, 0, PackDDElParam(WM_DDE_EXECUTE, 0, reinterpret_cast<UINT_PTR>(block)));
  pal_test::pump();
  EXPECT_EQ(app->ddeCommands.size(), 2u);
  (void)GlobalFree(block);
  // The client is a Unicode window again before it is destroyed, so the changed setting does not
  // outlast the test.
  setWindowUnicode(client.GetSafeHwnd(), true);
  client.DestroyWindow();
}

// The command must match the open form to the letter: lower case, one command, a quoted path that
// is not empty and holds no quote or line break. Anything looser is left untaken and opens
// nothing.
TEST_F(MainFrameTest, TheFrameworkTakesOnlyAnExactOpenCommand) {
  // Together with the slash in its case this makes a path of 261 bytes, which is refused, while
  // the case with 259 bytes is taken.
  const std::string longPath(260, 'a');
  struct Case {
    std::string command;
    bool taken;
  };
  const Case cases[] = {
      {"[open(\"/d/BOX.XRQ\")]", true},
      {"[open(\"/d/" + std::string(256, 'a') + "\")]", true},  // 259 bytes
      {"[open(\"/" + longPath + "\")]", false},
      {"[open(\"\")]", false},
      {"[open(\"/d/a\"b\")]", false},
      {"[open(\"/d/a\nb\")]", false},
      {"[open(\"/d/BOX.XRQ\")][print(\"/d/BOX.XRQ\")]", false},
      {"[print(\"/d/BOX.XRQ\")]", false},
      {"[OPEN(\"/d/BOX.XRQ\")]", false},
      {"open /d/BOX.XRQ", false},
      {"", false},
  };
  for (const Case& c : cases) {
    app->opened.clear();
    // The qualified call goes past the recording override straight to the framework's handling.
    // That handling still opens through the virtual OpenDocumentFile, so the opened list shows
    // whether a command was carried out.
    EXPECT_EQ(app->CWinAppEx::OnDDECommand(c.command) != FALSE, c.taken) << c.command;
    EXPECT_EQ(app->opened.size(), c.taken ? 1u : 0u) << c.command;
  }
}

}  // namespace main_frame_test
}  // namespace

namespace {
namespace main_frame_test {

// A view as a stage bar sees it: set states, noted requests, scripted
// dialog results.
class FakeStageView : public CStageBarView {
 public:
  int grain = 0;
  int side = 0;
  // 1.0 stands for millimetres and 25.4 for inches, as StageSetUnits below sets them.
  double unitFactor = 1.0;
  int boardSide = 1;
  int mode = 1;
  std::string layerText = "Main";
  std::string printItems;
  int printItemTypes = 0;
  std::vector<std::string> calls;
  std::vector<int> dialogResults;  // answered in order by both dialogs

  int StageGrainCode() override { return grain; }
  int StageSideCode() override { return side; }
  double StageUnitFactor() override { return unitFactor; }
  int StageBoardSideCode() override { return boardSide; }
  int StageWorkspaceMode() override { return mode; }
  std::string StageLayerText() override { return layerText; }
  std::string StagePrintItemsText() override { return printItems; }
  int StagePrintItemTypeCount() override { return printItemTypes; }
  void StageChangeGrain(int direction, int rotate, int angle) override {
    calls.push_back("grain " + std::to_string(direction) + " " + std::to_string(rotate) + " " + std::to_string(angle));
  }
  void StageChangePrintSide(int direction, int flag) override {
    calls.push_back("side " + std::to_string(direction) + " " + std::to_string(flag));
  }
  // The request is noted even when it has no effect. The factor changes only if the units are not
  // stuck, so a bar that reads it back can find its request ignored.
  void StageSetUnits(bool inch) override {
    calls.push_back(inch ? "inch" : "mm");
    if (!stuckUnits) unitFactor = inch ? 25.4 : 1.0;
  }
  // Set to imitate a design whose units cannot be changed.
  bool stuckUnits = false;
  int StageLayersDialog() override { return answer("layers"); }
  int StageOverlayProperties() override { return answer("overlay"); }

 private:
  // Notes the dialog's name and hands out the next scripted result. Once the script is used up the
  // answer is IDCANCEL, which ends a loop that asks for more dialogs than planned and keeps the
  // test from hanging.
  int answer(const char* dialog) {
    calls.emplace_back(dialog);
    if (dialogResults.empty()) return IDCANCEL;
    const int result = dialogResults.front();
    dialogResults.erase(dialogResults.begin());
    return result;
  }
};

// Gives the command ids in the order of the bar, so one comparison covers which buttons exist and
// where they stand.
std::vector<UINT> buttons(const CMFCToolBar& bar) {
  std::vector<UINT> ids;
  for (int i = 0; i < bar.GetCount(); ++i) ids.push_back(bar.GetItemID(i));
  return ids;
}

// The bars start from the same ten ids in the fixture. All three lose 57603; the design and canvas
// bars also lose 2412, 227, 280 and 13042, while the 3D bar keeps them.
TEST_F(MainFrameTest, TheThreeStageBarsAreMadeWithoutTheButtonsThisEditionLacks) {
  CStageBar* design = frame->GetStageBar(DOCKIND_DESIGN);
  CStageBar* canvas = frame->GetStageBar(DOCKIND_CANVAS);
  CStageBar* threeD = frame->GetStageBar(DOCKIND_3D);
  ASSERT_NE(design, nullptr);
  ASSERT_NE(canvas, nullptr);
  ASSERT_NE(threeD, nullptr);
  // A document kind without a stage bar gives a null pointer, so callers have to check the result
  // before using it.
  EXPECT_EQ(frame->GetStageBar(DOCKIND_MANUFACTURING), nullptr);
  EXPECT_EQ(frame->GetStageBar(0), nullptr);
  EXPECT_NE(dynamic_cast<CCanvasStageBar*>(canvas), nullptr);
  EXPECT_NE(dynamic_cast<C3DStageBar*>(threeD), nullptr);
  EXPECT_EQ(frame->FindToolbar(kDesignStageBarId), design);
  EXPECT_EQ(frame->FindToolbar(kCanvasStageBarId), canvas);
  EXPECT_EQ(frame->FindToolbar(k3DStageBarId), threeD);
  EXPECT_EQ(buttons(*design), (std::vector<UINT>{57601, 2410, 1007, 2411, 224}));
  EXPECT_EQ(buttons(*canvas), (std::vector<UINT>{57601, 2410, 1007, 2411, 224}));
  EXPECT_EQ(buttons(*threeD), (std::vector<UINT>{57601, 2410, 1007, 2411, 2412, 224, 227, 280, 13042}));
  // Hidden until a view shows its bar; without a view the design bar is the active one.
  EXPECT_FALSE(frame->IsToolbarVisible(kDesignStageBarId));
  // The design bar is the fallback even while it is hidden, so being active says nothing about
  // being visible.
  EXPECT_EQ(frame->GetActiveStageBar(), design);
}

TEST_F(MainFrameTest, TheGrainButtonOfTheDesignAndCanvasBarsDropsDownTheGrainChoices) {
  for (DWORD kind : {DOCKIND_DESIGN, DOCKIND_CANVAS}) {
    CStageBar* bar = frame->GetStageBar(kind);
    ASSERT_NE(bar, nullptr);
    // The index is looked up by command, because the removal of other buttons has moved it away
    // from its place in the resource.
    const int index = bar->CommandToIndex(kGrainCommand);
    auto* grain = dynamic_cast<CMFCToolBarMenuButton*>(bar->GetButton(index));
    ASSERT_NE(grain, nullptr) << kind;
    CMenu* menu = CMenu::FromHandle(grain->GetMenu());
    ASSERT_NE(menu, nullptr);
    // The separator counts, so the two choices, the separator and the two further choices make
    // five.
    ASSERT_EQ(menu->GetMenuItemCount(), 5);
    EXPECT_EQ(menu->GetMenuItemID(0), 224u);
    EXPECT_EQ(menu->GetMenuItemID(1), 227u) << "the bar lost its own 227 button, the menu keeps the choice";
    EXPECT_EQ(menu->GetMenuItemID(4), 29728u);
    EXPECT_EQ(grain->GetImage(), -1) << "the command's own picture";
  }
  // The 3D bar does have a 224 button, but a plain one without a button object behind it, so the
  // lookup by index gives null.
  EXPECT_EQ(frame->GetStageBar(DOCKIND_3D)->GetButton(frame->GetStageBar(DOCKIND_3D)->CommandToIndex(224)), nullptr);
  pal::MenuItemTemplate lone;
  lone.id = 5;
  lone.text = "no popup";
  pal::resourceTable().menus[31990] = {lone};
  // The menu exists, but its first entry has no popup to drop down, so no button is made.
  EXPECT_EQ(frame->CreateMenuButton(31990, 5), nullptr);
  EXPECT_EQ(frame->CreateMenuButton(31991, 5), nullptr) << "no such menu";
  pal::resourceTable().menus.erase(31990);
}

TEST_F(MainFrameTest, ToolbarColoursDefaultToTheButtonFaceAndTheQualityButtonTakesItsImage) {
  EXPECT_EQ(frame->GetToolbarColor(kViewModeToolbarId), GetSysColor(COLOR_BTNFACE));
  EXPECT_EQ(frame->GetToolbarColor(31999), GetSysColor(COLOR_BTNFACE));
  COLORREF colours[32] = {};
  // A result of 0 means that no entry was filled in; it is a count and not an error code.
  EXPECT_EQ(frame->GetToolbarColors(colours), 0) << "no toolbar carries a colour of its own";

  CTrevalnixToolBar* viewMode = frame->FindToolbar(kViewModeToolbarId);
  ASSERT_NE(viewMode, nullptr);
  const int quality = viewMode->CommandToIndex(kRenderQualityCommand);
  ASSERT_EQ(quality, 3);
  // Each level shows its own picture, after the buttons' own in the strip.
  EXPECT_GE(viewMode->GetExtraImagesOffset(), viewMode->GetImagesOffset());
  // Levels map to the extra pictures by offset, so level 2 shows the third one. Level 9 below is
  // held at 4, the last picture, and does not run past the end of the strip.
  frame->SetRenderQualityButtonImage(2);
  EXPECT_EQ(viewMode->GetButtonImage(quality), viewMode->GetExtraImagesOffset() + 2);
  frame->SetRenderQualityButtonImage(9);
  EXPECT_EQ(viewMode->GetButtonImage(quality), viewMode->GetExtraImagesOffset() + 4);
  // Only the picture may change; the button must keep its command id or clicks would go elsewhere.
  EXPECT_EQ(viewMode->GetItemID(quality), kRenderQualityCommand);

  // A button's text comes back as its command's only while labels show.
  ASSERT_TRUE(viewMode->SetButtonText(0, "Changed"));
  frame->RefreshButtonText(viewMode, 0);
  // With labels off the refresh leaves the text alone, so the changed one is still there.
  EXPECT_EQ(viewMode->GetButtonText(0), "Changed");
  viewMode->EnableTextLabels(TRUE);
  frame->RefreshButtonText(viewMode, 0);
  EXPECT_EQ(viewMode->GetButtonText(0), "");
  frame->RefreshButtonText(viewMode, 99);  // no such button
}

// A 3D view as the frame's watch over the quality button sees it.
class HoverView : public CView, public CRenderQualityHover {
 public:
  void OnDraw(CDC*) override {}
  // Returned by reference, so the frame stores the start of the rest directly in the view. A value
  // of 0 means that no rest is being timed.
  DWORD& QualityHoverStart() override { return start; }
  void HideQualitySliderUnlessUnder(const POINT&) override { ++hides; }
  void ShowQualitySlider(const POINT& anchor, Opening opening) override {
    shownAt = anchor;
    opened = opening;
    ++shows;
  }
  DWORD start = 0;
  int hides = 0;
  int shows = 0;
  POINT shownAt{};
  Opening opened = Opening::Up;
};

// Hands out a view set by the test as the active one, so the hover watch can run without a
// document.
class HoverFrame : public CMainFrame {
 public:
  CView* GetActiveCadView() override { return view; }
  CView* view = nullptr;
};

// Starts above zero because a start tick of 0 would look like no rest at all.
ULONGLONG g_hoverNow = 1000;
ULONGLONG hoverClock() { return g_hoverNow; }
DWORD threeDKind(CView*) { return DOCKIND_3D; }

// The watch is called by hand and the clock moves only when the test moves it, so the limit of 200
// ms can be checked to the millisecond without waiting.
TEST_F(MainFrameTest, TheQualitySliderOpensAfterTheCursorRestsOnItsButtonForMoreThan200Ms) {
  auto* hovering = new HoverFrame;
  ASSERT_TRUE(hovering->LoadFrame(112, WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE));
  hovering->ShowWindow(SW_SHOW);
  auto* made = new HoverView;  // a view deletes itself with its window
  ASSERT_TRUE(made->Create(nullptr, "3D", WS_CHILD | WS_VISIBLE, CRect(0, 0, 50, 50), hovering, 4711));
  HoverView& view = *made;
  hovering->view = made;
  // Makes the frame take the view for a 3D one. The resolver and the tick source are global, so
  // both are reset at the end.
  SetViewKindResolver(&threeDKind);
  pal::setTickSource(&hoverClock);
  hovering->ShowToolbar(kViewModeToolbarId, 1);
  pal_test::pump();
  CTrevalnixToolBar* bar = hovering->FindToolbar(kViewModeToolbarId);
  ASSERT_TRUE(hovering->IsToolbarVisible(kViewModeToolbarId));
  CRect button;
  bar->GetItemRect(bar->CommandToIndex(kRenderQualityCommand), &button);
  // An empty rectangle would put the cursor on no button at all and make the steps below
  // meaningless.
  ASSERT_FALSE(button.IsRectEmpty());
  POINT centre{(button.left + button.right) / 2, (button.top + button.bottom) / 2};
  // The rectangle is in the toolbar's own coordinates, whereas the cursor position is in screen
  // coordinates.
  bar->ClientToScreen(&centre);
  ASSERT_TRUE(pal::SetCursorPos(centre.x, centre.y));

  hovering->WatchRenderQualityButton();
  // The first call over the button only records the tick, 1000, and opens nothing.
  EXPECT_EQ(view.start, 1000u) << "the rest begins";
  g_hoverNow += 200;
  hovering->WatchRenderQualityButton();
  EXPECT_EQ(view.shows, 0) << "200 ms is not yet more than 200";
  // The clock is now at 1201, which is 201 after the start and so the first value above the limit.
  g_hoverNow += 1;
  hovering->WatchRenderQualityButton();
  EXPECT_EQ(view.shows, 1);
  EXPECT_EQ(view.opened, CRenderQualityHover::Opening::Down) << "a floating toolbar opens it downwards";
  // The slider hangs from the middle of the button's lower edge, given in screen coordinates.
  POINT bottom{(button.left + button.right) / 2, button.bottom};
  bar->ClientToScreen(&bottom);
  EXPECT_EQ(view.shownAt.x, bottom.x);
  EXPECT_EQ(view.shownAt.y, bottom.y);
  // Opening clears the start, so the next call begins a new rest and does not open the slider
  // again at once.
  EXPECT_EQ(view.start, 0u);
  // Resting on, it opens again after each further 200 ms.
  hovering->WatchRenderQualityButton();
  // The call just before set the start to 1201. The clock now reads 1402, again 201 later, which
  // opens the slider a second time.
  g_hoverNow += 201;
  hovering->WatchRenderQualityButton();
  EXPECT_EQ(view.shows, 2);
  // Off the button the rest ends and the slider may hide.
  ASSERT_TRUE(pal::SetCursorPos(centre.x + 500, centre.y + 500));
  // Any value other than 0 stands for a rest in progress, so the reset by the next call can be
  // seen.
  view.start = 77;
  hovering->WatchRenderQualityButton();
  EXPECT_EQ(view.start, 0u);
  EXPECT_EQ(view.hides, 1);
  pal::setTickSource(nullptr);
  SetViewKindResolver(nullptr);
  // The frame lets go of the view before the view's window is destroyed, since the view object
  // goes with it and the pointer would dangle.
  hovering->view = nullptr;
  view.DestroyWindow();
  // The fixture's frame is the main window again before the other frame goes, so the application
  // does not keep a pointer to a deleted frame.
  app->m_pMainWnd = frame;
  hovering->DestroyWindow();
}

// Each command returns 0 when no view is attached, and the list of buttons must come out as it
// went in. The other stage bar tests detach their view at the end, so this state is a normal one.
TEST_F(MainFrameTest, AStageBarWithoutAViewChangesNothing) {
  CStageBar* bar = frame->GetStageBar(DOCKIND_3D);
  ASSERT_NE(bar, nullptr);
  const std::vector<UINT> before = buttons(*bar);
  EXPECT_EQ(bar->UpdateSideAndGrainButtons(), 0);
  EXPECT_EQ(bar->UpdateUnitsButton(), 0);
  EXPECT_EQ(bar->ChangeGrain(1, 90), 0);
  EXPECT_EQ(bar->ChangePrintSide(1), 0);
  EXPECT_EQ(bar->ToggleUnits(), 0);
  EXPECT_EQ(bar->ShowLayersDialog(), 0);
  EXPECT_EQ(bar->ShowPrintItemsDialog(), 0);
  bar->UpdateAllButtons();
  EXPECT_EQ(buttons(*bar), before);
}

TEST_F(MainFrameTest, TwoStateButtonsShowTheViewsSettings) {
  CStageBar* bar = frame->GetStageBar(DOCKIND_3D);
  ASSERT_NE(bar, nullptr);
  FakeStageView view;
  bar->SetView(&view);
  view.grain = 1;
  view.side = 1;
  view.unitFactor = 25.4;
  view.boardSide = 0;
  view.printItems = "Print";
  bar->UpdateAllButtons();
  (void)bar->UpdateBladeButton();
  // The first button of each pair is swapped where it stands, even if that makes an id appear
  // twice: 2411 becomes 2412 for inches, 224 becomes 227 for grain 1, and 13042 becomes 13043 for
  // board side 0. Side 1 keeps 280.
  EXPECT_EQ(buttons(*bar), (std::vector<UINT>{57601, 2410, 1007, 2412, 2412, 227, 227, 280, 13043}));
  EXPECT_EQ(bar->GetButtonText(bar->CommandToIndex(1007)), "Main");
  EXPECT_EQ(bar->GetButtonText(bar->CommandToIndex(2410)), "Print");
  EXPECT_EQ(bar->GetButtonStyle(bar->CommandToIndex(1007)) & 0x50u, 0x50u);
  // Millimetres up to a factor 0.005 above 1.
  for (const auto& [factor, shown] : {std::pair<double, UINT>{1.005, 2411}, {1.006, 2412}, {0.5, 2411}}) {
    view.unitFactor = factor;
    (void)bar->UpdateUnitsButton();
    // Index 3 is the units button. It is checked by position because the bar also has a 2412
    // button of its own next to it.
    EXPECT_EQ(bar->GetItemID(3), shown) << factor;
  }
  view.mode = 4;
  EXPECT_EQ(bar->UpdateSaveButton(), 1);  // the 3D bar has no save button: nothing to swap
  // The fake view is a local object, so the bar must forget it before it goes out of scope.
  bar->SetView(nullptr);
}

// The fake's grain and side codes never change, so the button swaps must come from the bar. Each
// command also passes the view the new direction: 1 and then 2 for the grain, -1 and then 1 for
// the side.
TEST_F(MainFrameTest, GrainAndSideCommandsSwapTheirButtonAndAskTheView) {
  CStageBar* bar = frame->GetStageBar(DOCKIND_3D);
  ASSERT_NE(bar, nullptr);
  FakeStageView view;
  bar->SetView(&view);
  // The position is kept because the command id changes with each swap while the place does not.
  const int grain = bar->CommandToIndex(224);
  EXPECT_EQ(bar->ChangeGrain(1, -90), 1);
  EXPECT_EQ(bar->GetItemID(grain), 227u);
  EXPECT_EQ(bar->ResetGrainCommand(), 1);
  EXPECT_EQ(bar->GetItemID(grain), 224u);
  const int side = bar->CommandToIndex(280);
  EXPECT_EQ(bar->TogglePrintSideCommand(), 1);  // inside to outside
  EXPECT_EQ(bar->GetItemID(side), 279u);
  // The argument is the flag passed on to the view, not the direction. The direction comes from
  // the side shown, so outside turns back to inside with "side 1 0".
  EXPECT_EQ(bar->ChangePrintSide(0), 1);
  EXPECT_EQ(bar->GetItemID(side), 280u);
  EXPECT_EQ(view.calls, (std::vector<std::string>{"grain 1 1 -90", "grain 2 0 0", "side -1 1", "side 1 0"}));
  // The units button asks for the other unit and then shows the view's.
  view.calls.clear();
  const int units = bar->CommandToIndex(2411);
  // The view sets its factor to 25.4 and the button then reads 2412 from it. The second toggle
  // brings both back.
  EXPECT_EQ(bar->ToggleUnits(), 1);
  EXPECT_EQ(bar->GetItemID(units), 2412u);
  EXPECT_EQ(bar->ToggleUnits(), 1);
  EXPECT_EQ(bar->GetItemID(units), 2411u);
  view.stuckUnits = true;  // a view that cannot change its units
  EXPECT_EQ(bar->ToggleUnits(), 1);
  // The request for inches was made, as the third noted call shows, but the factor stayed at 1.0
  // and the button follows the factor.
  EXPECT_EQ(bar->GetItemID(units), 2411u) << "the button never shows a unit the design does not have";
  EXPECT_EQ(view.calls, (std::vector<std::string>{"inch", "mm", "inch"}));
  bar->SetView(nullptr);
}

TEST_F(MainFrameTest, TheLayersLoopReopensWhileTheDialogsAskForIt) {
  CStageBar* bar = frame->GetActiveStageBar();
  ASSERT_NE(bar, nullptr);
  FakeStageView view;
  bar->SetView(&view);
  // Layers -> properties -> layers again -> layers again -> OK.
  view.dialogResults = {kOverlayPropertiesResult, kReopenLayersDialog, kReopenLayersDialog, IDOK};
  EXPECT_EQ(bar->ShowLayersDialog(), IDOK);
  EXPECT_EQ(view.calls, (std::vector<std::string>{"layers", "overlay", "layers", "layers"}));
  // The frame's Layers command runs the active bar's loop.
  view.calls.clear();
  // A cancelled layers dialog ends the loop after one round, so a single noted call is expected.
  view.dialogResults = {IDCANCEL};
  (void)frame->SendMessage(WM_COMMAND, 1007, 0);
  EXPECT_EQ(view.calls, (std::vector<std::string>{"layers"}));
  // The frame's grain command resets the grain through the active bar.
  view.calls.clear();
  (void)frame->SendMessage(WM_COMMAND, 224, 0);
  // The button showed 224, so the command moves to direction 1, without rotation and without an
  // angle.
  EXPECT_EQ(view.calls, (std::vector<std::string>{"grain 1 0 0"}));
  bar->SetView(nullptr);
}

TEST_F(MainFrameTest, PrintItemsWithoutItemTypesSayTheDesignHasNone) {
  pal::resourceTable().strings[23049] = "This design has no print items.";
  CStageBar* bar = frame->GetActiveStageBar();
  FakeStageView view;
  bar->SetView(&view);
  pal_test::ModalScript script;
  script.expectMessageBox("This design has no print items.", IDOK);
  // The fake view has no print item types by default, so the bar shows the message instead of a
  // dialog and still returns 1.
  EXPECT_EQ(bar->ShowPrintItemsDialog(), 1);
  // Nothing pending means that the scripted box really appeared; without this check a silent
  // return would pass too.
  EXPECT_EQ(script.pending(), 0u);
  bar->SetView(nullptr);
}

class PlainView : public CView {
 public:
  void OnDraw(CDC*) override {}
};

TEST_F(MainFrameTest, StageBarsShowForTheirViewAndTemplate) {
  // The view has no window and is used only as a pointer with a kind. It is a local object, which
  // is possible because no window is there to delete it.
  PlainView view;  // a design view (no kind resolver is installed)
  // Without a view the template alone does not bring up a bar.
  frame->ShowStageBarFor(nullptr, kDesignTemplateId);
  EXPECT_FALSE(frame->IsToolbarVisible(kDesignStageBarId));
  frame->ShowStageBarFor(&view, kDesignTemplateId);
  EXPECT_TRUE(frame->IsToolbarVisible(kDesignStageBarId));
  EXPECT_FALSE(frame->IsToolbarVisible(k3DStageBarId));
  // A design view of the 3D template hides the design bar.
  frame->ShowStageBarFor(&view, 12680);
  EXPECT_FALSE(frame->IsToolbarVisible(kDesignStageBarId));
}

TEST_F(MainFrameTest, AStageLayoutIsSavedAndRestoredAndFallsBackToTheKindsDefaults) {
  frame->ShowToolbar(kDesignStageBarId, 1);
  frame->ShowToolbar(k3DStageBarId, 1);
  // Saved while both bars are visible, and under the backup flag. The plain layout of the same
  // name is not written, which the last part of the test depends on.
  frame->SaveStageToolbarLayout("Toolbars Design", true);
  // Both bars are hidden first, so a bar that is visible afterwards can only have been shown by
  // the restore.
  frame->ShowToolbar(kDesignStageBarId, 0);
  frame->ShowToolbar(k3DStageBarId, 0);
  frame->RestoreStageToolbarLayout("Toolbars Design", DOCKIND_DESIGN, true);
  EXPECT_TRUE(frame->IsToolbarVisible(kDesignStageBarId));
  EXPECT_FALSE(frame->IsToolbarVisible(k3DStageBarId)) << "another kind's toolbar stays hidden";
  // The layout kept as the backup is not the plain one: that has none, so
  // the kind's defaults apply (its stage bar shows, the others hide).
  frame->ShowToolbar(kDesignStageBarId, 0);
  // The two bars are set to the opposite of the design defaults, so both have to change for the
  // checks to pass.
  frame->ShowToolbar(kCanvasStageBarId, 1);
  frame->RestoreStageToolbarLayout("Toolbars Design", DOCKIND_DESIGN, false);
  EXPECT_TRUE(frame->IsToolbarVisible(kDesignStageBarId));
  EXPECT_FALSE(frame->IsToolbarVisible(kCanvasStageBarId));
}

// The bar remembers which command had a drop-down, so the button can be rebuilt after the
// framework has put a plain one in its place.
TEST_F(MainFrameTest, AResetToolbarGetsItsDropDownButtonsBack) {
  pal::resourceTable().toolbars[14021] = {57601, 57603};
  CTrevalnixToolBar* bar = frame->FindToolbar(25401);
  ASSERT_NE(bar, nullptr);
  bar->AddDropDown(frame->Toolbars()->CreateDropDownToolBar(14021), 2410);
  const int index = bar->CommandToIndex(2410);
  ASSERT_GE(index, 0);
  ASSERT_NE(bar->GetButton(index), nullptr);
  // A reset leaves the plain button; the registered message puts the
  // drop-down back, and an unknown toolbar id changes nothing.
  ASSERT_TRUE(bar->ReplaceButton(2410, std::make_unique<CMFCToolBarButton>()));
  // Registering the same name gives the same number throughout the system, so the test gets the
  // message the frame listens for without sharing a constant.
  const UINT reset = RegisterWindowMessage("AFX_WM_RESETTOOLBAR");
  EXPECT_EQ(frame->SendMessage(reset, 12345, 0), 0);
  // The first parameter is the toolbar's id. Here it names a known bar, and the button is looked
  // up afresh below, as the object behind it has been replaced.
  EXPECT_EQ(frame->SendMessage(reset, 25401, 0), 0);
  EXPECT_NE(dynamic_cast<CMFCDropDownToolbarButton*>(bar->GetButton(index)), nullptr);
}

TEST_F(MainFrameTest, TheToolbarAppearanceIsPreviewedAndKeptOnlyOnOk) {
  // The dialog's template comes from the resource library.
  ASSERT_TRUE(pal::res::loadResourceLibrary(ZOREZA_LINGPAK_DIR, "en").loaded);
  app->SetRegistryKey("Trevan");
  // The look is global state, so it is set to its defaults before the test and again at the end.
  ToolbarLookState() = ToolbarLook{};
  pal_test::ModalScript script;
  // A preview shows large images with labels; Cancel takes them back.
  script.expectDialog(CApplicationAppearanceDlg::IDD, [](CDialog& dialog) -> INT_PTR {
    auto& appearance = dynamic_cast<CApplicationAppearanceDlg&>(dialog);
    EXPECT_EQ(appearance.m_size, 0) << "normal size to begin with";
    EXPECT_EQ(appearance.m_labels, 0);
    EXPECT_EQ(appearance.m_displayZoom, 1) << "the display zoom is honoured by default";
    // The clicks take effect on the global look at once, while the dialog is still open. That is
    // why the checks stand inside the script, before the dialog ends.
    for (int id : {2432, 2457, 1004}) appearance.SendDlgItemMessage(id, BM_CLICK);
    EXPECT_TRUE(ToolbarLookState().largeIcons);
    EXPECT_DOUBLE_EQ(ToolbarLookState().largeImageRatio, 1.66);
    EXPECT_EQ(ToolbarLookState().toolLabels, 1);
    return IDCANCEL;
  });
  // The call returns only after the scripted dialog has closed, so the checks below see the state
  // after Cancel.
  EXPECT_TRUE(frame->OnCmdMsg(kToolbarAppearanceCommand, CN_COMMAND, nullptr, nullptr));
  EXPECT_FALSE(ToolbarLookState().largeIcons);
  EXPECT_EQ(ToolbarLookState().toolLabels, 0);
  // The default of -1 cannot be a stored choice, so getting it back proves that the key is absent.
  // The cast is needed because the value comes back unsigned.
  EXPECT_EQ(static_cast<int>(app->GetProfileInt("AppApearance", "LargeToolbars", -1)), -1) << "nothing stored";

  // OK stores the three choices and applies them.
  script.expectDialog(CApplicationAppearanceDlg::IDD, [](CDialog& dialog) -> INT_PTR {
    // OK is clicked last because it reads the choices made before it. They are stored as 3 for the
    // size, 1 for the labels and 0 for the display zoom, and the size gives an image ratio of 2.0.
    for (int id : {2433, 2457, 2458, IDOK}) dialog.SendDlgItemMessage(id, BM_CLICK);
    return -1;  // never used: OK ended the dialog
  });
  EXPECT_TRUE(frame->OnCmdMsg(kToolbarAppearanceCommand, CN_COMMAND, nullptr, nullptr));
  EXPECT_EQ(script.pending(), 0u);
  EXPECT_EQ(static_cast<int>(app->GetProfileInt("AppApearance", "LargeToolbars", -1)), 3);
  EXPECT_EQ(static_cast<int>(app->GetProfileInt("AppApearance", "ToolbarToolLabels", -1)), 1);
  EXPECT_EQ(static_cast<int>(app->GetProfileInt("AppApearance", "HonorWindowsDisplayZoom", -1)), 0);
  EXPECT_DOUBLE_EQ(ToolbarLookState().largeImageRatio, 2.0);
  EXPECT_EQ(ToolbarLookState().toolLabels, 1);
  ToolbarLookState() = ToolbarLook{};
}

// The plain and the backup layout share one name and are told apart by the flag. They are saved
// with opposite visibility of the design bar, so the bar alone shows which of them a restore used.
TEST_F(MainFrameTest, DeletingTheToolbarConfigurationAsksAndKeepsTheBackups) {
  pal::resourceTable().strings[18215] = pal::res::resourceChain().program.strings[18215] =
      "Delete the toolbar configuration?";
  // The plain design layout hides the design stage bar; the backup shows it.
  frame->ShowToolbar(kDesignStageBarId, 0);
  frame->SaveStageToolbarLayout("Toolbars Design", false);
  frame->ShowToolbar(kDesignStageBarId, 1);
  frame->SaveStageToolbarLayout("Toolbars Design", true);
  // Sets the bar to the opposite of what the asked-for layout holds before restoring it. A restore
  // that did nothing would then give the wrong answer while both layouts exist.
  const auto designBarAfterRestore = [&](bool backup) {
    frame->ShowToolbar(kDesignStageBarId, backup ? 0 : 1);
    frame->RestoreStageToolbarLayout("Toolbars Design", DOCKIND_DESIGN, backup);
    return frame->IsToolbarVisible(kDesignStageBarId);
  };
  {
    // Each script lives in a block of its own, so the answer meant for one message box cannot
    // serve the other.
    pal_test::ModalScript script;
    script.expectMessageBox("Delete the toolbar configuration?", IDNO);
    EXPECT_TRUE(frame->OnCmdMsg(kDeleteToolbarConfigurationCommand, CN_COMMAND, nullptr, nullptr));
  }
  EXPECT_FALSE(designBarAfterRestore(false)) << "No keeps the saved layout";
  {
    pal_test::ModalScript script;
    script.expectMessageBox("Delete the toolbar configuration?", IDYES);
    EXPECT_TRUE(frame->OnCmdMsg(kDeleteToolbarConfigurationCommand, CN_COMMAND, nullptr, nullptr));
  }
  // Without a view the main layout is back at once: no toolbar shows.
  EXPECT_FALSE(frame->IsToolbarVisible(kDesignStageBarId));
  // The plain layout is gone (the kind's defaults show its stage bar); the
  // backup still restores.
  EXPECT_TRUE(designBarAfterRestore(false));
  // The bar was hidden just before this restore, so it can only have become visible through the
  // backup layout.
  EXPECT_TRUE(designBarAfterRestore(true));
}

}  // namespace main_frame_test
}  // namespace

namespace {
namespace main_frame_test {

// The ids include both ends of three ranges: 17000 to 17499, 36000 to 37999 and 40000 to 41999.
// The loop at the end tries neighbours just outside them, which must stay unhandled.
TEST_F(MainFrameTest, TheFullProductsCommandsAreHandledAndShowDisabled) {
  for (UINT id : {1111u, 17000u, 17499u, 19383u, 26102u, 27713u, 27782u, 27915u, 28172u, 29835u, 36000u, 37999u,
                  40000u, 41999u, 4851u, 7970u}) {
    EXPECT_TRUE(frame->OnCmdMsg(id, CN_COMMAND, nullptr, nullptr)) << id;
    CCmdUI ui;
    ui.m_nID = id;
    // Starts enabled, so the item ends up disabled only if the update changes it. The command has
    // a handler, so the framework's own disabling of items without one does not explain the
    // result.
    ui.enabled = true;
    (void)ui.DoUpdate(frame, TRUE);
    EXPECT_FALSE(ui.enabled) << id << " shows disabled: it does nothing";
  }
  for (UINT id : {16999u, 17500u, 38000u, 42000u}) EXPECT_FALSE(frame->OnCmdMsg(id, CN_COMMAND, nullptr, nullptr)) << id;
  EXPECT_EQ(frame->SendMessage(WM_USER + 101, 5, 6), 0);
}

TEST_F(MainFrameTest, TheTraceItemNamesTheEnginesTraceState) {
  pal::resourceTable().strings[22962] = "Trace on\nStart the trace";
  pal::resourceTable().strings[22963] = "Trace off\nEnd the trace";
  pal::res::resourceChain().program.strings[22962] = "Trace on\nStart the trace";
  pal::res::resourceChain().program.strings[22963] = "Trace off\nEnd the trace";
  // Runs the update for the menu item and returns the text it set. Only the part before the line
  // break of the string belongs in the menu; the rest is the longer description.
  auto text = [&] {
    CCmdUI ui;
    ui.m_nID = 28108;
    (void)ui.DoUpdate(frame, TRUE);
    return ui.text;
  };
  engine::engineGlobals().interpreter.trace.traceCommands = 0;
  EXPECT_EQ(text(), "Trace on");
  engine::engineGlobals().interpreter.trace.traceCommands = 1;
  EXPECT_EQ(text(), "Trace off");
  // The trace flag belongs to the global engine state and is switched off again for the tests that
  // follow.
  engine::engineGlobals().interpreter.trace.traceCommands = 0;
}


// A frame that counts the refreshes of its shared toolbar images.
class CountingFrame : public CMainFrame {
 public:
  // Counts the call and does no refresh, so the number shows how often the bars asked for one.
  void RefreshSharedToolbarImages() override { ++refreshes; }
  int refreshes = 0;
};

TEST_F(MainFrameTest, AColourChangeRefreshesTheSharedToolbarImagesOnceThroughTheFirstBar) {
  auto* counting = new CountingFrame;
  ASSERT_TRUE(counting->LoadFrame(112, WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE));
  // The counting frame becomes the main window for the duration of the test and is replaced by the
  // fixture's frame before it is destroyed.
  app->m_pMainWnd = counting;
  // Two changes are sent so that a flag left standing after the first would be noticed: the second
  // change would then not be counted.
  for (int change = 1; change <= 2; ++change) {
    (void)counting->SendMessage(WM_SYSCOLORCHANGE, 0, 0);
    EXPECT_EQ(counting->refreshes, change) << "once per change";
    EXPECT_FALSE(counting->SysColorChangeFlag());
  }
  // The menu bar alone, outside the frame's change, leaves them.
  (void)counting->MenuBar().SendMessage(WM_SYSCOLORCHANGE, 0, 0);
  // The count stays at 2, so a bar asks for the refresh only as part of a change that the frame
  // itself is handling.
  EXPECT_EQ(counting->refreshes, 2);
  app->m_pMainWnd = frame;
  counting->DestroyWindow();
}

TEST_F(MainFrameTest, ThePdfWriterMessageTheHelpIndexAndTheNewWindowItemAreTheFramesOwn) {
  const UINT done = RegisterWindowMessage(kPdfWriterDoneMessage);
  // A registered message is identified by its text. This pins the text behind the constant,
  // because another spelling would give a different number and the writer's message would be
  // missed.
  EXPECT_EQ(RegisterWindowMessage("PDFWriter Done"), done);
  EXPECT_EQ(frame->SendMessage(done, 1, 2), 0);
  EXPECT_FALSE(frame->PdfWriterPending());
  EXPECT_TRUE(frame->OnCmdMsg(ID_HELP_INDEX, CN_COMMAND, nullptr, nullptr));
  // New Window and File > Open have update entries that leave the items as
  // they are: never disabled (the commands themselves are the framework's).
  for (UINT id : {ID_WINDOW_NEW, 57601u}) {
    CCmdUI ui;
    ui.m_nID = id;
    ui.enabled = true;
    // With FALSE the framework does not disable items by itself, and a true result means that an
    // update handler was found. The handler must not have touched the enabled state at all, which
    // m_bEnableChanged records.
    EXPECT_TRUE(ui.DoUpdate(frame, FALSE)) << id;
    EXPECT_TRUE(ui.enabled) << id;
    EXPECT_FALSE(ui.m_bEnableChanged) << id;
  }
}

// These first ids are among those that the popup functions swap when they are given codes. Without
// a view there are no codes to read, so the menus must open unchanged.
TEST_F(MainFrameTest, WithoutAViewThePopupsKeepTheItemsOfTheMenuResource) {
  CMenu grain, side, dieSide;
  ASSERT_TRUE(grain.CreatePopupMenu() && side.CreatePopupMenu() && dieSide.CreatePopupMenu());
  grain.AppendMenu(MF_STRING, 26110, "Grain");
  side.AppendMenu(MF_STRING, 26009, "Side");
  dieSide.AppendMenu(MF_STRING, 29731, "Die side");
  for (CMenu* menu : {&grain, &side, &dieSide})
    (void)frame->SendMessage(WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(menu->m_hMenu), 0);
  EXPECT_EQ(grain.GetMenuItemID(0), 26110u);
  EXPECT_EQ(side.GetMenuItemID(0), 26009u);
  EXPECT_EQ(dieSide.GetMenuItemID(0), 29731u);
}

TEST_F(MainFrameTest, TheBarItemsShowAndSwitchTheirBars) {
  const UINT bar = 25401;  // the View toolbar
  ASSERT_NE(frame->FindToolbar(bar), nullptr);
  ASSERT_NE(frame->GetControlBar(bar), nullptr);
  auto checked = [&] {
    CCmdUI ui;
    ui.m_nID = bar;
    EXPECT_TRUE(ui.DoUpdate(frame, TRUE));
    return ui.check;
  };
  // The starting state is read and not assumed, so the test holds whether the bar is shown or
  // hidden at the start.
  const bool shown = frame->IsToolbarVisible(bar);
  EXPECT_EQ(checked(), shown ? 1 : 0);
  // The command toggles the bar; the check mark is asked for again below, because it is worked out
  // from the visibility at each update.
  EXPECT_TRUE(frame->OnCmdMsg(bar, CN_COMMAND, nullptr, nullptr));
  EXPECT_EQ(frame->IsToolbarVisible(bar), !shown);
  EXPECT_EQ(checked(), shown ? 0 : 1);
  // Ids of the ranges without a bar are left to the other handlers.
  EXPECT_FALSE(frame->OnCmdMsg(21000, CN_COMMAND, nullptr, nullptr));
}

TEST_F(MainFrameTest, WithoutAViewTheTabsHaveNoTipsAndTheToolbarsCommandDoesNothing) {
  EXPECT_EQ(frame->GetTabToolTip(0), "");
  (void)frame->SendMessage(WM_COMMAND, kToolbarsDialogCommand, 0);
  CMFCTabToolTipInfo info;
  info.m_pTabWnd = frame;
  // An old text is put in first, so the check shows that the handler clears the tip and does not
  // just leave it alone.
  info.m_strText = "old";
  EXPECT_EQ(frame->SendMessage(AFX_WM_ON_GET_TAB_TOOLTIP, 0, reinterpret_cast<LPARAM>(&info)), 0);
  EXPECT_EQ(info.m_strText, "");
}

}  // namespace main_frame_test
}  // namespace
