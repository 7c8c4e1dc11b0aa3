#pragma once
// The message loop's parts: the posted-message queue, the window timers on
// the platform clock, and the keyboard translator. Qt events and test input
// both come in through inputKey and processMessage, so a test drives the same
// path as a user.
#include "pal/qt_wnd/win_defs.h"

namespace pal {

class CWnd;

// The one keyboard translator: a key goes to the focus window (else the
// active window) as WM_KEYDOWN / WM_KEYUP (WM_SYSKEY... with Alt), after the
// application's pre-translation (accelerators, dialog keys); a key-down with a
// character that nothing pre-translated is followed by WM_CHAR. modifiers are
// FSHIFT | FCONTROL | FALT. Answers whether pre-translation took the key.
bool inputKey(UINT vk, bool down, BYTE modifiers = 0, char32_t ch = 0);
// The same for a given window (a control whose Qt widget has the focus).
bool inputKeyTo(CWnd* target, UINT vk, bool down, BYTE modifiers = 0, char32_t ch = 0);
// Only the application's pre-translation of a key-down aimed at the window:
// whether it took the key (the control then does not see it).
bool pretranslateKeyFor(CWnd* target, UINT vk, BYTE modifiers);
// A pre-translation that ends the walk up the windows (no accelerator of a
// window further up sees the key) but wants the key to reach its own window
// as typed says so here (CWnd::PreTranslateInput).
void keepKeyForItsWindow();
// The virtual-key code of a Qt key, 0 for keys without one.
UINT virtualKeyFromQt(int qtKey);

// Queue and timers (framework internals).
void postToQueue(const MSG& msg);
UINT_PTR setWindowTimer(HWND hWnd, UINT_PTR id, UINT elapse, TIMERPROC proc);
BOOL killWindowTimer(HWND hWnd, UINT_PTR id);
void killWindowTimers(HWND hWnd);
// Number of live timers (all windows).
size_t timerCount();
// Sends WM_TIMER for every timer that is due on the platform clock; answers how many fired.
int fireDueTimers();
// Runs the posted messages queued so far; answers how many ran.
int runPostedMessages();
// Creates the Qt application when none exists (offscreen when no display is set).
void ensureGuiApplication();
// Ends Run()'s loop (the main window is gone).
void quitMessageLoop();
// Shows the frame's menu in its menu bar.
void showFrameMenu(CWnd* frame);

}  // namespace pal
