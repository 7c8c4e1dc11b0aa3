#pragma once
// The program started on Qt's offscreen platform in a scratch installation,
// with the sample carton (or a design of the test's) open in a design view:
// the fixture of the tests that drive tools with mouse input as a user does. The installation's
// start-up programs and shared defaults are those the build installs.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "pal/qt_test/app_fixture.h"
#include "testkit/scoped_env.h"
#include "testkit/scratch_folder.h"
#include "ui/app/qn_app.h"
#include "ui/views/des_view.h"

namespace tools_test {

class CartonView : public pal_test::App {
 protected:
  void SetUp() override;
  void TearDown() override;

  // The view pixel of a design point.
  CPoint pixelOf(float x, float y) const;
  // Mouse input as the window gets it.
  void move(CPoint p, UINT flags = 0);
  void click(CPoint p, UINT flags = 0);
  // The texts the message boxes showed since the start.
  const std::vector<std::string>& boxes() const { return boxes_; }

  std::string folder_ = testkit::testScratchFolder("zrz-tools-").string();
  // The machine's registry file: the one the build installs beside the
  // program, unless a test names another.
  std::string machineRegistry_ = std::string(ZOREZA_DATA_FOLDER) + "/registry-machine.json";
  // The design the program opens: the sample carton unless a test writes
  // another.
  std::string designFile_ = ZOREZA_SAMPLE_FILE;
  // The class of the design view the program opens it in.
  const CRuntimeClass* viewClass_ = RUNTIME_CLASS(views::CDesView);
  testkit::ScopedEnv config_{"XDG_CONFIG_HOME", folder_.c_str()};
  testkit::ScopedEnv data_{"ZOREZA_DATA_DIR", folder_.c_str()};
  std::unique_ptr<CQNApp> app_;
  views::CDesView* view_ = nullptr;
  std::vector<std::string> boxes_;
};

}  // namespace tools_test
