/*
 * Keeps one process-wide record of format names and of the window holding the clipboard, and
 * answers format queries from Qt's clipboard. The open flag only arbitrates between callers here:
 * the availability query does not consult it. A registered number is an index into the name list
 * plus 0xC000, so entries must keep their positions.
 */
#include "pal/qt_wnd/clipboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QString>

#include <algorithm>
#include <cctype>
#include <vector>

namespace pal {

namespace {

struct ClipboardState {
  std::vector<std::string> names;  // registered names, by number - 0xC000
  bool open = false;
  HWND owner = nullptr;
};

ClipboardState& state() {
  static ClipboardState s;
  return s;
}

// Takes each byte as unsigned char because std::tolower is undefined for negative values other
// than EOF.
std::string lower(std::string_view text) {
  std::string out(text);
  std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return out;
}

}  // namespace

UINT RegisterClipboardFormat(std::string_view name) {
  if (name.empty()) return 0;
  std::vector<std::string>& names = state().names;
  const std::string key = lower(name);
  for (size_t i = 0; i < names.size(); ++i)
    if (lower(names[i]) == key) return kFirstRegisteredClipboardFormat + static_cast<UINT>(i);
  // The first spelling is kept: after "Abc", registering "ABC" returns the same number and the
  // MIME type still says "Abc".
  names.emplace_back(name);
  return kFirstRegisteredClipboardFormat + static_cast<UINT>(names.size() - 1);
}

std::string ClipboardFormatMimeType(UINT format) {
  const std::vector<std::string>& names = state().names;
  if (format < kFirstRegisteredClipboardFormat || format - kFirstRegisteredClipboardFormat >= names.size()) return {};
  return "application/x-zoreza-format;name=" + names[format - kFirstRegisteredClipboardFormat];
}

BOOL OpenClipboard(HWND owner) {
  if (QGuiApplication::instance() == nullptr || QGuiApplication::clipboard() == nullptr) return FALSE;
  ClipboardState& s = state();
  // The same owner may open again, but opens are not counted, so one close releases them all.
  if (s.open && s.owner != owner) return FALSE;
  s.open = true;
  s.owner = owner;
  return TRUE;
}

BOOL CloseClipboard() {
  ClipboardState& s = state();
  if (!s.open) return FALSE;
  s.open = false;
  s.owner = nullptr;
  return TRUE;
}

BOOL IsClipboardFormatAvailable(UINT format) {
  if (QGuiApplication::instance() == nullptr) return FALSE;
  const QClipboard* clipboard = QGuiApplication::clipboard();
  const QMimeData* data = clipboard ? clipboard->mimeData() : nullptr;
  if (data == nullptr) return FALSE;
  if (format == CF_TEXT || format == CF_UNICODETEXT) return data->hasText() ? TRUE : FALSE;
  const std::string mime = ClipboardFormatMimeType(format);
  return !mime.empty() && data->hasFormat(QString::fromStdString(mime)) ? TRUE : FALSE;
}

}  // namespace pal
