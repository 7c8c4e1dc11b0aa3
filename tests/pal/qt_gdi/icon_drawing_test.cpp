// Icons on a raster device context: transparency blended with what is
// there, drawing at another size, the mask and image parts alone, and image
// lists that keep their icons at the list's size.
#include <gtest/gtest.h>

#include <QByteArray>
#include <QtGlobal>

#include "pal/gdi/icons.h"
#include "pal/qt_gdi/raster_dc.h"

namespace {
namespace icon_drawing_test {

using namespace pal;

const bool kOffscreen = [] {
  if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  return true;
}();

// 2 x 2: opaque red, transparent, half-transparent blue, opaque green.
HICON quarters() {
  return CreateIconFromPixels(2, 2, {0xFFFF0000u, 0x00000000u, 0x800000FFu, 0xFF00FF00u});
}

TEST(Icons, PixelsBlendWithTheDeviceAndTransparentOnesLeaveIt) {
  RasterDc dc(6, 6, RGB(255, 255, 255));
  ASSERT_TRUE(DrawIcon(dc, 1, 2, quarters()));
  EXPECT_EQ(dc.GetPixel(1, 2), RGB(255, 0, 0));
  EXPECT_EQ(dc.GetPixel(2, 2), RGB(255, 255, 255));
  EXPECT_EQ(dc.GetPixel(1, 3), RGB(127, 127, 255));  // half blue over white
  EXPECT_EQ(dc.GetPixel(2, 3), RGB(0, 255, 0));
  EXPECT_EQ(dc.GetPixel(0, 2), RGB(255, 255, 255));
  EXPECT_FALSE(DrawIcon(dc, 0, 0, nullptr));
  ICONINFO info;
  ASSERT_TRUE(GetIconInfo(quarters(), &info));
  EXPECT_EQ(info.width, 2);
  EXPECT_FALSE(GetIconInfo(nullptr, &info));
  // Sizes the icon cannot have are refused.
  EXPECT_EQ(CreateIconFromPixels(2, 2, {1u, 2u, 3u}), nullptr);
  EXPECT_EQ(CreateIconFromPixels(0, 1, {}), nullptr);
}

TEST(Icons, DrawIconExScalesAndDrawsMaskOrImageAlone) {
  RasterDc dc(8, 8, RGB(255, 255, 255));
  ASSERT_TRUE(DrawIconEx(dc, 0, 0, quarters(), 4, 4, 0, nullptr, DI_NORMAL));
  EXPECT_EQ(dc.GetPixel(1, 1), RGB(255, 0, 0));      // each icon pixel covers 2 x 2
  EXPECT_EQ(dc.GetPixel(3, 3), RGB(0, 255, 0));
  EXPECT_EQ(dc.GetPixel(3, 0), RGB(255, 255, 255));

  RasterDc mask(2, 2, RGB(255, 255, 255));
  ASSERT_TRUE(DrawIconEx(mask, 0, 0, quarters(), 0, 0, 0, nullptr, DI_MASK));
  EXPECT_EQ(mask.GetPixel(0, 0), RGB(0, 0, 0));
  EXPECT_EQ(mask.GetPixel(1, 0), RGB(255, 255, 255));

  RasterDc image(2, 2, RGB(255, 255, 255));
  ASSERT_TRUE(DrawIconEx(image, 0, 0, quarters(), 0, 0, 0, nullptr, DI_IMAGE));
  EXPECT_EQ(image.GetPixel(1, 0), RGB(0, 0, 0));    // the transparent pixel drawn as it is stored
  EXPECT_EQ(image.GetPixel(0, 1), RGB(0, 0, 255));
  EXPECT_FALSE(DrawIconEx(image, 0, 0, quarters(), 0, 0, 0, nullptr, 0));
}

TEST(Icons, ImageListsKeepIconsAtTheirSizeByIndex) {
  CImageList list;
  EXPECT_EQ(list.Add(quarters()), -1);  // not created
  ASSERT_TRUE(list.Create(4, 4, ILC_COLOR32 | ILC_MASK, 2, 1));
  EXPECT_EQ(list.Add(quarters()), 0);
  EXPECT_EQ(list.Add(CreateIconFromPixels(4, 4, std::vector<std::uint32_t>(16, 0xFF000000u))), 1);
  EXPECT_EQ(list.Add(nullptr), -1);
  EXPECT_EQ(list.GetImageCount(), 2);
  ASSERT_NE(list.ExtractIcon(0), nullptr);
  EXPECT_EQ(list.ExtractIcon(0)->width, 4);

  RasterDc dc(10, 10, RGB(255, 255, 255));
  ASSERT_TRUE(list.Draw(&dc, 0, POINT{5, 5}, ILD_TRANSPARENT));
  EXPECT_EQ(dc.GetPixel(5, 5), RGB(255, 0, 0));
  EXPECT_EQ(dc.GetPixel(8, 8), RGB(0, 255, 0));
  EXPECT_FALSE(list.Draw(&dc, 2, POINT{0, 0}, ILD_NORMAL));
  EXPECT_TRUE(list.Remove(0));
  EXPECT_EQ(list.GetImageCount(), 1);
  EXPECT_EQ(list.ExtractIcon(1), nullptr);
}

}  // namespace icon_drawing_test
}  // namespace
