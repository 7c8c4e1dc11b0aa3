#include "ui/app/ui_helpers.h"

#include "engine/base/tolerances.h"
#include "pal/qt_wnd/framework_strings.h"

#include <cctype>
#include <cmath>
#include <filesystem>
#include <numbers>

#include "defaults/defaults_services.h"
#include "defaults/user_defaults_catalogue.h"
#include "engine/command_params/param_report.h"
#include "engine/context/workspace.h"
#include "frontend/app_entries.h"
#include "frontend/command_runner.h"
#include "frontend/evaluation_entries.h"
#include "frontend/file_variable_entry.h"
#include "frontend/text_run_entry.h"
#include "pal/native_path.h"
#include "pal/qt_wnd/menu.h"
#include "pal/qt_wnd/monitors.h"
#include "pal/resources/resource_chain.h"
#include "platform/status_codes.h"
#include "platform/strings.h"
#include "ui/app/cad_app.h"
#include "ui/app/qn_app.h"

namespace {

constexpr UINT kProductTitle = 112;
constexpr UINT kTaskModal = 0x2000;
constexpr double kPi = std::numbers::pi;

bool isBlankChar(char c) { return c == ' ' || c == '\t'; }

// A refusal of the helpers, reported like a failed engine call: the code
// goes into the last-error buffer that ShowEngineError reads.
void refuse(platform::StatusCode code) { engine::engineSetLastError(code); }

}  // namespace

// ---- reaching the application ----

CCadApp* GetCadApp() { return ApplicationClosing() ? nullptr : dynamic_cast<CCadApp*>(AfxGetApp()); }

CQNApp* GetApplication() { return ApplicationClosing() ? nullptr : dynamic_cast<CQNApp*>(AfxGetApp()); }

// ---- texts and messages ----

HCURSOR LoadAppCursor(UINT id) { return pal::LoadCursorResource(id); }

bool ShowAppCursor(UINT id) {
  HCURSOR cursor = LoadAppCursor(id);
  pal::SetCursor(cursor);
  return cursor != nullptr;
}

std::string LoadResourceString(UINT id) {
  if (id == 0) return {};
  const std::string* text = pal::res::findString(id);
  // The framework's own prompts come last, as from the framework's library.
  if (text == nullptr) text = pal::frameworkString(id);
  return text == nullptr ? std::string() : *text;
}

std::string GetShortcutText(UINT tableId, UINT commandId) { return pal::GetAcceleratorText(tableId, commandId); }

std::string LoadFileDialogFilter(UINT id) {
  std::string filter = LoadResourceString(id);
  for (char& c : filter)
    if (c == '|') c = '\0';
  return filter;
}

int ShowMessageBox(const std::string& text, const std::string& caption, UINT flags, CWnd* owner) {
  if (owner == nullptr) owner = AfxGetMainWnd();
  HWND hwnd = owner != nullptr && IsWindow(owner->m_hWnd) ? owner->m_hWnd : nullptr;
  return MessageBox(hwnd, text, caption, flags);
}

int AppMessageBox(const std::string& text, UINT flags, CWnd* owner) {
  return ShowMessageBox(text, LoadResourceString(kProductTitle), flags, owner);
}

int AppMessageBoxId(UINT textId, UINT flags, CWnd* owner) {
  return AppMessageBox(LoadResourceString(textId), flags, owner);
}

int AppMessageBoxIds(UINT textId, UINT captionId, UINT flags, CWnd* owner) {
  return ShowMessageBox(LoadResourceString(textId), LoadResourceString(captionId), flags, owner);
}

void ShowDesignProblemMessage() {
  MessageBox(nullptr, LoadResourceString(18777), "Trevalnix", MB_OK | MB_ICONERROR | kTaskModal);
}

void ShowEngineError(const std::string& text, bool withEngineMessage) {
  std::string message = text;
  if (!message.empty()) message += "\n\n";
  if (withEngineMessage) {
    const engine::StatusBuffer& code = engine::engineLastErrorCode();
    message += LoadResourceString(21668) + engine::engineLastErrorMessage(std::string_view(code.data(), code.size()));
  }
  const std::string shown = LoadResourceString(21670) + ":" + message;
  if (CCadApp* app = GetCadApp()) {
    app->GetMessageHandler(true)->ShowMessage(shown, 0, nullptr);
  } else {
    CMfcMessageHandler().ShowMessage(shown, 0, nullptr);
  }
}

