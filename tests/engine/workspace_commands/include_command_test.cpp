// INClude on the fixture's design: the external SECTION items of one file
// and of grids, their names, places and numbers, the step and name
// failures; SAVe and PUNch answer that this edition writes no designs.
#include "engine/workspace_commands/include_command.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "engine/base/item.h"
#include "engine/sections/section_tree.h"
#include "engine/expressions/option_values.h"
#include "testkit/design_writer.h"
#include "testkit/scratch_folder.h"
#include "tests/engine/workspace_commands/design_fixture.h"

namespace engine {
namespace {
namespace include_command_test {

// Runs INClude in two ways, with options already parsed through include() and as typed text
// through run(), then reads the external sections back out of the item tree. Each test writes a
// small design file with design(), includes it, and compares what entries() collects with the
// expected names, numbers and origins. Sections stay in the workspace until the test ends, so a
// later include in the same test adds to the earlier ones and the expected counts are running
// totals.
class IncludeCommandTest : public DesignFixture {
 protected:
  void SetUp() override {
    DesignFixture::SetUp();
    folder = testkit::testScratchFolder("zoreza-include-");
    view->flags[1] = 1;
    // The first included section is expected to take this number, 100; later ones need only rise.
    view->viewItemNumber = 100;
    view->viewNumberStep = 100;
  }
  void TearDown() override {
    DesignFixture::TearDown();
    std::filesystem::remove_all(folder);
  }
  std::string design(const std::string& name) {
    testkit::DesignWriter d("TOP");
    d.items().moveTo(0, 0).lineTo(10, 0).lineTo(10, 5);
    const std::vector<std::uint8_t> bytes = testkit::writeDesignWorkspace(d, {});
    const std::string path = (folder / name).string();
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before a command opens the path.
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                static_cast<std::streamsize>(bytes.size()));
    return path;
  }
  // The root's external sections: name, number, placement origin.
  struct Entry {
    std::string name;
    int number;
    float ox, oy;
    int sectionClass;
  };
  // Visits `first` before `second`, so the list keeps the order of the tree. The grid test relies
  // on this when it expects rising numbers.
  void collect(const ItemTreeNode* node, std::vector<Entry>& out) {
    if (!node) return;
    if (node->kind == kExternalNode) {
      std::string name(node->record->name.data(), node->record->name.size());
      // Cuts the trailing blanks. For a name of blanks only, find_last_not_of gives npos, npos + 1
      // wraps to 0 and the whole name is erased.
      name.erase(name.find_last_not_of(' ') + 1);
      const Transform2D& t = node->record->ref->placement;
      out.push_back({name, node->firstNumber, t.ox, t.oy, node->record->sectionClass});
      return;
    }
    if (node->kind == kSectionNode && node->record) return;  // a section of its own
    collect(node->first, out);
    collect(node->second, out);
  }
  // Starts from the root's two links, because collect() turns back at a section node with a record
  // and could otherwise stop at the root itself.
  std::vector<Entry> entries() {
    std::vector<Entry> out;
    collect(workspace.root->first, out);
    collect(workspace.root->second, out);
    return out;
  }
  // INClude of the file with the options, as a program's parsed command.
  std::string include(const std::string& path, std::vector<Option> all) {
    // The path is recorded after the options here, while typed text has it first; the command has
    // to accept both orders.
    all.push_back({option::kLeadingArgument, {}, {path}});
    EngineGlobals& g = engineGlobals();
    clearCommandState(g);
    g.statusCode.clear();
    for (const Option& o : all) {
      // An option's values are pushed first and recordOptionParameter follows once, so each record
      // comes after its own values.
      for (float x : o.numbers) EXPECT_TRUE(pushNumber(g, x));
      for (const std::string& t : o.texts) EXPECT_TRUE(pushText(g, t));
      recordOptionParameter(g, o.option);
    }
    g.commandCode = commandCodeOf("INClude");
    {
      CurrentContextScope scope(&workspace, view.get());
      dispatchCommand();
    }
    // The status is copied before the clearing below wipes it. An empty string means success.
    const std::string code = g.statusCode.trimmed();
    clearCommandState(g);
    g.statusCode.clear();
    return code;
  }
  // Option codes as a parsed command carries them; kTimes, kStep and kSection match TIMes, STEp
  // and SECtion in the typed form.
  static constexpr int kClass = 37, kSection = 225, kStep = 241, kTimes = 264;
  std::filesystem::path folder;
};

TEST_F(IncludeCommandTest, OneFileMakesOneExternalSectionNamedAfterIt) {
  const std::string path = design("BOX.DS");
  EXPECT_EQ(include(path, {{kClass, {7}, {}}}), "");
  const std::vector<Entry> got = entries();
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(got[0].name, "BOXDS");
  EXPECT_EQ(got[0].number, 100);
  EXPECT_EQ(got[0].sectionClass, 7);
  // The same base name again: its last character is changed.
  EXPECT_EQ(run("INClude '" + path + "'"), "");
  ASSERT_EQ(entries().size(), 2u);
  EXPECT_EQ(entries()[1].name, "BOXD1");
}

TEST_F(IncludeCommandTest, GridsStepByColumnThenRowWithIndexDigits) {
  const std::string path = design("TRAY.DS");
  // Three columns 100 apart and two rows 50 apart make six sections. The last one, T32, lies at (3
  // - 1) * 100 = 200 and (2 - 1) * 50 = 50.
  EXPECT_EQ(include(path, {{kTimes, {3, 2}, {}}, {kStep, {100, 50}, {}}, {kSection, {}, {"T"}}}), "");
  const std::vector<Entry> got = entries();
  ASSERT_EQ(got.size(), 6u);
  EXPECT_EQ(got[0].name, "T11");
  EXPECT_EQ(got[5].name, "T32");
  EXPECT_FLOAT_EQ(got[5].ox, 200.0f);
  EXPECT_FLOAT_EQ(got[5].oy, 50.0f);
  for (size_t i = 1; i < got.size(); ++i) EXPECT_GT(got[i].number, got[i - 1].number);

  // A single row needs only one step and adds no row digit. Twelve columns need two digits, hence
  // R01 to R12, and the last origin is (12 - 1) * 50 = 550. The six sections of the first grid are
  // still there, so the total is 18.
  EXPECT_EQ(run("INClude '" + path + "' TIMes 12,1 STEp 50 SECtion R"), "");  // as typed
  const std::vector<Entry> row = entries();
  ASSERT_EQ(row.size(), 18u);
  EXPECT_EQ(row[6].name, "R01");
  EXPECT_EQ(row[17].name, "R12");
  EXPECT_FLOAT_EQ(row[17].ox, 550.0f);
}

TEST_F(IncludeCommandTest, StepAndNameFailures) {
  const std::string path = design("LID.DS");
  struct Case {
    std::vector<float> times, step;
    const char* section;
    const char* status;
  } cases[] = {
      {{3, 2}, {100}, nullptr, "UIISTP"},
      {{3, 2}, {}, nullptr, "UIISTP"},
      {{0, 5}, {}, nullptr, "UIISTP"},
      {{0, 5}, {10}, nullptr, ""},  // nothing to make
      {{30000, 1}, {50}, nullptr, "UILSIZ"},
      {{12, 12}, {1, 1}, "ABCDEFG", "USNLNG"},
  };
  // An empty step or null section leaves the whole option out, so these cases test a missing
  // option and not one without values.
  const auto options = [](const Case& c) {
    std::vector<Option> out{{kTimes, c.times, {}}};
    if (!c.step.empty()) out.push_back({kStep, c.step, {}});
    if (c.section) out.push_back({kSection, {}, {c.section}});
    return out;
  };
  // Two rows with one step fail, yet zero columns with one step succeed although five rows are
  // asked for. Zero columns without STEp still fail, so the missing step counts before the empty
  // grid does.
  for (const Case& c : cases) EXPECT_EQ(include(path, options(c)), c.status) << c.times[0] << " " << c.step.size();
  // One check after the loop covers all the cases: a grid that failed halfway would have left
  // sections behind.
  EXPECT_TRUE(entries().empty());
  EXPECT_EQ(run("INClude '" + (folder / "NONE.DS").string() + "'"), "UFANEX");
  EXPECT_TRUE(entries().empty());
  // Three-digit indexes leave four characters of a SECtion name.
  EXPECT_EQ(include(path, options({{100, 1}, {1}, "ABCD", ""})), "");
  // The earlier cases left nothing, so all 100 sections come from this one call.
  ASSERT_EQ(entries().size(), 100u);
  EXPECT_EQ(entries()[99].name, "ABCD100");
}

TEST_F(IncludeCommandTest, BaseNamesFromFileNames) {
  struct Case {
    const char* file;
    int digits;
    const char* name;
    const char* status;
  } cases[] = {
      {"/d/BOX.DS", 0, "BOXDS", ""},
      {"/d/box.ds", 0, "", "UFANAM"},          // ends in a small letter
      {"/d/x.", 0, "", "UFANAM"},              // a lone dot
      {"/d/12.DS", 0, "S12DS", ""},            // a digit first
      {"/d/A.B.C", 0, "A.BC", ""},             // only the last dot goes
      {"/d/LONGNAME12.DS", 2, "LONGNAM", ""},  // cut for the digits
  };
  // Calls the naming function directly, so the files need not exist. A fresh status for each case
  // keeps one failure from showing up in the next. LONGNAME12.DS first becomes LONGNAME12DS and is
  // then cut to LONGNAM to leave room for two digits.
  for (const Case& c : cases) {
    platform::StatusWord status;
    EXPECT_EQ(includeBaseName(c.file, c.digits, status), c.name) << c.file;
    EXPECT_EQ(status.trimmed(), c.status) << c.file;
  }
}

TEST_F(IncludeCommandTest, SaveAndPunchAreNotInThisEdition) {
  const std::string path = (folder / "OUT.DS").string();
  EXPECT_EQ(run("SAVe '" + path + "'"), "UICSYS");
  EXPECT_EQ(run("PUNch"), "UICSYS");
  // The refused SAVe must not leave even an empty file behind.
  EXPECT_FALSE(std::filesystem::exists(path));
}

}  // namespace include_command_test
}  // namespace
}  // namespace engine
