// The 3D view's scene commands on the sample folded carton: files brought
// into the scene (the Add design command and files dropped on the view),
// the Change Base Face dialog, the clipboard's copied workspace and the
// natural light. The carton's panels 1 (0..60 x 40..120), 2 (the flap,
// 60..100), 3 (100..160, the base face) and 4 (160..200) lie flat in its
// design section.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/frame3d.h"
#include "engine/base/item.h"
#include "engine/context/scene_operations.h"
#include "engine/context/scene_pictures.h"
#include "engine/context/workspace.h"
#include "engine/dispatch/dispatcher.h"
#include "engine/dispatch/statement_runner.h"
#include "engine/sections/boxes.h"
#include "engine/session/engine_globals.h"
#include "fold/extents/scene_extents.h"
#include "fold/model/face.h"
#include "fold/model/scene3d.h"
#include "fold/model/scene_design.h"
#include "fold/model/scene_designs.h"
#include "fold/scene/design_selection.h"
#include "fold/scene/scene_services.h"
#include "frontend/base_face_entries.h"
#include "frontend/hint_entries.h"
#include "frontend/scene_entries.h"
#include "frontend/scene_view_entries.h"
#include "frontend/view_mode_entries.h"
#include "pal/qt_test/app_fixture.h"
#include "pal/qt_test/modal_script.h"
#include "pal/qt_wnd/resource_table.h"
#include "pal/registry.h"
#include "pal/resources/lingpak_loader.h"
#include "pal/resources/resource_chain.h"
#include "render/drawing/scene_drawing.h"
#include "render/textures/textures.h"
#include "testkit/design_writer.h"
#include "testkit/expect_geometry.h"
#include "testkit/sample_designs.h"
#include "testkit/scratch_folder.h"
#include "tests/ui/views/three_d_frame_fixture.h"
#include "ui/app/main_frame.h"
#include "ui/controls/child_frame.h"
#include "ui/documents/doc_app.h"
#include "ui/documents/document_open.h"
#include "ui/documents/three_d_doc.h"
#include "ui/views/base_face_dialog.h"
#include "ui/views/des_view.h"
#include "ui/views/render_quality_dlg.h"
#include "ui/views/three_d_view.h"

// Qt last: its keyword macros would reach the engine headers.
#include <QByteArray>
#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

