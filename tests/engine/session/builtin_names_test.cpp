#include "engine/session/builtin_names.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {
namespace builtin_names_test {

using namespace engine;

class BuiltinNames : public ::testing::Test {
 protected:
  void SetUp() override { initBuiltinNames(); }
  void TearDown() override { initBuiltinNames(); }
};

TEST_F(BuiltinNames, DefaultNamesByNumber) {
  const struct {
    int n;
    const char* text;
  } cases[] = {{0, "mm"},          {1, "\""},           {2, "{R}"},
               {3, "{o}"},         {4, " DIA"},         {9, "Symbol"},
               {12, "inside"},     {13, "outside"},     {19, "Pointage"},
               {20, "Subtype"},    {21, "{D}"},         {22, "Adjacent Designs"},
               {23, "Bill of Materials Table"},         {27, "Zubo Palletization"},
               {36, "Layout"},     {38, "Doc Plot"},    {40, "cut & crease"},
               {44, "Panel"},      {52, "Main Design"}, {71, "Horizontal Cross Section"},
               {83, "Unknown"}};
  for (const auto& c : cases) {
    ASSERT_NE(getBuiltinName(c.n), nullptr) << c.n;
    EXPECT_STREQ(getBuiltinName(c.n), c.text) << c.n;
  }
  for (int n = 0; n < kBuiltinNameCount; ++n) EXPECT_NE(getBuiltinName(n), nullptr) << n;
  EXPECT_EQ(getBuiltinName(84), nullptr);
  EXPECT_EQ(getBuiltinName(-1), nullptr);
}

TEST_F(BuiltinNames, ReplacedNamesStayUntilTheDefaultsReturn) {
  setBuiltinName(27, "");  // an entry cannot be emptied
  setBuiltinName(27, nullptr);
  EXPECT_STREQ(getBuiltinName(27), "Zubo Palletization");
  setBuiltinName(8, "Fabrication");  // 53 has the same text but is its own entry
  EXPECT_STREQ(getBuiltinName(8), "Fabrication");
  EXPECT_STREQ(getBuiltinName(53), "Manufacturing");
  setBuiltinName(84, "x");
  EXPECT_EQ(getBuiltinName(84), nullptr);
  initBuiltinNames();
  EXPECT_STREQ(getBuiltinName(8), "Manufacturing");
}

TEST_F(BuiltinNames, LineTypeNames) {
  const struct {
    int t;
    const char* text;
  } cases[] = {{0, "Annotation"},   {1, "Cut"},         {2, "Crease"},
               {20, "Dimensions and text"},             {98, "Edge of sheet"},
               {137, "Sample drill hole"},              {140, "Tool 1"},
               {154, "Tool 15"},    {169, "Tool 30"},   {170, "Die board edge"},
               {204, "Stripping component carrier alignment"},
               {270, "Generic reverse v-notch cut"},    {300, "Outside offset"},
               {301, "Inside offset"}};
  for (const auto& c : cases) {
    ASSERT_NE(getLineTypeBuiltinName(c.t), nullptr) << c.t;
    EXPECT_STREQ(getLineTypeBuiltinName(c.t), c.text) << c.t;
  }
  // The slots without a default name, and nothing else, start empty.
  std::vector<int> empty;
  for (int t = 0; t < kLineTypeNameSlots; ++t)
    if (!getLineTypeBuiltinName(t)) empty.push_back(t);
  std::vector<int> expected;
  const int ranges[][2] = {{21, 22},   {25, 30},   {35, 83},   {86, 91},   {99, 99},
                           {114, 119}, {138, 139}, {248, 250}, {256, 259}, {265, 266},
                           {271, 272}};
  for (const auto& r : ranges)
    for (int t = r[0]; t <= r[1]; ++t) expected.push_back(t);
  EXPECT_EQ(empty, expected);
  for (int t : {-1, 273, 299, 302}) EXPECT_EQ(getLineTypeBuiltinName(t), nullptr) << t;
}

TEST_F(BuiltinNames, SettingLineTypeNames) {
  setLineTypeBuiltinName(1, "");
  EXPECT_EQ(getLineTypeBuiltinName(1), nullptr);
  setLineTypeBuiltinName(99, "Placeholder");
  EXPECT_STREQ(getLineTypeBuiltinName(99), "Placeholder");
  setLineTypeBuiltinName(300, "Offset");  // fixed names are not in the table
  EXPECT_STREQ(getLineTypeBuiltinName(300), "Outside offset");
}

TEST_F(BuiltinNames, BitmapSlot) {
  auto first = std::make_unique<ImagePixels>();
  first->width = 1;
  setBuiltinBitmap(0, std::move(first));
  ASSERT_NE(getBuiltinBitmap(0), nullptr);
  EXPECT_EQ(getBuiltinBitmap(0)->width, 1);
  auto second = std::make_unique<ImagePixels>();
  second->width = 2;
  setBuiltinBitmap(0, std::move(second));  // the first is deleted (ASan sees any slip)
  EXPECT_EQ(getBuiltinBitmap(0)->width, 2);
  setBuiltinBitmap(1, std::make_unique<ImagePixels>());
  EXPECT_EQ(getBuiltinBitmap(0)->width, 2);
  EXPECT_EQ(getBuiltinBitmap(1), nullptr);
  setBuiltinBitmap(0, nullptr);
  EXPECT_EQ(getBuiltinBitmap(0), nullptr);
}

}  // namespace builtin_names_test
}  // namespace
