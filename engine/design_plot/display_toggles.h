#pragma once
// The display options a plot command (or the front end) gives for one plot:
// switches of the marks a plot draws, flipped by their options, the section
// names and the plot-style table.
#include "engine/context/view.h"

namespace engine {

// Option numbers of the display toggles.
inline constexpr int kOptionBridge = 15;
inline constexpr int kOptionCentre = 28;
inline constexpr int kOptionCounter = 53;
inline constexpr int kOptionCp = 54;
inline constexpr int kOptionDn = 79;
inline constexpr int kOptionEndPoints = 95;
inline constexpr int kOptionFileNames = 113;
inline constexpr int kOptionItemNames = 133;
inline constexpr int kOptionLn = 157;
inline constexpr int kOptionMidPoints = 167;
inline constexpr int kOptionOrigin = 187;
inline constexpr int kOptionSn = 234;
inline constexpr int kOptionStyle = 245;

// Applies the display options of the current command to the settings:
// LN, SN, BRIdge, ORIgin, CP, DN, CENter, ENDPT, MIDPT and COUNTER flip
// their switches (LN and SN work the label switches together); INAMEs (2,
// winning over FNAMEs) or FNAMEs (1) choose the section names, their
// numbers giving the size (in the workspace's units) and the slant in
// degrees; STYle names the plot-style set ("UIDSTY" when there is none).
// Without STYle, takeViewStyle takes the style set named in the current
// view. showLineMarks ends up set when any mark on lines is shown.
void applyDisplayToggles(DisplaySettings* settings, bool takeViewStyle = false);

}  // namespace engine
