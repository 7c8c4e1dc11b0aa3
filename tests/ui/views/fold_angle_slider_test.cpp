// The sliders of the 3D tools: the fold-angle scale of the limits (ends,
// labels, zones and their message, the lock), the mapping of positions to
// angles on the full circle, the value list and the clamping of typed and
// dragged values before the owner hears them; and the slider's windows: the
// scroll requests with their wrap, the thumb drag, typed expressions and
// list choices in the value box, the same-as button, the laid-out zones.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "pal/qt_test/app_fixture.h"
#include "pal/qt_wnd/resource_table.h"
#include "pal/resources/resource_chain.h"
#include "tests/ui/viewcore/fake_view.h"
#include "ui/app/ui_helpers.h"
#include "ui/views/fold_angle_slider.h"
#include "ui/views/fold_angle_tools.h"

namespace {
namespace fold_angle_slider_test {

using views::CFoldAngSlider;
using views::CSlider;
using views::CSliderCombobox;

struct Owner : views::CSliderTool {
  int GetCommandId() override { return 0; }
  int GetLevel() override { return 0; }
  int IsFinished() override { return 0; }
  void ShowControls(int) override {}
  void DrawToolFeedback(CDC*) override {}
  int PrepareDrag() override { return 1; }
  void AfterFeedback() override {}
  int WantsSnapFeedback() override { return 0; }
  void OnSliderChanged(CSlider*, float value) override { changed.push_back(value); }
  void OnSliderTracking(CSlider*, float value) override { tracked.push_back(value); }
  std::vector<float> changed;
  std::vector<float> tracked;
};

TEST(FoldAngleSlider, TheFullCircleMapsPositionsToAnglesBothWays) {
  CFoldAngSlider slider;
  slider.SetLimits(-180.0f, 180.0f, views::kFoldLimitFree, 0, false);
  EXPECT_EQ(slider.GetMin(), -180);
  EXPECT_EQ(slider.GetMax(), 180);
  EXPECT_EQ(slider.GetLeftLabel(), "0");
  EXPECT_EQ(slider.GetRightLabel(), "-0");
  EXPECT_TRUE(slider.IsSameAsEnabled());
  EXPECT_EQ(slider.Zones().left, 0);
  EXPECT_EQ(slider.Zones().right, 0);
  const struct {
    int position;
    float angle;
  } cases[] = {{0, 0.0f}, {90, 90.0f}, {180, 180.0f}, {181, -179.0f}, {270, -90.0f}, {359, -1.0f},
               {360, -0.00001f}};
  for (const auto& c : cases) {
    EXPECT_FLOAT_EQ(slider.ValueOfPosition(c.position), c.angle) << c.position;
    if (c.position < 360) {
      EXPECT_EQ(slider.PositionOfValue(c.angle), c.position) << c.position;
    }
  }
  // "-0" shows as 0 in the value box.
  Owner owner;
  slider.SetOwner(&owner);
  slider.CommitPosition(360);
  EXPECT_EQ(slider.ValueText(), "0");
  ASSERT_EQ(owner.changed.size(), 1u);
  EXPECT_FLOAT_EQ(owner.changed[0], -0.00001f);
  EXPECT_EQ(slider.ValueList(), (std::vector<std::string>{"0", "90", "180", "-90", "-0"}));
}

TEST(FoldAngleSlider, LimitsGiveEndsLabelsZonesAndTheirMessage) {
  const int s = CFoldAngSlider::FullScrollWidth();
  const struct {
    float lower, upper;
    int kind;
    int min, max;
    const char* left;
    const char* right;
    int zoneLeft, zoneRight;  // before shrinking to keep the middle free
    std::vector<std::string> list;
    UINT message;
  } cases[] = {
      {0.0f, 90.0f, 0, 0, 90, "0", "90", 0, static_cast<int>(270.0f * s / 360.0f + 0.5f), {"0", "90"}, 20533},
      {-90.0f, 0.0f, 1, -90, 0, "-90", "-0", static_cast<int>(270.0f * s / 360.0f + 0.5f), 0, {"-90", "-0"},
       29797},
      {45.5f, 120.0f, 3, 45, 120, "45.50", "120", static_cast<int>(45.0f * s / 360.0f + 0.5f),
       static_cast<int>(240.0f * s / 360.0f + 0.5f), {"90"}, 29798},
      {-90.003f, 90.003f, 2, -90, 90, "-90", "90", static_cast<int>(270.0f * s / 360.0f + 0.5f),
       static_cast<int>(270.0f * s / 360.0f + 0.5f), {"0", "90", "-90", "-0"}, 20533},
  };
  for (const auto& c : cases) {
    CFoldAngSlider slider;
    slider.SetLimits(c.lower, c.upper, c.kind, 0, false);
    const std::string at = std::to_string(c.lower) + ".." + std::to_string(c.upper);
    EXPECT_EQ(slider.GetMin(), c.min) << at;
    EXPECT_EQ(slider.GetMax(), c.max) << at;
    EXPECT_EQ(slider.GetLeftLabel(), c.left) << at;
    EXPECT_EQ(slider.GetRightLabel(), c.right) << at;
    EXPECT_FALSE(slider.IsSameAsEnabled()) << at;
    EXPECT_LE(slider.Zones().left, c.zoneLeft) << at;
    EXPECT_LE(slider.Zones().right, c.zoneRight) << at;
    EXPECT_EQ(slider.Zones().left == 0, c.zoneLeft == 0) << at;
    EXPECT_EQ(slider.Zones().right == 0, c.zoneRight == 0) << at;
    EXPECT_EQ(slider.ValueList(), c.list) << at;
    EXPECT_EQ(slider.ZoneMessage(), c.message) << at;
    EXPECT_TRUE(slider.IsEnabled()) << at;
  }
  // The upper limit 0 with a negative lower one is "-0".
  CFoldAngSlider slider;
  slider.SetLimits(-90.0f, 0.0f, 0, 0, false);
  EXPECT_FLOAT_EQ(slider.Upper(), -0.00001f);
  // Equal limits lock the slider.
  slider.SetLimits(30.0f, 30.0f, 3, 0, false);
  EXPECT_TRUE(slider.IsLocked());
  EXPECT_FALSE(slider.IsEnabled());
}

TEST(FoldAngleSlider, ZonesShrinkToKeepTheMiddleFree) {
  // Both zones shrink by k when each is wider than k.
  const views::FoldAngleZones both = views::FoldAngleZonesOf(-10.0f, 10.0f, 360, 120, false);
  // d = 350 and e = 10 give zones of 350 each and a middle of -340, so
  // k = 230 and each zone shrinks to 120.
  EXPECT_EQ(both.left, 120);
  EXPECT_EQ(both.right, 120);
  // One zone: it alone shrinks by 2k.
  const views::FoldAngleZones one = views::FoldAngleZonesOf(0.0f, 30.0f, 360, 120, false);
  // zr = 330, middle 30, k = 45: 330 - 90.
  EXPECT_EQ(one.left, 0);
  EXPECT_EQ(one.right, 240);
  const views::FoldAngleZones none = views::FoldAngleZonesOf(0.0f, 30.0f, 360, 120, true);
  EXPECT_EQ(none.left + none.right, 0);
}

TEST(FoldAngleSlider, TypedAndDraggedValuesAreClampedToTheLimits) {
  Owner owner;
  CFoldAngSlider slider;
  slider.SetOwner(&owner);
  slider.SetLimits(-180.0f, 180.0f, 0, 0, false);
  slider.ApplyBoxValue(200.0f);
  ASSERT_EQ(owner.changed.size(), 1u);
  EXPECT_FLOAT_EQ(owner.changed[0], 180.0f);
  EXPECT_EQ(slider.Position(), 180);
  EXPECT_EQ(slider.ValueText(), "180");

  slider.SetLimits(0.0f, 90.0f, 0, 0, false);
  slider.TrackPosition(120);
  ASSERT_EQ(owner.tracked.size(), 1u);
  EXPECT_FLOAT_EQ(owner.tracked[0], 90.0f);
  slider.ApplyBoxValue(45.0f);
  EXPECT_FLOAT_EQ(owner.changed.back(), 45.0f);
  EXPECT_EQ(slider.Position(), 45);
}

// ---- the slider's windows ----

void setString(UINT id, const std::string& text) {
  pal::resourceTable().strings[id] = text;
  pal::res::resourceChain().program.strings[id] = text;
}

struct SliderWindows : pal_test::App {
  void SetUp() override {
    pal_test::App::SetUp();
    setString(views::kSliderBadExpression, "Cannot evaluate.");
    setString(views::kSliderCopyAnglePrompt, "Pick a crease.");
    setString(views::kSameAsButtonId, "Same as");
    setString(views::kSliderOffsetText, "Offset: ");
    setString(views::kSliderDistanceText, "Distance: ");
    setString(20533, "No constraint");
    setString(29798, "Fixed.");
    ASSERT_TRUE(host.CreateEx(0, "", "", WS_POPUP | WS_VISIBLE, RECT{0, 0, 1300, 60}, nullptr, 0));
    owner.AttachView(&view);
  }
  void TearDown() override {
    if (host.GetSafeHwnd() != nullptr) host.DestroyWindow();
    pal_test::App::TearDown();
  }
  bool create(CSlider& slider) {
    CPoint at(0, 0);
    return slider.Create(at, &owner, &host);
  }
  // The part's rectangle in the slider's client coordinates.
  static CRect rectIn(CSlider& slider, CWnd& part) {
    CRect r;
    part.GetWindowRect(&r);
    POINT a{r.left, r.top}, b{r.right, r.bottom};
    slider.ScreenToClient(&a);
    slider.ScreenToClient(&b);
    return CRect(a.x, a.y, b.x, b.y);
  }
  // Enter typed in the value box: the press and the release as the
  // application pre-translates them (the box's own turn comes first).
  static void enter(CSlider& slider, const std::string& text) {
    CSliderCombobox* box = slider.GetValueBox();
    ASSERT_NE(box, nullptr);
    box->SetWindowText(text);
    for (UINT message : {WM_KEYDOWN, WM_KEYUP}) {
      MSG msg;
      msg.hwnd = box->GetSafeHwnd();
      msg.message = message;
      msg.wParam = VK_RETURN;
      EXPECT_TRUE(box->PreTranslateMessage(&msg));
    }
  }