void ShowEngineCommandError(const std::string& line) {
  std::string shown = line;
  const size_t blank = shown.find(' ');
  std::string first = shown.substr(0, blank);
  for (char& c : first) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (first == "loggeom") shown = blank == std::string::npos ? std::string() : shown.substr(blank + 1);
  ShowEngineError(shown, true);
}

std::string BuildRevisionTitle() {
  std::string title = LoadResourceString(kProductTitle) + " " + LoadResourceString(22907) + " ";
  const std::string extra = LoadResourceString(19453);
  if (!extra.empty()) title += extra + " ";
  return title + LoadResourceString(2532) + " " + LoadResourceString(22888);
}

// ---- engine commands ----

namespace {

// The workspace and view a helper works on: the application's own when the
// caller names neither.
void defaultToApplication(engine::EngineContext*& workspace, engine::EngineView*& view) {
  if (workspace != nullptr || view != nullptr) return;
  if (CCadApp* app = GetCadApp()) {
    workspace = app->GetWorkspace();
    view = app->GetPlotContext();
  }
}

}  // namespace

bool RunEngineCommandText(engine::EngineContext* workspace, engine::EngineView* view, const std::string& command,
                          int* errorFlag) {
  defaultToApplication(workspace, view);
  const bool ok = engine::engineRunCommand(workspace, view, nullptr, command) != 0;
  if (errorFlag != nullptr) {
    *errorFlag = ok ? 0 : 1;
  } else if (!ok) {
    ShowEngineError(LoadResourceString(21660) + command, true);
  }
  return ok;
}

namespace {

// The evaluation's outcome reported as the helpers do.
void reportEvaluation(bool ok, const std::string& text, int* errorFlag) {
  if (errorFlag != nullptr) {
    *errorFlag = ok ? 0 : 1;
  } else if (!ok) {
    ShowEngineError(LoadResourceString(21669) + text, true);
  }
}

}  // namespace

float EvaluateExpression(engine::EngineContext* workspace, engine::EngineView* view, const std::string& text,
                         int* errorFlag) {
  defaultToApplication(workspace, view);
  float value = 0.0f;
  const bool ok = engine::engineEvaluateExpression(workspace, view, text.c_str(), &value) != 0;
  reportEvaluation(ok, text, errorFlag);
  return ok ? value : 0.0f;
}

bool TestEngineCondition(engine::EngineContext* workspace, engine::EngineView* view, const std::string& text,
                         int* errorFlag) {
  defaultToApplication(workspace, view);
  int truth = 0;
  const bool ok = engine::engineTestCondition(workspace, view, text.c_str(), &truth) != 0;
  reportEvaluation(ok, text, errorFlag);
  return ok && truth != 0;
}

float EvaluateAppExpression(const std::string& text, int* errorFlag) {
  return EvaluateExpression(nullptr, nullptr, text, errorFlag);
}

std::string EvaluateTextExpression(engine::EngineContext* workspace, engine::EngineView* view,
                                   const std::string& text, int* errorFlag) {
  defaultToApplication(workspace, view);
  std::string value;
  const bool ok = engine::engineRunCompiledText(workspace, view, text.c_str(), &value) != 0;
  reportEvaluation(ok, text, errorFlag);
  return ok ? value : std::string{};
}

bool QuoteNameForCommand(std::string_view name, std::string& quoted, char quote) {
  for (char c : name) {
    const auto u = static_cast<unsigned char>(c);
    if (u < 0x20 || u == 0x7F) {
      refuse(status::UFANAM);
      return false;
    }
  }
  if (quote == '\'' || quote == '`') {
    quoted = name.empty() ? std::string(2, quote) : QuoteText(name, quote);
  } else {
    quoted = engine::quoteCommandText(name);
  }
  return true;
}

// ---- number formatting ----

namespace {
constexpr int kFieldWidth = 15;
constexpr double kLimit = 100.0;
}  // namespace

std::string FormatNumber(double value, char format, int decimals) {
  return StripLeadingBlanks(engine::engineFormatNumber(value, format, decimals, kFieldWidth, kLimit));
}

std::string FormatNumberPadded(double value, char format, int decimals, double limit) {
  return engine::engineFormatNumber(value, format, decimals, kFieldWidth, limit);
}

