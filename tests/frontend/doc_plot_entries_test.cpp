// The document plot record: a design file, a bitmap and the thumbnail of a
// zipped model archive loaded into its private workspace and drawn into a
// picture, in one pass or two.
#include "frontend/doc_plot_entries.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/context/current_context.h"
#include "frontend/command_runner.h"
#include "engine/context/view.h"
#include "engine/context/workspace_globals.h"
#include "engine/plot/plot_globals.h"
#include "engine/sections/section_names.h"
#include "engine/sections/section_tree.h"
#include "testkit/geometry_kit.h"
#include "pal/qt_gdi/raster_dc.h"
#include "testkit/sample_designs.h"
#include "testkit/scoped_env.h"
#include "testkit/scratch_folder.h"
#include "tests/engine/images/pillow.h"

namespace engine {
namespace {
namespace doc_plot_entries_test {

namespace fs = std::filesystem;

// Side of the square test picture in pixels; its centre pixel is (40, 40).
constexpr int kSide = 80;

// Pixels of the drawn picture that are not the white background.
int drawnPixels(DocPlotRecord* preview, pal::COLORREF* centre = nullptr) {
  // The surface starts white, so a pixel counts as drawn once its low 24 bits differ from
  // 0xFFFFFF.
  pal::RasterDc dc(kSide, kSide, 0xFFFFFF);
  // A refused drawing gives -1, which callers can tell from a picture that was drawn but left
  // blank, count 0.
  if (engineDocPlotPage(preview, 0, &dc, kSide, kSide, 0) != 1) return -1;
  int count = 0;
  for (int y = 0; y < kSide; ++y)
    for (int x = 0; x < kSide; ++x) count += (dc.GetPixel(x, y) & 0xFFFFFF) != 0xFFFFFF;
  // The centre is written only after a successful drawing; on the -1 path the caller's value stays
  // as it was.
  if (centre != nullptr) *centre = dc.GetPixel(kSide / 2, kSide / 2) & 0xFFFFFF;
  return count;
}

// Gives each test a scratch folder with a bitmap and two archives, and a new preview record. The
// folder's "temp" subfolder serves as TMPDIR in tests that check for leftover temporary files.
struct PreviewFiles : ::testing::Test {
  void SetUp() override {
    dir = testkit::testScratchFolder("preview");
    fs::create_directories(dir / "temp");
    // The two archives differ in one entry: model.zae holds a blue thumbnail, bare.zae has none
    // and so provides the failing case.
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
  // Loads the file as the preview worker does; true when ready to draw.
  bool load(const fs::path& file, std::string& code, const char* section = nullptr) {
    DocPlotLoad request;
    request.path = file.string();
    request.sectionPath = section;
    int32_t flag = 0;
    return engineLoadFileForPreview(request, preview.get(), flag, code);
  }
  // Built with the fixture object, so every test begins with an unused record; loads within one
  // test share it.
  std::unique_ptr<DocPlotRecord> preview = makeDocPlotRecord();
};

// Follows a flat design from load to drawing. The cursor must stand on the private workspace's
// root, and the box must have a width before pixels are counted.
TEST_F(PreviewFiles, ADesignFileIsLoadedAndDrawn) {
  const fs::path carton = dir / "CARTON.XRQ";
  testkit::writeFileBytes(carton.string(), testkit::writeSampleCarton());
  EXPECT_FALSE(isPreviewPicture(carton.string()));
  std::string code;
  ASSERT_TRUE(load(carton, code)) << code;
  EXPECT_EQ(preview->hasContent, 1);
  EXPECT_EQ(preview->shownWorkspace, &preview->privateWorkspace);
  EXPECT_EQ(preview->cursor.section, preview->privateWorkspace.root);
  EXPECT_EQ(preview->privateWorkspace.mode, 1) << "a flat design";
  EXPECT_EQ(preview->partNumber, -1);
  EXPECT_LT(preview->box.xmin, preview->box.xmax);
  EXPECT_GT(drawnPixels(preview.get()), 50);
  // Once its workspace is released the record can no longer be drawn, so the helper answers -1 and
  // not 0.
  engineReleaseDocPlotWorkspace(preview.get());
  EXPECT_EQ(drawnPixels(preview.get()), -1);
}

// Both kinds of picture go through enginePasteFile into the record's private workspace, where the
// picture is found as section "D" under the root.
TEST_F(PreviewFiles, PicturesBecomeSectionDOfAFreshRoot) {
  // Colours are blue, green, red from the high byte down: the bitmap's (200, 30, 10) is C8, 1E, 0A
  // in hex and becomes 0x0A1EC8, and the thumbnail's (10, 40, 220) becomes 0xDC280A.
  const struct {
    const char* file;
    pal::COLORREF colour;  // red in the low byte
  } cases[] = {{"red.bmp", 0x0A1EC8}, {"model.zae", 0xDC280A}};
  for (const auto& c : cases) {
    const std::string path = (dir / c.file).string();
    EXPECT_TRUE(isPreviewPicture(path)) << c.file;
    // Points temporary files at a folder of the test's own, so that the emptiness check below sees
    // nothing from other programs.
    testkit::ScopedEnv privateTemp("TMPDIR", (dir / "temp").c_str());
    ASSERT_EQ(enginePasteFile(preview.get(), path), 1) << c.file;
    EXPECT_TRUE(fs::is_empty(dir / "temp")) << c.file << ": the thumbnail's temporary file is gone";
    EngineContext* workspace = preview->shownWorkspace;
    ASSERT_EQ(workspace, &preview->privateWorkspace);
    ASSERT_NE(workspace->root, nullptr);
    EXPECT_EQ(preview->cursor.section, workspace->root);
    EXPECT_NE(lookupSection(workspace, workspace->root, "D"), nullptr) << c.file;
    EXPECT_EQ(preview->plotKind, 1);
    EXPECT_EQ(preview->mirrored, 0);
    EXPECT_EQ(preview->scaleFactor, 1.0f);
    pal::COLORREF centre = 0;
    EXPECT_GT(drawnPixels(preview.get(), &centre), 100) << c.file;
    // The colour at the centre proves that the picture itself was drawn, and not just a frame or
    // some other mark.
    EXPECT_EQ(centre, c.colour) << c.file;
  }
}

// Three failures with separate codes: 16 for the archive without a thumbnail, 3 for a file that
// does not exist and 14 for a text file. None may leave content or a temporary file behind.
TEST_F(PreviewFiles, PicturesThatCannotBeShownAnswerTheLoadersCode) {
  testkit::ScopedEnv privateTemp("TMPDIR", (dir / "temp").c_str());
  EXPECT_EQ(enginePasteFile(preview.get(), (dir / "bare.zae").string()), 16);
  EXPECT_EQ(enginePasteFile(preview.get(), (dir / "missing.bmp").string()), 3);
  std::ofstream(dir / "notes.txt") << "text";
  EXPECT_EQ(enginePasteFile(preview.get(), (dir / "notes.txt").string()), 14);
  EXPECT_EQ(preview->hasContent, 0);
  EXPECT_EQ(drawnPixels(preview.get()), -1);
  EXPECT_TRUE(fs::is_empty(dir / "temp"));
}

TEST_F(PreviewFiles, AFoldedDesignShowsItsFoldedSection) {
  const fs::path folded = dir / "FOLDED.X3Q";
  testkit::writeFileBytes(folded.string(), testkit::writeSampleFoldedCarton());
  std::string code;
  ASSERT_TRUE(load(folded, code)) << code;
  // This address stays valid across the second load, since the private workspace is part of the
  // record.
  EngineContext* workspace = &preview->privateWorkspace;
  ASSERT_NE(preview->cursor.section, nullptr);
  // Without a section path the cursor goes to "FOLDED"; the root is chosen only when the request
  // names ":".
  EXPECT_EQ(preview->cursor.section, lookupSection(workspace, workspace->root, "FOLDED"));
  EXPECT_EQ(workspace->mode, 2);
  // Asked for a section, the load keeps to the root.
  ASSERT_TRUE(load(folded, code, ":")) << code;
  EXPECT_EQ(preview->cursor.section, preview->privateWorkspace.root);
}

TEST_F(PreviewFiles, FailedLoadsLeaveNoContentAndTheirCode) {
  // An empty code skips the exact comparison, but the length and the match with
  // engineLastErrorCode are still checked.
  const struct {
    const char* file;
    const char* code;  // empty: whatever the loader reports
  } cases[] = {{"missing.xrq", ""}, {"model.wrl", "FFAOPN"}};
  // The file is written with a VRML header, so its load fails although the file exists, unlike
  // missing.xrq.
  std::ofstream(dir / "model.wrl") << "#VRML V2.0 utf8\n";
  for (const auto& c : cases) {
    std::string code;
    EXPECT_FALSE(load(dir / c.file, code)) << c.file;
    EXPECT_EQ(code.size(), 6u) << c.file;
    if (c.code[0] != '\0') EXPECT_EQ(code, c.code) << c.file;
    EXPECT_EQ(std::string(engineLastErrorCode().data(), 6), code) << c.file;
    EXPECT_EQ(preview->hasContent, 0) << c.file;
    EXPECT_EQ(preview->shownWorkspace, nullptr) << c.file;
    EXPECT_EQ(preview->privateWorkspace.root, nullptr) << c.file;
    EXPECT_EQ(drawnPixels(preview.get()), -1) << c.file;
  }
}

// Fixes the values a record has before any load. The part number starts at -1 and the transform
// has 1 in both a and d.
TEST_F(PreviewFiles, AFreshRecordHasItsStartValues) {
  EXPECT_EQ(preview->hasContent, 0);
  EXPECT_EQ(preview->backgroundColour, 0xFFFFFF);
  EXPECT_EQ(preview->scaleFactor, 1.0f);
  EXPECT_EQ(preview->page, 0);
  EXPECT_EQ(preview->flagPair[0], 1);
  EXPECT_EQ(preview->flagPair[1], 0);
  EXPECT_EQ(preview->partNumber, -1);
  EXPECT_EQ(preview->transform.a, 1.0f);
  EXPECT_EQ(preview->transform.d, 1.0f);
  EXPECT_EQ(preview->itemList.get(), nullptr);
}

// A section of an open workspace is shown from that workspace itself, and
// releasing the record leaves the workspace's design alone.
TEST_F(PreviewFiles, ASectionOfAnOpenWorkspaceIsShownAndKept) {
  const fs::path carton = dir / "CARTON.XRQ";
  testkit::writeFileBytes(carton.string(), testkit::writeSampleCarton());
  std::string code;
  ASSERT_TRUE(load(carton, code)) << code;
  std::unique_ptr<DocPlotRecord> shown = makeDocPlotRecord();
  // The open workspace belongs to the fixture's record; the second record only points at it, so
  // the first must outlive it.
  EngineContext* open = &preview->privateWorkspace;
  DocPlotLoad request;
  request.sectionPath = ":S:U:CUT";
  ASSERT_TRUE(engineLoadFileIntoWorkspace(open, request, shown.get(), code)) << code;
  EXPECT_EQ(shown->shownWorkspace, open);
  EXPECT_EQ(shown->cursor.section, lookupSection(open, open->root, ":S:U:CUT"));
  EXPECT_GT(drawnPixels(shown.get()), 20);
  engineReleaseDocPlotWorkspace(shown.get());
  // Releasing the second record must not free a design it merely shows.
  EXPECT_NE(open->root, nullptr);
  // An unknown section fails with "USNNOT" and resets hasContent, though the same record had shown
  // a section before.
  request.sectionPath = ":NOSUCH";
  EXPECT_FALSE(engineLoadFileIntoWorkspace(open, request, shown.get(), code));
  EXPECT_EQ(code, "USNNOT");
  EXPECT_EQ(shown->hasContent, 0);
}

// A second item list is drawn over the first pass without clearing it, and
// the engine's registers are back as they were after the drawing.
TEST_F(PreviewFiles, ASecondListIsDrawnOverTheFirstPassAndTheRegistersComeBack) {
  const fs::path carton = dir / "CARTON.XRQ";
  testkit::writeFileBytes(carton.string(), testkit::writeSampleCarton());
  std::string code;
  ASSERT_TRUE(load(carton, code)) << code;
  // The picture of the first pass alone is the baseline for the count taken after both passes.
  const int first = drawnPixels(preview.get());
  ASSERT_GT(first, 50);
  // A diagonal across the design's box: the first pass leaves most of the
  // diagonal's pixels white.
  const BoundingBox box = preview->box;
  // Hands the new line over to secondItems, running from the lower left to the upper right corner
  // of the box.
  preview->secondItems.reset(testkit::line({box.xmin, box.ymin}, {box.xmax, box.ymax}));
  preview->mode = 4;
  // A view of the test's own and zeroed registers give known values to compare with, so anything
  // the drawing leaves behind shows up below.
  EngineView outside;
  setCurrentView(&outside);
  plotGlobals().plotInProgress = 0;
  plotGlobals().printOption = 0;
  workspaceGlobals().interruptRequested = 0;
  pal::RasterDc dc(kSide, kSide, 0xFFFFFF);
  ASSERT_EQ(engineDocPlotPage(preview.get(), 3, &dc, kSide, kSide, 0), 1);
  int both = 0;
  for (int y = 0; y < kSide; ++y)
    for (int x = 0; x < kSide; ++x) both += (dc.GetPixel(x, y) & 0xFFFFFF) != 0xFFFFFF;
  // A second pass that replaced or skipped part of the picture would miss this margin; over 20
  // pixels must be added to the first count.
  EXPECT_GT(both, first + 20);
  EXPECT_EQ(preview->page, 3);
  EXPECT_EQ(preview->drawn, 1);
  EXPECT_EQ(currentView(), &outside);
  EXPECT_EQ(currentWorkspace(), nullptr);
  EXPECT_EQ(plotGlobals().plotInProgress, 0);
  EXPECT_EQ(plotGlobals().printOption, 0);
  EXPECT_EQ(currentContextDepth(), 0);
  // The current view points at a local variable, so it is cleared before that variable goes out of
  // scope.
  setCurrentView(nullptr);
}

}  // namespace doc_plot_entries_test
}  // namespace
}  // namespace engine
