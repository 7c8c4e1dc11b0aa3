// The counter plate's channel table and the channels its items use.
#include "engine/diemaking/counter_channels.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "engine/base/engine_status.h"
#include "engine/geometry/line_items.h"
#include "engine/variables/variable_access.h"
#include "tests/engine/walks/walk_fixture.h"

namespace engine {
namespace {
namespace counter_channels_test {

struct Channels : testing::TreeWorkspace {
  // Defines the variable (and the group of its dotted name) and sets it.
  void setNumber(const std::string& name, float value) {
    VariableWorkspace* vars = &workspace.variables.store;
    if (const size_t dot = name.find('.'); dot != std::string::npos)
      defineVariable(vars, engine::engineStatus().statusCode, name.substr(0, dot + 1));
    defineVariable(vars, engine::engineStatus().statusCode, name);
    setNumberVariable(vars, engine::engineStatus().statusCode, name, value);
  }
  std::vector<int> numbers;
  std::vector<float> depths;
};

TEST(CounterChannels, TheTableStopsAtTheFirstMissingNumberAndTakesTenFromItsOwnName) {
  struct Case {
    bool tenAsChannel;  // CNTP.CWST10 (read) or CNTP.CHWST10 (never read)
    int entries;
  } cases[] = {{true, 11}, {false, 10}};
  for (const Case& c : cases) {
    Channels t;
    for (int i = 1; i <= 9; ++i) {
      char name[24];
      std::snprintf(name, sizeof name, "CNTP.CHWST%d", i);
      t.setNumber(name, static_cast<float>(i) + 0.7f);  // read as whole numbers
      std::snprintf(name, sizeof name, "CNTP.CDEP%d", i);
      t.setNumber(name, 0.1f * static_cast<float>(i));
    }
    t.setNumber(c.tenAsChannel ? "CNTP.CWST10" : "CNTP.CHWST10", 42);
    t.setNumber("CRECHD", 0.3f);
    EXPECT_EQ(readCounterChannels(&t.workspace, t.numbers, t.depths), c.entries);
    ASSERT_EQ(t.numbers.size(), static_cast<size_t>(c.entries));
    EXPECT_EQ(t.numbers[0], 0);
    EXPECT_FLOAT_EQ(t.depths[0], 0.3f);
    EXPECT_EQ(t.numbers[4], 4);
    EXPECT_FLOAT_EQ(t.depths[4], 0.4f);
    if (c.tenAsChannel) EXPECT_EQ(t.numbers[10], 42);
  }
  Channels empty;
  EXPECT_EQ(readCounterChannels(&empty.workspace, empty.numbers, empty.depths), 1);
  EXPECT_EQ(readCounterChannels(nullptr, empty.numbers, empty.depths), 0);
  EXPECT_TRUE(engineStatus().statusCode.isBlank());
}

TEST(CounterChannels, OnlyChannelsThatAChannelLineMillsAreInUse) {
  Channels t;
  // Entries: 0 (CRECHD), 3, 7, 95 (outside 0..90), 5.
  const int channels[] = {3, 7, 95, 5};
  for (int i = 0; i < 4; ++i) {
    const std::string n = std::to_string(i + 1);
    t.setNumber("CNTP.CHWST" + n, static_cast<float>(channels[i]));
    t.setNumber("CNTP.CDEP" + n, 0.1f * static_cast<float>(i + 1));
  }
  ItemTreeNode* plate = t.addSection("PLATE", 100);
  auto line = [&](int16_t type, uint8_t subtype, int16_t number) {
    LineItem* l = makeLine({0, static_cast<float>(number)}, {10, static_cast<float>(number)});
    l->typeCode = type;
    l->subtype = subtype;
    l->number = number;
    t.add(l, plate);
  };
  line(100, 7, 100);  // a channel line of channel 7
  line(110, 3, 200);  // a channel line of channel 3
  line(1, 5, 300);    // a cut line: its subtype names no channel in use
  line(101, 95, 400);  // above 90: not in use
  EXPECT_EQ(usedCounterChannels(&t.workspace, t.numbers, t.depths), 2);
  EXPECT_EQ(t.numbers, (std::vector<int>{3, 7}));
  EXPECT_EQ(t.depths, (std::vector<float>{0.1f, 0.2f}));
  EXPECT_TRUE(engineStatus().statusCode.isBlank());
}

}  // namespace counter_channels_test
}  // namespace
}  // namespace engine
