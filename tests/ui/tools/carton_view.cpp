/*
 * Runs the whole application on one design file inside a test and drives its view with mouse
 * messages. SetUp prepares environment, registry files and a message box handler before
 * InitInstance, then finds the design view in the active child frame. The mouse helpers need that
 * view, and pixelOf turns design coordinates into the points they take. TearDown closes the
 * application before it deletes the test's folder.
 */
#include "tests/ui/tools/carton_view.h"

#include <filesystem>

#include "defaults/defaults_services.h"
#include "pal/qt_wnd/modal.h"
#include "pal/registry.h"
#include "ui/app/main_frame.h"
#include "ui/controls/child_frame.h"
#include "ui/documents/document_open.h"

namespace tools_test {

namespace {

class CartonApp : public CQNApp {
 public:
  CDocument* OpenDocumentFile(const char* name) override {
    return name == nullptr ? nullptr : documents::OpenDocument(*this, name);
  }
};

}  // namespace

void CartonView::SetUp() {
  pal_test::App::SetUp();
  setenv("GUIROOTDIR", ZOREZA_SOURCE_DIR, 1);
  setenv("CRVSEARCH", (std::string(ZOREZA_SOURCE_DIR) + "/resources/install").c_str(), 1);
  // What the test changes goes to an overlay of its own.
  pal::setRegistryFiles(folder_ + "/registry-user.json", machineRegistry_, folder_ + "/registry-overlay.json");
  defaults::resetResolvedDefaultsPaths();
  // Message boxes are answered with OK and their text is kept in boxes_. The handler captures
  // this, so TearDown has to replace it.
  pal::setModalHandler([this](pal::ModalRequest& request) -> INT_PTR {
    boxes_.push_back(request.text);
    return IDOK;
  });
  auto app = std::make_unique<CartonApp>();
  app->m_resourceLibraryFolder = ZOREZA_LINGPAK_DIR;
  app->m_start.files.emplace_back(designFile_);
  app->SetTemplateRegistrar([viewClass = viewClass_](CQNApp& registering) {
    documents::TemplateClasses classes;
    classes.frame = RUNTIME_CLASS(CChildFrame);
    classes.designView = viewClass;
    documents::RegisterDocumentTemplates(registering, classes);
  });
  // Stored before the first ASSERT: a failed one leaves SetUp early, and TearDown then still finds
  // the application to close.
  app_ = std::move(app);
  ASSERT_TRUE(app_->InitInstance());
  for (int i = 0; i < 5; ++i) pal_test::pump();
  auto* frame = dynamic_cast<CMDIFrameWnd*>(app_->m_pMainWnd);
  ASSERT_NE(frame, nullptr);
  frame->MoveWindow(0, 0, 800, 600);
  pal_test::pump();
  CFrameWnd* child = frame->GetActiveFrame();
  // GetActiveFrame returns the main frame itself when no MDI child is active, hence the
  // comparison.
  view_ = child && child != frame ? dynamic_cast<views::CDesView*>(child->GetActiveView()) : nullptr;
  ASSERT_NE(view_, nullptr);
}

void CartonView::TearDown() {
  if (app_) {
    if (app_->m_pMainWnd) app_->m_pMainWnd->DestroyWindow();
    pal_test::pump();
    app_->ExitInstance();
    app_.reset();
  }
  pal::setModalHandler({});
  defaults::resetResolvedDefaultsPaths();
  std::filesystem::remove_all(folder_);
  pal_test::App::TearDown();
}

// Rounds to the nearest pixel, so 10.6 gives 11 where a plain cast would give 10.
CPoint CartonView::pixelOf(float x, float y) const {
  const CCoord p = view_->DesignToDevice(CCoord(x, y));
  return CPoint(static_cast<int>(std::lround(p.x)), static_cast<int>(std::lround(p.y)));
}

void CartonView::move(CPoint p, UINT flags) {
  (void)view_->SendMessage(WM_MOUSEMOVE, flags, MAKELPARAM(p.x, p.y));
  pal_test::pump();
}

// MK_LBUTTON goes with the press only, since on release the button is already up.
void CartonView::click(CPoint p, UINT flags) {
  move(p, flags);
  (void)view_->SendMessage(WM_LBUTTONDOWN, flags | MK_LBUTTON, MAKELPARAM(p.x, p.y));
  (void)view_->SendMessage(WM_LBUTTONUP, flags, MAKELPARAM(p.x, p.y));
  pal_test::pump();
}

}  // namespace tools_test
