// The 3D number text: glyphs made once per scene and laid out centred.
#include "render/lines/digit_text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/session/engine_defaults.h"
#include "fold/model/digit_glyphs.h"
#include "fold/model/scene3d.h"
#include "render/buffers/vertex_buffers.h"
#include "render/state/render_state.h"
#include "tests/fold/scene_fixture.h"

namespace render {
namespace {
namespace digit_text_test {

// Builds number texts without a GL context, so a test can read the resulting vertices straight
// from memory. Every text goes through make3DDigits into the one shared pair, while the glyphs it
// needs stay in the scene's slots. The default font is engine-wide state, so it is swapped for the
// test and put back afterwards.
class DigitText : public fold::testing::SceneFixture {
 protected:
  void SetUp() override {
    SceneFixture::SetUp();
    // Must be read before the next line replaces the font, since TearDown restores from it.
    saved = engine::engineDefaults();
    engine::setDefaultFont("DejaVu Sans", "TTF R");  // a face fontconfig has
  }
  void TearDown() override {
    RenderState state{};
    freeVertexBufferPair(state, &pair);
    engine::setDefaultFont(saved.fontFace, saved.strokeFontFile);
  }
  // The x range of the pair's vertices (client arrays: normal then position).
  std::pair<float, float> xRange() const {
    // vertexData is an integer holding an address here. Six floats make a vertex, so vertex 2 has
    // its x at data[15].
    const float* data = reinterpret_cast<const float*>(pair.vertexData);
    float low = 1e9f, high = -1e9f;
    for (std::uint32_t i = 0; i < pair.vertexCount; ++i) {
      low = std::min(low, data[6 * i + 3]);
      high = std::max(high, data[6 * i + 3]);
    }
    return {low, high};
  }
  int filledSlots() {
    int n = 0;
    for (const fold::DigitGlyph& g : scene().digitGlyphs.glyphs) n += g.vertexCount > 0;
    return n;
  }
  engine::EngineDefaults saved;
  VertexBufferPair pair;
};

TEST_F(DigitText, ANumberBuildsItsGlyphsOnceAndOtherTextsAreRefused) {
  ASSERT_EQ(vertexStorageInUse(), VertexStorage::kClientArrays) << "drawn without a context";
  float width = 0.0f;
  ASSERT_EQ(make3DDigits(ws(), "12.5", 14.0f, &pair, &width), 1);
  EXPECT_EQ(filledSlots(), 4);
  std::uint32_t expected = 0;
  // Each character must occur in kDigitGlyphCharacters, or find gives npos and the index runs out
  // of range.
  for (char c : std::string("12.5"))
    expected += static_cast<std::uint32_t>(
        scene().digitGlyphs.glyphs[static_cast<size_t>(std::string(fold::kDigitGlyphCharacters).find(c))].vertexCount);
  EXPECT_EQ(pair.vertexCount, expected);
  EXPECT_EQ(pair.triangleCount * 3, static_cast<std::int32_t>(expected));
  EXPECT_GT(width, 0.8f * 1.4f * 14.0f);
  // Refused texts leave the pair as it is.
  const std::uint64_t data = pair.vertexData;
  EXPECT_EQ(make3DDigits(ws(), "12,5", 14.0f, &pair, &width), 0);
  // All digits, so only the length of 16 is left to refuse.
  EXPECT_EQ(make3DDigits(ws(), "1234567890123456", 14.0f, &pair, &width), 0);
  EXPECT_EQ(make3DDigits(ws(), "", 14.0f, &pair, &width), 0);
  EXPECT_EQ(pair.vertexData, data);
  EXPECT_EQ(pair.vertexCount, expected);
  // The refused texts held new digits such as 3 and 4, so no glyph was built for them.
  EXPECT_EQ(filledSlots(), 4);
}

// One character is centred on x = 0; twice the size spans twice as wide.
TEST_F(DigitText, ATextIsCentredAndScalesWithItsSize) {
  float width = 0.0f;
  ASSERT_EQ(make3DDigits(ws(), "7", 10.0f, &pair, &width), 1);
  const auto [low, high] = xRange();
  EXPECT_NEAR(low + high, 0.0f, 1e-4f);
  // Also catches an empty pair, whose untouched limits 1e9 and -1e9 would pass the centring check.
  EXPECT_GT(high - low, 1.0f);
  RenderState state{};
  freeVertexBufferPair(state, &pair);
  ASSERT_EQ(make3DDigits(ws(), "7", 20.0f, &pair, &width), 1);
  const auto [low2, high2] = xRange();
  EXPECT_NEAR(high2 - low2, 2.0f * (high - low), 1e-3f);
}

}  // namespace digit_text_test
}  // namespace
}  // namespace render