std::string FormatLength(double value, int system) {
  CCadApp* app = GetCadApp();
  if (app == nullptr) return {};
  const NumberFormat* f = app->GetNumberFormat(system);
  return FormatNumber(value, f->format, f->decimals);
}

std::string FormatNumberAuto(double magnitude, double value) {
  int decimals = 6;
  if (magnitude >= 1000000) decimals = 0;
  else if (magnitude >= 1000) decimals = 2;
  else if (magnitude >= 100) decimals = 3;
  else if (magnitude >= 10) decimals = 4;
  else if (magnitude >= 1) decimals = 5;
  return FormatNumber(value, 'D', decimals);
}

std::string FormatNumberSelf(double value) { return FormatNumberAuto(value, value); }

std::string FormatNumberSix(double value) {
  std::string text = StripLeadingBlanks(engine::engineFormatNumber(value, 'D', 6, 0, kLimit));
  while (!text.empty() && isBlankChar(text.back())) text.pop_back();
  return text;
}

std::string FormatLengthExpression(double length, double unitFactor) {
  if (unitFactor != 1.0) return FormatNumber(length / unitFactor, 'D', 4) + "*#I";
  return FormatNumber(length, 'D', 5) + "*#M";
}

double SmallestStep() {
  CCadApp* app = GetCadApp();
  if (app == nullptr) return 0.001;
  return std::pow(10.0, -app->GetNumberFormat(-1)->decimals);
}

bool ParseIntAtLeast(std::string_view text, long long minimum, long long& value) {
  while (!text.empty() && isBlankChar(text.front())) text.remove_prefix(1);
  while (!text.empty() && isBlankChar(text.back())) text.remove_suffix(1);
  if (text.empty()) return false;
  if (!(std::isdigit(static_cast<unsigned char>(text[0])) || text[0] == '-')) return false;
  for (size_t i = 1; i < text.size(); ++i)
    if (!std::isdigit(static_cast<unsigned char>(text[i]))) return false;
  // Digits beyond the range of the result saturate rather than wrap.
  const bool negative = text[0] == '-';
  long long result = 0;
  for (size_t i = negative ? 1 : 0; i < text.size(); ++i) {
    const int digit = text[i] - '0';
    if (result > (9223372036854775807LL - digit) / 10) {
      result = 9223372036854775807LL;
      break;
    }
    result = result * 10 + digit;
  }
  value = negative ? -result : result;
  return value >= minimum;
}

// ---- texts ----

std::string StripLeadingBlanks(std::string_view text) {
  size_t i = 0;
  while (i < text.size() && isBlankChar(text[i])) ++i;
  return std::string(text.substr(i));
}

std::string FirstLine(std::string_view text) { return std::string(text.substr(0, text.find('\n'))); }

std::string GetWord(std::string_view text, int n, bool underscoresToBlanks) {
  if (n < 1) return {};
  size_t i = 0;
  for (int k = 1;; ++k) {
    while (i < text.size() && text[i] == ' ') ++i;
    if (i >= text.size()) return {};
    size_t end = i;
    while (end < text.size() && text[end] != ' ') ++end;
    if (k == n) {
      std::string word(text.substr(i, end - i));
      if (underscoresToBlanks)
        for (char& c : word)
          if (c == '_') c = ' ';
      return word;
    }
    i = end;
  }
}

std::string GetNthWord(std::string_view text, int n) { return GetWord(text, n, false); }

bool IsBlank(std::string_view text) {
  for (char c : text)
    if (!std::isspace(static_cast<unsigned char>(c))) return false;
  return true;
}

std::string QuoteText(std::string_view text, char quote) {
  if (text.empty()) return {};
  std::string out(1, quote);
  for (char c : text) {
    out += c;
    if (c == quote) out += c;
  }
  out += quote;
  return out;
}

int RemoveChar(std::string& text, char c) {
  const size_t before = text.size();
  std::erase(text, c);
  return static_cast<int>(before - text.size());
}

std::string ReplaceChar(std::string_view text, char from, char to) {
  std::string out(text);
  for (char& c : out)
    if (c == from) c = to;
  return out;
}

void CopyToBuffer(std::string_view text, int capacity, char* buffer) {
  if (buffer == nullptr || capacity < 1) return;
  const size_t n = std::min(text.size(), static_cast<size_t>(capacity - 1));
  text.copy(buffer, n);
  buffer[n] = '\0';
}

