// Picture output: metafile and BMP pictures of a plot, written by the
// engine's own writers and read back by independent readers from Debian:
// libwmf's wmf2svg (libwmf-bin) for metafiles, Pillow (python3-pil) for BMP
// files. A missing reader fails the test: scripts/install-deps installs both.
#include "engine/plot_output/picture_output.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/base/engine_status.h"
#include "engine/context/current_context.h"
#include "engine/context/cursor.h"
#include "engine/context/view.h"
#include "engine/geometry/segments.h"
#include "engine/images/bmp_rle4.h"
#include "engine/images/raster_image.h"
#include "engine/plot/bitmap_dc.h"
#include "engine/plot/offscreen_image.h"
#include "engine/plot/plot_context.h"
#include "engine/plot/plot_globals.h"
#include "engine/plot_output/plot_output.h"
#include "engine/plot_output/screen_output.h"
#include "engine/session/engine_defaults.h"
#include "platform/status_codes.h"
#include "testkit/scratch_folder.h"

namespace {
namespace picture_output_test {

using namespace engine;
namespace fs = std::filesystem;

// A full path, because metafileAsSvg tests it with fs::exists, which looks at this one file and
// does not search the PATH.
constexpr const char* kWmf2Svg = "/usr/bin/wmf2svg";

// The standard output of a command; a test failure when it does not run.
std::string runCommand(const std::string& command) {
  // The pipe carries standard output only. Both callers append "2>&1" to their commands so that a
  // reader's error messages land in the text too and show up in the failure output.
  std::FILE* pipe = ::popen(command.c_str(), "r");
  if (!pipe) {
    ADD_FAILURE() << "cannot run: " << command;
    return {};
  }
  std::string text;
  char buffer[4096];
  size_t n = 0;
  while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) text.append(buffer, n);
  // Any non-zero status counts as a failure, whether the command was not found, exited with an
  // error or was killed. The text read so far is still returned, so the caller's own checks run
  // and may fail as well.
  if (::pclose(pipe) != 0) ADD_FAILURE() << "command failed: " << command << "\n" << text;
  return text;
}

// The SVG that wmf2svg makes of a metafile file (bitmaps inline with
// `options` "--inline").
std::string metafileAsSvg(const fs::path& file, const std::string& options = "") {
  if (!fs::exists(kWmf2Svg)) {
    ADD_FAILURE() << "wmf2svg is missing: install libwmf-bin and fonts-urw-base35 (scripts/install-deps)";
    return {};
  }
  // The SVG lies beside its metafile, as in plot.wmf.svg, so several metafiles in one scratch
  // folder do not overwrite each other's SVG.
  const fs::path svg = file.string() + ".svg";
  // The quotes keep a path with spaces in one piece. `options` stays unquoted so that an empty one
  // adds no argument and several would be split into words.
  runCommand(std::string(kWmf2Svg) + " " + options + " -o '" + svg.string() + "' '" + file.string() + "' 2>&1");
  return testkit::readWholeFile(svg);
}

// Runs a Python program with Pillow's Image imported; its standard output.
std::string runPillow(const fs::path& folder, const std::string& program) {
  const fs::path script = folder / "read_picture.py";
  // The stream is a temporary that is destroyed at the end of this statement, so the script is
  // flushed and closed before Python opens it. Each call overwrites the script of the call before.
  std::ofstream(script) << "import sys\nfrom PIL import Image\n" << program << "\n";
  const std::string python = fs::exists("/usr/bin/python3") ? "/usr/bin/python3" : "python3";
  return runCommand(python + " '" + script.string() + "' 2>&1");
}

// The text of attribute `name` of the first element `tag` at or after `from`
// in an SVG text; empty when there is none.
std::string svgAttribute(const std::string& svg, const std::string& tag, const std::string& name, size_t from = 0) {
  // The space after the tag stops a short tag from matching a longer one that begins with the same
  // letters. An element without attributes is therefore not found either.
  const size_t element = svg.find("<" + tag + " ", from);
  if (element == std::string::npos) return {};
  const size_t close = svg.find('>', element);
  size_t at = element;
  // A match counts only when white space stands before it: a search for "width" must pass over
  // stroke-width="..." and go on to the real attribute. The search also ends once it has left the
  // element, and the next line then returns an empty text.
  do {
    at = svg.find(name + "=\"", at + 1);
  } while (at != std::string::npos && at < close && !std::isspace(static_cast<unsigned char>(svg[at - 1])));
  if (at == std::string::npos || at > close) return {};
  // Skips the name and the two characters =" to reach the first character of the value.
  const size_t begin = at + name.size() + 2;
  return svg.substr(begin, svg.find('"', begin) - begin);
}

// A missing attribute gives -1, which fails checks such as height > 0 rather than passing for a
// real size. std::stod reads the leading number and ignores what follows it, such as a unit, but
// throws when the value does not begin with a number.
double svgNumber(const std::string& svg, const std::string& tag, const std::string& name) {
  const std::string text = svgAttribute(svg, tag, name);
  return text.empty() ? -1.0 : std::stod(text);
}

// The points of the first polyline.
std::vector<Point2D> svgPolyline(const std::string& svg) {
  std::string text = svgAttribute(svg, "polyline", "points");
  // With commas turned into spaces, "x,y x,y" reads as a plain list of numbers. An odd number left
  // at the end, or anything that is not a number, ends the list of points without an error.
  for (char& c : text)
    if (c == ',') c = ' ';
  std::istringstream in(text);
  std::vector<Point2D> out;
  double x = 0, y = 0;
  while (in >> x >> y) out.push_back(Point2D{static_cast<float>(x), static_cast<float>(y)});
  return out;
}

// Reads two bytes, low byte first. The casts to uint8_t come before widening because char may be
// signed: 0xD7 would otherwise widen to a negative value and set all the upper bits. The caller
// makes sure that `at` + 1 lies inside the text.
uint32_t u16(const std::string& bytes, size_t at) {
  return static_cast<uint8_t>(bytes[at]) | static_cast<uint32_t>(static_cast<uint8_t>(bytes[at + 1])) << 8;
}
// The low word comes first; the shift binds tighter than the |, so only the second word is moved
// up.
uint32_t u32(const std::string& bytes, size_t at) { return u16(bytes, at) | u16(bytes, at + 2) << 16; }

// Applies just the offset of the placement, which is all these tests need to move a design point
// in millimetres into the picture's frame.
Point2D placed(const Transform2D& t, Point2D p) { return Point2D{p.x + t.ox, p.y + t.oy}; }

// The engine keeps its status, plot globals, output path and picture memory outside the plot
// context, so they outlive a test. The fixture sets them to a known state before each test and
// resets all but the picture memory afterwards; that block is cleared by the next SetUp.
struct PictureOutput : ::testing::Test {
  void SetUp() override {
    engineStatus().statusCode.clear();
    folder = testkit::testScratchFolder("picture-");
    plot = newPlotContext();
    // Metafile is the starting device; the bitmap tests switch to kPlotDeviceBitmap themselves.
    // The empty output path set next is what the tests without an output name rely on.
    plotGlobals().plotDevice = kPlotDeviceMetafile;
    setImageOutputPath("");
    pictureMemory().block.clear();
  }
  void TearDown() override {
    deletePlotDevice(&plot);
    // Plots leave their metafile size and units here, so the whole structure is replaced, not just
    // the device.
    plotGlobals() = PlotGlobals{};
    setImageOutputPath("");
    engineStatus().statusCode.clear();
  }
  fs::path folder;
  PlotContext* plot = nullptr;
};

TEST(PictureUnits, MetafileUnitsAndHeaderFrameFitSixteenBits) {
  struct Case {
    double width, height;
    double units;
    int right, bottom, perInch;
  };
  // Worked values: 202 mm / 25.4 * 1000 gives 7953 for the header. For 702 mm, 32767 / 702 is
  // 46.6766, cut to 46.676, since rounding up to 46.677 would give 32767.25 and break the limit.
  // For 1002 mm, 39.449 inches at 1000 per inch would be 39449, so 830 per inch is used and the
  // right edge becomes 32743.
  const Case cases[] = {
      {202, 102, 100.0, 7953, 4016, 1000},
      {327, 20, 100.0, 12874, 787, 1000},
      // Beyond 327 mm the units shrink so that the larger side still fits.
      {602, 102, 54.43, 23701, 4016, 1000},
      {102, 702, 46.676, 4016, 27638, 1000},
      // Beyond 32.767 inches the header counts fewer units per inch.
      {1002, 52, 32.701, 32743, 1699, 830},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.width);
    const double units = metafileUnitsForBox(c.width, c.height);
    EXPECT_NEAR(units, c.units, 1e-9);
    // Coordinates in a metafile are signed 16-bit numbers, so the larger side must not pass 32767
    // units.
    EXPECT_LE(std::max(c.width, c.height) * units, 32767.0);
    const PlaceableFrame frame = placeableFrameForBox(c.width, c.height);
    EXPECT_EQ(frame.right, c.right);
    EXPECT_EQ(frame.bottom, c.bottom);
    EXPECT_EQ(frame.unitsPerInch, c.perInch);
  }
}

