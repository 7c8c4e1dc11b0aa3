// Loading a native design for the run modes that work on one: the file goes
// through the engine's load entry, as a document open does, into a
// workspace of its own that is released with the loader.
#pragma once

#include <string>

#include "engine/context/workspace.h"
#include "frontend/command_runner.h"

namespace shell {

// "CODE: message" for a six-letter status, the message as the engine's
// message table gives it (with the last file name where the message names
// one), control characters escaped.
std::string statusText(const engine::StatusBuffer& code);

// The engine's last error as statusText gives it; "NICODW" when the last
// error is blank.
std::string lastErrorText();

class LoadedDesign {
 public:
  // Loads the design at path (made absolute when it can be); a file that is
  // refused leaves no design and prints
  // "Zoreza: <path>: not restored (status CODE: message)" on standard error.
  // A damaged file whose readable part was loaded prints
  // "Zoreza: <path>: restored in part (status NICODW: ...)" there instead.
  explicit LoadedDesign(const std::string& path);
  ~LoadedDesign();
  LoadedDesign(const LoadedDesign&) = delete;
  LoadedDesign& operator=(const LoadedDesign&) = delete;

  bool loaded() const { return loaded_; }
  // Loaded, but only what came before the damage: the run mode's work is done
  // all the same and its exit code says so.
  bool partial() const { return partial_; }
  // The exit code of a mode whose work went through: 0, or 1 for a design
  // read in part.
  int doneCode() const { return partial_ ? 1 : 0; }
  engine::EngineContext& workspace() { return workspace_; }

 private:
  engine::EngineContext workspace_{engine::engineServices()};
  bool loaded_ = false;
  bool partial_ = false;
};

}  // namespace shell
