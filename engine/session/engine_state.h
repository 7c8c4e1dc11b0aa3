#pragma once
// The front end's engine-started flag.

namespace engine {

// 1 once the engine has been started. The engine always runs embedded under the
// user interface, so the flag holds 1 for the whole life of the process.
int engineInitialised();
// The front end sets the flag when it starts and stops the engine.
void setEngineInitialised(int started);

}  // namespace engine
