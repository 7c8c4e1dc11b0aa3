// The image layer over the JPEG and PNG libraries: decoding into image
// items, encoding image items into memory, the file writers of drawn
// pictures and the reading of picture files.
#include <algorithm>
#include <csetjmp>
#include <cctype>
#include <cstring>
#include <memory>


#include "engine/base/colour_model.h"
#include "engine/base/item.h"
#include "engine/images/image_codecs.h"
#include "engine/images/image_memory_streams.h"
#include "engine/images/image_placement.h"
#include "engine/images/image_registry.h"
#include "pal/file_api.h"
#include "pal/folder_file.h"
#include "platform/status_codes.h"

// After the project headers: the JPEG library defines TRUE and FALSE as macros.
#include <jpeglib.h>
#include <jerror.h>
#include <png.h>

namespace engine {

namespace {

using OwnedImage = ItemPtrOf<ImageItem>;

// Moves a decoded picture into an image's data; the picture's size must be
// the image's.
bool takePicture(DecodedPicture& pic, ImagePixels& p) {
  // The sizes are compared before anything is moved, so a mismatch leaves the image as it was.
  if (pic.width != p.width || pic.height != p.height) return false;
  adoptDecodedPixels(pic, p);
  return true;
}

using Decoder = bool (*)(const uint8_t*, size_t, DecodedPicture&, platform::StatusWord&);

// Both picture formats share this path; the decoder and its failure code come in as parameters. A
// failed decoder has already set the status itself, while later failures set it here. In mode 2
// the caller still owns the given image after a null result.
ImageItem* decodeInto(Decoder decode, platform::StatusCode failure, int mode, const uint8_t* data,
                      size_t size, ImageItem* image, platform::StatusWord& status) {
  DecodedPicture pic;
  if (!decode(data, size, pic, status)) return nullptr;
  if (mode == 2) {
    if (!image || !image->pixels || !takePicture(pic, *image->pixels)) {
      status.set(failure);
      return nullptr;
    }
    // Deeper pictures are marked as sample 0 showing black. A 1-bit picture is left out because
    // either polarity can occur there.
    if (pic.bitsPerPixel > 1) image->pixels->photometric = 2;
    return image;
  }
  // The format carries the colour model in the high byte and the bits per pixel in the low one:
  // RGB gives (4 << 8) | 24 = 1048, 8-bit grey gives (3 << 8) | 8 = 776.
  const int32_t format = (pic.colourModel << 8) | pic.bitsPerPixel;
  // The owner frees the new image on the failure return below; only release() at the end hands it
  // to the caller.
  OwnedImage made(newRasterImageHeader(pic.width, pic.height, format, 100, pic.photometric));
  if (!made || !takePicture(pic, *made->pixels)) {
    status.set(failure);
    return nullptr;
  }
  setImageAttributes(*made, 0, "", 0.0f, 0.0f);
  return made.release();
}

// ---- JPEG encoding ----

struct JpegSinkError {
  // Must stay the first member: the library knows only the address of mgr, and jpegEncodeFail
  // casts that address back to the whole struct to reach the jump buffer.
  jpeg_error_mgr mgr;
  std::jmp_buf jump;
};

// The library requires that error_exit does not return, so this jumps back to the setjmp in
// runJpegEncode, which then answers false.
void jpegEncodeFail(j_common_ptr info) { std::longjmp(reinterpret_cast<JpegSinkError*>(info->err)->jump, 1); }
void jpegEncodeQuiet(j_common_ptr, int) {}
// The library's default would print the message to stderr.
void jpegEncodeNoOutput(j_common_ptr) {}

// Everything the destination callbacks need, reached through client_data because the library
// passes them only its own struct. `created` records whether there is a compressor to destroy.
struct JpegEncoder {
  jpeg_compress_struct info{};
  JpegSinkError err{};
  ImageMemoryBuffer* sink = nullptr;
  std::array<uint8_t, 1024> buffer{};
  bool created = false;
};

JpegEncoder* encoderOf(j_compress_ptr info) { return reinterpret_cast<JpegEncoder*>(info->client_data); }

void destInit(j_compress_ptr info) {
  JpegEncoder* e = encoderOf(info);
  info->dest->next_output_byte = e->buffer.data();
  info->dest->free_in_buffer = e->buffer.size();
}
// Each full 1024-byte piece goes to the memory stream; a stream that could
// not take it all stops the encoding.
boolean destFull(j_compress_ptr info) {
  // The library calls this only when the buffer is full, so the whole buffer is written, whatever
  // free_in_buffer says. destInit then rewinds it; without that the next byte would land past its
  // end.
  JpegEncoder* e = encoderOf(info);
  if (writeImageMemoryBuffer(*e->sink, e->buffer.data(), e->buffer.size()) != e->buffer.size())
    ERREXIT(info, JERR_FILE_WRITE);
  destInit(info);
  return TRUE;
}
void destTerm(j_compress_ptr info) {
  JpegEncoder* e = encoderOf(info);
  // Only the filled part of the last piece goes out. For 3000 encoded bytes, two full pieces of
  // 1024 went before, free_in_buffer is 72 and 952 bytes are written here.
  const size_t used = e->buffer.size() - info->dest->free_in_buffer;
  if (writeImageMemoryBuffer(*e->sink, e->buffer.data(), used) != used) ERREXIT(info, JERR_FILE_WRITE);
}

// Encodes through a memory stream in the stream's calling order (initialise,
// lock, encode, read the length, copy out, unlock, free) and appends the
// bytes to `sink` only when the encoding succeeded.
template <typename Encode>
bool encodeThroughMemoryStream(std::vector<uint8_t>& sink, Encode encode) {
  ImageMemoryBuffer stream;
  if (!initImageMemoryBuffer(stream)) return false;
  // The && chain stops at the first failure. growthFailed is checked as well, so an encoder that
  // reports success over a stream that ran out of memory still counts as failed.
  bool ok = lockImageMemoryBuffer(stream) && encode(stream) && !stream.growthFailed;
  if (ok) {
    // The new bytes go behind what the sink already holds, and a failed encoding leaves the sink
    // untouched.
    const size_t old = sink.size();
    sink.resize(old + static_cast<size_t>(stream.length));
    copyImageMemoryBuffer(stream, sink.data() + old);
  }
  unlockImageMemoryBuffer(stream);
  freeImageMemoryBuffer(stream);
  return ok;
}

// Rows come from `row(r, buffer)`; components 1 (grey) or 3 (RGB).
template <typename RowSource>
bool runJpegEncode(JpegEncoder& e, int32_t width, int32_t height, int components, int quality,
                   size_t rowBytes, RowSource row) {
  jpeg_destination_mgr dest{};
  // Built before setjmp, so an error jump passes over no destructor and the vector is still freed
  // by the normal return.
  std::vector<uint8_t> rowBuffer(rowBytes + 3, 0);
  // A library error in any call below comes back here as a nonzero value. The error manager must
  // therefore be installed before this function is called, since even jpeg_create_compress can
  // fail.
  if (setjmp(e.err.jump)) return false;
  jpeg_create_compress(&e.info);
  // Set only after creation succeeded. It lives in the encoder object and not in a local variable,
  // so its value can be relied on after a jump.
  e.created = true;
  e.info.client_data = &e;
  dest.init_destination = destInit;
  dest.empty_output_buffer = destFull;
  dest.term_destination = destTerm;
  e.info.dest = &dest;
  e.info.image_width = static_cast<JDIMENSION>(width);
  e.info.image_height = static_cast<JDIMENSION>(height);
  e.info.input_components = components;
  e.info.in_color_space = components == 1 ? JCS_GRAYSCALE : JCS_RGB;
  // The defaults depend on in_color_space, so that comes first. They also set a quality of their
  // own, so jpeg_set_quality has to follow.
  jpeg_set_defaults(&e.info);
  jpeg_set_quality(&e.info, std::clamp(quality, 0, 100), TRUE);
  jpeg_start_compress(&e.info, TRUE);
  // jpeg_write_scanlines advances next_scanline, which drives the loop and also numbers the row
  // asked for. One row buffer is reused throughout.
  while (e.info.next_scanline < e.info.image_height) {
    row(static_cast<int32_t>(e.info.next_scanline), rowBuffer.data());
    JSAMPROW rows[1] = {rowBuffer.data()};
    jpeg_write_scanlines(&e.info, rows, 1);
  }
  // Flushes the remaining data and calls destTerm; without it the last partial piece would be
  // missing from the stream.
  jpeg_finish_compress(&e.info);
  return true;
}

template <typename RowSource>
bool encodeJpegRows(std::vector<uint8_t>& sink, int32_t width, int32_t height, int components, int quality,
                    size_t rowBytes, RowSource row) {
  return encodeThroughMemoryStream(sink, [&](ImageMemoryBuffer& stream) {
    // The library struct, jump buffer and output buffer sit together on the heap, where the
    // pointers handed to the library stay valid until the compressor is destroyed.
    auto e = std::make_unique<JpegEncoder>();
    e->sink = &stream;
    e->info.err = jpeg_std_error(&e->err.mgr);
    e->err.mgr.error_exit = jpegEncodeFail;
    e->err.mgr.emit_message = jpegEncodeQuiet;
    e->err.mgr.output_message = jpegEncodeNoOutput;
    const bool ok = runJpegEncode(*e, width, height, components, quality, rowBytes, row);
    // Runs after success and after an error jump alike, so the library's own memory is given back
    // either way.
    if (e->created) jpeg_destroy_compress(&e->info);
    return ok;
  });
}

// ---- PNG encoding ----

void pngAppend(png_structp png, png_bytep data, png_size_t n) {
  auto* stream = static_cast<ImageMemoryBuffer*>(png_get_io_ptr(png));
  // A short write becomes a library error: png_error ends in pngEncodeFail, which jumps to the
  // setjmp in runPngEncode.
  if (writeImageMemoryBuffer(*stream, data, n) != n) png_error(png, "memory stream full");
}
// The stream needs no flushing, but a function must be given: with null the library may fall back
// to its default, which treats the stream pointer as a FILE.
void pngNoFlush(png_structp) {}
void pngEncodeWarn(png_structp, png_const_charp) {}
// An error function must not return to the library, so this one jumps and drops the message.
void pngEncodeFail(png_structp png, png_const_charp) { png_longjmp(png, 1); }

struct PngHeader {
  int32_t width = 0;
  int32_t height = 0;
  int depth = 8;
  int colourType = PNG_COLOR_TYPE_RGB;
  std::vector<png_color> palette;
};

template <typename RowSource>
bool runPngEncode(png_structp png, png_infop info, ImageMemoryBuffer& sink, const PngHeader& h,
                  size_t rowBytes, RowSource row) {
  // As in the JPEG encoder, the buffer exists before setjmp so that the error return destroys it.
  std::vector<uint8_t> rowBuffer(rowBytes + 3, 0);
  if (setjmp(png_jmpbuf(png))) return false;
  png_set_write_fn(png, &sink, pngAppend, pngNoFlush);
  png_set_compression_level(png, 9);
  // The header fields come first, then the palette, and png_write_info writes both out before the
  // first row.
  png_set_IHDR(png, info, static_cast<png_uint_32>(h.width), static_cast<png_uint_32>(h.height), h.depth,
               h.colourType, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  if (!h.palette.empty())
    png_set_PLTE(png, info, h.palette.data(), static_cast<int>(h.palette.size()));
  png_write_info(png, info);
  // Without interlacing one pass over the rows is enough. The row source must fill each row in the
  // packed layout that depth and colour type announce.
  for (int32_t r = 0; r < h.height; ++r) {
    row(r, rowBuffer.data());
    png_write_row(png, rowBuffer.data());
  }
  png_write_end(png, info);
  return true;
}

template <typename RowSource>
bool encodePngRows(std::vector<uint8_t>& sink, const PngHeader& h, size_t rowBytes, RowSource row) {
  return encodeThroughMemoryStream(sink, [&](ImageMemoryBuffer& stream) {
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, pngEncodeFail, pngEncodeWarn);
    if (!png) return false;
    png_infop info = png_create_info_struct(png);
    const bool ok = info && runPngEncode(png, info, stream, h, rowBytes, row);
    // Reached on success and failure; a missing info struct is passed as null, and the write
    // struct is still freed.
    png_destroy_write_struct(&png, info ? &info : nullptr);
    return ok;
  });
}

// Whether the bits per pixel are those of the colour model, so that rows
// hold what the encoder is told they hold.
bool modelMatchesBits(const ImagePixels& p) {
  // Indexed by colour model. The range test comes first and guards the lookup; model 5 with 8
  // bits, for example, is refused because its entry is 4.
  static constexpr int16_t kBits[] = {1, 2, 4, 8, 24, 4, 8};
  return p.colourModel <= 6 && p.bitsPerPixel == kBits[p.colourModel];
}

// Row length rounded up to a multiple of 4 bytes. A 24-bit row 5 pixels wide has 120 bits: (120 +
// 31) / 32 = 4 words, or 16 bytes for 15 bytes of samples. The product is taken in 64 bits so that
// a wide row cannot overflow.
size_t alignedStride(int32_t width, int32_t bits) {
  return static_cast<size_t>((static_cast<int64_t>(width) * bits + 31) / 32 * 4);
}

bool drawnSizeUsable(int32_t width, int32_t height) {
  return width > 0 && height > 0 && width <= kMaxDecodedSide && height <= kMaxDecodedSide;
}

}  // namespace

int16_t storedKindForFileName(const std::string& name) {
  std::string upper = name;
  // The cast to unsigned char is needed because toupper is undefined for negative values other
  // than EOF, which bytes above 127 can be where char is signed.
  for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  // Since the match may be anywhere, "a.jpg.png" counts as JPEG, and so does a path with such a
  // folder name.
  return upper.find(".JPG") != std::string::npos || upper.find(".JPEG") != std::string::npos ? 3 : 2;
}

ImageItem* decodeJpegImage(int mode, const uint8_t* data, size_t size, ImageItem* image,
                           platform::StatusWord& status) {
  ImageItem* out = decodeInto(decodeJpegBytes, status::JPGERR, mode, data, size, image, status);
  // Only a new image gets these values; one decoded into in mode 2 keeps its own number and corner
  // switch.
  if (out && mode == 0) {
    out->number = 100;
    out->cornerSwitch = 0;
  }
  return out;
}

ImageItem* decodePngImage(int mode, const uint8_t* data, size_t size, ImageItem* image,
                          platform::StatusWord& status) {
  return decodeInto(decodePngBytes, status::PNGERR, mode, data, size, image, status);
}

bool encodeJpegImage(std::vector<uint8_t>& sink, ImageItem& image, int quality, platform::StatusWord& status) {
  platform::StatusWord ignored;
  // The load's status is dropped because the checks below judge the result: absent or too few
  // pixels end in JPGERR.
  loadImagePixels(image, ignored);
  const ImagePixels* p = image.pixels.get();
  if (!p || (p->colourModel != 3 && p->colourModel != 4) || !modelMatchesBits(*p) || fullPixelBytes(*p) == 0 ||
      static_cast<int64_t>(p->pixels.size()) < fullPixelBytes(*p)) {
    status.set(status::JPGERR);
    return false;
  }
  // With photometric 0 sample 0 shows white, while JPEG grey and RGB take 0 as black, so each byte
  // is mirrored: 0 becomes 255 and 200 becomes 55. The copy in the row buffer is changed, not the
  // image.
  const bool invert = p->photometric == 0;
  const size_t rowBytes = static_cast<size_t>(p->bytesPerRow);
  const bool ok = encodeJpegRows(sink, p->width, p->height, p->colourModel == 3 ? 1 : 3, quality, rowBytes,
                                 [&](int32_t r, uint8_t* out) {
                                   readImageRowRaw(*p, r, out);
                                   if (invert)
                                     for (size_t i = 0; i < rowBytes; ++i) out[i] = static_cast<uint8_t>(255 - out[i]);
                                 });
  if (!ok) status.set(status::JPGERR);
  return ok;
}

bool encodePngImage(std::vector<uint8_t>& sink, ImageItem& image, platform::StatusWord& status) {
  // An earlier status does not survive the call, so a code found afterwards comes from this
  // encoding.
  status.clear();
  platform::StatusWord ignored;
  loadImagePixels(image, ignored);
  const ImagePixels* p = image.pixels.get();
  PngHeader h;
  bool usable = p && modelMatchesBits(*p) && fullPixelBytes(*p) > 0 &&
                static_cast<int64_t>(p->pixels.size()) >= fullPixelBytes(*p);
  if (usable) {
    h.width = p->width;
    h.height = p->height;
    // Models 0 to 3 are grey, with the bits per pixel as the PNG depth. Model 4 needs no branch of
    // its own, as the PngHeader defaults already describe 8-bit RGB.
    if (p->colourModel <= 3) {
      h.colourType = PNG_COLOR_TYPE_GRAY;
      h.depth = p->bitsPerPixel;
    } else if (p->colourModel == 5 || p->colourModel == 6) {
      h.colourType = PNG_COLOR_TYPE_PALETTE;
      h.depth = p->bitsPerPixel;
      // A PNG palette holds 1 to 256 colours, so an absent, empty or larger one makes the picture
      // unusable.
      usable = p->palette && p->palette->count() > 0 && p->palette->count() <= 256;
      if (usable)
        for (const auto& e : p->palette->entries)
          h.palette.push_back({static_cast<png_byte>(e[0] >> 8), static_cast<png_byte>(e[1] >> 8),
                               static_cast<png_byte>(e[2] >> 8)});
    } else if (p->colourModel != 4) {
      usable = false;
    }
  }
  // `usable` must stay in front: it is false for a null `p`, and the arguments that dereference
  // `p` are then not evaluated.
  const bool ok = usable && encodePngRows(sink, h, static_cast<size_t>(p->bytesPerRow),
                                          [&](int32_t r, uint8_t* out) { readImageRowRaw(*p, r, out); });
  if (!ok) status.set(status::PNGERR);
  return ok;
}

bool replaceFileWithBytes(const std::string& path, const uint8_t* data, size_t size) {
  // Both slash kinds separate folders. "a/b.png" splits into "a" and "b.png", "/b.png" keeps "/"
  // as its folder, and a bare "b.png" goes to ".".
  const size_t cut = path.find_last_of("/\\");
  const std::string folder = cut == std::string::npos ? "." : (cut == 0 ? path.substr(0, 1) : path.substr(0, cut));
  const std::string name = cut == std::string::npos ? path : path.substr(cut + 1);
  // The length is passed on as a 32-bit value, and a larger size would be cut short by the cast.
  if (size > 0xFFFFFFFFu) return false;
  return pal::writeFileInFolder(folder, name, data, static_cast<pal::DWORD>(size)) != 0;
}

bool readFileBytes(const std::string& path, std::vector<uint8_t>& out) {
  out.clear();
  pal::HANDLE h = pal::CreateFile(path, pal::GENERIC_READ, pal::FILE_SHARE_READ, pal::OPEN_EXISTING, 0);
  if (h == pal::INVALID_HANDLE_VALUE) return false;
  bool ok = true;
  std::array<uint8_t, 65536> chunk{};
  for (;;) {
    pal::DWORD got = 0;
    if (!pal::ReadFile(h, chunk.data(), static_cast<pal::DWORD>(chunk.size()), &got)) {
      ok = false;
      break;
    }
    // A successful read of zero bytes marks the end, so an empty file gives true with no bytes.
    if (got == 0) break;
    // Tested before the chunk is appended, so the vector does not grow past the limit; a file of
    // exactly the limit is accepted.
    if (static_cast<int64_t>(out.size() + got) > kMaxPictureFileBytes) {
      ok = false;
      break;
    }
    out.insert(out.end(), chunk.begin(), chunk.begin() + got);
  }
  pal::CloseHandle(h);
  // A read error midway leaves no partial contents for the caller.
  if (!ok) out.clear();
  return ok;
}

bool writeJpegFile(int32_t width, int32_t height, int quality, const uint8_t* rows, const std::string& path) {
  if (!rows || !drawnSizeUsable(width, height)) return false;
  const size_t stride = alignedStride(width, 24);
  std::vector<uint8_t> bytes;
  // Source rows are padded to the stride but the encoder gets packed triples: at width 5 rows
  // start 16 bytes apart and 15 bytes of each are copied.
  const bool ok = encodeJpegRows(bytes, width, height, 3, quality, 3 * static_cast<size_t>(width),
                                 [&](int32_t r, uint8_t* out) {
                                   std::memcpy(out, rows + stride * static_cast<size_t>(r), 3 * static_cast<size_t>(width));
                                 });
  return ok && replaceFileWithBytes(path, bytes.data(), bytes.size());
}

bool writePngFile(int32_t width, int32_t height, const uint32_t* palette, int32_t paletteCount,
                  const uint8_t* rows, const std::string& path) {
  if (!rows || !drawnSizeUsable(width, height)) return false;
  PngHeader h;
  h.width = width;
  h.height = height;
  int bits = 24;
  if (palette) {
    // A palette given with an unusable count is an error; it does not fall back to RGB.
    if (paletteCount <= 0 || paletteCount > 256) return false;
    h.colourType = PNG_COLOR_TYPE_PALETTE;
    bits = 8;
    // Red is in the lowest byte: 0x00FF8040 becomes red 0x40, green 0x80, blue 0xFF.
    for (int32_t i = 0; i < paletteCount; ++i)
      h.palette.push_back({static_cast<png_byte>(palette[i] & 0xFF), static_cast<png_byte>((palette[i] >> 8) & 0xFF),
                           static_cast<png_byte>((palette[i] >> 16) & 0xFF)});
  } else if (paletteCount != -1) {
    h.colourType = PNG_COLOR_TYPE_RGB_ALPHA;
    bits = 32;
  }
  const size_t stride = alignedStride(width, bits);
  // The bytes really used in a row, without the padding. With 8-bit indices and width 5 the stride
  // is 8 and rowBytes is 5.
  const size_t rowBytes = static_cast<size_t>(width) * static_cast<size_t>(bits / 8);
  std::vector<uint8_t> bytes;
  const bool ok = encodePngRows(bytes, h, rowBytes, [&](int32_t r, uint8_t* out) {
    std::memcpy(out, rows + stride * static_cast<size_t>(r), rowBytes);
  });
  return ok && replaceFileWithBytes(path, bytes.data(), bytes.size());
}

ImageItem* readImageFile(const std::string& path) {
  const int16_t kind = storedKindForFileName(path);
  std::vector<uint8_t> bytes;
  if (!readFileBytes(path, bytes)) return nullptr;
  platform::StatusWord status;
  OwnedImage image(kind == 3 ? decodeJpegImage(0, bytes.data(), bytes.size(), nullptr, status)
                             : decodePngImage(0, bytes.data(), bytes.size(), nullptr, status));
  // Both a null image and a set status count as failure, and the owner frees an image that came
  // with a status.
  if (!image || !status.isBlank()) return nullptr;
  ImagePixels& p = *image->pixels;
  p.storedKind = kind;
  if (kind == 3) {
    // The size is taken before the bytes are moved away. It fits 32 bits because readFileBytes
    // stops at 512 MiB.
    p.storedSize = static_cast<int32_t>(bytes.size());
    p.storedData = std::move(bytes);
  }
  resetImageCorners(*image);
  p.pixelsValid = true;
  setImageAttributes(*image, 0, "", 0.0f, 0.0f);
  // Registration comes after the stored data, corners and attributes are set, so the search works
  // on a complete image.
  registerImage(true, *image);
  return image.release();
}

}  // namespace engine
