// Packed bitmaps read from BMP files and measured against their block:
// fixtures written by Pillow (information form) and by Python's struct for
// the core and longer header forms, which Pillow does not write.
#include "engine/images/dib_routines.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "engine/images/picture_import.h"
#include "pal/file_api.h"
#include "testkit/scratch_folder.h"
#include "tests/engine/images/pillow.h"

namespace engine {
namespace {
namespace dib_routines_test {

namespace fs = std::filesystem;

// A file written by the fixture program, read through an open handle.
bool readThroughHandle(const fs::path& path, std::vector<uint8_t>& block) {
  // The caller opens and closes the handle; readBmpFile just reads from it. EXPECT is used because
  // ASSERT cannot stand in a function that returns a value.
  pal::HANDLE file = pal::CreateFile(path.string(), pal::GENERIC_READ, pal::FILE_SHARE_READ, pal::OPEN_EXISTING, 0);
  EXPECT_NE(file, pal::INVALID_HANDLE_VALUE) << path;
  const bool read = readBmpFile(file, block);
  pal::CloseHandle(file);
  return read;
}

// Writes its set of BMP files into a scratch folder before each test, so the tests share no state
// and may run in any order.
struct DibFiles : ::testing::Test {
  void SetUp() override {
    dir = testkit::testScratchFolder("dib");
    // The helper bmp() puts a 14-byte file header before the bitmap and works out the total size
    // and the pixel offset from the parts. The other files are written directly, because their
    // headers must be wrong.
    imagetest::runPillow(dir, R"(
import struct
Image.new('RGB', (7, 3), (10, 20, 30)).save('rgb24.bmp')
p = Image.new('P', (5, 3))
p.putpalette([v for c in range(20) for v in (c * 10, c * 5, 255 - c)])
p.save('p20.bmp')
def bmp(name, header, table, rows):
    body = header + table + rows
    open(name, 'wb').write(b'BM' + struct.pack('<IHHI', 14 + len(body), 0, 0, 14 + len(header) + len(table)) + body)
# core form, 4 bits, 16 entries of 3 bytes: entry i is (blue i, green 2i, red 3i)
bmp('core4.bmp', struct.pack('<IHHHH', 12, 6, 2, 1, 4),
    b''.join(struct.pack('BBB', i, 2 * i, 3 * i) for i in range(16)), bytes(8))
# a V4 (108) and a V5 (124) header of 8 bits with 3 colours used
for size in (108, 124):
    head = struct.pack('<IiiHHIIiiII', size, 2, 2, 1, 8, 0, 0, 0, 0, 3, 0) + bytes(size - 40)
    bmp('v%d.bmp' % size, head, b''.join(struct.pack('BBBB', 9, 8, 7 * i, 0) for i in range(3)), bytes(8))
# 1 bit a pixel claiming 5 colours: more than the depth indexes
bmp('over.bmp', struct.pack('<IiiHHIIiiII', 40, 1, 1, 1, 1, 0, 0, 0, 0, 5, 0), bytes(20), bytes(4))
# 8 bits claiming 256 entries in a file cut after the header
bmp('cut.bmp', struct.pack('<IiiHHIIiiII', 40, 1, 1, 1, 8, 0, 0, 0, 0, 0, 0), b'', b'')
open('short.bmp', 'wb').write(b'BM' + struct.pack('<IHHI', 5000, 0, 0, 54) + bytes(40))
open('notbmp.bmp', 'wb').write(b'PK' + bytes(60))
)");
  }
  std::vector<uint8_t> read(const char* name) {
    std::vector<uint8_t> block;
    EXPECT_TRUE(readThroughHandle(dir / name, block)) << name;
    return block;
  }
  fs::path dir;
};

TEST_F(DibFiles, HeaderFormsAreMeasuredAsTheyStand) {
  // The pixel rows start after the header and the colour table. Table entries take 4 bytes, or 3
  // in the core form: p20 has 40 + 20 * 4 = 120, core4 has 12 + 16 * 3 = 60 and v124 has 124 + 3 *
  // 4 = 136.
  const struct {
    const char* file;
    uint32_t colours;
    uint16_t tableBytes;
    int32_t width, height;
    size_t bitsOffset;
    size_t paletteEntries;
  } cases[] = {
      {"rgb24.bmp", 0, 0, 7, 3, 40, 0},
      {"p20.bmp", 20, 80, 5, 3, 120, 20},
      {"core4.bmp", 16, 48, 6, 2, 60, 16},
      {"v108.bmp", 3, 12, 2, 2, 120, 3},
      {"v124.bmp", 3, 12, 2, 2, 136, 3},
  };
  for (const auto& c : cases) {
    const std::vector<uint8_t> block = read(c.file);
    // the block is the whole file size: 14 bytes of room beyond the bitmap
    EXPECT_EQ(block.size(), fs::file_size(dir / c.file)) << c.file;
    EXPECT_EQ(dibColourCount(block.data(), block.size()), c.colours) << c.file;
    EXPECT_EQ(dibPaletteSize(block.data(), block.size()), c.tableBytes) << c.file;
    EXPECT_EQ(dibWidth(block.data(), block.size()), c.width) << c.file;
    EXPECT_EQ(dibHeight(block.data(), block.size()), c.height) << c.file;
    // The result points into the block itself, so it is valid just as long as the vector is
    // neither resized nor destroyed.
    EXPECT_EQ(dibBits(block.data(), block.size()), block.data() + c.bitsOffset) << c.file;
    const pal::HPALETTE palette = createDibPalette(block);
    // A bitmap without a colour table gives a null palette, which counts as 0 entries here.
    EXPECT_EQ(palette ? palette->palPalEntry.size() : 0u, c.paletteEntries) << c.file;
  }
}

// The file stores blue first and the palette red first, so the order has to be turned. Entry 7 of
// p20 is (7 * 10, 7 * 5, 255 - 7) = (70, 35, 248), and entry 5 of core4, stored as 5, 10, 15,
// comes back as 15, 10, 5.
TEST_F(DibFiles, PaletteEntriesAreRedGreenBlueOfTheTable) {
  const pal::HPALETTE p20 = createDibPalette(read("p20.bmp"));
  ASSERT_TRUE(p20);
  EXPECT_EQ(p20->palVersion, 0x300);
  const pal::PALETTEENTRY e7 = p20->palPalEntry[7];
  EXPECT_EQ(std::vector<int>({e7.peRed, e7.peGreen, e7.peBlue, e7.peFlags}), std::vector<int>({70, 35, 248, 0}));
  const pal::HPALETTE core = createDibPalette(read("core4.bmp"));
  ASSERT_TRUE(core);
  const pal::PALETTEENTRY e5 = core->palPalEntry[5];
  EXPECT_EQ(std::vector<int>({e5.peRed, e5.peGreen, e5.peBlue}), std::vector<int>({15, 10, 5}));
}

TEST_F(DibFiles, TablesPastTheDepthOrTheBlockGiveNoPalette) {
  const std::vector<uint8_t> over = read("over.bmp");
  // The count is reported as the header states it, 5, though one bit can index just 2 colours. The
  // check against the depth is made when the palette is created.
  EXPECT_EQ(dibColourCount(over.data(), over.size()), 5u);
  EXPECT_FALSE(createDibPalette(over));
  // 256 entries promised, none in the file: no palette, no pixel rows
  std::vector<uint8_t> cut = read("cut.bmp");
  // The block has 14 spare bytes at its end. Cutting them off leaves exactly the 40-byte header,
  // so the table of 256 entries would begin where the block ends.
  cut.resize(cut.size() - 14);
  // The header gives 0 as the number of colours used, which at 8 bits stands for the full 256.
  EXPECT_EQ(dibColourCount(cut.data(), cut.size()), 256u);
  EXPECT_FALSE(createDibPalette(cut));
  EXPECT_EQ(dibBits(cut.data(), cut.size()), nullptr);
  // a header cut short is no header
  const std::vector<uint8_t> v124 = read("v124.bmp");
  // The header states a size of 124 bytes, but the block holds 100. The width would lie within
  // those bytes, yet the routines give 0 or null rather than read part of a header.
  const std::vector<uint8_t> headerOnly(v124.begin(), v124.begin() + 100);
  EXPECT_EQ(dibWidth(headerOnly.data(), headerOnly.size()), 0);
  EXPECT_EQ(dibColourCount(headerOnly.data(), headerOnly.size()), 0u);
  EXPECT_EQ(dibBits(headerOnly.data(), headerOnly.size()), nullptr);
  EXPECT_FALSE(createDibPalette(headerOnly));
}

TEST_F(DibFiles, FilesThatAreNotWholeBitmapsAreRefused) {
  // The block starts out filled, so the checks below show that a refused file clears it and does
  // not leave old bytes to be taken for a bitmap.
  std::vector<uint8_t> block{1, 2, 3};
  EXPECT_FALSE(readThroughHandle(dir / "notbmp.bmp", block));
  EXPECT_TRUE(block.empty());
  EXPECT_EQ(block.capacity(), 0u);  // refused before anything was allocated
  // Filled again, because the first refusal has already emptied it.
  block = {1, 2, 3};
  EXPECT_FALSE(readThroughHandle(dir / "short.bmp", block));  // promises 5000 bytes, holds 54
  EXPECT_TRUE(block.empty());
  EXPECT_EQ(block.capacity(), 0u);
  EXPECT_FALSE(readBmpFile(pal::INVALID_HANDLE_VALUE, block));
  // the picture import reads through the same routine
  std::vector<uint8_t> dib;
  EXPECT_FALSE(readBmpFile((dir / "notbmp.bmp").string(), dib));
  ASSERT_TRUE(readBmpFile((dir / "p20.bmp").string(), dib));
  // This overload, which takes a path, returns the bitmap without the 14 spare bytes that the
  // handle form leaves at the end.
  EXPECT_EQ(dib.size(), fs::file_size(dir / "p20.bmp") - 14);
}

}  // namespace dib_routines_test
}  // namespace
}  // namespace engine