TEST(PictureUnits, PlaceableHeaderLayoutAndChecksum) {
  const auto empty = placeableMetafileHeader(0, 0, 1000);
  // The frame's zeros leave an XOR unchanged, so only the key's two words and the units remain:
  // 0xCDD7 ^ 0x9AC6 is 0x5711, and ^ 0x03E8 gives 0x54F9.
  EXPECT_EQ(empty[20] | empty[21] << 8, 0x54F9);  // 0xCDD7 ^ 0x9AC6 ^ 1000
  const auto h = placeableMetafileHeader(7953, 4016, 1000);
  const std::string b(h.begin(), h.end());
  EXPECT_EQ(u32(b, 0), 0x9AC6CDD7u);
  EXPECT_EQ(u16(b, 4), 0u);
  EXPECT_EQ(u16(b, 6), 0u);
  EXPECT_EQ(u16(b, 8), 0u);
  EXPECT_EQ(u16(b, 10), 7953u);
  EXPECT_EQ(u16(b, 12), 4016u);
  EXPECT_EQ(u16(b, 14), 1000u);
  EXPECT_EQ(u32(b, 16), 0u);
  // The checksum is the XOR of the ten 16-bit words before it, bytes 0 to 19. The words checked
  // above as zero drop out of the expected value.
  EXPECT_EQ(u16(b, 20), 0xCDD7u ^ 0x9AC6u ^ 7953u ^ 4016u ^ 1000u);
}

