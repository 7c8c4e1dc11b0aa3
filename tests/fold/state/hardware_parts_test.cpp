// Hardware parts of a canvas: added once per hardware file, their copies
// set, and the pieces the pasted hardware mates use counted.
#include "fold/state/hardware_parts.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/base/engine_status.h"
#include "engine/layers/parts_table.h"
#include "engine/variables/variable_access.h"
#include "engine/item_commands/item_commands.h"
#include "fold/hardware/hardware_handback.h"
#include "fold/hardware/hardware_mates.h"
#include "fold/hardware/logged_commands.h"
#include "testkit/hardware_writer.h"
#include "testkit/icode_writer.h"
#include "testkit/scratch_folder.h"
#include "tests/engine/workspace_commands/design_fixture.h"

namespace fold {
namespace {
namespace hardware_parts_test {

// Exercises the hardware parts of a canvas from adding to removal, on a workspace that holds one
// design part. The fixture writes a hardware file and a file without a hardware type to a scratch
// folder, and each test feeds their paths to addHardwarePart. Since the design is part 1, the
// first hardware part added gets number 2. Two tests then paste fits that name the same label and
// file, so that countHardwarePieces and setHardwareCopies have mates to work from. Those tests
// register the item command handlers and build the S and U sections before they paste.
class HardwareParts : public engine::DesignFixture {
 protected:
  void SetUp() override {
    DesignFixture::SetUp();
    workspace.mode = 1;
    // A canvas of one design part.
    set("STDR.NPARTS", 1);
    set("STDR.P1.TYPE", 1);
    workspace.parts[1].box = {0, 100, 0, 50};
    workspace.parts[1].boxStale = 0;
    // Kept equal to STDR.NPARTS above. The tests read this member to see whether a call added a
    // part.
    workspace.partCount = 1;
    (void)engine::setCurrentPartNumber(&workspace, 1);
    folder_ = testkit::testScratchFolder("zoreza-hardware-parts-");
    hook_ = write("hook.x3q", testkit::writeHardwareFile(testkit::HardwareFileSpec{}));
    // Only the type is cleared, so a refusal of this file comes from the missing type and not from
    // a file that can't be read.
    testkit::HardwareFileSpec plain;
    plain.type.clear();
    plainFile_ = write("plain.x3q", testkit::writeHardwareFile(plain));
  }
  std::string write(const std::string& name, const std::vector<std::uint8_t>& bytes) {
    const std::string path = (folder_ / name).string();
    EXPECT_TRUE(testkit::writeFileBytes(path, bytes));
    return path;
  }
  // Clears the status code after reading, so that a failed lookup can't carry over into later
  // engine calls. The caller sees a failure only as a text that doesn't match.
  std::string text(const std::string& name) {
    std::string out;
    engine::getStringVariableStd(&workspace.variables.store, engine::engineStatus().statusCode, name, out);
    engine::engineStatus().statusCode.clear();
    return out;
  }
  // A second hardware file, for a part of its own.
  std::string plainHardware() { return write("clip.x3q", testkit::writeHardwareFile(testkit::HardwareFileSpec{})); }
  std::filesystem::path folder_;
  std::string hook_;
  std::string plainFile_;
};

TEST_F(HardwareParts, AddedOnceAsAReadOnlyHardwarePart) {
  bool added = false;
  const int part = addHardwarePart(&workspace, view.get(), "Hook", hook_, "Display hook", "", 3, &added);
  ASSERT_EQ(part, 2);
  EXPECT_TRUE(added);
  EXPECT_EQ(engine::getPartType(&workspace, 2), engine::kPartTypeHardware);
  EXPECT_EQ(text("STDR.P2.FNAME$"), hook_);
  EXPECT_EQ(get("STDR.P2.DOCREF"), 1);
  EXPECT_EQ(get("STDR.P2.HPDN"), -1);
  EXPECT_TRUE(engine::isPartReadOnly(&workspace, 2));
  std::string name;
  EXPECT_TRUE(engine::getPartName(&workspace, 2, name));
  EXPECT_EQ(name, "Hook");
  std::string description;
  EXPECT_TRUE(engine::getPartHardwareDescription(&workspace, 2, description));
  EXPECT_EQ(description, "Display hook");
  EXPECT_EQ(engine::getPartCopyCount(&workspace, 2), 3);
  EXPECT_EQ(engine::getCurrentPart(&workspace), 1);  // the current part is kept

  // The same hardware again: found, only its copies change.
  EXPECT_EQ(addHardwarePart(&workspace, view.get(), "Hook", hook_, "Display hook", "", 5, &added), 2);
  EXPECT_FALSE(added);
  EXPECT_EQ(engine::getPartCopyCount(&workspace, 2), 5);
  // Still the design and one hardware part: the second call made no new entry.
  EXPECT_EQ(workspace.partCount, 2);
}

TEST_F(HardwareParts, FilesThatAreNoHardwareAndMissingArguments) {
  // Starts true so that the refused call has to write false itself.
  bool added = true;
  EXPECT_EQ(addHardwarePart(&workspace, view.get(), "Plain", plainFile_, "", "", 1, &added), -1);
  EXPECT_FALSE(added);
  EXPECT_EQ(addHardwarePart(&workspace, view.get(), "Gone", (folder_ / "gone.x3q").string(), "", "", 1, &added), -1);
  // This call and the next use the valid hook file, so the null view or the empty name is the only
  // thing wrong.
  EXPECT_EQ(addHardwarePart(&workspace, nullptr, "Hook", hook_, "", "", 1, &added), -1);
  EXPECT_EQ(addHardwarePart(&workspace, view.get(), "", hook_, "", "", 1, &added), -1);
  EXPECT_EQ(workspace.partCount, 1);
  EXPECT_EQ(countHardwarePieces(&workspace, 1), 0);  // a design part
}

TEST_F(HardwareParts, PiecesAreCountedFromThePastedMatesOfTheHardware) {
  testkit::addCommandHandlers(engine::addItemCommandHandlers);
  engine::ItemTreeNode* s = section(workspace.root, "S", 100);
  section(s, "U", 100);
  bool added = false;
  // Zero copies are accepted here: the part is still added, as number 2.
  const int part = addHardwarePart(&workspace, view.get(), "Hook", hook_, "", "", 0, &added);
  ASSERT_EQ(part, 2);
  EXPECT_EQ(countHardwarePieces(&workspace, part), 0);  // no mate uses it yet
  HardwareFitNames names;
  names.label = "Hook";
  names.fileName = hook_;
  // Ordered xmin, xmax, ymin, ymax: 4 wide and 2 high about the origin.
  names.gripBox = {-2, 2, -1, 1};
  // Two copies of the design, the hook on the first only; then a fit that
  // every copy carries, counted by the copies of the part it lies in.
  ASSERT_TRUE(pasteHardwareFit(&workspace, view.get(), 1, names, {20, 20, 1, 0, 0, 1}, false, "10"));
  EXPECT_EQ(countHardwarePieces(&workspace, part), 1);
  ASSERT_TRUE(pasteHardwareFit(&workspace, view.get(), 1, names, {60, 20, 1, 0, 0, 1}, false, "111"));
  int mates = 0;
  // No part has this number, so the check below fails if no mate is visited.
  int partOfMates = -1;
  forEachHardwareMate(&workspace, 0, true, [&](const HardwareMateVisit& mate) {
    ++mates;
    partOfMates = mate.part;
  });
  EXPECT_EQ(mates, 2);
  EXPECT_EQ(partOfMates, 1);
  engine::setPartCopyCount(&workspace, 1, 2);
  // The "10" fit gives 1 piece. The "111" fit follows part 1's copy count, now 2, and not its
  // three digits, so the total is 3.
  EXPECT_EQ(countHardwarePieces(&workspace, part), 1 + 2);
}

TEST_F(HardwareParts, CopiesFollowThePiecesAndAPartWithoutUseGoes) {
  testkit::addCommandHandlers(engine::addItemCommandHandlers);
  engine::ItemTreeNode* s = section(workspace.root, "S", 100);
  section(s, "U", 100);
  bool added = false;
  const int part = addHardwarePart(&workspace, view.get(), "Hook", hook_, "", "", 4, &added);
  ASSERT_EQ(part, 2);
  // False means nothing changed: the count was already 4, though no mate uses the part yet.
  EXPECT_FALSE(setHardwareCopies(&workspace, view.get(), part, 4));  // already so
  HardwareFitNames names;
  names.label = "Hook";
  names.fileName = hook_;
  names.gripBox = {-2, 2, -1, 1};
  // Two of the three digits are 1, so this fit uses two pieces, and the copies can't drop below
  // that.
  ASSERT_TRUE(pasteHardwareFit(&workspace, view.get(), 1, names, {20, 20, 1, 0, 0, 1}, false, "110"));
  // A count of 0 while the mates use two pieces: 2.
  EXPECT_TRUE(setHardwareCopies(&workspace, view.get(), part, 0));
  EXPECT_EQ(engine::getPartCopyCount(&workspace, part), 2);
  EXPECT_FALSE(engine::isPartDeleted(&workspace, part));
  // With no use left the part goes.
  const int unused = addHardwarePart(&workspace, view.get(), "Clip", plainHardware(), "", "", 1, &added);
  // The clip file has the same content as the hook file but another path and label, and it gets a
  // part of its own. A failed add, -1, would stop the test here too.
  ASSERT_GT(unused, part);
  EXPECT_TRUE(setHardwareCopies(&workspace, view.get(), unused, 0));
  // The hook's mates don't count for the clip, so a request for 0 deletes it.
  EXPECT_TRUE(engine::isPartDeleted(&workspace, unused));
}

}  // namespace hardware_parts_test
}  // namespace
}  // namespace fold
