#pragma once
// The counter plate's channel table: the channels a counter plate is milled
// with, each a channel number and the depth it is milled to, as the
// workspace's die-making variables give them.
#include <vector>

namespace engine {

struct EngineContext;

// Entry 0 is channel 0 at the depth "CRECHD" times the unit scale; entry i
// (1..90) is the channel number "CNTP.CHWST<i>" (from 10 on "CNTP.CWST<i>")
// read as a whole number, at the depth "CNTP.CDEP<i>". Reading stops at the
// first i whose number variable does not exist. Answers the entries read,
// entry 0 counted (0 only without a workspace). The status is left blank.
int readCounterChannels(EngineContext* workspace, std::vector<int>& numbers, std::vector<float>& depths);

// The entries of readCounterChannels, in their order, whose channel number is
// the subtype of at least one line, arc or curve of the workspace's section
// tree in a section of class 0, 9 or 1000 and above with generic line type
// 100, 101 or 110. Channel numbers and subtypes outside 0..90 count as not in
// use. Answers the entries kept. The status is left blank.
int usedCounterChannels(EngineContext* workspace, std::vector<int>& numbers, std::vector<float>& depths);

}  // namespace engine
