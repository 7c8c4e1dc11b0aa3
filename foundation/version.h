#pragma once
// The product record of the process: its names and version, registered as
// texts of the language "Neutral", and the library's counted start and stop.
#include <cstdint>

#include "foundation/buffer.h"
#include "foundation/strings.h"

namespace foundation {

enum GReleaseStage : int32_t {
  kStageAlpha = 1,
  kStageBeta = 2,
  kStageReleaseCandidate = 3,
  kStageRelease = 4,
  kStagePreRelease = 5,
};

class GProductVersion {
 public:
  // minorCode: minor times 100 plus revision times 10 plus sub-revision.
  // The texts are taken over: the buffers handed in are left empty.
  GProductVersion(GBuffer& productName, GBuffer& secondName, GBuffer& displayName, GBuffer& bundleId,
                  GBuffer& shortCode, int32_t major, int32_t minorCode, int32_t stage, int32_t stageNumber,
                  int32_t build, int32_t flag, const GString& note);
  ~GProductVersion();
  GProductVersion(const GProductVersion&) = delete;
  GProductVersion& operator=(const GProductVersion&) = delete;

  void GetVersionText(GString& out) const;
  int32_t GetBuild() const { return build_; }
  void GetDisplayName(GString& out) const;
  int32_t Major() const { return major_; }
  int32_t MinorCode() const { return minorCode_; }
  int32_t Stage() const { return stage_; }
  const GBuffer& ProductName() const { return productName_; }
  const GBuffer& ShortCode() const { return shortCode_; }

  // The version text of the numbers alone.
  static GString VersionText(int32_t major, int32_t minorCode, int32_t stage, int32_t stageNumber);

 private:
  GBuffer productName_;
  GBuffer secondName_;
  GBuffer displayName_;
  GBuffer bundleId_;
  GBuffer shortCode_;
  int32_t major_;
  int32_t minorCode_;
  int32_t stage_;
  int32_t stageNumber_;
  int32_t build_;
  GString note_;
  int32_t flag_;
};

// Installs the process's record, destroying the previous one.
void SetProductVersion(GProductVersion* record);
GProductVersion* GetProductVersion();

// Counted start and stop of the library: the first start builds every
// process-wide object, the matching last stop takes them down in reverse.
bool GLibraryInit();
void GLibraryTerminate();
// Starts not yet matched by a stop.
int32_t GLibraryStartCount();

}  // namespace foundation
