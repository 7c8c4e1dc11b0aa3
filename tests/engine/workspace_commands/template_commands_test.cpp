// DUPDESIGN, FITDESIGN and DUPITEM on the fixture's design with the template
// files (testkit's writers) on the search path: the new sections and items,
// their classes, contents and placements, and the commands that find no
// template.
#include "engine/workspace_commands/template_commands.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/base/item.h"
#include "engine/sections/section_tree.h"
#include "platform/search_path.h"
#include "testkit/sample_designs.h"
#include "testkit/scratch_folder.h"
#include "tests/engine/workspace_commands/design_fixture.h"

namespace engine {
namespace {
namespace template_commands_test {

class TemplateCommandsTest : public DesignFixture {
 protected:
  void SetUp() override {
    DesignFixture::SetUp();
    folder = testkit::testScratchFolder("zoreza-templates-");
    saved = platform::getSearchPath();
    platform::setSearchPath({{folder.string() + "\\", "", platform::kSearchWorkspace, 0}});
    view->flags[1] = 1;
    view->viewItemNumber = 100;
    view->viewNumberStep = 100;
  }
  void TearDown() override {
    platform::setSearchPath(saved);
    DesignFixture::TearDown();
    std::filesystem::remove_all(folder);
  }
  void write(const std::string& name, const std::vector<std::uint8_t>& bytes) {
    std::ofstream((folder / name).string(), std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  }
  // The lines directly in a section: start and end points.
  std::vector<std::array<float, 4>> lines(ItemTreeNode* section) {
    std::vector<std::array<float, 4>> out;
    forEachEntry(section, [&](const SectionEntry& e) {
      if (const LineItem* l = e.item ? asLine(e.item) : nullptr)
        out.push_back({l->geometry.start.x, l->geometry.start.y, l->geometry.end.x, l->geometry.end.y});
    });
    return out;
  }
  ItemTreeNode* child(ItemTreeNode* parent, const std::string& name) {
    ItemTreeNode* found = nullptr;
    forEachEntry(parent, [&](const SectionEntry& e) {
      if (e.section && e.section->record) {
        std::string n(e.section->record->name.data(), e.section->record->name.size());
        n.erase(n.find_last_not_of(' ') + 1);
        if (n == name) found = e.section;
      }
    });
    return found;
  }
  static constexpr int kGap = 121, kRotate = 221, kWindow = 291;
  std::filesystem::path folder;
  std::vector<platform::SearchPathEntry> saved;
};

void expectCorners(const std::vector<std::array<float, 4>>& got,
                   const std::vector<std::array<float, 2>>& want) {
  ASSERT_EQ(got.size(), want.size());
  for (size_t i = 0; i < got.size(); ++i) {
    EXPECT_NEAR(got[i][0], want[i][0], 0.005) << i;
    EXPECT_NEAR(got[i][1], want[i][1], 0.005) << i;
  }
}

TEST_F(TemplateCommandsTest, DupDesignCopiesTheTemplateWithItsTopSectionsDissolved) {
  write("DUPDESIGN.XRQ", testkit::writeDesignTemplate());
  EXPECT_EQ(run("DUPDESIGN"), "");
  ItemTreeNode* dup = child(workspace.root, "DUP1");
  ASSERT_NE(dup, nullptr);
  EXPECT_EQ(dup->record->sectionClass, 900);
  EXPECT_EQ(dup->firstNumber, 100);
  // The crease of "S" lies straight in the new section, "CUT" stays a section.
  EXPECT_EQ(child(dup, "S"), nullptr);
  expectCorners(lines(dup), {{50, 0}});
  ItemTreeNode* cut = child(dup, "CUT");
  ASSERT_NE(cut, nullptr);
  expectCorners(lines(cut), {{0, 0}, {100, 0}, {100, 50}, {0, 50}});
  // The next one takes the next number.
  EXPECT_EQ(run("DUPDESIGN"), "");
  ASSERT_NE(child(workspace.root, "DUP2"), nullptr);
  EXPECT_EQ(child(workspace.root, "DUP2")->firstNumber, 200);
}

TEST_F(TemplateCommandsTest, FitDesignScalesTheTemplateIntoTheWindowLessTheGap) {
  write("FITDESIGN.XRQ", testkit::writeDesignTemplate());
  // 100 x 50 into 180 x 180: scale 1.8, the top edges and the left edges met.
  EXPECT_EQ(run("FITDESIGN WINdow 0,0,200,200 GAP 10"), "");
  ItemTreeNode* fit = child(workspace.root, "FIT1");
  ASSERT_NE(fit, nullptr);
  EXPECT_EQ(fit->record->sectionClass, 900);
  expectCorners(lines(child(fit, "CUT")), {{10, 100}, {190, 100}, {190, 190}, {10, 190}});
  // Turned by 90 degrees the 50 x 100 box gets 1.8 from its height. (The
  // command line takes no ROTate for FITDESIGN; a parsed command can.)
  EXPECT_EQ(runParsed("FITDESIGN", {{kWindow, {0, 0, 200, 200}, {}}, {kGap, {10}, {}}, {kRotate, {90}, {}}}),
            "");
  expectCorners(lines(child(child(workspace.root, "FIT2"), "CUT")),
                {{100, 10}, {100, 190}, {10, 190}, {10, 10}});
  // Bottom right.
  EXPECT_EQ(run("FITDESIGN WINdow 0,0,300,100 BOTtom RIGht"), "");
  expectCorners(lines(child(child(workspace.root, "FIT3"), "CUT")),
                {{100, 0}, {300, 0}, {300, 100}, {100, 100}});
  EXPECT_EQ(run("FITDESIGN GAP 10"), "UIDMIS");
}

TEST_F(TemplateCommandsTest, DupItemPlacesTheTemplatesFirstItem) {
  write("DUPITEM.XRQ", testkit::writeItemTemplate());
  EXPECT_EQ(run("DUPITEM"), "");
  const std::vector<std::array<float, 4>> got = lines(workspace.root);
  ASSERT_EQ(got.size(), 1u);
  EXPECT_NEAR(got[0][2], 25.0f, 0.005);
  const Item* item = findItem(workspace.root, 100);
  ASSERT_NE(item, nullptr);
  EXPECT_EQ(item->typeCode, 2);
}

TEST_F(TemplateCommandsTest, AMissingTemplateEndsTheCommandWithoutAStatus) {
  for (const char* command : {"DUPDESIGN", "DUPITEM", "FITDESIGN WINdow 0,0,10,10"}) {
    EXPECT_EQ(run(command), "") << command;
  }
  EXPECT_EQ(workspace.root->first, nullptr);
  // A damaged template is refused the same way: nothing is placed.
  std::vector<std::uint8_t> bytes = testkit::writeDesignTemplate();
  bytes.resize(bytes.size() / 2);
  write("DUPDESIGN.XRQ", bytes);
  EXPECT_EQ(run("DUPDESIGN"), "");
  EXPECT_EQ(child(workspace.root, "DUP1"), nullptr);
}

TEST_F(TemplateCommandsTest, ReplacePutsCopiesOfTheSourceOnTheMarkerLines) {
  ItemTreeNode* source = section(workspace.root, "SRC", 100, 7);
  line(source, 100, {0, 0}, {5, 0}, 2);
  ItemTreeNode* markers = section(workspace.root, "M", 200);
  line(markers, 100, {10, 10}, {20, 10});
  line(markers, 200, {30, 10}, {40, 10});
  section(markers, "P2", 250);
  line(markers, 300, {50, 10}, {60, 10});
  setSectionCursor(&workspace, child(workspace.root, "M"), &view->targetCursor);
  EXPECT_EQ(runParsed("REPLACE", {{235, {}, {"P"}}, {225, {}, {":SRC"}}}), "");
  markers = child(workspace.root, "M");
  EXPECT_TRUE(lines(markers).empty());
  // P2 was there: the count goes on to P3 and P4.
  const struct {
    const char* name;
    int number;
    float x;
  } want[] = {{"P1", 100, 10}, {"P3", 200, 30}, {"P4", 300, 50}};
  for (const auto& w : want) {
    ItemTreeNode* placed = child(markers, w.name);
    ASSERT_NE(placed, nullptr) << w.name;
    EXPECT_EQ(placed->firstNumber, w.number) << w.name;
    EXPECT_EQ(placed->record->sectionClass, 7) << w.name;
    expectCorners(lines(placed), {{w.x, 10}});
  }
  // The source stays as it was; without SNAme the names start with "H".
  // (The command line takes no SECtion for REPLACE; a parsed command can.)
  expectCorners(lines(child(workspace.root, "SRC")), {{0, 0}});
  line(markers, 400, {70, 0}, {80, 0});
  EXPECT_EQ(runParsed("REPLACE", {{225, {}, {":SRC"}}}), "");
  ASSERT_NE(child(child(workspace.root, "M"), "H1"), nullptr);
}

}  // namespace template_commands_test
}  // namespace
}  // namespace engine
