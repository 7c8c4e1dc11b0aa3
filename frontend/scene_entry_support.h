#pragma once
// What the 3D entries share: the answer of an entry whose work is not built
// yet (its note says which). Such an entry changes nothing, gives back the
// answer it gives for a workspace without a scene, and leaves "UICSYS"
// ("This feature is not available") in the last-error buffer, so that the
// caller can tell the refusal from an empty result.
#include "engine/base/engine_status.h"
#include "frontend/command_runner.h"
#include "frontend/entry_forms.h"
#include "platform/status_codes.h"

namespace engine {

// Leaves "UICSYS" for the caller and returns `none`. Entries whose form takes
// the error code leave it in the status word for their frame to take; the
// others move it into the last-error buffer here.
template <typename Result>
Result refuseSceneWork(const EntryForm& form, Result none) {
  engineStatus().statusCode.set(status::UICSYS);
  if (!form.takesErrorCode) takeEngineErrorCode();
  return none;
}

inline void refuseSceneWork(const EntryForm& form) {
  engineStatus().statusCode.set(status::UICSYS);
  if (!form.takesErrorCode) takeEngineErrorCode();
}

}  // namespace engine
