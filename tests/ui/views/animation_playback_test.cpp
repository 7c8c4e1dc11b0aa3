// Playing the scene's animation in the 3D view: the pane's texts, steps and
// layout, playback over a small animation stepped by a test clock (on the
// test's thread and on a worker thread), stopping, the position bar, the
// duration field, the warning about unrecorded changes and the frame
// properties dialog.
#include "ui/views/animation_playback.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QString>
// The engine's records use these words as names.
#undef slots
#undef signals
#undef emit

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/base/engine_lock.h"
#include "engine/base/frame3d.h"
#include "engine/base/tolerances.h"
#include "engine/context/camera.h"
#include "engine/context/device_area.h"
#include "engine/context/view.h"
#include "fold/model/animation.h"
#include "fold/model/face.h"
#include "fold/model/fold.h"
#include "fold/model/scene_design.h"
#include "fold/model/scene_designs.h"
#include "fold/model/snapshot.h"
#include "fold/model/scene3d.h"
#include "frontend/animation_playback_entries.h"
#include "frontend/device_entries.h"
#include "pal/qt_gdi/raster_dc.h"
#include "pal/qt_test/modal_script.h"
#include "pal/qt_test/x_screen.h"
#include "pal/qt_wnd/loop.h"
#include "testkit/sample_designs.h"
#include "tests/ui/views/three_d_frame_fixture.h"
#include "ui/views/erect_mate_tools.h"
#include "ui/views/frame_property_dlg.h"
#include "ui/views/three_d_tools.h"
#include "ui/views/three_d_view.h"

