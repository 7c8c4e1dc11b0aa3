#pragma once
// The dynamic-data-exchange pieces a window receives: movable memory blocks
// handed between windows by handle, the packed parameters of DDE messages,
// and whether a window takes its texts as UTF-16. Handles are looked up in
// this process's table, so a handle that was never made (or was freed)
// reads as nothing rather than as memory.
//
// Everything runs on the user-interface thread.
#include <cstddef>
#include <string>

#include "pal/qt_wnd/win_defs.h"

namespace pal {

struct HGLOBAL__;
using HGLOBAL = HGLOBAL__*;

inline constexpr UINT GMEM_MOVEABLE = 0x0002;
inline constexpr UINT GMEM_ZEROINIT = 0x0040;
inline constexpr UINT GHND = GMEM_MOVEABLE | GMEM_ZEROINIT;

// A block of bytes (zeroed); null for 0 bytes.
HGLOBAL GlobalAlloc(UINT flags, size_t bytes);
// The block's bytes while locked; null for an unknown handle.
void* GlobalLock(HGLOBAL block);
BOOL GlobalUnlock(HGLOBAL block);
size_t GlobalSize(HGLOBAL block);
// Null when freed; the handle itself when it is unknown.
HGLOBAL GlobalFree(HGLOBAL block);

// The DDE message parameters: a pair of values in one LPARAM (WM_DDE_ACK),
// or the handle itself (WM_DDE_EXECUTE).
LPARAM PackDDElParam(UINT message, UINT_PTR low, UINT_PTR high);
BOOL UnpackDDElParam(UINT message, LPARAM lParam, UINT_PTR* low, UINT_PTR* high);
BOOL FreeDDElParam(UINT message, LPARAM lParam);
// The parameter of a message answered in reply: the old one's packing goes,
// the new pair's comes.
LPARAM ReuseDDElParam(LPARAM lParam, UINT messageIn, UINT messageOut, UINT_PTR low, UINT_PTR high);

// The positive acknowledgement of a DDE transaction.
inline constexpr UINT_PTR kDdeAckPositive = 0x8000;

// Whether the window takes UTF-16 texts; windows are Unicode unless marked.
BOOL IsWindowUnicode(HWND window);
void setWindowUnicode(HWND window, bool unicode);

// The text of a DDE execute block as the client wrote it: UTF-16 units up to
// the first NUL for a Unicode client (wide), else the bytes up to the first
// NUL (narrow). Both empty for an unknown handle. Turning the text into UTF-8
// is the caller's: the encodings live above the platform layer.
struct DdeCommandBlock {
  bool unicode = false;
  std::u16string wide;
  std::string narrow;
};
DdeCommandBlock readDdeCommandBlock(HGLOBAL block, bool unicodeClient);

}  // namespace pal
