#pragma once
// The machine drivers (NC punch, cutting, creasing and laser): the driver
// interface with the run protocol every driver follows, the thirteen drivers
// and their registry, and the opening and closing of a driver by device name.
//
// Registry: one entry per machine, made once at engine start in a fixed
// order ("ABPCAx" first, "WADx" last) under the registered name of
// engine/drivers/plot_drivers.h (an upper-case stem and "x"); device names
// match by matchDriverName. Each driver reports its own name ending in its
// revision letter ("ABPCAf"). Driver objects hold no data: everything of an
// open driver lives in its tuning record (DriverTuning: the machine's
// settings from its tune file) and its state record, both made by Open.
//
// Run protocol of a driver: Open (the name checked, the tuning read, the
// state made, the highest program kind reported); ParseOption once per
// option word; queries and settings at any time while open; SplitTransform
// before geometry; BeginProgram 1 for the main program, its geometry
// (CutSegment, CallSubprogram, DrawText), EndProgram; then each
// sub-program (BeginProgram 2 and above, numbered from 2 in the order they
// begin); Close, which writes the final file.
//
// This edition writes no machine files: each driver checks that the device
// name is its own (its stem whole, without regard to case, and at most one
// unit digit 1..9; "UDVNAM" otherwise) and then refuses to open with
// "UICSYS", so no handle is ever made and nothing is written.
// Engine thread only.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/point2d.h"
#include "engine/base/segment_geom.h"
#include "engine/base/transform2d.h"
#include "platform/status_word.h"

namespace engine {

// A driver's record of machine settings; each driver derives its own.
struct DriverTuning {
  virtual ~DriverTuning() = default;
};
// A driver's record of one open run; each driver derives its own.
struct PunchDriverState {
  virtual ~PunchDriverState() = default;
};
using DriverTuningHolder = std::unique_ptr<DriverTuning>;
using PunchDriverStateHolder = std::unique_ptr<PunchDriverState>;

// Text height, angle (radians) and slant of a driver text.
struct DriverTextSize {
  float height = 0.0f;
  float angle = 0.0f;
  float slant = 0.0f;
};

// The shared behaviour of every operation is given here; a driver replaces
// what its machine does differently.
class CPunchDriver {
 public:
  virtual ~CPunchDriver() = default;
  // The name with its revision letter.
  virtual std::string GetDriverName() const = 0;
  // Checks the device name (as the caller gave it), reads the tuning when
  // the holder is empty (a caller that keeps it gets the same tuning later),
  // makes the state and reports 2 when the driver writes sub-programs, 1
  // when it writes main programs only.
  virtual void Open(std::string_view deviceName, DriverTuningHolder& tuning, PunchDriverStateHolder& state,
                    int16_t& highestProgramKind, platform::StatusWord& status) = 0;
  // One option word (a keyword or KEYWORD=value) at 1-based positions
  // first..last of the text: blank for a known option, else "UDVCTL".
  virtual void ParseOption(PunchDriverState* state, DriverTuning* tuning, const std::string& text, int16_t first,
                           int16_t last, platform::StatusWord& status);
  // Whether the driver leaves bridges (uncut gaps) in its cuts.
  virtual bool UsesBridges(PunchDriverState* state);
  virtual bool QueryRunFlag(PunchDriverState* state);
  // Clears the two answers (some drivers also fill the run record).
  virtual void QueryRunRecord(PunchDriverState* state, void* runRecord, uint8_t& first, uint8_t& second);
  virtual void BeginProgram(PunchDriverState* state, int16_t kind, platform::StatusWord& status);
  // The plot transform split into the part applied to the geometry and the
  // machine placement; by default the geometry takes it all.
  virtual void SplitTransform(PunchDriverState* state, const Transform2D& plot, Transform2D& geometry,
                              Transform2D& placement);
  virtual void CallSubprogram(PunchDriverState* state, int16_t number, const Transform2D& placement,
                              platform::StatusWord& status);
  virtual void EndProgram(PunchDriverState* state, platform::StatusWord& status);
  // A line or arc; with cut 0 a gap the tool passes without cutting.
  virtual void CutSegment(PunchDriverState* state, const SegmentGeom& segment, int16_t lineType, int16_t pen,
                          uint8_t cut, uint8_t second, platform::StatusWord& status);
  // Drivers without texts only clear the status.
  virtual void DrawText(PunchDriverState* state, const std::string& text, Point2D position,
                        const DriverTextSize& size, int16_t pen, platform::StatusWord& status);
  // Finishes the output, closes the channels, frees the state, clears it.
  virtual void Close(PunchDriverStateHolder& state, platform::StatusWord& status);
  virtual void SetRunMode(PunchDriverState* state, int32_t mode);
  virtual int16_t QueryCapability(PunchDriverState* state, int16_t code);
  virtual int32_t GetIntValue(PunchDriverState* state, int16_t code);
  // Length 0 unless the driver has the value.
  virtual void GetTextValue(PunchDriverState* state, int16_t code, std::string& text, int16_t& length);
  virtual void DoAction(PunchDriverState* state, int16_t action);
  virtual void SetFloatValue(PunchDriverState* state, int16_t code, double value);
  virtual void SetTextValue(PunchDriverState* state, int16_t code, const std::string& text);
};

// A machine driver of this edition: known by its stem and revision letter,
// checks device names, writes nothing.
class CPunchDriverByName : public CPunchDriver {
 public:
  CPunchDriverByName(std::string stem, char revision);
  std::string GetDriverName() const override { return stem_ + revision_; }
  // "UDVNAM" for a name that is not the stem whole (any case) with at most
  // one unit digit 1..9; otherwise "UICSYS": no machine file is written.
  void Open(std::string_view deviceName, DriverTuningHolder& tuning, PunchDriverStateHolder& state,
            int16_t& highestProgramKind, platform::StatusWord& status) override;

