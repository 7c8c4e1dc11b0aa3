#include "SoftwareAnalyticsCore/sky_settings.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "SoftwareAnalyticsCore/library_support.h"
#include "testkit/scratch_folder.h"

namespace {

struct SkySettingsFixture : ::testing::Test {
  std::filesystem::path dir = testkit::testScratchFolder("zoreza-sky-");
  void SetUp() override { GsaInitLibraryOptions("Zoreza", dir / "system"); }
  void TearDown() override { GsaInitLibraryOptions("", ""); }
  std::unique_ptr<GsaSkySettings> make(const std::string& name = "Master") {
    return std::make_unique<GsaSkySettings>(dir / "data", name, dir / "key");
  }
};

TEST_F(SkySettingsFixture, DefaultsOfAbsentKeys) {
  auto s = make();
  EXPECT_EQ(s->GetBatchTimeout(), 300.0);
  EXPECT_EQ(s->GetCacheSize(), 50);
  EXPECT_EQ(s->GetDashboardUser(), "");
  EXPECT_EQ(s->GetDispatchToCloudPolling(), 302);
  EXPECT_EQ(s->GetInstallationId(), "");
  EXPECT_EQ(s->GetLogLevel(), 100);
  EXPECT_EQ(s->GetMemoryLimit(), 10001);
  EXPECT_EQ(s->GetStatus(), 0);
  EXPECT_EQ(s->GetTransferCooldown(), 10.0);
  EXPECT_EQ(s->GetUser(), "");
  EXPECT_EQ(s->GetScheduledPurges(), "");
  EXPECT_FALSE(s->HasScheduledOptout());
  std::string user = "u", pass = "keep";
  EXPECT_FALSE(s->GetPendingDashboardUser(user, pass));
  EXPECT_EQ(pass, "keep");
}

TEST_F(SkySettingsFixture, FoldersExistAtOnceAndPrefsOnlyAfterSave) {
  auto s = make();
  EXPECT_TRUE(std::filesystem::is_directory(dir / "data" / "Temp"));
  EXPECT_TRUE(std::filesystem::is_directory(dir / "data" / "Transfer"));
  EXPECT_TRUE(std::filesystem::is_directory(dir / "system"));
  EXPECT_EQ(s->GetTempFolder(), dir / "data" / "Temp");
  EXPECT_EQ(s->GetTransferFolder(), dir / "data" / "Transfer");
  EXPECT_FALSE(std::filesystem::exists(dir / "data" / "app.prefs"));
  s->SetStatus(2);
  s->SetInstallationId("inst");
  EXPECT_TRUE(s->HasUnsavedChanges());
  s->Save();
  EXPECT_FALSE(s->HasUnsavedChanges());
  EXPECT_EQ(testkit::readWholeFile(dir / "data" / "app.prefs"), "{\n\t\"Status\": 2\n}");
  EXPECT_EQ(testkit::readWholeFile(dir / "system" / "system.prefs"), "{\n\t\"InstallationId\": \"inst\"\n}");
  auto again = make();
  EXPECT_EQ(again->GetStatus(), 2);
  EXPECT_EQ(again->GetInstallationId(), "inst");
}

TEST_F(SkySettingsFixture, NameKeepsLettersDigitsAndUnderscore) {
  struct Case {
    const char* given;
    const char* name;
    bool master;
  } cases[] = {{"Mas ter!", "Master", true}, {"M.a-s/t e:r", "Master", true}, {"master", "master", false},
               {"Sub_2", "Sub_2", false}};
  for (const Case& c : cases) {
    auto s = make(c.given);
    EXPECT_EQ(s->GetName(), c.name) << c.given;
    EXPECT_EQ(s->IsMaster(), c.master) << c.given;
  }
}

TEST_F(SkySettingsFixture, PendingCredentialsAreStoredProtectedAndClearedTogether) {
  auto s = make();
  s->SetPendingDashboardUser("ann", "pa55word");
  s->Save();
  std::string file = testkit::readWholeFile(dir / "data" / "app.prefs");
  EXPECT_NE(file.find("\"PendingDashboardUser\": \"ann\""), std::string::npos);
  EXPECT_EQ(file.find("pa55word"), std::string::npos);
  auto again = make();
  std::string user, pass;
  EXPECT_TRUE(again->GetPendingDashboardUser(user, pass));
  EXPECT_EQ(user, "ann");
  EXPECT_EQ(pass, "pa55word");
  again->SetPendingDashboardUser("", "");
  again->Save();
  EXPECT_EQ(testkit::readWholeFile(dir / "data" / "app.prefs"), "{}");
}

TEST_F(SkySettingsFixture, ScheduledOptoutsAreQueues) {
  auto s = make();
  s->AddScheduledPurges("A");
  s->AddScheduledPurges("B");
  s->AddScheduledPurges("A");
  s->RemoveScheduledPurges("A");
  EXPECT_EQ(s->GetScheduledPurges(), "B");
  s->RemoveScheduledPurges("B");
  EXPECT_EQ(s->GetScheduledPurges(), "A");
  EXPECT_TRUE(s->HasScheduledOptout());
  s->RemoveScheduledPurges("A");
  EXPECT_FALSE(s->HasScheduledOptout());
  s->AddScheduledOptoutWithoutPurges("T");
  EXPECT_TRUE(s->HasScheduledOptout());
  EXPECT_EQ(s->GetScheduledOptoutWithoutPurges(), "T");
}

TEST_F(SkySettingsFixture, LocksAreHeldUntilTheLastHandleGoes) {
  auto s = make();
  auto other = make();
  auto raised = std::make_shared<GsaAbortState>();
  raised->Abort();
  {
    auto held = s->LockUser(nullptr);
    auto copy = held;
    held.reset();
    EXPECT_THROW(other->LockUser(raised), GsaAbortException);
    EXPECT_TRUE(other->LockSystem(nullptr));
  }
  EXPECT_TRUE(other->LockUser(raised));
}

TEST(SkySettingsNoFolderTest, ConstructionFailsWithoutASystemSettingsFolder) {
  GsaInitLibraryOptions("Zoreza", "");
  auto dir = testkit::testScratchFolder("zoreza-sky-");
  try {
    GsaSkySettings s(dir, "Master", dir / "key");
    ADD_FAILURE();
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ(e.what(), "SystemSettingsFolder has not been set (or was set to empty)");
  }
}

}  // namespace