TEST_F(PictureOutput, MetafileDeviceSizedToTheWidenedBox) {
  setImageOutputPath((folder / "a.wmf").string());
  Transform2D placement = identityTransform();
  // The box lists xmin, xmax, ymin, ymax. One millimetre is added on every side, so the device is
  // expected to cover 202 x 102 mm, or 20200 x 10200 units at 100 per millimetre.
  const BoundingBox design{50.0f, 250.0f, 30.0f, 130.0f};  // 200 x 100 mm
  MetafilePlotRef metafile = createPlotMetafile(plot, design, placement);
  ASSERT_TRUE(metafile);
  EXPECT_TRUE(engineStatus().statusCode.isBlank());
  const PlotGlobals& g = plotGlobals();
  EXPECT_EQ(g.metafileUnitsPerMm, 100.0);
  EXPECT_EQ(g.metafileWidth, 20200);
  EXPECT_EQ(g.metafileHeight, 10200);
  // The placement moves the design's lower-left corner to (1, 1) mm: 1 - 50 is -49 and 1 - 30 is
  // -29.
  EXPECT_FLOAT_EQ(placement.ox, -49.0f);
  EXPECT_FLOAT_EQ(placement.oy, -29.0f);
  EXPECT_FLOAT_EQ(plot->clipBox.xmin, 0.0f);
  EXPECT_FLOAT_EQ(plot->clipBox.xmax, 202.0f);
  EXPECT_FLOAT_EQ(plot->clipBox.ymax, 102.0f);
  // The design's lower-left corner lands 1 mm in from the frame's corner.
  const pal::POINT corner = mapPlotPoint(nullptr, placed(placement, Point2D{50.0f, 30.0f}));
  // The corner at (1, 1) mm maps to x = 100. Device y runs downwards from the top, so its y is
  // 10200 - 100 = 10100.
  EXPECT_EQ(corner.x, 100);
  EXPECT_EQ(corner.y, g.metafileHeight - 100);
  EXPECT_EQ(metafile->metafile().GetDeviceCaps(pal::HORZRES), 20200);
}

TEST_F(PictureOutput, MetafileWithoutOutputNameIsRefused) {
  Transform2D placement = identityTransform();
  EXPECT_FALSE(createPlotMetafile(plot, BoundingBox{0, 10, 0, 10}, placement));
  EXPECT_EQ(engineStatus().statusCode, status::UIDMIS);
}

// Draws a red frame line along the bottom, a line up the right side, a blue
// box and a text through the plot context of a metafile plot.
void drawSample(PlotContext* plot, const Transform2D& placement, const BoundingBox& design) {
  CScreenPlot& s = *plot->surface;
  s.SetPenColour(pal::RGB(255, 0, 0));
  // This line and the next share the lower-right corner. The tests that read the drawing back
  // expect the two as one polyline of three points, in this order: left, right, top.
  addLineOnSurface(s, nullptr, placed(placement, Point2D{design.xmin, design.ymin}),
                   placed(placement, Point2D{design.xmax, design.ymin}));
  addLineOnSurface(s, nullptr, placed(placement, Point2D{design.xmax, design.ymin}),
                   placed(placement, Point2D{design.xmax, design.ymax}));
  s.Flush();
  const Point2D low = placed(placement, Point2D{design.xmin, design.ymin});
  // The box is 20 mm wide and 10 mm high and starts 10 mm right of and above the design's corner;
  // the tests compute the rectangle they expect from these numbers.
  fillPlotBox(s, nullptr, BoundingBox{low.x + 10, low.x + 30, low.y + 10, low.y + 20}, pal::RGB(0, 0, 255));
  // A filled triangle as fill areas draw it: a path filled without outline.
  s.SetPenColour(pal::RGB(0, 255, 0));
  s.BeginFill();
  // The three lines run end to start and return to the first point, so the outline is closed when
  // EndFill is called.
  addLineOnSurface(s, nullptr, Point2D{low.x + 100, low.y + 10}, Point2D{low.x + 140, low.y + 10});
  addLineOnSurface(s, nullptr, Point2D{low.x + 140, low.y + 10}, Point2D{low.x + 120, low.y + 50});
  addLineOnSurface(s, nullptr, Point2D{low.x + 120, low.y + 50}, Point2D{low.x + 100, low.y + 10});
  s.EndFill();
  // TextOutW takes device units, not millimetres, so the position goes through mapPlotPoint first.
  const pal::POINT at = mapPlotPoint(nullptr, Point2D{low.x + 40, low.y + 40});
  const std::u16string text = u"Zoreza";
  s.deviceContext->TextOutW(at.x, at.y, text.data(), static_cast<int>(text.size()));
}

