/*
 * Decodes JPEG and PNG data in memory into a DecodedPicture with rows of a common layout. Both
 * decoders read through a MemoryImageSource, and both libraries report errors by a long jump back
 * into runJpeg or runPng, which then answer false. The library objects and buffers live in a state
 * owned by the public function, which releases them after success and failure alike. The picture's
 * size is checked before its pixel memory is allocated, and a failed decoding hands back an empty
 * picture with an error status.
 */
#include "engine/images/image_codecs.h"

#include <csetjmp>
#include <cstdio>
#include <algorithm>
#include <cstring>
#include <memory>

#include "engine/base/colour_model.h"
#include "engine/images/image_memory_streams.h"
#include "platform/status_codes.h"

// After the project headers: the JPEG library defines TRUE and FALSE as macros.
#include <jpeglib.h>
#include <jerror.h>
#include <png.h>

namespace engine {

namespace {

// ---- JPEG ----

struct JpegError {
  // This must stay the first member: the library knows only the jpeg_error_mgr, and jpegFail casts
  // its address back to the whole struct.
  jpeg_error_mgr mgr;
  std::jmp_buf jump;
};

void jpegFail(j_common_ptr info) {
  auto* err = reinterpret_cast<JpegError*>(info->err);
  std::longjmp(err->jump, 1);
}

// Warnings are not printed. Data that end before the picture does fail the
// decoding: the library would otherwise make up every missing row, and a few
// bytes could claim a picture of any size.
void jpegQuiet(j_common_ptr info, int level) {
  // Warnings arrive with a negative level. Running out of data is the one turned into an error;
  // the others are ignored and decoding goes on.
  if (level < 0 && info->err->msg_code == JWRN_JPEG_EOF) jpegFail(info);
}
void jpegNoOutput(j_common_ptr) {}

// A four-component pixel to RGB through the engine's colour model: the
// decoder delivers the inks stored inverted, as percentages (255 - b) / 2.55.
void cmykToRgb(const uint8_t* cmyk, uint8_t* rgb) {
  // A stored 255 gives 0 percent ink and a stored 0 gives 100.
  const InkPercent inks{(255 - cmyk[0]) / 2.55, (255 - cmyk[1]) / 2.55, (255 - cmyk[2]) / 2.55,
                        (255 - cmyk[3]) / 2.55};
  const COLORREF colour = cmykToColorref(inks);
  rgb[0] = static_cast<uint8_t>(colour & 0xFF);
  rgb[1] = static_cast<uint8_t>((colour >> 8) & 0xFF);
  rgb[2] = static_cast<uint8_t>((colour >> 16) & 0xFF);
}

// The decoder's source: 1024-byte pieces read from a memory stream. A
// stream that has nothing left fails the decoding rather than letting the
// library pad the picture out.
struct JpegMemorySource {
  // First member for the same reason as in JpegError: the callbacks cast info->src back to this
  // struct.
  jpeg_source_mgr mgr;
  MemoryImageSource stream;
  std::array<uint8_t, 1024> piece;
};

// The decoder asks its source to start and to end; a block in memory has
// nothing to open or give back.
void jpegSourceInit(j_decompress_ptr) {}
boolean jpegSourceFill(j_decompress_ptr info) {
  auto* src = reinterpret_cast<JpegMemorySource*>(info->src);
  const size_t n = readMemoryImageSource(src->stream, src->piece.data(), src->piece.size());
  // ERREXIT ends in jpegFail and does not return, so the library is not handed an empty piece.
  if (n == 0) ERREXIT(info, JERR_INPUT_EOF);
  src->mgr.next_input_byte = src->piece.data();
  src->mgr.bytes_in_buffer = n;
  return TRUE;
}
// A skip can be longer than what is buffered: with 300 bytes left, a skip of 1500 takes 300, then
// a full piece of 1024, then 176 of the next. A skip past the end of the data fails in
// jpegSourceFill.
void jpegSourceSkip(j_decompress_ptr info, long count) {
  auto* src = reinterpret_cast<JpegMemorySource*>(info->src);
  while (count > 0) {
    if (src->mgr.bytes_in_buffer == 0) jpegSourceFill(info);
    const size_t step = std::min(static_cast<size_t>(count), src->mgr.bytes_in_buffer);
    src->mgr.next_input_byte += step;
    src->mgr.bytes_in_buffer -= step;
    count -= static_cast<long>(step);
  }
}
void jpegSourceTerm(j_decompress_ptr) {}

// The state is kept outside runJpeg because a long jump runs no destructors and can leave changed
// locals undefined. The created flag tells the caller whether there is a decoder to destroy.
struct JpegState {
  jpeg_decompress_struct info;
  JpegError err;
  JpegMemorySource source{};
  std::vector<uint8_t> row;
  bool created = false;
};

bool runJpeg(JpegState& s, const uint8_t* data, size_t size, DecodedPicture& out) {
  // Errors in the library calls below come back here, so this must run before the first of them.
  if (setjmp(s.err.jump)) return false;
  jpeg_create_decompress(&s.info);
  s.created = true;
  initMemoryImageSource(data, size, s.source.stream);
  s.source.mgr.init_source = jpegSourceInit;
  s.source.mgr.fill_input_buffer = jpegSourceFill;
  s.source.mgr.skip_input_data = jpegSourceSkip;
  s.source.mgr.resync_to_restart = jpeg_resync_to_restart;
  s.source.mgr.term_source = jpegSourceTerm;
  // An empty buffer makes the decoder call jpegSourceFill for its first byte.
  s.source.mgr.bytes_in_buffer = 0;
  s.source.mgr.next_input_byte = nullptr;
  // The source is attached after jpeg_create_decompress, which clears the struct apart from a few
  // fields such as err.
  s.info.src = &s.source.mgr;
  jpeg_read_header(&s.info, TRUE);
  jpeg_start_decompress(&s.info);
  const int comps = s.info.output_components;
  const int32_t w = static_cast<int32_t>(s.info.output_width);
  const int32_t h = static_cast<int32_t>(s.info.output_height);
  if (comps != 1 && comps != 3 && comps != 4) return false;
  // Refused before any row is read: the picture must fit the row buffers.
  if (!imageSizeUsable(w, h, comps == 1 ? 8 : 24)) return false;
  out.width = w;
  out.height = h;
  out.bitsPerPixel = comps == 1 ? 8 : 24;
  out.colourModel = comps == 1 ? 3 : 4;
  out.photometric = 2;
  out.bytesPerRow = imageBytesPerRow(w, out.bitsPerPixel);
  out.pixels.assign(static_cast<size_t>(h) * out.bytesPerRow, 0);
  // The decoded row has its own buffer because four components a pixel are wider than the three
  // bytes kept in the picture.
  s.row.assign(static_cast<size_t>(w) * comps, 0);
  while (s.info.output_scanline < s.info.output_height) {
    const int32_t r = static_cast<int32_t>(s.info.output_scanline);
    JSAMPROW rows[1] = {s.row.data()};
    if (jpeg_read_scanlines(&s.info, rows, 1) != 1) return false;
    uint8_t* dst = out.pixels.data() + static_cast<size_t>(r) * out.bytesPerRow;
    if (comps == 4) {
      for (int32_t x = 0; x < w; ++x) cmykToRgb(&s.row[4 * x], dst + 3 * x);
    } else {
      std::memcpy(dst, s.row.data(), static_cast<size_t>(w) * comps);
    }
  }
  jpeg_finish_decompress(&s.info);
  return true;
}

// ---- PNG ----

void pngRead(png_structp png, png_bytep dst, png_size_t n) {
  auto* src = static_cast<MemoryImageSource*>(png_get_io_ptr(png));
  // libpng expects exactly n bytes, so a short read is an error; png_error jumps out through
  // pngFail.
  if (readMemoryImageSource(*src, dst, n) != n) png_error(png, "read past end");
}

void pngWarn(png_structp, png_const_charp) {}
// libpng requires that its error handler does not return, hence the jump to the setjmp in runPng.
void pngFail(png_structp png, png_const_charp) { png_longjmp(png, 1); }

struct PngState {
  png_structp png = nullptr;
  png_infop info = nullptr;
  std::vector<uint8_t> buffer;
  std::vector<png_bytep> rows;
};

bool runPng(PngState& s, MemoryImageSource& src, DecodedPicture& out) {
  if (setjmp(png_jmpbuf(s.png))) return false;
  png_set_read_fn(s.png, &src, pngRead);
  png_read_info(s.png, s.info);
  const int colourType = png_get_color_type(s.png, s.info);
  const int depth = png_get_bit_depth(s.png, s.info);
  // The wanted conversions are set before png_read_update_info, so that the type, depth and row
  // size asked for afterwards describe the converted rows. Samples of 16 bits become 8, alpha is
  // dropped, and palette indices of 1 or 2 bits are spread to a byte each. A 2-bit palette picture
  // thus arrives as 8 bits, while 4-bit indices stay packed.
  if (depth == 16) png_set_strip_16(s.png);
  if (colourType == PNG_COLOR_TYPE_PALETTE && depth < 4) png_set_packing(s.png);
  if (colourType & PNG_COLOR_MASK_ALPHA) png_set_strip_alpha(s.png);
  png_set_interlace_handling(s.png);
  png_read_update_info(s.png, s.info);

  const int32_t w = static_cast<int32_t>(png_get_image_width(s.png, s.info));
  const int32_t h = static_cast<int32_t>(png_get_image_height(s.png, s.info));
  const int type = png_get_color_type(s.png, s.info);
  const int bits = png_get_bit_depth(s.png, s.info);
  uint16_t model;
  int16_t bpp;
  if (type == PNG_COLOR_TYPE_RGB) {
    model = 4;
    bpp = 24;
  } else if (type == PNG_COLOR_TYPE_GRAY) {
    bpp = static_cast<int16_t>(bits);
    if (bits == 1) model = 0;
    else if (bits == 2) model = 1;
    else if (bits == 4) model = 2;
    else model = 3;
  } else if (type == PNG_COLOR_TYPE_PALETTE) {
    bpp = static_cast<int16_t>(bits);
    model = bits == 4 ? 5 : 6;
    png_colorp colours = nullptr;
    int count = 0;
    if (png_get_PLTE(s.png, s.info, &colours, &count) == 0) return false;
    out.palette.resize(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
      // The 8-bit components move to the high byte of 16-bit ones, so 255 becomes 65280.
      out.palette[i] = {static_cast<uint16_t>(colours[i].red << 8),
                        static_cast<uint16_t>(colours[i].green << 8),
                        static_cast<uint16_t>(colours[i].blue << 8)};
    }
  } else {
    return false;
  }
  // Refused before any row is read: the picture must fit the row buffers.
  if (!imageSizeUsable(w, h, bpp)) return false;
  const size_t rowBytes = png_get_rowbytes(s.png, s.info);
  // The product is formed in 64 bits, so it cannot wrap before it is compared with the limit.
  if (static_cast<int64_t>(rowBytes) * h > kMaxImageBytes) return false;
  s.buffer.assign(rowBytes * static_cast<size_t>(h), 0);
  s.rows.resize(static_cast<size_t>(h));
  // An interlaced picture is completed over several passes, so png_read_image needs pointers to
  // all rows at once.
  for (int32_t r = 0; r < h; ++r) s.rows[r] = s.buffer.data() + rowBytes * r;
  png_read_image(s.png, s.rows.data());
  png_read_end(s.png, nullptr);

  out.width = w;
  out.height = h;
  out.bitsPerPixel = bpp;
  out.colourModel = model;
  out.photometric = bpp > 1 ? 2 : 0;
  out.bytesPerRow = imageBytesPerRow(w, bpp);
  out.pixels.assign(static_cast<size_t>(h) * out.bytesPerRow, 0);
  // The two row lengths can differ by padding; taking the smaller one keeps the copy inside both
  // rows, and padding bytes in the picture stay 0.
  const size_t copy = std::min(rowBytes, static_cast<size_t>(out.bytesPerRow));
  for (int32_t r = 0; r < h; ++r)
    std::memcpy(out.pixels.data() + static_cast<size_t>(r) * out.bytesPerRow, s.rows[r], copy);
  return true;
}

}  // namespace

bool decodeJpegBytes(const uint8_t* data, size_t size, DecodedPicture& out,
                     platform::StatusWord& status) {
  status.clear();
  out = DecodedPicture{};
  if (data == nullptr || size == 0) {
    status.set(status::JPGERR);
    return false;
  }
  auto s = std::make_unique<JpegState>();
  // The error handlers are in place before runJpeg creates the decoder, because creating it can
  // already report an error.
  s->info.err = jpeg_std_error(&s->err.mgr);
  s->err.mgr.error_exit = jpegFail;
  s->err.mgr.emit_message = jpegQuiet;
  s->err.mgr.output_message = jpegNoOutput;
  const bool ok = runJpeg(*s, data, size, out);
  if (s->created) jpeg_destroy_decompress(&s->info);
  if (!ok) {
    // A failure may come after some rows were stored, so the partial picture is thrown away.
    out = DecodedPicture{};
    status.set(status::JPGERR);
  }
  return ok;
}

bool decodePngBytes(const uint8_t* data, size_t size, DecodedPicture& out,
                    platform::StatusWord& status) {
  status.clear();
  out = DecodedPicture{};
  PngState s;
  MemoryImageSource src;
  initMemoryImageSource(data, data ? size : 0, src);
  bool ok = false;
  // The signature is tested on the block itself, not through src, so libpng still reads the stream
  // from its first byte.
  if (data != nullptr && size >= 8 && png_sig_cmp(data, 0, 8) == 0) {
    s.png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, pngFail, pngWarn);
    if (s.png) s.info = png_create_info_struct(s.png);
    if (s.png && s.info) ok = runPng(s, src, out);
  }
  // The info struct may be missing when its creation failed, and then a null pointer is passed for
  // it.
  if (s.png) png_destroy_read_struct(&s.png, s.info ? &s.info : nullptr, nullptr);
  if (!ok) {
    out = DecodedPicture{};
    status.set(status::PNGERR);
  }
  return ok;
}

}  // namespace engine
