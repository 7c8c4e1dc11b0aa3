#pragma once
// The program's own resources: its application icon (121) and its version
// block, compiled from resources/program/. Every other resource the user
// interface asks for comes from the resource library; the chain searches
// the program's resources first, so icon 121 is always the program's.
#include "pal/resources/resource_chain.h"

// Puts the program's resources into the program's module of the chain; false
// when they are refused (the reason is in the chain's lastRegistrationError).
bool linkProgramResources();