TEST_F(PictureOutput, MetafileFileReadBackByAnIndependentReader) {
  const fs::path file = folder / "plot.wmf";
  EngineView view;
  // The view gets a plot context other than the fixture's. Only so can the test tell that
  // plotToPicture puts its own context into the view and afterwards restores the earlier one.
  PlotContext* ownPlot = newPlotContext();
  view.plot = ownPlot;
  setCurrentView(&view);
  // Kept to compare with the surface during and after the plot: it must differ while the callback
  // draws and be the same again at the end.
  ScreenPlotRef entrySurface = plot->surface;
  const BoundingBox design{50.0f, 250.0f, 30.0f, 130.0f};
  PictureRequest request;
  request.window = design;
  setImageOutputPath(file.string());
  Transform2D placement = identityTransform();
  bool drawn = false;
  plotToPicture(plot, SectionCursor{}, request, placement, [&](PlotContext* p, Transform2D& t) {
    drawn = true;
    EXPECT_NE(p->surface, entrySurface) << "the plot draws on the metafile device";
    EXPECT_EQ(view.plot, p) << "the plot context is the view's while it plots";
    drawSample(p, t, design);
  });
  EXPECT_TRUE(drawn);
  EXPECT_TRUE(engineStatus().statusCode.isBlank());
  EXPECT_EQ(plot->surface, entrySurface) << "the plot context gets its surface back";
  EXPECT_EQ(view.plot, ownPlot) << "the view gets its plot context back";
  // The view is a local object, so it must stop being the current view before the test returns.
  // Its plot context is then deleted here, since TearDown deletes only the fixture's own.
  setCurrentView(nullptr);
  deletePlotDevice(&view.plot);

  const std::string bytes = testkit::readWholeFile(file);
  // The 22 bytes are the placeable header and the 18 the metafile's own header; there must be
  // records beyond both.
  ASSERT_GT(bytes.size(), 22u + 18u);
  EXPECT_EQ(u32(bytes, 0), kPlaceableKey);
  EXPECT_EQ(u16(bytes, 10), 7953u);
  EXPECT_EQ(u16(bytes, 12), 4016u);
  EXPECT_EQ(u16(bytes, 14), 1000u);
  // The size field lies 6 bytes into the metafile header and counts 16-bit words, hence the factor
  // 2. The placeable header is not part of the count.
  EXPECT_EQ(u32(bytes, 22 + 6) * 2, bytes.size() - 22) << "the metafile header counts the metafile's words";

  // The reader fits the drawing into its picture: positions are compared
  // as fractions of the line along the design's bottom.
  const std::string svg = metafileAsSvg(file);
  const double width = svgNumber(svg, "svg", "width");
  const double height = svgNumber(svg, "svg", "height");
  ASSERT_GT(height, 0.0) << svg;
  EXPECT_NEAR(width / height, 202.0 / 102.0, 0.02) << "the frame is the widened box";
  const std::vector<Point2D> line = svgPolyline(svg);
  ASSERT_EQ(line.size(), 3u) << svg;
  EXPECT_NE(svgAttribute(svg, "polyline", "style").find("stroke:red"), std::string::npos) << svg;
  EXPECT_NEAR(line[0].y, line[1].y, 0.01);
  EXPECT_LT(line[0].x, line[1].x);
  EXPECT_NEAR(line[2].x, line[1].x, 0.01);
  EXPECT_LT(line[2].y, line[1].y) << "up the page is up in the picture";
  // The design is 200 mm wide and 100 mm high, so the right side must measure half the bottom
  // line.
  EXPECT_NEAR((line[1].y - line[2].y) / (line[1].x - line[0].x), 0.5, 0.01);
  const double scale = (line[1].x - line[0].x) / 200.0;  // picture units per millimetre
  EXPECT_NEAR(svgNumber(svg, "rect", "x"), line[0].x + 10 * scale, 0.5);
  EXPECT_NEAR(svgNumber(svg, "rect", "width"), 20 * scale, 0.5);
  // SVG gives a rectangle's top edge and y grows downwards, so y + height is the bottom edge. It
  // lies 10 mm above the line, which means a smaller y.
  EXPECT_NEAR(svgNumber(svg, "rect", "y") + svgNumber(svg, "rect", "height"), line[0].y - 10 * scale, 0.5);
  EXPECT_NE(svgAttribute(svg, "rect", "style").find("fill:blue"), std::string::npos) << svg;
  EXPECT_NE(svg.find(">Zoreza</text>"), std::string::npos) << svg;
  // CSS calls the full green of RGB(0, 255, 0) "lime"; "green" is a darker colour there.
  const size_t triangle = svg.find("fill:lime");
  ASSERT_NE(triangle, std::string::npos) << svg;
  EXPECT_NE(svg.rfind("stroke:none", svg.find("/>", triangle)), std::string::npos) << "filled without outline";
}

