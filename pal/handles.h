#pragma once
// The process's table of kernel-object handles. Files and printer jobs are
// objects behind opaque HANDLE values drawn from one table, so a handle of one
// kind is never mistaken for another and a closed handle stays invalid.
#include <memory>

#include "pal/win_types.h"

namespace pal {

struct HandleObject {
  virtual ~HandleObject() = default;
  // Called once by CloseHandle after the handle left the table: releases the
  // object's resources; false (with the last error set) when that failed.
  virtual bool close() { return true; }
};

// Registers obj and returns its new handle (never null, never
// INVALID_HANDLE_VALUE).
HANDLE registerHandle(std::shared_ptr<HandleObject> obj);

// The object behind a handle, or null for an unknown or closed handle.
std::shared_ptr<HandleObject> lookupHandle(HANDLE h);

template <class T>
std::shared_ptr<T> lookupHandleAs(HANDLE h) {
  return std::dynamic_pointer_cast<T>(lookupHandle(h));
}

// Removes a handle from the table; returns its object (null when unknown).
std::shared_ptr<HandleObject> releaseHandle(HANDLE h);

}  // namespace pal