  CWnd host;
  FakeCadView view;
  Owner owner;
};

// Line and page steps of the bar: a 0..360 bar wraps while the wrap flag is
// set and stops at its ends without it; other bars always stop.
TEST_F(SliderWindows, ScrollStepsWrapOnlyTheFullCircle) {
  const struct {
    bool elevation;
    int wrap;
    int start;
    UINT request;
    int expected;
  } cases[] = {
      {false, 1, 360, SB_LINEDOWN, 1}, {false, 1, 0, SB_LINEUP, 359},   {false, 1, 355, SB_PAGEDOWN, 5},
      {false, 0, 360, SB_LINEDOWN, 360}, {false, 0, 0, SB_LINEUP, 0},   {false, 1, 100, SB_BOTTOM, 360},
      {true, 1, 175, SB_PAGEDOWN, 180},  {true, 1, 5, SB_PAGEUP, 0},    {true, 1, 50, SB_TOP, 0},
  };
  for (const auto& c : cases) {
    views::CViewAngleSlider angle;
    views::CViewEleSlider elevation;
    CSlider& slider = c.elevation ? static_cast<CSlider&>(elevation) : angle;
    ASSERT_TRUE(create(slider));
    slider.wrap = c.wrap;
    slider.SetValue(static_cast<float>(slider.GetMin() + c.start));
    owner.changed.clear();
    slider.ScrollBar().scrollRequest(c.request);
    const std::string at = std::to_string(c.start) + " request " + std::to_string(c.request);
    EXPECT_EQ(slider.ScrollBar().GetScrollPos(), c.expected) << at;
    if (c.expected == c.start) {
      EXPECT_TRUE(owner.changed.empty()) << at;
    } else {
      ASSERT_EQ(owner.changed.size(), 1u) << at;
      EXPECT_FLOAT_EQ(owner.changed[0], static_cast<float>(slider.GetMin() + c.expected)) << at;
    }
    EXPECT_TRUE(owner.tracked.empty()) << at;
  }
}

// Dragging the thumb reports each new position while it moves and the
// final one once when it is released.
TEST_F(SliderWindows, AThumbDragTracksEachPositionAndSettlesOnce) {
  views::CViewAngleSlider slider;
  ASSERT_TRUE(create(slider));
  for (int at : {10, 20, 20, 35}) slider.ScrollBar().scrollRequest(SB_THUMBTRACK, at);
  EXPECT_EQ(owner.tracked, (std::vector<float>{10.0f, 20.0f, 35.0f}));
  EXPECT_TRUE(owner.changed.empty());
  slider.ScrollBar().scrollRequest(SB_THUMBPOSITION, 35);
  slider.ScrollBar().scrollRequest(SB_ENDSCROLL, 0);
  EXPECT_EQ(owner.changed, (std::vector<float>{35.0f}));
  EXPECT_EQ(slider.GetValueBox()->GetWindowText(), "35");
  ASSERT_FALSE(view.statusTexts.empty());
  EXPECT_EQ(view.statusTexts.back(), std::make_pair("Distance: " + FormatLength(35.0, -1), 1));
}

// A typed expression is evaluated by the view, clamped to the scale (the
// box then shows the bound) and reported; one that does not evaluate
// reports the error and changes nothing.
TEST_F(SliderWindows, TypedValuesAreEvaluatedClampedAndReported) {
  view.numbers = {{"400", 400.0}, {"-5", -5.0}, {"10+20", 30.0}};
  views::CViewAngleSlider slider;
  ASSERT_TRUE(create(slider));
  const struct {
    const char* typed;
    float reported;
    const char* shown;
  } cases[] = {{"400", 360.0f, "360"}, {"-5", 0.0f, "0"}, {"10+20", 30.0f, "10+20"}};
  for (const auto& c : cases) {
    owner.changed.clear();
    enter(slider, c.typed);
    ASSERT_EQ(owner.changed.size(), 1u) << c.typed;
    EXPECT_FLOAT_EQ(owner.changed[0], c.reported) << c.typed;
    EXPECT_EQ(slider.GetValueBox()->GetWindowText(), c.shown) << c.typed;
    EXPECT_EQ(slider.ScrollBar().GetScrollPos(), static_cast<int>(c.reported)) << c.typed;
    EXPECT_EQ(view.statusTexts.back(), std::make_pair("Offset: " + FormatLength(c.reported, -1), 1)) << c.typed;
  }
  owner.changed.clear();
  enter(slider, "ten");
  EXPECT_TRUE(owner.changed.empty());
  ASSERT_FALSE(view.statusTexts.empty());
  EXPECT_EQ(view.statusTexts.back(), std::make_pair(std::string("Cannot evaluate."), 1));
}

// Choosing "-0" from the fold-angle list applies the angle just below 0;
// the list holds only the angles within the limits.
TEST_F(SliderWindows, ChoosingMinusZeroFromTheListAppliesTheAngleBelowZero) {
  view.numbers = {{"-0.00001", -0.00001}};
  CFoldAngSlider slider;
  ASSERT_TRUE(create(slider));
  CSliderCombobox* box = slider.GetValueBox();
  ASSERT_NE(box, nullptr);
  ASSERT_EQ(box->GetCount(), 5);
  EXPECT_EQ(box->GetLBText(4), "-0");
  box->ShowDropDown(TRUE);
  (void)box->SetCurSel(4);
  box->ShowDropDown(FALSE);
  pal_test::pump();
  ASSERT_EQ(owner.changed.size(), 1u);
  EXPECT_FLOAT_EQ(owner.changed[0], -0.00001f);
  slider.SetLimits(0.0f, 90.0f, 0, 0, false);
  EXPECT_EQ(box->GetCount(), 2);
}

// The fold-angle slider's parts: the end labels "0" and "-0", the same-as
// button that starts a pick of the crease to copy; with partial limits a
// zone covers the part of the circle the fold may not reach and the
// same-as button stays disabled; equal limits lock it.
TEST_F(SliderWindows, TheFoldAngleSliderLaysOutZonesAndLocks) {
  CFoldAngSlider slider;
  ASSERT_TRUE(create(slider));
  EXPECT_EQ(slider.LeftLabel().GetWindowText(), "0");
  EXPECT_EQ(slider.RightLabel().GetWindowText(), "-0");
  EXPECT_FALSE(slider.LeftZone().IsWindowVisible());
  EXPECT_FALSE(slider.RightZone().IsWindowVisible());
  EXPECT_EQ(slider.LeftZone().BackgroundColor(), RGB(255, 110, 150));
  ASSERT_NE(slider.SameAsButton().GetSafeHwnd(), nullptr);
  slider.Enable(true);
  EXPECT_TRUE(slider.SameAsButton().IsWindowEnabled());
  slider.SameAsButton().click();
  EXPECT_EQ(slider.sameAsPicked, 1);
  EXPECT_EQ(view.statusTexts.back(), std::make_pair(std::string("Pick a crease."), 0));

  const int s = CFoldAngSlider::FullScrollWidth();
  const CRect box = rectIn(slider, *slider.GetValueBox());
  const int labels = rectIn(slider, slider.LeftLabel()).Width() + rectIn(slider, slider.RightLabel()).Width();
  const int scaleEnd = box.right + slider.GetGap() + s + labels;
  slider.SetLimits(0.0f, 90.0f, 0, 0, false);
  slider.Enable(true);
  EXPECT_FALSE(slider.SameAsButton().IsWindowEnabled());
  EXPECT_FALSE(slider.LeftZone().IsWindowVisible());
  ASSERT_TRUE(slider.RightZone().IsWindowVisible());
  const CRect zone = rectIn(slider, slider.RightZone());
  EXPECT_EQ(zone.right, scaleEnd);
  EXPECT_EQ(zone.Width(), slider.Zones().right);
  EXPECT_EQ(slider.RightZone().GetWindowText(), "No constraint");
  EXPECT_EQ(slider.RightLabel().GetWindowText(), "90");
  EXPECT_EQ(rectIn(slider, slider.RightLabel()).right, zone.left);
  EXPECT_EQ(rectIn(slider, slider.ScrollBar()).right, rectIn(slider, slider.RightLabel()).left);
  int low = -1, high = -1;
  slider.ScrollBar().GetScrollRange(&low, &high);
  EXPECT_EQ(low, 0);
  EXPECT_EQ(high, 90);

  // The constraint icon shows for a positive state only.
  EXPECT_FALSE(slider.ConstraintIcon().IsWindowVisible());
  slider.SetLimits(-180.0f, 180.0f, 0, 2, false);
  EXPECT_TRUE(slider.ConstraintIcon().IsWindowVisible());
  EXPECT_EQ(rectIn(slider, slider.ConstraintIcon()).right, scaleEnd);
  EXPECT_EQ(rectIn(slider, slider.RightLabel()).right, scaleEnd - 24);
  slider.SetConstraintIcon(0);
  EXPECT_FALSE(slider.ConstraintIcon().IsWindowVisible());

  slider.SetLimits(30.0f, 30.0f, views::kFoldLimitFixed, 0, false);
  EXPECT_FALSE(slider.ScrollBar().IsWindowVisible());
  EXPECT_FALSE(slider.LeftLabel().IsWindowVisible());
  EXPECT_FALSE(slider.GetValueBox()->IsWindowEnabled());
  ASSERT_TRUE(slider.RightZone().IsWindowVisible());
  const CRect locked = rectIn(slider, slider.RightZone());
  EXPECT_EQ(locked.left, box.right + slider.GetGap());
  EXPECT_EQ(locked.Width(), s + labels);
  EXPECT_EQ(slider.RightZone().GetWindowText(), "Fixed.");
}

// A slider without a value box has neither caption nor box: dark label,
// bar, bright label from left to right; none is made without a parent.
TEST_F(SliderWindows, TheBrightnessSliderHasOnlyLabelsAndBar) {
  setString(28148, "Dark");
  setString(28147, "Bright");
  views::CBrightnessSlider slider;
  CPoint at(0, 0);
  EXPECT_FALSE(slider.Create(at, &owner, nullptr));
  EXPECT_EQ(slider.GetSafeHwnd(), nullptr);
  ASSERT_TRUE(slider.Create(at, &owner, &host));
  EXPECT_EQ(slider.GetValueBox(), nullptr);
  EXPECT_EQ(slider.Caption().GetSafeHwnd(), nullptr);
  EXPECT_EQ(slider.LeftLabel().GetWindowText(), "Dark");
  EXPECT_EQ(slider.RightLabel().GetWindowText(), "Bright");
  const CRect left = rectIn(slider, slider.LeftLabel());
  const CRect bar = rectIn(slider, slider.ScrollBar());
  const CRect right = rectIn(slider, slider.RightLabel());
  EXPECT_EQ(left.right, bar.left);
  EXPECT_EQ(bar.right, right.left);
  EXPECT_EQ(bar.Width(), views::SliderLayoutWidth() * 3 / 25);
  EXPECT_EQ(at.y, 0);
}

// The names of the folding operations with their styles, and the notes on
// a fold selection.
TEST_F(SliderWindows, FoldOperationNamesAndSelectionNotes) {
  for (const auto& [id, text] : std::vector<std::pair<UINT, std::string>>{
           {18597, "Mate"}, {29786, "Erect"}, {29794, "Erect long"}, {29787, "Tube"}, {29788, "Knock down"},
           {20675, "%s closure"}, {21952, "flat"}, {20680, "123"}, {29790, "gusset"}, {29793, "gable top"},
           {23430, "All"}, {29789, "auto"}, {20674, "Gussets differ: %1 degrees"}, {20673, "Sides differ:"},
           {22142, "in"}, {22143, "mm"}, {20672, "Primary folds only."}})
    setString(id, text);
  const struct {
    int operation, style;
    const char* name;
  } names[] = {
      {1, 0, "Mate: flat"},        {2, 12, "Erect: gable top"}, {3, 1, "Erect long: gusset"},
      {4, 9, "Tube: flat"},        {4, 12, "Tube: gable top"},  {4, 1, "Tube: 123"},
      {5, 14, "Knock down: All"},  {5, 99, "Knock down: auto"}, {6, 12, "gable top closure"},
      {7, 0, "%s closure: flat"},
  };
  for (const auto& n : names)
    EXPECT_EQ(views::FoldOperationName(n.operation, n.style), n.name) << n.operation << " " << n.style;
  EXPECT_EQ(views::FoldSelectionNoteText(16, 2.5f, false), "Gussets differ: 2.50 degrees");
  EXPECT_EQ(views::FoldSelectionNoteText(16, 0.0f, false), "");
  EXPECT_EQ(views::FoldSelectionNoteText(17, 25.4f, true), "Sides differ: 1.000 in");
  EXPECT_EQ(views::FoldSelectionNoteText(17, 3.0f, false), "Sides differ: 3.00 mm");
  EXPECT_EQ(views::FoldSelectionNoteText(18, 0.0f, false), "Primary folds only.");
  EXPECT_EQ(views::FoldSelectionNoteText(0, 5.0f, false), "");
}

// The pane's layout: a narrower bar moves the parts right of it and the
// slider's right edge by the same amount; hiding the parts leaves the
// slider ending after its value box.
TEST_F(SliderWindows, TheBarsWidthAndThePartsShownSetTheSlidersWidth) {
  CFoldAngSlider slider;
  ASSERT_TRUE(create(slider));
  const auto width = [&] {
    CRect r;
    slider.GetWindowRect(&r);
    return r.Width();
  };
  const int full = width();
  const CRect label = rectIn(slider, slider.RightLabel());
  const CRect button = rectIn(slider, slider.SameAsButton());
  EXPECT_TRUE(slider.IsScrollAtFullWidth());
  slider.SetScrollWidth(slider.GetFullScrollWidth() - 40);
  EXPECT_FALSE(slider.IsScrollAtFullWidth());
  EXPECT_EQ(width(), full - 40);
  EXPECT_EQ(rectIn(slider, slider.RightLabel()).left, label.left - 40);
  EXPECT_EQ(rectIn(slider, slider.SameAsButton()).left, button.left - 40);
  slider.ShowParts(false);
  EXPECT_FALSE(slider.IsScrollVisible());
  EXPECT_EQ(width(), rectIn(slider, *slider.GetValueBox()).right + slider.GetGap());
  slider.ShowParts(true);
  EXPECT_EQ(width(), rectIn(slider, slider.SameAsButton()).right + slider.GetGap());
}

// Tab in a value box moves the focus to the tool's next slider, Left to the
// previous one; a box that takes the focus tells the tool.
TEST_F(SliderWindows, TabAndArrowsMoveTheFocusAmongTheToolsSliders) {
  views::CViewAngleSlider first;
  views::CViewEleSlider second;
  ASSERT_TRUE(create(first));
  CPoint at(first.GetWidth(), 0);
  ASSERT_TRUE(second.Create(at, &owner, &host));
  owner.AddSlider(&first);
  owner.AddSlider(&second);
  ASSERT_TRUE(first.FocusValueBox());
  pal_test::pump();
  EXPECT_EQ(owner.GetFocusedSlider(), &first);
  MSG tab;
  tab.hwnd = first.GetValueBox()->GetSafeHwnd();
  tab.message = WM_KEYDOWN;
  tab.wParam = VK_TAB;
  EXPECT_TRUE(first.GetValueBox()->PreTranslateMessage(&tab));
  pal_test::pump();
  EXPECT_EQ(owner.GetFocusedSlider(), &second);
  EXPECT_EQ(CWnd::GetFocus(), second.GetValueBox());
  MSG left = tab;
  left.hwnd = second.GetValueBox()->GetSafeHwnd();
  left.wParam = VK_LEFT;
  EXPECT_TRUE(second.GetValueBox()->PreTranslateMessage(&left));
  pal_test::pump();
  EXPECT_EQ(owner.GetFocusedSlider(), &first);
}

}  // namespace fold_angle_slider_test
}  // namespace

