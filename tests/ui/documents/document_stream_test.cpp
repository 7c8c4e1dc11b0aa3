// The document stream over an archive's file: reads, writes and seeks of the
// current file object, -1 for a file error, a negative count and a position
// beyond 2^31 - 1, and nothing once the stream has ended.
#include "ui/documents/document_stream.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>

#include "testkit/design_writer.h"
#include "testkit/scratch_folder.h"

namespace documents_test {
namespace {

struct DocumentStreamTest : ::testing::Test {
  void SetUp() override {
    folder = testkit::testScratchFolder("zrz-stream-");
    path = (folder / "page.bin").string();
    ASSERT_TRUE(testkit::writeFileBytes(path, {'A', 'B', 'C', 'D', 'E', 'F'}));
  }
  void TearDown() override {
    documents::EndDocumentStream();
    std::filesystem::remove_all(folder);
  }
  std::filesystem::path folder;
  std::string path;
};

TEST_F(DocumentStreamTest, ReadsSeeksAndShortReadsOfTheCurrentFile) {
  CFile file;
  ASSERT_TRUE(file.Open(path, CFile::modeRead | CFile::typeBinary));
  platform::FileUnitCallbacks* ops = documents::BeginDocumentStream(&file);
  ASSERT_NE(ops, nullptr);
  char buffer[8] = {};
  EXPECT_EQ(ops->seek(platform::kNoOsHandle, 0, 0), 0);
  EXPECT_EQ(ops->read(platform::kNoOsHandle, buffer, 4), 4);
  EXPECT_EQ(std::string(buffer, 4), "ABCD");
  // Past the end: the short count the file gives, then nothing.
  EXPECT_EQ(ops->read(platform::kNoOsHandle, buffer, 8), 2);
  EXPECT_EQ(std::string(buffer, 2), "EF");
  EXPECT_EQ(ops->read(platform::kNoOsHandle, buffer, 8), 0);
  EXPECT_EQ(ops->seek(platform::kNoOsHandle, 3, 0), 3);
  EXPECT_EQ(ops->read(platform::kNoOsHandle, buffer, 1), 1);
  EXPECT_EQ(buffer[0], 'D');
  // Positions the 32-bit stream cannot hold are refused, not wrapped.
  for (std::int64_t beyond : {std::int64_t{2147483648LL}, std::int64_t{4294967296LL + 2}, std::int64_t{-1}}) {
    SCOPED_TRACE(beyond);
    EXPECT_EQ(ops->seek(platform::kNoOsHandle, beyond, 0), -1);
  }
  EXPECT_EQ(ops->read(platform::kNoOsHandle, buffer, -1), -1);
  // A write the file refuses (it is open for reading) is its exception: -1.
  EXPECT_EQ(ops->write(platform::kNoOsHandle, "xy", 2), -1);
  documents::EndDocumentStream();
  EXPECT_EQ(ops->read(platform::kNoOsHandle, buffer, 1), -1);
  EXPECT_EQ(ops->seek(platform::kNoOsHandle, 0, 0), -1);
}

TEST_F(DocumentStreamTest, WritesGoToTheCurrentPosition) {
  {
    CFile file;
    ASSERT_TRUE(file.Open(path, CFile::modeReadWrite | CFile::typeBinary));
    platform::FileUnitCallbacks* ops = documents::BeginDocumentStream(&file);
    EXPECT_EQ(ops->seek(platform::kNoOsHandle, 2, 0), 2);
    EXPECT_EQ(ops->write(platform::kNoOsHandle, "xy", 2), 2);
    documents::EndDocumentStream();
  }
  CFile file;
  ASSERT_TRUE(file.Open(path, CFile::modeRead | CFile::typeBinary));
  char buffer[6] = {};
  EXPECT_EQ(file.Read(buffer, 6), 6u);
  EXPECT_EQ(std::string(buffer, 6), "ABxyEF");
}

}  // namespace
}  // namespace documents_test
