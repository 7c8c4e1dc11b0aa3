// The preview control: a design file drawn from its private workspace, and
// files that do not load leaving no preview.
#include "fixture.h"
#include "pal/qt_gdi/raster_dc.h"
#include "testkit/sample_designs.h"
#include "ui/documents/doc_plot_ctrl.h"

namespace docs_test {
namespace {

using documents::CDocPlotCtrl;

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

}  // namespace
}  // namespace docs_test
