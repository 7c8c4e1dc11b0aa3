// Groups kept in the registry: every text list as a multi-string value in
// the key of its container below the program's key.
#include "defaults/registry_groups.h"

#include <gtest/gtest.h>

#include "defaults_fixture.h"
#include "pal/registry.h"

namespace defaults_test {
namespace {
namespace registry_groups_test {

using namespace defaults;
using pal::BYTE;
using pal::DWORD;

// Sends the registry to files below the scratch directory. The tests write through one group, then
// look at the result either as raw bytes or through a second, freshly built group, so that what is
// read cannot come from the object that wrote it.
class RegistryGroups : public ScratchTest {
 protected:
  void SetUp() override {
    ScratchTest::SetUp();
    fs::create_directories(dir / "install");
    pal::setRegistryFiles((dir / "user.json").string(), (dir / "install/machine.json").string(),
                          (dir / "machine.json").string());
  }

  // The raw value of a list of the window-position group.
  static std::u16string rawValue(const char16_t* name) {
    // A key that cannot be opened answers "<no key>", while a missing value or one of another type
    // answers an empty text, so a failed comparison tells the two apart.
    pal::HKEY key = nullptr;
    if (pal::RegOpenKeyEx(pal::HKEY_CURRENT_USER,
                          u"Software\\Trevan\\Zoreza\\Application Data\\DefWindowPosInfo", 0,
                          pal::KEY_READ, &key) != 0)
      return u"<no key>";
    DWORD type = 0;
    DWORD size = 0;
    std::u16string data;
    // The first query passes no buffer and only learns the type and the size; the second one fills
    // the text.
    if (pal::RegQueryValueEx(key, name, &type, nullptr, &size) == 0 && type == pal::REG_MULTI_SZ) {
      // The size counts bytes and a UTF-16 unit takes two, so 32 bytes make 16 units, terminators
      // included.
      data.resize(size / 2);
      (void)pal::RegQueryValueEx(key, name, &type, reinterpret_cast<BYTE*>(data.data()), &size);
    }
    pal::RegCloseKey(key);
    return data;
  }
};

TEST_F(RegistryGroups, ListsAreWrittenAsMultiStringsAndReadBack) {
  CDefWindowPosInfo group;
  EXPECT_EQ(U(group.GetName()), "DefWindowPosInfo");
  EXPECT_EQ(group.GetLabelId(), 26851);
  group.PositionList().stringList = {u"10", u"-20", u"800", u"600"};
  // The max state stays empty: a single NUL, read back as no items.
  ASSERT_EQ(group.WriteToRegistry(), 0);
  // The length is given because the text holds NULs: 3 + 4 + 4 + 4 units for the items with their
  // NULs, and 1 for the closing NUL, make 16. The literal is split before 600 since "\0600" would
  // be read as the octal escape \060 and a "0".
  EXPECT_EQ(rawValue(u"WindowPosInfo"), std::u16string(u"10\0-20\0"
                                                       u"800\0"
                                                       u"600\0\0",
                                                       16));
  EXPECT_EQ(rawValue(u"WindowMaxState"), std::u16string(u"\0", 1));

  CDefWindowPosInfo read;
  // An item placed here beforehand shows that a stored empty list replaces what the group held,
  // unlike a missing one.
  read.MaxStateList().stringList = {u"built-in"};
  EXPECT_EQ(read.ReadFromRegistry(), 0);
  EXPECT_EQ(read.PositionList().stringList, (std::vector<WText>{u"10", u"-20", u"800", u"600"}));
  EXPECT_TRUE(read.MaxStateList().stringList.empty());
  EXPECT_TRUE(read.PositionList().inUse);
  EXPECT_TRUE(read.inUse);
  EXPECT_EQ(read.originKind, kOriginRegistry);
}

TEST_F(RegistryGroups, AMissingKeyKeepsTheBuiltInItemsAndAnEmptyItemEndsTheList) {
  CDefWindowPosInfo group;
  group.PositionList().stringList = {u"1", u"2"};
  // Nothing has been written yet, and that is no error: the group counts as in use while the list
  // that found no value does not.
  EXPECT_EQ(group.ReadFromRegistry(), 0);
  EXPECT_EQ(group.PositionList().stringList, (std::vector<WText>{u"1", u"2"}));
  EXPECT_FALSE(group.PositionList().inUse);
  EXPECT_TRUE(group.inUse);

  // A list whose second item is empty reads back with its first item only.
  group.PositionList().stringList = {u"5", u"", u"7"};
  // The empty item adds only its NUL. Right after the NUL of "5" this looks like the end of the
  // whole list, so "7" is lost on reading.
  ASSERT_EQ(group.WriteToRegistry(), 0);
  CDefWindowPosInfo read;
  ASSERT_EQ(read.ReadFromRegistry(), 0);
  EXPECT_EQ(read.PositionList().stringList, (std::vector<WText>{u"5"}));
}

// Nested containers keep their lists in nested keys named after them.
TEST_F(RegistryGroups, NestedContainersWriteIntoNestedKeys) {
  CDefaultData outer(nullptr, u"Outer");
  auto& inner = outer.Add<CDefaultData>(u"Inner");
  inner.Add<CStringArrayDefault>(u"Names", std::vector<WText>{u"a", u"b"});
  // Only the outer container is asked to write; it has to reach the inner one itself and put its
  // key below its own.
  ASSERT_EQ(outer.WriteToRegistry(), 0);
  pal::HKEY key = nullptr;
  ASSERT_EQ(pal::RegOpenKeyEx(pal::HKEY_CURRENT_USER, u"Software\\Trevan\\Zoreza\\Outer\\Inner", 0,
                              pal::KEY_READ, &key),
            0);
  DWORD type = 0;
  DWORD size = 0;
  EXPECT_EQ(pal::RegQueryValueEx(key, u"Names", &type, nullptr, &size), 0);
  EXPECT_EQ(type, pal::REG_MULTI_SZ);
  // "a", NUL, "b", NUL and the closing NUL are 5 units, or 10 bytes.
  EXPECT_EQ(size, 10u);
  pal::RegCloseKey(key);
}

}  // namespace registry_groups_test
}  // namespace
}  // namespace defaults_test

