/*
 * Opens http and https addresses through the opener set by setUrlOpener, or through the desktop's
 * handler when none is set. Any other request is refused before either is called.
 */
#include "pal/qt_wnd/shell_execute.h"

#include <QDesktopServices>
#include <QString>
#include <QUrl>

#include <cstring>
#include <utility>

namespace pal {

namespace {

UrlOpener& replacement() {
  static UrlOpener opener;
  return opener;
}

bool isWebAddress(const std::string& address) {
  const QUrl url(QString::fromStdString(address), QUrl::StrictMode);
  return url.isValid() && (url.scheme() == "http" || url.scheme() == "https") && !url.host().isEmpty();
}

}  // namespace

intptr_t ShellExecuteA(HWND, const char* verb, const char* file, const char*, const char*, int) {
  if (verb == nullptr || std::strcmp(verb, "open") != 0 || file == nullptr || !isWebAddress(file)) return 2;
  const std::string address(file);
  const bool opened = replacement() ? replacement()(address)
                                    : QDesktopServices::openUrl(QUrl(QString::fromStdString(address)));
  // Callers of ShellExecute take values above 32 as success, so 42 passes and 5 fails.
  return opened ? 42 : 5;
}

// Hands back the previous opener so the caller can restore it.
UrlOpener setUrlOpener(UrlOpener opener) { return std::exchange(replacement(), std::move(opener)); }

}  // namespace pal
