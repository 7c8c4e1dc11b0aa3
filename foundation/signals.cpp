// The signal registry and the delayed-message queue of the process. Neither
// is guarded: the library uses them from the thread that started it (the
// allocator's out-of-memory handler aside).
#include "foundation/signals.h"

#include <cstdint>

#include "foundation/arrays.h"
#include "foundation/hash_map.h"

namespace foundation {

namespace {

GHashMap<int32_t, GSignal<GEmptyMessage>*>* gSignals = nullptr;
GArray<GDelayedMessageBase*>* gDelayed = nullptr;

}  // namespace

GSignal<GEmptyMessage>* FindSignal(int32_t number) {
  if (!gSignals) return nullptr;
  GSignal<GEmptyMessage>* const* found = gSignals->Find(number);
  return found ? *found : nullptr;
}

GSignal<GEmptyMessage>* GetSignal(int32_t number) {
  if (GSignal<GEmptyMessage>* signal = FindSignal(number)) return signal;
  if (!gSignals) gSignals = new GHashMap<int32_t, GSignal<GEmptyMessage>*>();
  auto* signal = new GSignal<GEmptyMessage>(number);
  try {
    gSignals->Insert(number, signal);
  } catch (...) {
    delete signal;
    throw;
  }
  return signal;
}

void EmitSignal(int32_t number, const GEmptyMessage& message) { GetSignal(number)->Emit(message); }

void PostDelayedMessage(GDelayedMessageBase* message) {
  if (!gDelayed) gDelayed = new GArray<GDelayedMessageBase*>();
  try {
    gDelayed->Append(message);
  } catch (...) {
    delete message;
    throw;
  }
}

int32_t DelayedMessageCount() { return gDelayed ? gDelayed->Count() : 0; }

void DeliverDelayedMessages() {
  while (gDelayed && !gDelayed->IsEmpty()) {
    GDelayedMessageBase* message = (*gDelayed)[0];
    gDelayed->RemoveAt(0);
    struct Owner {
      GDelayedMessageBase* m;
      ~Owner() { delete m; }
    } owner{message};
    message->Deliver();
  }
}

void DestroySignals() {
  if (gDelayed) {
    for (int32_t i = gDelayed->Count() - 1; i >= 0; --i) delete (*gDelayed)[i];
    delete gDelayed;
    gDelayed = nullptr;
  }
  if (gSignals) {
    GArray<GSignal<GEmptyMessage>*> signals;
    {
      GHashMap<int32_t, GSignal<GEmptyMessage>*>::Iteration walk(*gSignals);
      while (walk.Next()) signals.Append(walk.Value());
    }
    delete gSignals;
    gSignals = nullptr;
    for (GSignal<GEmptyMessage>* signal : signals) delete signal;
  }
}

}  // namespace foundation
