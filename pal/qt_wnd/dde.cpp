#include "pal/qt_wnd/dde.h"

#include <cstring>
#include <map>
#include <memory>
#include <set>
#include <utility>
#include <vector>

namespace pal {
namespace {

struct Block {
  std::vector<unsigned char> bytes;
  int locks = 0;
};

std::map<HGLOBAL, std::unique_ptr<Block>>& blocks() {
  static std::map<HGLOBAL, std::unique_ptr<Block>> table;
  return table;
}

Block* findBlock(HGLOBAL handle) {
  auto it = blocks().find(handle);
  return it == blocks().end() ? nullptr : it->second.get();
}

// Packed pairs by key; key 0 is never given out.
std::map<LPARAM, std::pair<UINT_PTR, UINT_PTR>>& packedPairs() {
  static std::map<LPARAM, std::pair<UINT_PTR, UINT_PTR>> table;
  return table;
}
LPARAM nextPackKey = 1;

std::set<HWND>& ansiWindows() {
  static std::set<HWND> windows;
  return windows;
}

bool packs(UINT message) { return message == WM_DDE_ACK; }

}  // namespace

HGLOBAL GlobalAlloc(UINT, size_t bytes) {
  if (bytes == 0) return nullptr;
  auto block = std::make_unique<Block>();
  block->bytes.assign(bytes, 0);
  // The block's own address serves as its handle, which makes it unique while the block lives. It
  // must be taken before the move, since the moved-from pointer is null afterwards.
  auto handle = reinterpret_cast<HGLOBAL>(block.get());
  blocks().emplace(handle, std::move(block));
  return handle;
}

void* GlobalLock(HGLOBAL handle) {
  Block* block = findBlock(handle);
  if (block == nullptr) return nullptr;
  ++block->locks;
  return block->bytes.data();
}

BOOL GlobalUnlock(HGLOBAL handle) {
  Block* block = findBlock(handle);
  if (block == nullptr || block->locks == 0) return FALSE;
  // TRUE means still locked: after two locks the first unlock gives TRUE and the second FALSE.
  // Reaching zero frees nothing; only GlobalFree removes the block.
  return --block->locks > 0 ? TRUE : FALSE;
}

size_t GlobalSize(HGLOBAL handle) {
  Block* block = findBlock(handle);
  return block == nullptr ? 0 : block->bytes.size();
}

HGLOBAL GlobalFree(HGLOBAL handle) {
  return blocks().erase(handle) != 0 ? nullptr : handle;
}

LPARAM PackDDElParam(UINT message, UINT_PTR low, UINT_PTR high) {
  // Without packing, the high value travels as the parameter itself and the low one is dropped, so
  // UnpackDDElParam reports 0 for it.
  if (!packs(message)) return static_cast<LPARAM>(high);
  const LPARAM key = nextPackKey++;
  packedPairs()[key] = {low, high};
  return key;
}

BOOL UnpackDDElParam(UINT message, LPARAM lParam, UINT_PTR* low, UINT_PTR* high) {
  if (!packs(message)) {
    if (low != nullptr) *low = 0;
    if (high != nullptr) *high = static_cast<UINT_PTR>(lParam);
    return TRUE;
  }
  // Unpacking leaves the pair in the table; it stays until FreeDDElParam or ReuseDDElParam removes
  // it.
  auto it = packedPairs().find(lParam);
  if (it == packedPairs().end()) return FALSE;
  if (low != nullptr) *low = it->second.first;
  if (high != nullptr) *high = it->second.second;
  return TRUE;
}

BOOL FreeDDElParam(UINT message, LPARAM lParam) {
  if (!packs(message)) return TRUE;
  return packedPairs().erase(lParam) != 0 ? TRUE : FALSE;
}

LPARAM ReuseDDElParam(LPARAM lParam, UINT messageIn, UINT messageOut, UINT_PTR low, UINT_PTR high) {
  (void)FreeDDElParam(messageIn, lParam);
  return PackDDElParam(messageOut, low, high);
}

BOOL IsWindowUnicode(HWND window) { return ansiWindows().count(window) == 0 ? TRUE : FALSE; }

void setWindowUnicode(HWND window, bool unicode) {
  if (unicode)
    ansiWindows().erase(window);
  else
    ansiWindows().insert(window);
}

DdeCommandBlock readDdeCommandBlock(HGLOBAL handle, bool unicodeClient) {
  const size_t size = GlobalSize(handle);
  const auto* bytes = static_cast<const char*>(GlobalLock(handle));
  DdeCommandBlock text;
  text.unicode = unicodeClient;
  if (bytes == nullptr) return text;
  if (unicodeClient) {
    // The bound i + 1 < size skips an odd last byte: 5 bytes give the units at 0 and 2. It also
    // ends the text when the block has no NUL.
    for (size_t i = 0; i + 1 < size; i += 2) {
      char16_t unit = 0;
      std::memcpy(&unit, bytes + i, sizeof unit);
      if (unit == 0) break;
      text.wide.push_back(unit);
    }
  } else {
    text.narrow.assign(bytes, strnlen(bytes, size));
  }
  (void)GlobalUnlock(handle);
  return text;
}

}  // namespace pal
