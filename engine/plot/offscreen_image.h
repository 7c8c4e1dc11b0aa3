#pragma once
// The off-screen picture the engine draws into instead of a window (3D
// textures, pictures of views, bitmap plots), the step that turns the
// finished picture into an image item or a file, and the saving of an image
// item as a PNG or JPEG file, locally or into the document repository.
//
// The surface is a 24-bit picture with top-down rows, each 4-byte aligned
// (((width * 24 + 31) / 32) * 4 bytes) and stored blue, green, red as a
// device-independent bitmap holds them. Callers share it (OffscreenPlotRef);
// finishing releases it.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/plot/bitmap_dc.h"
#include "engine/plot/plot_context.h"
#include "platform/status_word.h"

namespace engine {

struct ImageItem;

// Receives the lines of finishing mode 4.
class TextLineSink {
 public:
  virtual ~TextLineSink() = default;
  virtual void writeLine(std::string_view line) = 0;
};

// Writes a picture as comment lines of hexadecimal colour values: for each
// pixel of the height rows of width pixels (red, green, blue; each row at a
// multiple of dibStride24, its fill bytes not written) 255 minus red, green
// and blue in two lower-case digits each, then "00" for black; lines of "%"
// and 60 digits, the last one shorter, a pixel's digits possibly split across
// two lines. Nothing for a width or height of 0.
void writeCmykHexLines(TextLineSink* stream, int32_t width, int32_t height, const uint8_t* rows);

// The surface draws through a memory device context over a 32-bit bitmap of
// its size (none above 32767 pixels on a side: nothing is drawn then);
// copyDrawingToBits brings what was drawn into the 24-bit picture.
class OffscreenPlot : public CScreenPlot {
 public:
  OffscreenPlot(int32_t width, int32_t height, std::vector<uint8_t> bits);
  ~OffscreenPlot();
  OffscreenPlot(const OffscreenPlot&) = delete;
  OffscreenPlot& operator=(const OffscreenPlot&) = delete;
  // Whether the surface has a device context to draw on.
  bool canDraw() const { return drawing_ != nullptr; }
  // Flushes the surface and copies the device's bitmap into the picture.
  void copyDrawingToBits();
  int32_t width() const { return width_; }
  int32_t height() const { return height_; }
  size_t stride() const { return stride_; }
  // The pixel bits: height rows of stride bytes, blue, green, red; empty
  // once the bitmap is released.
  std::vector<uint8_t>& bits() { return bits_; }
  bool hasBitmap() const { return !bits_.empty(); }
  // Fills (0, 0)-(width, height) with a colour 0x00BBGGRR.
  void fill(uint32_t colour);
  // Hands the bitmap to the caller (finishing mode 6).
  std::vector<uint8_t> takeBitmap() { return std::move(bits_); }
  void releaseBitmap() { std::vector<uint8_t>().swap(bits_); }

 private:
  int32_t width_;
  int32_t height_;
  size_t stride_;
  std::vector<uint8_t> bits_;
  BitmapDc device_;
  pal::HBITMAP drawing_;
};
using OffscreenPlotRef = std::shared_ptr<OffscreenPlot>;

// Finishing modes.
inline constexpr int32_t kFinishJpegFile = 1;
inline constexpr int32_t kFinishPngFile = 2;
inline constexpr int32_t kFinishNothing = 3;
inline constexpr int32_t kFinishHexLines = 4;
inline constexpr int32_t kFinishKeepBitmap = 6;
inline constexpr int32_t kFinishDiscard = 8;

struct OffscreenImageTarget {
  bool bitmap = false;               // the surface's picture exists
  TextLineSink* textFile = nullptr;  // mode 4 output, set by the caller
  bool flipRows = false;             // reverse the rows before use (3D renderer drew)
  int32_t width = 0;
  int32_t height = 0;
  int32_t mode = 0;
  bool fileWritten = false;          // modes 1 and 2: the file was written
};

// Row stride of a 24-bit picture: ((width * 24 + 31) / 32) * 4.
size_t dibStride24(int32_t width);

// A surface of width x height filled with the background colour (0x00BBGGRR).
// Null, with "UPLINI" in the status and the target's bitmap off, when the
// picture cannot be made (a side not above 0 or above 60000, or more than
// the pixel limit).
OffscreenPlotRef createOffscreenSurface(int32_t width, int32_t height, int32_t mode,
                                        OffscreenImageTarget& target, uint32_t background,
                                        platform::StatusWord& status);
// Finishes the picture by the target's mode: 1 a JPEG file at the current
// output path with the plot output's JPEG quality, 2 a PNG file (RGB), 3
// nothing, 4 hexadecimal colour lines into the target's text file, 6 the
// bitmap left to the caller (in `kept`), 8 nothing, any other mode a new
// 24-bit image item (resolution 100). Always releases the surface.
ImageItem* renderToRasterImage(OffscreenPlotRef& surface, OffscreenImageTarget& target,
                               std::vector<uint8_t>* kept = nullptr);

// The current output path of picture files (empty when none is written).
const std::string& imageOutputPath();
void setImageOutputPath(std::string path);
// The plot output kind and its JPEG quality while a picture is drawn (4 JPEG
// with quality, 5 PNG, 6 nothing, 7 other; 0 when no picture is drawn).
struct PlotOutputKind {
  int32_t kind = 0;
  int16_t jpegQuality = 80;
};
PlotOutputKind& plotOutputKind();

// Saves an image as a file: a name ending in ".png" or ".jpg" (any case)
// chooses PNG or JPEG storage (a change drops the stored bytes of the other
// kind), any other ending keeps the image's. A repository path is written
// to its document's local copy and checked in with the comment ("Checkin
// from Trevalnix" when empty). False when the bytes cannot be made, the
// file cannot be written (no file is left) or the repository refuses; a
// failed write uploads nothing.
[[nodiscard]] bool saveImageFile(ImageItem& image, const std::string& name, const std::string& comment);
inline constexpr std::string_view kDefaultCheckinComment = "Checkin from Trevalnix";

}  // namespace engine
