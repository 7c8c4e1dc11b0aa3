// Saving a container as a whole file: the new contents replace the target
// only once complete, a link standing under the target's name is never
// followed, and a failed save keeps the old file, the changed flag and the
// reason.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

#include "defaults/defaults_services.h"
#include "defaults_fixture.h"

namespace defaults_save_test {

using namespace defaults;
using namespace defaults_test;

class SaveFiles : public ScratchTest {
 protected:
  std::set<std::string> entries() const {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir)) names.insert(entry.path().filename().string());
    return names;
  }
};

TEST_F(SaveFiles, ASaveReplacesTheTargetWholeAndLeavesNoTemporaryFile) {
  SampleTree tree;
  tree.setAllInUse();
  std::set<std::string> expected;
  for (const std::string name : {"user.adf", "defaults.zip"}) {
    writeFile(name, "old contents");
    expected.insert(name);
    tree.root.changed = true;
    ASSERT_EQ(tree.root.SaveToFile(path(name), 0), kLoadDone) << name;
    EXPECT_FALSE(tree.root.changed) << name;
    EXPECT_EQ(entries(), expected) << name;
  }
  EXPECT_EQ(readFile("user.adf").rfind("DEFAULTS\n", 0), 0u);
  // The package is one XML entry that other readers take as it stands.
  runPython(R"(
import subprocess
with zipfile.ZipFile(os.path.join(folder, 'defaults.zip')) as z:
    assert z.testzip() is None
    assert z.namelist() == ['defaults.xml'], z.namelist()
    data = z.read('defaults.xml')
assert ET.fromstring(data).tag == 'DEFAULTS'
out = os.path.join(folder, 'entry.xml')
open(out, 'wb').write(data)
subprocess.run(['xmllint', '--noout', out], check=True)
os.remove(out)
)");
}

TEST_F(SaveFiles, AFailedSaveKeepsTheOldFileTheChangedFlagAndTheReason) {
  SampleTree tree;
  tree.setAllInUse();
  writeFile("elsewhere.txt", "not to be touched");
  fs::create_symlink(dir / "elsewhere.txt", dir / "linked.adf");
  fs::create_symlink(dir / "elsewhere.txt", dir / "linked.zip");
  fs::create_directory(dir / "folder.adf");
  fs::create_directory(dir / "folder.zip");
  const std::set<std::string> before = entries();
  for (const std::string name : {"linked.adf", "linked.zip", "folder.adf", "folder.zip", "missing/user.adf"}) {
    tree.root.changed = true;
    EXPECT_EQ(tree.root.SaveToFile(path(name), 0), kLoadNotDone) << name;
    EXPECT_TRUE(tree.root.changed) << name;
    EXPECT_NE(U(lastDefaultsErrorText()).find(U(path(name))), std::string::npos) << name;
    EXPECT_EQ(entries(), before) << name << ": nothing is left behind";
  }
  EXPECT_TRUE(fs::is_symlink(dir / "linked.adf"));
  EXPECT_EQ(readFile("elsewhere.txt"), "not to be touched");
  EXPECT_TRUE(fs::is_empty(dir / "folder.adf"));
}

}  // namespace defaults_save_test
