// The memory streams under the codecs: growth of the write block, a grow that
// fails, short reads at the end of a block, and real PNG and JPEG files
// carried through them.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/images/image_codecs.h"
#include "engine/images/image_memory_streams.h"
#include "platform/status_codes.h"
#include "testkit/scratch_folder.h"

namespace {
namespace image_memory_streams_test {

using engine::ImageMemoryBuffer;
using engine::MemoryImageSource;

// A linear congruential generator whose 32-bit state wraps by unsigned arithmetic. Bits 16 to 23
// of each state become the byte, so a seed gives the same bytes on every run, and the tests can
// compare against them without stored data. The result is noisy enough to compress badly, which
// the PNG and JPEG test depends on.
std::vector<uint8_t> pattern(size_t n, uint32_t seed) {
  std::vector<uint8_t> v(n);
  for (size_t i = 0; i < n; ++i) {
    seed = seed * 1103515245u + 12345u;
    v[i] = static_cast<uint8_t>(seed >> 16);
  }
  return v;
}

// Owns a block that is initialised and locked, ready for writing. The destructor frees it even
// when the test has already done so by hand, as with big below, so freeing twice has to stay
// harmless.
struct Stream {
  Stream() {
    EXPECT_EQ(engine::initImageMemoryBuffer(b), 1);
    EXPECT_TRUE(engine::lockImageMemoryBuffer(b));
  }
  ~Stream() { engine::freeImageMemoryBuffer(b); }
  // Sized by length, not capacity, so the unused tail of the block never enters a comparison.
  std::vector<uint8_t> bytes() const {
    std::vector<uint8_t> out(b.length);
    engine::copyImageMemoryBuffer(b, out.data());
    return out;
  }
  ImageMemoryBuffer b;
};

TEST(ImageMemoryBuffer, GrowsBy65536AndKeepsTheBytesInOrder) {
  Stream s;
  EXPECT_EQ(s.b.capacity, 65536u);
  EXPECT_FALSE(engine::lockImageMemoryBuffer(s.b));  // already locked
  // Exactly one block: a write that just fills the capacity must not grow it.
  const auto first = pattern(65536, 1);
  EXPECT_EQ(engine::writeImageMemoryBuffer(s.b, first.data(), first.size()), 65536u);
  EXPECT_EQ(s.b.capacity, 65536u);
  // The 65537th byte no longer fits, so the block grows by one step, from 65536 to 131072.
  const uint8_t one = 7;
  EXPECT_EQ(engine::writeImageMemoryBuffer(s.b, &one, 1), 1u);
  EXPECT_EQ(s.b.capacity, 131072u);
  EXPECT_EQ(s.b.length, 65537u);

  Stream big;
  // One call has to grow repeatedly: three blocks hold 196608 bytes, too few for 200000, and four
  // hold 262144.
  const auto many = pattern(200000, 2);
  EXPECT_EQ(engine::writeImageMemoryBuffer(big.b, many.data(), many.size()), 200000u);
  EXPECT_EQ(big.b.capacity, 4u * 65536u);  // grown three times
  EXPECT_EQ(big.bytes(), many);
  // Growing may move the block, so the write pointer has to be an offset from the present base,
  // not from the one the write began with.
  EXPECT_EQ(big.b.writePointer, big.b.base + 200000);

  // Unlocking only withdraws the base address; the handle and the two sizes are cleared by the
  // free that follows.
  engine::unlockImageMemoryBuffer(big.b);
  EXPECT_EQ(big.b.base, nullptr);
  engine::freeImageMemoryBuffer(big.b);
  EXPECT_EQ(big.b.handle, nullptr);
  EXPECT_EQ(big.b.capacity, 0u);
  EXPECT_EQ(big.b.length, 0u);
}

void* noBlock(size_t) { return nullptr; }
void* noGrowth(void*, size_t) { return nullptr; }
void release(void* p) { std::free(p); }
void* heap(size_t n) { return std::malloc(n); }

TEST(ImageMemoryBuffer, AFailedAllocationOrGrowthStopsTheWrite) {
  // The three functions allocate, grow and release a block, in that order. Here even the first
  // allocation fails.
  const engine::ImageBlockAllocator none{noBlock, noGrowth, release};
  ImageMemoryBuffer b;
  EXPECT_EQ(engine::initImageMemoryBuffer(b, none), 0);
  EXPECT_FALSE(engine::lockImageMemoryBuffer(b));
  const uint8_t x = 1;
  EXPECT_EQ(engine::writeImageMemoryBuffer(b, &x, 1), 0u);  // no block: nothing written anywhere

  // The same buffer is initialised again after the failed attempt, now with an allocator that
  // gives the first block but never a larger one.
  const engine::ImageBlockAllocator fixed{heap, noGrowth, release};
  ASSERT_EQ(engine::initImageMemoryBuffer(b, fixed), 1);
  ASSERT_TRUE(engine::lockImageMemoryBuffer(b));
  // 70000 bytes need a second block. The write fills the first, returns 65536 and drops the other
  // 4464, so a caller sees the failure in the short count as well as in growthFailed.
  const auto data = pattern(70000, 3);
  EXPECT_EQ(engine::writeImageMemoryBuffer(b, data.data(), data.size()), 65536u);
  EXPECT_TRUE(b.growthFailed);
  EXPECT_EQ(b.length, 65536u);
  EXPECT_EQ(b.capacity, 65536u);
  // A failed growth must leave the old block readable with its bytes unchanged.
  std::vector<uint8_t> kept(b.length);
  engine::copyImageMemoryBuffer(b, kept.data());
  EXPECT_TRUE(std::equal(kept.begin(), kept.end(), data.begin()));
  engine::freeImageMemoryBuffer(b);
}

TEST(MemoryImageSource, ReadsInOrderAndNeverPastTheBlock) {
  const auto block = pattern(10, 4);
  MemoryImageSource src;
  engine::initMemoryImageSource(block.data(), block.size(), src);
  uint8_t out[16] = {};
  EXPECT_EQ(engine::readMemoryImageSource(src, out, 4), 4u);
  // Six bytes remain after the first read of 4, so a request for 16 is cut to 6; out[10] staying 0
  // shows that nothing beyond them was written.
  EXPECT_EQ(engine::readMemoryImageSource(src, out + 4, 16), 6u);  // what is left, no more
  EXPECT_EQ(std::vector<uint8_t>(out, out + 10), block);
  EXPECT_EQ(out[10], 0);
  EXPECT_EQ(engine::readMemoryImageSource(src, out, 1), 0u);
  EXPECT_EQ(src.position, 10);
}

// A noisy picture compresses to more than one block, so both codecs grow
// the stream; the decoders read the bytes back through the read stream, and
// a file cut short fails the decoding.
TEST(ImageMemoryStreams, CarryRealPngAndJpegFiles) {
  const auto dir = testkit::testScratchFolder("zoreza-streams-");
  const int32_t w = 400, h = 300;
  // Rows are rounded up to a multiple of 4 bytes: 400 * 24 = 9600 bits make 1200 bytes, which
  // already is one, so these rows have no padding.
  const size_t stride = ((w * 24 + 31) / 32) * 4;
  std::vector<uint8_t> rows = pattern(stride * h, 5);
  const std::string png = (dir / "a.png").string(), jpg = (dir / "a.jpg").string();
  ASSERT_TRUE(engine::writePngFile(w, h, nullptr, -1, rows.data(), png));
  ASSERT_TRUE(engine::writeJpegFile(w, h, 90, rows.data(), jpg));

  std::vector<uint8_t> bytes;
  engine::DecodedPicture pic;
  platform::StatusWord st;
  ASSERT_TRUE(engine::readFileBytes(png, bytes));
  EXPECT_GT(bytes.size(), 2u * 65536u);
  ASSERT_TRUE(engine::decodePngBytes(bytes.data(), bytes.size(), pic, st));
  ASSERT_EQ(pic.width, w);
  ASSERT_EQ(pic.height, h);
  // Compared row by row over the 3 * w colour bytes, because the decoded rows may have another
  // stride than the source rows.
  for (int32_t r = 0; r < h; ++r)
    ASSERT_TRUE(std::equal(rows.begin() + r * stride, rows.begin() + r * stride + 3 * w,
                           pic.pixels.begin() + r * pic.bytesPerRow))
        << "row " << r;
  // The missing 100 bytes take the closing chunk and the tail of the image data with them.
  EXPECT_FALSE(engine::decodePngBytes(bytes.data(), bytes.size() - 100, pic, st));
  EXPECT_EQ(st.str(), "PNGERR");

  ASSERT_TRUE(engine::readFileBytes(jpg, bytes));
  EXPECT_GT(bytes.size(), 65536u);
  ASSERT_TRUE(engine::decodeJpegBytes(bytes.data(), bytes.size(), pic, st));
  // Only size and colour model are checked, since JPEG is lossy and noise does not come back
  // exactly.
  EXPECT_EQ(pic.width, w);
  EXPECT_EQ(pic.height, h);
  EXPECT_EQ(pic.colourModel, 4);
  EXPECT_FALSE(engine::decodeJpegBytes(bytes.data(), bytes.size() / 2, pic, st));
  EXPECT_EQ(st.str(), "JPGERR");
  std::filesystem::remove_all(dir);
}

}  // namespace image_memory_streams_test
}  // namespace
