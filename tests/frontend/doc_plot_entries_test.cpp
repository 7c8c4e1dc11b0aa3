// The preview record: a design file, a bitmap and the thumbnail of a zipped
// model archive loaded into its private workspace and drawn into a picture.
#include "frontend/doc_plot_entries.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/sections/section_tree.h"
#include "pal/qt_gdi/raster_dc.h"
#include "testkit/sample_designs.h"
#include "testkit/scoped_env.h"
#include "testkit/scratch_folder.h"
#include "tests/engine/images/pillow.h"

namespace engine {
namespace {
namespace doc_plot_entries_test {

namespace fs = std::filesystem;

constexpr int kSide = 80;

// Pixels of the drawn picture that are not the white background.
int drawnPixels(DocPlotWorkspace* preview, pal::COLORREF* centre = nullptr) {
  pal::RasterDc dc(kSide, kSide, 0xFFFFFF);
  if (engineDrawPreview(preview, &dc, kSide, kSide, 0) != 1) return -1;
  int count = 0;
  for (int y = 0; y < kSide; ++y)
    for (int x = 0; x < kSide; ++x) count += (dc.GetPixel(x, y) & 0xFFFFFF) != 0xFFFFFF;
  if (centre != nullptr) *centre = dc.GetPixel(kSide / 2, kSide / 2) & 0xFFFFFF;
  return count;
}

struct PreviewFiles : ::testing::Test {
  void SetUp() override {
    dir = testkit::testScratchFolder("preview");
    fs::create_directories(dir / "temp");
    imagetest::runPillow(dir, R"(
import io, zipfile
Image.new('RGB', (40, 20), (200, 30, 10)).save('red.bmp')
png = io.BytesIO(); Image.new('RGB', (30, 30), (10, 40, 220)).save(png, 'PNG')
with zipfile.ZipFile('model.zae', 'w') as z:
    z.writestr('doc.kml', b'<kml/>')
    z.writestr('thumbnail.png', png.getvalue())
with zipfile.ZipFile('bare.zae', 'w') as z:
    z.writestr('doc.kml', b'<kml/>')
)");
  }
  fs::path dir;
  std::unique_ptr<DocPlotWorkspace> preview = constructDocPlotWorkspace();
};

TEST_F(PreviewFiles, ADesignFileIsLoadedAndDrawn) {
  const fs::path carton = dir / "CARTON.XRQ";
  testkit::writeFileBytes(carton.string(), testkit::writeSampleCarton());
  EXPECT_FALSE(isPreviewPicture(carton.string()));
  ASSERT_EQ(engineRestorePreviewFile(preview.get(), carton.string(), ""), 1);
  EXPECT_GT(drawnPixels(preview.get()), 50);
  engineReleaseDocPlotWorkspace(preview.get());
  EXPECT_EQ(drawnPixels(preview.get()), -1);
}

TEST_F(PreviewFiles, PicturesBecomeSectionDOfAFreshRoot) {
  const struct {
    const char* file;
    pal::COLORREF colour;  // red in the low byte
  } cases[] = {{"red.bmp", 0x0A1EC8}, {"model.zae", 0xDC280A}};
  for (const auto& c : cases) {
    const std::string path = (dir / c.file).string();
    EXPECT_TRUE(isPreviewPicture(path)) << c.file;
    testkit::ScopedEnv privateTemp("TMPDIR", (dir / "temp").c_str());
    ASSERT_EQ(enginePastePictureIntoPreview(preview.get(), path), 1) << c.file;
    EXPECT_TRUE(fs::is_empty(dir / "temp")) << c.file << ": the thumbnail's temporary file is gone";
    EngineContext* workspace = preview->workspace.get();
    ASSERT_NE(workspace->root, nullptr);
    EXPECT_EQ(workspace->currentSection.section, workspace->root);
    pal::COLORREF centre = 0;
    EXPECT_GT(drawnPixels(preview.get(), &centre), 100) << c.file;
    EXPECT_EQ(centre, c.colour) << c.file;
  }
}

TEST_F(PreviewFiles, PicturesThatCannotBeShownAnswerTheLoadersCode) {
  testkit::ScopedEnv privateTemp("TMPDIR", (dir / "temp").c_str());
  EXPECT_EQ(enginePastePictureIntoPreview(preview.get(), (dir / "bare.zae").string()), 16);
  EXPECT_EQ(enginePastePictureIntoPreview(preview.get(), (dir / "missing.bmp").string()), 3);
  std::ofstream(dir / "notes.txt") << "text";
  EXPECT_EQ(enginePastePictureIntoPreview(preview.get(), (dir / "notes.txt").string()), 14);
  EXPECT_FALSE(preview->loaded);
  EXPECT_EQ(drawnPixels(preview.get()), -1);
  EXPECT_TRUE(fs::is_empty(dir / "temp"));
}

}  // namespace doc_plot_entries_test
}  // namespace
}  // namespace engine
