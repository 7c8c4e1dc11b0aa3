#pragma once
// The families of built-in functions. Each family adds its members to the
// table of built-in functions that the services record holds
// (engine/context/command_tables.h); addBuiltinFunctions adds every family.
#include "engine/context/command_tables.h"
#include "engine/session/engine_globals.h"

namespace engine {

// BCASE, CASE, TCASE, MAXimum, MINimum, MINMAX (builtin_selections.cpp).
void addSelectionFunctions(BuiltinFunctions& table);
// Absolute value, trigonometry, roots, modulo, whole-number and step
// rounding, step and interpolation tables, HASH and the unit choices
// (builtin_math.cpp).
void addMathFunctions(BuiltinFunctions& table);
// POWer, LENUNIT, AREAUNIT, MODIFY, TABLE, TABLE2, LENOFF, OURUNPT, PFITPOS
// (builtin_numeric_tables.cpp).
void addNumericTableFunctions(BuiltinFunctions& table);
// FWOrd, FWORDS, INTSYSVAR (builtin_keywords.cpp).
void addKeywordFunctions(BuiltinFunctions& table);
// LOWERcase, RSTring, RVSTring, RWORD, WORD, MB2UTF8, STRCONV, TCOMPare,
// NUMTEXT (builtin_case_words.cpp).
void addCaseWordFunctions(BuiltinFunctions& table);
// The remaining text functions (builtin_texts.cpp).
void addTextFunctions(BuiltinFunctions& table);
// XORD, YORD, VECADD, VECSUB, VECSCALE, VECBYANG, VECROTATE, ANCHOR,
// DIStance, ANGle, ARCTHRO, LENXORD, LENYORD, PROJLEN, PROJRAD, SCALE3PTS,
// PFITSCALE, INSIDE, WBOTtom, WLEFt, WRIGht, WTOP, CSRADAT, SCATPT, TEXTSIZE
// (builtin_points.cpp).
void addPointFunctions(BuiltinFunctions& table);
// STArt, END, AT, FINish, CENter, CENtre, RADius, LENgth, WIDth, MIDPT,
// DIVide, CONTROL1, CONTROL2, OFFset, OFFSET2, BRIdges, BRIPLEN, BRIPOS,
// NICKPLEN, NICKPOS, CONextend, CONNORMal, CONTAN, CONX, CONY, MIDOFFSET,
// PROJPOINT, HANDLEPT (builtin_item_geometry.cpp).
void addItemGeometryFunctions(BuiltinFunctions& table);
// CLAss, SECtion, TYPe, SUBTYPE, POIntage, TEXt, DESC, VALue, FORmat,
// ORIent, SLAnt, SIZe, POSition, EXPAND, WSCALE, FILENUM, ITEMEXISTs,
// SECEXISTs, NEXt, NEXTNUM, IMAGETYPE, ITEm, NEXTINC, NUMBERUP
// (builtin_item_attributes.cpp).
void addItemAttributeFunctions(BuiltinFunctions& table);
// ITEMTYPE, JUStify, CALCEXPr, FILENAMe, FILENEG, FILEPOS, FILEROT,
// FILESCAle, ITEMNAME, NUMITEMS, PRINTID, INCREF, ISECADDR
// (builtin_item_kinds.cpp).
void addItemKindFunctions(BuiltinFunctions& table);
// INTERsect, CINTERsect, INTOFFSET, INTOFFSET2, ALIGNOSCAL, HANDLE, HANDLE1
// (builtin_geometric_items.cpp).
void addGeometricItemFunctions(BuiltinFunctions& table);
// DATECONV, FILEEXISTs, MODTIME, WRITEABLE and the database, registry and
// project functions DBDIR, DBGET, DBPROJ, DBGETATT, DBGETUSR, DBDSGNNAM,
// DBSLSPNAM, DBENTGET, DBGETREV, REGDIR (builtin_outside_values.cpp).
void addOutsideFunctions(BuiltinFunctions& table);
// BLKBRDSIZX, BLKBRDSIZY, BLKFRMSIZE, BLKGRDLINE, RADBUTEXT, VAREXISTs, EOF
// (builtin_tooling_values.cpp).
void addToolingFunctions(BuiltinFunctions& table);
// BLKCCOUNT, BLKCNAME, BLKCNCOUNT, the BLKGRD grid functions, RTLINE,
// RTNAME, SCCOUNT, MINIT (builtin_blanking.cpp).
void addBlankingFunctions(BuiltinFunctions& table);
// CAL, IL, OG, CRRV, LTLENGTH, LTCOST, LTHEIGHT, LTNAME, LTLINE, RULELEN,
// LENTYPE, UPPBLEN, SCNCOUNT, MSIZE (builtin_board_legend.cpp).
void addBoardLegendFunctions(BuiltinFunctions& table);
// HANDLEPART (builtin_part_handles.cpp).
void addCanvasFunctions(BuiltinFunctions& table);
// REPVAR, VARUSED, VARUSEDC, VARUSEDL, VERSION, ITEMREFs (builtin_variable_references.cpp).
void addVariableReferenceFunctions(BuiltinFunctions& table);
// LINECon, LINEPcon, NEARPlot, DIVNEAR, DIVPlot, RADIAL, SECADDR, STRIPPT, NTHNICKN, NTHNICKW, CORner,
// ANCHORREF (builtin_line_picks.cpp).
void addLinePickFunctions(BuiltinFunctions& table);
// The layout cost, ink, row, make-ready and cost-centre figures, DESVAR, PVAR and PROJBOM (builtin_costing.cpp).
void addCostingFunctions(BuiltinFunctions& table);
// CONVUNITS (builtin_unit_conversion.cpp).
void addUnitConversionFunctions(BuiltinFunctions& table);
void addCanvasJobFunctions(BuiltinFunctions& table);  // CANVASGETR .. PARTGETT (builtin_canvas_jobs.cpp)
// STROKE, SWIDTH, SCNAME, HTLINE, HTNAME, INCLUDE, LAYEREXIST (builtin_styles_and_names.cpp).
void addStyleAndNameFunctions(BuiltinFunctions& table);
// TEXTIREF: the reference text "(path,number)" on top of the text stack is
// replaced by its path (the text before the last comma, empty without one)
// and its number is pushed. Outer parentheses are stripped ("UIDCLO" when one
// is unmatched); nothing left gives "UIDMIS", a ")" left at the end
// "UIDOPN", a malformed number "UIDINV"; on failure the stacks stay as they
// were (builtin_reference_text.cpp).
void splitReferenceText(EngineGlobals& g);

}  // namespace engine
