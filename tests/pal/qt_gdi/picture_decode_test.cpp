// Pictures decoded for the user interface: bitmaps without alpha, pixels with
// it, and bytes that hold no picture refused.
#include "pal/qt_gdi/picture_decode.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QByteArray>
#include <QImage>

namespace {
namespace picture_decode_test {

// A 2 x 1 PNG: an opaque red pixel, then a half-transparent blue one.
QByteArray twoPixelPng() {
  QImage image(2, 1, QImage::Format_ARGB32);
  image.setPixel(0, 0, qRgba(255, 0, 0, 255));
  image.setPixel(1, 0, qRgba(0, 0, 255, 100));
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "PNG");
  return bytes;
}

TEST(PictureDecode, BitmapsDropTheAlphaAndPixelsKeepIt) {
  const QByteArray png = twoPixelPng();
  const pal::HBITMAP bitmap = pal::decodePictureBitmap(png.constData(), static_cast<size_t>(png.size()));
  ASSERT_TRUE(bitmap);
  ASSERT_EQ(bitmap->pixels.size(), 2u);
  EXPECT_EQ(bitmap->pixels[0], 0xFF0000u);
  EXPECT_EQ(bitmap->pixels[1] & 0xFFu, 0xFFu);  // blue, whatever the blend
  EXPECT_EQ(bitmap->pixels[1] >> 24, 0u);

  pal::PicturePixels pixels;
  ASSERT_TRUE(pal::decodePicturePixels(png.constData(), static_cast<size_t>(png.size()), pixels));
  ASSERT_EQ(pixels.width, 2);
  ASSERT_EQ(pixels.height, 1);
  EXPECT_EQ(pixels.argb[0], 0xFFFF0000u);
  EXPECT_EQ(pixels.argb[1] >> 24, 100u);
}

TEST(PictureDecode, BytesWithoutAPictureAreRefused) {
  const char text[] = "not a picture";
  pal::PicturePixels pixels;
  for (size_t size : {size_t{0}, sizeof text}) {
    EXPECT_FALSE(pal::decodePictureBitmap(text, size)) << size;
    EXPECT_FALSE(pal::decodePicturePixels(text, size, pixels)) << size;
    EXPECT_TRUE(pixels.argb.empty()) << size;
  }
  EXPECT_FALSE(pal::readPictureFileBitmap("/nowhere/at/all.png", nullptr));
}

}  // namespace picture_decode_test
}  // namespace
