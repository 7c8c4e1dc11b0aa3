/*
 * Turns queued window messages into the engine's input: one key or event with its window and
 * position. waitForUserInput prepares cursors and rubber band for the mode, takes messages until
 * one sets a key or an event, then removes the band and restores normal drawing. peekUserInput
 * only tells whether such input is waiting and leaves it queued for the next wait. Both share the
 * layer's queue, and the wait also updates the band's last click, which later commands can read.
 * Window 0 is the text window and window 1 the graphics window throughout.
 */
#include "frontend/input_loop.h"

#include <algorithm>
#include <cstring>
#include <initializer_list>
#include <string_view>

#include "engine/dispatch/evaluation.h"
#include "engine/session/pull_down_menus.h"
#include "frontend/engine_start.h"
#include "frontend/engine_windows.h"
#include "frontend/rubber_band.h"
#include "frontend/text_grid.h"
#include "frontend/text_menus.h"
#include "frontend/window_echo.h"
#include "pal/qt_wnd/win_defs.h"

namespace engine {
namespace {

// System commands arrive with the platform's codes and are compared with the engine's constants,
// so the two sets must stay equal.
static_assert(kSystemClose == pal::SC_CLOSE && kSystemMinimise == pal::SC_MINIMIZE);

constexpr std::string_view kCloseRefusal =
    "You cannot destroy Quenlar windows.  Select EXIT option in Text Window to end your Quenlar session.";
// The interpreter's exit word, as its menu entry shows it.
constexpr std::string_view kExitWord = "EXIT";

// Ghosts alone make the band active, even with kind 0; without ghosts the kind must be above 1.
bool bandActive(const RubberBandState& b) { return b.ghostCount > 0 || b.kind > 1; }

// One coordinate that differs from the marker is enough to count as drawn.
bool bandDrawn(const RubberBandState& b) { return b.drawnX != kNotDrawn || b.drawnY != kNotDrawn; }

pal::HANDLE cursorOf(const EngineWindowLayer& layer, EngineCursor c) { return layer.windows.cursors[c]; }

// Requests the pointer at the band's anchor; move codes 2 and above also
// make it the band's last click.
void requestAnchorMove(EngineWindowLayer& layer, int32_t code) {
  requestCursorMove(layer, code - 1, layer.band.anchorX, layer.band.anchorY);
}

void carryOutCursorMove(EngineWindowLayer& layer) {
  RubberBandState& b = layer.band;
  // Code 0 or below means no move is pending. The code is set back to 0 at the end, so each
  // request is carried out once.
  if (b.cursorMoveCode <= 0) return;
  layer.loop.warpX = b.cursorMoveX;
  layer.loop.warpY = b.cursorMoveY;
  layer.loop.warps += 1;
  if (b.cursorMoveCode >= 2) {
    b.lastClickX = b.cursorMoveX;
    b.lastClickY = b.cursorMoveY;
    // The window number lies one below the code: code 2 records window 1, the graphics window.
    b.lastEventWindow = static_cast<int16_t>(b.cursorMoveCode - 1);
  }
  b.cursorMoveCode = 0;
}

// The engine code of a control character typed without an accent.
int32_t controlKeyCode(uint32_t c) {
  // Several of these results equal codes that waitForUserInput gives to arrow keys: Ctrl+Y becomes
  // 8 like Left, and Ctrl+X becomes 28 like Right. Characters not listed keep their own code.
  switch (c) {
    case 13:
    case 10: return 3;   // Enter, Ctrl+J
    case 8: return 127;  // Backspace
    case 27: return 29;  // Esc
    case 25: return 8;   // Ctrl+Y
    case 24: return 28;  // Ctrl+X
    case 1: return 22;   // Ctrl+A
    case 2: return 24;   // Ctrl+B
    case 6: return 25;   // Ctrl+F
    case 5: return 26;   // Ctrl+E
    case 14: return 23;  // Ctrl+N
    case 21: return 20;  // Ctrl+U
    default: return static_cast<int32_t>(c);
  }
}

// Zero is ruled out first because strchr also finds the terminating zero of the string and would
// report it as an accent.
bool isAccentMark(uint32_t c) { return c != 0 && std::strchr("&',/:@^`~", static_cast<int>(c)) != nullptr; }

// The entry of a submenu of the menu bar that Ctrl and the letter reach.
PullDownItem* ctrlLetterEntry(PullDownRegistry& menus, char letter) {
  if (menus.count < 1 || menus.menus.empty() || !menus.menus[0]) return nullptr;
  const PullDownMenu& bar = *menus.menus[0];
  // The smaller of the stored count and the real size bounds the loop, so a count that is too
  // large can't lead past the end of the list.
  const int n = std::min<int>(bar.itemCount, static_cast<int>(bar.items.size()));
  for (int i = 0; i < n; ++i) {
    const PullDownItem* entry = bar.items[static_cast<size_t>(i)].get();
    if (!entry || entry->kind != kPullDownBarCascade || !entry->subMenu) continue;
    const PullDownMenu& sub = *entry->subMenu;
    const int m = std::min<int>(sub.itemCount, static_cast<int>(sub.items.size()));
    for (int j = 0; j < m; ++j) {
      PullDownItem* item = sub.items[static_cast<size_t>(j)].get();
      // The comparison is exact and the first entry found wins, so of two entries starting with
      // the same letter the later one can't be reached by Ctrl.
      if (item && !item->text.empty() && item->text[0] == letter) return item;
    }
  }
  return nullptr;
}

bool entryConditionHolds(const PullDownItem& item) {
  // An entry without a condition can be chosen at any time; otherwise its code is run and must
  // give a value above 0.
  if (item.selectionLength <= 0 || item.selectionText.empty()) return true;
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(item.selectionText.data());
  const size_t length = std::min(item.selectionText.size(), static_cast<size_t>(item.selectionLength));
  return runIcodeSnippet(bytes, length) > 0.0f;
}

pal::HWND windowHandle(const EngineWindowLayer& layer, int16_t window) {
  if (window == 1) return layer.windows.surface ? layer.windows.surface->window : nullptr;
  if (window == 0) return layer.windows.textWindow;
  return nullptr;
}

pal::UINT messageOf(InputKind kind) {
  // Kinds without an entry here give 0, and dispatchMessage then does nothing with them.
  switch (kind) {
    case InputKind::kPaint: return pal::WM_PAINT;
    case InputKind::kFocus: return pal::WM_SETFOCUS;
    case InputKind::kTimer: return pal::WM_TIMER;
    case InputKind::kSystemCommand: return pal::WM_SYSCOMMAND;
    default: return 0;
  }
}

// Hands a message to the window procedure of its engine window, or to the
// system's default procedure for any other window.
void dispatchMessage(EngineWindowLayer& layer, const InputMessage& m) {
  const pal::UINT message = messageOf(m.kind);
  if (message == 0) return;
  const pal::HWND window = windowHandle(layer, m.window);
  if (window) {
    engineWindowProc(layer, window, message, m.code, 0);
  } else if (layer.windows.defaultProc) {
    layer.windows.defaultProc(nullptr, message, m.code, 0);
  }
}

void refuseClose() { showEngineMessage(kCloseRefusal); }

}  // namespace

// Combines a pending accent with the letter typed after it. The accent picks a list of pairs and
// the letter is looked up there: ' and e (101) give 233. A letter without a pair, or an unknown
// accent, returns the letter unchanged, so the typed character is not lost.
uint8_t composeAccent(char accent, uint8_t letter) {
  struct Pair {
    char letter;
    uint8_t result;
  };
  auto look = [letter](std::initializer_list<Pair> pairs) -> uint8_t {
    for (const Pair& p : pairs)
      if (static_cast<uint8_t>(p.letter) == letter) return p.result;
    return letter;
  };
  switch (accent) {
    case '&': return look({{'A', 198}, {'a', 230}, {'o', 156}, {'s', 223}});
    case '\'':
      return look({{'A', 193}, {'D', 208}, {'E', 201}, {'I', 205}, {'O', 211}, {'U', 218}, {'Y', 221},
                   {'a', 225}, {'d', 240}, {'e', 233}, {'i', 237}, {'o', 243}, {'u', 250}, {'y', 253}});
    case ',': return look({{'C', 199}, {'c', 231}});
    case '/': return look({{'O', 216}, {'c', 162}, {'o', 248}});
    case ':':
      return look({{'A', 196}, {'E', 203}, {'I', 207}, {'O', 214}, {'U', 220}, {'Y', 159}, {'a', 228},
                   {'e', 235}, {'i', 239}, {'o', 246}, {'u', 252}, {'y', 255}});
    case '@': return look({{'A', 197}, {'a', 229}});
    case '^':
      return look({{'A', 194}, {'E', 202}, {'I', 206}, {'O', 212}, {'U', 219}, {'a', 226}, {'e', 234},
                   {'i', 238}, {'o', 244}, {'u', 251}});
    case '`':
      return look({{'A', 192}, {'E', 200}, {'I', 204}, {'O', 210}, {'U', 217}, {'a', 224}, {'e', 232},
                   {'i', 236}, {'o', 242}, {'u', 249}});
    case '~': return look({{'A', 195}, {'N', 209}, {'O', 213}, {'a', 227}, {'n', 241}, {'o', 245}});
    default: return letter;
  }
}

UserInput waitForUserInput(EngineWindowLayer& layer, int mode) {
  EngineWindowState& s = layer.windows;
  RubberBandState& b = layer.band;
  CScreenPlot* surface = s.surface.get();
  UserInput r;

  // 1. The text cursor block and the menu bar.
  showTextCursorBlock(layer, mode == 2);
  // Counts a request to redraw the menu bar; typing mode, 2, leaves the bar alone.
  if (mode != 2 && textWindowExists(layer)) layer.menus.barRedraws += 1;
  flushTextRun(layer);

  // 2. The mode and the cursors.
  const bool active = bandActive(b);
  // An active band overrides the caller's mode, because only mode 1 moves and erases it. Mode 3 is
  // the exception and keeps its own handling.
  if (active && mode != 3) mode = 1;
  if (mode == 1) {
    if (surface) surface->InvalidatePenCache();
    resetRubberBandPosition(layer);
    // For these two kinds the stored count selects the move, one higher than the count, and is
    // then set to 0 so that the next wait doesn't move the pointer again.
    if ((b.kind == 4 || b.kind == 5) && b.warpCount > 0) {
      requestAnchorMove(layer, b.warpCount + 1);
      b.warpCount = 0;
    } else if (b.kind == 0 && b.ghostCount > 0) {
      requestAnchorMove(layer, 2);
    }
    s.graphicsCursor = cursorOf(layer, active ? kBandCursor : kCrossCursor);
    s.textCursor = cursorOf(layer, kIdleTextCursor);
  } else {
    // Outside mode 1 no ghosts are shown, and a count left over would make the next wait take the
    // band for active.
    b.ghostCount = 0;
    if (mode == 2) {
      s.graphicsCursor = s.textCursor = cursorOf(layer, kTypingCursor);
    } else {
      s.graphicsCursor = cursorOf(layer, kBandCursor);
      s.textCursor = cursorOf(layer, kIdleTextCursor);
    }
  }
  // 3. The cursor of the window under the pointer.
  InputMessage next;
  // Only looks at the next message, which stays queued. With nothing waiting the pointer is taken
  // to be over the graphics window.
  const int16_t under = layer.input && layer.input->peek(next) ? next.pointerWindow : 1;
  s.shownCursor = under == 0 ? s.textCursor : s.graphicsCursor;

  // 4. Messages until a key or an event.
  char accent = 0;
  while (r.key == 0 && r.event == 0) {
    // Done on every turn, since handling a message, such as minimising with an active band, can
    // request another move.
    carryOutCursorMove(layer);
    InputMessage m;
    // No input source, a failed take and a quit message all end the wait as cancelled, with key
    // and event still 0.
    if (!layer.input || !layer.input->take(m) || m.kind == InputKind::kQuit) {
      r.cancelled = true;
      break;
    }
    r.window = m.window;
    switch (m.kind) {
      case InputKind::kKeyDown: {
        int32_t code = 0;
        switch (m.code) {
          case kVkLeft: code = 8; break;
          case kVkRight: code = 28; break;
          case kVkUp: code = 31; break;
          case kVkDown: code = 10; break;
          case kVkHome: code = 21; break;
          case kVkEnd: code = 22; break;
          default: break;
        }
        // Cursor keys are answered from the key press itself, at the message's own position. Other
        // keys without Ctrl are left to the character message.
        if (code != 0) {
          r.key = code;
          r.x = m.x;
          r.y = m.y;
          break;
        }
        if (!m.ctrl) break;
        if (m.plain == '!' || m.plain == '?') {
          // Ctrl with ! or ? gives the inverted mark directly. An accent mark is only remembered:
          // the key stays 0, so the loop goes on and waits for the letter.
          r.key = m.plain == '!' ? 161 : 191;
          r.x = m.pointerX;
          r.y = m.pointerY;
        } else if (isAccentMark(m.plain)) {
          accent = static_cast<char>(m.plain);
        } else {
          // Any other key pressed with Ctrl drops a pending accent.
          accent = 0;
        }
        break;
      }
      case InputKind::kCharacter: {
        layer.loop.ctrlWithLastKey = m.ctrl ? 1 : 0;
        // Control codes 1 to 26 stand for Ctrl+A to Ctrl+Z, and adding 64 gives the capital
        // letter: 3 becomes 67, 'C'. When an entry is found but its condition fails, the character
        // goes on as an ordinary key.
        if (m.ctrl && m.code >= 1 && m.code <= 26) {
          PullDownRegistry& menus = pullDownMenus();
          PullDownItem* entry = ctrlLetterEntry(menus, static_cast<char>(m.code + 64));
          if (entry && entryConditionHolds(*entry)) {
            layer.loop.ctrlChoice = entry;
            r.event = kCtrlMenuEvent;
            r.key = 32;
            break;
          }
          if (entry) layer.loop.ctrlChoice = nullptr;
        }
        // Typed characters count for the window under the pointer, if that is one of the engine's
        // two; otherwise the window of the message stands.
        if (m.pointerWindow == 1 || m.pointerWindow == 0) r.window = m.pointerWindow;
        if (mode == 1) eraseRubberBand(layer);
        r.x = m.pointerX;
        r.y = m.pointerY;
        const uint32_t c = m.code;
        if (c == 9) {
          // Tab gives the same code as Down, and Shift+Tab the same code as Up.
          r.key = m.shift ? 31 : 10;
        } else if (accent != 0) {
          // Only a printable character uses up the accent. A control character in between gives no
          // key and leaves the accent waiting.
          if (c > 31) {
            r.key = composeAccent(accent, static_cast<uint8_t>(c));
            accent = 0;
          } else {
            r.key = 0;  // the accent waits for a letter
          }
        } else {
          // Codes from 128 up are already finished characters; the ones below go through the
          // control table.
          r.key = c >= 128 ? static_cast<int32_t>(c) : controlKeyCode(c);
        }
        b.lastClickX = r.x;
        b.lastClickY = r.y;
        b.lastEventWindow = r.window;
        break;
      }
      case InputKind::kMenuCommand: {
        int32_t event = 0;
        int32_t exit = 0;
        menuCommandToEntry(pullDownMenus(), m.code, kExitWord, event, exit);
        // The event can be 0, but key 32 ends the wait in any case.
        r.event = event;
        r.key = 32;
        if (exit) {
          r.event = 1;
          r.key = 3;
          r.x = (layer.menus.promptColumn - 1) * layer.grid.cellWidth + 10;
          r.y = -2 * layer.grid.lineHeight;
        }
        break;
      }
      case InputKind::kSystemCommand:
        // The refusal sets neither key nor event, so the wait simply goes on.
        if (m.code == kSystemClose) {
          refuseClose();
          break;
        }
        // Requested before the window is minimised; the next turn of the loop carries it out.
        if (m.code == kSystemMinimise && bandActive(b)) requestAnchorMove(layer, 2);
        dispatchMessage(layer, m);
        break;
      case InputKind::kClose: refuseClose(); break;
      case InputKind::kMouseMove:
        if (mode == 1 && m.window == 1) moveRubberBand(layer, m.x, m.y, m.window);
        break;
      case InputKind::kButtonDown: {
        if (m.code == kLeftButton) {
          if (mode == 1) eraseRubberBand(layer);
          b.lastClickX = m.x;
          b.lastClickY = m.y;
          b.lastEventWindow = m.window;
        }
        const auto button = static_cast<int32_t>(m.code);
        r.event = button;
        if (mode == 1) eraseRubberBand(layer);
        r.x = m.x;
        r.y = m.y;
        // Clicks in the text window, or in any mode but 0, return key 3 with the button as event,
        // raised by 3 with Shift: button 2 gives 5. In mode 0 a click in the graphics window
        // becomes a letter key instead, L, P or C, with event 0.
        if (m.window == 0 || mode != 0) {
          if (m.shift) r.event += 3;
          r.key = 3;
          layer.loop.ctrlWithLastKey = m.ctrl ? 1 : 0;
        } else {
          r.key = button == 1 ? 'L' : button == 2 ? 'P' : 'C';
          r.event = 0;
          b.lastClickX = m.x;
          b.lastClickY = m.y;
          b.lastEventWindow = r.window;
        }
        break;
      }
      case InputKind::kButtonUp:
        // Releasing the left button is ignored, as its press has already been answered.
        if (m.code == kLeftButton) break;
        [[fallthrough]];
      default:
        // Cleared first, so the value read back belongs to this message alone and not to an
        // earlier one. If it is still 0 afterwards, the loop goes on.
        s.windowEvent = 0;
        dispatchMessage(layer, m);
        r.event = s.windowEvent;
        break;
    }
  }

  // 5. The last input window.
  if (!r.cancelled) {
    // Stored one higher than the window number, so text is 1 and graphics 2. It is taken before a
    // repaint event moves the answer to window 1, and so keeps the window the message came from.
    layer.loop.lastInputWindow = static_cast<int16_t>(r.window + 1);
    if (r.event == kRepaintEvent) r.window = 1;
  }
  // 6. The surface back to copy drawing.
  if (mode == 1) {
    // Must precede the change of drawing mode below, as the band is erased in the mode it was
    // drawn in.
    if (bandDrawn(b)) eraseRubberBand(layer);
    if (surface) {
      surface->FlushPolyline();
      surface->SetDrawMode(0);
      surface->InvalidatePenCache();
    }
  }
  // 7. Sizes and the after-input cursor.
  r.textColumns = layer.grid.columns;
  r.textRows = layer.grid.rows;
  // One more than the surface's value: 799 gives 800, and without a surface the size is 1.
  r.graphicsWidth = (surface ? surface->clientWidth : 0) + 1;
  r.graphicsHeight = (surface ? surface->clientHeight : 0) + 1;
  if (r.key == 3 || r.event == kMenuChoiceEvent || (mode == 3 && r.key == '?'))
    s.graphicsCursor = s.textCursor = cursorOf(layer, kInputEndCursor);
  return r;
}

// Answers 1 as soon as the front message is real input, without taking it. Messages that are not
// input are taken and dealt with on the spot, so the queue shrinks on each further turn and the
// loop ends with 0 when it is empty.
int peekUserInput(EngineWindowLayer& layer) {
  if (!layer.input) return 0;
  InputMessage m;
  while (layer.input->peek(m)) {
    switch (m.kind) {
      case InputKind::kCharacter:
      case InputKind::kMouseMove:
      case InputKind::kButtonDown:
      case InputKind::kFocus:
      case InputKind::kPaint: return 1;
      case InputKind::kClose:
        refuseClose();
        // The message has to be taken out, or the same close request would be found and refused
        // again without end.
        layer.input->take(m);
        continue;
      case InputKind::kSystemCommand:
        if (m.code == kSystemClose) {
          refuseClose();
          layer.input->take(m);
          continue;
        }
        // Other system commands are left queued, because the wait hands them to the window
        // procedure.
        return 1;
      default:
        // Handed to the system's default procedure; the windows' own
        // procedures do not see it.
        if (m.kind == InputKind::kQuit) return 0;  // left for the next wait, which it ends
        layer.input->take(m);
        if (layer.windows.defaultProc) layer.windows.defaultProc(nullptr, messageOf(m.kind), m.code, 0);
        continue;
    }
  }
  return 0;
}

// Set by typed characters and by clicks answered with key 3; cursor keys and menu commands leave
// the earlier value standing.
int ctrlWithLastKey(const EngineWindowLayer& layer) { return layer.loop.ctrlWithLastKey; }

}  // namespace engine
