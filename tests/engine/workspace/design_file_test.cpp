// Reading a design file's items without keeping the design, and the
// line-type check that files of a few old versions get on loading.
#include "engine/workspace/design_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/base/engine_status.h"
#include "engine/context/workspace.h"
#include "engine/files/design_restore.h"
#include "engine/geometry/item_list.h"
#include "engine/sections/section_tree.h"
#include "engine/workspace/workspace_load.h"
#include "testkit/design_writer.h"
#include "testkit/memory_stream.h"
#include "testkit/scratch_folder.h"
#include "testkit/scoped_services.h"

namespace engine {
namespace {
namespace design_file_test {

class DesignFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    resetReaderGlobals();
    engineStatus().statusCode.clear();
    folder = testkit::testScratchFolder("design-file-");
  }
  void TearDown() override {
    resetReaderGlobals();
    engineStatus().statusCode.clear();
    std::filesystem::remove_all(folder);
  }
  // A design of a line and a text.
  static testkit::DesignWriter lineAndText() {
    testkit::DesignWriter d("TOP");
    d.number(100);
    d.items().moveTo(0, 0).lineTo(10, 0);
    d.items().text(1, 1, 6, "HELLO");
    return d;
  }
  std::vector<ItemKind> kinds(Item* list) {
    std::vector<ItemKind> out;
    for (Item* item = list; item; item = item->next) out.push_back(item->kind);
    freeItemList(&list);
    return out;
  }

  std::filesystem::path folder;
};

TEST_F(DesignFileTest, KeepsTheKindsTheModeAsksFor) {
  const std::string path = (folder / "two.xrq").string();
  ASSERT_TRUE(testkit::writeFileBytes(path, testkit::writeDesignWorkspace(lineAndText())));
  EXPECT_EQ(kinds(openDesignFileLines(path.c_str())), std::vector<ItemKind>{ItemKind::Line});
  EXPECT_EQ(kinds(openDesignFile(path.c_str(), kDesignDrawnItems)),
            (std::vector<ItemKind>{ItemKind::Line, ItemKind::Text}));
  EXPECT_EQ(kinds(openDesignFile(path.c_str(), kDesignCurves)), std::vector<ItemKind>{ItemKind::Line});
  EXPECT_TRUE(engineStatus().statusCode.isBlank());

  // Mode 2 keeps the section and end marks of the walk as well (the root
  // "TOP" is a named section).
  testkit::DesignWriter d = lineAndText();
  d.open("PANEL", 200);
  d.number(100);
  d.items().moveTo(0, 0).lineTo(0, 5);
  d.close();
  const std::string nested = (folder / "nested.xrq").string();
  ASSERT_TRUE(testkit::writeFileBytes(nested, testkit::writeDesignWorkspace(d)));
  EXPECT_EQ(kinds(openDesignFile(nested.c_str(), kDesignWithSections)),
            (std::vector<ItemKind>{ItemKind::Section, ItemKind::Line, ItemKind::Text, ItemKind::Section, ItemKind::Line,
                                   ItemKind::End, ItemKind::End}));
  EXPECT_EQ(kinds(openDesignFile(nested.c_str(), kDesignLinesAndArcs)),
            (std::vector<ItemKind>{ItemKind::Line, ItemKind::Line}));
}

TEST_F(DesignFileTest, AMissingFileGivesNullAndABlankStatus) {
  EXPECT_EQ(openDesignFile((folder / "none.xrq").string().c_str(), kDesignDrawnItems), nullptr);
  EXPECT_TRUE(engineStatus().statusCode.isBlank());
}

// Files of versions 100.03..100.06 have their line types checked; what the
// check reports becomes result code 9 and the message.
TEST_F(DesignFileTest, OldVersionsGetTheLineTypeCheck) {
  static int calls = 0;
  calls = 0;
  testkit::ScopedServices services;
  services.set(&EngineServices::lineTypeCheck, +[](EngineContext*, std::string& message) {
    ++calls;
    message = "line types changed";
    return true;
  });
  auto loadVersion = [&](std::int16_t version, WorkspaceLoadResult& result) {
    std::vector<testkit::SectionSpec> sections = lineAndText().sections();
    sections.push_back(testkit::emptySection(14));
    testkit::ReadOnlyPageStream stream(testkit::writeWorkspace(std::move(sections), testkit::kCurrentKind, version));
    WorkspacePtr workspace = makeWorkspace(engine::engineServices());
    WorkspaceLoadRequest request;
    request.fileName = "old.xrq";
    request.stream = &stream;
    return loadWorkspaceFile(workspace.get(), request, result) != nullptr;
  };
  WorkspaceLoadResult checked;
  ASSERT_TRUE(loadVersion(10004, checked));
  EXPECT_EQ(checked.resultCode, 9);
  EXPECT_EQ(checked.messageText, "line types changed");
  WorkspaceLoadResult unchecked;
  ASSERT_TRUE(loadVersion(10012, unchecked));
  EXPECT_EQ(unchecked.resultCode, 0);
  EXPECT_EQ(calls, 1);
}

}  // namespace design_file_test
}  // namespace
}  // namespace engine

namespace engine {
namespace {
namespace design_file_test {

// A file with a 3D part read without it: its folded design alone is read,
// and an unnamed root holds it as item 2.00.
TEST_F(DesignFileTest, FoldedDesignReadAloneSitsUnderAnUnnamedRoot) {
  testkit::DesignWriter d("TOP");
  d.open("FOLDED", 200);
  d.number(100);
  d.items().moveTo(0, 0).lineTo(10, 0);
  d.close();
  std::vector<testkit::SectionSpec> sections = d.sections();
  sections.push_back(testkit::byteSection(23, {0, 0, 0, 0}));  // a scene section: the file has a 3D part
  sections.push_back(testkit::emptySection(14));
  testkit::ReadOnlyPageStream stream(testkit::writeWorkspace(std::move(sections)));
  WorkspacePtr workspace = makeWorkspace(engine::engineServices());
  WorkspaceLoadRequest request;
  request.fileName = "folded.xrq";
  request.stream = &stream;
  request.skipScene = true;
  WorkspaceLoadResult result;
  ASSERT_NE(loadWorkspaceFile(workspace.get(), request, result), nullptr) << engineStatus().statusCode.trimmed();
  ItemTreeNode* root = workspace->root;
  ASSERT_NE(root, nullptr);
  ASSERT_NE(root->record, nullptr);
  EXPECT_EQ(std::string(root->record->name.data(), 10), std::string(10, ' '));
  EXPECT_EQ(workspace->load.foldState, 2);
  ItemTreeNode* folded = findSectionNode(root, 200);
  ASSERT_NE(folded, nullptr);
  ASSERT_NE(folded->record, nullptr);
  EXPECT_EQ(std::string(folded->record->name.data(), 6), "FOLDED");
  EXPECT_EQ(workspace->currentSection.section, root);
}

}  // namespace design_file_test
}  // namespace
}  // namespace engine
