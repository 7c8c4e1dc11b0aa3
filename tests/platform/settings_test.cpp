/*
 * Checks how settings are looked up in registry keys and the environment, and how single registry
 * values are read and written. The registry is backed by JSON files in a scratch folder, and
 * rewriting one between two calls changes what the next call returns. The program key and the
 * registry file names are process-wide, so the fixture sets them before each test and clears the
 * key afterwards.
 */
#include "platform/settings.h"

#include <gtest/gtest.h>

#include "pal/file_api.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "pal/win_error.h"
#include "testkit/scratch_folder.h"

namespace fs = std::filesystem;
using namespace platform;

namespace {
namespace settings_test {

class Settings : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = testkit::testScratchFolder("zoreza-settings-");
    fs::create_directories(dir);
    pal::setRegistryFiles((dir / "user.json").string(), (dir / "machine.json").string(), (dir / "overlay.json").string());
    setConfigKey(kProgramKey);
    ::unsetenv("ZRZTEST_A");
  }
  void TearDown() override {
    setConfigKey("");
    ::unsetenv("ZRZTEST_A");
    fs::remove_all(dir);
  }
  // The temporary stream closes at the end of the statement, so the text is on disk before the
  // next lookup. Each call replaces the whole file, so keys from an earlier call are gone.
  void machine(const std::string& json) { std::ofstream(dir / "machine.json") << json; }
  fs::path dir;
};

TEST_F(Settings, ProgramKeyThenFamilyKeyThenEnvironment) {
  EXPECT_EQ(configValue("ZRZTEST_A"), "");
  ::setenv("ZRZTEST_A", "from env", 1);
  EXPECT_EQ(configValue("ZRZTEST_A"), "from env");
  // The environment variable is still set, so this result shows that the registry wins over it.
  machine(R"({"keys": {"Software\\Trevan": {"ZRZTEST_A": "family"}}})");
  EXPECT_EQ(configValue("ZRZTEST_A"), "family");
  machine(R"({"keys": {"Software\\Trevan": {"ZRZTEST_A": "family"},
                       "Software\\Trevan\\Zoreza": {"ZRZTEST_A": "program"}}})");
  EXPECT_EQ(configValue("ZRZTEST_A"), "program");
  // Without a configured program key only the family key is asked.
  setConfigKey("");
  EXPECT_EQ(configValue("ZRZTEST_A"), "family");
}

TEST_F(Settings, EmptyOrOverlongRegistryValuesCountAsUnset) {
  ::setenv("ZRZTEST_A", "env", 1);
  // An empty value does not end the lookup; it goes on to the environment.
  machine(R"({"keys": {"Software\\Trevan\\Zoreza": {"ZRZTEST_A": ""}}})");
  EXPECT_EQ(configValue("ZRZTEST_A"), "env");
  // 4095 characters and the terminating NUL fill 8192 bytes: still read.
  machine(R"({"keys": {"Software\\Trevan\\Zoreza": {"ZRZTEST_A": ")" + std::string(4095, 'x') + R"("}}})");
  EXPECT_EQ(configValue("ZRZTEST_A"), std::string(4095, 'x'));
  // One character more makes 4097 units with the NUL, or 8194 bytes, two above the limit.
  machine(R"({"keys": {"Software\\Trevan\\Zoreza": {"ZRZTEST_A": ")" + std::string(4096, 'x') + R"("}}})");
  EXPECT_EQ(configValue("ZRZTEST_A"), "env");
  // The environment keeps at most 8191 bytes, whole characters only.
  ::setenv("ZRZTEST_A", (std::string(8190, 'y') + "\xC3\xA9").c_str(), 1);
  machine("{}");
  // The value is 8192 bytes long. A cut at 8191 would split the last two-byte character, so both
  // its bytes go and 8190 remain.
  EXPECT_EQ(configValue("ZRZTEST_A"), std::string(8190, 'y'));
}

