// The layers dialog on a design view: the rows it lists, what clicks on the
// eye, lock and name cells and the arrow keys change in the engine, the
// show-all and lock-all toggles, and how each way of closing treats the
// current layer. Also the engine entries behind it: lock states with the
// parts of a canvas, the drawing order and its exchange.
#include <filesystem>
#include <memory>

#include <gtest/gtest.h>

#include "engine/base/engine_status.h"
#include "engine/context/current_context.h"
#include "engine/context/workspace.h"
#include "engine/dispatch/dispatcher.h"
#include "engine/dispatch/statement_runner.h"
#include "frontend/layer_entries.h"
#include "frontend/layer_lock_entries.h"
#include "frontend/layer_table_entries.h"
#include "frontend/overlay_order_entries.h"
#include "engine/layers/layer_table.h"
#include "engine/layers/parts_table.h"
#include "engine/session/engine_globals.h"
#include "engine/variables/variable_access.h"
#include "pal/qt_test/app_fixture.h"
#include "pal/qt_test/bare_resources.h"
#include "pal/qt_test/modal_script.h"
#include "pal/qt_gdi/raster_dc.h"
#include "pal/qt_wnd/icon_resources.h"
#include "pal/qt_wnd/resource_table.h"
#include "pal/resources/lingpak_loader.h"
#include "pal/resources/resource_chain.h"
#include "testkit/design_writer.h"
#include "testkit/scratch_folder.h"
#include "ui/app/main_frame.h"
#include "ui/app/qn_app.h"
#include "ui/app/ui_helpers.h"
#include "ui/controls/child_frame.h"
#include "ui/documents/document_open.h"
#include "ui/views/des_view.h"
#include "ui/views/layers_dialog.h"
#include "ui/views/overlay_properties.h"
#include "ui/views/print_items_dlg.h"
#include "testkit/command_services.h"

