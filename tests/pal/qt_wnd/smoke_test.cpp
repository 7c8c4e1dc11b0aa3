// The real main window under Xvfb, with a screenshot (skipped without xvfb-run).
#include <gtest/gtest.h>

#include <QImage>
#include <cstdlib>
#include <filesystem>
#include <sstream>

#include "pal/process.h"

namespace {
namespace smoke_test {

bool onPath(const std::string& program) {
  const char* path = std::getenv("PATH");
  std::stringstream dirs(path ? path : "");
  for (std::string dir; std::getline(dirs, dir, ':');) {
    if (!dir.empty() && std::filesystem::exists(std::filesystem::path(dir) / program)) return true;
  }
  return false;
}

TEST(XvfbSmoke, TheMainFrameShowsAWindowOnARealXServer) {
  if (!onPath("xvfb-run")) GTEST_SKIP() << "xvfb-run is not installed (Debian packages xvfb and xauth)";
  std::filesystem::path shot = std::filesystem::temp_directory_path() / "zoreza_qt_wnd_smoke.png";
  std::filesystem::remove(shot);
  std::string output;
  // Leak checking stays off in the child: the X libraries keep their caches for the process.
  int status = pal::runProcess({"env", "ASAN_OPTIONS=detect_leaks=0", "xvfb-run", "-a", "-s", "-screen 0 1024x768x24",
                                ZOREZA_SMOKE_PROGRAM, shot.string()},
                               &output);
  EXPECT_EQ(status, 0) << output;
  QImage image(QString::fromStdString(shot.string()));
  ASSERT_FALSE(image.isNull());
  EXPECT_EQ(image.width(), 1024);
  EXPECT_EQ(image.height(), 768);
  std::filesystem::remove(shot);
}

}  // namespace smoke_test
}  // namespace