// Metafiles of any size are written whole: the file is the placeable header
// and every byte of the metafile, whose header counts them.
TEST_F(PictureOutput, LongMetafileWrittenWhole) {
  const fs::path file = folder / "long.wmf";
  setImageOutputPath(file.string());
  PictureRequest request;
  // With its margins this box takes 302 mm, which is 30200 units at 100 per millimetre and still
  // fits 16 bits, so the length of the file is the only unusual thing here.
  request.window = BoundingBox{0, 300, 0, 300};
  Transform2D placement = identityTransform();
  plotToPicture(plot, SectionCursor{}, request, placement, [&](PlotContext* p, Transform2D&) {
    for (int i = 0; i < 3000; ++i) {
      // Alternate colours so that no two lines share a polyline; each
      // change of pen replaces the metafile object of the last one.
      p->surface->SetPenColour(i % 2 ? pal::RGB(255, 0, 0) : pal::RGB(0, 0, 255));
      addLineOnSurface(*p->surface, nullptr, Point2D{i * 0.1f, 0}, Point2D{i * 0.1f, 300});
    }
    p->surface->Flush();
  });
  ASSERT_TRUE(engineStatus().statusCode.isBlank());
  const std::string bytes = testkit::readWholeFile(file);
  // Makes sure that the 3000 lines really gave a long file, more than 49152 bytes after the
  // placeable header; the checks below would mean little on a short one.
  ASSERT_GT(bytes.size(), 22u + 16384u * 3);
  EXPECT_EQ(u32(bytes, 22 + 6) * 2, bytes.size() - 22);
  // This header field holds the number of object slots. With 3000 pen changes it stays at 4 or
  // less only if the slot of a replaced pen is used again.
  EXPECT_LE(u16(bytes, 22 + 10), 4u) << "the object table stays small";
  EXPECT_EQ(u16(bytes, bytes.size() - 2), 0u) << "the end record closes the metafile";
  // The end record is the last 6 bytes: a 32-bit size of 3 words followed by the function number 0
  // checked above.
  EXPECT_EQ(u32(bytes, bytes.size() - 6), 3u);
}

// Raster rows of image items become bitmap records the reader shows.
TEST_F(PictureOutput, RasterRowsBecomeBitmaps) {
  const fs::path file = folder / "image.wmf";
  setImageOutputPath(file.string());
  PictureRequest request;
  request.window = BoundingBox{0, 20, 0, 10};
  Transform2D placement = identityTransform();
  plotToPicture(plot, SectionCursor{}, request, placement, [&](PlotContext* p, Transform2D&) {
    // Four pixels of three bytes each: red, green, blue and white. The same row is drawn ten
    // times, and each one is expected as an image of its own.
    const uint8_t rgb[12] = {255, 0, 0, 0, 255, 0, 0, 0, 255, 255, 255, 255};
    for (int y = 100; y < 110; ++y) p->surface->DrawRasterRow(y, 100, rgb, 4);
  });
  ASSERT_TRUE(engineStatus().statusCode.isBlank());
  const std::string svg = metafileAsSvg(file, "--inline");
  size_t images = 0;
  for (size_t at = svg.find("<image"); at != std::string::npos; at = svg.find("<image", at + 1)) ++images;
  EXPECT_EQ(images, 10u) << svg.substr(0, 2000);
}

