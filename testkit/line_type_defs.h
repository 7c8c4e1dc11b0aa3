#pragma once
// Writing a workspace's line-type definitions ("TYPES.NTYPE" and the members
// of "TYPES.TPn.") as the engine keeps them in its variables.
#include <string>

namespace engine {
struct EngineContext;
}

namespace testkit {

// Sets "TYPES.NTYPE", creating the group when missing.
void setLineTypeCount(engine::EngineContext* workspace, int count);
// Sets a number member of definition n (group and member created as needed);
// false when the write fails.
bool setLineTypeMember(engine::EngineContext* workspace, int n, const std::string& member, float value);
// Sets a text member ("NAME$", "WNAME$"...).
bool setLineTypeText(engine::EngineContext* workspace, int n, const std::string& member,
                     const std::string& text);

}  // namespace testkit
