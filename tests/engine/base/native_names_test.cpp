// File-name services: extensions, the native and document extensions, the
// folder part, and the engine's version numbers.
#include "engine/base/native_names.h"

#include <gtest/gtest.h>

#include <string>

namespace engine {
namespace {
namespace native_names_test {

// Positions are byte offsets, -1 when there is no dot. In the accented case each of the two
// accented letters takes two bytes, so the dot is at 1 + 2 + 1 + 2 = 6.
TEST(NativeNames, ExtensionsAreFoundFromTheLastDot) {
  struct Case {
    const char* path;
    int position;
    const char* extension;
  } cases[] = {
      {"/a/B.XRQ", 4, ".XRQ"},
      {"/a/NAME", -1, ""},
      {".profile", 0, ""},
      {"/a.b/NAME", 2, ".b/NAME"},  // a dot in a folder counts when the name has none
      {"/\xc3\xa9t\xc3\xa9.X3Q", 6, ".X3Q"},
  };
  for (const Case& c : cases) {
    // Starts non-empty so that the case without a dot proves the output is cleared.
    std::string out = "x";
    EXPECT_EQ(extensionOf(c.path, out), c.position) << c.path;
    EXPECT_EQ(out, c.extension) << c.path;
  }
  std::string path = "/a/PART.DS";
  stripExtension(path);
  EXPECT_EQ(path, "/a/PART");
  EXPECT_EQ(stripNativeExtension("PART.xrq"), "PART");
  EXPECT_EQ(stripNativeExtension("PART.X3Q"), "PART.X3Q");
  EXPECT_EQ(stripDocumentExtension("PART.X3Q"), "PART");
  EXPECT_EQ(stripDocumentExtension("PART.ctl"), "PART");
  EXPECT_EQ(stripDocumentExtension("PART.DXF"), "PART.DXF");
}

TEST(NativeNames, TheFolderPartIsRemoved) {
  struct Case {
    const char* path;
    bool removed;
    const char* rest;
  } cases[] = {
      {"A/B/B.XRQ", true, "B.XRQ"},
      {"A\\B\\B.XRQ", true, "B.XRQ"},
      {"B.XRQ", false, "B.XRQ"},
      {"@DEV:B.XRQ", true, "B.XRQ"},
      {"C:B.XRQ", false, "C:B.XRQ"},  // ":" counts only after "@"
  };
  // The path is cut in place after the last separator, and the result tells whether anything was
  // removed.
  for (const Case& c : cases) {
    std::string path = c.path;
    EXPECT_EQ(stripDirectory(path), c.removed) << c.path;
    EXPECT_EQ(path, c.rest) << c.path;
  }
}

TEST(NativeNames, VersionNumbers) {
  // The ten characters of the date fill the array with no terminator, so the string below is built
  // with an explicit length.
  char date[10];
  EXPECT_EQ(engineBuildVersion(date), 10020);
  EXPECT_EQ(std::string(date, sizeof date), "Jun 1 2004");
  // Both pairs fit ten times the argument plus 4000: 26070 + 4000 = 30070 and 1840 + 4000 = 5840.
  EXPECT_EQ(engineVersionNumber(2607), 30070);
  EXPECT_EQ(engineVersionNumber(184), 5840);
}

}  // namespace native_names_test
}  // namespace
}  // namespace engine
