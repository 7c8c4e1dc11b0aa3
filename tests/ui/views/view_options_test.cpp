// The 3D view's View Options dialog and its view-mode panel on the sample
// folded carton: what the panel shows of the scene, the rules that keep its
// controls consistent, and what OK, Apply and Cancel write back. Also the
// scene list command, which shows and hides the main frame's parts bar, Save
// Copy, and the perspective tool with its slider.
#include <cctype>
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/context/scene_operations.h"
#include "engine/context/scene_pictures.h"
#include "engine/dispatch/dispatcher.h"
#include "engine/dispatch/statement_runner.h"
#include "fold/model/scene_designs.h"
#include "fold/scene/scene_services.h"
#include "engine/variables/variable_access.h"
#include "frontend/guarded_3d_entries.h"
#include "frontend/scene_view_entries.h"
#include "frontend/view_mode_entries.h"
#include "frontend/view_options_entries.h"
#include "pal/qt_test/app_fixture.h"
#include "tests/ui/views/three_d_frame_fixture.h"
#include "pal/qt_test/modal_script.h"
#include "pal/qt_wnd/resource_table.h"
#include "pal/qt_wnd/system_colors.h"
#include "pal/registry.h"
#include "pal/resources/lingpak_loader.h"
#include "pal/resources/resource_chain.h"
#include "platform/status_word.h"
#include "render/drawing/scene_drawing.h"
#include "render/textures/textures.h"
#include "testkit/design_writer.h"
#include "testkit/sample_designs.h"
#include "testkit/scratch_folder.h"
#include "ui/app/main_frame.h"
#include "ui/controls/child_frame.h"
#include "ui/documents/doc_app.h"
#include "ui/documents/document_open.h"
#include "ui/documents/three_d_doc.h"
#include "ui/views/des_view.h"
#include "ui/views/camera_depth_tool.h"
#include "ui/views/three_d_view.h"
#include "ui/views/view_mode_panel.h"
#include "ui/views/view_options_dlg.h"

namespace {
namespace view_options_test {

using views::C3DViewModeCtrl;

// Checks the view-mode panel from the outside: two table tests cover its pure helper functions,
// and the rest drive the real dialog over an opened sample scene. The fixture opens a frame and
// keeps the view and its workspace, which the tests share with the engine calls. A typical test
// first sets the scene through engine setters, then runs the dialog with a lambda that operates
// the panel, and afterwards reads the engine getters. The dialog is modal, so its script has to be
// in place before the command is sent. The perspective tests reuse that fixture but work on the
// tool and its slider, without the dialog.
TEST(ViewModePanelText, LongBackgroundNamesKeepTheirLongestTailThatFits) {
  struct Case {
    std::string name, shown;
  };
  // A long name is cut only at a separator, either slash. The path starting with /home has 37
  // characters and shorter tails of 32, 27, 18 and 10; the one with 18 is the longest that fits,
  // and three dots go before it. Without any separator there is nowhere to cut, so the name stays
  // whole however long it is.
  const std::vector<Case> cases{
      {"", ""},
      {"C:\\art\\cover_front.png", "C:\\art\\cover_front.png"},  // 23 characters: whole
      // 40 characters; the tails from the backslashes have 38, 29, 16 and 12.
      {"D:\\artworks\\carton_sprin\\box\\lidface.png", "...\\box\\lidface.png"},
      // No tail short enough: the last one.
      {"C:\\projects\\a_very_long_picture_name_too.png", "...\\a_very_long_picture_name_too.png"},
      {"/home/user/pictures/cartons/front.png", ".../cartons/front.png"},
      {"a_name_without_any_separator_at_all.png", "a_name_without_any_separator_at_all.png"},
  };
  for (const Case& c : cases) EXPECT_EQ(views::ShortBackgroundName(c.name), c.shown) << c.name;
}

TEST(ViewModePanelText, TheHighestSliderPositionIsTheLargerOfTheTwoCaps) {
  struct Case {
    int useful, samples, highest;
  };
  // Useful levels cap the slider at their own number, except that a single level gives 0. Sample
  // counts 2, 4, 8 and 16 cap it at 1, 2, 3 and 4. For 2 levels and 8 samples the caps are 2 and
  // 3, so the answer is 3.
  for (const Case& c : std::vector<Case>{{0, 0, 0},
                                         {1, 0, 0},
                                         {2, 0, 2},
                                         {3, 0, 3},
                                         {4, 0, 4},
                                         {1, 2, 1},
                                         {1, 4, 2},
                                         {1, 8, 3},
                                         {1, 16, 4},
                                         {2, 8, 3}})
    EXPECT_EQ(views::HighestQualityPosition(c.useful, c.samples), c.highest) << c.useful << " " << c.samples;
}

// Opens the sample scene before each test and closes the frame before the base class cleans up.
// The view and workspace pointers are borrowed and must not be used after closeFrame.
struct ViewOptionsTest : three_d_frame::ThreeDFrameTest {
  void SetUp() override {
    ThreeDFrameTest::SetUp();
    openFrame("zrz-vopt-");
    view = openSampleScene();
    // A fatal failure here leaves SetUp at once, so GetWorkspace is not called on a null view.
    ASSERT_NE(view, nullptr);
    workspace = view->GetWorkspace();
  }
  void TearDown() override {
    closeFrame();
    ThreeDFrameTest::TearDown();
  }
  // Returns the whole display record. Tests change single fields of this copy and hand it back
  // through setRecord, so the fields they do not mention keep their scene values.
  engine::View3DDisplayRecord record() {
    engine::View3DDisplayRecord r;
    EXPECT_TRUE(engine::engineGet3DViewSettings(workspace, view->GetPlotContext(), &r));
    return r;
  }
  void setRecord(const engine::View3DDisplayRecord& r) {
    engine::engineSet3DViewSettings(workspace, view->GetPlotContext(), r, 1);
  }
  // Runs View Options; the answer sees the dialog as the user does.
  void runDialog(const std::function<INT_PTR(views::CViewOptionsDlg&)>& answer) {
    // The script must exist before the command is sent, because the command opens a modal dialog
    // and comes back only when the answer has closed it. Checks placed after runDialog therefore
    // see the final scene state.
    pal_test::ModalScript script;
    script.expectDialog(views::CViewOptionsDlg::IDD, [&](CDialog& dialog) {
      // On the screen, as the user sees it.
      dialog.ShowWindow(SW_SHOW);
      // The cast is to a reference, so a dialog of another class throws std::bad_cast instead of
      // passing on a null pointer.
      return answer(dynamic_cast<views::CViewOptionsDlg&>(dialog));
    });
    // An ASSERT in a helper leaves only the helper. The calling test goes on after a failure here.
    ASSERT_TRUE(frame->OnCmdMsg(views::kViewOptionsCommand, CN_COMMAND, nullptr, nullptr));
    // A count of 0 proves that the dialog really opened and the answer ran; otherwise the
    // expectations inside the lambda would have been skipped silently.
    EXPECT_EQ(script.pending(), 0u);
  }
  static bool isChecked(CWnd& panel, UINT id) {
    return panel.IsDlgButtonChecked(static_cast<int>(id)) == BST_CHECKED;
  }
  // A missing control counts as disabled, just as isShown counts it as hidden.
  static bool isEnabled(CWnd& panel, UINT id) {
    CWnd* control = panel.GetDlgItem(id);
    return control != nullptr && control->IsWindowEnabled() != FALSE;
  }
  // Window visibility also depends on the parents, which is why runDialog shows the dialog before
  // the answer looks at it.
  static bool isShown(CWnd& panel, UINT id) {
    CWnd* control = panel.GetDlgItem(id);
    return control != nullptr && control->IsWindowVisible() != FALSE;
  }
  // Presses the button as a user would, so the panel's own rules react to it. CheckDlgButton, used
  // elsewhere, only sets the mark. The id must name an existing button.
  static void click(CWnd& panel, UINT id) { dynamic_cast<CButton*>(panel.GetDlgItem(id))->click(); }

