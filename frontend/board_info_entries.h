#pragma once
// The board (sheet material) of a design as the board information dialog
// sees it: one flat record filled from the design's board variables, or from
// those of the current part of a canvas.
//
// Names read: the key id, status and paper ids under the record prefix
// ("DB<n>." for part n of a canvas, else "DBREC.") and "BOARD."; the board's
// own fields under "BOARD." (behind the part's record prefix for a part);
// the liners and mediums under "BRD.LIN1." .. "BRD.LIN5.", "BRD.LIN3B." and
// "BRD.MED1." .. "BRD.MED4."; the appearance fields under "BRD.". Texts are
// trimmed of blanks and cut to their capacity less one character; a missing
// text is empty, a missing number 0 and a missing colour -1.
#include <array>
#include <cstdint>
#include <string>

#include "frontend/design_record.h"

namespace engine {

struct EngineContext;

// Capacities of the record's texts, counting the terminator.
inline constexpr int kBoardCodeCapacity = 26;
inline constexpr int kBoardDescriptionCapacity = 161;
inline constexpr int kBoardFluteCapacity = 17;
inline constexpr int kBoardTestCodeCapacity = 7;
inline constexpr int kBoardImagePathCapacity = 256;

struct BoardLinerRecord {
  int32_t id = 0;
  std::string code;         // BRD$
  std::string description;  // BDD$
  float calliper = 0.0f;    // CAL
  int32_t colour = 0;       // COLOR
};

struct BoardMediumRecord {
  int32_t id = 0;
  std::string code;         // BRD$
  std::string description;  // BDD$
  float calliper = 0.0f;    // CAL
  int32_t colour = 0;       // COLOR
  std::string flute;        // FLU$
  float fluteHeight = 0.0f; // FLUH
  float flutePitch = 0.0f;  // FLUP
};

struct BoardInfoRecord {
  int32_t keyId = 0;            // KEYID
  int32_t status = 0;           // STATUS
  std::string code;             // BRD$
  std::string description;      // BDD$
  std::string flute;            // FLU$
  std::string testCode;         // TST$
  float calliper = 0.0f;        // CAL, millimetres
  float testValue = 0.0f;       // TEST
  float insideLoss = 0.0f;      // IL
  float outsideGain = 0.0f;     // OG
  float calliperRounding = 0.0f;// CRRV
  float weightPerArea = 0.0f;   // WGHARA, grams per 1000 square metres
  float costPerArea = 0.0f;     // CSTARA, per 1000 square metres
  // LIN1, LIN2, LIN3, LIN3B, LIN4, LIN5.
  std::array<BoardLinerRecord, 6> liners{};
  // MED1 .. MED4.
  std::array<BoardMediumRecord, 4> mediums{};
  float transparency = 0.0f;    // TRANSP
  int32_t outsideColour = 0, outsideSpecular = 0, outsideAmbient = 0;  // OCOL, OSPEC, OAMB
  int32_t insideColour = 0, insideSpecular = 0, insideAmbient = 0;     // ICOL, ISPEC, IAMB
  std::string outsideImage;     // OIMG$
  float outsideImageHeight = 0.0f;  // OIMH
  int32_t outsideFlutes = 0;    // ONP
  std::string insideImage;      // IIMG$
  float insideImageHeight = 0.0f;   // IIMH
  int32_t insideFlutes = 0;     // INP
  std::string edgeImage;        // EIMG$
  int32_t edgeFlutes = 0;       // ENP
  int32_t edgeOption = 0;       // WOPT
  float additionalWeight = 0.0f;// ADWHT
  float additionalCost = 0.0f;  // ADCST
};

// Makes sure the design record exists (frontend/design_record.h), then fills
// the record from the current design's or current part's board variables; 0
// when both KEYID and STATUS were found, else 1 (the record then holds what
// was found). Paper ids the variables do not hold keep the record's. A null workspace answers 1 and leaves the record.
int engineReadBoardInfo(EngineContext* workspace, BoardInfoRecord& record);

// The document information of the design (or the current part), the design
// record made first (frontend/design_record.h): 0 when every variable was
// found, 1 when one was missing, for a null workspace or record.
int engineFillDocumentInfo(EngineContext* workspace, DocumentInfoRecord* record);

// Whether the board has papers: a flute or a first liner's name.
bool BoardInfoHasPapers(const BoardInfoRecord& record);

}  // namespace engine