namespace defaults_test {
namespace {

// The handle is shared by count: each successful open of kind 2 adds a user, and the handle goes
// away when the last one releases it.
TEST_F(ScratchTest, TheProgramUserKeyIsSharedByItsUsersAndClosedByTheLast) {
  fs::create_directories(dir / "install");
  pal::setRegistryFiles((dir / "user.json").string(), (dir / "install/machine.json").string(),
                        (dir / "machine.json").string());
  using namespace defaults;
  EXPECT_EQ(programUserKey(), nullptr);
  EXPECT_EQ(openProgramUserKey(1, pal::KEY_ALL_ACCESS), 0) << "kind 1 opens nothing";
  EXPECT_EQ(programUserKey(), nullptr);
  // A release without a user must leave the count alone, or the opens and releases below would no
  // longer balance.
  releaseProgramUserKey();
  ASSERT_EQ(openProgramUserKey(2, pal::KEY_ALL_ACCESS), 0);
  pal::HKEY first = programUserKey();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(openProgramUserKey(2, pal::KEY_ALL_ACCESS), 0);
  EXPECT_EQ(programUserKey(), first) << "a second user shares the handle";
  CDefaultData group(nullptr, u"Group");
  auto& inner = group.Add<CDefaultData>(u"Inner");
  pal::HKEY key = nullptr;
  // Making a nested key needs the program's key as well, but must give back its own use: the two
  // releases below match just the two opens above.
  ASSERT_EQ(inner.CreateRegistryKey(key), 0);
  pal::RegCloseKey(key);
  releaseProgramUserKey();
  EXPECT_EQ(programUserKey(), first);
  releaseProgramUserKey();
  EXPECT_EQ(programUserKey(), nullptr);
  pal::HKEY made = nullptr;
  EXPECT_EQ(pal::RegOpenKeyEx(pal::HKEY_CURRENT_USER, u"Software\\Trevan\\Zoreza\\Group\\Inner", 0, pal::KEY_READ,
                              &made),
            0);
  pal::RegCloseKey(made);
  // The reads and writes of a group leave no user behind.
  inner.Add<CStringArrayDefault>(u"L", std::vector<WText>{u"x"});
  EXPECT_EQ(group.WriteToRegistry(), 0);
  EXPECT_EQ(group.ReadFromRegistry(), 0);
  EXPECT_EQ(programUserKey(), nullptr);
}

}  // namespace
}  // namespace defaults_test
