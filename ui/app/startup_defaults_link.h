#pragma once
// The application link of the settings groups that the start-up applies:
// each copies a loaded group's rows into the application's records (and
// through them into the engine), the way the start-up takes the user's
// defaults.
#include "defaults/property_groups.h"

class CCadApp;

// All rows of the text group into the application's text settings (the
// integer angle becomes the float angle); the font goes to the engine.
void ApplyTextDefaults(CCadApp& app, const defaults::CTextDefaults& group);
// The line type and pointage of new lines: the geometry pair as they stand,
// the geometry word with the pointage truncated to a whole number.
void ApplyGeometryDefaults(CCadApp& app, const defaults::CGeometryDefaults& group);
// The rows the application's dimension settings carry.
void ApplyDimensionDefaults(CCadApp& app, const defaults::CDimensionDefaults& group);
// The dimension text style: font name (30 characters), font workspace (19),
// size, format letter and decimals.
void SendDimensionDefaults(CCadApp& app, const defaults::CDimensionDefaults& group);
// Rows 1 to 5 into the application's 3D dimension values; SetDirection is
// not part of them.
void ApplyDimension3DDefaults(CCadApp& app, const defaults::CDimensionDefaults3D& group);
// The four limits and the pointage switch into the engine's dropout check.
void SendDropoutCheck(const defaults::CDropoutCheckOpt& group);
