/*
 * Checks that convertVariableUnits rescales a workspace's variables in place when the document
 * changes between millimetres and inches. Each test fills the variable store by name, converts,
 * and reads the values back. The cases cover plain design values, the values of canvas parts, and
 * the parameters listed under "STDV.", whose formula texts go through a replaceable converter. A
 * length must be scaled once, even when it is both a built-in value and a parameter.
 */
#include "engine/workspace/unit_change.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/engine_status.h"
#include "engine/context/engine_services.h"
#include "engine/context/workspace.h"
#include "engine/layers/parts_table.h"
#include "engine/session/engine_globals.h"
#include "engine/variables/builtin_variables.h"
#include "engine/variables/variable_access.h"
#include "testkit/expect_geometry.h"
#include "testkit/scoped_services.h"

namespace {
namespace unit_change_test {

using namespace engine;

// A workspace owned by the test, without built-in variable names, with
// helpers that define parent groups.
class UnitChangeTest : public ::testing::Test {
 protected:
  // The empty resolvers and the empty converter go in before the workspace is made, so "L" and the
  // like are ordinary stored variables, and formula texts have no converter until a test installs
  // one.
  void SetUp() override {
    engineGlobals() = EngineGlobals{};
    services.set(&EngineServices::variables, BuiltinVariableResolvers{});
    services.set(&EngineServices::expressionUnits, ExpressionUnitConverter{});
    ws = newWorkspace(engine::engineServices());
  }
  void TearDown() override {
    releaseWorkspace(ws);
    freeWorkspaceRecord(&ws);
    engineGlobals() = EngineGlobals{};
  }
  testkit::ScopedServices services;
  VariableStore* vars() { return &ws->variables.store; }
  void defineParents(std::string_view name) {
    // Walks the dots from left to right and keeps the dot in the group name: "STDV.M1.NVAR"
    // defines "STDV." and then "STDV.M1.". A name without a dot defines nothing.
    for (size_t dot = name.find('.'); dot != std::string_view::npos; dot = name.find('.', dot + 1))
      defineVariable(vars(), engine::engineStatus().statusCode, name.substr(0, dot + 1));
  }
  void set(std::string_view name, float value) {
    defineParents(name);
    ASSERT_EQ(setNumberVariable(vars(), engine::engineStatus().statusCode, name, value), 1) << name;
  }
  void setText(std::string_view name, std::string_view text) {
    defineParents(name);
    ASSERT_EQ(setStringVariable(vars(), engine::engineStatus().statusCode, name, text), 1) << name;
  }
  // The return code is dropped, so a missing variable cannot be told from a stored value here;
  // checks for absence go through defined().
  float number(std::string_view name) {
    float v = -1.0f;
    getNumberVariable(vars(), engine::engineStatus().statusCode, name, v);
    return v;
  }
  std::string text(std::string_view name) {
    std::string s;
    getStringVariableStd(vars(), engine::engineStatus().statusCode, name, s);
    return s;
  }
  bool defined(std::string_view name) {
    return isVariableDefined(vars(), engine::engineStatus().statusCode, name);
  }

