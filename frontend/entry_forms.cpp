/*
 * Brackets a call into the engine and translates its results for the caller. An EntryFrame takes
 * the engine lock, puts the context in place as the form asks and finds the scene; its destructor
 * undoes this and unlocks last. The free functions report faults, convert between part numbers and
 * ordinals, and turn the engine's status into a truth value.
 */
#include "frontend/entry_forms.h"

#include <cstdio>
#include <iostream>
#include <mutex>
#include <string>

#include "engine/base/engine_status.h"
#include "engine/context/current_context.h"
#include "engine/context/workspace.h"
#include "engine/layers/parts_table.h"
#include "fold/model/scene3d.h"
#include "frontend/command_runner.h"
#include "platform/status_codes.h"

namespace engine {

namespace {

EntryFrameWatcher frameWatcher = nullptr;

}  // namespace

void setEntryFrameWatcher(EntryFrameWatcher watcher) { frameWatcher = watcher; }

EntryFrame::EntryFrame(const EntryForm& form, EngineContext* workspace, EngineView* view, bool restore)
    : form_(form), restore_(restore), lock_(lockEngine()) {
  switch (form_.context) {
    case EntryContext::kSet:
      scene_ = fold::sceneOf(setCurrentContext(workspace, view));
      break;
    case EntryContext::kStack:
      pushCurrentContext(workspace, view);
      scene_ = fold::sceneOf(currentFoldState());
      break;
    case EntryContext::kNone:
      scene_ = fold::sceneOf(workspace);
      break;
  }
  // Runs under the lock and after the context switch, so the watcher sees the context the entry
  // will work in.
  if (frameWatcher) frameWatcher(form_, currentWorkspace(), currentView());
}

EntryFrame::~EntryFrame() {
  // Restoring means setting an empty context, not the one that was current before; only the stack
  // form pops back.
  if (form_.context == EntryContext::kSet && restore_) setCurrentContext(nullptr, nullptr);
  if (form_.context == EntryContext::kStack) popCurrentContext();
  if (form_.takesErrorCode) takeEngineErrorCode();
  unlockEngine(lock_);
}

void reportEntryFoldFault(const fold::FoldFault& fault, const char* where,
                          bool callerTakesStatus) {
  engineStatus().statusCode.set(status::NICODW);
  if (!callerTakesStatus) takeEngineErrorCode();
  static std::mutex lock;
  static std::string last;
  char text[256];
  std::snprintf(text, sizeof text, "3D fault %s (%X) in %s", fault.label(), static_cast<unsigned>(fault.code()),
                where ? where : "");
  const std::string line = text;
  std::lock_guard<std::mutex> hold(lock);
  // Only consecutive repeats are dropped: faults A, A, B, A log A, B, A. The status code above is
  // set for each of them.
  if (line == last) return;
  last = line;
  std::clog << "Zoreza: " << line << std::endl;
}

int partNumberOfOrdinal(EngineContext* workspace, int ordinal) {
  return workspace ? partNumberOfLiveIndex(workspace, ordinal) : 0;
}

int ordinalOfPartNumber(EngineContext* workspace, int part) {
  // Zero and negative numbers pass through unchanged, even without a workspace.
  if (part <= 0) return part;
  return workspace ? liveIndexOfPart(workspace, part) : 0;
}

int32_t takeStatusAsTruthValue() {
  takeEngineErrorCode();
  const StatusBuffer& buffer = engineLastErrorCode();
  // A code starting with 'W' is cleared before the final test, where only a leading blank yields
  // 1.
  if (buffer[0] == 'W') clearEngineLastError();
  return buffer[0] == ' ' ? 1 : 0;
}

}  // namespace engine
