#pragma once
// Changes the start-up record of the engine's services (engineServices())
// for the life of a test and puts the one installed before back afterwards:
// the test edits `services` (a copy of it) and installs it. The workspaces
// made with engineServices() hold that record and see the change; a test can
// also give a workspace a record of its own instead.
#include "engine/context/engine_services.h"

namespace testkit {

class ScopedServices {
 public:
  ScopedServices() : services(engine::engineServices()), saved_(services) {}
  ~ScopedServices() { engine::installEngineServices(saved_); }
  ScopedServices(const ScopedServices&) = delete;
  ScopedServices& operator=(const ScopedServices&) = delete;

  void install() const { engine::installEngineServices(services); }
  // Sets one member and installs the record:
  // set(&engine::EngineServices::scenePicture, renderer).
  template <typename Member, typename Value>
  void set(Member engine::EngineServices::*member, const Value& value) {
    services.*member = value;
    install();
  }

  engine::EngineServices services;

 private:
  engine::EngineServices saved_;
};

}  // namespace testkit
