#include "frontend/entry_forms.h"

#include "engine/context/current_context.h"
#include "engine/context/workspace.h"
#include "frontend/command_runner.h"
#include "engine/layers/parts_table.h"
#include "fold/model/scene3d.h"

namespace engine {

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
}

EntryFrame::~EntryFrame() {
  if (form_.context == EntryContext::kSet && restore_) setCurrentContext(nullptr, nullptr);
  if (form_.context == EntryContext::kStack) popCurrentContext();
  if (form_.takesErrorCode) takeEngineErrorCode();
  unlockEngine(lock_);
}

int partNumberOfOrdinal(EngineContext* workspace, int ordinal) {
  return workspace ? partNumberOfLiveIndex(workspace, ordinal) : 0;
}

int ordinalOfPartNumber(EngineContext* workspace, int part) {
  if (part <= 0) return part;
  return workspace ? liveIndexOfPart(workspace, part) : 0;
}

int32_t takeStatusAsTruthValue() {
  takeEngineErrorCode();
  const StatusBuffer& buffer = engineLastErrorCode();
  if (buffer[0] == 'W') clearEngineLastError();
  return buffer[0] == ' ' ? 1 : 0;
}

}  // namespace engine
