#pragma once
// Front-end entries through which the application hands the engine its
// localised texts and the settings of its number formats at start-up: the
// table of localised words (unit marks, layer classes, views, sides), the
// display names of the line types, the picture of slot 0, the twentieths
// setting and the sixteenth character; and the workspace's name of a user
// line type. Each takes the engine lock itself.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct EngineContext;
struct EngineView;

// Sets entry index (0..83) of the localised words to a copy of the text;
// other indexes and empty texts are ignored.
void engineSetWordText(int index, std::string_view text);
// The engine's display name of line type number (0..272) becomes a copy of
// the text; an empty text clears the entry; other numbers are ignored.
void engineSetLineTypeName(int number, std::string_view text);
// Slot 0 of the engine's pictures takes a copy of the picture (width by
// height pixels 0x00RRGGBB, rows top-down), replacing the one it held.
// False, nothing changed, for another slot, an empty or unusable size or a
// pixel count that does not match.
bool engineSetBitmap(int index, int32_t width, int32_t height, const std::vector<uint32_t>& pixels);
// The twentieths setting (not 0: whole units and parts in twentieths) and
// the character between whole units and sixteenths.
void engineSetTwentieths(int twentieths);
void engineSetSixteenthChar(char sixteenth);
// The workspace's name of user line type 40..80 (the group "TYPES.TP<k>."
// whose "TCODE" is the type); false and an empty text for another type, a
// null workspace or a type the workspace does not define.
bool engineGetUserLineTypeName(EngineContext* workspace, EngineView* view, int lineType, std::string& name);

}  // namespace engine
