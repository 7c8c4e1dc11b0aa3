#pragma once
// The frame of the front end's entry points. The user interface reaches the
// engine only through small entry functions; each takes one of a few forms,
// and this header gives those forms once so that every entry wraps its
// target the same way:
//
//   form           around the target
//   kLocked        the engine lock
//   kContext       the lock; the workspace and output object current, the
//                  default context (two nulls) put back after
//   kContextStack  the lock; the pair pushed on the context stack and popped
//                  after, so the entry may run inside another entry's context
//   ...ErrorCode   as above, then a pending status code moved into the
//                  last-error buffer (takeEngineErrorCode)
//
// Order on the way in: lock, context. On the way out, on every path (a
// normal return, an early return for a missing 3D scene, an exception passing
// through): context put back, error code taken, lock released. The lock is
// recursive, so an entry reached from inside an engine call on the same
// thread does not block.
//
// The forms that the entry tables list as unlocked (context and context
// stack without the lock) take the lock here too: it costs one uncontended
// take of a recursive mutex and keeps them safe against the workers by
// themselves.
//
// The frame is also the boundary of the fold engine's fault
// (fold/model/fold_check.h) for every entry that runs in it: a FoldFault
// leaving the target becomes the entry's status, "NICODW" ("Corrupted
// workspace") in the last-error buffer, and one line of the application log
// naming the entry and the step that failed; the entry answers its failure
// value (a scene entry's `none`, else the result type's zero) and closes its
// frame as on any other path. Entries that reach the 3D engine outside a
// frame run their call through runFoldGuarded for the same answer. The
// thirteen risky entries keep their own guard (frontend/exception_log.h).
//
// Besides the frame: the adapters entries use to convert their arguments and
// results (truth values, angles, part ordinals, a status as a truth value).
#include <cstdint>
#include <type_traits>
#include <utility>

#include "engine/base/engine_lock.h"
#include "fold/model/fold_check.h"

namespace fold {
struct Scene3D;
}  // namespace fold

namespace engine {

struct EngineContext;
struct EngineView;

// What an entry makes current around its target.
enum class EntryContext : uint8_t {
  kNone,   // nothing; the registers are left as they are
  kSet,    // the pair, then the default context
  kStack,  // the pair pushed, then popped
};

struct EntryForm {
  EntryContext context = EntryContext::kNone;
  bool takesErrorCode = false;  // takeEngineErrorCode after the context is put back
};

inline constexpr EntryForm kLocked{EntryContext::kNone, false};
inline constexpr EntryForm kContext{EntryContext::kSet, false};
inline constexpr EntryForm kContextStack{EntryContext::kStack, false};
inline constexpr EntryForm kLockedErrorCode{EntryContext::kNone, true};
inline constexpr EntryForm kContextErrorCode{EntryContext::kSet, true};
inline constexpr EntryForm kContextStackErrorCode{EntryContext::kStack, true};

// Holds one entry's frame for its lifetime: lock and context in the
// constructor, context, error code and unlock in the destructor. With
// restore false (the keep-flag entries), a kSet context stays current for the
// caller's next calls; the caller restores it later.
class EntryFrame {
 public:
  EntryFrame(const EntryForm& form, EngineContext* workspace, EngineView* view, bool restore = true);
  ~EntryFrame();
  EntryFrame(const EntryFrame&) = delete;
  EntryFrame& operator=(const EntryFrame&) = delete;

  // The 3D scene of the entry's workspace (the cached fold state for the
  // forms with a context), null when it has none.
  fold::Scene3D* scene() const { return scene_; }