// A plot wider than 327 mm at 100 units per millimetre would leave the
// 16-bit coordinates: its line along the bottom would come back reversed.
TEST_F(PictureOutput, LargePlotDoesNotWrapItsCoordinates) {
  // With margins the boxes are 602 and 1002 mm wide. At 100 units per millimetre the first would
  // need 60200 units, which reads as -5336 in signed 16 bits.
  for (const BoundingBox& design : {BoundingBox{0, 600, 0, 100}, BoundingBox{0, 1000, 0, 100}}) {
    SCOPED_TRACE(design.xmax);
    const fs::path file = folder / ("wide" + std::to_string(static_cast<int>(design.xmax)) + ".wmf");
    setImageOutputPath(file.string());
    PictureRequest request;
    request.window = design;
    Transform2D placement = identityTransform();
    plotToPicture(plot, SectionCursor{}, request, placement,
                  [&](PlotContext* p, Transform2D& t) { drawSample(p, t, design); });
    ASSERT_TRUE(engineStatus().statusCode.isBlank());
    EXPECT_LE(plotGlobals().metafileWidth, 32767);
    const std::string bytes = testkit::readWholeFile(file);
    ASSERT_GT(bytes.size(), 22u);
    EXPECT_LT(static_cast<int16_t>(u16(bytes, 10)), 32768);
    // Read as a signed number, a right edge that had wrapped would be negative: 39449 units for
    // 1002 mm at 1000 per inch would come back as -26087.
    EXPECT_GT(static_cast<int16_t>(u16(bytes, 10)), 0);
    const std::string svg = metafileAsSvg(file);
    const double width = svgNumber(svg, "svg", "width");
    const double height = svgNumber(svg, "svg", "height");
    ASSERT_GT(height, 0.0);
    // The 2 added to each side length is the margin of 1 mm at both ends.
    EXPECT_NEAR(width / height, (design.xmax + 2) / (design.ymax + 2), 0.05) << "the header agrees with the plot";
    const std::vector<Point2D> line = svgPolyline(svg);
    ASSERT_EQ(line.size(), 3u) << svg;
    EXPECT_LT(line[0].x, line[1].x);
    // The box 10 mm in from the left keeps its place along the whole line.
    const double scale = (line[1].x - line[0].x) / design.xmax;
    EXPECT_NEAR(svgNumber(svg, "rect", "x"), line[0].x + 10 * scale, 0.5) << svg;
    EXPECT_NEAR((line[1].y - line[2].y) / (line[1].x - line[0].x), design.ymax / design.xmax, 0.01);
  }
}

TEST_F(PictureOutput, MetafileWithoutOutputNameLeavesTheViewAsItWas) {
  ScreenPlotRef entrySurface = plot->surface;
  PictureRequest request;
  request.window = BoundingBox{0, 10, 0, 10};
  Transform2D placement = identityTransform();
  bool drawn = false;
  plotToPicture(plot, SectionCursor{}, request, placement, [&](PlotContext*, Transform2D&) { drawn = true; });
  EXPECT_EQ(engineStatus().statusCode, status::UIDMIS);
  // The refusal must come before the drawing starts, so the callback is never run and the plot
  // context keeps the surface it came with.
  EXPECT_FALSE(drawn);
  EXPECT_EQ(plot->surface, entrySurface);
}

// A file that cannot be written is never a silent success, and leaves
// neither a partial file nor a changed old one.
TEST_F(PictureOutput, UnwritableFilesSetAStatus) {
  // A folder that bears the output's name is the second way to fail: the parent exists, but the
  // name cannot be replaced by a file.
  fs::create_directories(folder / "taken.wmf");
  const std::vector<std::string> names{(folder / "no-such-folder" / "a.wmf").string(), (folder / "taken.wmf").string()};
  const std::vector<uint8_t> bits{1, 0, 9, 0, 0, 3};
  for (const std::string& name : names) {
    SCOPED_TRACE(name);
    engineStatus().statusCode.clear();
    setImageOutputPath(name);
    EXPECT_FALSE(writeMetafileFile(bits, BoundingBox{0, 10, 0, 10}));
    EXPECT_EQ(engineStatus().statusCode, status::UIFWRT);
    // Cleared again between the two writers; otherwise the status left by the metafile writer
    // would satisfy the check on the BMP writer.
    engineStatus().statusCode.clear();
    pal::GdiBitmap bitmap;
    bitmap.width = bitmap.height = 4;
    bitmap.pixels.assign(16, 0xFFFFFF);
    EXPECT_FALSE(writeBmpFile(bitmap, name, false));
    EXPECT_EQ(engineStatus().statusCode, status::UIFWRT);
  }
  // The writers must not create the missing parent folder, nor remove or replace the folder that
  // holds the name.
  EXPECT_FALSE(fs::exists(folder / "no-such-folder"));
  EXPECT_TRUE(fs::is_directory(folder / "taken.wmf"));
}

