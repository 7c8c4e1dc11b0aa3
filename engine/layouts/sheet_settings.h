#pragma once
// The sheet of a canvas layout part as its variables "STDR.P<n>." give it.
#include <string>

namespace engine {

struct EngineContext;

struct SheetSettings {
  std::string pressName;
  float width = 0.0f;
  float height = 0.0f;
  float left = 0.0f;    // margins
  float right = 0.0f;
  float top = 0.0f;
  float bottom = 0.0f;
  float gutter = 0.0f;
  int style = 0;
  int bleed = 0;
};

// Part n's margins ("MARL", "MARR", "MART", "MARB"), gutter ("GUTTER"), style
// ("SSTYLE") and bleed ("TBLEED"), then its press name ("DPRSN$", empty when
// missing); width and height from its "EDGE" box when it has one, else
// "SHEETW" and "SHEETH". Missing numbers read as 0.
void getPartSheet(EngineContext* workspace, int part, SheetSettings* sheet);

}  // namespace engine
