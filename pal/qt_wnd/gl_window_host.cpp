/*
 * Gives the OpenGL layer two callbacks, one for a window's client size and one to show a finished
 * frame. On the interface thread both work on the window directly. On another thread the size
 * comes from a mutex-guarded cache, and the frame is copied and queued to the interface thread.
 */
#include "pal/qt_wnd/gl_window_host.h"

#include <QCoreApplication>
#include <QThread>

#include <map>
#include <mutex>
#include <vector>

#include "pal/gl/wgl.h"
#include "pal/qt_wnd/qt_impl.h"

namespace pal {

namespace {

// Client sizes seen on the interface thread, for the other threads.
std::mutex sizesMutex;
std::map<HWND, SIZE>& seenSizes() {
  static auto* sizes = new std::map<HWND, SIZE>;  // asked until the process ends
  return *sizes;
}

bool onInterfaceThread() {
  QCoreApplication* app = QCoreApplication::instance();
  return app != nullptr && QThread::currentThread() == app->thread();
}

// Only a call on the interface thread fills the cache, so another thread gets false for a window
// not yet measured there.
bool windowClientSize(HWND window, LONG* width, LONG* height) {
  std::lock_guard<std::mutex> lock(sizesMutex);
  if (onInterfaceThread()) {
    CWnd* wnd = CWnd::FromHandle(window);
    if (wnd == nullptr) {
      seenSizes().erase(window);
      return false;
    }
    CRect client;
    wnd->GetClientRect(&client);
    seenSizes()[window] = SIZE{client.Width(), client.Height()};
  }
  auto it = seenSizes().find(window);
  if (it == seenSizes().end()) return false;
  *width = it->second.cx;
  *height = it->second.cy;
  return true;
}

bool showFrame(HWND window, const BITMAPINFO& info, const void* bits) {
  CDC* dc = GetPresentationDc(window);
  if (dc == nullptr) return false;
  const auto rows = static_cast<UINT>(info.bmiHeader.biHeight);
  dc->SetDIBitsToDevice(0, 0, static_cast<DWORD>(info.bmiHeader.biWidth), rows, 0, 0, 0, rows, bits, &info,
                        DIB_RGB_COLORS);
  return true;
}

bool presentFrame(HWND window, const BITMAPINFO* info, const void* bits) {
  if (info == nullptr || bits == nullptr) return false;
  if (onInterfaceThread()) return showFrame(window, *info, bits);
  QCoreApplication* app = QCoreApplication::instance();
  if (app == nullptr) return false;
  // The caller may reuse its buffer once this returns, so the queued call carries its own header
  // and pixels. The copy is sized for 24-bit rows, and a negative height counts as 0 rows. True
  // here means queued, not shown.
  const BITMAPINFO copy = *info;
  const auto* first = static_cast<const BYTE*>(bits);
  std::vector<BYTE> frame(first, first + dibRowBytes(copy.bmiHeader.biWidth, 24) *
                                             static_cast<size_t>(std::max<LONG>(copy.bmiHeader.biHeight, 0)));
  QMetaObject::invokeMethod(
      app, [window, copy, frame = std::move(frame)] { (void)showFrame(window, copy, frame.data()); },
      Qt::QueuedConnection);
  return true;
}

}  // namespace

CDC* GetPresentationDc(HWND hWnd) {
  CWnd* wnd = CWnd::FromHandle(hWnd);
  if (wnd == nullptr || wnd->impl() == nullptr) return nullptr;
  if (wnd->impl()->paintDc != nullptr) return wnd->impl()->paintDc;
  return wnd->GetClientDc();
}

void installGLWindowHost() { setGLWindowHost(GLWindowHost{&windowClientSize, &presentFrame}); }

}  // namespace pal