// Rows of colour indices that exercise the run-length coding: long runs
// (above 255), literal groups of odd and even length, lone pixels, width 1.
TEST_F(PictureOutput, Rle4CodingReadBackByPillow) {
  struct Picture {
    int32_t width, height;
    std::vector<uint8_t> indices;
  };
  std::vector<Picture> pictures;
  {
    // Row 0 is one run of 300 pixels and must be split, as a run's count is a single byte. Row 1
    // has no two equal neighbours. Row 2 holds five different pixels and then a run of 295. Row 3
    // consists of equal pairs.
    Picture p{300, 4, {}};
    for (int32_t r = 0; r < p.height; ++r)
      for (int32_t x = 0; x < p.width; ++x)
        p.indices.push_back(static_cast<uint8_t>(r == 0 ? 9 : r == 1 ? (x * 7 + x / 3) % 16 : r == 2 ? (x < 5 ? x : 15) : (x / 2) % 16));
    pictures.push_back(p);
  }
  pictures.push_back(Picture{1, 3, {4, 0, 15}});
  // The next check uses this picture by its position, pictures[2], so anything added must go after
  // it.
  pictures.push_back(Picture{5, 2, {1, 2, 3, 4, 5, 6, 6, 6, 7, 8}});
  pictures.push_back(Picture{7, 1, {1, 2, 3, 4, 5, 6, 7}});
  // Bottom row first, each row ended by 0 0, the picture by 0 1.
  EXPECT_EQ(encodeRle4(pictures[2].indices.data(), 5, 2),
            (std::vector<uint8_t>{3, 0x66, 2, 0x78, 0, 0, 0, 4, 0x12, 0x34, 1, 0x55, 0, 1}));
  int n = 0;
  for (const Picture& p : pictures) {
    const std::vector<uint8_t> coded = encodeRle4(p.indices.data(), p.width, p.height);
    const std::vector<uint8_t> file = bmpRle4FileImage(p.width, p.height, coded);
    const fs::path name = folder / ("p" + std::to_string(n++) + ".bmp");
    // The temporary stream is closed at the end of the statement, so the file is complete when
    // Pillow opens it.
    std::ofstream(name, std::ios::binary).write(reinterpret_cast<const char*>(file.data()), static_cast<std::streamsize>(file.size()));
    // The image is not converted, so getdata returns palette indices, not colours, with the top
    // row first. That is the order of `indices`, and the two lists can be compared directly.
    const std::string out = runPillow(folder, "im = Image.open('" + name.string() +
                                                  "')\nprint(im.size[0], im.size[1], im.info.get('compression'))\n"
                                                  "print(*im.getdata())");
    std::istringstream in(out);
    int width = 0, height = 0, compression = -1;
    in >> width >> height >> compression;
    EXPECT_EQ(width, p.width);
    EXPECT_EQ(height, p.height);
    EXPECT_EQ(compression, 2) << out;
    std::vector<uint8_t> read;
    int v = 0;
    while (in >> v) read.push_back(static_cast<uint8_t>(v));
    EXPECT_EQ(read, p.indices) << "picture " << n - 1;
  }
}

TEST_F(PictureOutput, BitmapPlotWrittenAsRle4File) {
  const fs::path file = folder / "plot.bmp";
  plotGlobals().plotDevice = kPlotDeviceBitmap;
  PictureRequest request;
  request.bitmap = true;
  // A bitmap plot takes its file name from the request; the image output path stays empty here.
  request.output = file.string();
  Transform2D placement = identityTransform();
  ScreenPlotRef entrySurface = plot->surface;
  plotToPicture(plot, SectionCursor{}, request, placement, [&](PlotContext* p, Transform2D&) {
    // Bitmap plots map millimetres to pixels one to one, y up from row 99.
    fillPlotBox(*p->surface, nullptr, BoundingBox{10, 30, 60, 80}, pal::RGB(255, 0, 0));
    p->surface->SetPenColour(pal::RGB(0, 0, 255));
    addLineOnSurface(*p->surface, nullptr, Point2D{0, 10}, Point2D{99, 10});
    p->surface->Flush();
  });
  EXPECT_TRUE(engineStatus().statusCode.isBlank());
  EXPECT_EQ(plot->surface, entrySurface);

  const std::string bytes = testkit::readWholeFile(file);
  // 118 bytes come before the pixels: 14 of file header, 40 of info header and 16 palette entries
  // of 4 bytes.
  ASSERT_GT(bytes.size(), 118u);
  EXPECT_EQ(bytes.substr(0, 2), "BM");
  EXPECT_EQ(u32(bytes, 2), bytes.size());
  EXPECT_EQ(u32(bytes, 10), 118u);
  EXPECT_EQ(u32(bytes, 22), 100u) << "positive height: bottom-up rows";
  EXPECT_EQ(u16(bytes, 28), 4u);
  EXPECT_EQ(u32(bytes, 30), kBiRle4);
  // The field at 34 holds the size of the coded pixels alone, so headers and palette are added to
  // reach the file size.
  EXPECT_EQ(u32(bytes, 34) + 118, bytes.size());

  // Row = 99 - y, so the box covers rows 19 to 38: (29, 38) is still red, but (30, 30) lies on the
  // excluded right edge. The line at y = 10 is on row 89; its end pixel at x = 99 is left out and
  // stays white, as does row 88 above it.
  const std::string out = runPillow(folder, "im = Image.open('" + file.string() +
                                                "').convert('RGB')\n"
                                                "for x, y in ((0, 0), (15, 30), (29, 38), (30, 30), (50, 89), (99, 89), (50, 88)):\n"
                                                "    print('%02x%02x%02x' % im.getpixel((x, y)))");
  EXPECT_EQ(out, "ffffff\nff0000\nff0000\nffffff\n0000ff\nffffff\nffffff\n");
}