  views::C3DView* view = nullptr;
  engine::EngineContext* workspace = nullptr;
};

TEST_F(ViewOptionsTest, AWireframeSceneInTheWindowColourOpensAsItIsAndOkWritesItBack) {
  engine::View3DDisplayRecord r = record();
  r.displayMode = 1;
  // The window colour is what makes the panel tick its Windows colour box. With that box ticked,
  // the red edit is disabled.
  r.backgroundColour = pal::GetSysColor(pal::COLOR_WINDOW);
  r.perspective = 0;
  setRecord(r);
  // Cleared after the scene was prepared, so that the modified flag checked at the end can only
  // come from the dialog.
  view->GetDocument()->SetModifiedFlag(FALSE);
  bool wireframe = false, windowsColour = false, redEnabled = true;
  std::string caption;
  int result = 0;
  runDialog([&](views::CViewOptionsDlg& dialog) -> INT_PTR {
    C3DViewModeCtrl& panel = dialog.Panel();
    caption = dialog.GetWindowText();
    // Scene mode 1 belongs to the last of five radios, and 2426 + 4 = 2430. The first radio is
    // checked as well, because two marked radios would be wrong.
    wireframe = isChecked(panel, 2430) && !isChecked(panel, 2426);
    windowsColour = isChecked(panel, C3DViewModeCtrl::kWindowsColour);
    redEnabled = isEnabled(panel, C3DViewModeCtrl::kRed);
    // The buttons stand under the panel, OK, Cancel and Apply from the left.
    RECT panelRect{}, ok{}, cancel{}, apply{};
    panel.GetWindowRect(&panelRect);
    dialog.GetDlgItem(IDOK)->GetWindowRect(&ok);
    dialog.GetDlgItem(IDCANCEL)->GetWindowRect(&cancel);
    dialog.GetDlgItem(views::CViewOptionsDlg::kApply)->GetWindowRect(&apply);
    // The layout is checked from right to left: Apply ends flush with the panel and starts 10
    // pixels below it, and Cancel and OK follow with gaps of 4 pixels.
    EXPECT_EQ(apply.right, panelRect.right);
    EXPECT_EQ(apply.top, panelRect.bottom + 10);
    EXPECT_EQ(cancel.right + 4, apply.left);
    EXPECT_EQ(ok.right + 4, cancel.left);
    // SendMessage returns after the command has been handled, so result and ended can be read
    // right away.
    dialog.SendMessage(WM_COMMAND, IDOK);
    result = dialog.result();
    // If OK did not end the dialog, Cancel is returned so that the modal run still finishes and
    // the result check reports the failure.
    return dialog.ended() ? dialog.result() : IDCANCEL;
  });
  EXPECT_EQ(caption, "View mode");
  EXPECT_TRUE(wireframe);
  EXPECT_TRUE(windowsColour);
  EXPECT_FALSE(redEnabled);
  EXPECT_EQ(result, IDOK);
  const engine::View3DDisplayRecord after = record();
  EXPECT_EQ(after.displayMode, 1);
  EXPECT_EQ(after.backgroundColour, pal::GetSysColor(pal::COLOR_WINDOW));
  EXPECT_TRUE(view->GetDocument()->IsModified());
}

TEST_F(ViewOptionsTest, EveryDrawingModeRadioStandsForItsSceneMode) {
  // Radio 0..4 are solid, solid with edges, lighter with edges, hidden
  // lines removed and wireframe: scene modes 0, 2, 3, 4, 1.
  const int modes[5] = {0, 2, 3, 4, 1};
  for (int radio = 0; radio < 5; ++radio) {
    runDialog([&](views::CViewOptionsDlg& dialog) -> INT_PTR {
      C3DViewModeCtrl& panel = dialog.Panel();
      // All five marks are set by hand, because CheckDlgButton does not clear the other radios of
      // a group.
      for (int i = 0; i < 5; ++i)
        panel.CheckDlgButton(C3DViewModeCtrl::kDrawingModeFirst + i,
                             i == radio ? BST_CHECKED : BST_UNCHECKED);
      // Applying and then cancelling shows that the mode reaches the scene through ApplySettings
      // and not through the closing of the dialog.
      EXPECT_TRUE(dialog.ApplySettings());
      return IDCANCEL;
    });
    EXPECT_EQ(record().displayMode, modes[radio]) << radio;
  }
}

TEST_F(ViewOptionsTest, CancelAfterApplyKeepsWhatApplyWrote) {
  // The box and the axes start switched off, so one click on each would turn it on. Only the box
  // click is followed by Apply, which lets the two results differ.
  engine::engineSetBoundingBox(workspace, 0);
  engine::View3DDisplayRecord r = record();
  r.axes = 0;
  // In 0x00102030 blue is 0x10 = 16, green 0x20 = 32 and red 0x30 = 48.
  r.backgroundColour = 0x00102030;
  setRecord(r);
  runDialog([&](views::CViewOptionsDlg& dialog) -> INT_PTR {
    C3DViewModeCtrl& panel = dialog.Panel();
    // The colour edits show the scene's background colour 0x00BBGGRR.
    EXPECT_EQ(panel.GetDlgItemText(C3DViewModeCtrl::kRed), "48");
    EXPECT_EQ(panel.GetDlgItemText(C3DViewModeCtrl::kBlue), "16");
    click(panel, C3DViewModeCtrl::kBoundingBox);
    dialog.SendMessage(WM_COMMAND, views::CViewOptionsDlg::kApply);
    // Apply writes the settings but must leave the dialog running, or the click that follows would
    // have no panel to act on.
    EXPECT_FALSE(dialog.ended());
    click(panel, C3DViewModeCtrl::kAxes);  // not applied
    dialog.SendMessage(WM_COMMAND, IDCANCEL);
    return dialog.result();
  });
  EXPECT_EQ(engine::engineGetBoundingBox(workspace), 1);
  // The axes click came after Apply and was dropped by Cancel, while the bounding box above stays
  // on.
  EXPECT_EQ(record().axes, 0);
  EXPECT_EQ(record().backgroundColour, 0x00102030u);
}

TEST_F(ViewOptionsTest, AShadowValueOutOfRangeKeepsTheDialogOpenAndWritesNothing) {
  engine::View3DDisplayRecord r = record();
  r.displayMode = 0;
  setRecord(r);
  engine::engineSetFloorShadow(workspace, 1, 40.0f, 80.0f);
  // The script is built here and not through runDialog, because a message box has to be expected
  // besides the dialog.
  pal_test::ModalScript script;
  bool ended = true;
  script.expectDialog(views::CViewOptionsDlg::IDD, [&](CDialog& dialog) -> INT_PTR {
    auto& options = dynamic_cast<views::CViewOptionsDlg&>(dialog);
    C3DViewModeCtrl& panel = options.Panel();
    EXPECT_EQ(panel.GetDlgItemText(C3DViewModeCtrl::kIntensity), "40");
    // A valid change is placed beside the bad one. If writing began before the range check, the
    // scene mode would turn to 1.
    panel.CheckDlgButton(C3DViewModeCtrl::kDrawingModeFirst, BST_UNCHECKED);
    panel.CheckDlgButton(C3DViewModeCtrl::kDrawingModeFirst + 4, BST_CHECKED);
    // Shadow values run from 0 to 100, so 150 must be refused.
    panel.SetDlgItemText(C3DViewModeCtrl::kIntensity, "150");
    dialog.SendMessage(WM_COMMAND, IDOK);
    ended = dialog.ended();
    return IDCANCEL;
  });
  // The box opens while the dialog is still handling OK, so it is registered second but before the
  // command is sent. IDOK is the answer that closes it.
  script.expectMessageBox("", IDOK);  // the range check's report
  ASSERT_TRUE(frame->OnCmdMsg(views::kViewOptionsCommand, CN_COMMAND, nullptr, nullptr));
  EXPECT_EQ(script.pending(), 0u);
  EXPECT_FALSE(ended);
  EXPECT_EQ(record().displayMode, 0);
  float intensity = 0.0f, sharpness = 0.0f;
  EXPECT_TRUE(engine::engineGetFloorShadow(workspace, &intensity, &sharpness));
  EXPECT_FLOAT_EQ(intensity, 40.0f);
}

TEST_F(ViewOptionsTest, FloorShadowsAndPerspectiveFollowEachOther) {
  engine::View3DDisplayRecord r = record();
  r.perspective = 0;
  setRecord(r);
  // Both start switched off, but the stored amounts 40 and 80 are kept and are the values the
  // spins later start from.
  engine::engineSetFloorShadow(workspace, 0, 40.0f, 80.0f);
  runDialog([&](views::CViewOptionsDlg& dialog) -> INT_PTR {
    C3DViewModeCtrl& panel = dialog.Panel();
    EXPECT_FALSE(isChecked(panel, C3DViewModeCtrl::kPerspective));
    EXPECT_FALSE(isEnabled(panel, C3DViewModeCtrl::kIntensity));
    // Floor shadows need perspective, so switching them on switches perspective on too and enables
    // the shadow controls.
    click(panel, C3DViewModeCtrl::kFloorShadows);
    EXPECT_TRUE(isChecked(panel, C3DViewModeCtrl::kPerspective));
    EXPECT_TRUE(isEnabled(panel, C3DViewModeCtrl::kIntensity));
    EXPECT_TRUE(isEnabled(panel, C3DViewModeCtrl::kSharpnessSpin));
    // The rule also works the other way: taking perspective away switches the shadows off and
    // disables their values.
    click(panel, C3DViewModeCtrl::kPerspective);
    EXPECT_FALSE(isChecked(panel, C3DViewModeCtrl::kFloorShadows));
    EXPECT_FALSE(isEnabled(panel, C3DViewModeCtrl::kIntensity));
    // The spins step the shadow values by 10 and 5 within 0..100.
    click(panel, C3DViewModeCtrl::kFloorShadows);
    // One step raises the intensity from 40 to 50. Three steps raise the sharpness from 80 to 95,
    // and a fourth brings it to 100, the top of its range.
    panel.IntensitySpin().step(1);
    panel.SharpnessSpin().step(1);
    panel.SharpnessSpin().step(1);
    panel.SharpnessSpin().step(1);
    EXPECT_EQ(panel.GetDlgItemText(C3DViewModeCtrl::kIntensity), "50");
    EXPECT_EQ(panel.GetDlgItemText(C3DViewModeCtrl::kSharpness), "95");
    panel.SharpnessSpin().step(1);
    EXPECT_EQ(panel.GetDlgItemText(C3DViewModeCtrl::kSharpness), "100");
    EXPECT_TRUE(dialog.ApplySettings());
    return IDOK;
  });
  float intensity = 0.0f, sharpness = 0.0f;
  EXPECT_TRUE(engine::engineGetFloorShadow(workspace, &intensity, &sharpness));
  EXPECT_FLOAT_EQ(intensity, 50.0f);
  EXPECT_FLOAT_EQ(sharpness, 100.0f);
  // Perspective was off at the start and nobody ticked it last; it is on because the second click
  // on the shadows brought it back.
  EXPECT_EQ(record().perspective, 1);
}

TEST_F(ViewOptionsTest, TheQualityListsAndSliderStayWithinWhatTheDisplayOffers) {
  runDialog([&](views::CViewOptionsDlg& dialog) -> INT_PTR {
    C3DViewModeCtrl& panel = dialog.Panel();
    CComboBox& samples = panel.SmoothingList();
    // The second argument, 12, is more than the 8 samples on offer. The list then selects its last
    // entry instead of leaving nothing selected.
    panel.FillSampleList(8, 12);
    EXPECT_EQ(samples.GetCount(), 5);
    EXPECT_EQ(samples.GetLBText(0), "Nincs minta");
    EXPECT_EQ(samples.GetLBText(4), "8X minta");
    EXPECT_EQ(samples.GetCurSel(), 4);
    // Two useful levels and no multisampling: the slider stops at 2.
    panel.FillResolutionList(2, 2);
    panel.FillSampleList(0, 0);
    EXPECT_EQ(panel.ResolutionList().GetCount(), 2);
    // Two levels give a cap of 2 and no samples a cap of 0, and the larger one counts.
    EXPECT_EQ(panel.HighestPosition(), 2);
    EXPECT_TRUE(isShown(panel, C3DViewModeCtrl::kHardwareNote));
    EXPECT_EQ(panel.GetDlgItemText(C3DViewModeCtrl::kHardwareNote),
              LoadResourceString(C3DViewModeCtrl::kHardwareNoteString));
    // A move to 4 is held at 2. The lists must follow the held position, which here means the
    // second resolution and no samples.
    panel.QualitySlider().userMoveTo(4);
    EXPECT_EQ(panel.QualitySlider().GetPos(), 2);
    EXPECT_EQ(panel.ResolutionList().GetLBText(panel.ResolutionList().GetCurSel()), "Közepes");
    EXPECT_EQ(samples.GetLBText(samples.GetCurSel()), "Nincs minta");
    // Choosing in the lists moves the slider: level 1 and no samples is 0.
    panel.ResolutionList().chooseEntry(0);
    EXPECT_EQ(panel.QualitySlider().GetPos(), 0);
    // The advanced switch trades the slider for the lists.
    EXPECT_FALSE(isShown(panel, C3DViewModeCtrl::kResolution));
    // Both sets of controls describe the same quality, so only one is shown at a time; the
    // hardware note goes away with the slider.
    click(panel, C3DViewModeCtrl::kAdvanced);
    EXPECT_TRUE(isShown(panel, C3DViewModeCtrl::kResolution));
    EXPECT_FALSE(isShown(panel, C3DViewModeCtrl::kQualitySlider));
    EXPECT_FALSE(isShown(panel, C3DViewModeCtrl::kHardwareNote));
    EXPECT_TRUE(dialog.ApplySettings());
    return IDOK;
  });
  auto* document = dynamic_cast<documents::C3DDoc*>(view->GetDocument());
  // The advanced switch and the slider position live in the document, while the sample count and
  // texture level live in the engine. Both places must agree: position 0 stands for no samples and
  // texture level 1.
  EXPECT_EQ(document->renderQualityAdvanced, 1);
  EXPECT_EQ(document->renderQualityLevel, 0);
  EXPECT_EQ(engine::engineGetSampleCount(workspace), 0);
  EXPECT_EQ(engine::engineGetTextureLevel(workspace), 1);
  // The next opening shows the lists again and the stored position.
  runDialog([&](views::CViewOptionsDlg& dialog) -> INT_PTR {
    C3DViewModeCtrl& panel = dialog.Panel();
    EXPECT_TRUE(isChecked(panel, C3DViewModeCtrl::kAdvanced));
    EXPECT_TRUE(isShown(panel, C3DViewModeCtrl::kResolution));
    // The slider is hidden in advanced mode but still holds the stored position, ready for
    // switching back.
    EXPECT_EQ(panel.QualitySlider().GetPos(), 0);
    return IDCANCEL;
  });
}

TEST_F(ViewOptionsTest, TheResolutionEntryIsTheTextureLevelLessOne) {
  (void)engine::engineSetTextureLevel(workspace, view->GetPlotContext(), 1);
  // The scene starts at texture level 1, which is entry 0. In the order 2, 0, 1 each round
  // therefore changes the level, to 3, 1 and 2, so an apply that did nothing would be noticed.
  for (const int entry : {2, 0, 1}) {
    runDialog([&](views::CViewOptionsDlg& dialog) -> INT_PTR {
      // The sample's plain faces gain nothing from finer textures; the
      // list offers every level all the same.
      dialog.Panel().FillResolutionList(4, 1);
      (void)dialog.Panel().ResolutionList().SetCurSel(entry);
      EXPECT_TRUE(dialog.ApplySettings());
      return IDOK;
    });
    EXPECT_EQ(engine::engineGetTextureLevel(workspace), entry + 1);
  }
}

TEST_F(ViewOptionsTest, ADocumentPictureCannotBeTheBackground) {
  runDialog([&](views::CViewOptionsDlg& dialog) -> INT_PTR {
    C3DViewModeCtrl& panel = dialog.Panel();
    // The browse button is never offered.
    EXPECT_FALSE(isShown(panel, C3DViewModeCtrl::kBrowse));
    EXPECT_FALSE(isEnabled(panel, C3DViewModeCtrl::kBrowse));
    // The mixed-case extension shows that the document type is recognised whatever the case of its
    // letters.
    panel.SetBackgroundImage(true, "/art/cover.Pdf", true);
    panel.CheckDlgButton(C3DViewModeCtrl::kFitBackground, BST_CHECKED);
    // Applying still succeeds. The unusable picture is dropped and its two boxes are cleared,
    // instead of the whole dialog being refused.
    EXPECT_TRUE(dialog.ApplySettings());
    EXPECT_FALSE(isChecked(panel, C3DViewModeCtrl::kBackgroundPicture));
    EXPECT_FALSE(isChecked(panel, C3DViewModeCtrl::kFitBackground));
    EXPECT_TRUE(isEnabled(panel, C3DViewModeCtrl::kPerspective));
    // Shown as unusable: red.
    EXPECT_EQ(panel.FileNameLabel().TextColor(), RGB(255, 0, 0));
    // The name stays readable in the label even though the picture is not used.
    EXPECT_EQ(panel.FileNameLabel().GetWindowText(), "/art/cover.Pdf");
    return IDOK;
  });
  // Neither the record nor the background mode may keep a trace of the rejected picture.
  EXPECT_EQ(record().backgroundImage, 0);
  EXPECT_EQ(engine::engineGetBackgroundMode(workspace), 0);
}

TEST_F(ViewOptionsTest, TheSwitchesWithoutRecordGoToTheirOwnEntries) {
  // Everything is set to 0 first, so a 1 found at the end must come from a click in the dialog.
  engine::engineSetSceneViewSwitches(workspace, 0, 0, 0);
  engine::engineSetShowMates(workspace, 0);
  engine::engineSetAltEdges(workspace, 0);
  engine::engineSetRotateBoundingBox(workspace, 0);
  engine::engineSetTextureFilter(workspace, 0);
  runDialog([&](views::CViewOptionsDlg& dialog) -> INT_PTR {
    C3DViewModeCtrl& panel = dialog.Panel();
    // Lights move with the view and scrolling is allowed while their
    // scene switches are off; the sample scene has no solid model.
    EXPECT_TRUE(isChecked(panel, C3DViewModeCtrl::kLightsMove));
    EXPECT_TRUE(isChecked(panel, C3DViewModeCtrl::kScrolling));
    EXPECT_TRUE(isEnabled(panel, C3DViewModeCtrl::kReduceGaps));
    // The mark is moved from the first drag radio to the second by hand, which is expected to
    // arrive as drag value 1.
    panel.CheckDlgButton(C3DViewModeCtrl::kDragModeFirst, BST_UNCHECKED);
    panel.CheckDlgButton(C3DViewModeCtrl::kDragModeFirst + 1, BST_CHECKED);
    click(panel, C3DViewModeCtrl::kLightsMove);
    click(panel, C3DViewModeCtrl::kShowMates);
    click(panel, C3DViewModeCtrl::kReduceGaps);
    click(panel, C3DViewModeCtrl::kRotateBox);
    (void)panel.FilterList().SetCurSel(2);
    EXPECT_TRUE(dialog.ApplySettings());
    return IDOK;
  });
  int16_t drag = 0, scrollOff = 0, fixedLights = 0;
  ASSERT_TRUE(engine::engineGetSceneViewSwitches(workspace, &drag, &scrollOff, &fixedLights));
  // Two of the three switches are stored the other way round. Unticking the moving lights gives
  // fixedLights 1, while scrolling was left ticked and so scrollOff stays 0.
  EXPECT_EQ(drag, 1);
  EXPECT_EQ(scrollOff, 0);
  EXPECT_EQ(fixedLights, 1);
  EXPECT_EQ(engine::engineGetShowMates(workspace), 1);
  // The box for reduced gaps is the one that sets the alternative edges in the engine.
  EXPECT_EQ(engine::engineGetAltEdges(workspace), 1);
  EXPECT_EQ(engine::engineGetRotateBoundingBox(workspace), 1);
  EXPECT_EQ(engine::engineGetTextureFilter(workspace), 2);
}

// Any value out of its range (here red 300) stops OK before anything is
// written: the drawing mode chosen beside it is not applied either.
TEST_F(ViewOptionsTest, AColourOutOfRangeAppliesNothing) {
  engine::View3DDisplayRecord r = record();
  r.displayMode = 0;
  r.backgroundColour = 0x00102030;
  setRecord(r);
  // The bounding box has its own engine entry outside the record. Checking it at the end shows
  // that those entries are held back as well, not just the record.
  engine::engineSetBoundingBox(workspace, 0);
  pal_test::ModalScript script;
  bool ended = true;
  script.expectDialog(views::CViewOptionsDlg::IDD, [&](CDialog& dialog) -> INT_PTR {
    C3DViewModeCtrl& panel = dynamic_cast<views::CViewOptionsDlg&>(dialog).Panel();
    panel.CheckDlgButton(C3DViewModeCtrl::kDrawingModeFirst, BST_UNCHECKED);
    panel.CheckDlgButton(C3DViewModeCtrl::kDrawingModeFirst + 4, BST_CHECKED);
    click(panel, C3DViewModeCtrl::kBoundingBox);
    // A colour part has to fit into one byte, 0 to 255, so 300 is refused.
    panel.SetDlgItemText(C3DViewModeCtrl::kRed, "300");
    dialog.SendMessage(WM_COMMAND, IDOK);
    ended = dialog.ended();
    return IDCANCEL;
  });
  script.expectMessageBox("", IDOK);
  ASSERT_TRUE(frame->OnCmdMsg(views::kViewOptionsCommand, CN_COMMAND, nullptr, nullptr));
  EXPECT_EQ(script.pending(), 0u);
  EXPECT_FALSE(ended);
  EXPECT_EQ(record().displayMode, 0);
  EXPECT_EQ(record().backgroundColour, 0x00102030u);
  EXPECT_EQ(engine::engineGetBoundingBox(workspace), 0);
}

// What OK wrote is saved in the scene's "FOLD." variables and comes back
// from them into the dialog after the scene was changed meanwhile.
TEST_F(ViewOptionsTest, AppliedSettingsGoThroughTheFoldVariablesAndComeBack) {
  // The starting values differ from those chosen in the dialog below, so values that were not
  // written show up.
  engine::View3DDisplayRecord r = record();
  r.displayMode = 0;
  r.axes = 0;
  r.perspective = 0;
  setRecord(r);
  engine::engineSetBoundingBox(workspace, 0);
  engine::engineSetFloorShadow(workspace, 0, 0.0f, 0.0f);
  engine::engineSetTextureFilter(workspace, 0);
  runDialog([&](views::CViewOptionsDlg& dialog) -> INT_PTR {
    C3DViewModeCtrl& panel = dialog.Panel();
    panel.CheckDlgButton(C3DViewModeCtrl::kDrawingModeFirst, BST_UNCHECKED);
    panel.CheckDlgButton(C3DViewModeCtrl::kDrawingModeFirst + 4, BST_CHECKED);  // wireframe
    click(panel, C3DViewModeCtrl::kAxes);
    click(panel, C3DViewModeCtrl::kBoundingBox);
    // The colour edits are disabled while the Windows colour is ticked. The box is tested first
    // because a click on an unticked one would turn it on.
    if (isChecked(panel, C3DViewModeCtrl::kWindowsColour)) click(panel, C3DViewModeCtrl::kWindowsColour);
    panel.SetDlgItemText(C3DViewModeCtrl::kRed, "10");
    panel.SetDlgItemText(C3DViewModeCtrl::kGreen, "20");
    panel.SetDlgItemText(C3DViewModeCtrl::kBlue, "30");
    click(panel, C3DViewModeCtrl::kFloorShadows);  // turns perspective on
    // The amounts are typed after the shadows were switched on, since their edits are disabled
    // before that.
    panel.SetDlgItemText(C3DViewModeCtrl::kIntensity, "30");
    panel.SetDlgItemText(C3DViewModeCtrl::kSharpness, "60");
    (void)panel.FilterList().SetCurSel(1);
    dialog.SendMessage(WM_COMMAND, IDOK);
    return dialog.ended() ? dialog.result() : IDCANCEL;
  });
  // Copies the current scene settings into the variables. Reading them before this call would not
  // show what OK wrote.
  engine::isavefoldvars(workspace, view->GetPlotContext());
  const auto variable = [&](const char* name) {
    // Starts at -1, a value no expectation uses, so a read that delivers nothing cannot pass by
    // chance.
    float value = -1.0f;
    platform::StatusWord status;
    EXPECT_EQ(engine::getNumberVariable(&workspace->variables.store, status, name, value), 1) << name;
    return value;
  };
  EXPECT_EQ(variable("FOLD.WIRE"), 1.0f);
  EXPECT_EQ(variable("FOLD.AXES"), 1.0f);
  EXPECT_EQ(variable("FOLD.BBOX"), 1.0f);
  EXPECT_EQ(variable("FOLD.PERSP"), 1.0f);
  // Red is the lowest byte: 10 + 5120 + 1966080 = 1971210. That is below 2^24, so a float holds it
  // exactly and comparing with == is sound.
  EXPECT_EQ(variable("FOLD.BCOLOR"), static_cast<float>(10 + 20 * 256 + 30 * 65536));
  EXPECT_EQ(variable("FOLD.SHADOW"), 1.0f);
  EXPECT_EQ(variable("FOLD.SHADWI"), 30.0f);
  EXPECT_EQ(variable("FOLD.SHADWS"), 60.0f);
  EXPECT_EQ(variable("FOLD.FILTER"), 1.0f);

  // The scene changed behind the variables' back, then read from them.
  r = record();
  // Mode, axes, colour, box, shadows and filter are all moved away from the saved values, so the
  // dialog can show them again only through the restore. Perspective is not touched here and stays
  // on.
  r.displayMode = 0;
  r.axes = 0;
  r.backgroundColour = 0x00FFFFFF;
  setRecord(r);
  engine::engineSetBoundingBox(workspace, 0);
  engine::engineSetFloorShadow(workspace, 0, 0.0f, 0.0f);
  engine::engineSetTextureFilter(workspace, 0);
  // The restore has to come before the dialog opens, because the panel takes its values from the
  // scene and not from the variables.
  ASSERT_TRUE(engine::engineRestoreViewSettings(workspace, workspace, view->GetPlotContext()));
  runDialog([&](views::CViewOptionsDlg& dialog) -> INT_PTR {
    C3DViewModeCtrl& panel = dialog.Panel();
    EXPECT_TRUE(isChecked(panel, C3DViewModeCtrl::kDrawingModeFirst + 4));
    EXPECT_TRUE(isChecked(panel, C3DViewModeCtrl::kAxes));
    EXPECT_TRUE(isChecked(panel, C3DViewModeCtrl::kBoundingBox));
    EXPECT_TRUE(isChecked(panel, C3DViewModeCtrl::kPerspective));
    EXPECT_EQ(panel.GetDlgItemText(C3DViewModeCtrl::kRed), "10");
    EXPECT_EQ(panel.GetDlgItemText(C3DViewModeCtrl::kGreen), "20");
    EXPECT_EQ(panel.GetDlgItemText(C3DViewModeCtrl::kBlue), "30");
    EXPECT_TRUE(isChecked(panel, C3DViewModeCtrl::kFloorShadows));
    EXPECT_EQ(panel.GetDlgItemText(C3DViewModeCtrl::kIntensity), "30");
    EXPECT_EQ(panel.GetDlgItemText(C3DViewModeCtrl::kSharpness), "60");
    EXPECT_EQ(panel.FilterList().GetCurSel(), 1);
    return IDCANCEL;
  });
}

// The 3D view's View menu offers View Options and the scene list.
TEST_F(ViewOptionsTest, TheViewMenuOffersViewModeAndTheSceneList) {
  std::vector<std::string> texts;
  // Every library in the resource chain is searched and the hits are collected, so the final
  // comparison also fails if a second library offers the same entries again.
  for (const auto& library : pal::res::resourceChain().libraries) {
    const auto menu = library->menus.find(12680);
    if (menu == library->menus.end()) continue;
    for (const auto& popup : menu->second) {
      // Only direct entries of this popup are looked at; entries in a nested submenu would not be
      // found.
      if (popup.text != "&View") continue;
      for (const auto& node : popup.popup)
        if (node.id == views::kViewOptionsCommand || node.id == views::kSceneListCommand)
          texts.push_back(node.text);
    }
  }
  EXPECT_EQ(texts, (std::vector<std::string>{"View Mo&de...", "Scene &List"}));
}

TEST_F(ViewOptionsTest, TheSceneListCommandShowsAndHidesThePartsBar) {
  CDockablePane* bar = frame->GetScenePartsBar();
  ASSERT_NE(bar->GetSafeHwnd(), nullptr);
  // The bar is hidden first so that the first command has to show it, whatever state the frame
  // started in.
  frame->ShowScenePartsBar(FALSE);
  pal_test::pump();
  const auto checkMark = [&] {
    CCmdUI state;
    state.m_nID = views::kSceneListCommand;
    // Starts at -1, so an update handler that never sets the mark can be told from one that sets
    // 0.
    state.check = -1;
    (void)state.DoUpdate(frame, FALSE);
    return state.check;
  };
  ASSERT_TRUE(frame->OnCmdMsg(views::kSceneListCommand, CN_COMMAND, nullptr, nullptr));
  pal_test::pump();
  EXPECT_TRUE(bar->IsVisible());
  EXPECT_EQ(checkMark(), 1);
  // The same command is sent again: it toggles, and the menu's check mark has to follow the bar.
  ASSERT_TRUE(frame->OnCmdMsg(views::kSceneListCommand, CN_COMMAND, nullptr, nullptr));
  pal_test::pump();
  EXPECT_FALSE(bar->IsVisible());
  EXPECT_EQ(checkMark(), 0);
}

}  // namespace view_options_test
}  // namespace

