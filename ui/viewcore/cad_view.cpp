// The operations the view base implements itself: the view values and texts
// from the application's settings, the cursor point, the logged command and
// the message handlers. Everything else is implemented by the views.
#include "ui/viewcore/cad_view.h"

#include "ui/app/ui_helpers.h"

namespace {

// Default decimals of number entry.
constexpr float kDefaultEntryDecimals = 2.0f;

}  // namespace

CCadView::CCadView() : snap_(std::make_unique<LastSnapRecord>()) {
  handlerMode0_ = new CMfcMessageHandler();
  handlerMode1_ = handlerMode0_;
}

CCadView::~CCadView() {
  // The view is going: the selected items are freed without it.
  selection_.owner = nullptr;
  selection_.ReleaseBound();
  delete handlerMode0_;
  handlerMode0_ = handlerMode1_ = nullptr;
}

void CCadView::AfterDraw(CGWnd* /*window*/, CDC* /*dc*/) {}

int CCadView::GetDefaultToolMode() { return 0; }

CMessageHandler* CCadView::GetMessageHandler(int mode) {
  return (mode & 0xFF) == 1 ? handlerMode1_ : handlerMode0_;
}

float CCadView::GetViewValue(int stringId) {
  if (stringId == 21487) return kDefaultEntryDecimals;
  CCadApp* app = GetCadApp();
  if (!app) return 0.0f;
  const SnapSettings& snap = app->GetSnapSettings();
  const OverrunSettings& overrun = app->GetOverrunSettings();
  const CloseUpSettings& zoom = app->GetCloseUpSettings();
  switch (stringId) {
    case 22039: return static_cast<float>(snap.snapTolerance);
    case 22040: return snap.angleMain;
    case 22041: return snap.angleZoom;
    case 22042: return snap.lengthMainMM;
    case 22043: return snap.lengthZoomMM;
    case 22145: return snap.lengthMainInch;
    case 22146: return snap.lengthZoomInch;
    case 22044: return static_cast<float>(snap.angleRefAllAxes);
    case 22045: return static_cast<float>(snap.useSnap);
    case 22150: return overrun.valueMM;
    case 22147: return overrun.valueInch;
    case 22049: return static_cast<float>(overrun.enabled);
    case 22050: return static_cast<float>(overrun.type);
    case 21608: return zoom.height;
    case 21609: return zoom.width;
    case 21610: return zoom.scale;
    case 27087: return zoom.height2;
    case 27088: return zoom.width2;
    case 27089: return zoom.scale2;
    case 27877: return zoom.scrollWheelZoomPercent;
    case 22882: return zoom.rectScale;
    case 27090: return static_cast<float>(zoom.keepCloseUps);
    case 27884: return static_cast<float>(zoom.moveCenter);
    case 27886: return zoom.viewStackSize;
    default: return 0.0f;
  }
}

std::string CCadView::GetViewText(int stringId) {
  if (stringId == 21488) return "F";
  if (stringId == 22048) {
    if (CCadApp* app = GetCadApp()) return app->GetOverrunSettings().expression;
  }
  return {};
}

CCoord CCadView::GetCursorPoint() {
  int error = 0;
  const double x = EvaluateNumber("#x", &error);
  const double y = EvaluateNumber("#y", nullptr);
  const double factor = GetUnitFactor();
  return CCoord(x * factor, y * factor);
}

int CCadView::RunLoggedCommand(const std::string& line) {
  // The undo step is always closed, also when the middle line fails. A line
  // that cannot be quoted (it holds a line end or a control character) is not
  // run, and the step reports failure.
  RunCommandLine("beginundo", nullptr);
  std::string quoted;
  const bool quotable = QuoteNameForCommand(line, quoted, '\'');
  if (quotable) RunCommandLine("loggeom " + quoted, nullptr);
  const int closed = RunCommandLine("endundo", nullptr);
  return quotable ? closed : 0;
}

int CCadView::DrawGraphic(const POINT& /*position*/, CGraphicObject* /*graphic*/, int /*inMemory*/, int /*option*/,
                          int /*target*/, int /*extra*/) {
  // The engine has no graphic drawing entry yet: nothing is drawn.
  return -1;
}