TEST_F(PictureOutput, BitmapWithoutOutputIsKeptInMemory) {
  plotGlobals().plotDevice = kPlotDeviceBitmap;
  PictureRequest request;
  request.bitmap = true;
  Transform2D placement = identityTransform();
  // Two plots in a row with different colours show that the second replaces the first in memory:
  // the size and the index must both fit the new picture.
  for (pal::COLORREF colour : {pal::RGB(255, 0, 0), pal::RGB(0, 255, 0)}) {
    plotToPicture(plot, SectionCursor{}, request, placement, [&](PlotContext* p, Transform2D&) {
      // The lower edge is -1 because the bottom edge of a fill is left out: y = -1 maps to row
      // 100, so row 99 is still filled.
      fillPlotBox(*p->surface, nullptr, BoundingBox{0, 100, -1, 100}, colour);  // rows 0..99
    });
    const std::vector<uint8_t>& block = pictureMemory().block;
    ASSERT_GT(block.size(), 118u);
    const std::string bytes(block.begin(), block.end());
    EXPECT_EQ(u32(bytes, 2), bytes.size());
    // Every row is one run of the fill's palette index.
    const uint8_t index = nearestStandardColour(colour);
    // Byte 118 is the count of the first run and byte 119 its pair of pixels. A run of one colour
    // carries the same index in both halves, for example 0x99 for index 9.
    EXPECT_EQ(static_cast<uint8_t>(bytes[118 + 1]), (index << 4) | index);
  }
  EXPECT_TRUE(fs::is_empty(folder));
}

TEST(BitmapDevice, LinesAndFillsLandOnPixels) {
  BitmapDc dc;
  pal::HBITMAP bitmap = pal::CreateBitmap32(10, 10);
  dc.SelectObject(bitmap);
  // White everywhere first, so that the pixels which the line and the fill must not touch can be
  // recognised below.
  dc.FillRect(pal::RECT{0, 0, 10, 10}, pal::CreateSolidBrush(0xFFFFFF));
  dc.SelectObject(pal::CreatePen(static_cast<int>(pal::PS_SOLID), 1, pal::RGB(0, 0, 255)));
  dc.MoveToEx(1, 1, nullptr);
  dc.LineTo(5, 1);
  EXPECT_EQ(dc.GetPixel(1, 1), pal::RGB(0, 0, 255));
  EXPECT_EQ(dc.GetPixel(4, 1), pal::RGB(0, 0, 255));
  EXPECT_EQ(dc.GetPixel(5, 1), 0xFFFFFFu) << "the last pixel is left out";
  dc.SelectObject(pal::CreateSolidBrush(pal::RGB(255, 0, 0)));
  // Between BeginPath and EndPath the lines only build the outline; FillPath then fills it with
  // the selected brush. Right and bottom edges are left out, so the corners (2, 4) and (8, 8)
  // cover columns 2 to 7 and rows 4 to 7.
  dc.BeginPath();
  dc.MoveToEx(2, 4, nullptr);
  dc.LineTo(8, 4);
  dc.LineTo(8, 8);
  dc.LineTo(2, 8);
  dc.CloseFigure();
  dc.EndPath();
  dc.FillPath();
  EXPECT_EQ(dc.GetPixel(2, 4), pal::RGB(255, 0, 0));
  EXPECT_EQ(dc.GetPixel(7, 7), pal::RGB(255, 0, 0));
  EXPECT_EQ(dc.GetPixel(8, 8), 0xFFFFFFu);
  EXPECT_EQ(dc.TextOutW(0, 0, u"A", 1), pal::FALSE) << "text is not drawn, and says so";
}

TEST(ImageRows, CopyImageRowReadsOneRow) {
  ImagePixels image;
  image.bytesPerRow = 3;
  image.height = 2;
  image.pixels = {1, 2, 3, 4, 5, 6};
  uint8_t row[3] = {};
  int32_t length = 0;
  // Rows count from 0, so row 1 begins at byte 1 * 3 and holds 4, 5, 6.
  ASSERT_TRUE(copyImageRow(image, 1, row, length));
  EXPECT_EQ(length, 3);
  EXPECT_EQ(row[0], 4);
  EXPECT_EQ(row[2], 6);
  // The row number equals the height here, the first one past the end, and must be refused.
  EXPECT_FALSE(copyImageRow(image, 2, row, length));
}

}  // namespace picture_output_test
}  // namespace
