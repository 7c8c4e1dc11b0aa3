/*
 * Delivers posted messages, timers and key input to windows, with the application's
 * pre-translation ahead of each message sent. Under a running Qt loop, a zero-delay drain empties
 * the queue and a single-shot QTimer wakes for the earliest due timer; pumpMessages drives the
 * same two steps by hand until no work is left. The queue, timer list and modifier state are plain
 * statics without a lock, so calls belong on one thread.
 */
#include "pal/qt_wnd/loop.h"

#include <QApplication>
#include <QTimer>
#include <cstdlib>
#include <deque>
#include <vector>

#include "pal/clock.h"
#include "pal/qt_wnd/app.h"
#include "pal/qt_wnd/gl_window_host.h"
#include "pal/qt_wnd/qt_impl.h"
#include "pal/qt_wnd/shared_icon_style.h"

namespace pal {

namespace {

std::deque<MSG>& queue() {
  static std::deque<MSG> q;
  return q;
}
// True while a drain is waiting in the Qt loop, so a burst of posts schedules one drain instead of
// one per message.
bool drainScheduled = false;

struct Timer {
  HWND hwnd;
  UINT_PTR id;
  UINT interval;
  // Tick count in milliseconds at which the timer next fires, on the GetTickCount64 clock.
  ULONGLONG due;
  TIMERPROC proc;
};
std::vector<Timer>& timers() {
  static std::vector<Timer> t;
  return t;
}
QTimer* g_qtTimer = nullptr;

// Modifiers of the latest key input. They are stored before pre-translation runs, because
// accelerator matching reads them back through GetKeyState.
BYTE g_modifiers = 0;

void scheduleDrain() {
  if (drainScheduled || !haveGuiApplication()) return;
  drainScheduled = true;
  QTimer::singleShot(0, qApp, [] {
    // Cleared before the messages run, so one posted by a handler can schedule the next drain.
    drainScheduled = false;
    runPostedMessages();
  });
}

// In the real loop one single-shot Qt timer waits for the next due timer.
void armQtTimer() {
  if (!haveGuiApplication()) return;
  if (g_qtTimer == nullptr) {
    g_qtTimer = new QTimer(qApp);
    g_qtTimer->setSingleShot(true);
    QObject::connect(g_qtTimer, &QTimer::timeout, [] {
      fireDueTimers();
      armQtTimer();
    });
  }
  if (timers().empty()) {
    g_qtTimer->stop();
    return;
  }
  ULONGLONG next = timers().front().due;
  for (const Timer& t : timers()) next = std::min(next, t.due);
  ULONGLONG now = GetTickCount64();
  // An overdue timer gives a wait of 0. Long waits are capped at 2^30 ms, about 12 days, to fit
  // the int argument; waking early is harmless, as nothing is due then and the timer is armed
  // again.
  g_qtTimer->start(static_cast<int>(next > now ? std::min<ULONGLONG>(next - now, 1u << 30) : 0));
}

}  // namespace

// A QCoreApplication without a GUI counts as none, so no drain or QTimer is set up for it.
bool haveGuiApplication() { return qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr; }

void ensureGuiApplication() {
  // Runs once, and before the early return, so the host is installed even when someone else
  // created the application.
  static const bool glHost = (installGLWindowHost(), true);
  (void)glHost;
  if (QCoreApplication::instance() != nullptr) return;
  if (std::getenv("DISPLAY") == nullptr && std::getenv("WAYLAND_DISPLAY") == nullptr &&
      std::getenv("QT_QPA_PLATFORM") == nullptr) {
    // Must happen before the QApplication is constructed, since that is when Qt picks its platform
    // plugin.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
  }
  // Static because QApplication keeps referring to argc and argv for as long as it lives.
  static int argc = 1;
  static char name[] = "Zoreza";
  static char* argv[] = {name, nullptr};
  new QApplication(argc, argv);  // lives for the rest of the process
  installSharedIconStyle();
}

void quitMessageLoop() {
  if (QCoreApplication::instance() != nullptr) QCoreApplication::quit();
}

void postToQueue(const MSG& msg) {
  queue().push_back(msg);
  scheduleDrain();
}

size_t postedMessageCount() { return queue().size(); }

int runPostedMessages() {
  // Messages posted while these run wait for the next round.
  size_t n = queue().size();
  int ran = 0;
  // The count is fixed at the start, but a handler may itself run the queue, so emptiness is
  // tested again each time.
  for (size_t i = 0; i < n && !queue().empty(); ++i) {
    MSG msg = queue().front();
    // Removed before it is processed, so a nested run can't deliver the same message twice.
    queue().pop_front();
    if (msg.hwnd != nullptr && !IsWindow(msg.hwnd)) continue;
    processMessage(msg);
    ++ran;
  }
  return ran;
}

UINT_PTR setWindowTimer(HWND hWnd, UINT_PTR id, UINT elapse, TIMERPROC proc) {
  // As on the window system, intervals below 10 ms count as 10 ms.
  UINT interval = std::max<UINT>(elapse, 10);
  ULONGLONG due = GetTickCount64() + interval;
  // Setting a timer with the same window and id restarts the existing one with the new interval
  // and procedure instead of adding a second.
  for (Timer& t : timers()) {
    if (t.hwnd == hWnd && t.id == id) {
      t.interval = interval;
      t.due = due;
      t.proc = proc;
      armQtTimer();
      return id;
    }
  }
  timers().push_back(Timer{hWnd, id, interval, due, proc});
  armQtTimer();
  return id == 0 ? 1 : id;
}

BOOL killWindowTimer(HWND hWnd, UINT_PTR id) {
  auto& all = timers();
  for (auto it = all.begin(); it != all.end(); ++it) {
    if (it->hwnd == hWnd && it->id == id) {
      // The QTimer isn't re-armed here: if it wakes for the removed timer, nothing is due and it
      // arms itself for the next one or stops.
      all.erase(it);
      return TRUE;
    }
  }
  return FALSE;
}

void killWindowTimers(HWND hWnd) {
  auto& all = timers();
  std::erase_if(all, [hWnd](const Timer& t) { return t.hwnd == hWnd; });
}

size_t timerCount() { return timers().size(); }

int fireDueTimers() {
  ULONGLONG now = GetTickCount64();
  // A timer fires at most once per pass, however far the clock moved.
  std::vector<Timer> due;
  for (Timer& t : timers()) {
    if (t.due <= now) {
      // Counted from now, not from the missed time: with interval 100, due 1000 and now 1350, it
      // fires once and is next due at 1450.
      t.due = now + t.interval;
      // Firing works on copies, since a handler may set or kill timers and so move the elements of
      // the list.
      due.push_back(t);
    }
  }
  int fired = 0;
  for (const Timer& t : due) {
    // A thread timer (no window) runs its procedure; a window's dies with it.
    if (t.hwnd == nullptr ? t.proc == nullptr : !IsWindow(t.hwnd)) continue;
    // The timer may have been killed by an earlier one of this pass.
    bool live = false;
    for (const Timer& l : timers()) live = live || (l.hwnd == t.hwnd && l.id == t.id);
    if (!live) continue;
    if (t.proc != nullptr) {
      t.proc(t.hwnd, WM_TIMER, t.id, static_cast<DWORD>(now));
    } else {
      MSG msg;
      msg.hwnd = t.hwnd;
      msg.message = WM_TIMER;
      msg.wParam = t.id;
      msg.time = static_cast<DWORD>(now);
      processMessage(msg);
    }
    ++fired;
  }
  return fired;
}

namespace {
bool g_keyForItsWindow = false;
}  // namespace

void keepKeyForItsWindow() { g_keyForItsWindow = true; }

// Answers true only when pre-translation consumed the message. If it took the message but called
// keepKeyForItsWindow, the window still receives it and the answer is false, which lets inputKeyTo
// follow with WM_CHAR.
static bool dispatch(MSG& msg) {
  CWinApp* app = AfxGetApp();
  g_keyForItsWindow = false;
  const bool taken = app != nullptr && app->PreTranslateMessage(&msg);
  const bool forWindow = g_keyForItsWindow;
  g_keyForItsWindow = false;
  if (taken && !forWindow) return true;
  if (CWnd* w = CWnd::FromHandle(msg.hwnd)) w->SendMessage(msg.message, msg.wParam, msg.lParam);
  return false;
}

void processMessage(MSG& msg) { dispatch(msg); }

bool inputKey(UINT vk, bool down, BYTE modifiers, char32_t ch) {
  CWnd* target = CWnd::GetFocus();
  if (target == nullptr) target = CWnd::GetActiveWindow();
  if (target == nullptr && AfxGetApp() != nullptr) target = AfxGetApp()->m_pMainWnd;
  if (target == nullptr) {
    // Recorded even without a target, so GetKeyState stays current.
    g_modifiers = modifiers;
    return false;
  }
  return inputKeyTo(target, vk, down, modifiers, ch);
}

bool pretranslateKeyFor(CWnd* target, UINT vk, BYTE modifiers) {
  g_modifiers = modifiers;
  CWinApp* app = AfxGetApp();
  if (target == nullptr || target->m_hWnd == nullptr || app == nullptr) return false;
  MSG msg;
  msg.hwnd = target->m_hWnd;
  msg.message = (modifiers & FALT) ? WM_SYSKEYDOWN : WM_KEYDOWN;
  msg.wParam = vk;
  msg.lParam = 1;
  msg.time = GetTickCount();
  // Same flag handling as in dispatch, but the message is never sent to the window here.
  g_keyForItsWindow = false;
  const bool taken = app->PreTranslateMessage(&msg) != FALSE;
  const bool forWindow = g_keyForItsWindow;
  g_keyForItsWindow = false;
  return taken && !forWindow;
}

bool inputKeyTo(CWnd* target, UINT vk, bool down, BYTE modifiers, char32_t ch) {
  g_modifiers = modifiers;
  if (target == nullptr || target->m_hWnd == nullptr) return false;
  bool alt = (modifiers & FALT) != 0;
  MSG msg;
  msg.hwnd = target->m_hWnd;
  msg.message = alt ? (down ? WM_SYSKEYDOWN : WM_SYSKEYUP) : (down ? WM_KEYDOWN : WM_KEYUP);
  msg.wParam = vk;
  // Key-down carries a repeat count of 1; key-up also sets bits 30 and 31, the previous-state and
  // transition bits of a released key.
  msg.lParam = down ? 1 : static_cast<LPARAM>(0xC0000001u);
  msg.time = GetTickCount();
  bool taken = dispatch(msg);
  // The key-down handler may have destroyed the window, hence the IsWindow test. The upper bound
  // keeps ch within Unicode's range.
  if (!taken && down && ch != 0 && !alt && ch < 0x110000 && IsWindow(msg.hwnd)) {
    MSG chr = msg;
    chr.message = WM_CHAR;
    chr.wParam = ch;
    dispatch(chr);
  }
  return taken;
}

short GetKeyState(int nVirtKey) {
  BYTE bit = nVirtKey == static_cast<int>(VK_SHIFT)     ? FSHIFT
             : nVirtKey == static_cast<int>(VK_CONTROL) ? FCONTROL
             : nVirtKey == static_cast<int>(VK_MENU)    ? FALT
                                                        : 0;
  // 0x8000 as a short is negative, which is what callers test with < 0. Only Shift, Control and
  // Alt are tracked; other keys read as up.
  return (bit != 0 && (g_modifiers & bit)) ? static_cast<short>(0x8000) : 0;
}

UINT virtualKeyFromQt(int key) {
  if (key >= Qt::Key_A && key <= Qt::Key_Z) return static_cast<UINT>('A' + (key - Qt::Key_A));
  if (key >= Qt::Key_0 && key <= Qt::Key_9) return static_cast<UINT>('0' + (key - Qt::Key_0));
  if (key >= Qt::Key_F1 && key <= Qt::Key_F12) return VK_F1 + static_cast<UINT>(key - Qt::Key_F1);
  switch (key) {
    case Qt::Key_Backspace: return VK_BACK;
    case Qt::Key_Tab:
    // Qt reports Shift+Tab as a key of its own; here it is plain Tab, with Shift carried in the
    // modifiers.
    case Qt::Key_Backtab: return VK_TAB;
    case Qt::Key_Return:
    case Qt::Key_Enter: return VK_RETURN;
    case Qt::Key_Shift: return VK_SHIFT;
    case Qt::Key_Control: return VK_CONTROL;
    case Qt::Key_Alt: return VK_MENU;
    case Qt::Key_Escape: return VK_ESCAPE;
    case Qt::Key_Space: return VK_SPACE;
    case Qt::Key_PageUp: return VK_PRIOR;
    case Qt::Key_PageDown: return VK_NEXT;
    case Qt::Key_End: return VK_END;
    case Qt::Key_Home: return VK_HOME;
    case Qt::Key_Left: return VK_LEFT;
    case Qt::Key_Up: return VK_UP;
    case Qt::Key_Right: return VK_RIGHT;
    case Qt::Key_Down: return VK_DOWN;
    case Qt::Key_Insert: return VK_INSERT;
    case Qt::Key_Delete: return VK_DELETE;
    default: return 0;
  }
}

int pumpMessages() {
  int total = 0;
  // The bound ends the pump even if handlers keep posting new work forever.
  for (int round = 0; round < 100000; ++round) {
    if (QCoreApplication::instance() != nullptr) {
      QCoreApplication::processEvents(QEventLoop::AllEvents);
      // Objects released with deleteLater need this explicit call, as processEvents alone may
      // leave them waiting.
      QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    int n = runPostedMessages();
    n += fireDueTimers();
    total += n;
    if (n != 0) continue;
    // Idle work runs only after a round that delivered nothing. If it posts messages, the queue is
    // no longer empty and another round follows.
    if (CWinApp* app = AfxGetApp()) {
      for (long count = 0; count < 100 && app->OnIdle(count); ++count) {
      }
    }
    if (queue().empty()) break;
  }
  return total;
}

}  // namespace pal
