// The front end's showing of pull-down menus: without a display the menu
// bar is emptied but nothing reports success.
#include "engine/context/pull_down_display.h"

#include <gtest/gtest.h>

#include "engine/base/engine_status.h"
#include "engine/context/engine_services.h"
#include "engine/session/pull_down_menus.h"
#include "platform/status_codes.h"

namespace engine {
namespace {
namespace pull_down_display_test {

int shown = 0;
bool countShown(EngineContext*) { return ++shown > 0; }

TEST(PullDownDisplay, WithoutTheFrontEndsDisplayTheStatusSaysSo) {
  const EngineServices saved = engineServices();
  installEngineServices(EngineServices{});
  PullDownRegistry& r = pullDownMenus();
  resetPullDownMenus(r);
  // Gives the bar a button of its own first, so the later item count shows that the reset really
  // ran.
  ASSERT_TRUE(addMenuBarButton(r, "QUIT", "BYE", 1));
  engineStatus().statusCode.clear();
  EXPECT_FALSE(resetEngineMenuBar(nullptr, "TITLE"));
  EXPECT_TRUE(engineStatus().statusCode == status::UICSYS);
  EXPECT_EQ(r.menus[0]->itemCount, 1) << "the bar is reset all the same";
  EngineServices withDisplay;
  withDisplay.pullDownDisplay = &countShown;
  installEngineServices(withDisplay);
  engineStatus().statusCode.clear();
  EXPECT_TRUE(showPullDownMenus(nullptr));
  EXPECT_EQ(shown, 1);
  EXPECT_TRUE(engineStatus().statusCode.isBlank());
  installEngineServices(saved);
  resetPullDownMenus(r);
}

}  // namespace pull_down_display_test
}  // namespace
}  // namespace engine
