// The user's defaults the start-up applies to the application and the engine:
// texts, geometry, dimensions, 3D dimensions, the database switch and the
// dropout check.
#include <cstring>
#include <fstream>

#include <gtest/gtest.h>

#include "defaults/defaults_services.h"
#include "defaults/property_groups.h"
#include "engine/frontend/app_entries.h"
#include "engine/session/engine_defaults.h"
#include "pal/qt_test/app_fixture.h"
#include "pal/registry.h"
#include "platform/settings.h"
#include "platform/strings.h"
#include "testkit/scoped_env.h"
#include "testkit/scratch_folder.h"
#include "ui/app/qn_app.h"
#include "ui/app/startup_defaults_link.h"

namespace {

class StartupDefaults : public pal_test::App {
 protected:
  std::string folder = testkit::testScratchFolder("zrz-startdef-").string();
  testkit::ScopedEnv config{"XDG_CONFIG_HOME", folder.c_str()};
  testkit::ScopedEnv data{"ZOREZA_DATA_DIR", folder.c_str()};
  testkit::ScopedEnv root{"GUIROOTDIR", folder.c_str()};
  testkit::ScopedEnv search{"CRVSEARCH", folder.c_str()};

  void SetUp() override {
    pal_test::App::SetUp();
    std::ofstream(folder + "/TRVNIXSTARTUP") << "";
    pal::setRegistryFiles(folder + "/registry-user.json", folder + "/registry-machine.json",
                          folder + "/registry-overlay.json");
  }
  void TearDown() override {
    defaults::resetResolvedDefaultsPaths();
    engine::engineSetDatabaseEnabled(true);
    pal_test::App::TearDown();
  }

  void useUserFile(const std::string& text) {
    const std::string user = folder + "/user.adf";
    std::ofstream(user) << text;
    pal::HKEY key = nullptr;
    ASSERT_EQ(pal::RegCreateKeyEx(pal::HKEY_LOCAL_MACHINE, u"Software\\Trevan\\Zoreza", pal::KEY_ALL_ACCESS, &key), 0);
    std::u16string value = platform::utf8ToWide(user.c_str());
    ASSERT_EQ(platform::regStringValue(value, u"USERDFLT", key, true), 0);
    pal::RegCloseKey(key);
    defaults::resetResolvedDefaultsPaths();
  }
};

TEST_F(StartupDefaults, TheUsersItemPropertiesReachTheApplicationAndTheEngine) {
  // Floats are written as their bit patterns: 3.0 = 40400000, 7.5 = 40F00000, 100.0 = 42C80000.
  useUserFile(
      "DEFAULTS\n"
      "Text\nFontName=Times\nFontWorkspace=TIMES.FT\nRotate=0000002C\nSize=40F00000\n_\n"
      "Geometry\nType=00000005\nPointage=40400000\n_\n"
      "Dimensioning\nFontNameSD=Courier New Extra Long Name For The Field\nFontWorkspaceSD=COUR.FT\n"
      "SizeSD=40400000\nFormatTypeSD=00000044\nDecimalsSD=00000001\n_\n"
      "3D Dimensioning\nThickness=00000007\nTextPosition=00000002\nSetDirection=00000000\n_\n"
      "Database\nDisableDatabase=00000001\n_\n"
      "Dropout Check Options\nLength1Bri=42C80000\nCheckPointage=00000000\n_\n");
  CQNApp app;
  app.m_resourceLibraryFolder = ZOREZA_LINGPAK_DIR;
  ASSERT_TRUE(app.InitInstance());

  const TextSettings& text = app.GetDrawingDefaults().text;
  EXPECT_STREQ(text.fontName.data(), "Times");
  EXPECT_STREQ(text.systemFontName.data(), "TIMES.FT");
  EXPECT_EQ(text.rotation, 44.0f);
  EXPECT_EQ(text.size, 7.5f);
  EXPECT_EQ(engine::engineDefaults().fontFace, "Times");
  EXPECT_EQ(engine::engineDefaults().strokeFontFile, "TIMES.FT");

  int32_t type = 0;
  float pointage = 0;
  app.ExchangeGeometryPair(type, pointage, kFill);
  EXPECT_EQ(type, 5);
  EXPECT_EQ(pointage, 3.0f);
  EXPECT_EQ(app.GetDrawingDefaults().geometry.type, 5);
  EXPECT_EQ(app.GetDrawingDefaults().geometry.pointage, 3);

  // The dimension text style: the font name cut to its 31 bytes, terminator included.
  DimensionTextStyle style;
  app.ExchangeDimensionTextStyle(style, kFill, nullptr);
  EXPECT_STREQ(style.fontName.data(), "Courier New Extra Long Name Fo");
  EXPECT_STREQ(style.fontWorkspace.data(), "COUR.FT");
  EXPECT_EQ(style.textHeight, 3.0f);
  EXPECT_EQ(style.formatType, 'D');
  EXPECT_EQ(style.decimals, 1);
  EXPECT_EQ(app.GetDrawingDefaults().dimension.textSize, 3.0f);

  // Rows 1 to 5 of the 3D dimensions; SetDirection is not among them.
  std::array<int16_t, 5> values{};
  app.ExchangeDimension3DStyle(values, kFill);
  EXPECT_EQ(values, (std::array<int16_t, 5>{7, 3, 3, 2, 1}));

  EXPECT_FALSE(engine::engineDatabaseEnabled());
  const engine::DropoutCheck dropout = engine::engineDropoutCheck();
  EXPECT_EQ(dropout.length1, 100.0f);
  EXPECT_FLOAT_EQ(dropout.width1, 1.5875f);
  EXPECT_FLOAT_EQ(dropout.length2, 165.1f);
  EXPECT_FLOAT_EQ(dropout.width2, 3.1496f);
  EXPECT_FALSE(dropout.checkPointage);
  app.ExitInstance();
}

TEST_F(StartupDefaults, WithoutUserFileTheBuiltInValuesApply) {
  CQNApp app;
  app.m_resourceLibraryFolder = ZOREZA_LINGPAK_DIR;
  ASSERT_TRUE(app.InitInstance());
  EXPECT_STREQ(app.GetDrawingDefaults().text.fontName.data(), "Helvetica");
  EXPECT_EQ(app.GetDrawingDefaults().text.alignment, 6);
  EXPECT_EQ(app.GetDrawingDefaults().geometry.type, 1);
  EXPECT_EQ(app.GetDrawingDefaults().dimension.formatLetter, 'F');
  EXPECT_STREQ(app.GetDrawingDefaults().dimension.plusMinusText.data(), "+/-");
  EXPECT_TRUE(engine::engineDatabaseEnabled());
  const engine::DropoutCheck dropout = engine::engineDropoutCheck();
  EXPECT_FLOAT_EQ(dropout.length1, 142.875f);
  EXPECT_TRUE(dropout.checkPointage);
  app.ExitInstance();
}

}  // namespace
