#pragma once
// Numbers are written and read by the "C" rules throughout, whatever locale
// the process runs in (the window framework sets the user's locale at start).

namespace pal {

// While alive, the calling thread uses the "C" locale; the thread's previous
// locale comes back when it ends.
class CLocaleScope {
 public:
  CLocaleScope();
  ~CLocaleScope();
  CLocaleScope(const CLocaleScope&) = delete;
  CLocaleScope& operator=(const CLocaleScope&) = delete;

 private:
  void* previous_ = nullptr;
};

}  // namespace pal
