// The preview control: a design file drawn from its private workspace, and
// files that do not load leaving no preview.
#include <string>

#include "fixture.h"
#include "pal/qt_gdi/raster_dc.h"
#include "testkit/sample_designs.h"
#include "ui/documents/doc_plot_ctrl.h"

namespace docs_test {
namespace {

using documents::CDocPlotCtrl;
using documents::LayOutPreviewLabels;
using documents::PreviewDescription;
using documents::PreviewLabelTexts;

constexpr int kSide = 120;
constexpr COLORREF kPaper = 0xFFFFFF;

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
  ASSERT_TRUE(preview.LoadPreview(writeFile("CARTON.XRQ", testkit::writeSampleCarton()), "\":\"", "", 0));
  ASSERT_NE(preview.PreviewWorkspace(), nullptr);
  preview.useOwnBackground = 1;
  preview.backgroundColour = kPaper;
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
  damaged.resize(damaged.size() / 3);
  for (size_t i = 16; i < damaged.size(); i += 7) damaged[i] ^= 0x5A;
  CDocPlotCtrl preview;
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

// ---- the preview pane ----

TEST(PreviewLabels, CaptionsFollowWhatTheDesignTells) {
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
  all.subDescriptions[2] = "third";
  all.hasLength = all.hasWidth = all.hasDepth = true;
  all.length = 3;
  all.width = 2;
  all.depth = 1;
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

TEST_F(DocPlotCtrlTest, ThePaneDrawsAFileAndReadsWhatItTells) {
  const std::string path = writeFile(
      "TRAY.XRQ", designWithVariables({testkit::groupVariable("DBREC.", {testkit::textVariable("DESC$", "Tray")}),
                                       testkit::numberVariable("W", 4.5f)}));
  documents::CDocPlotWnd pane;
  pane.SetFile(path, nullptr, 0);
  pal::RasterDc dc(kSide, kSide, 0x000000);
  ASSERT_TRUE(pane.RenderPreview(dc, kSide, kSide));
  EXPECT_GT(pixelsOtherThan(dc, kPaper), 20);
  EXPECT_EQ(pane.workerRunning, 1);

  CDocPlotCtrl loader;
  ASSERT_TRUE(loader.LoadPreview(path, ":", "", 0));
  const PreviewDescription told = documents::ReadPreviewDescription(loader.PreviewWorkspace());
  EXPECT_EQ(told.description, "Tray");
  EXPECT_EQ(told.subDescriptions[0], "");
  EXPECT_TRUE(told.hasWidth);
  EXPECT_FLOAT_EQ(told.width, 4.5f);
  EXPECT_FALSE(told.hasLength);
  EXPECT_FALSE(told.hasDepth);

  // The shared record holds the design until the pane stops.
  pane.StopPreview();
  EXPECT_EQ(pane.workerRunning, 0);
}

TEST_F(DocPlotCtrlTest, ThePaneShowsWhyThereIsNoPreview) {
  StringTable strings;
  strings[19462] = "No preview available";
  documents::CDocPlotWnd pane;
  pal::RasterDc dc(kSide, kSide, 0x000000);
  std::string text;
  pane.SetFile("", nullptr, 0);
  EXPECT_FALSE(pane.RenderPreview(dc, kSide, kSide, &text));
  EXPECT_EQ(text, "");
  EXPECT_EQ(pixelsOtherThan(dc, kPaper), 0) << "an empty path shows a blank pane";

  pane.SetFile(writeFile("DRAWING.PDF", {'%', 'P', 'D', 'F'}), nullptr, 0);
  EXPECT_FALSE(pane.RenderPreview(dc, kSide, kSide, &text));
  EXPECT_EQ(text, "No preview available");

  pane.SetFile(writeFile("JUNK.XRQ", {1, 2, 3, 4, 5}), nullptr, 0);
  EXPECT_FALSE(pane.RenderPreview(dc, kSide, kSide, &text));
}

}  // namespace
}  // namespace docs_test