namespace views {
namespace {
namespace slider_tool_steps_test {

class CheckTool : public CSliderCheckTool {
 public:
  int GetCommandId() override { return 1; }
  int GetLevel() override { return 0; }
  int IsFinished() override { return 0; }
  void ShowControls(int) override {}
  void DrawToolFeedback(CDC*) override {}
  int PrepareDrag() override { return 1; }
  void AfterFeedback() override {}
  int WantsSnapFeedback() override { return 0; }
};

TEST(SliderToolSteps, SnapsToTheNearerStepAndWalksTheSlidersRound) {
  const std::pair<std::pair<float, float>, float> snaps[] = {
      {{-7.0f, 5.0f}, -5.0f}, {{8.0f, 5.0f}, 10.0f}, {{7.5f, 5.0f}, 5.0f}, {{-8.0f, 5.0f}, -10.0f}, {{0.0f, 5.0f}, 0.0f}};
  for (const auto& [input, snapped] : snaps) EXPECT_FLOAT_EQ(CSliderTool::SnapToStep(input.first, input.second), snapped);

  CheckTool tool;
  EXPECT_EQ(tool.GetFirstSlider(), nullptr);
  EXPECT_EQ(tool.GetNextSlider(nullptr), nullptr);
  CFoldAngSlider first, second, third, stranger;
  tool.AddSlider(&first);
  tool.AddSlider(&second);
  tool.AddSlider(&third);
  EXPECT_EQ(tool.GetFirstSlider(), &first);
  EXPECT_EQ(tool.GetNextSlider(&first), &second);
  EXPECT_EQ(tool.GetNextSlider(&third), &first);
  EXPECT_EQ(tool.GetPrevSlider(&first), &third);
  EXPECT_EQ(tool.GetPrevSlider(&second), &first);
  EXPECT_EQ(tool.GetNextSlider(&stranger), &first);
  EXPECT_EQ(tool.GetPrevSlider(&stranger), &third);
}

}  // namespace slider_tool_steps_test
}  // namespace
}  // namespace views
