#pragma once
// Changes the engine's services for the life of a test and puts the ones
// installed before back afterwards: the test edits `services` (a copy of
// them) and installs it.
#include "engine/context/engine_services.h"

namespace testkit {

class ScopedServices {
 public:
  ScopedServices() : services(engine::engineServices()), saved_(services) {}
  ~ScopedServices() { engine::installEngineServices(saved_); }
  ScopedServices(const ScopedServices&) = delete;
  ScopedServices& operator=(const ScopedServices&) = delete;

  void install() const { engine::installEngineServices(services); }

  engine::EngineServices services;

 private:
  engine::EngineServices saved_;
};

}  // namespace testkit
