// Glyphs of stroke fonts read from the font's file: one section ":C<code>"
// per character, read once per font record, placed by the font's offsets
// when a text is turned into outlines.
#include "engine/files/stroke_glyph_file.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "engine/base/chained_string.h"
#include "engine/base/engine_status.h"
#include "engine/files/stroke_font_file.h"
#include "engine/geometry/item_list.h"
#include "engine/kernel/font_derive.h"
#include "engine/kernel/text_outlines.h"
#include "engine/plot/font_metrics.h"
#include "testkit/design_writer.h"
#include "testkit/expect_geometry.h"
#include "testkit/scratch_folder.h"

namespace engine {
namespace {
namespace stroke_glyph_file_test {

using testkit::numberVariable;

class StrokeGlyphFileTest : public testing::Test {
 protected:
  void SetUp() override {
    folder = testkit::testScratchFolder("zoreza-stroke-glyph-");
    engineStatus().statusCode.clear();
    // "A" is a closed triangle, "/" a single stroke; no other character.
    testkit::DesignWriter d("FONT");
    d.items().moveTo(0, 0).lineTo(1, 0);
    d.open("C65", 100);
    d.items().moveTo(0, 0).lineTo(20, 0).lineTo(10, 30).lineTo(0, 0);
    d.close();
    d.open("C47", 200);
    d.items().moveTo(0, 0).lineTo(10, 30);
    d.close();
    path = (folder / "GLYPHS.FT").string();
    const auto bytes = testkit::writeDesignWorkspace(
        d, {testkit::variablesSection({numberVariable("FSIZE", 30.0f), numberVariable("W65", 24.0f),
                                       numberVariable("X65", 2.0f), numberVariable("Y65", 3.0f)})});
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                 static_cast<std::streamsize>(bytes.size()));
  }
  void TearDown() override {
    engineStatus().statusCode.clear();  // a refused glyph's code is not left to the next test
    std::filesystem::remove_all(folder);
  }
  std::filesystem::path folder;
  std::string path;
};

int countKind(const Item* list, ItemKind kind) {
  int n = 0;
  for (; list; list = list->next) n += list->kind == kind;
  return n;
}

TEST_F(StrokeGlyphFileTest, GlyphIsTheCharactersSectionAsAFillHeader) {
  ItemListPtr glyph(readStrokeGlyphFile(path, 'A'));
  ASSERT_NE(glyph, nullptr) << engineStatus().statusCode.str();
  ASSERT_EQ(glyph->kind, ItemKind::Section);
  const auto* header = static_cast<const SectionItem*>(glyph.get());
  EXPECT_EQ(std::string(header->name.data(), 3), "C65");
  EXPECT_EQ(header->lineType, 1001);
  EXPECT_EQ(header->typeCode, 10);
  EXPECT_EQ(countKind(glyph.get(), ItemKind::Line), 3);
  EXPECT_EQ(countKind(glyph.get(), ItemKind::End), 1);
  EXPECT_TRUE(engineStatus().statusCode.isBlank());

  // A character the font lacks gives nothing and no error; a missing file
  // is refused with its status.
  EXPECT_EQ(readStrokeGlyphFile(path, 'B'), nullptr);
  EXPECT_TRUE(engineStatus().statusCode.isBlank());
  EXPECT_EQ(readStrokeGlyphFile((folder / "NONE.FT").string(), 'A'), nullptr);
  EXPECT_FALSE(engineStatus().statusCode.isBlank());
}

// The glyphs the counting reader was asked for.
int glyphCalls = 0;
Item* countingGlyphReader(unsigned char code, const FontMetrics& font) {
  ++glyphCalls;
  return loadStrokeGlyph(code, font);
}

TEST_F(StrokeGlyphFileTest, EachGlyphIsAskedForOncePerFont) {
  const FontMetrics* font = loadFontMetrics(path, "Glyphs", {&readStrokeFontFile, &countingGlyphReader});
  ASSERT_NE(font, nullptr);
  glyphCalls = 0;
  for (int round = 0; round < 2; ++round) {
    ItemListPtr a(glyphOf('A', *font));
    ItemListPtr b(glyphOf('B', *font));
    EXPECT_NE(a, nullptr);
    EXPECT_EQ(b, nullptr);
  }
  EXPECT_EQ(glyphCalls, 2);
}

TEST_F(StrokeGlyphFileTest, TextOutlinesUseTheFontsGlyphsAndOffsets) {
  const FontMetrics* font = loadFontMetrics(path, "Glyphs", strokeFontFiles());
  ASSERT_NE(font, nullptr);
  auto* text = newItemOf<TextItem>();
  text->typeCode = 1;
  text->placement.size = 30.0f;  // one font unit is one design unit
  text->widthScale = 1.0f;
  packStdString("AB", &text->text);
  Item* out = nullptr;
  drawTextItem(font, false, text, &out);
  ItemListPtr owned(out);
  ASSERT_NE(out, nullptr);
  ASSERT_EQ(out->kind, ItemKind::Section);
  const auto* header = static_cast<const SectionItem*>(out);
  EXPECT_EQ(std::string(header->name.data(), 4), "CHAR");
  EXPECT_EQ(header->lineType, 1000);
  // Only "A" draws; its offset point (2, 3) lies on the pen at
  // (0.28, 0.35) × size.
  EXPECT_EQ(countKind(out, ItemKind::Line), 3);
  const LineItem* first = asLine(out->next);
  ASSERT_NE(first, nullptr);
  EXPECT_NEAR(first->geometry.start.x, 0.28f * 30.0f - 2.0f, testkit::kComputedTolerance);
  EXPECT_NEAR(first->geometry.start.y, 0.35f * 30.0f - 3.0f, testkit::kComputedTolerance);
  EXPECT_NEAR(first->geometry.end.x, 0.28f * 30.0f + 18.0f, testkit::kComputedTolerance);
}

}  // namespace stroke_glyph_file_test
}  // namespace
}  // namespace engine
