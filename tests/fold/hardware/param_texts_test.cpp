// The parameter words of hardware mates: "0" words moved to the end,
// decimal texts trimmed, and the numbers of the 'B' words read as flags.
#include "fold/hardware/param_texts.h"

#include <gtest/gtest.h>

namespace fold {
namespace {
namespace param_texts_test {

TEST(ParamTexts, ReorderAndTrim) {
  struct Case {
    const char* in;
    const char* reordered;
  };
  for (const Case& c : {Case{"PARAM 0 3 0 7", "PARAM 3 7 0 0"}, Case{"A 0 B 0C", "A B 0 0C"},
                        Case{"0A 5 06", "0A 5 06"}, Case{"  X   0  Y ", "X Y 0"}, Case{"", ""}}) {
    std::string text = c.in;
    reorderParamWords(&text);
    EXPECT_EQ(text, c.reordered) << c.in;
  }
  struct Trim {
    const char* in;
    const char* out;
  };
  for (const Trim& c : {Trim{"12.500", "12.5"}, Trim{"12.000", "12"}, Trim{"12.", "12"}, Trim{"1.0.0", "1.0"},
                        Trim{"100", "100"}, Trim{"1.05", "1.05"}}) {
    std::string text = c.in;
    trimDecimalZeros(&text);
    EXPECT_EQ(text, c.out) << c.in;
  }
}

TEST(ParamTexts, BWordsMarkFlags) {
  int highest = 0;
  std::vector<unsigned char> flags;
  readParamFlags("A 4B1,3 2B2", &highest, &flags);
  EXPECT_EQ(highest, 4);
  ASSERT_GE(flags.size(), 5u);
  EXPECT_EQ(std::vector<unsigned char>(flags.begin(), flags.begin() + 5), (std::vector<unsigned char>{0, 1, 1, 1, 0}));
  EXPECT_EQ(countParamFlags("A 4B1,3 2B2"), 2);
  EXPECT_EQ(countParamFlags("A B1,3"), -1);  // no 'B' after the first character
  EXPECT_EQ(countParamFlags("A 12A"), -1);
  EXPECT_EQ(countParamFlags("A"), 0);
  // A later, higher number clears the flags up to it; lower ones stay.
  readParamFlags("X 6B2", &highest, &flags);
  EXPECT_EQ(highest, 6);
  EXPECT_EQ(std::vector<unsigned char>(flags.begin(), flags.begin() + 7),
            (std::vector<unsigned char>{0, 1, 1, 1, 0, 0, 0}));
}

}  // namespace param_texts_test
}  // namespace
}  // namespace fold
