/*
 * Holds a 24-bit picture while the engine draws, then turns it into a file, text lines or an image
 * item. Drawing goes to a separate 32-bit bitmap, and copyDrawingToBits has to bring it over
 * before renderToRasterImage, which works on the 24-bit rows as they stand. Finishing takes the
 * caller's reference and uses the surface up. Its file modes read the path and JPEG quality from
 * one shared record that is set beforehand. saveImageFile is a separate way out: it writes the
 * stored bytes of an existing image item, locally or through a repository document.
 */
#include "engine/plot/offscreen_image.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

#include "engine/base/item.h"
#include "engine/images/image_codecs.h"
#include "engine/images/image_registry.h"
#include "engine/images/raster_image.h"
#include "platform/cloud_docs.h"
#include "platform/status_codes.h"

namespace engine {

namespace {

struct PictureOutput {
  std::string path;
  PlotOutputKind kind;
};

// One record for the whole process, made on first use. The functions for the output path and kind
// hand out references into it, so a later change shows through a reference taken earlier.
PictureOutput& pictureOutput() {
  static PictureOutput o;
  return o;
}

// Stored blue, green, red become red, green, blue; with flip the rows are
// reversed.
void toRgbRows(OffscreenPlot& s, bool flip) {
  // Swapping the outer two bytes is its own inverse, so a second call would put blue first again.
  // The fill bytes at the end of a row are left alone.
  auto& bits = s.bits();
  const size_t stride = s.stride();
  for (int32_t r = 0; r < s.height(); ++r) {
    uint8_t* row = bits.data() + stride * static_cast<size_t>(r);
    for (int32_t x = 0; x < s.width(); ++x) std::swap(row[3 * x], row[3 * x + 2]);
  }
  if (!flip) return;
  // Half the rows are enough, as each swap settles two: with 5 rows, 0 and 4 then 1 and 3 change
  // places and row 2 stays.
  for (int32_t r = 0; r < s.height() / 2; ++r)
    std::swap_ranges(bits.begin() + static_cast<std::ptrdiff_t>(stride * r),
                     bits.begin() + static_cast<std::ptrdiff_t>(stride * (r + 1)),
                     bits.begin() + static_cast<std::ptrdiff_t>(stride * (s.height() - 1 - r)));
}

// The stored kind a file name chooses: 2 for ".png", 3 for ".jpg", else 0.
int16_t kindOfEnding(const std::string& name) {
  // The dot must be fourth from the end, so ".jpeg" gives 0.
  if (name.size() < 4 || name[name.size() - 4] != '.') return 0;
  std::string ending = name.substr(name.size() - 4);
  // The cast keeps bytes above 127 from reaching tolower as negative values, for which it is
  // undefined.
  for (char& c : ending) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return ending == ".png" ? 2 : ending == ".jpg" ? 3 : 0;
}

}  // namespace

// The 24-bit rows and the 32-bit drawing bitmap are two separate pictures. If the second cannot be
// made, canDraw() is false but the rows can still be filled and finished.
OffscreenPlot::OffscreenPlot(int32_t width, int32_t height, std::vector<uint8_t> bits)
    : width_(width), height_(height), stride_(dibStride24(width)), bits_(std::move(bits)) {
  clientWidth = width;
  clientHeight = height;
  drawing_ = pal::CreateBitmap32(width, height);
  if (drawing_) {
    device_.SelectObject(drawing_);
    deviceContext = &device_;
  }
}

// device_ is a member and is destroyed before the base class, so the base must not be left with a
// pointer to it.
OffscreenPlot::~OffscreenPlot() { deviceContext = nullptr; }

void OffscreenPlot::copyDrawingToBits() {
  Flush();
  if (!drawing_ || !hasBitmap()) return;
  for (int32_t r = 0; r < height_; ++r) {
    uint8_t* row = bits_.data() + stride_ * static_cast<size_t>(r);
    // The source rows follow each other without fill bytes, while the target rows lie stride_
    // bytes apart.
    const uint32_t* source = drawing_->pixels.data() + static_cast<size_t>(r) * static_cast<size_t>(width_);
    for (int32_t x = 0; x < width_; ++x) {
      const uint32_t rgb = source[x];  // 0x00RRGGBB
      row[3 * x] = static_cast<uint8_t>(rgb & 0xFF);
      row[3 * x + 1] = static_cast<uint8_t>((rgb >> 8) & 0xFF);
      row[3 * x + 2] = static_cast<uint8_t>((rgb >> 16) & 0xFF);
    }
  }
}

// Both pictures get the colour, so the background is there whether or not copyDrawingToBits is
// called.
void OffscreenPlot::fill(uint32_t colour) {
  if (drawing_) {
    // Red and blue change places for the 32-bit bitmap: 0x00332211 becomes 0x00112233.
    const uint32_t rgb = ((colour & 0xFF) << 16) | (colour & 0xFF00) | ((colour >> 16) & 0xFF);
    std::fill(drawing_->pixels.begin(), drawing_->pixels.end(), rgb);
  }
  for (int32_t r = 0; r < height_ && hasBitmap(); ++r) {
    uint8_t* row = bits_.data() + stride_ * static_cast<size_t>(r);
    for (int32_t x = 0; x < width_; ++x) {
      row[3 * x] = static_cast<uint8_t>((colour >> 16) & 0xFF);
      row[3 * x + 1] = static_cast<uint8_t>((colour >> 8) & 0xFF);
      row[3 * x + 2] = static_cast<uint8_t>(colour & 0xFF);
    }
  }
}

void writeCmykHexLines(TextLineSink* stream, int32_t width, int32_t height, const uint8_t* rows) {
  if (!stream || !rows || width <= 0 || height <= 0) return;
  constexpr size_t kDigitsPerLine = 60;
  const size_t stride = dibStride24(width);
  std::string text;
  char pixel[9];
  for (int32_t r = 0; r < height; ++r) {
    const uint8_t* row = rows + stride * static_cast<size_t>(r);
    for (int32_t x = 0; x < width; ++x) {
      // A pure red pixel (255, 0, 0) gives 00ffff00.
      std::snprintf(pixel, sizeof pixel, "%02x%02x%02x00", 255 - row[3 * x], 255 - row[3 * x + 1],
                    255 - row[3 * x + 2]);
      text += pixel;
      // At most 59 digits are waiting when a pixel adds its 8, so one line for each pixel is
      // enough and no loop is needed.
      if (text.size() >= kDigitsPerLine) {
        stream->writeLine("%" + text.substr(0, kDigitsPerLine));
        text.erase(0, kDigitsPerLine);
      }
    }
  }
  if (!text.empty()) stream->writeLine("%" + text);
}

size_t dibStride24(int32_t width) {
  // Rounded up to whole 32-bit units: a width of 5 has 120 bits, (120 + 31) / 32 = 4 units, so 16
  // bytes. The product is taken in 64 bits so that a large width cannot overflow.
  return width > 0 ? static_cast<size_t>((static_cast<int64_t>(width) * 24 + 31) / 32 * 4) : 0;
}

OffscreenPlotRef createOffscreenSurface(int32_t width, int32_t height, int32_t mode,
                                        OffscreenImageTarget& target, uint32_t background,
                                        platform::StatusWord& st) {
  // Everything in the target is reset, so the caller has to set textFile and flipRows after this
  // call.
  target = OffscreenImageTarget{};
  target.width = width;
  target.height = height;
  target.mode = mode;
  const bool usable = width > 0 && height > 0 && width <= kMaxDecodedSide && height <= kMaxDecodedSide &&
                      static_cast<int64_t>(dibStride24(width)) * height <= kMaxImageBytes;
  if (!usable) {
    st.set(status::UPLINI);
    return nullptr;
  }
  std::vector<uint8_t> bits(dibStride24(width) * static_cast<size_t>(height), 0);
  auto surface = std::make_shared<OffscreenPlot>(width, height, std::move(bits));
  surface->fill(background);
  target.bitmap = true;
  return surface;
}

ImageItem* renderToRasterImage(OffscreenPlotRef& surface, OffscreenImageTarget& target, std::vector<uint8_t>* kept) {
  // The caller's reference is emptied here, whatever the mode.
  OffscreenPlotRef s = std::move(surface);
  target.fileWritten = false;
  if (!s || !s->hasBitmap()) return nullptr;
  const int32_t mode = target.mode;
  // This mode leaves before the conversion, so the kept rows are still blue, green, red and not
  // flipped.
  if (mode == kFinishKeepBitmap) {
    if (kept) *kept = s->takeBitmap();
    return nullptr;
  }
  if (mode == kFinishDiscard) return nullptr;
  toRgbRows(*s, target.flipRows);
  ImageItem* image = nullptr;
  const std::string& path = imageOutputPath();
  switch (mode) {
    case kFinishJpegFile:
      target.fileWritten = writeJpegFile(s->width(), s->height(), plotOutputKind().jpegQuality, s->bits().data(), path);
      break;
    case kFinishPngFile:
      target.fileWritten = writePngFile(s->width(), s->height(), nullptr, -1, s->bits().data(), path);
      break;
    case kFinishNothing: break;
    case kFinishHexLines: writeCmykHexLines(target.textFile, s->width(), s->height(), s->bits().data()); break;
    default: image = rgbImageFromDibRows(s->width(), s->height(), s->bits().data()); break;
  }
  // Other holders may keep the shared surface alive, so its pixels are freed here explicitly.
  s->releaseBitmap();
  return image;
}

const std::string& imageOutputPath() { return pictureOutput().path; }
void setImageOutputPath(std::string path) { pictureOutput().path = std::move(path); }
PlotOutputKind& plotOutputKind() { return pictureOutput().kind; }

bool saveImageFile(ImageItem& image, const std::string& name, const std::string& comment) {
  if (!image.pixels) return false;
  ImagePixels& p = *image.pixels;
  const int16_t kind = kindOfEnding(name);
  // Bytes stored in the other format must not go out under the new ending. This changes the image
  // item itself, not just the file.
  if (kind != 0 && kind != p.storedKind) {
    p.storedKind = kind;
    p.storedData.clear();
    p.storedSize = 0;
  }
  if (!ensureStoredImageDataDefault(image) || p.storedData.empty()) return false;
  std::unique_ptr<platform::CINetDocContext> context;
  std::string path = name;
  if (platform::IsRepoDocument(name)) {
    platform::StatusWord status;
    context = platform::OpenRepoDocContext(name, true, status, false);
    if (!context) return false;
    context->SetCheckinComment(comment.empty() ? std::string(kDefaultCheckinComment) : comment);
    path = context->GetLocalPath();
  }
  const bool written = replaceFileWithBytes(path, p.storedData.data(), p.storedData.size());
  if (!context) return written;
  // A failed write uploads nothing.
  if (!written) context->SetCommitOnClose(false);
  platform::StatusWord status;
  const bool closed = context->Close(status);
  return written && closed;
}

}  // namespace engine
