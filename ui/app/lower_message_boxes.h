#pragma once
// Routes the message boxes of the code below the window layer (the engine's
// among them) to the application's boxes while the application runs. Kept
// apart because the lower layer's box header and the window framework's
// constants cannot meet in one file.
#include <string>

using LowerMessageBoxShow = int (*)(const std::string& text, const std::string& caption, unsigned type);

// Installs the route; the handler it replaces is kept for the removal.
void installLowerMessageBoxes(LowerMessageBoxShow show);
// Puts the replaced handler back; nothing when none is installed.
void removeLowerMessageBoxes();