 private:
  EntryForm form_;
  bool restore_;
  EngineLockHolder lock_;
  fold::Scene3D* scene_ = nullptr;
};

// A watcher of the frames entries open, for the checks of the entry tables:
// called inside each frame once its lock is held and its context set, with
// the form and the pair then current. None by default; one process-wide
// watcher, set and cleared on the user-interface thread.
using EntryFrameWatcher = void (*)(const EntryForm& form, EngineContext* workspace, EngineView* view);
void setEntryFrameWatcher(EntryFrameWatcher watcher);

// The fold engine's fault met by the entry `where` (the name of the
// function that called the guard, which the guards take by default): "NICODW"
// becomes the status (moved into the last-error buffer unless the caller
// takes it: the entry's frame on its way out, or the engine core that called
// a guarded operation of the 3D engine) and the application log gets the line
// "Zoreza: 3D fault <label> (E0000001) in <entry>"; the same fault of the
// same entry again is not logged twice in a row.
void reportEntryFoldFault(const fold::FoldFault& fault, const char* where,
                          bool callerTakesStatus);

// Runs call() and answers what it answers; on the fold engine's fault,
// reports it (above) and answers `none`.
template <typename Result, typename Call>
Result runFoldGuarded(Result none, Call&& call, bool callerTakesStatus = false,
                      const char* where = __builtin_FUNCTION()) {
  try {
    return std::forward<Call>(call)();
  } catch (const fold::FoldFault& fault) {
    reportEntryFoldFault(fault, where, callerTakesStatus);
    return none;
  }
}

// The same for a call without a result.
template <typename Call>
void runFoldGuardedVoid(Call&& call, bool callerTakesStatus = false,
                        const char* where = __builtin_FUNCTION()) {
  (void)runFoldGuarded(
      0,
      [&] {
        std::forward<Call>(call)();
        return 0;
      },
      callerTakesStatus, where);
}

// The target run in a frame already made: what it returns, or the result
// type's zero after the fold engine's fault.
template <typename Target>
auto runFramedTarget(const EntryForm& form, Target&& target, const char* where) {
  using Result = std::invoke_result_t<Target>;
  if constexpr (std::is_void_v<Result>) {
    runFoldGuardedVoid(std::forward<Target>(target), form.takesErrorCode, where);
  } else {
    return runFoldGuarded(Result{}, std::forward<Target>(target), form.takesErrorCode, where);
  }
}

// Runs the target inside the form's frame and returns what it returns (the
// result type's zero after the fold engine's fault).
template <typename Target>
auto callEntry(const EntryForm& form, EngineContext* workspace, EngineView* view, Target&& target,
               const char* where = __builtin_FUNCTION()) {
  EntryFrame frame(form, workspace, view);
  return runFramedTarget(form, std::forward<Target>(target), where);
}

// The locked form with no output object, the form of most field entries.
template <typename Target>
auto callLockedEntry(EngineContext* workspace, Target&& target,
                     const char* where = __builtin_FUNCTION()) {
  return callEntry(kLocked, workspace, nullptr, std::forward<Target>(target), where);
}

// As callEntry for the keep-flag entries: restore false leaves the pair
// current after the call.
template <typename Target>
auto callEntryKeeping(const EntryForm& form, EngineContext* workspace, EngineView* view, bool restore,
                      Target&& target, const char* where = __builtin_FUNCTION()) {
  EntryFrame frame(form, workspace, view, restore);
  return runFramedTarget(form, std::forward<Target>(target), where);
}

// For targets that need the 3D scene: without one the answer is `none` and
// the target is not called; the context is put back on both paths. The
// target is given the scene; `none` is also the answer after the fold
// engine's fault.
template <typename Result, typename Target>
Result callSceneEntry(const EntryForm& form, EngineContext* workspace, EngineView* view, Result none,
                      Target&& target, const char* where = __builtin_FUNCTION()) {
  EntryFrame frame(form, workspace, view);
  if (!frame.scene()) return none;
  fold::Scene3D* scene = frame.scene();
  return runFoldGuarded(
      none, [&]() -> Result { return std::forward<Target>(target)(scene); }, form.takesErrorCode, where);
}

// ---- adapters ----

// Truth values cross the door as 32-bit integers whose low byte is tested.
// A byte result of a target becomes the entry's result with only its low
// byte kept.
constexpr int32_t truthValueOfByte(int32_t targetResult) { return targetResult & 0xFF; }
constexpr bool isTruthValueTrue(int32_t value) { return (value & 0xFF) != 0; }
constexpr int32_t truthValue(bool value) { return value ? 1 : 0; }

// Angles cross the door in degrees; the engine keeps radians.
inline constexpr float kRadiansPerDegree = 0.01745329f;
constexpr float degreesFromRadians(float radians) { return radians / kRadiansPerDegree; }
constexpr float radiansFromDegrees(float degrees) { return degrees * kRadiansPerDegree; }

// Part numbers narrowed to 16 bits by a target come back sign-extended.
constexpr int32_t widenPartNumber(int16_t part) { return part; }

// The user interface counts undeleted parts only (ordinal 1 is the first
// part whose "STDR.P%d.DEL" is zero). The part number of the n-th undeleted
// part: n itself for n of 0 or less, 0 without parts, the highest part
// number ("STDR.NPARTS") for an n beyond the undeleted parts.
int partNumberOfOrdinal(EngineContext* workspace, int ordinal);
// The ordinal of part n: the undeleted parts among parts 1..n; n itself for
// n of 0 or less.
int ordinalOfPartNumber(EngineContext* workspace, int part);

// The status of the last engine call as a truth value: the pending code is
// taken into the last-error buffer; a blank code or a warning ("W...")
// counts as success (1), and a warning is blanked in the buffer.
int32_t takeStatusAsTruthValue();

}  // namespace engine
