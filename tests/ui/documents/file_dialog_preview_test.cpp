// The open prompt's preview window: it follows the selection, keeps its
// place between windows, and the prompt refuses paths that are too long.
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "fixture.h"
#include "pal/qt_gdi/raster_dc.h"
#include "pal/qt_wnd/monitors.h"
#include "pal/resources/rc_parser.h"
#include "pal/resources/resource_chain.h"
#include "testkit/sample_designs.h"
#include "ui/documents/doc_plot_window.h"
#include "ui/documents/file_dialog.h"

namespace docs_test {
namespace {
namespace file_dialog_preview_test {

using documents::CDocplotWindow;
using documents::CFileDlg;

// Drives the file prompt without a real dialog on screen: the tests, often from inside a modal
// handler, report selections and folder changes, and the prompt opens, fills, blanks or closes its
// preview window in response. The fixture supplies a fixed monitor and the window's dialog
// template. A window's last rectangle outlives it, so the next one can open in the same place. The
// picture is made after the selection returns, so finishPreview must run before drawn pixels are
// counted. The last tests create the preview window directly to check its closing message and its
// layout.
struct FileDialogPreviewTest : DocumentsTest {
  void SetUp() override {
    DocumentsTest::SetUp();
    // A fixed monitor makes the expected rectangles independent of the machine. Its work area ends
    // at 1160, 40 above the bottom of the screen.
    pal::setTestMonitors({{RECT{0, 0, 1600, 1200}, RECT{0, 0, 1600, 1160}}});
    // The preview window's template, read from the resource tree.
    const char* data = std::getenv("ZOREZA_TEST_DATA");
    // Building a std::string from a null pointer is undefined, so the test must stop here when the
    // variable is not set.
    ASSERT_NE(data, nullptr);
    const std::string script = std::string(data) + "/../../resources/lingpak/en/preview_dialogs.rc";
    std::ifstream in(script);
    std::stringstream text;
    text << in.rdbuf();
    pal::res::ResourceModule module;
    std::string error;
    ASSERT_TRUE(pal::res::parseResourceScript(text.str(), script, module, error)) << error;
    // Checked before the lookup below, because operator[] would insert an empty template for a
    // missing id.
    ASSERT_EQ(module.dialogs.count(CDocplotWindow::IDD), 1u);
    pal::res::resourceChain().program.dialogs[CDocplotWindow::IDD] = module.dialogs[CDocplotWindow::IDD];
  }
  void TearDown() override {
    // The test monitor is process-wide state and is dropped here, so it does not reach the tests
    // that follow.
    pal::setTestMonitors({});
    DocumentsTest::TearDown();
  }
};

// Waits until the pane's preview is made and shown.
void finishPreview(documents::CDocPlotWnd& pane) {
  // Queued messages are handled first, so that work the selection has posted can begin before the
  // pending state is read.
  pal_test::pump();
  // The wait is bounded: 4000 rounds of 2 ms are at least 8 seconds, after which the caller's
  // checks fail instead of the test hanging.
  for (int i = 0; i < 4000 && pane.PreviewPending(); ++i) {
    pal_test::pump();
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  pal_test::pump();
}

// Counts the pixels that are not white. Zero means a blank pane; the callers ask for more than a
// few to accept a picture as drawn.
int drawnPixels(documents::CDocPlotWnd& pane) {
  auto* shown = static_cast<pal::RasterDc*>(pane.GetClientDc());
  int count = 0;
  for (int y = 0; y < shown->height(); ++y)
    for (int x = 0; x < shown->width(); ++x)
      if (shown->GetPixel(x, y) != 0xFFFFFF) ++count;
  return count;
}

TEST_F(FileDialogPreviewTest, ThePreviewWindowFollowsTheSelectionOfAnOpenPrompt) {
  const std::string tray = writeFile(
      "TRAY.XRQ", designWithVariables({testkit::groupVariable("DBREC.", {testkit::textVariable("DESC$", "Tray")})}));
  const std::string other = writeFile("OTHER.XRQ", testkit::writeSampleCarton());
  CFileDlg dialog({}, TRUE, "Open", "", "", OFN_FILEMUSTEXIST);
  dialog.windowRect = RECT{100, 50, 600, 450};
  // The handler captures local variables by reference, so it has to be cleared before the test
  // returns.
  pal::setModalHandler([&](pal::ModalRequest& request) -> pal::INT_PTR {
    EXPECT_EQ(request.fileDialog, &dialog);
    // The first previewable file opens the window right of the prompt, up
    // to the work area's right edge, titled with the file's name.
    dialog.selectionChanged(tray);
    CDocplotWindow* window = dialog.PreviewWindow();
    EXPECT_NE(window, nullptr);
    // An ASSERT cannot be used in a lambda that returns a value, so a missing window ends the
    // prompt with IDCANCEL.
    if (window == nullptr) return IDCANCEL;
    CRect placed;
    window->GetWindowRect(&placed);
    // The prompt's right edge is 600, so the window starts at 601 and runs to the work area's edge
    // at 1600. Top and bottom, 50 and 450, are the prompt's own.
    EXPECT_EQ(placed, CRect(601, 50, 1600, 450));
    EXPECT_EQ(window->GetWindowText(), "TRAY.XRQ");
    finishPreview(window->picture);
    EXPECT_GT(drawnPixels(window->picture), 20);
    EXPECT_TRUE(window->Static(6072).IsWindowVisible());
    EXPECT_EQ(window->Static(5559).GetWindowText(), "Tray");
    // The design sets only DESC$, so these fields have nothing to show and stay hidden.
    EXPECT_FALSE(window->Static(6225).IsWindowVisible());
    EXPECT_FALSE(window->Static(6131).IsWindowVisible());

    // A folder blanks it; a name of nothing leaves it as it is.
    dialog.selectionChanged(folder.string());
    EXPECT_EQ(dialog.PreviewWindow(), window);
    EXPECT_EQ(drawnPixels(window->picture), 0);
    dialog.selectionChanged((folder / "NOTHING.XRQ").string());
    EXPECT_EQ(dialog.PreviewWindow(), window);
    // Blanking cleared the picture but not the path, and a file that does not exist changes
    // neither.
    EXPECT_TRUE(window->picture.path == tray);

    // Moved by the user, then the folder changes: the window closes and
    // the next one opens where it was.
    window->MoveWindow(CRect(700, 100, 1000, 400));
    dialog.folderChanged(folder.string());
    EXPECT_EQ(dialog.PreviewWindow(), nullptr);
    dialog.selectionChanged(other);
    window = dialog.PreviewWindow();
    EXPECT_NE(window, nullptr);
    if (window == nullptr) return IDCANCEL;
    window->GetWindowRect(&placed);
    EXPECT_EQ(placed, CRect(700, 100, 1000, 400));
    EXPECT_EQ(window->picture.path, other);
    finishPreview(window->picture);
    // Stands for the user's choice: the handler fills in the names, and IDOK acts as the Open
    // button.
    dialog.paths = {other};
    return IDOK;
  });
  EXPECT_EQ(dialog.DoModal(), IDOK);
  EXPECT_EQ(dialog.GetPathName(), other);
  EXPECT_EQ(dialog.PreviewWindow(), nullptr) << "accepting the names closes the preview";
  // The prompt keeps the place the user chose even after the window itself is gone.
  EXPECT_EQ(dialog.previewRect.left, 700);
  pal::setModalHandler({});
}

TEST_F(FileDialogPreviewTest, ClosedByTheUserTheWindowKeepsItsPlaceForTheNext) {
  const std::string design = writeFile("ONE.XRQ", testkit::writeSampleCarton());
  CFileDlg dialog({}, TRUE, "Open", "", "", OFN_FILEMUSTEXIST);
  dialog.windowRect = RECT{0, 0, 400, 300};
  dialog.selectionChanged(design);
  ASSERT_NE(dialog.PreviewWindow(), nullptr);
  dialog.PreviewWindow()->MoveWindow(CRect(500, 20, 900, 320));
  dialog.PreviewWindow()->SendMessage(WM_CLOSE);
  // Closing destroys the window handle but not the object, so PreviewWindow() can still be used to
  // read storedRect.
  EXPECT_FALSE(IsWindow(dialog.PreviewWindow()->GetSafeHwnd()));
  EXPECT_EQ(CRect(dialog.PreviewWindow()->storedRect), CRect(500, 20, 900, 320));
  // Selecting the same file again must open a new window; an unchanged name is no reason to skip
  // it.
  dialog.selectionChanged(design);
  ASSERT_NE(dialog.PreviewWindow(), nullptr);
  CRect placed;
  dialog.PreviewWindow()->GetWindowRect(&placed);
  EXPECT_EQ(placed, CRect(500, 20, 900, 320));
  finishPreview(dialog.PreviewWindow()->picture);
  // Called by hand, since no real dialog is destroyed in this test. It has to take the preview
  // window down with it.
  dialog.OnDestroy();
  EXPECT_EQ(dialog.PreviewWindow(), nullptr);
}

TEST_F(FileDialogPreviewTest, SaveAndMultiNamePromptsDoNotPreview) {
  const std::string design = writeFile("ONE.XRQ", testkit::writeSampleCarton());
  CFileDlg save({}, FALSE, "Save", "", "", 0);
  save.selectionChanged(design);
  EXPECT_EQ(save.PreviewWindow(), nullptr);
  CFileDlg several({}, TRUE, "Open", "", "", OFN_ALLOWMULTISELECT);
  // A multiple selection arrives as the folder followed by quoted names, which is not the path of
  // one file.
  several.selectionChanged(folder.string() + "/\"ONE.XRQ\" \"TWO.XRQ\"");
  EXPECT_EQ(several.PreviewWindow(), nullptr);
}

TEST_F(FileDialogPreviewTest, APathOf255CharactersIsRefusedAndTheDialogStaysOpen) {
  StringTable strings;
  strings[23516] = "The file path is too long.";
  // The slash and 254 letters make 255 characters, the first length that is refused. The slash and
  // 253 letters make 254, the longest that is accepted.
  const std::string tooLong = "/" + std::string(254, 'a');
  const std::string longest = "/" + std::string(253, 'a');
  CFileDlg dialog({}, TRUE, "Open", "", "", OFN_FILEMUSTEXIST);
  int asked = 0;
  std::vector<std::string> messages;
  pal::setModalHandler([&](pal::ModalRequest& request) -> pal::INT_PTR {
    // The same handler receives both the prompt and its message box, so the kind has to be checked
    // before the request is counted as a prompt.
    if (request.kind == pal::ModalKind::MessageBox) {
      messages.push_back(request.text);
      return IDOK;
    }
    ++asked;
    // The first answer is too long, so DoModal shows the message and asks again. The second answer
    // is accepted, which makes two prompts and one message.
    dialog.paths = {asked == 1 ? tooLong : longest};
    return IDOK;
  });
  EXPECT_EQ(dialog.DoModal(), IDOK);
  EXPECT_EQ(asked, 2);
  EXPECT_EQ(messages, std::vector<std::string>{"The file path is too long."});
  EXPECT_EQ(dialog.GetPathName(), longest);
  pal::setModalHandler({});
}

// The owner hears of a close with the window's last rectangle.
class CloseProbe : public CWnd {
 public:
  WPARAM wParam = 0;
  LPARAM lParam = 0;
  LRESULT OnClosed(WPARAM w, LPARAM l) {
    wParam = w;
    lParam = l;
    return 7;
  }
  DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(CloseProbe, CWnd)
  ON_MESSAGE(CDocplotWindow::kClosedMessage, &CloseProbe::OnClosed)
END_MESSAGE_MAP()

TEST_F(FileDialogPreviewTest, ClosingTheWindowTellsItsOwnerWhereItWas) {
  CloseProbe owner;
  // The owner needs a real window, because the closing notice reaches it as a window message.
  ASSERT_TRUE(owner.CreateEx(0, nullptr, "owner", WS_POPUP, CRect(0, 0, 50, 50), nullptr, 0));
  CDocplotWindow window(RECT{30, 40, 330, 240}, 1, &owner);
  ASSERT_NE(window.GetSafeHwnd(), nullptr);
  window.SendMessage(WM_CLOSE);
  EXPECT_FALSE(IsWindow(window.GetSafeHwnd()));
  EXPECT_EQ(window.kClosedMessage, 1172u);
  // Each parameter packs two coordinates, the first in the high 16 bits: left 30 and top 40 give
  // 30 * 65536 + 40 = 1966120. Right and bottom travel the same way in lParam.
  EXPECT_EQ(owner.wParam, static_cast<WPARAM>(30 * 65536 + 40));
  EXPECT_EQ(owner.lParam, static_cast<LPARAM>(330 * 65536 + 240));
  EXPECT_EQ(CRect(window.storedRect), CRect(30, 40, 330, 240));
}

// ---- the window's layout ----

TEST_F(FileDialogPreviewTest, WithoutInformationThePictureFillsTheWindow) {
  // The second argument is 0 here, which leaves out the information texts; the layout test below
  // passes 1 to have them.
  CDocplotWindow window(RECT{10, 10, 410, 310}, 0, nullptr);
  ASSERT_NE(window.GetSafeHwnd(), nullptr);
  CRect client, picture;
  window.GetClientRect(&client);
  window.picture.GetClientRect(&picture);
  EXPECT_EQ(picture.Size(), client.Size());
  for (CStatic& text : window.statics) EXPECT_FALSE(text.IsWindowVisible());
  // The picture must follow a later change of size too, not only fill the window when it is
  // created.
  window.MoveWindow(CRect(10, 10, 300, 200));
  window.GetClientRect(&client);
  window.picture.GetClientRect(&picture);
  EXPECT_EQ(picture.Size(), client.Size());
}

TEST_F(FileDialogPreviewTest, TheTextsStandInRowsFromTheBottomAndThePictureAboveThem) {
  CDocplotWindow window(RECT{10, 10, 410, 310}, 1, nullptr);
  ASSERT_NE(window.GetSafeHwnd(), nullptr);
  CRect client;
  window.GetClientRect(&client);
  CRect r;
  window.Static(5559).GetWindowRect(&r);
  const int h = r.Height();
  // Gives a text's rectangle in the window's client coordinates; only the corner is converted, as
  // width and height are the same in both systems.
  auto place = [&](UINT id) {
    CRect at;
    window.Static(id).GetWindowRect(&at);
    POINT corner{at.left, at.top};
    window.ScreenToClient(&corner);
    return CRect(corner.x, corner.y, corner.x + at.Width(), corner.y + at.Height());
  };
  // Rows are one text high with a gap of 2. With a client bottom of 300 and h = 20 they start at
  // 280, 258 and 236.
  const int y1 = client.bottom - h;
  const int y2 = y1 - h - 2;
  const int y3 = y2 - h - 2;
  EXPECT_EQ(place(6131).top, y1);
  EXPECT_EQ(place(6131).left, 0);
  EXPECT_EQ(place(6228).left, place(6131).Width() + 2);
  EXPECT_EQ(place(6228).Width(), client.Width() - place(6131).Width());
  const int wa = place(6074).Width(), wb = place(6075).Width();
  // The three value fields share what the captions and five gaps of 2 leave. With a width of 400,
  // wa = 60 and wb = 50, that is (400 - 60 - 100 - 10) / 3 = 76, the remainder being dropped. The
  // values then start at 62, 192 and 322.
  const int v = (client.Width() - wa - 2 * wb - 10) / 3;
  EXPECT_EQ(place(6225), CRect(wa + 2, y2, wa + 2 + v, y2 + h));
  EXPECT_EQ(place(6075).left, wa + v + 4);
  EXPECT_EQ(place(6226).left, wa + v + wb + 6);
  EXPECT_EQ(place(6130).left, wa + 2 * v + wb + 8);
  EXPECT_EQ(place(6130).Width(), wb);
  EXPECT_EQ(place(6227).left, wa + 2 * v + 2 * wb + 10);
  EXPECT_EQ(place(6072).top, y3);
  EXPECT_EQ(place(5559).left, place(6072).Width() + 2);
  CRect picture;
  window.picture.GetWindowRect(&picture);
  // This is 9 less than y3, so the picture keeps clear of the top row: with the numbers above, 258
  // - 20 - 11 = 227.
  EXPECT_EQ(picture.Height(), y2 - h - 11);

  // Narrower than the captions: the rows are still placed from the bottom.
  window.MoveWindow(CRect(10, 10, 60, 200));
  // Read again because the window has a new size; the old rectangle would give the former bottom
  // edge.
  window.GetClientRect(&client);
  EXPECT_EQ(place(6131).top, client.bottom - h);
}

}  // namespace file_dialog_preview_test
}  // namespace
}  // namespace docs_test
