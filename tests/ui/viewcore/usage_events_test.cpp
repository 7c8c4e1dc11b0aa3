// Usage events as the tracker receives them: the head, the document id, the
// feature and tool pairs, the view categories and the services' gate.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/context/workspace.h"
#include "frontend/app_entries.h"
#include "ui/app/usage_analytics.h"
#include "ui/app/usage_tracking.h"
#include "ui/viewcore/tool.h"
#include "ui/viewcore/usage_events.h"
#include "tests/ui/viewcore/fake_view.h"

namespace {
namespace usage_events_test {

// A tracker that is tracking and keeps each event's JSON.
class RecordingTracker : public GsaTracker {
 public:
  // The tracker holds a reference to the caller's vector and makes no copy, so the vector has to
  // outlive the last Track call.
  explicit RecordingTracker(std::vector<std::string>& events) : events_(events) {}
  int GetStatus() override { return kTrackerTracking; }
  // The event is turned into JSON at once and then released through the caller's own pointer,
  // which is null afterwards. The tests therefore compare text and never hold an event.
  void Track(std::unique_ptr<GsaEvent>& event) override {
    events_.push_back(event->ToJson());
    event.reset();
  }
  void OptIn(const foundation::GString&, const foundation::GString&) override {}
  void OptOut(bool) override {}
  std::string DashboardUser() override { return "someone"; }

