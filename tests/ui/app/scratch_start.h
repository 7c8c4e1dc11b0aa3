#pragma once
// A start of the application in a scratch installation: its own registry
// files, engine root and search path (with an empty start-up program), and
// the user's defaults file named by "USERDFLT" when a test writes one.
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "defaults/defaults_services.h"
#include "pal/qt_test/app_fixture.h"
#include "pal/registry.h"
#include "platform/settings.h"
#include "platform/strings.h"
#include "testkit/scoped_env.h"
#include "testkit/scratch_folder.h"
#include "ui/app/qn_app.h"

namespace app_test {

class ScratchStart : public pal_test::App {
 protected:
  std::string folder = testkit::testScratchFolder("zrz-app-").string();
  testkit::ScopedEnv config{"XDG_CONFIG_HOME", folder.c_str()};
  testkit::ScopedEnv data{"ZOREZA_DATA_DIR", folder.c_str()};
  testkit::ScopedEnv root{"GUIROOTDIR", folder.c_str()};
  testkit::ScopedEnv search{"CRVSEARCH", folder.c_str()};

  void SetUp() override {
    pal_test::App::SetUp();
    std::ofstream(folder + "/TRVNIXSTARTUP") << "";  // the installation's start-up program
    pal::setRegistryFiles(folder + "/registry-user.json", folder + "/registry-machine.json",
                          folder + "/registry-overlay.json");
  }
  void TearDown() override {
    defaults::resetResolvedDefaultsPaths();
    pal_test::App::TearDown();
  }

  // The application finds its resource libraries in the build.
  static void prepare(CQNApp& app) { app.m_resourceLibraryFolder = ZOREZA_LINGPAK_DIR; }

  // The user's defaults file holds the text.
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

}  // namespace app_test
