#pragma once
// The program's command line: the framework's record with the program's
// own switches. Start-up reads the server registration, the revision in
// the title, basic OpenGL and whether the run is a batch run; the batch
// switches keep the splash and the main window from appearing, and their
// options are read here and used nowhere else in this edition.
//
// A parameter is tested in a fixed order, the first match winning:
// "exactly" names are compared whole with case ignored, with or without the
// switch character; "begins with" names as a case-sensitive prefix of a
// switch only, so that a file name such as "carton.xrq" stays a file.
// The value of a begins-with name is the rest of the parameter with every
// "=" and every double quote removed; numbers are the decimal digits at
// the value's start (0 without any). Anything else is the framework's.
#include <string>
#include <vector>

#include "pal/qt_wnd/afx.h"

class CQNCommandLineInfo : public CCommandLineInfo {
 public:
  void ParseParam(const char* pszParam, BOOL bFlag, BOOL bLast) override;

  // Any of the 3D tests, preflight, convert to canvas, rubber, stripping,
  // glTF, COLLADA or U3D runs.
  bool IsBatchRun() const;
  bool IsRegServer() const { return registerServer; }
  bool ShowRevision() const { return showRevision; }

  bool registerServer = false;     // "REGSERVER"
  bool unregisterServer = false;   // "UNREGSERVER"
  bool showRevision = false;       // "showrev"
  bool basicOpenGL = false;        // "basicopengl"
  bool startDebug = false;         // "startdebug"
  bool runThreeDTests = false;     // "runthreedtests", "r3d"
  bool performanceMonitor = false; // "PERFMON"
  bool runPreflight = false;       // "runpreflight", "rpf"
  bool checkAccept = false;        // begins "checkaccept" or "ca"
  bool checkFix = false;           // begins "checkfix" or "cf" (not "cfto")
  bool runConvertToCanvas = false; // "runconverttocanvas", "rctc"
  bool copyToOutput = false;       // begins "copytooutput" or "cto"
  bool copyFeatureToOutput = false;  // begins "copyfeaturetooutput" or "cfto"
  bool runRubber = false;          // "runrubber", "rr"
  bool checkLayout = false;        // "checklayout"
  bool noRecalculation = false;    // "norecalc"
  bool compareBefore = false;      // "comparebefore"
  bool runStripping = false;       // "runstripping", "rs"
  bool debugOutput = false;        // begins "debugoutput" or "do"
  bool runGltf = false;            // "rungltf", "rgltf"
  bool binaryGltf = false;         // "glb"
  bool gltfAnimation = false;      // "gltfanimation"
  int graphicsResolution = 1;      // begins "graphicsres"
  bool gltfPanelGraphics = false;  // "gltfpanelgraphics"
  bool runCollada = false;         // "runcollada", "rc"
  bool colladaFile = false;        // "dae"
  bool runU3D = false;             // "runu3d", "ru3d"
  std::vector<std::string> debugSettings;  // begins "debugsetting" or "ds"
  std::string inputFolder;         // begins "inputdir"
  std::string outputFolder;        // begins "outputdir"
  std::string inputFile;           // begins "inputfile"
  int repeatCount = 1;             // begins "repeat"

 private:
  // True when the parameter is one of the program's own.
  bool parseOwn(const std::string& parameter, bool isSwitch);
};
