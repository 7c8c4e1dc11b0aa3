#include "pal/handles.h"

#include <cstdint>
#include <mutex>
#include <unordered_map>

namespace pal {

namespace {

std::mutex g_mutex;
std::unordered_map<std::uintptr_t, std::shared_ptr<HandleObject>> g_table;
std::uintptr_t g_next = 0x100;

}  // namespace

HANDLE registerHandle(std::shared_ptr<HandleObject> obj) {
  std::lock_guard lock(g_mutex);
  // Windows handles are multiples of four; keep that shape and never reuse a
  // value while it is still in the table.
  while (g_table.count(g_next) || g_next == 0) g_next += 4;
  std::uintptr_t v = g_next;
  g_next += 4;
  g_table.emplace(v, std::move(obj));
  return reinterpret_cast<HANDLE>(v);
}

std::shared_ptr<HandleObject> lookupHandle(HANDLE h) {
  std::lock_guard lock(g_mutex);
  auto it = g_table.find(reinterpret_cast<std::uintptr_t>(h));
  return it == g_table.end() ? nullptr : it->second;
}

std::shared_ptr<HandleObject> releaseHandle(HANDLE h) {
  std::lock_guard lock(g_mutex);
  auto it = g_table.find(reinterpret_cast<std::uintptr_t>(h));
  if (it == g_table.end()) return nullptr;
  auto obj = std::move(it->second);
  g_table.erase(it);
  return obj;
}

}  // namespace pal