 private:
  std::vector<std::string>& events_;
};

// A design view: GetWnd answers a window (never used) so that the side of
// the design counts.
class DesignView : public FakeCadView {
 public:
  views::CQNView* GetWnd() override { return reinterpret_cast<views::CQNView*>(this); }
  bool IsCanvasView() const override { return canvas; }
  int GetCurrentToolId() override { return toolId; }
  bool canvas = false;
  int toolId = 0;
};

// Runs the application services for the length of a test and puts the recording tracker in after
// they have started. The member events is built before the constructor's body runs and destroyed
// after the destructor's body, so the tracker's reference stays valid until
// StopApplicationServices has returned.
struct Services {
  explicit Services(bool batch) {
    StartApplicationServices(false, batch, "26.07", "4092");
    GsaSetCurrentTracker(std::make_unique<RecordingTracker>(events));
  }
  ~Services() { StopApplicationServices(); }
  std::vector<std::string> events;
};

// The opening of an event's JSON, up to and including the comma after the edition. The expected
// texts below are appended to it and so begin directly with the category key.
const std::string kHead = R"({"application":"Trevalnix","ec_s@Edition":"Zoreza",)";

// Command 0 leaves out the feature's id and name, so the first event ends after its type. Command
// 26121 is written without quotes, the caller's own pairs stand ahead of the feature's, and a pair
// with an empty value is still written.
TEST(UsageEvents, FeatureEventsCarryTheHeadAndTheCommandAsANumber) {
  Services services(false);
  TrackFeatureStart(nullptr, "Select All", 0);
  TrackViewFeatureStart(nullptr, "View Options", 26121, {{"ec_s@FeatureData", "x"}});
  TrackEvent("Help", {{"ec_s@HelpType", "Online User Guide"}, {"ec_s@DiagType", ""}});
  ASSERT_EQ(services.events.size(), 3u);
  EXPECT_EQ(services.events[0], kHead + R"("category":"Feature","event":"Start feature","ec_s@FeatureType":"Select All"})");
  // rfind with position 0 can match at the very start alone, so a result of 0 means that the event
  // begins with this text.
  EXPECT_EQ(services.events[1].rfind(kHead + R"("category":"View","event":"Start view feature",)", 0), 0u);
  // The searched text stops at the FeatureName key, so the name itself is left unchecked.
  EXPECT_NE(services.events[1].find(R"("ec_s@FeatureData":"x","ec_s@FeatureType":"View Options","ec_s@FeatureID":26121,"ec_s@FeatureName":)"),
            std::string::npos);
  EXPECT_EQ(services.events[2], kHead + R"("category":"Feature","event":"Help","ec_s@HelpType":"Online User Guide","ec_s@DiagType":""})");
}

TEST(UsageEvents, AViewsEventsTakeItsCategoryAndTheDigestOfItsFileName) {
  Services services(false);
  engine::EngineContext workspace{engine::engineServices()};
  workspace.fileTitle = "box.XRQ";
  DesignView view;
  view.workspace = &workspace;
  struct Case {
    int mode;
    bool canvas;
    const char* category;
  };
  // Mode 1 is tried together with the canvas flag, which adds the canvas part to the category.
  // Mode 9 has no category of its own and shows the fallback text.
  const Case cases[] = {{0, false, "Structural Design"}, {1, true, "Structural Design / Canvas"}, {2, false, "3D"},
                        {3, false, "Manufacturing"},     {5, false, "Embedded Design"},          {6, false, "Counter Layout"},
                        {9, false, "Unknown Design Type"}};
  for (const Case& c : cases) {
    workspace.mode = c.mode;
    view.canvas = c.canvas;
    EXPECT_EQ(GetViewCategory(&view), c.category);
  }
  EXPECT_EQ(GetViewCategory(nullptr), "N/A");
  // The loop leaves the workspace in mode 9, so the mode is set back before the event that expects
  // "Structural Design".
  workspace.mode = 0;
  TrackEvent(&view, "Lock", {{"ec_s@SrcType", "File"}});
  ASSERT_EQ(services.events.size(), 1u);
  // md5sum of the seven bytes box.XRQ, upper-cased.
  EXPECT_EQ(services.events[0], kHead + R"("category":"Structural Design","event":"Lock",)"
                                        R"("documentid":"05984716314739B6B47AA1CF569EC259","ec_s@SrcType":"File"})");
}

// Without a ToolData pair from the caller the event ends with ToolData "N/A". A pair that is given
// replaces this default and stands before the tool's id, as the second event shows. A null view is
// reported under the category "Tool" with the null tool's id.
TEST(UsageEvents, ToolEventsCarryTheToolAndTheSideOfTheDesign) {
  Services services(false);
  engine::EngineContext workspace{engine::engineServices()};
  DesignView view;
  view.workspace = &workspace;
  view.toolId = kNullToolId;
  TrackToolStart(&view, false);  // the null tool, no side: both "N/A"
  TrackToolStart(nullptr, false, {{"ec_s@ToolData", "All"}});
  // The side follows both the mode and the SIDE variable: mode 3 with -1 gives "DieSide" and mode
  // 0 with 1 gives "Inside". In mode 2 the side is "N/A" although SIDE still holds 1.
  workspace.mode = 3;
  ASSERT_TRUE(engine::engineSetNumberVariable(&workspace, "SIDE", -1.0f));
  SendToolEvent(&view, 29000, "Knife", true);
  workspace.mode = 0;
  ASSERT_TRUE(engine::engineSetNumberVariable(&workspace, "SIDE", 1.0f));
  SendToolEvent(&view, 29000, "Knife", true);
  workspace.mode = 2;
  SendToolEvent(&view, 29000, "Knife", true);
  ASSERT_EQ(services.events.size(), 5u);
  EXPECT_NE(services.events[0].find(R"("event":"Start tool","ec_i@ToolID":25569,"ec_s@ToolName":"N/A","ec_s@ToolSide":"N/A","ec_s@ToolData":"N/A"})"),
            std::string::npos);
  EXPECT_NE(services.events[1].find(R"("category":"Tool","event":"Start tool","ec_s@ToolData":"All","ec_i@ToolID":25569,"ec_s@ToolName":"N/A","ec_s@ToolSide":"N/A"})"),
            std::string::npos);
  EXPECT_NE(services.events[2].find(R"("ec_s@ToolSide":"DieSide"})"), std::string::npos);
  EXPECT_NE(services.events[3].find(R"("ec_s@ToolSide":"Inside"})"), std::string::npos);
  EXPECT_NE(services.events[4].find(R"("ec_s@ToolSide":"N/A"})"), std::string::npos);
}

TEST(UsageEvents, NothingIsRecordedInABatchRunOrWithoutTheServices) {
  {
    // The recording tracker is in place here too and reports that it is tracking, so the empty
    // list comes from the batch flag and not from a lack of a tracker.
    Services services(true);
    TrackFeatureStart(nullptr, "Select All", 0);
    TrackApplicationVersion("26.07.4092");
    TrackSystemConfiguration();
    EXPECT_TRUE(services.events.empty());
  }
  std::vector<std::string> events;
  GsaSetCurrentTracker(std::make_unique<RecordingTracker>(events));
  TrackFeatureStart(nullptr, "Select All", 0);  // no services record
  // The tracker is taken out before the local vector it refers to goes out of scope.
  GsaSetCurrentTracker(nullptr);
  EXPECT_TRUE(events.empty());
}

TEST(UsageEvents, TheStartUpEventsAndTheMachinesConfiguration) {
  Services services(false);
  TrackApplicationVersion("26.07.4092");
  TrackSystemConfiguration();
  ASSERT_EQ(services.events.size(), 2u);
  EXPECT_EQ(services.events[0], kHead + R"("category":"application","event":"Version","ec_s@Version":"26.07.4092"})");
  const std::string& configuration = services.events[1];
  EXPECT_EQ(configuration.rfind(kHead + R"("category":"system","event":"Configuration",)", 0), 0u);
  // The keys in the Part's order; the platform is always x86.
  size_t at = 0;
  for (const char* key : {"\"desktops\"", "\"x_resolution\"", "\"y_resolution\"", "\"cpu_type\"", "\"cpu_cores\"",
                          "\"total_memory\"", "\"available_memory\"", "\"os_platform\":\"x86\"", "\"language\""}) {
    // Each search begins where the previous key was found, so a key that stands earlier than its
    // predecessor is not found and the test fails. This checks the order as well as the presence.
    const size_t found = configuration.find(key, at);
    ASSERT_NE(found, std::string::npos) << key;
    at = found;
  }
  EXPECT_NE(configuration.find("MB\""), std::string::npos);
}

// Two edge cases are checked: the null tool has the fixed name "N/A", and an id without a string
// gives an empty name.
TEST(UsageEvents, ToolNamesAreTheTextAfterTheLastLineEnd) {
  EXPECT_EQ(GetToolName(kNullToolId), "N/A");
  EXPECT_EQ(GetToolName(999999), "");  // no string
}

}  // namespace usage_events_test
}  // namespace
