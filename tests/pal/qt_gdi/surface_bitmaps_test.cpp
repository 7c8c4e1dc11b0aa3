// Bitmap sections and palettes, and sections stretched onto an image.
#include "engine/plot/surface_bitmaps.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "pal/gdi/recording_dc.h"
#include "pal/qt_gdi/raster_dc.h"

namespace {
namespace surface_bitmaps_test {

using namespace engine;

pal::COLORREF packed(int r, int g, int b) { return static_cast<pal::COLORREF>(r | (g << 8) | (b << 16)); }

TEST(SurfaceBitmaps, ColourTablesOfTheDepths) {
  auto four = createDibSection(2, 1, 4);
  ASSERT_NE(four, nullptr);
  dibSectionBits(*four)[0] = 0x78;  // pixel values 7 and 8
  EXPECT_EQ(dibPixel(*four, 0, 0), packed(192, 192, 192));
  EXPECT_EQ(dibPixel(*four, 1, 0), packed(128, 128, 128));
  auto eight = createDibSection(1, 1, 8);
  dibSectionBits(*eight)[0] = 255;
  EXPECT_EQ(dibPixel(*eight, 0, 0), packed(224, 224, 192));
  const DibColour e = rgb332Entry(0x4B);  // 75: red 3, green 1, blue 1
  EXPECT_EQ(e.red, 96);
  EXPECT_EQ(e.green, 32);
  EXPECT_EQ(e.blue, 64);
  EXPECT_EQ(createDibSection(1, 1, 16)->masks[0], 0x7C00u);
  EXPECT_EQ(createDibSection(1, 1, 32)->masks[2], 0xFFu);
  EXPECT_EQ(createDibSection(3, 1, 24)->rowBytes, 12);
  EXPECT_EQ(dibColourTable(2).size(), 4u);
  EXPECT_EQ(createDibSection(0, 1, 24), nullptr);
  EXPECT_EQ(createDibSection(1, 1, 12), nullptr);
}

TEST(SurfaceBitmaps, PackedHeaders) {
  const auto masked = packedDibFromSection(*createDibSection(4, 4, 32));
  EXPECT_EQ(masked.size(), 1076u);
  EXPECT_EQ(masked[16], 3);  // bit fields
  const auto rgb = packedDibFromSection(*createDibSection(4, 4, 24));
  EXPECT_EQ(rgb.size(), 1064u);
  EXPECT_EQ(rgb[32] | (rgb[33] << 8), 256);  // the 3-3-2 table the data does not use
  EXPECT_EQ(rgb[40 + 4 * 255 + 2], 224);     // entry 255's red
  const auto four = packedDibFromSection(*createDibSection(4, 4, 4));
  EXPECT_EQ(four[32], 16);
  EXPECT_EQ(four[40 + 4 * 7], 192);
  EXPECT_EQ(paletteFromDib(*createDibSection(1, 1, 1)).size(), 2u);
  EXPECT_EQ(paletteFromDib(*createDibSection(1, 1, 24)).size(), 256u);
}

TEST(SurfaceBitmaps, StretchedAndMirroredOntoADevice) {
  auto section = createDibSection(2, 1, 4);
  dibSectionBits(*section)[0] = 0xC9;  // red (12), blue (9)
  pal::RasterDc dc(20, 10);
  ASSERT_TRUE(drawBitmapStretched(&dc, *section, pal::RECT{0, 0, 10, 5}));
  EXPECT_EQ(dc.GetPixel(2, 2), packed(255, 0, 0));
  EXPECT_EQ(dc.GetPixel(7, 2), packed(0, 0, 255));
  EXPECT_EQ(dc.GetPixel(15, 2), packed(255, 255, 255));
  // A right edge left of the left edge mirrors the picture.
  ASSERT_TRUE(drawBitmapStretched(&dc, *section, pal::RECT{20, 5, 10, 10}));
  EXPECT_EQ(dc.GetPixel(12, 7), packed(0, 0, 255));
  EXPECT_EQ(dc.GetPixel(17, 7), packed(255, 0, 0));
}

// On a palette device the section's own palette is selected as a background
// palette and realised for the drawing, then the earlier one goes back; a
// display copies through a memory context, a printer takes the DIB rows.
TEST(SurfaceBitmaps, PaletteDevicesAndDisplaysAndPrinters) {
  auto section = createDibSection(2, 1, 4);
  pal::RecordingDc printer;
  printer.caps[pal::RASTERCAPS] = pal::RC_PALETTE | pal::RC_BITBLT;
  printer.caps[pal::TECHNOLOGY] = pal::DT_RASPRINTER;
  ASSERT_TRUE(drawBitmapStretched(&printer, *section, pal::RECT{0, 0, 10, 5}));
  ASSERT_EQ(printer.calls.size(), 4u);
  EXPECT_EQ(printer.calls[0], "SelectPalette 16 background");
  EXPECT_EQ(printer.calls[1], "RealizePalette");
  EXPECT_EQ(printer.calls[2].rfind("StretchDIBits", 0), 0u) << printer.calls[2];
  EXPECT_EQ(printer.calls[3], "SelectPalette none foreground");
  EXPECT_EQ(printer.GetSelectedPalette(), nullptr);

  pal::RecordingDc display;
  display.caps[pal::TECHNOLOGY] = pal::DT_RASDISPLAY;
  ASSERT_TRUE(drawBitmapStretched(&display, *createDibSection(4, 2, 24), pal::RECT{1, 2, 9, 6}));
  EXPECT_EQ(display.calls,
            (std::vector<std::string>{"CreateCompatibleDc 4x2", "StretchBlt 1,2 8x4 from 0,0 4x2 0xcc0020"}));

  const pal::HPALETTE palette = pal::CreatePalette(pal::LOGPALETTE{0x300, {{1, 2, 3, 0}}});
  ASSERT_NE(palette, nullptr);
  EXPECT_EQ(palette->palPalEntry[0].peBlue, 3);
  EXPECT_EQ(pal::CreatePalette(pal::LOGPALETTE{}), nullptr);
}

}  // namespace surface_bitmaps_test
}  // namespace
