#include "SoftwareAnalyticsCore/settings_file.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sys/stat.h>
#include <thread>

#include "SoftwareAnalyticsCore/data_protection.h"
#include "testkit/scratch_folder.h"
#include "tests/SoftwareAnalyticsCore/log_capture.h"

namespace {

struct SettingsFixture : ::testing::Test {
  std::filesystem::path dir = testkit::testScratchFolder("zoreza-prefs-");
  std::filesystem::path file = dir / "app.prefs";
  std::filesystem::path key = dir / "user.key";
  std::unique_ptr<GsaSettings> fresh(int system = 0) {
    return std::make_unique<GsaSettings>(file, system, dir / "Locks" / "Settings", key);
  }
  void put(const std::string& text) { std::ofstream(file, std::ios::binary) << text; }
};

TEST_F(SettingsFixture, MissingFileGivesDefaultsUntilAnotherWriterMakesIt) {
  auto s = fresh();
  EXPECT_EQ(s->GetString("Name", "dflt"), "dflt");
  EXPECT_EQ(s->GetInt("N", 7), 7);
  EXPECT_FALSE(s->HasChangedOnDisk());
  put("{\"N\": 3}");
  EXPECT_TRUE(s->HasChangedOnDisk());
  s->MarkForReload();
  EXPECT_FALSE(s->HasChangedOnDisk());
  EXPECT_EQ(s->GetInt("N", 7), 3);
  EXPECT_FALSE(s->HasChangedOnDisk());
}

TEST_F(SettingsFixture, NonObjectFilesWarnAndGiveAnEmptyObject) {
  for (const char* text : {"[]", "42"}) {
    analytics_test::LogCapture log;
    put(text);
    auto s = fresh();
    EXPECT_EQ(s->GetInt("N", 5), 5) << text;
    auto lines = log.lines();
    ASSERT_EQ(lines.size(), 1u) << text;
    EXPECT_EQ(lines[0].text, "GsaSettings: Failed to read preferences file");
    s->SetInt("N", 1);
    s->Remove("N");
    s->Write();
    EXPECT_EQ(testkit::readWholeFile(file), "{}") << text;
  }
}

TEST_F(SettingsFixture, TypedGettersTakeOnlyTheirKind) {
  put("{\"S\": \"text\", \"I\": 12, \"D\": 2.5, \"Z\": null, \"A\": [\"x\", 1, \"y\"]}");
  auto s = fresh();
  EXPECT_EQ(s->GetString("S", "-"), "text");
  EXPECT_EQ(s->GetString("I", "-"), "-");
  EXPECT_EQ(s->GetInt("I", 0), 12);
  EXPECT_EQ(s->GetInt("D", 0), 0);
  EXPECT_EQ(s->GetDouble("I", 0), 12.0);
  EXPECT_EQ(s->GetDouble("D", 0), 2.5);
  EXPECT_EQ(s->GetString("Z", "-"), "-");
  EXPECT_EQ(s->GetStrings("A"), (std::vector<std::string>{"x", "y"}));
  std::string first;
  EXPECT_TRUE(s->GetFirstString("A", first));
  EXPECT_EQ(first, "x");
  EXPECT_FALSE(s->GetFirstString("S", first));
}

TEST_F(SettingsFixture, EqualValuesDoNotMarkChangedAndWholeDoublesHaveNoFraction) {
  auto s = fresh();
  s->Write();  // nothing changed: no file
  EXPECT_FALSE(std::filesystem::exists(file));
  s->SetDouble("Polling", 301.0);
  EXPECT_TRUE(s->HasUnsavedChanges());
  EXPECT_EQ(s->GetDouble("Polling", 0), 301.0);
  s->SetString("Id", "abc");
  s->Write();
  EXPECT_FALSE(s->HasUnsavedChanges());
  EXPECT_EQ(testkit::readWholeFile(file), "{\n\t\"Polling\": 301,\n\t\"Id\": \"abc\"\n}");
  struct stat st;
  ASSERT_EQ(::stat(file.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  s->SetString("Id", "abc");
  s->SetDouble("Polling", 301.0);
  EXPECT_FALSE(s->HasUnsavedChanges());
  EXPECT_FALSE(s->HasChangedOnDisk());
  auto again = fresh();
  EXPECT_EQ(again->GetDouble("Polling", 0), 301.0);
  EXPECT_EQ(again->GetInt("Polling", 0), 301);
}

TEST_F(SettingsFixture, RemoveKeepsOrderAndRemoveStringTakesTheFirstOnly) {
  auto s = fresh();
  s->SetString("A", "1");
  s->SetString("PendingDashboardPass", "p");
  s->SetString("C", "3");
  s->AppendString("L", "x");
  s->AppendString("L", "y");
  s->AppendString("L", "x");
  s->RemoveString("L", "x");
  EXPECT_EQ(s->GetStrings("L"), (std::vector<std::string>{"y", "x"}));
  s->Write();
  s->RemoveString("L", "absent");
  EXPECT_FALSE(s->HasUnsavedChanges());
  s->Remove("PendingDashboardPass");
  s->Write();
  EXPECT_EQ(testkit::readWholeFile(file), "{\n\t\"A\": \"1\",\n\t\"C\": \"3\",\n\t\"L\": [\n\t\t\"y\",\n\t\t\"x\"\n\t]\n}");
}

TEST_F(SettingsFixture, LockMakesTheNextAccessReadWhatOthersWrote) {
  auto mine = fresh();
  auto other = fresh();
  EXPECT_EQ(mine->GetInt("N", 0), 0);
  {
    auto held = other->Lock(nullptr);
    ASSERT_TRUE(held);
    // The same lock file is held: a second lock waits until it goes.
    auto abort = std::make_shared<GsaAbortState>();
    abort->Abort();
    EXPECT_THROW(mine->Lock(abort), GsaAbortException);
    other->SetInt("N", 9);
    other->Write();
  }
  auto held = mine->Lock(nullptr);
  EXPECT_TRUE(held);
  EXPECT_EQ(mine->GetInt("N", 0), 9);
  GsaSettings unlocked(dir / "x.prefs", 0, {}, key);
  EXPECT_FALSE(unlocked.Lock(nullptr));
}

// The earlier form, built here from its description: 4 leading bytes,
// zero padding to 32 bytes, offsets of 7 per position, an exclusive-or
// with the leading bytes, mirrored pairs exchanged.
std::string earlierForm(const std::string& plain) {
  std::string b = std::string("\x11\x5a\xc3\x07", 4) + plain;
  while (b.size() % 32) b.push_back('\0');
  for (std::size_t i = 4; i < b.size(); ++i) b[i] = static_cast<char>(static_cast<unsigned char>(b[i]) + i * 7);
  for (std::size_t i = 4; i < b.size(); ++i) b[i] = static_cast<char>(b[i] ^ b[i % 4]);
  for (std::size_t i = 0; i < b.size() / 2; ++i) std::swap(b[i], b[b.size() - 1 - i]);
  return GsaBase64Encode(b);
}

TEST_F(SettingsFixture, PasswordsAreProtectedAndTheEarlierFormIsRead) {
  auto s = fresh();
  std::string sealed = s->ProtectPassword("s3cr\xc3\xa9t");
  ASSERT_FALSE(sealed.empty());
  EXPECT_EQ(sealed.find("s3cr"), std::string::npos);
  EXPECT_NE(s->ProtectPassword("s3cr\xc3\xa9t"), sealed);  // a fresh nonce each time
  EXPECT_EQ(s->UnprotectPassword(sealed), "s3cr\xc3\xa9t");
  struct stat st;
  ASSERT_EQ(::stat(key.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  EXPECT_EQ(s->UnprotectPassword(earlierForm("hunter2")), "hunter2");
  EXPECT_EQ(s->UnprotectPassword("QUI="), "QUI=");  // too short for either form
  // Another user's key does not open it.
  GsaSettings stranger(file, 0, {}, dir / "other.key");
  EXPECT_NE(stranger.UnprotectPassword(sealed), "s3cr\xc3\xa9t");
  // A key file others can read is refused: nothing is protected with it.
  ASSERT_EQ(::chmod(key.c_str(), 0644), 0);
  EXPECT_EQ(s->ProtectPassword("x"), "");
}

TEST(Base64Test, RoundTripsAndRefusesForeignText) {
  for (std::string bytes : {std::string(), std::string("f"), std::string("fo"), std::string("foo"),
                            std::string("\0\xff\x10", 3)}) {
    EXPECT_EQ(GsaBase64Decode(GsaBase64Encode(bytes)), bytes);
  }
  EXPECT_EQ(GsaBase64Encode("foob"), "Zm9vYg==");
  EXPECT_FALSE(GsaBase64Decode("Zm9v!"));
  EXPECT_FALSE(GsaBase64Decode("Zm9"));
}

}  // namespace
