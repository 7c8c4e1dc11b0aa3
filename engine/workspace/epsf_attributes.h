#pragma once
// The line attributes of a design read from an EPSF file: each coloured
// stroke section (class 1000..1999 drawn with a pen) stands for one
// attribute, a colour and a stroke width. The sections take the class of
// their attribute (901 + its index), lose their hairline construction lines
// (line type 99) and are numbered afresh; the attributes are written to the
// variables "EPSF.NATTR" and "EPSF.L<n>$" for the import's attribute table.
#include <string>

namespace engine {

struct EngineContext;
struct ItemTreeNode;

inline constexpr int kMaxEpsfAttributes = 100;
inline constexpr int kEpsfAttributeClassBase = 901;
inline constexpr int kEpsfLineTypePassValue = 1000;

// The line-type pass over the items of a section, which modes 0 and 2 run
// on the root before the attributes are collected, is the workspace's
// services' lineTypePass (engine/context/engine_services.h); without one the
// pass changes nothing.

// Mode 0: the line-type pass, then the attributes; mode 1: the attributes
// only; mode 2: the line-type pass only; other modes do nothing.
void collectEpsfAttributes(EngineContext* workspace, int mode);

// The text of "EPSF.L<n>$": the colour name padded or cut to 40
// characters, the width in points ("%8.2f" of millimetres x 72 / 25.4) and
// five blanks.
std::string epsfAttributeText(const std::string& colourName, float widthMillimetres);

}  // namespace engine