namespace views {
namespace {
namespace layers_dialog_test {

void answerCommand(const engine::CommandCall&) {}

void setString(UINT id, const std::string& text) {
  pal::resourceTable().strings[id] = text;
  pal::res::resourceChain().program.strings[id] = text;
}

class LayersDesView : public CDesView {
  DECLARE_DYNCREATE(LayersDesView)
 public:
  void SelectTool(int commandId, int flag) override { selected.push_back({commandId, flag}); }
  std::vector<std::pair<int, int>> selected;
};
IMPLEMENT_DYNCREATE(LayersDesView, CDesView)

// Points of the list (rows of 16 pixels): the eye cell, the lock cell and
// the name of row i.
CPoint eye(int row) { return CPoint(8, row * 16 + 4); }
CPoint lock(int row) { return CPoint(24, row * 16 + 4); }
CPoint name(int row) { return CPoint(80, row * 16 + 4); }

void click(CLayerListCtrl& list, CPoint point) {
  list.OnLButtonDown();
  list.OnLButtonUp(point);
}

// A design with the layers (number, class, name):
//   1 Bleed (7), 2 Art (12), 3 Gone (99), 4 Diagram (11), 5 Notes (5), 6 Hidden (98)
// drawn in number order after the main design.
struct LayersDialogTest : pal_test::App {
  pal_test::BareResources bare;  // this suite's resources are its own
  void SetUp() override {
    pal_test::App::SetUp();
    setString(112, "Ovra Trevalnix");
    setString(26112, "          ");
    setString(26126, " ");
    for (UINT bar : {25410u, 25451u, 25456u, 25401u, 25415u, 25435u, 25411u, 25412u, 25433u, 25441u, 25437u})
      pal::resourceTable().toolbars[bar] = {57601, 57603, 2410, 1007, 2411, 2412, 224, 227, 280, 13042};
    setString(12678, "\nDesign\nDesign\nTrevan Design (*.XRQ)\n.XRQ\nTrevalnix.Design\nTrevalnix design document");
    setString(22128, "Main design");
    testkit::clearCommandHandlers();
    testkit::startStatementServices();
    testkit::setCommandHandler(engine::handlerSlot(engine::commandCodeOf("REStore")), &answerCommand);
    testkit::setCommandHandler(engine::handlerSlot(engine::commandCodeOf("EXEcute")), &answerCommand);
    engine::engineGlobals().statusCode.clear();
    folder = testkit::testScratchFolder("zrz-layersdlg-");
    app = std::make_unique<CWinAppEx>();
    frame = new CMainFrame;
    ASSERT_TRUE(frame->LoadFrame(112, WS_OVERLAPPEDWINDOW));
    app->m_pMainWnd = frame;
    documents::TemplateClasses classes;
    classes.frame = RUNTIME_CLASS(CChildFrame);
    classes.designView = RUNTIME_CLASS(LayersDesView);
    documents::RegisterDocumentTemplates(*app, classes);
    pal_test::pump();
    view = openDesign();
    ASSERT_NE(view, nullptr);
    view->selected.clear();
    workspace = view->GetWorkspace();
    ASSERT_NE(workspace, nullptr);
    addLayer(7, "Bleed");
    addLayer(12, "Art");
    addLayer(99, "Gone");
    addLayer(11, "Diagram");
    addLayer(5, "Notes");
    addLayer(98, "Hidden");
    // The view opened before the layers were made: it shows them all.
    engine::LayerTable all = table();
    all.shown.fill(1);
    engine::engineSetLayerTable(workspace, view->GetPlotContext(), all);
    qnApp = std::make_unique<CQNApp>();
  }
  void TearDown() override {
    if (frame != nullptr) frame->DestroyWindow();
    pal_test::pump();
    qnApp.reset();
    app->m_pMainWnd = nullptr;
    app.reset();
    testkit::clearCommandHandlers();
    std::filesystem::remove_all(folder);
    pal_test::App::TearDown();
  }
  LayersDesView* openDesign() {
    testkit::DesignWriter d("BOX");
    d.open("S", 100, {0, 100, 0, 50});
    d.number(100);
    d.items().moveTo(0, 0).lineTo(100, 0).lineTo(100, 50);
    d.close();
    const std::string path = (folder / "BOX.XRQ").string();
    testkit::writeFileBytes(path, testkit::writeDesignWorkspace(d, {testkit::nativeDesignVariables()}));
    CDocument* doc = documents::OpenDocument(*app, path);
    pal_test::pump();
    if (doc == nullptr || doc->views().empty()) return nullptr;
    return dynamic_cast<LayersDesView*>(doc->views().front());
  }
  void addLayer(int layerClass, const std::string& layerName) {
    engine::CurrentContextScope scope(workspace, nullptr);
    int n = 0;
    std::string section;
    nextNumber = static_cast<int16_t>(nextNumber + 100);
    ASSERT_TRUE(engine::newLayerSection(false, workspace, workspace->root, nextNumber,
                                        static_cast<int16_t>(layerClass), &n, &section));
    engine::setStringVariable(&workspace->variables.store, engine::engineStatus().statusCode,
                              "O" + std::to_string(n) + "N$", layerName);
  }
  engine::LayerTable table() {
    engine::LayerTable t;
    (void)engine::engineGetLayerTable(workspace, view->GetPlotContext(), &t);
    return t;
  }
  std::vector<int> shownLayers() {
    const engine::LayerTable t = table();
    std::vector<int> out;
    for (int i = 0; i <= t.count; ++i)
      if (t.shown[static_cast<size_t>(i)] != 0) out.push_back(i);
    return out;
  }
  // Runs the dialog; the body works on it and answers the end code the
  // script gives when the body did not end it.
  INT_PTR run(const std::function<void(CLayersDialog&)>& body) {
    pal_test::ModalScript script;
    script.expectDialog(CLayersDialog::IDD, [&](CDialog& dialog) -> INT_PTR {
      body(dynamic_cast<CLayersDialog&>(dialog));
      return IDCANCEL;
    });
    CLayersDialog dialog(view);
    const INT_PTR result = dialog.DoModal();
    EXPECT_EQ(script.pending(), 0u);
    return result;
  }
  static std::vector<std::string> texts(CLayersDialog& d) {
    std::vector<std::string> out;
    for (int i = 0; i < d.m_list.GetCount(); ++i) out.push_back(d.m_list.GetRow(i)->text);
    return out;
  }

