// The 3D view's erect command on a flat gusseted tray added to a scene: the
// selected tray's closure stands up, every wall at a right angle. With
// ZOREZA_SHOT_DIR set the view is saved before and after as PNG pictures.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>

#include "fold/model/fold.h"
#include "fold/model/scene_design.h"
#include "fold/model/scene_designs.h"
#include "fold/scene/closure_erection.h"
#include "fold/scene/fold_selection.h"
#include "fold/scene/scene3d.h"
#include "testkit/gusset_tray.h"
#include "tests/ui/views/three_d_frame_fixture.h"
#include "ui/documents/qn_doc.h"
#include "ui/views/erect_mate_tools.h"

// Qt's keywords come last: the engine's headers use their names.
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <QString>

namespace {

struct ErectCommandTest : three_d_frame::ThreeDFrameTest {
  void SetUp() override { openFrame("erect", 1000, 760); }
  void TearDown() override { closeFrame(); }
  void shot(views::C3DView* view, const char* name) {
    const char* folderName = std::getenv("ZOREZA_SHOT_DIR");
    if (folderName == nullptr) return;
    // The 3D view's window in front, as the user works in it.
    if (CFrameWnd* child = view->GetParentFrame()) child->ActivateFrame(SW_SHOW);
    view->Invalidate();
    view->UpdateWindow();
    for (int i = 0; i < 5; ++i) pal_test::pump();
    // The screen as the user sees it (the 3D view draws through OpenGL).
    QGuiApplication::primaryScreen()->grabWindow(0).toImage().save(
        QString::fromStdString(std::string(folderName) + "/" + name + ".png"));
  }
};

bool isBottomEdge(const fold::Fold* f) {
  const auto on = [](float v, float a) { return std::fabs(v - a) < 0.01f; };
  const bool horizontal = on(f->start.y, f->end.y) && (on(f->start.y, 0) || on(f->start.y, 60)) &&
                          f->middle.x > 0 && f->middle.x < 100;
  const bool vertical = on(f->start.x, f->end.x) && (on(f->start.x, 0) || on(f->start.x, 100)) &&
                        f->middle.y > 0 && f->middle.y < 60;
  return horizontal || vertical;
}

TEST_F(ErectCommandTest, TheErectCommandStandsTheSelectedTrayUp) {
  views::C3DView* view = openSampleScene();
  ASSERT_NE(view, nullptr);
  auto* doc = dynamic_cast<documents::C3DDoc*>(view->GetDocument());
  ASSERT_NE(doc, nullptr);
  auto* tray = dynamic_cast<documents::CQNDoc*>(
      documents::OpenDocument(*app, write("TRAY.XRQ", testkit::writeGussetTrayDesign())));
  pal_test::pump();
  ASSERT_NE(tray, nullptr);
  ASSERT_EQ(doc->AddDesignFromDocument(&tray->workspace, nullptr, false, true),
            documents::C3DDoc::kDesignAdded);
  fold::Scene3D* scene = fold::sceneOf(view->GetWorkspace());
  fold::SceneDesign* design = scene->designs;
  while (design->nextDesign) design = design->nextDesign;
  ASSERT_EQ(design->foldCount, 16);
  fold::releaseSelectionEntries(&scene->selectedDesigns);
  scene->selectedDesigns = fold::newSelectionEntry();
  scene->selectedDesigns->design = design;
  view->Invalidate();
  shot(view, "erect_before");
  for (const fold::Fold* f = design->folds; f; f = f->nextFold)
    EXPECT_NEAR(f->angle, fold::kFlatFoldAngle, 1e-4);

  view->SendMessage(WM_COMMAND, static_cast<WPARAM>(views::k3DErectAutobtmToolId), 0);
  pal_test::pump();
  view->Invalidate();
  shot(view, "erect_after");
  int walls = 0;
  for (const fold::Fold* f = design->folds; f; f = f->nextFold)
    if (isBottomEdge(f)) {
      ++walls;
      EXPECT_NEAR(std::fabs(f->angle), 1.5707964f, 1e-3) << f->middle.x << " " << f->middle.y;
    }
  EXPECT_EQ(walls, 4);
}

}  // namespace