namespace {
namespace view_options_test {

TEST_F(ViewOptionsTest, SaveCopyAsksForAThreeDWorkspaceAndLeavesTheFileAsItIs) {
  const std::string path = (folder / "CARTON.X3Q").string();
  // Time and size are taken before the command and compared afterwards, to show that the scene's
  // own file was not rewritten.
  const auto before = std::filesystem::last_write_time(path);
  const auto size = std::filesystem::file_size(path);
  const std::string copy = (folder / "COPY.X3Q").string();
  std::vector<std::string> titles, names;
  std::vector<std::vector<std::pair<std::string, std::string>>> filters;
  pal::ModalHandler previous = pal::setModalHandler([&](pal::ModalRequest& request) -> pal::INT_PTR {
    // Any other dialog is cancelled. The file dialog is answered with OK and a path, so the
    // missing copy later on is not the result of a cancelled choice.
    if (request.kind != pal::ModalKind::FileDialog) return IDCANCEL;
    titles.push_back(request.fileDialog->title);
    names.push_back(request.fileDialog->fileName);
    filters.push_back(request.fileDialog->FilterEntries());
    request.fileDialog->paths = {copy};
    return IDOK;
  });
  view->GetDocument()->SetModifiedFlag(FALSE);
  EXPECT_TRUE(frame->OnCmdMsg(ID_FILE_SAVE_COPY_AS, CN_COMMAND, nullptr, nullptr));
  // The handler refers to local variables of this test. It is replaced before the first ASSERT,
  // which could leave the function early with the handler still installed.
  pal::setModalHandler(previous);
  ASSERT_EQ(titles.size(), 1u);
  EXPECT_EQ(titles[0], "Save Copy As");
  // The proposal carries the scene's extension once.
  EXPECT_EQ(names[0], "CARTON.X3Q");
  EXPECT_EQ(dynamic_cast<documents::CQNDoc*>(view->GetDocument())->GetDisplayName(0), "CARTON.X3Q");
  ASSERT_EQ(filters[0].size(), 1u);
  EXPECT_EQ(filters[0][0].first, "Workspace");
  EXPECT_EQ(filters[0][0].second, "*.X3Q");
  // Nothing is written, the copy as little as the document's own file.
  EXPECT_FALSE(std::filesystem::exists(copy));
  EXPECT_EQ(std::filesystem::last_write_time(path), before);
  EXPECT_EQ(std::filesystem::file_size(path), size);
  EXPECT_FALSE(view->GetDocument()->IsModified());
  EXPECT_EQ(view->GetDocument()->GetPathName(), path);

  // A scene whose file name is in small letters is proposed with the
  // scene's extension once too.
  CDocument* small = documents::OpenDocument(*app, write("carton.x3q", testkit::writeSampleFoldedCarton()));
  pal_test::pump();
  ASSERT_NE(small, nullptr);
  // Emptied so that entry 0 is the proposal for the second document.
  names.clear();
  previous = pal::setModalHandler([&](pal::ModalRequest& request) -> pal::INT_PTR {
    if (request.kind == pal::ModalKind::FileDialog) names.push_back(request.fileDialog->fileName);
    return IDCANCEL;
  });
  // The command goes straight to the document, so the result does not depend on which view is
  // active in the frame.
  EXPECT_TRUE(small->OnCmdMsg(ID_FILE_SAVE_COPY_AS, CN_COMMAND, nullptr, nullptr));
  pal::setModalHandler(previous);
  ASSERT_EQ(names.size(), 1u);
  std::string proposed = names[0];
  // Upper-casing accepts either case of the proposal but still catches a doubled extension. The
  // cast to unsigned char is needed because toupper is undefined for negative values.
  for (char& c : proposed) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  EXPECT_EQ(proposed, "CARTON.X3Q") << names[0];
}

}  // namespace view_options_test
}  // namespace

