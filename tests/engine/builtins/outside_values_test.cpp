// The built-in functions that reach outside the design: dates between
// their written forms, files found and examined, and the database and
// registry functions of an edition without a database.
#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

#include "engine/base/engine_status.h"
#include "engine/builtins/builtin_evaluator.h"
#include "engine/builtins/builtin_stacks.h"
#include "engine/command_params/parsed_command.h"
#include "engine/context/current_context.h"
#include "engine/context/workspace.h"
#include "engine/dispatch/statement_runner.h"
#include "engine/variables/variable_access.h"
#include "testkit/scoped_env.h"
#include "testkit/scratch_folder.h"
#include "testkit/command_services.h"

namespace engine {
namespace {
namespace outside_values_test {

// Runs built-in functions directly on the shared engine globals, with a workspace current but no
// view. The scope holds a raw pointer into owned, so owned must stay declared before it: members
// are destroyed in reverse order, and the scope then ends while the workspace still exists.
struct OutsideValues : ::testing::Test {
  EngineGlobals& g = engineGlobals();
  WorkspacePtr owned = makeWorkspace(engine::engineServices());
  CurrentContextScope scope{owned.get(), nullptr};
  void SetUp() override { testkit::startStatementServices(); }
  void TearDown() override { reset(); }
  // The globals outlive each test, so a status or operand left behind would otherwise reach the
  // next call.
  void reset() {
    g.statusCode.clear();
    clearCommandState(g);
  }
  // Texts then numbers pushed; the status, the texts and numbers left.
  std::string run(const char* name, const std::vector<std::string>& texts, const std::vector<float>& numbers) {
    reset();
    for (const std::string& t : texts) EXPECT_TRUE(pushText(g, t));
    for (float v : numbers) EXPECT_TRUE(pushNumber(g, v));
    evalBuiltinFunction(g, builtinCodeOf(name));
    leftTexts.clear();
    leftNumbers.clear();
    // Stack positions count from 1. The texts are copied into strings, so they stay readable after
    // the next reset, but each run replaces them.
    for (int k = 1; k <= g.parsed.textCount; ++k) leftTexts.emplace_back(textAt(g, k));
    for (int k = 1; k <= g.parsed.numberCount; ++k) leftNumbers.push_back(numberAt(g, k));
    return g.statusCode.isBlank() ? "" : g.statusCode.trimmed();
  }
  std::vector<std::string> leftTexts;
  std::vector<float> leftNumbers;
};

TEST_F(OutsideValues, DatesBetweenTheirForms) {
  testkit::ScopedEnv zone("TZ", "UTC");
  // The C library rereads TZ only here; the midnight results below depend on UTC.
  tzset();
  struct Case {
    const char* text;
    float input, output;
    const char* result;
    const char* code;
  };
  // 86400000 milliseconds are exactly one day after the epoch. February 2024 has 29 days, so input
  // form 2 carries the 30th to March 1, while form 4 refuses the same text. A refused conversion
  // leaves its text unchanged, and an empty text passes without an error.
  const Case cases[] = {
      {"86400000", 3, 5, "1970-01-02T00:00:00Z", ""},
      {"12/31/2024", 1, 5, "2024-12-31T00:00:00Z", ""},
      {"2024-02-30", 2, 5, "2024-03-01T00:00:00Z", ""},  // rolled into March
      {"2024-02-30", 4, 5, "2024-02-30", "UIDARG"},
      {"12/31", 1, 5, "12/31", "UIDARG"},                // a missing part
      {"12/31/2024", 1, 9, "12/31/2024", "UIDARG"},
      {"", 1, 5, "", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(run("DATECONV", {c.text}, {c.input, c.output}), c.code) << c.text;
    ASSERT_EQ(leftTexts.size(), 1u) << c.text;
    EXPECT_EQ(leftTexts[0], c.result) << c.text;
    // Both form numbers must be consumed, on refusal as well.
    EXPECT_TRUE(leftNumbers.empty()) << c.text;
  }
  // The locale's short form names the year.
  EXPECT_EQ(run("DATECONV", {"2024-03-01"}, {2, 3}), "");
  // Only the year is checked, because order and separators vary with the locale.
  EXPECT_NE(leftTexts[0].find("2024"), std::string::npos) << leftTexts[0];
  unsetenv("TZ");
  tzset();
}

TEST_F(OutsideValues, FilesFoundAndExamined) {
  const std::filesystem::path folder = testkit::testScratchFolder("outside");
  const std::filesystem::path plain = folder / "a'b.txt";
  // The temporary stream closes at the end of this statement, so the content is on disk before the
  // functions look at it.
  std::ofstream(plain) << "not a design";
  const std::string name = plain.string();
  std::string quoted = "'";
  // An apostrophe inside the quotes is doubled: a'b.txt becomes 'a''b.txt'.
  for (char c : name) quoted += c == '\'' ? std::string("''") : std::string(1, c);
  quoted += "'";
  struct Case {
    std::string text;
    float found;
  };
  // An unknown kind (0) is found as 1; a name quoted on one side only keeps
  // its quote.
  for (const Case& c : {Case{name, 1}, Case{quoted, 1}, Case{"'" + name, 0}, Case{(folder / "none").string(), 0},
                        Case{"", 0}}) {
    // A missing file is an answer of 0, not an error, so the status stays blank in every case.
    EXPECT_EQ(run("FILEEXISTs", {c.text}, {0}), "") << c.text;
    ASSERT_EQ(leftNumbers.size(), 1u);
    EXPECT_FLOAT_EQ(leftNumbers[0], c.found) << c.text;
    EXPECT_TRUE(leftTexts.empty());
  }

  EXPECT_EQ(run("WRITEABLE", {name}, {}), "");
  EXPECT_FLOAT_EQ(leftNumbers.at(0), 1.0f);
  EXPECT_EQ(run("WRITEABLE", {(folder / "none").string()}, {}), "");
  EXPECT_FLOAT_EQ(leftNumbers.at(0), 0.0f);

  // The file clock may count from another epoch than the system clock. Subtracting the difference
  // between their current times converts the stamp: with a file clock 100 s ahead, 1100 becomes
  // 1000. Truncation and the two separate clock readings are why the comparison allows 2 seconds.
  const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(
                           std::filesystem::last_write_time(plain).time_since_epoch() -
                           (std::filesystem::file_time_type::clock::now().time_since_epoch() -
                            std::chrono::system_clock::now().time_since_epoch()))
                           .count();
  EXPECT_EQ(run("MODTIME", {name}, {1}), "");
  ASSERT_EQ(leftTexts.size(), 1u);
  EXPECT_NEAR(std::stod(leftTexts[0]), double(seconds), 2.0);
  EXPECT_EQ(run("MODTIME", {name}, {0}), "");
  // The whole text must match four colon-separated fields, the first optionally padded with a
  // blank, as in " 1:02:03:04".
  EXPECT_TRUE(std::regex_match(leftTexts.at(0), std::regex("[ 0-9]?[0-9]+:[0-9]{2}:[0-9]{2}:[0-9]{2}")))
      << leftTexts[0];
  EXPECT_EQ(run("MODTIME", {(folder / "none").string()}, {1}), "");
  EXPECT_EQ(leftTexts.at(0), "");
  std::filesystem::remove_all(folder);
}

TEST_F(OutsideValues, DatabaseFunctionsAnswerEmptyTexts) {
  struct Case {
    const char* name;
    std::vector<std::string> texts;
    std::vector<float> numbers;
    size_t numbersLeft;
  };
  // DBGETUSR appears twice because its first number matters: with 2 nothing remains on the number
  // stack, with 5 one number does.
  const Case cases[] = {
      {"DBDIR", {"a", "b", "c"}, {}, 0},   {"DBGET", {"key"}, {1}, 0},       {"DBPROJ", {"key"}, {1}, 0},
      {"DBGETATT", {"key"}, {1}, 0},       {"DBGETUSR", {}, {2, 7}, 0},      {"DBGETUSR", {}, {5, 7}, 1},
      {"DBENTGET", {"a", "b"}, {3}, 0},    {"DBGETREV", {"a"}, {1, 2}, 0},   {"REGDIR", {"a", "b"}, {}, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(run(c.name, c.texts, c.numbers), "") << c.name;
    ASSERT_EQ(leftTexts.size(), 1u) << c.name;
    EXPECT_EQ(leftTexts[0], "") << c.name;
    EXPECT_EQ(leftNumbers.size(), c.numbersLeft) << c.name;
  }
  // The same call succeeds above with a short text; 140 characters are refused.
  EXPECT_EQ(run("DBENTGET", {std::string(140, 'x'), "b"}, {3}), "UITBUF");

  reset();
  // These variables live in the current workspace, not on the command stacks, so they survive the
  // reset at the start of each run.
  VariableWorkspace* store = &owned->variables.store;
  for (const char* group : {"DBREC.", "DBREC.DSGNR."})
    (void)defineVariable(store, engine::engineStatus().statusCode, group);
  (void)setStringVariable(store, engine::engineStatus().statusCode, "DBREC.DSGNR.FNAME$", "Ann");
  EXPECT_EQ(run("DBDSGNNAM", {}, {0}), "");
  EXPECT_EQ(leftTexts.at(0), "Ann");
  (void)setStringVariable(store, engine::engineStatus().statusCode, "DBREC.DSGNR.LNAME$", "Lee");
  // With both names set the last name comes first, joined by a comma; the first name alone came
  // back bare.
  EXPECT_EQ(run("DBDSGNNAM", {}, {0}), "");
  EXPECT_EQ(leftTexts.at(0), "Lee, Ann");
  EXPECT_EQ(run("DBSLSPNAM", {}, {0}), "");
  EXPECT_EQ(leftTexts.at(0), "");
  EXPECT_TRUE(leftNumbers.empty());
}

}  // namespace outside_values_test
}  // namespace
}  // namespace engine