std::string AnchorText(int position) {
  static const char* const kTexts[] = {" TOP LEFT ", " TOP ",         " TOP RIGHT ", " LEFT ",        " CENTER ",
                                       " RIGHT ",    " BOTTOM LEFT ", " BOTTOM ",    " BOTTOM RIGHT "};
  return kTexts[position >= 0 && position < 8 ? position : 8];
}

std::string LayerClassName(int layerClass) {
  static const UINT kIds[] = {22128, 22129, 22130, 22131, 22132, 22133, 22134, 22135, 22136,
                              22137, 22138, 22222, 22924, 24248, 24448, 24449, 24470, 24540,
                              24542, 24684, 24685, 24686, 18595, 18596, 28155, 28156};
  if (layerClass == 99) return LoadResourceString(18387);
  if (layerClass < 0 || layerClass > 25) return {};
  return LoadResourceString(kIds[layerClass]);
}

std::vector<int> LayerClassList() {
  return {1, 2, 3, 4, 5, 6, 7, 16, 8, 17, 9, 10, 14, 15, 18, 19, 20, 21, 22, 23, 24, 25, -1};
}

// ---- paths and files ----

std::string GetPathDirectory(std::string_view path, bool keepEmpty) {
  size_t at = path.rfind('\\');
  if (at == std::string_view::npos) at = path.rfind('/');
  if (at == std::string_view::npos) at = path.rfind(':');
  if (at == std::string_view::npos) return keepEmpty ? std::string() : std::string(".\\");
  return std::string(path.substr(0, at + 1));
}

std::string GetFileNamePart(std::string_view path) {
  const bool at = !path.empty() && path[0] == '@';
  const char order[2][3] = {{'\\', '/', ':'}, {':', '/', '\\'}};
  for (char separator : order[at ? 1 : 0]) {
    const size_t i = path.rfind(separator);
    if (i != std::string_view::npos) return std::string(path.substr(i + 1));
  }
  return std::string(path);
}

std::string GetFileBaseName(std::string_view path) {
  const std::string name = GetFileNamePart(path);
  const size_t dot = name.rfind('.');
  if (dot == std::string::npos || dot == 0) return name;
  return name.substr(0, dot);
}

std::string GetFileExtension(std::string_view path) {
  const size_t dot = path.rfind('.');
  return dot == std::string_view::npos ? std::string() : std::string(path.substr(dot + 1));
}

std::string StripTrailingSeparators(std::string_view path) {
  while (!path.empty() && (path.back() == '\\' || path.back() == '/')) path.remove_suffix(1);
  return std::string(path);
}

std::string QuoteFileName(std::string_view path) {
  const std::string name = GetFileNamePart(path);
  if (name.find_first_of(" \";") == std::string::npos) return name;
  return QuoteText(name, '"');
}

bool SplitExtensionMatch(std::string_view path, std::string& base, UINT filterId) {
  base = std::string(path);
  const size_t dot = path.rfind('.');
  if (dot == std::string_view::npos) return false;
  base = std::string(path.substr(0, dot));
  const std::string extension(path.substr(dot));
  const std::string filter = (filterId == 0 ? std::string() : LoadResourceString(filterId)) + ";*.TXT";
  size_t start = 0;
  while (start <= filter.size()) {
    size_t end = filter.find(';', start);
    if (end == std::string::npos) end = filter.size();
    const std::string entry = filter.substr(start, end - start);
    const size_t entryDot = entry.find('.');
    if (entryDot != std::string::npos) {
      const std::string entryExtension = entry.substr(entryDot);
      if (entryExtension.size() == extension.size() &&
          std::equal(extension.begin(), extension.end(), entryExtension.begin(), [](char a, char b) {
            return std::toupper(static_cast<unsigned char>(a)) == std::toupper(static_cast<unsigned char>(b));
          }))
        return true;
    }
    start = end + 1;
  }
  return false;
}

bool Strip3DModelExtension(std::string_view path, std::string& base) { return SplitExtensionMatch(path, base, 24853); }

bool StripDesignExtension(std::string_view path, std::string& base) { return SplitExtensionMatch(path, base, 21607); }

