// Resource scripts, blobs, the resource chain and the loading of the built
// resource libraries.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <vector>

#include "pal/resources/lingpak_loader.h"
#include "pal/resources/rc_parser.h"
#include "pal/resources/resource_blob.h"
#include "pal/resources/resource_chain.h"

namespace pal::res {
namespace {
namespace resource_chain_test {

TEST(ResourceScript, RefusesBadScriptsWithTheLine) {
  struct Case {
    const char* text;
    int line;
  };
  const Case cases[] = {
      {"STRINGTABLE\nBEGIN\n  12 \"open", 3},                       // unterminated string
      {"STRINGTABLE\nBEGIN\n  12 \"open\nshut\"\nEND", 3},          // a line end inside the string
      {"STRINGTABLE\nBEGIN\n  12 \"open\\", 3},                    // a backslash last
      {"STRINGTABLE\nBEGIN\n  12x \"a\"\nEND", 3},                   // bad number
      {"// a\n// b\n7 MENU $", 3},                                  // unexpected character
      {"STRINGTABLE\nBEGIN\n  12 \"a\"\n  12 \"b\"\nEND", 4},         // defined twice
      {"STRINGTABLE\nBEGIN\n  0 \"a\"\nEND", 3},                       // id 0
      {"7 MENU\nBEGIN\n  POPUP \"x\"\n  BEGIN\n  END\nEND", 5},        // empty popup
      {"7 ACCELERATORS\nBEGIN\nEND", 3},                               // empty table
      {"7 ACCELERATORS\nBEGIN\n  VK_NOPE, 5, VIRTKEY\nEND", 3},       // unknown key
      {"7 TOOLBAR 24\nBEGIN\nEND", 1},                                 // no height
      {"7 DLGINIT\nBEGIN\n  5, 0x999, \"a\"\nEND", 3},                 // unknown message
      {"7 BITMAP \"x.bmp\"", 1},                                       // not in the subset
      {"2 VERSIONINFO\nBEGIN\nEND", 1},                                // only block 1
      {"7 DIALOGEX 0, 0, 10, 10\nBEGIN\n  CONTROL \"x\", 1, 0, 0, 1, 1\nEND", 3},
  };
  for (const Case& c : cases) {
    ResourceModule m;
    std::string error;
    EXPECT_FALSE(parseResourceScript(c.text, "t.rc", m, error)) << c.text;
    EXPECT_EQ(error.rfind("t.rc:" + std::to_string(c.line) + ":", 0), 0u) << c.text << " -> " << error;
  }
}

TEST(ResourceScript, ReadsEscapesAndNamedEntries) {
  ResourceModule m;
  std::string error;
  ASSERT_TRUE(parseResourceScript("STRINGTABLE\nBEGIN\n  5, \"a\\tb\\n\"\"c\"\"\"\nEND\n"
                                  "ID_X TOOLBAR 16, 14\nBEGIN\n BUTTON 9\n SEPARATOR\nEND\n",
                                  "t.rc", m, error))
      << error;
  EXPECT_EQ(m.strings.at(5), "a\tb\n\"c\"");
  EXPECT_EQ(m.namedToolbars.at("ID_X").width, 16);
  EXPECT_EQ(m.namedToolbars.at("ID_X").items, (std::vector<WORD>{9, 0}));
}

Bytes treeBlob() {
  Bytes blob;
  std::string error;
  EXPECT_TRUE(buildResourceBlob(ZOREZA_LINGPAK_TREE, blob, error)) << error;
  return blob;
}

TEST(ResourceBlob, EveryTruncationIsRefused) {
  Bytes blob = treeBlob();
  ResourceModule whole;
  std::string error;
  ASSERT_TRUE(decodeResourceBlob(blob.data(), blob.size(), whole, error)) << error;
  // Cut points across the header, the first entries and the end.
  for (size_t cut = 0; cut < blob.size(); cut += (cut < 4096 ? 1 : 997)) {
    ResourceModule m;
    error.clear();
    EXPECT_FALSE(decodeResourceBlob(blob.data(), cut, m, error)) << cut;
    EXPECT_FALSE(error.empty());
  }
  Bytes longer = blob;
  longer.push_back(0);
  ResourceModule m;
  EXPECT_FALSE(decodeResourceBlob(longer.data(), longer.size(), m, error));
  Bytes wrongFormat = blob;
  wrongFormat[4] = 2;
  EXPECT_FALSE(decodeResourceBlob(wrongFormat.data(), wrongFormat.size(), m, error));
}

// The tree's blob holds its scripts compiled: read back, they are what
// parsing the scripts gives (a blob of the scripts themselves, parsed as it
// is read).
TEST(ResourceBlob, TheCompiledScriptsReadAsTheyParse) {
  Bytes scripts{'L', 'P', 'A', 'K', 1, 0, 0, 0, 0, 0, 0, 0};
  std::vector<std::filesystem::path> files;
  for (const auto& e : std::filesystem::directory_iterator(ZOREZA_LINGPAK_TREE))
    if (e.path().extension() == ".rc") files.push_back(e.path());
  std::sort(files.begin(), files.end());
  for (const auto& file : files) {
    std::ifstream in(file, std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::string name = file.filename().string();
    scripts.insert(scripts.end(), {1, static_cast<std::uint8_t>(name.size()), 0});
    scripts.insert(scripts.end(), name.begin(), name.end());
    for (int i = 0; i < 4; ++i) scripts.push_back(static_cast<std::uint8_t>(text.size() >> (8 * i)));
    scripts.insert(scripts.end(), text.begin(), text.end());
  }
  scripts[8] = static_cast<std::uint8_t>(files.size());
  ResourceModule parsed, compiled;
  std::string error;
  ASSERT_TRUE(decodeResourceBlob(scripts.data(), scripts.size(), parsed, error)) << error;
  const Bytes blob = treeBlob();
  ASSERT_EQ(blob[12], static_cast<std::uint8_t>(BlobKind::Compiled));  // the first entry
  ASSERT_TRUE(decodeResourceBlob(blob.data(), blob.size(), compiled, error)) << error;
  ASSERT_GT(parsed.strings.size(), 100u);
  for (auto* pictures : {&compiled.bitmaps, &compiled.pngs, &compiled.icons, &compiled.cursors}) pictures->clear();
  compiled.namedBitmaps.clear();
  EXPECT_TRUE(compiled == parsed);

  // Damaged compiled bytes are refused or read within the entry, never past it.
  for (size_t at = 20; at < 20 + 4000 && at < blob.size(); at += 37) {
    Bytes damaged = blob;
    damaged[at] = 0xFF;
    ResourceModule m;
    (void)decodeResourceBlob(damaged.data(), damaged.size(), m, error);
  }
  // A compiled entry after other script resources is refused.
  ResourceModule holding;
  holding.strings[1] = "already";
  EXPECT_FALSE(decodeResourceBlob(blob.data(), blob.size(), holding, error));
}

// Chain lookups with a module of the test's own in place of the program's.
class Chain : public ::testing::Test {
 protected:
  void SetUp() override {
    saved_ = resourceChain().program;
    resourceChain().program = ResourceModule();
  }
  void TearDown() override { resourceChain().program = saved_; }
  ResourceModule saved_;
};

TEST_F(Chain, ProgramFirstThenLibraries) {
  const Bytes png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  resourceChain().program.icons[121] = png;
  resourceChain().program.strings[112] = "program's own";
  ResourceModule lib;
  lib.name = "chain-test";
  lib.icons[121] = Bytes(png.begin(), png.end());
  lib.icons[121].push_back(1);
  lib.strings[112] = "library";
  lib.strings[5] = "five";
  lib.pngs[7958] = png;
  lib.bitmaps[9] = png;
  lib.pngs[9] = Bytes(9, 0);
  resourceChain().libraries.push_back(std::make_unique<ResourceModule>(lib));
  EXPECT_EQ(findIcon(121)->size(), 8u);  // the program's icon, though the library has one
  EXPECT_EQ(loadResourceString(112), "program's own");
  EXPECT_EQ(loadResourceString(5), "five");
  EXPECT_EQ(loadResourceString(0), "");
  EXPECT_EQ(loadResourceString(6), "");
  EXPECT_EQ(findButtonPicture(7958), &resourceChain().libraries.back()->pngs[7958]);  // no bitmap: the PNG
  EXPECT_EQ(findButtonPicture(9), &resourceChain().libraries.back()->bitmaps[9]);     // the bitmap first
  EXPECT_EQ(findButtonPicture(10), nullptr);
  unregisterResourceLibrary("chain-test");
  EXPECT_EQ(loadResourceString(5), "");
}

size_t linked(const std::string& name) {
  size_t n = 0;
  for (const auto& lib : resourceChain().libraries) n += lib->name == name;
  return n;
}

TEST(LingpakLoader, LanguageLibraryThenFallbackThenFailure) {
  LingpakLoad en = loadResourceLibrary(ZOREZA_LINGPAK_DIR, "");  // no language code: English
  ASSERT_TRUE(en.loaded) << en.detail;
  EXPECT_EQ(en.fileName, "libLingpak_en.so");
  EXPECT_EQ(linked("libLingpak_en.so"), 1u);
  EXPECT_TRUE(loadResourceLibrary(ZOREZA_LINGPAK_DIR, "en").loaded);
  EXPECT_EQ(linked("libLingpak_en.so"), 1u);  // one library object, however often it is loaded
  EXPECT_EQ(loadResourceString(22888), "4092");
  ASSERT_NE(findAccelerators(111), nullptr);

  LingpakLoad fr = loadResourceLibrary(ZOREZA_LINGPAK_DIR, "fr");
  ASSERT_TRUE(fr.loaded) << fr.detail;
  EXPECT_EQ(fr.firstName, "libLingpak_fr.so");
  EXPECT_EQ(fr.fileName, "libLingpak.so");
  EXPECT_EQ(linked("libLingpak.so"), 1u);

  LingpakLoad none = loadResourceLibrary("/nonexistent", "en");
  EXPECT_FALSE(none.loaded);
  EXPECT_EQ(lingpakFailureMessage(none),
            "Unable to load the language library (libLingpak_en.so, GetLastError=126). "
            "Please repair your Trevalnix installation.");
  LingpakLoad path = loadResourceLibrary(ZOREZA_LINGPAK_DIR, "../lingpak/Lingpak_en");  // no path in a code
  EXPECT_EQ(path.firstErrorCode, LOAD_ERROR_MOD_NOT_FOUND);
  EXPECT_EQ(path.fileName, "libLingpak.so");
}

TEST(LingpakLoader, LibraryWithACorruptBlobFailsToLoad) {
  LingpakLoad bad = loadResourceLibrary(ZOREZA_BAD_LINGPAK_DIR, "bad");
  EXPECT_FALSE(bad.loaded);
  EXPECT_EQ(linked("libLingpak_bad.so"), 0u);
  EXPECT_EQ(bad.firstErrorCode, LOAD_ERROR_DLL_INIT_FAILED);
  EXPECT_EQ(bad.errorCode, LOAD_ERROR_MOD_NOT_FOUND);  // the fallback is absent from that folder
}

}  // namespace resource_chain_test
}  // namespace
}  // namespace pal::res