  EngineContext* ws = nullptr;
};

TEST_F(UnitChangeTest, DesignValuesToInchesAndBack) {
  set("L", 254.0f);
  set("CAL", 0.5f);
  set("GRAIN", 2.0f);
  set("WGHARA", 300.0f);
  set("CSTARA", 2.0f);
  set("CSTWGH", 500.0f);
  set("BOARD.CAL", 0.5f);
  set("BRD.ADWHT", 300.0f);
  set("BRD.ADCST", 2.0f);

  // Different factors are at work: lengths are divided by 25.4 (254 to 10), WGHARA by about
  // 4882.43 (300 to 0.061445), while CSTARA is multiplied by about 0.092903 (2 to 0.185806) and
  // CSTWGH by about 0.907185 (500 to 453.5924).
  convertVariableUnits(ws, kMillimetresToInches);
  EXPECT_FLOAT_EQ(number("L"), 10.0f);
  EXPECT_NEAR(number("CAL"), 0.019685f, 1e-6);
  EXPECT_EQ(number("GRAIN"), 2.0f);  // not a length
  EXPECT_NEAR(number("WGHARA"), 0.061445f, 1e-6);
  EXPECT_NEAR(number("CSTARA"), 0.185806f, 1e-6);
  EXPECT_NEAR(number("CSTWGH"), 453.5924f, testkit::kChainedTolerance);
  EXPECT_EQ(number("BOARD.CAL"), 0.5f);  // the workspace's own board values are plain names
  EXPECT_NEAR(number("BRD.ADWHT"), 0.061445f, 1e-6);
  EXPECT_NEAR(number("BRD.ADCST"), 0.185806f, 1e-6);
  EXPECT_FALSE(defined("W"));  // a missing size stays missing

  // The way back starts from rounded single-precision values, hence the tolerances; GRAIN is
  // compared exactly because neither direction scales it.
  convertVariableUnits(ws, kInchesToMillimetres);
  EXPECT_NEAR(number("L"), 254.0f, testkit::kChainedTolerance);
  EXPECT_NEAR(number("CAL"), 0.5f, 1e-6);
  EXPECT_NEAR(number("WGHARA"), 300.0f, 1e-2);
  EXPECT_NEAR(number("CSTARA"), 2.0f, testkit::kRoundingTolerance);
  EXPECT_NEAR(number("CSTWGH"), 500.0f, testkit::kChainedTolerance);
  EXPECT_EQ(number("GRAIN"), 2.0f);
}

TEST_F(UnitChangeTest, EveryBuiltinLengthIsConvertedOnce) {
  int count = 0;
  const BuiltinName* names = builtinNameList(0, count);
  // 25.4 becomes 1.0 after one conversion; a second would give about 0.039, so a name handled
  // twice shows up.
  for (int i = 0; i < count; ++i) set(names[i].name, 25.4f);
  convertVariableUnits(ws, kMillimetresToInches);
  for (int i = 0; i < count; ++i)
    EXPECT_FLOAT_EQ(number(names[i].name), names[i].isLength ? 1.0f : 25.4f) << names[i].name;
}

TEST_F(UnitChangeTest, CanvasPartsAreConvertedAndTheCurrentPartKept) {
  set("STDR.NPARTS", 3.0f);
  ws->partCount = 3;
  set("L", 254.0f);
  // L differs from part to part (25.4, 50.8, 76.2 become 1, 2, 3), so values mixed up between
  // parts are noticed.
  for (int p = 1; p <= 3; ++p) {
    const std::string n = std::to_string(p);
    set("STDR.P" + n + ".L", 25.4f * float(p));
    set("STDR.P" + n + ".W", 50.8f);
    set("DB" + n + ".BOARD.CAL", 2.54f);
    set("DB" + n + ".BRD.ADWHT", 4882.427734375f);
  }
  // Part 2 is neither the first nor the last, so a conversion that walks the parts and stops on 1
  // or 3 fails the two checks at the end.
  setCurrentPart(ws, 2, 1);
  convertVariableUnits(ws, kMillimetresToInches);
  EXPECT_FLOAT_EQ(number("L"), 10.0f);
  for (int p = 1; p <= 3; ++p) {
    const std::string n = std::to_string(p);
    EXPECT_FLOAT_EQ(number("STDR.P" + n + ".L"), float(p)) << p;
    EXPECT_FLOAT_EQ(number("STDR.P" + n + ".W"), 2.0f) << p;
    EXPECT_FALSE(defined("STDR.P" + n + ".D")) << p;
    EXPECT_FLOAT_EQ(number("DB" + n + ".BOARD.CAL"), 0.1f) << p;
    EXPECT_FLOAT_EQ(number("DB" + n + ".BRD.ADWHT"), 1.0f) << p;
  }
  EXPECT_EQ(getCurrentPart(ws), 2);
  EXPECT_EQ(vars()->currentPart, 2);
}

// A converter that marks what it converted and refuses texts holding "BAD".
int markingConverter(const std::string& text, bool toMillimetres, std::string& converted) {
  if (text.find("BAD") != std::string::npos) return 5;
  converted = text + (toMillimetres ? " MM" : " IN");
  return 1;
}

TEST_F(UnitChangeTest, StandardParametersOfLengthKind) {
  set("STDV.NMEN", 1.0f);
  set("STDV.M1.NVAR", 5.0f);
  struct Param {
    const char* name;
    int type;
    float value;
    float expected;
  };
  const Param params[] = {
      {"FLAP", 0, 50.8f, 2.0f},   // a length
      {"NEGT", 3, -1.0f, -1.0f / 25.4f},  // type 3, negative: a length
      {"POST", 3, 2.0f, 2.0f},    // type 3, positive: left alone
      {"COUNT", 1, 4.0f, 4.0f},   // a plain number
      {"CAL", 0, 12.7f, 0.5f},    // built in: converted once, with the design variables
  };
  for (int v = 1; v <= 5; ++v) {
    const Param& p = params[v - 1];
    const std::string base = "STDV.M1.V" + std::to_string(v) + ".";
    setText(base + "VAR$", p.name);
    set(base + "TYPE", float(p.type));
    setText(base + "FORM$", "L/2");
    set(p.name, p.value);
  }
  // V1 also has a FORM$ that the converter accepts, so the test shows that refusing one text does
  // not stop the parameter's other text from being converted.
  setText("STDV.M1.V1.CHECK$", "BAD");
  services.set(&EngineServices::expressionUnits, &markingConverter);
  ws->unitFactor = kMillimetresToInches;  // the document has switched to inches
  convertVariableUnits(ws, kMillimetresToInches);
  for (const Param& p : params) EXPECT_FLOAT_EQ(number(p.name), p.expected) << p.name;
  EXPECT_EQ(text("STDV.M1.V1.FORM$"), "L/2 IN");
  EXPECT_EQ(text("STDV.M1.V1.CHECK$"), "BAD");  // refused: kept
  EXPECT_EQ(text("STDV.M1.V2.FORM$"), "L/2 IN");
  EXPECT_EQ(text("STDV.M1.V3.FORM$"), "L/2");  // not a length: untouched
}

TEST_F(UnitChangeTest, ParametersStayInACanvasOfLaidOutDesignsAndTextsWithoutConverter) {
  set("STDV.NMEN", 1.0f);
  set("STDV.M1.NVAR", 1.0f);
  setText("STDV.M1.V1.VAR$", "FLAP");
  setText("STDV.M1.V1.FORM$", "L/2");
  set("FLAP", 25.4f);
  convertVariableUnits(ws, kMillimetresToInches);
  EXPECT_FLOAT_EQ(number("FLAP"), 1.0f);
  EXPECT_EQ(text("STDV.M1.V1.FORM$"), "L/2");  // no converter installed: kept as it stands

  // In mode 3 the parameters are left out: FLAP stays at 1.0, where a conversion back to
  // millimetres would make it 25.4.
  ws->mode = 3;
  convertVariableUnits(ws, kInchesToMillimetres);
  EXPECT_FLOAT_EQ(number("FLAP"), 1.0f);
}

}  // namespace unit_change_test
}  // namespace