 private:
  std::string stem_;
  char revision_;
};

// The thirteen drivers, each under its own class.
#define ZOREZA_PUNCH_DRIVER(Class, Stem, Revision)                 \
  class Class : public CPunchDriverByName {                       \
   public:                                                        \
    Class() : CPunchDriverByName(Stem, Revision) {}               \
  };
ZOREZA_PUNCH_DRIVER(CPunchABPCA, "ABPCA", 'f')
ZOREZA_PUNCH_DRIVER(CPunchARI, "ARI", 'h')
ZOREZA_PUNCH_DRIVER(CPunchBOS, "BOS", 'c')
ZOREZA_PUNCH_DRIVER(CPunchCFF2, "CFF", 'y')
ZOREZA_PUNCH_DRIVER(CPunchDDEST, "DDES", 'b')
ZOREZA_PUNCH_DRIVER(CPunchELC, "ELC", 'g')
ZOREZA_PUNCH_DRIVER(CPunchLMT, "LMT", 'd')
ZOREZA_PUNCH_DRIVER(CPunchMAZ, "MAZ", 'e')
ZOREZA_PUNCH_DRIVER(CPunchMCOP, "MCOP", 'f')
ZOREZA_PUNCH_DRIVER(CPunchMSM, "MSM", 'k')
ZOREZA_PUNCH_DRIVER(CPunchPLS, "PLS", 'n')
ZOREZA_PUNCH_DRIVER(CPunchPOS, "POS", 'h')
ZOREZA_PUNCH_DRIVER(CPunchWAD, "WAD", 'j')
#undef ZOREZA_PUNCH_DRIVER

struct PunchDriverEntry {
  std::string name;  // the registered name, such as "ABPCAx"
  std::shared_ptr<CPunchDriver> driver;
};

// One open run: the tuning and state records Open made, and the driver.
struct PunchDriverHandle {
  DriverTuningHolder tuning;
  PunchDriverStateHolder state;
  CPunchDriver* driver = nullptr;
};
using PunchDriverHandlePtr = std::unique_ptr<PunchDriverHandle>;

// Appends the thirteen machine drivers in their order; a registry that holds
// them already is left as it is.
void registerPunchDrivers();
// Empties the registry (tests only: the running program never does).
void clearPunchDrivers();
const std::vector<PunchDriverEntry>& punchDriverRegistry();
// "ABPCAf ARIh BOSc CFFy DDESb ELCg LMTd MAZe MCOPf MSMk PLSn POSh WADj";
// empty for an empty registry.
std::string listPunchDriverNames();
// As openPlotDriver (engine/drivers/plot_drivers.h), with the driver's Open
// given the device name exactly as passed and empty tuning and state
// holders: "UDVNAM" when no registered name matches, else the driver's own
// status (its name check may refuse a name the registry took). The handle
// is set only on success.
[[nodiscard]] bool openPunchDriver(std::string_view deviceName, PunchDriverHandlePtr& handle,
                                   int16_t& highestProgramKind, platform::StatusWord& status);
// Frees a handle without running its driver (the deleter of a plot
// context's PunchHandleOwner).
void freePunchDriverHandle(PunchDriverHandle* handle);
// Close on the handle's state, then the handle goes with its tuning and
// the holder is cleared, whatever the driver leaves in the status.
void closePunchDriver(PunchDriverHandlePtr& handle, platform::StatusWord& status);

}  // namespace engine