namespace {
namespace scene_commands_test {

// Drives the 3D view's commands against a live frame and reads the results back from the engine
// workspace, the dialogs and the document. The fixture tests open the sample scene first, then
// call the view directly or send a command id through the frame, as a menu would. Where a test
// clears the document's modified flag beforehand, a flag found set later can only come from the
// command under test. Modal prompts are answered by a script installed before the command is sent,
// because the call returns only once the prompt has closed. The plain tests check pure tables and
// mappings and need no frame.
struct AddDesignTest : three_d_frame::ThreeDFrameTest {
  void SetUp() override {
    // The base fixture comes up before the frame is opened on it, and TearDown undoes the two in
    // the opposite order.
    ThreeDFrameTest::SetUp();
    openFrame("zrz-add-");
  }
  void TearDown() override {
    closeFrame();
    ThreeDFrameTest::TearDown();
  }
  views::C3DView* openScene() { return openSampleScene(); }
  static int designCount(views::C3DView* view) { return engine::engineSceneDesignCount(view->GetWorkspace()); }
  static fold::SceneDesign* firstDesign(views::C3DView* view) {
    // Head of the scene's linked list; further designs are reached through nextDesign. The scene
    // pointer is used unchecked, so call this only once the view is known to have opened.
    return fold::sceneOf(view->GetWorkspace())->designs;
  }
};

TEST(AddDesignPrompt, ListsItsFileTypesInOrder) {
  // Comparing whole vectors makes order and length count too, so a file type added, dropped or
  // moved must be changed here as well.
  const std::vector<int> expected{15, 11, 16, 31, 39, 40, 41, 42, 43, 44, 46, 63,
                                  64, 65, 66, 67, 68, 14, 2,  36, 3,  59, 61, 79, 80};
  EXPECT_EQ(views::AddDesignFileTypes(), expected);
}

TEST_F(AddDesignTest, AFoldedSceneJoinsTheSceneBesideItsDesigns) {
  views::C3DView* view = openScene();
  ASSERT_NE(view, nullptr);
  ASSERT_EQ(designCount(view), 1);
  view->GetDocument()->SetModifiedFlag(FALSE);
  const std::string second = write("SECOND.X3Q", testkit::writeSampleFoldedCarton());
  EXPECT_TRUE(view->AddDesignFile(second));
  // Work the command left in the message queue has to run before designs and documents are
  // counted.
  pal_test::pump();
  EXPECT_EQ(designCount(view), 2);
  EXPECT_TRUE(view->GetDocument()->IsModified());
  // The temporary document is gone: only the scene's own 3D document is open.
  EXPECT_EQ(app->GetDocTemplate(0)->documents().size() + app->GetDocTemplate(1)->documents().size() +
                app->GetDocTemplate(2)->documents().size(),
            1u);
  // The new design stands beside the first one: their boxes (every face's,
  // through the faces' and designs' frames) do not overlap.
  fold::SceneDesign* first = firstDesign(view);
  // Has to be an assert: boxOf dereferences this second design without a check, so a failed add
  // must end the test here.
  ASSERT_NE(first->nextDesign, nullptr);
  // Joins the boxes of all faces into one. This relies on a default Box3D being empty: if it began
  // as a zero box, both unions would contain the origin and would overlap wherever the designs
  // stood.
  const auto boxOf = [](const fold::SceneDesign* design) {
    engine::Box3D all;
    for (const fold::Face* f = design->faces; f; f = f->nextFace) {
      engine::Box3D one;
      fold::faceBox3D(design, f, &one);
      all.min = {std::min(all.min.x, one.min.x), std::min(all.min.y, one.min.y), std::min(all.min.z, one.min.z)};
      all.max = {std::max(all.max.x, one.max.x), std::max(all.max.y, one.max.y), std::max(all.max.z, one.max.z)};
    }
    return all;
  };
  const engine::Box3D a = boxOf(first), b = boxOf(first->nextDesign);
  // Two boxes are apart as soon as one axis separates them. The comparisons are strict, so boxes
  // that merely touch count as overlapping.
  const bool apart = a.max.x < b.min.x || b.max.x < a.min.x || a.max.y < b.min.y || b.max.y < a.min.y ||
                     a.max.z < b.min.z || b.max.z < a.min.z;
  EXPECT_TRUE(apart) << a.min.x << ".." << a.max.x << " / " << b.min.x << ".." << b.max.x;
}

// AddDesignFile answers TRUE for these files as well, so its result does not tell whether a design
// was added. The design count and the modified flag do.
TEST_F(AddDesignTest, FlatDesignsAndForeignModelsLeaveTheSceneAlone) {
  views::C3DView* view = openScene();
  ASSERT_NE(view, nullptr);
  view->GetDocument()->SetModifiedFlag(FALSE);
  const std::string flat = write("FLAT.XRQ", testkit::writeSampleCarton());
  // Just the word that begins a text STL file, with no facets after it.
  const std::string model = write("PART.STL", {'s', 'o', 'l', 'i', 'd'});
  for (const std::string& path : {flat, model}) {
    EXPECT_TRUE(view->AddDesignFile(path)) << path;
    pal_test::pump();
    EXPECT_EQ(designCount(view), 1) << path;
  }
  EXPECT_FALSE(view->GetDocument()->IsModified());
  // Nothing opened while handling the flat design may stay behind as a document of its own.
  EXPECT_EQ(app->GetDocTemplate(1)->documents().size(), 0u);
}

TEST_F(AddDesignTest, DroppedFilesAreAddedInOrder) {
  views::C3DView* view = openScene();
  ASSERT_NE(view, nullptr);
  // A data object that carries no files is refused, so the drop is reported as not handled.
  COleDataObject nothing;
  EXPECT_FALSE(view->OnDropFiles(&nothing));
  COleDataObject two({write("A.X3Q", testkit::writeSampleFoldedCarton()), write("B.X3Q", testkit::writeSampleFoldedCarton())});
  EXPECT_TRUE(view->OnDropFiles(&two));
  pal_test::pump();
  // The sample's own design plus one from each of the two dropped files makes 3.
  EXPECT_EQ(designCount(view), 3);
}

TEST_F(AddDesignTest, BaseFaceEntriesFindTheFlatFaces) {
  views::C3DView* view = openScene();
  ASSERT_NE(view, nullptr);
  engine::EngineContext* workspace = view->GetWorkspace();
  fold::SceneDesign* design = firstDesign(view);
  fold::SceneDesign* selected = nullptr;
  // The result tells whether a design is selected, 0 or 1; the design itself comes back through
  // the pointer.
  EXPECT_EQ(engine::engineSelectedDesign(workspace, &selected), 0);
  fold::setDesignSelection(workspace, design);
  EXPECT_EQ(engine::engineSelectedDesign(workspace, &selected), 1);
  EXPECT_EQ(selected, design);
  int32_t count = 0;
  // getNthFace counts from 1, so this is the panel at 100..160.
  EXPECT_EQ(engine::engineDefaultBaseFace(design, &count), fold::getNthFace(design->faces, 3));
  EXPECT_EQ(count, 1);
  // The last two points miss on purpose. At (30, 20) x is within panel 1 but y is below its lower
  // edge at 40, while (80, 20) still hits the flap, which reaches further down. At (250, 80) the
  // point is right of the last panel, which ends at 200.
  const struct {
    float x, y;
    int face;  // 0: none
  } picks[] = {{30, 80, 1}, {80, 20, 2}, {130, 80, 3}, {180, 80, 4}, {30, 20, 0}, {250, 80, 0}};
  for (const auto& p : picks)
    EXPECT_EQ(engine::enginePickBaseFace(workspace, nullptr, design, {p.x, p.y}),
              p.face ? fold::getNthFace(design->faces, p.face) : nullptr)
        << p.x << ", " << p.y;
  // The outline is a copy of the face's own items, round panel 1.
  engine::Item* outline = engine::engineBaseFaceOutline(nullptr, design, fold::getNthFace(design->faces, 1));
  ASSERT_NE(outline, nullptr);
  EXPECT_NE(outline, fold::getNthFace(design->faces, 1)->outline);
  // The limits start inverted, minimum above maximum, which stands for an empty box. Starting from
  // zeros could leave ymin at 0 instead of the panel's 40.
  engine::BoundingBox box{1, -1, 1, -1};
  engine::itemListBox(outline, &box);
  EXPECT_NEAR(box.xmin, 0.0f, engine::kPointTolerance);
  EXPECT_NEAR(box.xmax, 60.0f, engine::kPointTolerance);
  EXPECT_NEAR(box.ymin, 40.0f, engine::kPointTolerance);
  EXPECT_NEAR(box.ymax, 120.0f, engine::kPointTolerance);
  // The copy belongs to the caller and must be freed here; the face keeps its own outline.
  engine::engineFreeItemList(&outline);
}

TEST_F(AddDesignTest, TheBaseFaceDialogPicksAFaceAndOkKeepsIt) {
  views::C3DView* view = openScene();
  ASSERT_NE(view, nullptr);
  fold::SceneDesign* design = firstDesign(view);
  fold::Face* panel1 = fold::getNthFace(design->faces, 1);
  // Nothing selected: the command is disabled and does nothing.
  CCmdUI state;
  // The same CCmdUI serves both queries, before and after the selection, so the enabled state is
  // read straight after each DoUpdate.
  state.m_nID = views::kChangeBaseFaceCommand;
  (void)state.DoUpdate(frame, TRUE);
  EXPECT_FALSE(state.enabled);
  fold::setDesignSelection(view->GetWorkspace(), design);
  (void)state.DoUpdate(frame, TRUE);
  // With TRUE, DoUpdate disables a command that has no handler, so an enabled state also shows
  // that the command is routed from the frame to one.
  EXPECT_TRUE(state.enabled);
  view->GetDocument()->SetModifiedFlag(FALSE);
  // Filled in by the callback while the dialog is up and checked after it has closed. With these
  // start values the checks fail if the callback never ran.
  bool okAtFirst = false, okAfterPick = false;
  fold::Face* picked = nullptr;
  {
    pal_test::ModalScript script;
    script.expectDialog(views::CSetBaseFaceDlg::IDD, [&](CDialog& dialog) -> INT_PTR {
      // Casting to a reference throws if some other dialog turns up, so the lines below can rely
      // on the type.
      auto& box = dynamic_cast<views::CSetBaseFaceDlg&>(dialog);
      okAtFirst = dialog.GetDlgItem(IDOK)->IsWindowEnabled() != FALSE;
      // The picture marks the base face the design has.
      EXPECT_NE(box.Picture().GetItems(1), nullptr);
      // A click in the middle of panel 1, carried from design to dialog
      // pixels through the picture's fit.
      box.Picture().RecalcLayout();
      // The fit must be up to date before it converts a point, hence the layout call just above.
      // The result is in the picture's own client pixels, but the click is handed to the dialog,
      // so the point then goes through screen coordinates into the dialog's client area.
      const CCoord pixel = box.Picture().DesignToDevice(CCoord(30, 80));
      POINT p{static_cast<LONG>(pixel.x), static_cast<LONG>(pixel.y)};
      box.Picture().ClientToScreen(&p);
      dialog.ScreenToClient(&p);
      box.OnLButtonUp(0, CPoint(p.x, p.y));
      picked = box.BaseFace();
      okAfterPick = dialog.GetDlgItem(IDOK)->IsWindowEnabled() != FALSE;
      // The pick is only held in the dialog until OnOK; the design's base face is checked after
      // the command returns.
      dialog.OnOK();
      return IDOK;
    });
    ASSERT_TRUE(frame->OnCmdMsg(views::kChangeBaseFaceCommand, CN_COMMAND, nullptr, nullptr));
    // Nothing pending means that the dialog really appeared and used up its script.
    EXPECT_EQ(script.pending(), 0u);
  }
  EXPECT_TRUE(okAtFirst);
  EXPECT_TRUE(okAfterPick);
  EXPECT_EQ(picked, panel1);
  EXPECT_EQ(design->baseFace, panel1);
  EXPECT_TRUE(view->GetDocument()->IsModified());
}

TEST_F(AddDesignTest, AWorkspaceCanBePastedOnlyWhileTheClipboardHoldsOne) {
  views::C3DView* view = openScene();
  ASSERT_NE(view, nullptr);
  QGuiApplication::clipboard()->setText("plain text");
  EXPECT_FALSE(view->CanPasteWorkspace());
  auto* data = new QMimeData;
  // The payload is no real scene: the registered format alone makes the answer yes. The clipboard
  // takes ownership of the QMimeData, so it is not deleted here.
  data->setData("application/x-zoreza-format;name=Trevalnix 3D Workspace", QByteArray("scene"));
  QGuiApplication::clipboard()->setMimeData(data);
  EXPECT_TRUE(view->CanPasteWorkspace());
  // Held open by another window, the clipboard answers no.
  ASSERT_TRUE(pal::OpenClipboard(frame->GetSafeHwnd()));
  EXPECT_FALSE(view->CanPasteWorkspace());
  // Must be closed again, or the checks that follow would still meet a clipboard held open.
  EXPECT_TRUE(pal::CloseClipboard());
  EXPECT_TRUE(view->CanPasteWorkspace());
  QGuiApplication::clipboard()->clear();
  EXPECT_FALSE(view->CanPasteWorkspace());
}

TEST_F(AddDesignTest, NaturalLightTakesTheChosenAmbientColourOnlyOnOk) {
  views::C3DView* view = openScene();
  ASSERT_NE(view, nullptr);
  engine::EngineContext* workspace = view->GetWorkspace();
  // Index -1 addresses the ambient light. The value is a COLORREF, 0x00BBGGRR, so this one has red
  // 0x80, green 0x60 and blue 0x40.
  engine::engineSetLightColour(workspace, -1, 0x00406080);
  view->GetDocument()->SetModifiedFlag(FALSE);
  // Cancel has to come first: it leaves colour and flag untouched, so the OK round starts from the
  // same state. The other way round, the second prompt would open with 0x00102030.
  for (const INT_PTR answer : {IDCANCEL, IDOK}) {
    pal_test::ModalScript script;
    script.expectColorDialog([&](CColorDialog& prompt) -> INT_PTR {
      EXPECT_EQ(prompt.GetColor(), 0x00406080u);  // starts from the ambient colour
      EXPECT_EQ(prompt.m_cc.Flags, CC_RGBINIT | CC_FULLOPEN);
      // Set in both rounds, so that Cancel has a changed colour to discard.
      prompt.SetColor(0x00102030);
      return answer;
    });
    ASSERT_TRUE(frame->OnCmdMsg(views::kNaturalLightCommand, CN_COMMAND, nullptr, nullptr));
    EXPECT_EQ(engine::engineGetLightColour(workspace, -1), answer == IDOK ? 0x00102030u : 0x00406080u);
    EXPECT_EQ(view->GetDocument()->IsModified() != FALSE, answer == IDOK);
  }
}

TEST(RenderQuality, PositionsAndTheHardwareLimit) {
  // The position does not follow the texture level alone. Level 1 gives 0 without samples but 4
  // with 16, level 2 gives 2 with 4 samples but 3 with 8, and a texture level of 7 with one sample
  // still gives only 1.
  const struct {
    int texture, samples, position;
  } positions[] = {{2, 4, 2}, {3, 0, 3}, {1, 16, 4}, {3, 2, 3}, {2, 8, 3}, {4, 0, 4}, {1, 0, 0}, {7, 1, 1}};
  for (const auto& c : positions)
    EXPECT_EQ(views::QualityPosition(c.texture, c.samples), c.position) << c.texture << " " << c.samples;
  // Each step gives its own position back.
  for (int level = 0; level <= 4; ++level) {
    const views::QualityLevel step = views::QualityLevelOf(level);
    EXPECT_EQ(views::QualityPosition(step.textureLevel, step.sampleCount), level);
  }
  // Either capability can carry the limit by itself: texture level 4 without samples allows step
  // 4, and 8 samples with texture level 1 allow step 3.
  EXPECT_EQ(views::HighestQualityLevel(2, 4), 2);
  EXPECT_EQ(views::HighestQualityLevel(1, 0), 0);
  EXPECT_EQ(views::HighestQualityLevel(4, 0), 4);
  EXPECT_EQ(views::HighestQualityLevel(1, 8), 3);
}

TEST_F(AddDesignTest, TheQualityPopupStaysWithinTheHardwareAndAppliesOnRelease) {
  views::C3DView* view = openScene();
  ASSERT_NE(view, nullptr);
  auto* document = dynamic_cast<documents::C3DDoc*>(view->GetDocument());
  views::C3DSliderDlg popup(view);
  ASSERT_NE(popup.GetSafeHwnd(), nullptr);
  EXPECT_FALSE(popup.IsWindowVisible());
  // The first two arguments are the hardware's limits. Texture level 2 with 4 samples makes 2 the
  // highest step, which is why the track bar's marked range is 0 to 2.
  popup.SetUp(2, 4, 0);
  int low = -1, high = -1;
  popup.TrackBar().GetSelection(low, high);
  EXPECT_EQ(low, 0);
  EXPECT_EQ(high, 2);
  EXPECT_TRUE(popup.GetDlgItem(views::C3DSliderDlg::kHardwareNote)->IsWindowVisible() ||
              !popup.IsWindowVisible());
  // Dragged to the top it snaps back to the highest step the hardware has.
  popup.TrackBar().userMoveTo(4);
  EXPECT_EQ(popup.TrackBar().GetPos(), 2);
  // Step 2 is applied as texture level 2 with 4 samples, while the document stores the step
  // itself.
  EXPECT_EQ(engine::engineGetTextureLevel(view->GetWorkspace()), 2);
  EXPECT_EQ(engine::engineGetSampleCount(view->GetWorkspace()), 4);
  EXPECT_EQ(document->renderQualityLevel, 2);
  EXPECT_TRUE(document->IsModified());
  popup.TrackBar().userMoveTo(0);
  // Step 0 still means texture level 1, now without samples.
  EXPECT_EQ(engine::engineGetTextureLevel(view->GetWorkspace()), 1);
  EXPECT_EQ(engine::engineGetSampleCount(view->GetWorkspace()), 0);
}

// Activating a 3D view shows its quality level on the main frame's button.
TEST_F(AddDesignTest, ActivatingTheViewShowsItsQualityLevelOnTheButton) {
  views::C3DView* view = openScene();
  ASSERT_NE(view, nullptr);
  auto* document = dynamic_cast<documents::C3DDoc*>(view->GetDocument());
  ASSERT_NE(document, nullptr);
  // Hides the fixture's member of the same name for the rest of this test.
  CMainFrame* frame = views::CQNView::GetMainFrame(view);
  ASSERT_NE(frame, nullptr);
  CTrevalnixToolBar* viewMode = frame->FindToolbar(kViewModeToolbarId);
  ASSERT_NE(viewMode, nullptr);
  // Button pictures are addressed by index, not by command id; a negative index means that the bar
  // lacks the button.
  const int quality = viewMode->CommandToIndex(kRenderQualityCommand);
  ASSERT_GE(quality, 0);
  // Two different levels, so that a button stuck on one picture fails in one of the rounds.
  for (int level : {3, 1}) {
    document->renderQualityLevel = static_cast<int16_t>(level);
    view->OnActivateView(TRUE, view, nullptr);
    // The pictures of the levels follow one another from the offset on, so level 3 is shown by
    // picture offset + 3.
    EXPECT_EQ(viewMode->GetButtonImage(quality), viewMode->GetExtraImagesOffset() + level);
  }
}

}  // namespace scene_commands_test
}  // namespace
