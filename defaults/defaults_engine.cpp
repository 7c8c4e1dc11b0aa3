// The defaults tree's copy into a workspace's variables: the full engine
// names composed from the nodes' legacy names, the unit scales of numbers,
// and WriteToEngine of containers, numbers, texts and string lists. Every
// variable goes through the engine front end, which takes the engine lock
// for each call, so a tree is not written as one step.
#include <cmath>
#include <limits>

#include "defaults/defaults_tree.h"
#include "engine/context/workspace.h"
#include "frontend/app_entries.h"
#include "platform/strings.h"

namespace defaults {

namespace {

constexpr float kMillimetresPerInch = 25.4f;

// Whether a value named name is to be written: always when forced, else
// only while the workspace does not define it.
bool wanted(engine::EngineContext* workspace, const std::string& name, bool force) {
  return force || !engine::engineIsVariableDefined(workspace, name);
}

std::int32_t setNumber(engine::EngineContext* workspace, const std::string& name, float value) {
  if (!engine::engineCreateVariable(workspace, name)) return kEngineWriteRefused;
  return engine::engineSetNumberVariable(workspace, name, value) ? kEngineWriteDone : kEngineWriteRefused;
}

std::int32_t setText(engine::EngineContext* workspace, const std::string& name, const WText& text) {
  if (!engine::engineCreateVariable(workspace, name)) return kEngineWriteRefused;
  return engine::engineSetStringVariable(workspace, name, platform::wstringToUtf8(text)) ? kEngineWriteDone
                                                                                         : kEngineWriteRefused;
}

}  // namespace

std::string CDefault::GetEngineVariableName() const {
  const std::string& own = GetLegacyName();
  const std::string above = parent != nullptr ? parent->GetEngineVariableName() : std::string();
  if (!own.empty() && own.front() == '.') return above + own.substr(1);
  if (own == "^") return above;
  return own;
}

std::int32_t CDefault::WriteToEngine(engine::EngineContext*, bool) { return kEngineWriteDone; }

std::int32_t CDefaultContainer::WriteToEngine(engine::EngineContext* workspace, bool force) {
  std::int32_t status = kEngineWriteDone;
  for (auto& child : children) {
    const std::int32_t written = child->WriteToEngine(workspace, force);
    if (written != kEngineWriteDone) status = written;
  }
  return status;
}

float CNumDefault::GetUnitScale(const engine::EngineContext*) const { return 1.0f; }

float CLengthDefault::GetUnitScale(const engine::EngineContext* workspace) const {
  // A workspace whose unit is not set yet counts as one without a workspace.
  return workspace != nullptr && workspace->unitFactor > 0.0f ? workspace->unitFactor : kMillimetresPerInch;
}

std::int32_t CNumDefault::WriteToEngine(engine::EngineContext* workspace, bool force) {
  const std::string name = GetEngineVariableName();
  if (name.empty() || !wanted(workspace, name, force)) return kEngineWriteDone;
  return setNumber(workspace, name, GetFloat() / GetUnitScale(workspace));
}

std::int32_t CTextDefault::WriteToEngine(engine::EngineContext* workspace, bool force) {
  const std::string name = GetEngineVariableName();
  if (name.empty() || !wanted(workspace, name, force)) return kEngineWriteDone;
  return setText(workspace, name, valueText);
}

std::int32_t CStringArrayDefault::WriteToEngine(engine::EngineContext* workspace, bool force) {
  const std::string name = GetEngineVariableName();
  if (name.empty() || stringList.empty() || !wanted(workspace, name, force)) return kEngineWriteDone;
  for (size_t i = 0; i < stringList.size(); ++i) {
    if (setText(workspace, name + std::to_string(i + 1) + "$", stringList[i]) != kEngineWriteDone)
      return kEngineWriteRefused;
  }
  return kEngineWriteDone;
}

void CIntegerDefault::SetFloat(float value) {
  constexpr float kLow = static_cast<float>(std::numeric_limits<std::int32_t>::min());
  constexpr float kHigh = 2147483520.0f;  // the largest float below 2^31
  const float cut = std::isnan(value) ? 0.0f : std::fmin(std::fmax(value, kLow), kHigh);
  valueWord = static_cast<std::uint32_t>(static_cast<std::int32_t>(cut));
}

bool isInchUnitScale(float unitFactor) { return std::fabs(unitFactor - kMillimetresPerInch) <= 0.005f; }

}  // namespace defaults
