#pragma once
// The families of built-in functions. Each family installs its members into
// the evaluator (installBuiltinFunction); installBuiltinEvaluator installs
// every family built so far.
#include "engine/session/engine_globals.h"

namespace engine {

// BCASE, CASE, TCASE, MAXimum, MINimum, MINMAX (builtin_selections.cpp).
void installSelectionFunctions();
// Absolute value, trigonometry, roots, modulo, whole-number and step
// rounding, step and interpolation tables, HASH and the unit choices
// (builtin_math.cpp).
void installMathFunctions();
// POWer, LENUNIT, AREAUNIT, MODIFY, TABLE, TABLE2, LENOFF, OURUNPT, PFITPOS
// (builtin_numeric_tables.cpp).
void installNumericTableFunctions();
// FWOrd, FWORDS, INTSYSVAR (builtin_keywords.cpp).
void installKeywordFunctions();
// LOWERcase, RSTring, RVSTring, RWORD, WORD, MB2UTF8, STRCONV, TCOMPare,
// NUMTEXT (builtin_case_words.cpp).
void installCaseWordFunctions();
// The remaining text functions (builtin_texts.cpp).
void installTextFunctions();
// XORD, YORD, VECADD, VECSUB, VECSCALE, VECBYANG, VECROTATE, ANCHOR,
// DIStance, ANGle, ARCTHRO, LENXORD, LENYORD, PROJLEN, PROJRAD, SCALE3PTS,
// PFITSCALE, INSIDE, WBOTtom, WLEFt, WRIGht, WTOP, CSRADAT, SCATPT, TEXTSIZE
// (builtin_points.cpp).
void installPointFunctions();
// STArt, END, AT, FINish, CENter, CENtre, RADius, LENgth, WIDth, MIDPT,
// DIVide, CONTROL1, CONTROL2, OFFset, OFFSET2, BRIdges, BRIPLEN, BRIPOS,
// NICKPLEN, NICKPOS, CONextend, CONNORMal, CONTAN, CONX, CONY, MIDOFFSET,
// PROJPOINT, HANDLEPT (builtin_item_geometry.cpp).
void installItemGeometryFunctions();
// CLAss, SECtion, TYPe, SUBTYPE, POIntage, TEXt, DESC, VALue, FORmat,
// ORIent, SLAnt, SIZe, POSition, EXPAND, WSCALE, FILENUM, ITEMEXISTs,
// SECEXISTs, NEXt, NEXTNUM, IMAGETYPE, ITEm, NEXTINC, NUMBERUP
// (builtin_item_attributes.cpp).
void installItemAttributeFunctions();
// ITEMTYPE, JUStify, CALCEXPr, FILENAMe, FILENEG, FILEPOS, FILEROT,
// FILESCAle, ITEMNAME, NUMITEMS, PRINTID, INCREF, ISECADDR
// (builtin_item_kinds.cpp).
void installItemKindFunctions();
// INTERsect, CINTERsect, INTOFFSET, INTOFFSET2, ALIGNOSCAL, HANDLE, HANDLE1
// (builtin_geometric_items.cpp).
void installGeometricItemFunctions();
// DATECONV, FILEEXISTs, MODTIME, WRITEABLE and the database, registry and
// project functions DBDIR, DBGET, DBPROJ, DBGETATT, DBGETUSR, DBDSGNNAM,
// DBSLSPNAM, DBENTGET, DBGETREV, REGDIR (builtin_outside_values.cpp).
void installOutsideFunctions();
// BLKBRDSIZX, BLKBRDSIZY, BLKFRMSIZE, BLKGRDLINE, RADBUTEXT, VAREXISTs, EOF
// (builtin_tooling_values.cpp).
void installToolingFunctions();
// BLKCCOUNT, BLKCNAME, BLKCNCOUNT, the BLKGRD grid functions, RTLINE,
// RTNAME, SCCOUNT, MINIT (builtin_blanking.cpp).
void installBlankingFunctions();
// CAL, IL, OG, CRRV, LTLENGTH, LTCOST, LTHEIGHT, LTNAME, LTLINE, RULELEN,
// LENTYPE, UPPBLEN, SCNCOUNT, MSIZE (builtin_board_legend.cpp).
void installBoardLegendFunctions();
// HANDLEPART (builtin_part_handles.cpp).
void installCanvasFunctions();
// REPVAR, VARUSED, VARUSEDC, VARUSEDL, VERSION, ITEMREFs (builtin_variable_references.cpp).
void installVariableReferenceFunctions();
// LINECon, LINEPcon, NEARPlot, DIVNEAR, DIVPlot, RADIAL, SECADDR, STRIPPT, NTHNICKN, NTHNICKW, CORner,
// ANCHORREF (builtin_line_picks.cpp).
void installLinePickFunctions();
// The layout cost, ink, row, make-ready and cost-centre figures, DESVAR, PVAR and PROJBOM (builtin_costing.cpp).
void installCostingFunctions();
// CONVUNITS (builtin_unit_conversion.cpp).
void installUnitConversionFunctions();
void installCanvasJobFunctions();  // CANVASGETR .. PARTGETT (builtin_canvas_jobs.cpp)
// STROKE, SWIDTH, SCNAME, HTLINE, HTNAME, INCLUDE, LAYEREXIST (builtin_styles_and_names.cpp).
void installStyleAndNameFunctions();
// TEXTIREF: the reference text "(path,number)" on top of the text stack is
// replaced by its path (the text before the last comma, empty without one)
// and its number is pushed. Outer parentheses are stripped ("UIDCLO" when one
// is unmatched); nothing left gives "UIDMIS", a ")" left at the end
// "UIDOPN", a malformed number "UIDINV"; on failure the stacks stay as they
// were (builtin_reference_text.cpp).
void splitReferenceText(EngineGlobals& g);

}  // namespace engine
