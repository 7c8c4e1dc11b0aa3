// The preview control: a design file drawn from its private workspace, and
// files that do not load leaving no preview.
#include <array>
#include <chrono>
#include <string>
#include <thread>

#include "fixture.h"
#include "pal/qt_gdi/raster_dc.h"
#include "testkit/sample_designs.h"
#include "tests/engine/images/pillow.h"
#include "ui/documents/des_doc.h"
#include "ui/documents/doc_plot_ctrl.h"

namespace docs_test {
namespace {
namespace doc_plot_ctrl_test {

using documents::CDocPlotCtrl;
using documents::LayOutPreviewLabels;
using documents::PreviewDescription;
using documents::PreviewLabelTexts;

// Side of both the test surfaces and the pane. pixelsOtherThan scans exactly this square, so a
// surface passed to it must be at least this large.
constexpr int kSide = 120;
constexpr COLORREF kPaper = 0xFFFFFF;

// Counts the pixels that differ from the background, which stands in for comparing exact pictures:
// a test only asks whether enough, or not too much, was drawn.
int pixelsOtherThan(const pal::RasterDc& dc, COLORREF background) {
  int count = 0;
  for (int y = 0; y < kSide; ++y)
    for (int x = 0; x < kSide; ++x)
      if (dc.GetPixel(x, y) != background) ++count;
  return count;
}

struct DocPlotCtrlTest : DocumentsTest {};

TEST_F(DocPlotCtrlTest, ALoadedDesignIsDrawnOnItsBackground) {
  CDocPlotCtrl preview;
  // The section is given here as a colon within quotes, while the other tests pass a bare colon;
  // both forms must load.
  ASSERT_TRUE(preview.LoadPreview(writeFile("CARTON.XRQ", testkit::writeSampleCarton()), "\":\"", "", 0));
  ASSERT_NE(preview.PreviewWorkspace(), nullptr);
  preview.useOwnBackground = 1;
  preview.backgroundColour = kPaper;
  // The surface starts black, not in the paper colour. If the background were not filled, nearly
  // all 14400 pixels would count as drawn and break the upper limit of 7200 below.
  pal::RasterDc dc(kSide, kSide, 0x000000);
  ASSERT_TRUE(preview.DrawPreview(dc, kSide, kSide));
  const int drawn = pixelsOtherThan(dc, kPaper);
  EXPECT_GT(drawn, 20) << "the design's lines";
  EXPECT_LT(drawn, kSide * kSide / 2) << "the background was filled";

  // Cleared, there is nothing left to draw.
  preview.ClearPreview(false);
  EXPECT_EQ(preview.PreviewWorkspace(), nullptr);
  EXPECT_FALSE(preview.DrawPreview(dc, kSide, kSide));
}

TEST_F(DocPlotCtrlTest, AFileThatDoesNotLoadLeavesNoPreview) {
  std::vector<std::uint8_t> damaged = testkit::writeSampleCarton();
  // Keeps the first third of the file, then changes every seventh byte from offset 16 on (16, 23,
  // 30 and so forth). The first 16 bytes stay as they were, so the damage lies behind an intact
  // start.
  damaged.resize(damaged.size() / 3);
  for (size_t i = 16; i < damaged.size(); i += 7) damaged[i] ^= 0x5A;
  CDocPlotCtrl preview;
  // A good preview is loaded first, so the damaged file must not only fail but also drop the
  // preview that was there.
  ASSERT_TRUE(preview.LoadPreview(writeFile("GOOD.XRQ", testkit::writeSampleCarton()), ":", "", 0));
  const std::string cases[] = {writeFile("DAMAGED.XRQ", damaged), writeFile("EMPTY.XRQ", {}),
                               (folder / "MISSING.XRQ").string(), ""};
  for (const std::string& path : cases) {
    EXPECT_FALSE(preview.LoadPreview(path, ":", "", 0)) << path;
    EXPECT_EQ(preview.PreviewWorkspace(), nullptr) << path;
    pal::RasterDc dc(kSide, kSide, kPaper);
    EXPECT_FALSE(preview.DrawPreview(dc, kSide, kSide));
  }
}

TEST_F(DocPlotCtrlTest, APreviewOfAnOpenDocumentShowsTheNamedSectionOfItsWorkspace) {
  // The preview will point at this document's workspace, so the document is declared first and is
  // destroyed after the preview.
  documents::CDesDoc doc;
  doc.localTempFolder = folder.string();
  ASSERT_TRUE(doc.OnOpenDocument(writeFile("CARTON.XRQ", testkit::writeSampleCarton()).c_str()));
  CDocPlotCtrl preview;
  ASSERT_TRUE(preview.LoadPreviewSource("", &doc, ":", "", 0));
  // The document's own workspace is shown; releasing the preview leaves
  // its design in place.
  EXPECT_EQ(preview.PreviewWorkspace(), &doc.workspace);
  preview.useOwnBackground = 1;
  pal::RasterDc dc(kSide, kSide, 0x000000);
  ASSERT_TRUE(preview.DrawPreview(dc, kSide, kSide));
  EXPECT_GT(pixelsOtherThan(dc, kPaper), 20);
  preview.ClearPreview(false);
  EXPECT_NE(doc.workspace.root, nullptr);

  // A section the design does not have: no preview; the document is untouched.
  EXPECT_FALSE(preview.LoadPreviewSource("", &doc, "NOSUCHSECTION", "", 0));
  EXPECT_EQ(preview.PreviewWorkspace(), nullptr);
  EXPECT_NE(doc.workspace.root, nullptr);
  // Neither a path nor a document.
  EXPECT_FALSE(preview.LoadPreviewSource("", nullptr, ":", "", 0));
}

// ---- the preview pane ----

TEST(PreviewLabels, CaptionsFollowWhatTheDesignTells) {
  // Cuts the number to an integer, so 12.0 reads "12" and the expected values need no decimals.
  const auto format = [](double value) { return std::to_string(static_cast<int>(value)); };
  struct Case {
    PreviewDescription description;
    bool description_, subs, size;
    const char* caption;
    const char* value;
  };
  PreviewDescription onlyText;
  onlyText.description = "Tray";
  PreviewDescription onlyWidth;
  onlyWidth.hasWidth = true;
  onlyWidth.width = 12;
  PreviewDescription all;
  // One filled entry among the sub-descriptions is enough for their labels to be shown.
  all.subDescriptions[2] = "third";
  all.hasLength = all.hasWidth = all.hasDepth = true;
  all.length = 3;
  all.width = 2;
  all.depth = 1;
  // With only a width, the caption is "W:" and the value "12". With all three sizes, both caption
  // and value follow the order length, width, depth. The last row has no main description, so that
  // label stays hidden although the others show.
  const Case cases[] = {{onlyText, true, false, false, "", ""},
                        {onlyWidth, false, false, true, "W:", "12"},
                        {all, false, true, true, "L x W x D:", "3 x 2 x 1"}};
  for (const Case& c : cases) {
    const PreviewLabelTexts shown = LayOutPreviewLabels(c.description, format);
    EXPECT_EQ(shown.descriptionShown, c.description_);
    EXPECT_EQ(shown.subDescriptionsShown, c.subs);
    EXPECT_EQ(shown.sizeShown, c.size);
    EXPECT_EQ(shown.sizeCaption, c.caption);
    EXPECT_EQ(shown.sizeValue, c.value);
  }
}

// A pane with its ten labels in a window, as the file dialog's preview
// window holds them.
struct PaneHost {
  // Members are destroyed in reverse order, so the pane and the labels go before the host window
  // that is their parent.
  CWnd host;
  documents::CDocPlotWnd pane;
  std::array<CStatic, documents::CDocPlotWnd::kLabelCount> labelWindows;
  // The handles SetFile receives as a plain pointer; they are null until the constructor has
  // created the label windows.
  std::array<HWND, documents::CDocPlotWnd::kLabelCount> labels{};
  // The checks are EXPECT because a googletest ASSERT returns from its function, which a
  // constructor does not allow.
  PaneHost() {
    EXPECT_TRUE(host.CreateEx(0, nullptr, "host", WS_POPUP | WS_VISIBLE, CRect(0, 0, 300, 300), nullptr, 0));
    EXPECT_TRUE(pane.Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, kSide, kSide), &host, 0));
    for (size_t i = 0; i < labelWindows.size(); ++i) {
      EXPECT_TRUE(labelWindows[i].Create("", WS_VISIBLE, CRect(0, 130 + 10 * static_cast<int>(i), 100, 140), &host,
                                         static_cast<UINT>(2000 + i)));
      labels[i] = labelWindows[i].m_hWnd;
    }
  }
  // Shows the file and waits until its preview is on the pane.
  void show(const std::string& path) {
    pane.SetFile(path, labels.data(), 0);
    pal_test::pump();  // the paint starts the preview
    finish();
  }
  // Polls instead of blocking, because messages must be pumped while the worker runs. The limit is
  // 4000 rounds of at least 2 ms, so about 8 seconds or more before it fails. The ASSERT leaves
  // only this function; the calling test goes on.
  void finish() {
    for (int i = 0; i < 4000 && pane.PreviewPending(); ++i) {
      pal_test::pump();
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    pal_test::pump();
    ASSERT_FALSE(pane.PreviewPending());
  }
  // The pixels the pane shows.
  int drawnPixels() { return pixelsOtherThan(*static_cast<pal::RasterDc*>(pane.GetClientDc()), kPaper); }
  // A window counts as visible only if its parents are too, which is why the host is created with
  // WS_VISIBLE.
  bool shown(size_t label) { return labelWindows[label].IsWindowVisible() != FALSE; }
  std::string text(size_t label) { return labelWindows[label].GetWindowText(); }
};

TEST_F(DocPlotCtrlTest, ThePaneDrawsTheSelectedDesignAndFillsItsLabels) {
  PaneHost window;
  window.show(writeFile(
      "TRAY.XRQ", designWithVariables({testkit::groupVariable("DBREC.", {testkit::textVariable("DESC$", "Tray")}),
                                       testkit::numberVariable("W", 4.5f)})));
  // The worker is still marked as running after the preview is done; it goes back to 0 only with
  // StopPreview at the end of this test.
  EXPECT_EQ(window.pane.workerRunning, 1);
  EXPECT_GT(window.drawnPixels(), 20) << "the design's lines";
  EXPECT_LT(window.drawnPixels(), kSide * kSide / 2);
  EXPECT_EQ(window.pane.ShownText(), "");
  // Labels 0 and 1 are the description's caption and text, 2 to 7 the sub-descriptions, 8 the size
  // caption and 9 the size value.
  EXPECT_TRUE(window.shown(0));
  EXPECT_TRUE(window.shown(1));
  EXPECT_EQ(window.text(1), "Tray");
  for (size_t i = 2; i < 8; ++i) EXPECT_FALSE(window.shown(i)) << "sub-description window " << i;
  EXPECT_TRUE(window.shown(8));
  EXPECT_EQ(window.text(8), "W:");
  EXPECT_TRUE(window.shown(9)) << "the width (formatted by the application, none here)";

  // The next selection replaces what the first showed: a design that tells
  // nothing hides every label.
  window.show(writeFile("PLAIN.XRQ", testkit::writeCartonInTopSections()));
  EXPECT_GT(window.drawnPixels(), 20);
  for (size_t i = 0; i < 10; ++i) EXPECT_FALSE(window.shown(i)) << "label " << i;

  window.pane.StopPreview();
  EXPECT_EQ(window.pane.workerRunning, 0);
}

TEST_F(DocPlotCtrlTest, ASelectionMadeWhileTheLastPreviewRunsStopsItAndShowsOnlyTheNewFile) {
  PaneHost window;
  const std::string first = writeFile("FIRST.XRQ", testkit::writeGeneratedDesign(3000));
  const std::string second = writeFile(
      "SECOND.XRQ", designWithVariables({testkit::groupVariable("DBREC.", {testkit::textVariable("DESC$", "Second")})}));
  // A second control, loaded before any stop is asked for and drawn only at the end, to show that
  // the stop does not reach beyond the pane's first preview.
  CDocPlotCtrl loaded;
  ASSERT_TRUE(loaded.LoadPreview(second, ":", "", 0));
  // SetFile and one pump start the first preview without waiting for it, so show(second) can
  // replace it while it is still under way.
  window.pane.SetFile(first, window.labels.data(), 0);
  pal_test::pump();
  EXPECT_EQ(window.pane.workerRunning, 1);
  window.show(second);
  EXPECT_EQ(window.text(1), "Second");
  EXPECT_GT(window.drawnPixels(), 20);
  // The stop asked of the first preview does not stop later engine work.
  pal::RasterDc dc(kSide, kSide, kPaper);
  EXPECT_TRUE(loaded.DrawPreview(dc, kSide, kSide));
}

TEST_F(DocPlotCtrlTest, ThePaneShowsBitmapsAndTheThumbnailOfAModelArchive) {
  // Pillow makes a plain bitmap and a zip archive whose thumbnail is a JPEG of one colour.
  imagetest::runPillow(folder, R"(
import io, zipfile
Image.new('RGB', (40, 20), (200, 30, 10)).save('RED.BMP')
jpg = io.BytesIO(); Image.new('RGB', (30, 30), (10, 40, 220)).save(jpg, 'JPEG')
with zipfile.ZipFile('MODEL.ZAE', 'w') as z:
    z.writestr('doc.kml', b'<kml/>')
    z.writestr('thumbnail.jpg', jpg.getvalue())
)");
  PaneHost window;
  // The archive must come last: the colour checks after the loop read the pane as the final
  // picture left it.
  for (const char* name : {"RED.BMP", "MODEL.ZAE"}) {
    window.show((folder / name).string());
    EXPECT_EQ(window.pane.ShownText(), "") << name;
    EXPECT_GT(window.drawnPixels(), kSide * 10) << name << ": the picture";
  }
  // The picture kept its colour: red in the low byte of a pixel.
  const COLORREF centre = static_cast<pal::RasterDc*>(window.pane.GetClientDc())->GetPixel(kSide / 2, kSide / 2);
  // The thumbnail is (10, 40, 220), so the low byte should be near 10 and the third byte near 220.
  // The margin of 6 allows for JPEG being lossy.
  EXPECT_NEAR(static_cast<int>(centre & 0xFF), 10, 6);
  EXPECT_NEAR(static_cast<int>(centre >> 16 & 0xFF), 220, 6);
}

TEST_F(DocPlotCtrlTest, ThePaneShowsWhyThereIsNoPreview) {
  StringTable strings;
  // The text must be in the table before a preview fails, since the pane is expected to show
  // exactly this string.
  strings[19462] = "No preview available";
  PaneHost window;
  window.show("");
  EXPECT_EQ(window.pane.ShownText(), "");
  EXPECT_EQ(window.drawnPixels(), 0) << "an empty path shows a blank pane";

  // A PDF is previewed on the interface thread; it has no preview here.
  window.show(writeFile("DRAWING.PDF", {'%', 'P', 'D', 'F'}));
  EXPECT_EQ(window.pane.ShownText(), "No preview available");
  EXPECT_GT(window.drawnPixels(), 0) << "the text";

  // A damaged design: the engine's message for its code.
  std::vector<std::uint8_t> damaged = testkit::writeSampleCarton();
  damaged.resize(damaged.size() / 3);
  for (size_t i = 16; i < damaged.size(); i += 7) damaged[i] ^= 0x5A;
  window.show(writeFile("JUNK.XRQ", damaged));
  EXPECT_FALSE(window.pane.ShownText().empty());
  // The text must come from the engine's error, so the general message used for the PDF would be
  // wrong here.
  EXPECT_NE(window.pane.ShownText(), "No preview available");
  // A label passes if it is hidden or if it is visible but blank; what matters is that no design
  // text is shown beside the error.
  for (size_t i = 0; i < 10; ++i) EXPECT_FALSE(window.shown(i) && !window.text(i).empty()) << "label " << i;
}

}  // namespace doc_plot_ctrl_test
}  // namespace
}  // namespace docs_test
