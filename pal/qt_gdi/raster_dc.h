#pragma once
// A device context that draws into an image in memory: QPainter over a
// 32-bit QImage, antialiasing off, so that pixels come out as a Windows
// device context draws them. R2_XORPEN and SRCINVERT go through Qt's raster
// operations (the pen colour XORed into the pixels), so drawing the same
// thing twice in XOR mode gives back the image as it was.
//
// The header shows no Qt type other than a declaration of QImage, for the
// window framework that puts the image on the screen.
#include <memory>
#include <string>

#include "pal/qt_gdi/painter_dc.h"

class QImage;

namespace pal {

class RasterDc : public PainterDc {
 public:
  // An image of the size (each side at least 1), filled with the colour.
  RasterDc(int width, int height, COLORREF fill = 0xFFFFFF);
  ~RasterDc() override;
  RasterDc(const RasterDc&) = delete;
  RasterDc& operator=(const RasterDc&) = delete;

  int width() const;
  int height() const;
  const QImage& image() const;
  QImage& image();
  // Writes the image as a PNG file; false when it cannot be written.
  bool savePng(const std::string& path) const;

  int FillRect(const RECT& rect, const HBRUSH& brush) override;
  int SetDIBitsToDevice(int x, int y, DWORD width, DWORD height, int xSrc, int ySrc, UINT startScan, UINT lines,
                        const void* bits, const BITMAPINFO* info, UINT usage) override;
  int StretchDIBits(int x, int y, int width, int height, int xSrc, int ySrc, int srcWidth, int srcHeight,
                    const void* bits, const BITMAPINFO* info, UINT usage, DWORD rop) override;
  // From another raster picture a copy takes the images' own copy; any
  // other source, operation or a source area that leaves the source goes
  // pixel by pixel.
  BOOL BitBlt(int x, int y, int width, int height, const Dc& source, int xSource, int ySource,
              DWORD rop) override;
  COLORREF SetPixel(int x, int y, COLORREF colour) override;
  COLORREF GetPixel(int x, int y) const override;
  // Needs a QGuiApplication (Qt's fonts); FALSE without one.
  BOOL TextOutW(int x, int y, const char16_t* text, int count) override;
  int GetDeviceCaps(int index) const override;
  // An image of the size filled with black.
  std::unique_ptr<Dc> CreateCompatibleDc(int width, int height) override;

 private:
  QPainter* painterFor() override;
  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace pal
