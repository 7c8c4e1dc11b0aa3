/*
 * Takes views through their life, from construction and initialising to attaching, clearing,
 * cloning and freeing, and checks who owns the plot, the surface and the item lists at each step.
 * Initialising leaves the plot null; attaching to a workspace or cloning an attached view gives
 * the view one. A RecordingSurfaceScope lists the surfaces made, so the tests can count them and
 * read back the calls that reached them. Views from newEngineView go with freeEngineView, while
 * one on the stack needs constructEngineView before use and destructEngineViewMembers after it.
 */
#include "engine/context/view.h"

#include <gtest/gtest.h>

#include <type_traits>

#include "engine/context/current_context.h"
#include "engine/context/hint_record.h"
#include "engine/context/workspace.h"
#include "engine/geometry/item_list.h"
#include "engine/sections/section_names.h"
#include "testkit/recording_surface.h"

namespace engine {
namespace {
namespace view_test {

// A record that owns item lists cannot be copied: a copy would free them twice.
static_assert(!std::is_copy_constructible_v<HintRecord> && !std::is_copy_assignable_v<HintRecord>);

TEST(EngineView, ResetAndStartValues) {
  EngineView* view = newEngineView();  // constructed: reset state
  EXPECT_EQ(view->viewNumberStep, 0);
  EXPECT_EQ(view->viewItemNumber, 0);
  EXPECT_EQ(view->active, 0);
  EXPECT_EQ(view->targetCursor.section, nullptr);

  // Cleared first, so that the null check further down shows that initEngineView does not make the
  // view current by itself.
  setCurrentView(nullptr);
  initEngineView(view);
  EXPECT_EQ(view->viewItemNumber, 0);
  EXPECT_EQ(view->viewNumberStep, 100);
  EXPECT_EQ(view->flags, (std::array<uint8_t, 7>{0, 0, 0, 1, 0, 1, 0}));
  EXPECT_EQ(view->active, 1);
  EXPECT_FLOAT_EQ(view->scale, 1.0f);
  EXPECT_TRUE(filterAcceptsAll(&view->filter));
  EXPECT_EQ(view->plot, nullptr);
  EXPECT_EQ(currentView(), nullptr);
  freeEngineView(&view);
  EXPECT_EQ(view, nullptr);
}

TEST(EngineView, ScreenPlotOfNoViewIsFreshEachTime) {
  testkit::RecordingSurfaceScope surfaces;
  CurrentContextScope none(nullptr, nullptr);
  ScreenPlotRef first;
  ScreenPlotRef second;
  // With nothing current there is no plot whose surface could be shared, so each call makes one:
  // two calls, two entries in the scope's list.
  getViewScreenPlot(&first);
  getViewScreenPlot(&second);
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  EXPECT_NE(first, second);
  EXPECT_EQ(surfaces.made.size(), 2u);
}

TEST(EngineView, AttachKeepsSurfaceAndClearReleasesIt) {
  testkit::RecordingSurfaceScope surfaces;
  EngineContext workspace{engine::engineServices()};
  constructWorkspace(&workspace);
  workspace.root = newNamedSectionNode("");
  workspace.currentSection.workspace = &workspace;
  workspace.currentSection.section = workspace.root;
  workspace.partCount = 3;
  EngineView view;
  constructEngineView(&view);
  initEngineView(&view);

  EXPECT_EQ(attachViewToWorkspace(&workspace, &view, true), 1);
  EXPECT_EQ(view.sectionCursor.section, workspace.root);
  EXPECT_FLOAT_EQ(view.transform.a, 1.0f);
  EXPECT_FLOAT_EQ(view.inverseTransform.d, 1.0f);
  EXPECT_EQ(view.transformsSet, 1);
  EXPECT_EQ(view.display1.flags[0], 1);  // the workspace has parts
  ASSERT_NE(view.plot, nullptr);
  // This extra reference keeps the surface alive through the second attach and the clear, so the
  // pointer comparisons cannot be fooled by a reused address.
  ScreenPlotRef surface = view.plot->surface;
  attachViewToWorkspace(&workspace, &view, false);  // a new context, the same surface
  EXPECT_EQ(view.plot->surface, surface);
  EXPECT_EQ(surfaces.made.size(), 1u);

  // A surface taken from the view stays valid after the view lets it go.
  ScreenPlotRef held;
  getViewPlot(&held, &view);
  EXPECT_EQ(held, surface);
  appendItem(&view.queuedItems, newItemOf<LineItem>());
  appendItem(&view.markerItems, newItemOf<LineItem>());
  view.targetCursor.section = workspace.root;
  surface->AddSegment(1, 2, 3, 4);  // a polyline still pending on the surface
  clearViewOutput(&view);
  EXPECT_EQ(view.plot, nullptr);
  EXPECT_EQ(view.queuedItems, nullptr);
  EXPECT_EQ(view.markerItems, nullptr);
  EXPECT_EQ(view.targetCursor.section, nullptr);
  // Clearing the output draws what was pending before the device goes.
  EXPECT_EQ(surfaces.made[0].calls(), (std::vector<std::string>{"Polyline 1,2 3,4", "GdiFlush"}));
  // The view let its reference go in clearViewOutput, so once this one is dropped a count above 2
  // would mean that something still holds the surface.
  surface.reset();
  EXPECT_EQ(held.use_count(), 2);  // what the test holds and the scope's list

  destructEngineViewMembers(&view);
  releaseWorkspace(&workspace);
}

TEST(EngineView, CloneMovesQueuedListAndGetsItsOwnSurface) {
  testkit::RecordingSurfaceScope surfaces;
  EngineContext workspace{engine::engineServices()};
  constructWorkspace(&workspace);
  EngineView* source = newEngineView();
  initEngineView(source);
  attachViewToWorkspace(&workspace, source, true);
  source->name = "preview";
  source->viewNumberStep = 10;
  // A mark in the plot itself: the clone must carry it over although its plot and surface are new.
  source->plot->name[0] = 'P';
  Item* queued = newItemOf<LineItem>();
  // The raw pointer is kept to show that the very same list moves to the clone instead of being
  // copied.
  source->queuedItems = queued;
  source->markerItems = newItemOf<LineItem>();

  EngineView* copy = newEngineView();
  cloneEngineView(source, copy);
  EXPECT_EQ(source->queuedItems, nullptr);
  EXPECT_EQ(copy->queuedItems, queued);
  EXPECT_EQ(copy->markerItems, nullptr);  // the other list stays with the source
  EXPECT_NE(source->markerItems, nullptr);
  EXPECT_EQ(copy->name, "preview");
  EXPECT_EQ(copy->viewNumberStep, 10);
  ASSERT_NE(copy->plot, nullptr);
  EXPECT_NE(copy->plot, source->plot);
  EXPECT_NE(copy->plot->surface, source->plot->surface);
  EXPECT_EQ(copy->plot->name[0], 'P');
  // Each list has one owner after the clone, so both views can be freed without freeing an item
  // twice.
  freeEngineView(&source);
  freeEngineView(&copy);
}

}  // namespace view_test
}  // namespace
}  // namespace engine