TEST_F(Settings, RemoteReadsOnlyReachThisComputer) {
  machine(R"({"keys": {"Sub": {"V": "text"}}})");
  std::string out = "old";
  // A null computer name means this machine. The size limit counts bytes, not characters, and a
  // failed read empties the output.
  EXPECT_TRUE(readRemoteRegistryString("V", nullptr, out, 100, "Sub"));
  EXPECT_EQ(out, "text");
  // "text" takes 10 bytes of UTF-16 with its NUL: room for 9 is too little.
  EXPECT_FALSE(readRemoteRegistryString("V", nullptr, out, 9, "Sub"));
  EXPECT_EQ(out, "");
  EXPECT_TRUE(readRemoteRegistryString("V", nullptr, out, 10, "Sub"));
  EXPECT_EQ(out, "text");
  EXPECT_FALSE(readRemoteRegistryString("V", "\\elsewhere-host-zz", out, 100, "Sub"));
  EXPECT_EQ(out, "");
  EXPECT_FALSE(readRemoteRegistryString("V", nullptr, out, 100, "NoSuchKey"));
}

TEST_F(Settings, LanguageCodeDefaultsToEnglish) {
  EXPECT_EQ(readLanguageCode(), u"en");  // no family key
  machine(R"({"keys": {"Software\\Trevan": {"Other": 1}}})");
  EXPECT_EQ(readLanguageCode(), u"en");  // no value
  machine(R"({"keys": {"Software\\Trevan": {"LANGCODE": "fr"}}})");
  EXPECT_EQ(readLanguageCode(), u"fr");
  // Unlike configValue, this lookup accepts an empty value as the answer and does not fall back to
  // the default.
  machine(R"({"keys": {"Software\\Trevan": {"LANGCODE": ""}}})");
  EXPECT_EQ(readLanguageCode(), u"");  // an existing empty value
}

TEST_F(Settings, TypedValuesRoundTripThroughAnOpenKey) {
  pal::HKEY key = nullptr;
  ASSERT_EQ(pal::RegCreateKeyEx(pal::HKEY_CURRENT_USER, u"Software\\Trevan\\Zoreza", pal::KEY_ALL_ACCESS, &key), 0);
  std::uint32_t n = 77;
  // The last argument picks the direction: true stores the variable, false loads it.
  EXPECT_EQ(regDwordValue(n, u"Width", key, true), 0);
  // Reset so that the 77 read back can only come from the registry.
  n = 0;
  EXPECT_EQ(regDwordValue(n, u"Width", key, false), 0);
  EXPECT_EQ(n, 77u);
  EXPECT_EQ(regDwordValue(n, u"Missing", key, false), static_cast<long>(pal::ERROR_FILE_NOT_FOUND));
  // A failed read leaves the variable alone, so a caller can load its default beforehand.
  EXPECT_EQ(n, 77u);

  std::u16string s = u"Plotter 2";
  EXPECT_EQ(regStringValue(s, u"Device", key, true), 0);
  pal::DWORD size = 0;
  // Without a data buffer the query reports only the size in bytes: ten units of two bytes each.
  pal::RegQueryValueEx(key, u"Device", nullptr, nullptr, &size);
  EXPECT_EQ(size, 20u);  // nine characters and the NUL
  std::u16string back = u"unchanged";
  EXPECT_EQ(regStringValue(back, u"Device", key, false), 0);
  EXPECT_EQ(back, u"Plotter 2");

  std::u16string empty;
  // An empty string is stored as zero bytes, without even a NUL. Reading it back succeeds but
  // copies nothing, so the return code alone does not tell whether the variable was filled.
  EXPECT_EQ(regStringValue(empty, u"Blank", key, true), 0);
  pal::RegQueryValueEx(key, u"Blank", nullptr, nullptr, &size);
  EXPECT_EQ(size, 0u);
  back = u"unchanged";
  EXPECT_EQ(regStringValue(back, u"Blank", key, false), 0);  // no data: left alone
  EXPECT_EQ(back, u"unchanged");
  EXPECT_EQ(regStringValue(back, u"Missing", key, false), static_cast<long>(pal::ERROR_FILE_NOT_FOUND));
  EXPECT_EQ(back, u"unchanged");
  pal::RegCloseKey(key);
}

}  // namespace settings_test
}  // namespace