  std::filesystem::path folder;
  std::unique_ptr<CWinAppEx> app;
  std::unique_ptr<CQNApp> qnApp;
  CMainFrame* frame = nullptr;
  LayersDesView* view = nullptr;
  engine::EngineContext* workspace = nullptr;
  int16_t nextNumber = 1000;  // layer n is item (10 + n).00
};

// A drawn row shows the library's eye in the eye cell of a shown layer, the
// padlock (golden body) in the lock cell of a locked one and the pencil at
// the right end of the selected row; hidden and unlocked rows leave their
// cells without icons.
struct LayerRowPaint : pal_test::App {
  static void SetUpTestSuite() { ASSERT_TRUE(pal::res::loadResourceLibrary(ZOREZA_LINGPAK_DIR, "en").loaded); }
  static constexpr COLORREF kWhite = RGB(255, 255, 255);
  static bool inked(const pal::RasterDc& dc, const RECT& r) {
    for (int y = r.top; y < r.bottom; ++y)
      for (int x = r.left; x < r.right; ++x)
        if ((dc.GetPixel(x, y) & 0xFFFFFF) != kWhite) return true;
    return false;
  }
};

TEST_F(LayerRowPaint, RowsDrawTheirEyeLockAndMarkerIcons) {
  const pal::HICON eyeIcon = pal::LoadIconResource(kEyeIcon);
  const pal::HICON lockIcon = pal::LoadIconResource(kLockIcon);
  ASSERT_TRUE(eyeIcon && lockIcon && pal::LoadIconResource(kCurrentRowIcon));
  CLayerListCtrl list;
  list.SetLockColumn(true);
  const RECT row{0, 0, 200, 16};
  const LayerRowCells cells = list.RowCells(row, true, 1, true);
  // Centred: the 32-pixel icons overhang the 15-pixel cells by half their excess.
  const POINT eyeAt = CentredIconPosition(eyeIcon, cells.eyeBox);
  EXPECT_EQ(eyeAt.x, 1 - (1 + 32 - 16) / 2);
  EXPECT_EQ(eyeAt.y, 0 - (0 + 32 - 15) / 2);
  EXPECT_EQ(CentredIconPosition(nullptr, cells.eyeBox).x, 1 - 6);
  EXPECT_EQ(CentredIconPosition(nullptr, cells.eyeBox).y, 0 - 9);

  pal::RasterDc dc(200, 16, kWhite);
  list.DrawRow(&dc, "Bleed", row, RGB(0, 0, 0), kWhite, true, 1, true);
  // The eye's pupil (black) at the icon's middle, the padlock's body colour at its middle.
  EXPECT_EQ(dc.GetPixel(eyeAt.x + 16, eyeAt.y + 16) & 0xFFFFFF, RGB(0, 0, 0));
  const POINT lockAt = CentredIconPosition(lockIcon, cells.lockBox);
  EXPECT_EQ(dc.GetPixel(lockAt.x + 16, lockAt.y + 16) & 0xFFFFFF, RGB(160, 120, 0));
  // The pencil at (right - h, top) at its own size: in a row of 32 pixels
  // its whole stroke shows at the row's right end.
  pal::RasterDc tall(200, 32, kWhite);
  list.DrawRow(&tall, "Bleed", RECT{0, 0, 200, 32}, RGB(0, 0, 0), kWhite, true, 1, true);
  EXPECT_TRUE(inked(tall, RECT{200 - 32 + 10, 10, 200 - 32 + 23, 23}));

  pal::RasterDc plain(200, 16, kWhite);
  list.DrawRow(&plain, "Bleed", row, RGB(0, 0, 0), kWhite, false, 0, false);
  // Inside the cells' frames nothing is drawn; the marker's place stays white.
  EXPECT_FALSE(inked(plain, RECT{cells.eyeBox.left + 2, 2, cells.eyeBox.right, 14}));
  EXPECT_FALSE(inked(plain, RECT{cells.lockBox.left + 2, 2, cells.lockBox.right, 14}));
  EXPECT_FALSE(inked(plain, RECT{cells.markerAt.x + 1, 0, 200, 16}));
}

TEST(LayerList, RowCellsLieWhereTheColumnsPutThem) {
  CLayerListCtrl list;
  const RECT row{0, 32, 200, 48};  // h = 16
  list.SetLockColumn(true);
  LayerRowCells cells = list.RowCells(row, true, 2, true);
  EXPECT_EQ(cells.eyeBox.left, 1);
  EXPECT_EQ(cells.eyeBox.right, 16);
  EXPECT_EQ(cells.eyeBox.bottom, 47);
  EXPECT_EQ(cells.eyeIcon, kEyeIcon);
  EXPECT_EQ(cells.lockBox.left, 19);
  EXPECT_EQ(cells.lockBox.right, 34);
  EXPECT_EQ(cells.lockIcon, kMixedLockIcon);
  EXPECT_EQ(cells.textRect.left, 16 + 5 + 16 + 2);
  EXPECT_EQ(cells.textRect.right, 184);
  EXPECT_EQ(cells.markerIcon, kCurrentRowIcon);
  EXPECT_EQ(cells.markerAt.x, 184);
  cells = list.RowCells(row, false, 1, false);
  EXPECT_EQ(cells.eyeIcon, 0u);
  EXPECT_EQ(cells.lockIcon, kLockIcon);
  EXPECT_EQ(cells.markerIcon, 0u);
  list.SetLockColumn(false);
  EXPECT_EQ(list.RowCells(row, true, 1, false).textRect.left, 16 + 3 + 2);
  EXPECT_EQ(list.RowCells(row, true, 1, false).lockIcon, 0u);
  list.SetEyeColumn(false);
  EXPECT_EQ(list.RowCells(row, true, 1, false).textRect.left, 1 + 2);
  list.SetLockColumn(true);
  cells = list.RowCells(row, true, 1, false);
  EXPECT_EQ(cells.lockBox.left, 1);
  EXPECT_EQ(cells.lockBox.right, 16);
  EXPECT_EQ(cells.textRect.left, 3 + 16 + 2);
}

TEST_F(LayersDialogTest, ListsTheLayersWithoutHiddenAndDeletedOnesAndSelectsTheCurrentLayer) {
  SetCurrentLayer(workspace, 4);
  run([&](CLayersDialog& d) {
    EXPECT_EQ(texts(d), (std::vector<std::string>{"Main design", "Bleed", "Art", "Diagram", "Notes"}));
    EXPECT_EQ(d.m_list.GetCurSel(), 3);
    EXPECT_TRUE(d.m_list.HasLockColumn());
    EXPECT_EQ(d.m_list.GetRow(3)->layer, 4);
    EXPECT_EQ(d.m_list.GetRow(2)->layerClass, 12);
    // Rows of empty layers are drawn grey.
    EXPECT_FALSE(d.m_list.IsRowLayerEmpty("Main design"));
    EXPECT_TRUE(d.m_list.IsRowLayerEmpty("Bleed"));
    EXPECT_FALSE(d.m_list.IsRowLayerEmpty("No such layer"));
    // In drawing order, after the main design moved behind the notes.
    engine::engineSwapLayerOrder(workspace, view->GetPlotContext(), 0, 5);
    d.m_drawnOrder = true;
    d.FillLayerList();
    EXPECT_EQ(texts(d), (std::vector<std::string>{"Notes", "Bleed", "Art", "Diagram", "Main design"}));
    EXPECT_EQ(d.m_list.GetCurSel(), 3);
  });
}

// Print items name layers by their position in the drawing order (the main
// design at 1.00 is position 1, the layers at 11.00, 12.00... positions 2,
// 3...): positions past the last layer, 0 and words that are no number mark
// nothing, the class-98 layer is always printed. Rows toggle positions in
// and out of the item's list; a new item shares the chosen one's layers;
// Commit writes the list and moves a current layer the item does not print
// to the first printed layer of its class (the main design when none).
TEST_F(LayersDialogTest, PrintItemsChooseLayersByPositionAndCommitTheList) {
  engine::VariableWorkspace* store = &workspace->variables.store;
  for (const char* group : {"TYPES.", "TYPES.I1.", "TYPES.I2."})
    engine::defineVariable(store, engine::engineStatus().statusCode, group);
  engine::setNumberVariable(store, engine::engineStatus().statusCode, "TYPES.NITEMS", 2);
  engine::setStringVariable(store, engine::engineStatus().statusCode, "TYPES.I1.NAME$", "Die");
  engine::setNumberVariable(store, engine::engineStatus().statusCode, "TYPES.I1.ID", 1);
  engine::setStringVariable(store, engine::engineStatus().statusCode, "TYPES.I1.OV$", "2 3 9 x 0");
  engine::setStringVariable(store, engine::engineStatus().statusCode, "TYPES.I2.NAME$", "Art");
  engine::setNumberVariable(store, engine::engineStatus().statusCode, "TYPES.I2.ID", 4);
  engine::setStringVariable(store, engine::engineStatus().statusCode, "TYPES.I2.OV$", "3");
  engine::setNumberVariable(store, engine::engineStatus().statusCode, "TYPES.CITEM", 1);
  SetCurrentLayer(workspace, 5);  // Notes, class 5
  setString(19071, "The name cannot be empty.");

  pal_test::ModalScript script;
  script.expectDialog(views::CPrintItems::IDD, [&](CDialog& d) -> INT_PTR {
    auto& items = dynamic_cast<views::CPrintItems&>(d);
    EXPECT_EQ(items.m_selected, 0);
    EXPECT_FALSE(items.m_createShown);
    // Bleed (position 2), Art (3) and the class-98 layer show in the view.
    EXPECT_EQ(shownLayers(), (std::vector<int>{1, 2, 6}));
    std::vector<std::string> names;
    std::vector<bool> shown;
    for (const auto& row : items.m_layerRows) {
      names.push_back(row.name);
      shown.push_back(row.shown);
    }
    EXPECT_EQ(names, (std::vector<std::string>{"Main design", "Bleed", "Art", "Diagram", "Notes"}));
    EXPECT_EQ(shown, (std::vector<bool>{false, true, true, false, false}));
    // Diagram (position 5) in, Bleed (position 2) out.
    items.OnLayerRowClicked(3);
    EXPECT_EQ(items.m_items[0].overlay, "2 3 9 x 0 5");
    items.OnLayerRowClicked(1);
    EXPECT_EQ(items.m_items[0].overlay, "3 9 0 0 5 ");
    EXPECT_EQ(shownLayers(), (std::vector<int>{2, 4, 6}));
    // A new item: a blank name is refused, then "Gloss" gets the next id
    // and the layers of "Die".
    script.expectDialog(views::CPrintItemsCreate::IDD, [&](CDialog& c) -> INT_PTR {
      auto& create = dynamic_cast<views::CPrintItemsCreate&>(c);
      create.m_name = "  ";
      create.OnOK();
      EXPECT_FALSE(create.ended());
      create.m_name = "Gloss";
      create.OnOK();
      return create.result();
    });
    script.expectMessageBox("The name cannot be empty.", IDOK);
    items.OnCreate();
    EXPECT_EQ(items.m_items.size(), 3u);
    // Nothing made: the checks below would read past the list.
    if (items.m_items.size() != 3u) return IDCANCEL;
    EXPECT_EQ(items.m_selected, 2);
    EXPECT_EQ(items.m_items[2].id, 5);
    EXPECT_EQ(items.m_items[2].overlay, "3 9 0 0 5 ");
    // Deleting it chooses the last one left.
    items.OnDelete();
    EXPECT_EQ(items.m_items.size(), 2u);
    EXPECT_EQ(items.m_selected, 1);
    EXPECT_EQ(items.m_name, "Art");
    items.OnSelChangeItem(0);
    items.Commit();
    return items.result();
  });
  EXPECT_EQ(views::ShowPrintItems(*view), IDOK);
  EXPECT_EQ(script.pending(), 0u);
  std::string overlay;
  ASSERT_TRUE(
      engine::getStringVariableStd(store, engine::engineStatus().statusCode, "TYPES.I1.OV$", overlay));
  EXPECT_EQ(overlay.substr(0, 9), "3 9 0 0 5");
  float count = 0;
  ASSERT_TRUE(engine::getNumberVariable(store, engine::engineStatus().statusCode, "TYPES.NITEMS", count));
  EXPECT_EQ(count, 2.0f);
  EXPECT_EQ(engine::engineCurrentLayer(workspace), 0);
}

TEST_F(LayersDialogTest, CurrentLayerWithoutARowSelectsThatRowIndex) {
  for (const auto& [current, expected] : std::vector<std::pair<int, int>>{{3, 3}, {6, -1}}) {
    SetCurrentLayer(workspace, current);
    run([&, expected = expected](CLayersDialog& d) { EXPECT_EQ(d.m_list.GetCurSel(), expected); });
  }
}

TEST_F(LayersDialogTest, EyeCellsToggleOtherRowsOnlyAndNameClicksSelectAndShow) {
  run([&](CLayersDialog& d) {
    CLayerListCtrl& list = d.m_list;
    ASSERT_EQ(list.GetCurSel(), 0);
    click(list, eye(0));  // the selected row cannot be hidden by its eye
    EXPECT_EQ(shownLayers(), (std::vector<int>{0, 1, 2, 3, 4, 5, 6}));
    click(list, eye(1));
    EXPECT_EQ(list.GetCurSel(), 0);
    EXPECT_EQ(list.GetRow(1)->shown, 0);
    EXPECT_EQ(table().shown[1], 0);
    click(list, name(1));  // selects the hidden row and shows it
    EXPECT_EQ(list.GetCurSel(), 1);
    EXPECT_EQ(table().shown[1], 1);
    // A name click on the outside-graphics row toggles it and keeps the selection.
    click(list, name(2));
    EXPECT_EQ(list.GetCurSel(), 1);
    EXPECT_EQ(table().shown[2], 0);
    click(list, name(2));
    EXPECT_EQ(table().shown[2], 1);
    click(list, name(9));  // below the rows: nothing
    EXPECT_EQ(list.GetCurSel(), 1);
  });
}

TEST_F(LayersDialogTest, LockCellsAndTheLockAllToggleStoreTheLocks) {
  workspace->overlayLocks[4] = 1;
  run([&](CLayersDialog& d) {
    CLayerListCtrl& list = d.m_list;
    EXPECT_EQ(list.GetRow(3)->lockState, 1);
    click(list, lock(1));
    EXPECT_EQ(workspace->overlayLocks[1], 1);
    EXPECT_EQ(list.GetCurSel(), 0);  // the selection stays
    EXPECT_TRUE(list.LockChanged());
    click(list, lock(3));
    EXPECT_EQ(workspace->overlayLocks[4], 0);
    // One row locked: the toggle unlocks every row; then locks them all,
    // leaving the layers without a row as they were.
    d.OnLockAll();
    for (int layer : {0, 1, 2, 4, 5}) EXPECT_EQ(workspace->overlayLocks[static_cast<size_t>(layer)], 0) << layer;
    d.OnLockAll();
    for (int layer : {0, 1, 2, 4, 5}) EXPECT_EQ(workspace->overlayLocks[static_cast<size_t>(layer)], 1) << layer;
    EXPECT_EQ(workspace->overlayLocks[3], 0);
    EXPECT_EQ(workspace->overlayLocks[6], 0);
    EXPECT_EQ(list.GetRow(4)->lockState, 1);
  });
}

TEST_F(LayersDialogTest, ShowAllShowsEverythingFromOneShownLayerElseKeepsOnlyTheSelectedOne) {
  run([&](CLayersDialog& d) {
    d.m_list.SetCurSel(4);  // Notes
    d.OnShowAll();          // five rows shown: hide all but the selected one
    EXPECT_EQ(shownLayers(), (std::vector<int>{3, 5, 6}));  // classes 98 and 99 keep their flags
    EXPECT_EQ(workspace->currentLayer, 5);  // the toggle commits the selected layer
    d.OnShowAll();  // one shown: every listed layer shows
    EXPECT_EQ(shownLayers(), (std::vector<int>{0, 1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(d.m_list.GetCurSel(), 4);
  });
}

TEST_F(LayersDialogTest, ArrowKeysStepOverOutsideGraphicsAndHideDiagramLayers) {
  run([&](CLayersDialog& d) {
    CLayerListCtrl& list = d.m_list;
    list.SetCurSel(1);
    list.OnKeyDown(VK_DOWN);  // row 2 is outside graphics: row 3 (a diagram)
    EXPECT_EQ(list.GetCurSel(), 3);
    EXPECT_EQ(table().shown[4], 1);
    list.OnKeyDown(VK_DOWN);  // the notes: diagram layers are hidden
    EXPECT_EQ(list.GetCurSel(), 4);
    EXPECT_EQ(table().shown[4], 0);
    list.OnKeyDown(VK_UP);
    EXPECT_EQ(list.GetCurSel(), 3);
    list.SetCurSel(3);
    list.OnKeyDown(VK_UP);  // up over the outside graphics
    EXPECT_EQ(list.GetCurSel(), 1);
  });
}

TEST_F(LayersDialogTest, EscKeepsTheCurrentLayerWhileOkCloseAndPropertiesCommitIt) {
  struct Case {
    const char* how;
    std::function<void(CLayersDialog&)> close;
    INT_PTR result;
    int current;
  };
  const Case cases[] = {
      {"Esc", [](CLayersDialog& d) { d.SendMessage(WM_COMMAND, IDCANCEL, 0); }, IDCANCEL, 0},
      {"OK", [](CLayersDialog& d) { d.SendMessage(WM_COMMAND, IDOK, 0); }, IDOK, 5},
      {"close box", [](CLayersDialog& d) { d.SendMessage(WM_CLOSE, 0, 0); }, IDCANCEL, 5},
      {"Properties", [](CLayersDialog& d) { d.SendMessage(WM_COMMAND, CLayersDialog::kPropertiesButton, 0); },
       CLayersDialog::kPropertiesResult, 5},
      {"double click", [](CLayersDialog& d) { d.m_list.OnLButtonDblClk(); }, IDOK, 5},
  };
  for (const Case& c : cases) {
    SetCurrentLayer(workspace, 0);
    const INT_PTR result = run([&](CLayersDialog& d) {
      click(d.m_list, name(4));
      c.close(d);
    });
    EXPECT_EQ(result, c.result) << c.how;
    EXPECT_EQ(workspace->currentLayer, c.current) << c.how;
  }
}

// ---- the engine entries ----

TEST_F(LayersDialogTest, LockStatesOfACanvasShowWhereThePartsDisagree) {
  engine::CurrentContextScope scope(workspace, nullptr);
  engine::setNumberVariable(&workspace->variables.store, engine::engineStatus().statusCode, "STDR.NPARTS", 2);
  workspace->partCount = 2;
  workspace->currentPartNumber = 1;
  std::array<uint8_t, engine::kLayerFlagCount> locks{};
  locks[2] = 1;
  engine::setPartOverlayLocks(workspace, 2, locks.data(), 5);
  engine::LayerLockStates states{};
  EXPECT_EQ(engine::engineGetLayerLockStates(workspace, false, &states), 6);
  EXPECT_EQ(states[2], engine::kLayerLockMixed);
  EXPECT_EQ(states[1], engine::kLayerUnlocked);
  // Per part: the current part's own locks.
  EXPECT_EQ(engine::engineGetLayerLockStates(workspace, true, &states), 6);
  EXPECT_EQ(states[2], engine::kLayerUnlocked);
  // Locking layer 1 everywhere keeps the mixed layer 2 as each holder has it.
  (void)engine::engineGetLayerLockStates(workspace, false, &states);
  states[1] = engine::kLayerLocked;
  (void)engine::engineSetLayerLockStates(workspace, false, states);
  EXPECT_EQ(workspace->overlayLocks[1], 1);
  EXPECT_EQ(workspace->overlayLocks[2], 0);
  ASSERT_TRUE(engine::getPartOverlayLocks(workspace, 2, &locks));
  EXPECT_EQ(locks[1], 1);
  EXPECT_EQ(locks[2], 1);
  ASSERT_TRUE(engine::getPartOverlayLocks(workspace, 1, &locks));
  EXPECT_EQ(locks[1], 1);
  EXPECT_EQ(locks[2], 0);
}

TEST_F(LayersDialogTest, DrawingOrderFollowsTheSwapAndTheFilterIsRemapped) {
  std::array<int32_t, engine::kLayerSlots> order{};
  ASSERT_EQ(engine::engineGetLayerDrawingOrder(workspace, &order), 6);
  EXPECT_EQ(std::vector<int32_t>(order.begin(), order.begin() + 7), (std::vector<int32_t>{0, 1, 2, 3, 4, 5, 6}));
  // Show only layer 1, then exchange it with layer 5.
  engine::LayerTable t = table();
  t.shown.fill(0);
  t.shown[1] = 1;
  engine::engineSetLayerTable(workspace, view->GetPlotContext(), t);
  engine::LayerSectionNumbers before{};
  engine::engineGetLayerSections(workspace, view->GetPlotContext(), &before);
  engine::engineSwapLayerOrder(workspace, view->GetPlotContext(), 1, 5);
  ASSERT_EQ(engine::engineGetLayerDrawingOrder(workspace, &order), 6);
  EXPECT_EQ(std::vector<int32_t>(order.begin(), order.begin() + 7), (std::vector<int32_t>{0, 5, 2, 3, 4, 1, 6}));
  EXPECT_EQ(shownLayers(), (std::vector<int>{5}));  // the filter still names the old place
  engine::engineRemapLayerFilter(workspace, view->GetPlotContext(), before);
  EXPECT_EQ(shownLayers(), (std::vector<int>{1}));
  // A missing section stops the order: 0 and the layers before it unsorted.
  engine::setNumberVariable(&workspace->variables.store, engine::engineStatus().statusCode, "ZNOL", 7);
  EXPECT_EQ(engine::engineGetLayerDrawingOrder(workspace, &order), 0);
}

}  // namespace layers_dialog_test
}  // namespace
}  // namespace views

// ---- the overlay properties ----

namespace views {
namespace {
namespace layers_dialog_test {

struct OverlayPropertiesTest : LayersDialogTest {
  void SetUp() override {
    LayersDialogTest::SetUp();
    setString(110, "Zoreza");
    setString(18387, "deleted");
    setString(21966, "The name is not valid for a layer.");
    setString(21881, "There are");
    setString(21882, "layers with the same name:");
    CPropertiesOvlDlg::ShowDeletedSetting() = 0;
  }
  // Runs the dialog; the message boxes it shows while closing are expected
  // after it, each answered OK.
  INT_PTR run(const std::function<void(CPropertiesOvlDlg&)>& body, pal_test::ModalScript& script,
              const std::vector<std::string>& boxes = {}) {
    script.expectDialog(CPropertiesOvlDlg::IDD, [body](CDialog& dialog) -> INT_PTR {
      body(dynamic_cast<CPropertiesOvlDlg&>(dialog));
      return IDCANCEL;
    });
    for (const std::string& box : boxes) script.expectMessageBox(box, IDOK);
    CPropertiesOvlDlg dialog(view);
    return dialog.DoModal();
  }
  static std::vector<std::string> rows(const CPropertiesOvlDlg& d) {
    std::vector<std::string> out;
    for (int i = 0; i < d.m_list.GetCount(); ++i) out.push_back(d.m_list.GetText(i));
    return out;
  }
  std::string layerName(int n) {
    std::string text;
    (void)engine::getStringVariableStd(&workspace->variables.store, engine::engineStatus().statusCode,
                                       "O" + std::to_string(n) + "N$", text);
    return text;
  }
};

TEST_F(OverlayPropertiesTest, ListsInDrawingOrderAndShowsDeletedLayersOnRequest) {
  SetCurrentLayer(workspace, 5);
  pal_test::ModalScript script;
  run([&](CPropertiesOvlDlg& d) {
    EXPECT_EQ(rows(d), (std::vector<std::string>{"Main design", "Bleed", "Art", "Diagram", "Notes"}));
    EXPECT_EQ(d.m_list.GetCurSel(), 4);
    EXPECT_EQ(d.m_list.SpinLower(), 4);
    EXPECT_EQ(d.m_list.SpinUpper(), 0);
    EXPECT_EQ(d.m_name, "Notes");
    EXPECT_TRUE(d.m_nameEnabled && d.m_classEnabled);
    EXPECT_EQ(d.m_classChoices.size(), 22u);
    d.m_list.SetCurSel(0);
    d.OnSelChangeList();
    EXPECT_FALSE(d.m_nameEnabled || d.m_classEnabled);  // the main design
    d.m_list.SetCurSel(3);
    d.OnSelChangeList();
    EXPECT_TRUE(d.m_nameEnabled);
    EXPECT_FALSE(d.m_classEnabled);  // a diagram keeps its class
    d.m_showDeleted = 1;
    d.OnShowDeleted();
    EXPECT_EQ(rows(d), (std::vector<std::string>{"Main design", "Bleed", "Art", "Gone (deleted )", "Diagram", "Notes"}));
    d.OnOK();
  }, script);
  EXPECT_EQ(script.pending(), 0u);
  // The choice lasts for the next opening.
  run([&](CPropertiesOvlDlg& d) { EXPECT_EQ(d.m_list.GetCount(), 6); }, script);
}

TEST_F(OverlayPropertiesTest, TheSpinMovesRowsAndTheirDrawingPlaces) {
  pal_test::ModalScript script;
  run([&](CPropertiesOvlDlg& d) {
    d.m_list.SelectRow(0);
    d.OnSpinDelta(-1);  // up on the first row: nothing
    EXPECT_EQ(rows(d)[0], "Main design");
    d.m_list.SelectRow(1);
    d.OnSpinDelta(1);  // the bleed layer goes below the art layer
    EXPECT_EQ(rows(d), (std::vector<std::string>{"Main design", "Art", "Bleed", "Diagram", "Notes"}));
    EXPECT_EQ(d.m_list.GetCurSel(), 2);
    std::array<int32_t, engine::kLayerSlots> order{};
    ASSERT_EQ(engine::engineGetLayerDrawingOrder(workspace, &order), 6);
    EXPECT_EQ(std::vector<int32_t>(order.begin(), order.begin() + 7), (std::vector<int32_t>{0, 2, 1, 3, 4, 5, 6}));
    d.OnSpinDelta(-1);
    EXPECT_EQ(rows(d)[1], "Bleed");
    ASSERT_EQ(engine::engineGetLayerDrawingOrder(workspace, &order), 6);
    EXPECT_EQ(order[1], 1);
    d.OnOK();
  }, script);
}

TEST_F(OverlayPropertiesTest, NamesAndClassesReachTheWorkspace) {
  SetCurrentLayer(workspace, 1);
  pal_test::ModalScript script;
  run([&](CPropertiesOvlDlg& d) {
    d.m_name = "  Outer bleed ";
    d.OnNameChange();
    EXPECT_EQ(d.m_list.GetText(1), "  Outer bleed ");
    d.OnNameKillFocus();
    EXPECT_EQ(layerName(1), "Outer bleed");
    EXPECT_EQ(d.m_list.GetText(1), "Outer bleed");
    d.m_name = "";
    d.OnNameKillFocus();  // an empty name brings the stored one back
    EXPECT_EQ(d.m_name, "Outer bleed");
    EXPECT_EQ(layerName(1), "Outer bleed");
    d.OnClassSelChange(7);  // inside bleed
    EXPECT_EQ(d.m_list.GetRowClass(1), 16);
    EXPECT_EQ(table().classes[1], 16);
    d.OnOK();
  }, script);
}

TEST_F(OverlayPropertiesTest, ClosingReportsEmptyAndDuplicateNamesAndStillEnds) {
  pal_test::ModalScript script;
  engine::setStringVariable(&workspace->variables.store, engine::engineStatus().statusCode, "O5N$",
                            " Bleed  ");
  EXPECT_EQ(run([](CPropertiesOvlDlg& d) { d.OnOK(); }, script, {"There are 2 layers with the same name:\nBleed"}),
            IDOK);
  engine::setStringVariable(&workspace->variables.store, engine::engineStatus().statusCode, "O4N$", "");
  int selectedLayer = -1;
  EXPECT_EQ(run([&](CPropertiesOvlDlg& d) {
              d.OnLayersButton();
              selectedLayer = d.m_list.GetRowLayer(d.m_list.GetCurSel());
            }, script, {"The name is not valid for a layer."}),
            7268);
  EXPECT_EQ(selectedLayer, 4);
  EXPECT_EQ(script.pending(), 0u);
}

TEST_F(OverlayPropertiesTest, ClosingOnOutsideGraphicsMakesTheMainDesignCurrentAndHidesDiagrams) {
  SetCurrentLayer(workspace, 2);
  pal_test::ModalScript script;
  run([](CPropertiesOvlDlg& d) { d.OnCancel(); }, script);
  EXPECT_EQ(workspace->currentLayer, 0);
  EXPECT_EQ(table().shown[4], 0);  // the diagram
  EXPECT_EQ(table().shown[0], 1);
  SetCurrentLayer(workspace, 4);
  run([](CPropertiesOvlDlg& d) { d.OnOK(); }, script);
  EXPECT_EQ(workspace->currentLayer, 4);
  EXPECT_EQ(table().shown[4], 1);
}

}  // namespace layers_dialog_test
}  // namespace
}  // namespace views