namespace {
namespace view_options_test {

// Adds the perspective tool to the opened sample scene. selectTool gives null when another kind of
// tool is current, so callers assert its result first.
struct PerspectiveToolTest : ViewOptionsTest {
  views::C3DPerspecTool* selectTool() {
    view->SelectTool(views::k3DPerspectiveToolId, TRUE);
    pal_test::pump();
    return dynamic_cast<views::C3DPerspecTool*>(view->GetCurrentTool(1));
  }
  // Returns the amount as a fraction and writes the on/off state through the pointer, straight
  // from the engine and not from the tool.
  float perspective(int32_t* on) {
    return engine::engineGetViewPerspective(workspace, view->GetPlotContext(), on);
  }
};

TEST_F(PerspectiveToolTest, TheSliderShowsTheCameraAndOnlyASettledAmountReachesIt) {
  engine::engineSetViewPerspective(workspace, view->GetPlotContext(), 1, 0.25f);
  views::C3DPerspecTool* tool = selectTool();
  ASSERT_NE(tool, nullptr);
  views::CPerspecSlider& slider = tool->Slider();
  ASSERT_NE(slider.GetSafeHwnd(), nullptr) << "made in the frame's tool bar";
  EXPECT_EQ(slider.CheckBox().GetCheck(), BST_CHECKED);
  // The bar runs to 300 for a fraction of 1, so 0.25 stands at 75.
  EXPECT_EQ(slider.Bar().GetScrollPos(), 75);
  EXPECT_TRUE(slider.Bar().IsWindowEnabled());
  // Dragging the thumb changes nothing yet; the release sets 150 / 300.
  slider.TrackPosition(150);
  int32_t on = 0;
  EXPECT_FLOAT_EQ(perspective(&on), 0.25f);
  // Only the commit writes to the camera: 150 / 300 = 0.5. The amount read after TrackPosition was
  // still 0.25.
  slider.CommitPosition(150);
  EXPECT_FLOAT_EQ(perspective(&on), 0.5f);
  EXPECT_EQ(on, 1);
  EXPECT_TRUE(view->GetDocument()->IsModified());
}

TEST_F(PerspectiveToolTest, ThePerspectiveCommandShowsItsNewStateInTheSlider) {
  engine::engineSetViewPerspective(workspace, view->GetPlotContext(), 1, 0.5f);
  views::C3DPerspecTool* tool = selectTool();
  ASSERT_NE(tool, nullptr);
  // The command comes from outside the tool, so the slider has to be brought up to date with the
  // engine.
  ASSERT_TRUE(frame->OnCmdMsg(views::kPerspectiveCommand, CN_COMMAND, nullptr, nullptr));
  // Preset to 1, the opposite of what is expected, so the 0 must have been written by the call.
  int32_t on = 1;
  (void)perspective(&on);
  EXPECT_EQ(on, 0);
  EXPECT_EQ(tool->PerspectiveOn(), 0);
  EXPECT_EQ(tool->Slider().CheckBox().GetCheck(), BST_UNCHECKED);
  EXPECT_FALSE(tool->Slider().Bar().IsWindowEnabled()) << "no amount to set while perspective is off";
}

TEST_F(PerspectiveToolTest, TheCheckBoxSwitchesPerspectiveKeepingTheAmount) {
  engine::engineSetViewPerspective(workspace, view->GetPlotContext(), 1, 0.5f);
  views::C3DPerspecTool* tool = selectTool();
  ASSERT_NE(tool, nullptr);
  views::CPerspecSlider& slider = tool->Slider();
  int32_t on = 0;
  // The second round shows that switching off and on repeatedly does not shift the amount.
  for (int round = 0; round < 2; ++round) {
    // Switching off disables the bar but leaves its position at 150, and the next click computes
    // the amount from that position again.
    slider.CheckBox().click();
    (void)perspective(&on);
    EXPECT_EQ(on, 0) << round;
    EXPECT_FALSE(slider.Bar().IsWindowEnabled());
    slider.CheckBox().click();
    // The bar's 150 of 300 comes back as the fraction it stands for.
    EXPECT_FLOAT_EQ(perspective(&on), 0.5f) << round;
    EXPECT_EQ(on, 1);
    EXPECT_TRUE(slider.Bar().IsWindowEnabled());
    EXPECT_FLOAT_EQ(slider.Amount(), 0.5f);
  }
}

// Tab in the view, and Tab or an arrow in a control, take the focus to the
// perspective check box (the tool has no value box to move among).
TEST_F(PerspectiveToolTest, TabPutsTheFocusOnTheCheckBox) {
  views::C3DPerspecTool* tool = selectTool();
  ASSERT_NE(tool, nullptr);
  views::CPerspecSlider& slider = tool->Slider();
  ASSERT_NE(slider.CheckBox().GetSafeHwnd(), nullptr);
  for (UINT key : {UINT(VK_TAB), UINT(VK_LEFT), UINT(VK_RIGHT)}) {
    // The focus goes back to the view in each round, or the check box would still have it from the
    // key before.
    view->SetFocus();
    pal_test::pump();
    // Tab is sent as a key pressed in the view, the arrows as keys pressed in one of the tool's
    // controls. Both routes have to end at the same check box.
    if (key == VK_TAB)
      tool->OnKeyDown(view, key, 1, 0);
    else
      tool->OnControlKeyDown(key, 1, 0);
    pal_test::pump();
    EXPECT_EQ(CWnd::GetFocus(), &slider.CheckBox()) << key;
  }
  // Other keys leave the focus.
  view->SetFocus();
  pal_test::pump();
  tool->OnControlKeyDown('A', 1, 0);
  EXPECT_NE(CWnd::GetFocus(), &slider.CheckBox());
}

}  // namespace view_options_test
}  // namespace