bool IsWebAddress(std::string_view path) {
  auto startsNoCase = [&](std::string_view prefix) {
    if (path.size() < prefix.size()) return false;
    for (size_t i = 0; i < prefix.size(); ++i)
      if (std::tolower(static_cast<unsigned char>(path[i])) != prefix[i]) return false;
    return true;
  };
  return startsNoCase("http://") || startsNoCase("https://");
}

bool QueryFileVariable(std::string_view path, std::string_view reference) {
  std::string name;
  if (!PrepareTargetFile(path, name, false)) return false;
  return engine::engineQueryFileVariable(name, reference);
}

bool PrepareTargetFile(std::string_view path, std::string& name, bool deleteExisting) {
  if (IsWebAddress(path)) {
    name = std::string(path);
    return true;
  }
  std::string native = pal::resolveNativePath(path);
  if (native.empty()) {
    refuse(status::UFANAM);
    return false;
  }
  if (native[0] != '/') {
    std::error_code error;
    const std::filesystem::path cwd = std::filesystem::current_path(error);
    if (error) {
      refuse(status::UIFACC);
      return false;
    }
    native = cwd.string() + "/" + native;
  }
  name = native;
  if (!deleteExisting) return true;
  std::error_code error;
  const std::filesystem::file_status existing = std::filesystem::symlink_status(native, error);
  if (error == std::errc::no_such_file_or_directory) return true;  // nothing there to delete
  if (error || existing.type() != std::filesystem::file_type::regular) {
    refuse(status::UIFACC);
    return false;
  }
  if (!std::filesystem::remove(native, error) || error) {
    refuse(status::UIFACC);
    return false;
  }
  return true;
}

// ---- geometry ----

bool NearlyEqual(double a, double b) { return std::fabs(a - b) < engine::kPointToleranceD; }

bool AnglesEqual(double a, double b) {
  const double d = a - b;
  return std::fabs(d) < 1e-5 || std::fabs(d - 2 * kPi) < 1e-5 || std::fabs(d + 2 * kPi) < 1e-5;
}

double MirrorAngle(double angle) { return AnglesEqual(angle, 0) ? 0 : std::fabs(2 * kPi - angle); }

bool IsAngledLineType(int lineType) { return lineType >= 267 && lineType <= 270; }

bool IsEvenAngledLineType(int lineType) { return lineType == 268 || lineType == 270; }

double Distance(const CCoord& a, const CCoord& b) { return std::hypot(a.x - b.x, a.y - b.y); }

double DistanceInt(const POINT& a, const POINT& b) {
  return std::hypot(static_cast<double>(a.x) - b.x, static_cast<double>(a.y) - b.y);
}

double DirectionAngle(const CCoord& from, const CCoord& to) {
  const double dx = std::fabs(to.x - from.x);
  const double dy = std::fabs(to.y - from.y);
  if (dx <= (dy + kAxisDirectionSlack) * 0.000001) return from.y > to.y ? 3 * kPi / 2 : kPi / 2;
  if (dy <= (dx + kAxisDirectionSlack) * 0.000001) return from.x > to.x ? kPi : 0;
  double a = std::atan(dy / dx);
  if (from.x > to.x) a = kPi - a;
  return from.y > to.y ? 2 * kPi - a : a;
}

namespace {

bool isVertical(double angle) { return AnglesEqual(angle, kPi / 2) || AnglesEqual(angle, 3 * kPi / 2); }

CCoord generalIntersection(const CCoord& a, double angleA, const CCoord& b, double angleB) {
  const double tA = std::tan(angleA);
  const double tB = std::tan(angleB);
  CCoord r;
  r.x = (a.y - b.y - tA * a.x + tB * b.x) / (tB - tA);
  r.y = a.y + tA * (r.x - a.x);
  return r;
}

}  // namespace

CCoord CCoord::FromLineIntersection(const CCoord& a, double angleA, const CCoord& b, double angleB, int& parallel) {
  if (AnglesEqual(angleA, angleB) || AnglesEqual(angleA, angleB + kPi)) {
    parallel = 1;
    return a;
  }
  if (isVertical(angleA)) return CCoord{a.x, b.y + std::tan(angleB) * (a.x - b.x)};
  if (isVertical(angleB)) return CCoord{b.x, a.y + std::tan(angleA) * (b.x - a.x)};
  return generalIntersection(a, angleA, b, angleB);
}

