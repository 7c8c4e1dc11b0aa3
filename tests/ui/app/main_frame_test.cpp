// The main frame: its title, status panes, the outer-frame services and the
// strict copy-data open request.
#include <cstring>
#include <vector>

#include "pal/qt_test/app_fixture.h"
#include "pal/qt_wnd/resource_table.h"
#include "pal/resources/resource_chain.h"
#include "ui/app/main_frame.h"

namespace {

// An application that notes what it was asked to open.
class OpeningApp : public CWinAppEx {
 public:
  CDocument* OpenDocumentFile(const char* lpszFileName) override {
    opened.emplace_back(lpszFileName);
    return nullptr;
  }
  std::vector<std::string> opened;
};

struct MainFrameTest : pal_test::App {
  void SetUp() override {
    pal_test::App::SetUp();
    for (const auto& [id, text] : {std::pair<UINT, std::string>{112, "Ovra Trevalnix"}, {26112, "          "}, {26126, " "}}) {
      pal::resourceTable().strings[id] = text;
      pal::res::resourceChain().program.strings[id] = text;
    }
    app = std::make_unique<OpeningApp>();
    frame = new CMainFrame;
    ASSERT_TRUE(frame->LoadFrame(112, WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE));
    app->m_pMainWnd = frame;
    frame->ShowWindow(SW_SHOW);
    pal_test::pump();
  }
  void TearDown() override {
    if (frame != nullptr) frame->DestroyWindow();
    pal_test::pump();
    app.reset();
    pal_test::App::TearDown();
  }
  std::unique_ptr<OpeningApp> app;
  CMainFrame* frame = nullptr;
};

// A request of `size` bytes: the integer, then the path and its NUL.
std::vector<char> requestBytes(int32_t answer, const std::string& path, size_t size = kOpenRequestSize) {
  std::vector<char> bytes(std::max<size_t>(size, 4), '\0');
  std::memcpy(bytes.data(), &answer, sizeof answer);
  std::memcpy(bytes.data() + 4, path.data(), std::min(path.size(), bytes.size() - 4));
  return bytes;
}

COPYDATASTRUCT copyData(std::vector<char>& bytes, ULONG_PTR kind = kOpenRequestKind) {
  COPYDATASTRUCT data;
  data.dwData = kind;
  data.cbData = static_cast<DWORD>(bytes.size());
  data.lpData = bytes.data();
  return data;
}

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

TEST_F(MainFrameTest, TheFrameHasTheProductTitleAndTheThreeStatusPanes) {
  EXPECT_EQ(frame->GetWindowText(), "Ovra Trevalnix");
  ASSERT_EQ(frame->StatusBar().GetCount(), 3);
  EXPECT_EQ(frame->StatusBar().GetItemID(0), 0u);
  EXPECT_EQ(frame->StatusBar().GetItemID(1), 26112u);
  EXPECT_EQ(frame->StatusBar().GetItemID(2), 26126u);
  EXPECT_EQ(frame->GetMessageBar(), &frame->StatusBar());
  EXPECT_EQ(frame->GetActiveCadView(), nullptr);
}

TEST_F(MainFrameTest, StatusTextOnAnotherPaneResizesTheSecondPane) {
  COuterFrame& outer = *frame;
  outer.SetStatusText("ready", 0);
  EXPECT_EQ(frame->StatusBar().GetPaneText(0), "ready");
  outer.SetStatusText("a longer status text", 2);
  EXPECT_EQ(frame->StatusBar().GetPaneText(2), "a longer status text");
  EXPECT_EQ(frame->StatusBar().GetPaneWidth(1), frame->StatusBar().textWidth("a longer status text") + 6);
}

TEST_F(MainFrameTest, OnlyAnExactOpenRequestIsRead) {
  struct Case {
    const char* what;
    std::vector<char> bytes;
    ULONG_PTR kind;
    bool read;
  };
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
    if (c.read) {
      EXPECT_EQ(request.answer, 7) << c.what;
      EXPECT_EQ(request.path, "/d/BOX.XRQ") << c.what;
    }
  }
  OpenRequest request;
  EXPECT_FALSE(ParseOpenRequest(nullptr, request));
  COPYDATASTRUCT empty;
  empty.dwData = kOpenRequestKind;
  empty.cbData = kOpenRequestSize;
  EXPECT_FALSE(ParseOpenRequest(&empty, request));
}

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
  EXPECT_EQ(app->opened.size(), 1u);
}

}  // namespace
