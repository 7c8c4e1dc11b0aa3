#pragma once
// Numbered signals: a receiver connects to a number and whoever emits the
// number reaches every connected receiver, synchronously and in the order
// of connection. A signal can also hand the message to its delayed
// receivers later, through the queue of delayed messages.
#include <cstdint>

#include "foundation/arrays.h"

namespace foundation {

// The signal numbers the library uses.
constexpr int32_t kIdleTimeSignal = 100;
constexpr int32_t kIdleTickSignal = 101;
constexpr int32_t kLowMemorySignal = 102;

struct GEmptyMessage {};

template <class M>
class GReceiver;

class GSignalBase {
 public:
  explicit GSignalBase(int32_t number) : number_(number) {}
  virtual ~GSignalBase() = default;
  GSignalBase(const GSignalBase&) = delete;
  GSignalBase& operator=(const GSignalBase&) = delete;

  int32_t Number() const { return number_; }
  bool Waiting() const { return waiting_ != 0; }

 protected:
  int32_t number_;
  uint32_t waiting_ = 0;
  GArray<void*> waitingList_;
};

template <class M>
class GSignal : public GSignalBase {
 public:
  explicit GSignal(int32_t number) : GSignalBase(number) {}
  ~GSignal() override = default;

  // Calls every immediate receiver once; queues the message for the
  // delayed receivers when there are any.
  void Emit(const M& message);
  virtual void DeliverDelayed(const M& message);

  GArray<GReceiver<M>*>& Receivers() { return receivers_; }
  GArray<GReceiver<M>*>& DelayedReceivers() { return delayed_; }

 private:
  static void walk(GArray<GReceiver<M>*>& list, int32_t number, const M& message);
  GArray<GReceiver<M>*> receivers_;
  GArray<GReceiver<M>*> delayed_;
};

// The registered signal of a number, or null.
GSignal<GEmptyMessage>* FindSignal(int32_t number);
// The registered signal, made and registered when there is none.
GSignal<GEmptyMessage>* GetSignal(int32_t number);
// Emits a number: GetSignal, then delivery.
void EmitSignal(int32_t number, const GEmptyMessage& message = GEmptyMessage());

template <class M>
class GReceiver {
 public:
  GReceiver() = default;
  virtual ~GReceiver() {
    while (!numbers_.IsEmpty()) Disconnect(numbers_[numbers_.Count() - 1]);
  }
  GReceiver(const GReceiver&) = delete;
  GReceiver& operator=(const GReceiver&) = delete;

  virtual void Receive(int32_t number, const M& message) = 0;
  virtual void Connect(int32_t number) {
    numbers_.Append(number);
    GetSignal(number)->Receivers().Append(this);
  }
  virtual void Disconnect(int32_t number) {
    const int32_t at = numbers_.IndexOf(number);
    if (at >= 0) numbers_.RemoveAt(at);
    GArray<GReceiver<M>*>& list = GetSignal(number)->Receivers();
    const int32_t self = list.IndexOf(this);
    if (self >= 0) list.RemoveAt(self);
  }
  bool IsConnected(int32_t number) const { return numbers_.IndexOf(number) >= 0; }
  const GArray<int32_t>& Numbers() const { return numbers_; }

 private:
  GArray<int32_t> numbers_;
};

class GDelayedMessageBase {
 public:
  virtual ~GDelayedMessageBase() = default;
  virtual void Deliver() = 0;
};

template <class M>
class GDelayedMessage : public GDelayedMessageBase {
 public:
  GDelayedMessage(const M& message, GSignal<M>* signal) : message_(message), signal_(signal) {}
  void Deliver() override { signal_->DeliverDelayed(message_); }

 private:
  M message_;
  GSignal<M>* signal_;
};

// Hands a message to the delayed-message queue, which owns it from then on.
void PostDelayedMessage(GDelayedMessageBase* message);
// Messages waiting in the queue.
int32_t DelayedMessageCount();
// Delivers and destroys the queued messages, oldest first (the idle
// processing of the user-interface thread).
void DeliverDelayedMessages();
// Library tear-down: destroys the queued messages undelivered, last first,
// then every signal.
void DestroySignals();

template <class M>
void GSignal<M>::walk(GArray<GReceiver<M>*>& list, int32_t number, const M& message) {
  GArrayCursor<GReceiver<M>*> cursor(list);
  while (cursor.Next()) cursor.Current()->Receive(number, message);
}

template <class M>
void GSignal<M>::Emit(const M& message) {
  walk(receivers_, number_, message);
  if (!delayed_.IsEmpty()) PostDelayedMessage(new GDelayedMessage<M>(message, this));
  if (!waitingList_.IsEmpty()) waiting_ = 1;
}

template <class M>
void GSignal<M>::DeliverDelayed(const M& message) {
  walk(delayed_, number_, message);
}

}  // namespace foundation