CCoord CCoord::FromProjection(const CCoord& p, const CCoord& q, double angle) {
  if (AnglesEqual(angle, 0) || AnglesEqual(angle, kPi)) return CCoord{p.x, q.y};
  if (isVertical(angle)) return CCoord{q.x, p.y};
  const double normal = angle > 3 * kPi / 2 ? angle - kPi / 2 : angle + kPi / 2;
  return generalIntersection(q, angle, p, normal);
}

CCoord CCoord::FromDirectionNearest(const CCoord& point, double angle, double distance, const CCoord& reference) {
  const CCoord forward{point.x + distance * std::cos(angle), point.y + distance * std::sin(angle)};
  const CCoord backward{point.x - distance * std::cos(angle), point.y - distance * std::sin(angle)};
  return Distance(forward, reference) < Distance(backward, reference) ? forward : backward;
}

std::string FormatSize(const CCoord& size) { return FormatLength(size.x, -1) + " x " + FormatLength(size.y, -1); }

bool KeepRectOnMonitor(HWND window, RECT& rect) {
  MONITORINFO info;
  info.cbSize = sizeof(MONITORINFO);
  const HMONITOR monitor = MonitorFromWindow(window, MONITOR_DEFAULTTONEAREST);
  if (monitor == nullptr || !GetMonitorInfoW(monitor, &info)) return true;
  return KeepRectInWorkArea(info.rcWork, rect);
}

bool KeepRectInWorkArea(const RECT& work, RECT& rect) {
  if (rect.bottom > work.bottom) {
    const LONG up = rect.bottom - work.bottom;
    rect.top -= up;
    rect.bottom -= up;
    return false;
  }
  if (rect.top >= work.top && rect.left >= work.left && rect.right <= work.right) return true;
  if (rect.top < work.top) {
    const LONG down = work.top - rect.top;
    rect.top += down;
    rect.bottom += down;
  } else if (rect.right > work.right) {
    const LONG left = rect.right - work.right;
    rect.left -= left;
    rect.right -= left;
  } else {
    const LONG right = work.left - rect.left;
    rect.left += right;
    rect.right += right;
  }
  return false;
}

// ---- engine files ----

bool FindEngineFile(std::string_view name, std::string& path) {
  path = std::string(name);
  std::string found;
  if (engine::engineFindFile(name, 0, found)) path = found;
  return true;
}

bool FileKindFromName(std::string_view path, int& kind) {
  kind = engine::engineForeign3DKind(path);
  return kind != 0;
}

int PreviewRunsInline(std::string_view path) {
  std::string extension = GetFileExtension(path);
  for (char& c : extension) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  if (extension == "PDF" || extension == "AI") return 3;
  const int kind = engine::engineForeign3DKind(path);
  return kind == 0 || kind == 60 ? 1 : 0;
}

// ---- workspace variables ----

bool LayerNameVariable(engine::EngineContext* workspace, int layer, std::string& text) {
  const std::string name = "O" + std::to_string(layer) + "N$";
  if (text.empty()) return engine::engineGetStringVariable(workspace, name, text);
  return engine::engineSetStringVariable(workspace, name, text);
}

void SetCurrentLayer(engine::EngineContext* workspace, int n) {
  if (workspace == nullptr) return;
  const int count = engine::engineLayerCount(workspace);
  const int mode = workspace->mode;
  const int limit = mode == 3 || mode == 6 ? std::min(123, count + 23) : std::min(249, count + 1);
  if (n < 0 || n > limit) return;
  if (engine::engineSetNumberVariable(workspace, "CUROL", static_cast<float>(n)))
    workspace->currentLayer = static_cast<int16_t>(n);
}

void ClearNickVariables(engine::EngineContext* workspace) {
  for (const char* name : {"NICK.SIZE", "NICK.OFFSET", "NICK.SPACE", "NICK.NUM", "NICK.PLACE"})
    engine::engineDeleteVariable(workspace, name);
}