namespace {

using views::CAnimationControls;

// ---- texts, steps and layout ----

TEST(AnimationPaneTexts, CounterDurationAndPageStep) {
  EXPECT_EQ(views::FrameCounterText(3, 12), "3/12");
  EXPECT_EQ(views::FrameCounterText(999, 999), "999/999");
  for (const auto& [seconds, text] :
       {std::pair{0.5f, "0.50"}, {1.0f, "1.00"}, {60.0f, "60.00"}, {0.02f, "0.02"}})
    EXPECT_EQ(views::DurationText(seconds), text) << seconds;
  for (const auto& [last, page] : {std::pair{31, 2}, {5, 1}, {1, 1}, {16, 1}, {17, 2}, {46, 3}})
    EXPECT_EQ(views::PositionPageStep(1, last), page) << last;
}

TEST(AnimationPaneTexts, ScrollRequestsOnTheBar) {
  struct Case {
    UINT code;
    int current, thumb, expected;
  } cases[] = {
      {SB_LINELEFT, 10, 0, 9},   {SB_LINERIGHT, 10, 0, 11},   {SB_PAGELEFT, 10, 0, 8},
      {SB_PAGERIGHT, 10, 0, 12}, {SB_THUMBTRACK, 10, 20, 20}, {SB_THUMBPOSITION, 10, 7, 7},
      {SB_LEFT, 10, 0, 1},       {SB_RIGHT, 10, 0, 31},       {SB_ENDSCROLL, 10, 0, 10},
      {SB_LINELEFT, 1, 0, 1},    {SB_PAGERIGHT, 30, 0, 31},   {SB_THUMBTRACK, 10, 40, 31},
  };
  for (const Case& c : cases)
    EXPECT_EQ(views::PositionForRequest(c.code, c.current, c.thumb, 1, 31), c.expected)
        << c.code << " " << c.current;
}

TEST(AnimationPaneTexts, ControlsStandInARowWithTheirGaps) {
  const views::AnimationPaneLayout layout = views::LayoutAnimationPane(50, 40, 45, 42);
  // left, top, right, bottom, worked out by hand from the gaps and widths.
  const int expected[views::kAnimationPaneSlots][4] = {
      {10, 2, 37, 24},   {47, 2, 74, 24},   {84, 4, 134, 20},  {144, 4, 160, 22}, {160, 4, 560, 22},
      {560, 4, 576, 22}, {586, 4, 626, 20}, {636, 4, 681, 20}, {691, 4, 727, 22}, {728, 3, 738, 25},
      {748, 4, 790, 20}, {800, 2, 827, 24}, {837, 2, 864, 24}};
  for (int i = 0; i < views::kAnimationPaneSlots; ++i) {
    const CRect& r = layout.rects[static_cast<size_t>(i)];
    EXPECT_EQ(r.left, expected[i][0]) << i;
    EXPECT_EQ(r.top, expected[i][1]) << i;
    EXPECT_EQ(r.right, expected[i][2]) << i;
    EXPECT_EQ(r.bottom, expected[i][3]) << i;
  }
  EXPECT_EQ(layout.width, 868);
}

// ---- the tool in the main frame ----

// The test clock: every reading moves it on by the step; when the stop mark
// is reached the playback it watches is asked to stop.
std::atomic<uint32_t> g_now{0};
std::atomic<uint32_t> g_step{100};
std::atomic<uint32_t> g_stopAt{0};
views::PlaybackRequest* g_watched = nullptr;
uint64_t testClock() {
  const uint32_t now = g_now.fetch_add(g_step.load()) + g_step.load();
  if (g_stopAt.load() != 0 && now >= g_stopAt.load() && g_watched) g_watched->stopFlag.store(1);
  return now;
}

// A playing whose first draw takes 600 ms: the clock stands still until the
// watched playback's first picture is drawn, then jumps 600 ms and moves on
// 100 ms a reading. Each later reading keeps the position of the picture
// drawn before it.
std::vector<float> g_drawnAt;
uint32_t g_slowNow = 0;
uint64_t slowFirstDrawClock() {
  bool drawn = false;
  if (g_watched) {
    std::lock_guard<std::mutex> hold(g_watched->pictureLock);
    drawn = g_watched->picture != nullptr;
  }
  if (!drawn) return 1000;
  g_drawnAt.push_back(g_watched->position.load());
  g_slowNow = g_slowNow == 0 ? 1700 : g_slowNow + 100;
  return g_slowNow;
}

struct AnimationPlaybackTest : three_d_frame::ThreeDFrameTest {
  void SetUp() override {
    // For pictures the program runs on the X server: the application made
    // here, before the fixture asks for one, keeps that platform.
    if (std::getenv("ZOREZA_SHOT_DIR") != nullptr && std::getenv("DISPLAY") != nullptr) {
      setenv("QT_QPA_PLATFORM", "xcb", 1);
      pal::ensureGuiApplication();
    }
    ThreeDFrameTest::SetUp();
    openFrame("zrz-anim-", 1100, 700);
    view = openSampleScene();
    ASSERT_NE(view, nullptr);
    fold = firstFold();
    ASSERT_NE(fold, nullptr);
    g_now = 1000;
    g_step = 100;
    g_stopAt = 0;
    engine::setAnimationClock(&testClock);
  }
  void TearDown() override {
    g_watched = nullptr;
    closeFrame();
    engine::setAnimationClock(nullptr);
    ThreeDFrameTest::TearDown();
  }
  fold::Scene3D& scene() { return *fold::sceneOf(view->GetWorkspace()); }
  fold::Fold* firstFold() {
    for (fold::SceneDesign* d = scene().designs; d; d = d->nextDesign)
      if (d->foldOrder) return d->foldOrder;
    return nullptr;
  }
  // An animation of `frames` frames of half a second: frame k + 1 folds the
  // first fold to 0.5 k radians.
  void animate(int frames) {
    scene().animations.resize(1);
    engine::SceneAnimation& a = scene().animations[0];
    a.name = "ANIM";
    a.frameCount = frames;
    a.steps.assign(static_cast<size_t>(frames), 0.5f);
    scene().currentAnimation = 0;
    fold::Animation* record = fold::animationFrames(&a);
    fold::StateSnapshot** tail = &record->toPlay;
    for (int k = 1; k < frames; ++k) {
      fold::StateSnapshot* frame = fold::newSnapshot();
      frame->foldStates = fold::newFoldState();
      frame->foldStates->fold = fold;
      frame->foldStates->design = fold->design;
      frame->foldStates->angle = 0.5f * float(k);
      *tail = frame;
      tail = &frame->next;
    }
    record->frameCount = frames - 1;
  }
  // The playing tool chosen in a 3D view (the fixture's own by default).
  views::CPlaybackAnimationTool* startTool(views::C3DView* on = nullptr) {
    if (on == nullptr) on = view;
    on->SelectTool(views::k3DPlaybackAnimationToolId, TRUE);
    pal_test::pump();
    return dynamic_cast<views::CPlaybackAnimationTool*>(on->ToolManager3D().GetCurrentTool());
  }
  // A scene file opened as File > Open does: its document and first view as
  // a 3D view (null when the file gave no document or no 3D view).
  struct OpenedFile {
    CDocument* doc = nullptr;
    views::C3DView* view = nullptr;
  };
  OpenedFile openFile(const char* name, const std::vector<std::uint8_t>& bytes) {
    OpenedFile file;
    file.doc = documents::OpenDocument(*app, write(name, bytes));
    pal_test::pump();
    if (file.doc != nullptr && !file.doc->views().empty())
      file.view = dynamic_cast<views::C3DView*>(file.doc->views().front());
    return file;
  }
  int32_t current() {
    int32_t frame = 0;
    (void)engine::engineGetAnimationFrameCount(view->GetWorkspace(), &frame);
    return frame;
  }
  std::string counter(views::CPlaybackAnimationTool* tool) {
    return tool->Controls().Counter().GetWindowText();
  }
  // Pumps until the playback's end message has been handled (a minute at
  // most: the worker's draws set the pace).
  void waitForEnd(CAnimationControls& pane) {
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::minutes(1);
    while (pane.Playing() && std::chrono::steady_clock::now() < giveUp) {
      pal_test::pump();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  }

  // Under an X server with ZOREZA_SHOT_DIR set, the screen as a picture in
  // that folder, for a look by eye.
  void shot(const char* name) {
    const char* dir = std::getenv("ZOREZA_SHOT_DIR");
    if (dir == nullptr) return;
    for (int i = 0; i < 5; ++i) pal_test::pump();
    const QImage screen = pal_test::grabXServerScreen();
    if (!screen.isNull()) (void)screen.save(QString::fromLocal8Bit(dir) + "/" + name + ".png", "PNG");
  }

  views::C3DView* view = nullptr;
  fold::Fold* fold = nullptr;
};

TEST_F(AnimationPlaybackTest, ThePaneShowsTheCurrentFrame) {
  animate(3);
  views::CPlaybackAnimationTool* tool = startTool();
  ASSERT_NE(tool, nullptr);
  CAnimationControls& pane = tool->Controls();
  ASSERT_NE(pane.GetSafeHwnd(), nullptr);
  EXPECT_EQ(counter(tool), "1/3");
  int first = 0, last = 0;
  pane.PositionBar().GetScrollRange(&first, &last);
  EXPECT_EQ(first, 1);
  EXPECT_EQ(last, 3);
  EXPECT_EQ(pane.DurationBox().GetWindowText(), "0.50");
  int lower = 0, upper = 0;
  pane.DurationSpin().GetRange(lower, upper);
  EXPECT_EQ(lower, 0);  // frame 1 may last 0 seconds
  EXPECT_EQ(upper, 60);
  for (UINT id :
       {CAnimationControls::kPlayButton, CAnimationControls::kStopButton, CAnimationControls::kPositionBar,
        CAnimationControls::kCounter, CAnimationControls::kDurationBox, CAnimationControls::kDurationSpin,
        CAnimationControls::kFitButton, CAnimationControls::kPropertiesButton})
    EXPECT_NE(pane.ControlOf(id), nullptr) << id;
  EXPECT_EQ(pane.ControlOf(CAnimationControls::kPropertiesButton)->GetWindowText(), "...");
  shot("animation_pane");

  // The last-frame button, then the bar.
  pane.OnLastFrame();
  EXPECT_EQ(current(), 3);
  EXPECT_EQ(counter(tool), "3/3");
  EXPECT_EQ(fold->angle, 1.0f);
  pane.DurationSpin().GetRange(lower, upper);
  EXPECT_EQ(lower, 1);
  pane.OnHScroll(SB_LINELEFT, 0, &pane.PositionBar());
  EXPECT_EQ(current(), 2);
  EXPECT_EQ(counter(tool), "2/3");
  // Dragging the thumb moves the counter only; the frame comes with the release.
  pane.OnHScroll(SB_THUMBTRACK, 3, &pane.PositionBar());
  EXPECT_EQ(counter(tool), "3/3");
  EXPECT_EQ(current(), 2);
  pane.OnHScroll(SB_THUMBPOSITION, 3, &pane.PositionBar());
  EXPECT_EQ(current(), 3);
  pane.OnFirstFrame();
  EXPECT_EQ(current(), 1);
  EXPECT_EQ(counter(tool), "1/3");
}

TEST_F(AnimationPlaybackTest, PlayOnTheLastFrameStartsFromTheFirstAndEndsOnTheLast) {
  animate(2);
  views::CPlaybackAnimationTool* tool = startTool();
  ASSERT_NE(tool, nullptr);
  CAnimationControls& pane = tool->Controls();
  pane.OnLastFrame();
  ASSERT_EQ(current(), 2);
  pane.SetInlineWorker(true);
  pane.OnPlay();  // runs the whole playback here, its messages queued
  EXPECT_TRUE(pane.Request().eventSignalled.load());
  {
    // The worker's last picture of the folded scene waits for the pane.
    std::lock_guard<std::mutex> hold(pane.Request().pictureLock);
    EXPECT_NE(pane.Request().picture, nullptr);
  }
  EXPECT_EQ(pane.Playing(), 1);
  EXPECT_EQ(scene().animationPlaying, 0);  // the worker ended the render state's playback
  pal_test::pump();
  EXPECT_EQ(pane.Playing(), 0);
  EXPECT_FALSE(pane.Request().eventOpen);
  EXPECT_EQ(pane.Request().pane, nullptr);
  EXPECT_EQ(current(), 2);
  EXPECT_EQ(fold->angle, 0.5f);
  EXPECT_EQ(counter(tool), "2/2");
  EXPECT_EQ(pane.DurationBox().GetWindowText(), "0.50");
  EXPECT_EQ(scene().playbackSwitch, 0);
  EXPECT_EQ(CWnd::GetCapture(), nullptr);
}

TEST_F(AnimationPlaybackTest, StoppingLeavesTheFrameAfterTheOneShown) {
  animate(4);
  views::CPlaybackAnimationTool* tool = startTool();
  ASSERT_NE(tool, nullptr);
  CAnimationControls& pane = tool->Controls();
  pane.SetInlineWorker(true);
  g_watched = &pane.Request();
  g_stopAt = g_now + 800;  // within the second step (1.5 s in all)
  pane.OnPlay();
  pal_test::pump();
  EXPECT_EQ(pane.Playing(), 0);
  EXPECT_EQ(current(), 3);
  EXPECT_EQ(fold->angle, 1.0f);
  EXPECT_EQ(counter(tool), "3/4");
}

TEST_F(AnimationPlaybackTest, AWorkerThreadPlaysAndTheToolWaitsForIt) {
  animate(3);
  views::CPlaybackAnimationTool* tool = startTool();
  ASSERT_NE(tool, nullptr);
  CAnimationControls& pane = tool->Controls();
  pane.OnPlay();
  waitForEnd(pane);
  EXPECT_EQ(pane.Playing(), 0);
  EXPECT_EQ(current(), 3);
  EXPECT_EQ(counter(tool), "3/3");

  // A clock that stands still never ends the playing: closing the document
  // stops the worker and waits for it.
  pane.OnFirstFrame();
  g_step = 0;
  pane.OnPlay();
  EXPECT_EQ(pane.Playing(), 1);
  pal_test::pump();
  shot("animation_playing");
  view->GetDocument()->OnCloseDocument();
  pal_test::pump();
}

TEST_F(AnimationPlaybackTest, AClickInThePaneOrCoveringTheToolStopsThePlaying) {
  animate(3);
  views::CPlaybackAnimationTool* tool = startTool();
  ASSERT_NE(tool, nullptr);
  CAnimationControls& pane = tool->Controls();
  g_step = 0;  // the clock stands still: only a stop ends the playing
  pane.OnPlay();
  pane.OnLButtonUp(0, CPoint(-5, 5));  // outside the pane
  EXPECT_EQ(pane.Request().stopFlag.load(), 0);
  pane.OnLButtonUp(0, CPoint(5, 5));
  waitForEnd(pane);
  EXPECT_EQ(pane.Playing(), 0);
  EXPECT_EQ(current(), 2);  // the frame after the one shown (1.002)

  pane.OnPlay();
  tool->Suspend(1);
  waitForEnd(pane);
  EXPECT_EQ(pane.Playing(), 0);
  EXPECT_EQ(current(), 3);
  tool->Suspend(0);
  EXPECT_EQ(counter(tool), "3/3");
}

TEST_F(AnimationPlaybackTest, TheFitToggleActsOnlyWithTheFocus) {
  animate(2);
  views::CPlaybackAnimationTool* tool = startTool();
  ASSERT_NE(tool, nullptr);
  CAnimationControls& pane = tool->Controls();
  view->SetFocus();
  pane.OnFitToScreen();
  EXPECT_EQ(engine::engineGetFrameFitFlag(view->GetWorkspace(), 1), 0);
  pane.FitButton().SetFocus();
  pal_test::pump();
  ASSERT_EQ(CWnd::GetFocus(), &pane.FitButton());
  pane.OnFitToScreen();
  EXPECT_EQ(engine::engineGetFrameFitFlag(view->GetWorkspace(), 1), 1);
  EXPECT_NE(pane.FitButton().GetState() & BST_PUSHED, 0u);
  pane.OnFitToScreen();
  EXPECT_EQ(engine::engineGetFrameFitFlag(view->GetWorkspace(), 1), 0);
  EXPECT_EQ(pane.FitButton().GetState() & BST_PUSHED, 0u);
}

TEST_F(AnimationPlaybackTest, TheDurationFieldKeepsWithinAMinute) {
  animate(2);
  views::CPlaybackAnimationTool* tool = startTool();
  ASSERT_NE(tool, nullptr);
  CAnimationControls& pane = tool->Controls();
  pane.DurationBox().SetWindowText("75");
  pane.OnDurationChange();
  EXPECT_EQ(pane.DurationBox().GetWindowText(), "60");
  EXPECT_FLOAT_EQ(engine::engineGetFrameDuration(view->GetWorkspace()), 60.0f);
  pane.DurationSpin().step(1);  // past the minute: ignored
  EXPECT_EQ(pane.DurationBox().GetWindowText(), "60");
  pane.DurationSpin().step(-1);
  EXPECT_EQ(pane.DurationBox().GetWindowText(), "59");
  EXPECT_FLOAT_EQ(engine::engineGetFrameDuration(view->GetWorkspace()), 59.0f);
  pane.DurationBox().SetWindowText("2.5");
  pane.OnDurationChange();
  EXPECT_EQ(pane.DurationBox().GetWindowText(), "2.5");
  EXPECT_FLOAT_EQ(engine::engineGetFrameDuration(view->GetWorkspace()), 2.5f);
  EXPECT_EQ(pane.DurationSpin().GetPos(), 2);
}

TEST_F(AnimationPlaybackTest, UnrecordedChangesAreAskedAboutFirst) {
  animate(2);
  auto pendingChange = [&] {
    fold::StateSnapshot* pending = fold::newSnapshot();
    pending->foldStates = fold::newFoldState();
    pending->foldStates->fold = fold;
    pending->foldStates->design = fold->design;
    pending->foldStates->angle = fold->angle;
    fold->angle = 2.0f;
    scene().pendingFrame = pending;
  };
  pendingChange();
  pal_test::ModalScript script;
  script.expectDialog(views::CPlaybackWarning::IDD, [](CDialog&) -> INT_PTR { return IDCANCEL; });
  view->SelectTool(views::k3DPlaybackAnimationToolId, TRUE);
  pal_test::pump();
  EXPECT_EQ(script.pending(), 0u);
  // The tool that finished on starting hands back at once.
  ASSERT_NE(view->ToolManager3D().GetCurrentTool(), nullptr);
  EXPECT_NE(view->ToolManager3D().GetCurrentToolId(), views::k3DPlaybackAnimationToolId);
  EXPECT_NE(scene().pendingFrame, nullptr);  // nothing was recorded

  script.expectDialog(views::CPlaybackWarning::IDD, [](CDialog& dialog) -> INT_PTR {
    EXPECT_EQ(dynamic_cast<views::CPlaybackWarning&>(dialog).choice, 0);
    return IDOK;
  });
  views::CPlaybackAnimationTool* tool = startTool();
  ASSERT_NE(tool, nullptr);
  EXPECT_EQ(script.pending(), 0u);
  EXPECT_EQ(scene().pendingFrame, nullptr);
  EXPECT_EQ(engine::engineGetAnimationFrameCount(view->GetWorkspace(), nullptr), 3);
  EXPECT_EQ(counter(tool), "2/3");
}

// Choosing to update the current frame: the frame the animation stands at
// takes the change in place of what it showed, and no frame is added.
TEST_F(AnimationPlaybackTest, AnUpdatedFrameShowsTheChangeInPlaceOfTheOld) {
  animate(2);
  engine::EngineContext* workspace = view->GetWorkspace();
  const float first = fold->angle;
  ASSERT_EQ(engine::engineApplyAnimationFrame(workspace, view->GetPlotContext(), 2), 1);
  ASSERT_FLOAT_EQ(fold->angle, 0.5f);
  fold::StateSnapshot* pending = fold::newSnapshot();
  pending->foldStates = fold::newFoldState();
  pending->foldStates->fold = fold;
  pending->foldStates->design = fold->design;
  pending->foldStates->angle = fold->angle;
  fold->angle = 2.0f;
  scene().pendingFrame = pending;
  pal_test::ModalScript script;
  script.expectDialog(views::CPlaybackWarning::IDD, [](CDialog& dialog) -> INT_PTR {
    dynamic_cast<views::CPlaybackWarning&>(dialog).choice = 1;
    return IDOK;
  });
  views::CPlaybackAnimationTool* tool = startTool();
  ASSERT_NE(tool, nullptr);
  EXPECT_EQ(script.pending(), 0u);
  EXPECT_EQ(scene().pendingFrame, nullptr);
  EXPECT_EQ(engine::engineGetAnimationFrameCount(workspace, nullptr), 2);
  EXPECT_EQ(counter(tool), "2/2");
  EXPECT_FLOAT_EQ(fold->angle, 2.0f);
  ASSERT_EQ(engine::engineApplyAnimationFrame(workspace, view->GetPlotContext(), 1), 1);
  EXPECT_FLOAT_EQ(fold->angle, first);
  ASSERT_EQ(engine::engineApplyAnimationFrame(workspace, view->GetPlotContext(), 2), 1);
  EXPECT_FLOAT_EQ(fold->angle, 2.0f) << "frame 2 shows the change, not its old 0.5";
}

TEST_F(AnimationPlaybackTest, FramePropertiesReachTheSceneOnlyOnOk) {
  animate(2);
  views::CPlaybackAnimationTool* tool = startTool();
  ASSERT_NE(tool, nullptr);
  tool->Controls().OnLastFrame();
  engine::EngineContext* workspace = view->GetWorkspace();
  engine::engineSetFrameTitle(workspace, 2, "Closed");
  pal_test::ModalScript script;
  script.expectDialog(views::C3DFrameProperty::IDD, [&](CDialog& dialog) -> INT_PTR {
    auto& d = dynamic_cast<views::C3DFrameProperty&>(dialog);
    EXPECT_EQ(d.frame, 2);
    EXPECT_FLOAT_EQ(d.duration, 0.5f);
    EXPECT_EQ(d.title, "Closed");
    EXPECT_EQ(d.fitSize, 0);
    CWnd* durationEdit = d.GetDlgItem(views::C3DFrameProperty::kDurationEdit);
    auto* titleEdit = dynamic_cast<CEdit*>(d.GetDlgItem(views::C3DFrameProperty::kTitleEdit));
    EXPECT_EQ(titleEdit->GetLimitText(), 254u);
    // Out of range: the message with 0 for %d, the frame unchanged.
    durationEdit->SetWindowText("75");
    script.expectMessageBox("Enter a number between 0 and 60.", IDOK);
    d.OnDurationKillFocus();
    EXPECT_FALSE(d.durationChanged);
    EXPECT_FLOAT_EQ(engine::engineGetFrameDuration(workspace), 0.5f);
    // The spin stops at both ends.
    durationEdit->SetWindowText("60");
    NMUPDOWN up;
    up.iDelta = 1;
    LRESULT result = -1;
    d.OnSpin(&up.hdr, &result);
    EXPECT_EQ(result, 0);
    EXPECT_FLOAT_EQ(d.duration, 60.0f);
    durationEdit->SetWindowText("0");
    up.iDelta = -1;
    d.OnSpin(&up.hdr, &result);
    EXPECT_FLOAT_EQ(d.duration, 0.0f);
    up.iDelta = 1;
    d.OnSpin(&up.hdr, &result);
    EXPECT_FLOAT_EQ(d.duration, 1.0f);
    EXPECT_TRUE(d.durationChanged);
    titleEdit->SetWindowText(std::string(254, 'x'));
    d.OnTitleKillFocus();
    EXPECT_TRUE(d.titleChanged);
    d.OnOK();
    return IDOK;
  });
  tool->Controls().OnFrameProperties();
  EXPECT_EQ(script.pending(), 0u);
  EXPECT_FLOAT_EQ(engine::engineGetFrameDuration(workspace), 1.0f);
  EXPECT_EQ(engine::engineGetFrameTitle(workspace, 2), std::string(254, 'x'));
  EXPECT_EQ(tool->Controls().DurationBox().GetWindowText(), "1.00");

  // Zero reaches the scene, which keeps 0.02 seconds; Cancel after an
  // invalid entry closes without the message and stores nothing.
  script.expectDialog(views::C3DFrameProperty::IDD, [](CDialog& dialog) -> INT_PTR {
    auto& d = dynamic_cast<views::C3DFrameProperty&>(dialog);
    d.GetDlgItem(views::C3DFrameProperty::kDurationEdit)->SetWindowText("0");
    d.OnDurationKillFocus();
    d.OnOK();
    return IDOK;
  });
  tool->Controls().OnFrameProperties();
  EXPECT_FLOAT_EQ(engine::engineGetFrameDuration(workspace), 0.02f);
  script.expectDialog(views::C3DFrameProperty::IDD, [](CDialog& dialog) -> INT_PTR {
    auto& d = dynamic_cast<views::C3DFrameProperty&>(dialog);
    d.GetDlgItem(views::C3DFrameProperty::kDurationEdit)->SetWindowText("75");
    d.OnCancel();
    d.OnDurationKillFocus();
    return IDCANCEL;
  });
  tool->Controls().OnFrameProperties();
  EXPECT_EQ(script.pending(), 0u);
  EXPECT_FLOAT_EQ(engine::engineGetFrameDuration(workspace), 0.02f);
}

TEST_F(AnimationPlaybackTest, TheAnimationWarningNamesMateAllAndCanBeSilenced) {
  engine::EngineContext* workspace = view->GetWorkspace();
  views::SetAnimationWarningsOff(false);
  animate(1);
  EXPECT_FALSE(views::AnimationWarningDue(workspace));  // one frame: nothing to warn about
  animate(2);
  EXPECT_TRUE(views::AnimationWarningDue(workspace));
  pal_test::ModalScript script;
  script.expectDialog(views::CWarnIfAnimationDlg::IDD, [](CDialog& dialog) -> INT_PTR {
    EXPECT_EQ(dialog.GetDlgItem(0xFFFF)->GetWindowText(),
              "Create the individual matings with the Mate tool during an animation.");
    dialog.OnOK();  // not ticked
    return IDOK;
  });
  script.expectDialog(views::CWarnIfAnimationDlg::IDD, [](CDialog& dialog) -> INT_PTR {
    EXPECT_NE(dialog.GetDlgItem(0xFFFF)->GetWindowText().find("frame"), std::string::npos);
    dialog.GetDlgItem(views::CWarnIfAnimationDlg::kDontWarnCheck)->SendMessage(BM_SETCHECK, BST_CHECKED);
    dialog.OnOK();
    return IDOK;
  });
  views::CWarnIfAnimationDlg mateAll(views::CWarnIfAnimationDlg::kMateAllCommand, view);
  EXPECT_EQ(mateAll.DoModal(), IDOK);
  EXPECT_TRUE(views::AnimationWarningDue(workspace));
  views::CWarnIfAnimationDlg adding(0, view);
  EXPECT_EQ(adding.DoModal(), IDOK);
  EXPECT_EQ(script.pending(), 0u);
  EXPECT_FALSE(views::AnimationWarningDue(workspace));
  views::SetAnimationWarningsOff(false);
}

// Mate all over an animation of two frames warns first, then goes on; once
// the box is ticked the warning stays away.
TEST_F(AnimationPlaybackTest, MateAllOverAnAnimationWarnsBeforeItMates) {
  views::SetAnimationWarningsOff(false);
  animate(2);
  {
    pal_test::ModalScript script;
    script.expectDialog(views::CWarnIfAnimationDlg::IDD, [](CDialog& dialog) -> INT_PTR {
      dialog.GetDlgItem(views::CWarnIfAnimationDlg::kDontWarnCheck)->SendMessage(BM_SETCHECK, BST_CHECKED);
      dialog.OnOK();
      return IDOK;
    });
    view->SendMessage(WM_COMMAND, static_cast<WPARAM>(views::k3DMateAllToolId), 0);
    (void)view->GetCurrentTool(1);
    EXPECT_EQ(script.pending(), 0u);
  }
  {
    pal_test::ModalScript none;
    view->SendMessage(WM_COMMAND, static_cast<WPARAM>(views::k3DMateAllToolId), 0);
    (void)view->GetCurrentTool(1);
    EXPECT_EQ(none.pending(), 0u);
  }
  views::SetAnimationWarningsOff(false);
}

}  // namespace

// ---- an animation read from a file ----

// Two 100 x 50 panels creased at x = 50, one with the ordinary crease and
// one with the reverse crease, opened folded to a right angle: the far
// half's corner (100, 25) of each lies 50 from the fold line, so it stands
// straight above the crease, 50 up for the ordinary crease and 50 down for
// the reverse one (worked by hand).
TEST_F(AnimationPlaybackTest, AReverseCreaseOfAFileFoldsTheOtherWay) {
  const OpenedFile file = openFile("PANELS.X3Q", testkit::writeFoldedCreasedPanels());
  ASSERT_NE(file.view, nullptr);
  fold::SceneDesign* design = fold::sceneOf(file.view->GetWorkspace())->designs;
  const struct {
    float y, z;
  } expected[] = {{25, 50}, {175, -50}};
  for (const auto& e : expected) {
    SCOPED_TRACE(::testing::Message() << "far face z " << e.z);
    ASSERT_NE(design, nullptr);
    fold::Face* far = fold::getNthFace(design->faces, 2);
    ASSERT_NE(far, nullptr);
    engine::Point3D p;
    engine::transformPoint3D({100.0f, 25.0f, 0.0f}, far->frame, &p);
    EXPECT_NEAR(p.x, 50.0f, engine::kPointTolerance);
    EXPECT_NEAR(p.y, e.y, engine::kPointTolerance);
    EXPECT_NEAR(p.z, e.z, engine::kPointTolerance);
    design = design->nextDesign;
  }
}

// The carton file with the animation "OPEN": its frames keep the durations
// they were saved with, and playing them turns the panels, also between two
// frames. Panel 4 hangs on the fold at x = 160: with the fold at angle a its
// corner (200, 80) stands at x = 160 - 40 cos a, 40 sin a away from the
// base panel's plane (worked by hand).
TEST_F(AnimationPlaybackTest, FramesOfAFilePlayWithTheirDurationsAndMoveThePanels) {
  const OpenedFile file = openFile("OPEN.X3Q", testkit::writeAnimatedFoldedCarton());
  ASSERT_NE(file.view, nullptr);
  CDocument* doc = file.doc;
  views::C3DView* opened = file.view;
  engine::EngineContext* ws = opened->GetWorkspace();
  engine::EngineView* ev = opened->GetPlotContext();
  fold::SceneDesign* carton = fold::sceneOf(ws)->designs;
  ASSERT_NE(carton, nullptr);
  fold::Face* panel = fold::getNthFace(carton->faces, 4);
  ASSERT_NE(panel, nullptr);
  auto corner = [&] {
    engine::Point3D p;
    engine::transformPoint3D({200.0f, 80.0f, 0.0f}, panel->frame, &p);
    return p;
  };
  const float side = corner().z > 0.0f ? 1.0f : -1.0f;
  auto expectCorner = [&](float angle, const char* where) {
    const engine::Point3D p = corner();
    EXPECT_NEAR(p.x, 160.0f - 40.0f * std::cos(angle), engine::kPointTolerance) << where;
    EXPECT_NEAR(p.y, 80.0f, engine::kPointTolerance) << where;
    EXPECT_NEAR(p.z, side * 40.0f * std::sin(angle), engine::kPointTolerance) << where;
  };
  constexpr float kPi = 3.1415927f;
  expectCorner(kPi / 2, "as opened");
  // The picture the playing draws (as its worker does) changes with the
  // panels.
  auto picture = [&] {
    auto dc = std::make_unique<pal::RasterDc>(300, 200, 0xFFFFFF);
    engine::DeviceArea area;
    area.width = 300;
    area.height = 200;
    area.dc = dc.get();
    (void)engine::enginePlotToDevice(ws, ev, &area, 0, nullptr, nullptr, 0, 1, 0);  // 0: not a 2D plot
    return dc;
  };
  auto differing = [](const pal::RasterDc& a, const pal::RasterDc& b) {
    int n = 0;
    for (int y = 0; y < 200; ++y)
      for (int x = 0; x < 300; ++x) n += a.GetPixel(x, y) != b.GetPixel(x, y) ? 1 : 0;
    return n;
  };
  const auto asOpened = picture();

  // A frame's duration is the time the playing takes to reach it.
  ASSERT_EQ(engine::engineGetAnimationFrameCount(ws, nullptr), 3);
  ASSERT_EQ(engine::engineApplyAnimationFrame(ws, ev, 2), 1);
  EXPECT_FLOAT_EQ(engine::engineGetFrameDuration(ws), 0.5f);
  expectCorner(kPi, "frame 2");
  ASSERT_EQ(engine::engineApplyAnimationFrame(ws, ev, 3), 1);
  EXPECT_FLOAT_EQ(engine::engineGetFrameDuration(ws), 1.5f);
  expectCorner(kPi / 4, "frame 3");
  ASSERT_EQ(engine::engineApplyAnimationFrame(ws, ev, 1), 1);
  expectCorner(kPi / 2, "back at frame 1");

  g_step = 0;
  g_now = 5000;
  ASSERT_EQ(engine::engineStartAnimationPlayback(ws, ev, 1, 3), 3);
  struct Tick {
    uint32_t at;
    float position, angle;
  } ticks[] = {
      {5250, 1.5f, 3 * kPi / 4},                // halfway from pi / 2 to pi
      {5500, 2.0f, kPi},                        // frame 2 reached
      {6250, 2.5f, kPi - 3 * kPi / 8},          // halfway from pi to pi / 4
      {7000, 3.0f, kPi / 4},                    // the last frame
  };
  for (const Tick& t : ticks) {
    g_now = t.at;
    EXPECT_NEAR(engine::engineAdvanceAnimation(ws, ev), t.position, 1e-5) << t.at;
    expectCorner(t.angle, std::to_string(t.at).c_str());
    EXPECT_GT(differing(*asOpened, *picture()), 300 * 200 / 50) << t.at;
  }
  engine::engineSetAnimationStepping(ws, 1);
  doc->OnCloseDocument();
  pal_test::pump();
}

// Playing only shows the frames: the undo list stays as it was, and Undo
// after the playing leaves the carton at the last frame (its folds at
// pi / 4) instead of taking it back to the frame before (laid flat). Panel
// 4's corner (200, 80) stands at x = 160 - 40 cos a with the fold at a.
TEST_F(AnimationPlaybackTest, UndoAfterPlayingTakesNoFrameBack) {
  const OpenedFile file = openFile("OPEN.X3Q", testkit::writeAnimatedFoldedCarton());
  ASSERT_NE(file.view, nullptr);
  views::C3DView* opened = file.view;
  fold::Scene3D* s = fold::sceneOf(opened->GetWorkspace());
  ASSERT_NE(s->designs, nullptr);
  fold::Face* panel = fold::getNthFace(s->designs->faces, 4);
  ASSERT_NE(panel, nullptr);
  auto cornerX = [&] {
    engine::Point3D p;
    engine::transformPoint3D({200.0f, 80.0f, 0.0f}, panel->frame, &p);
    return p.x;
  };
  auto stepCount = [&] {
    int n = 0;
    for (const fold::StateSnapshot* step = s->undoSteps; step; step = step->next) ++n;
    return n;
  };
  const fold::StateSnapshot* newest = s->undoSteps;
  const int steps = stepCount();
  views::CPlaybackAnimationTool* tool = startTool(opened);
  ASSERT_NE(tool, nullptr);
  CAnimationControls& pane = tool->Controls();
  pane.SetInlineWorker(true);
  pane.OnPlay();
  pal_test::pump();
  ASSERT_EQ(pane.Playing(), 0);
  EXPECT_EQ(counter(tool), "3/3");
  const float lastFrame = 160.0f - 40.0f * std::cos(0.7853982f);
  EXPECT_NEAR(cornerX(), lastFrame, engine::kPointTolerance);
  EXPECT_EQ(s->undoSteps, newest);
  EXPECT_EQ(stepCount(), steps);

  opened->SendMessage(WM_COMMAND, static_cast<WPARAM>(views::kSceneUndoCommand), 0);
  pal_test::pump();
  EXPECT_NEAR(cornerX(), lastFrame, engine::kPointTolerance) << "not laid flat (x = 120)";
  file.doc->OnCloseDocument();
  pal_test::pump();
}

// Keying frames 2 and 3 of the carton's animation fits each key frame's
// field of view: shown at frame 2 (laid flat) or 3 through a parallel
// camera, the panels' corners, projected by hand through the camera's view
// frame, fill the picture in one direction up to the 1.006 widening and lie
// within it in the other. Frame 1, before the first key, takes frame 2's.
TEST_F(AnimationPlaybackTest, KeyFramesAreFittedAgainWhenAKeyChanges) {
  const OpenedFile file = openFile("OPEN.X3Q", testkit::writeAnimatedFoldedCarton());
  ASSERT_NE(file.view, nullptr);
  CDocument* doc = file.doc;
  views::C3DView* opened = file.view;
  engine::EngineContext* ws = opened->GetWorkspace();
  engine::EngineView* ev = opened->GetPlotContext();
  fold::Scene3D& s = *fold::sceneOf(ws);
  ev->view3d.camera.perspectiveOn = 0;
  const fold::StateSnapshot* undoBefore = s.undoSteps;
  engine::engineSetFrameFitFlag(ws, ev, 2, 1);
  engine::engineSetFrameFitFlag(ws, ev, 3, 1);
  fold::Animation* frames = s.animations[0].frames.get();
  ASSERT_NE(frames, nullptr);
  ASSERT_EQ(frames->cameraCount, 3);
  EXPECT_EQ(frames->zoomState, fold::kZoomPrepared);
  EXPECT_EQ(frames->cameraMode, fold::kCameraModeAnimated);
  EXPECT_EQ(s.undoSteps, undoBefore) << "fitting the key frames leaves no undo step";
  EXPECT_EQ(frames->cameras[0].fieldOfView, frames->cameras[1].fieldOfView);
  EXPECT_NE(frames->cameras[1].fieldOfView, frames->cameras[2].fieldOfView);

  const float corners[4][4][2] = {{{0, 40}, {60, 40}, {60, 120}, {0, 120}},
                                  {{60, 0}, {100, 0}, {100, 120}, {60, 120}},
                                  {{100, 40}, {160, 40}, {160, 120}, {100, 120}},
                                  {{160, 40}, {200, 40}, {200, 120}, {160, 120}}};
  for (int32_t frame : {2, 3}) {
    SCOPED_TRACE(frame);
    ASSERT_EQ(engine::engineApplyAnimationFrame(ws, ev, frame), 1);
    engine::Camera camera = ev->view3d.camera;
    EXPECT_FLOAT_EQ(camera.fieldOfView, frames->cameras[frame - 1].fieldOfView);
    engine::updateCameraMatrix(&camera);
    float minX = 1e30f, maxX = -1e30f, minZ = 1e30f, maxZ = -1e30f;
    fold::Face* face = s.designs->faces;
    for (int f = 0; f < 4 && face; ++f, face = face->nextFace) {
      for (const auto& c : corners[f]) {
        engine::Point3D world, seen;
        engine::transformPoint3D({c[0], c[1], 0.0f}, face->frame, &world);
        engine::transformPoint3D(world, camera.viewFrame, &seen);
        minX = std::min(minX, seen.x), maxX = std::max(maxX, seen.x);
        minZ = std::min(minZ, seen.z), maxZ = std::max(maxZ, seen.z);
      }
    }
    const float visibleHalfHeight = camera.distance * std::tan(camera.fieldOfView / 2);
    const float visibleHalfWidth =
        visibleHalfHeight * static_cast<float>(camera.pictureWidth) / static_cast<float>(camera.pictureHeight);
    const float across = (maxX - minX) / 2 / visibleHalfWidth;
    const float up = (maxZ - minZ) / 2 / visibleHalfHeight;
    EXPECT_NEAR(std::max(across, up) * 1.006f, 1.0f, 0.01f);
    EXPECT_LE(std::min(across, up), 1.0f);
  }
  doc->OnCloseDocument();
  pal_test::pump();
}

// The first draw of a playing (the renderer's state made afresh) is its
// slowest; timed with the rest it took the carton file's first step of
// 0.5 s, whose turning panels were then never drawn. The start frame is
// drawn before the clock runs, so the first step is drawn as the others are.
TEST_F(AnimationPlaybackTest, ASlowFirstDrawTakesNoTimeFromTheFirstStep) {
  const OpenedFile file = openFile("OPEN.X3Q", testkit::writeAnimatedFoldedCarton());
  ASSERT_NE(file.view, nullptr);
  CDocument* doc = file.doc;
  views::C3DView* opened = file.view;
  views::CPlaybackAnimationTool* tool = startTool(opened);
  ASSERT_NE(tool, nullptr);
  CAnimationControls& pane = tool->Controls();
  pane.SetInlineWorker(true);
  g_watched = &pane.Request();
  g_drawnAt.clear();
  g_slowNow = 0;
  engine::setAnimationClock(&slowFirstDrawClock);
  pane.OnPlay();
  g_watched = nullptr;
  std::vector<float> firstStep;
  for (float at : g_drawnAt)
    if (at > 1.0f && at < 2.0f) firstStep.push_back(at);
  const std::vector<float> expected{1.2f, 1.4f, 1.6f, 1.8f};
  ASSERT_EQ(firstStep.size(), expected.size()) << ::testing::PrintToString(g_drawnAt);
  for (size_t i = 0; i < expected.size(); ++i) EXPECT_NEAR(firstStep[i], expected[i], 1e-4) << i;
  EXPECT_NEAR(g_drawnAt.front(), 1.0f, 1e-6) << "the start frame is drawn first";
  pal_test::pump();
  EXPECT_EQ(counter(tool), "3/3");
  doc->OnCloseDocument();
  pal_test::pump();
}

// The frame message's handler shows what the worker found (the picture, the
// step's duration, the fit flag) without an engine call: waiting for the
// engine lock behind the worker's draws, it came too late for the pictures
// of a short step, each replaced by the next before it was shown.
TEST_F(AnimationPlaybackTest, TheFrameMessageShowsTheWorkersFindingsWithoutTheEngineLock) {
  animate(3);
  scene().animations[0].steps = {0.5f, 0.5f, 1.25f};
  engine::engineSetFrameFitFlag(view->GetWorkspace(), view->GetPlotContext(), 3, 1);
  ASSERT_EQ(engine::engineApplyAnimationFrame(view->GetWorkspace(), view->GetPlotContext(), 1), 1);
  views::CPlaybackAnimationTool* tool = startTool();
  ASSERT_NE(tool, nullptr);
  CAnimationControls& pane = tool->Controls();
  pane.SetInlineWorker(true);
  pal_test::pump();
  pane.OnPlay();  // the whole playing, its messages queued
  ASSERT_EQ(pane.Playing(), 1);
  std::atomic<bool> held{false}, handled{false}, waitedOut{false};
  std::thread holder([&] {
    engine::EngineLockHolder lock = engine::lockEngine();
    held = true;
    for (int i = 0; i < 300 && !handled; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    waitedOut = !handled;
  });
  while (!held) std::this_thread::yield();
  (void)pane.OnPlaybackFrame(0, 0);
  handled = true;
  holder.join();
  EXPECT_FALSE(waitedOut) << "the handler waited for the engine lock";
  EXPECT_EQ(counter(tool), "3/3");
  EXPECT_EQ(pane.DurationBox().GetWindowText(), "1.25");
  EXPECT_NE(pane.FitButton().GetState() & BST_PUSHED, 0u);
  pal_test::pump();
  EXPECT_EQ(pane.Playing(), 0);
}

// While a playing runs, the idle work leaves the command states alone: their
// updates ask the engine (undo and redo of the scene), and waiting for the
// lock behind the worker they held the frame messages up for several draws.
TEST_F(AnimationPlaybackTest, TheIdleWorkWaitsForNoEngineLockWhileAPlayingRuns) {
  animate(3);
  views::CPlaybackAnimationTool* tool = startTool();
  ASSERT_NE(tool, nullptr);
  CAnimationControls& pane = tool->Controls();
  pane.SetInlineWorker(true);
  pane.OnPlay();
  EXPECT_TRUE(CWinApp::IdleUpdatesHeld());
  std::atomic<bool> held{false}, handled{false}, waitedOut{false};
  std::thread holder([&] {
    engine::EngineLockHolder lock = engine::lockEngine();
    held = true;
    for (int i = 0; i < 300 && !handled; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    waitedOut = !handled;
  });
  while (!held) std::this_thread::yield();
  (void)app->OnIdle(0);
  handled = true;
  holder.join();
  EXPECT_FALSE(waitedOut) << "the idle work waited for the engine lock";
  pal_test::pump();
  EXPECT_EQ(pane.Playing(), 0);
  EXPECT_FALSE(CWinApp::IdleUpdatesHeld()) << "the end lets the updates go again";
}

// The playing draws every state it passes through: stopped halfway to
// frame 2 of the carton file, the worker's last picture shows the panels
// turned from where they stood (many pixels differ from the picture drawn
// the same way before the playing).
TEST_F(AnimationPlaybackTest, ThePlayingDrawsThePanelsBetweenFrames) {
  const OpenedFile file = openFile("OPEN.X3Q", testkit::writeAnimatedFoldedCarton());
  ASSERT_NE(file.view, nullptr);
  CDocument* doc = file.doc;
  views::C3DView* opened = file.view;
  views::CPlaybackAnimationTool* tool = startTool(opened);
  ASSERT_NE(tool, nullptr);
  CAnimationControls& pane = tool->Controls();
  engine::DeviceArea* state = opened->GetDrawState();
  ASSERT_NE(state, nullptr);
  const int w = std::max(state->width, 1), h = std::max(state->height, 1);
  pal::RasterDc before(w, h, 0xFFFFFF);
  engine::DeviceArea area = *state;
  area.cachedItems = nullptr;
  area.dc = &before;
  (void)engine::enginePlotToDevice(opened->GetWorkspace(), opened->GetPlotContext(), &area, 0, nullptr, nullptr, 0,
                                   1, 0);
  area.dc = engine::DeviceArea::outsideDraw();

  pane.SetInlineWorker(true);
  g_watched = &pane.Request();
  g_stopAt = g_now + 300;  // a little over half of the 0.5 s to frame 2
  pane.OnPlay();
  std::unique_ptr<pal::RasterDc> picture;
  {
    std::lock_guard<std::mutex> hold(pane.Request().pictureLock);
    picture = std::move(pane.Request().picture);
  }
  ASSERT_NE(picture, nullptr);
  int differing = 0;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) differing += picture->GetPixel(x, y) != before.GetPixel(x, y) ? 1 : 0;
  EXPECT_GT(differing, w * h / 50);
  pal_test::pump();
  g_watched = nullptr;
  doc->OnCloseDocument();
  pal_test::pump();
}