bool TackBridgeVariables(engine::EngineContext* workspace, TackBridgeSettings& settings, int direction) {
  if (workspace == nullptr) return false;
  if (direction == 0) {
    (void)engine::engineDefineVariable(workspace, "TACK.");
    return engine::engineSetNumberVariable(workspace, "TACK.TKDIS", settings.distance) &&
           engine::engineSetNumberVariable(workspace, "TACK.TWID", settings.width) &&
           engine::engineSetNumberVariable(workspace, "TACK.TYPE", static_cast<float>(settings.type)) &&
           engine::engineSetNumberVariable(workspace, "TACK.SIDE", static_cast<float>(settings.side));
  }
  settings = TackBridgeSettings{};
  float value = 0;
  if (!engine::engineGetNumberVariable(workspace, "TACK.TKDIS", value)) return false;
  settings.distance = value;
  if (!engine::engineGetNumberVariable(workspace, "TACK.TWID", value)) return false;
  settings.width = value;
  if (!engine::engineGetNumberVariable(workspace, "TACK.TYPE", value)) return false;
  settings.type = static_cast<int>(value);
  if (!engine::engineGetNumberVariable(workspace, "TACK.SIDE", value)) return false;
  settings.side = static_cast<int>(value);
  return true;
}

bool FindStdMenuVariable(engine::EngineContext* workspace, std::string_view name, int& menu, int& entry) {
  menu = 0;
  entry = 0;
  std::string wanted(name);
  for (char& c : wanted) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  const int menus = engine::engineStdMenuCount(workspace);
  for (int i = 1; i <= menus; ++i) {
    int entries = engine::engineStdMenuEntryCount(workspace, i);
    if (entries <= 0) entries = engine::engineStdMenuVariableCount(workspace, i);
    for (int j = 1; j <= entries; ++j) {
      std::string variable;
      if (engine::engineGetStdMenuVariableName(workspace, i, j, variable) && variable == wanted) {
        menu = i;
        entry = j;
        return true;
      }
    }
  }
  return false;
}

void ClearSpecialLayerChecks(LayerChecks& table, int chosen) {
  auto classOf = [&](int layer) {
    return layer >= 0 && static_cast<size_t>(layer) < table.classes.size() ? table.classes[static_cast<size_t>(layer)]
                                                                           : -1;
  };
  const int chosenClass = classOf(chosen);
  if (chosenClass == 11 || chosenClass == 13) return;
  for (int layer = 0; layer <= table.count && static_cast<size_t>(layer) < table.checks.size(); ++layer) {
    const int c = classOf(layer);
    if (c == 11 || c == 13) table.checks[static_cast<size_t>(layer)] = 0;
  }
}

namespace {

// The display names of the nick styles of a table and of its nested tables, in tree order.
void appendNickStyleNames(defaults::CDefaultContainer& table, std::vector<std::string>& names) {
  for (const std::unique_ptr<defaults::CDefault>& child : table.children) {
    if (auto* nested = dynamic_cast<defaults::CTableDefaults*>(child.get())) {
      appendNickStyleNames(*nested, names);
    } else if (child->IsTableItem()) {
      names.push_back(platform::wstringToUtf8(defaults::GetDisplayText(*child)));
    }
  }
}

}  // namespace

void FillNickStylesCombo(ComboEntries& combo, std::string_view selected) {
  defaults::CNickStylesTable table;
  if (table.Load(defaults::kOriginSharedThenUser, 1) != defaults::kLoadDone) {
    const std::string text = platform::wstringToUtf8(defaults::lastDefaultsErrorText());
    if (CCadApp* app = GetCadApp()) app->GetMessageHandler(true)->ShowMessage(text, 0, nullptr);
  }
  std::vector<std::string> names;
  appendNickStyleNames(table, names);
  int chosen = -1;
  for (const std::string& name : names) {
    if (name.empty()) continue;
    combo.items.push_back(name);
    if (name == selected) chosen = static_cast<int>(combo.items.size()) - 1;
  }
  combo.selection = chosen >= 0 ? chosen : (combo.items.empty() ? -1 : 0);
}

// ---- bitmaps ----

bool ReplaceBitmapColour(const pal::HBITMAP& bitmap, COLORREF from, COLORREF to) {
  if (!bitmap) return false;
  auto pixelOf = [](COLORREF c) {
    return (static_cast<uint32_t>(GetRValue(c)) << 16) | (static_cast<uint32_t>(GetGValue(c)) << 8) | GetBValue(c);
  };
  const uint32_t source = pixelOf(from);
  const uint32_t target = pixelOf(to);
  for (uint32_t& pixel : bitmap->pixels)
    if ((pixel & 0xFFFFFFu) == source) pixel = (pixel & 0xFF000000u) | target;
  return true;
}
