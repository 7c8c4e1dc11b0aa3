// The option and leading-argument form tables.
#include "engine/expressions/value_forms.h"

#include <array>
#include <cctype>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/parser/keywords.h"

namespace engine {
namespace {

// One row of the option table: the options that share a cell, and the cell's text. The cell is
// either one form for every command or pieces split at ";", each written "names: form", with
// "others" for the commands not named. readOptionForm picks the piece, so the punctuation of the
// text is part of the data.
struct OptionFormRow {
  // A shorter list is filled up with zeros, which end it. The row that starts with option 23 uses
  // all 26 places and so has no closing 0; a loop over the array must also stop at its size, and a
  // longer list needs a larger array.
  std::array<int16_t, 26> options;  // 0 ends the list (option 0 stands first when listed)
  // Views a string literal, so pieces cut out of it stay valid for the whole run.
  std::string_view form;
};
// One row of the leading-argument table: a form and the commands that take it. The text of the
// form is handed to callers as it stands, while the command list is taken apart by leadingRow.
struct LeadingFormRow {
  std::string_view form;
  // Groups are split at ";". A "(non-empty) " at the start of a group marks all its names up to
  // the next ";", and the same mark after a single name, as in "DO (non-empty)", marks that name
  // alone. Text after the first ". " is prose and is not searched.
  std::string_view commands;  // names as the command table spells them
};

// Generated from the option and leading-argument form tables; keep in step with them.

constexpr OptionFormRow kOptionForms[] = {
    {{0}, "DRAG: optional values(number); others: coordinate"},
    {{1, 240}, "list(reference)"},
    {{3, 124, 189}, "CLOse, KEYPAD, MPROmpt, VARPAD: none; SHARPEN: integer; others: file"},
    {{4}, "none (sets a recording flag)"},
    {{6}, "CHOP: triple(number); DRAG: optional number; others: number"},
    {{7}, "DRAG: number; others: \"X\" or \"Y\" followed by a blank, then coordinates(2), then code 9 (X) or 10 (Y); another first word gives \"UIDINV\", none \"UIDMIS\""},
    {{10}, "CHAnge: none; others: number"},
    {{11}, "optional values(number)"},
    {{12, 130, 206, 211, 279}, "whole"},
    {{14, 17, 38, 41, 116, 156, 246, 277}, "RULETABLE: none; others: list(integer)"},
    {{15}, "ZOOm, PLOt, PUNch, REPlot, REZoom, MPLOt, MFOLLOW: none; others: the words STArt, END, BOTHends (abbreviation rule ) give the integers 252, 253, 254; any other value is an integer"},
    {{16, 18, 263, 267}, "values(number)"},
    {{19, 173}, "SHORTCRE: number; others: list(number)"},
    {{20}, "ENVELOPE: pair(number), else number; others: optional values(number)"},
    {{22}, "KERf: number; COPYPART: coordinate; others: axis(BYX/BYY)"},
    {{23, 24, 25, 26, 30, 31, 56, 73, 74, 100, 102, 103, 111, 122, 150, 188, 201, 210, 218, 232, 238, 272, 273, 284, 293, 76}, "number"},
    {{27, 43, 68, 120}, "text"},
    {{28, 29}, "PARAGraph, PASTE, PLOt, RADius, RECTangle, REPlot, REZoom, DIAmeter, FILEWIN, FITDESIGN, MPLOt, TEXt, ZOOm, BDEfault, NAMEADD: none; CHAnge: optional coordinate; others: axis(CENTERX/CENTERY) (sets a recording flag)"},
    {{35}, "FOLlow: pair(number); others: none"},
    {{37, 39, 57, 108, 109, 227, 247, 251, 278, 288, 294}, "integer"},
    {{40, 105}, "four integers and an optional text (`compileColourValues`)"},
    {{42}, "COLOR, SELection, STROKE, VECTORise, AREa, DESCOLOR, PARAGraph, PLOt: integer; others: none"},
    {{45}, "none; for PROmpt the code 9 precedes the option's code"},
    {{47, 48, 119}, "coordinate"},
    {{50}, "ADJUST, DRAG: coordinate; ALIgn, MENu: coordinates(2); SELection: optional coordinate; others: none"},
    {{51}, "optional list(integer)"},
    {{52, 181}, "optional: NICKADD: pair(number); others: whole"},
    {{54}, "PANELUPD: integer; PANELMOVE: list(reference); others: none (sets a recording flag)"},
    {{60, 61, 62, 81, 85, 86, 87, 88, 89}, "FILEWIN, PANELMOVE: list(reference); others: none"},
    {{69, 245, 275}, "file (bare names allowed)"},
    {{70}, "coordinates(2)"},
    {{77}, "PLACEHOLD: coordinate; others: none"},
    {{78}, "PLACEHOLD: pair(number); others: none"},
    {{79}, "BEGINIMP: list(whole); BLEED, FILEWIN, PLACEHOLD, PLACEUPD, SIDE: whole; MOVEPART: optional list(whole); PASTEINIT: pair(whole); others: none"},
    {{82, 83}, "optional number"},
    {{90}, "optional name"},
    {{93}, "OPEn, DELete: file; others: none"},
    {{95}, "MOVEEXT, MOVELASSO, PASTE, PASTEH, ALIGNHOR, ALIGNVER, EXTLINE: list(reference); PLACEHOLD: whole; others: none"},
    {{96}, "SAVe with a value: whole, else pair(number); others: none"},
    {{99, 126, 136}, "REStore: values of kind 355; others: file"},
    {{101}, "CHAnge, DIAmeter, DIMension, DIStance, ADJUST, ANGle, ANGLEOFF, ANGLEOFFC, ANGLEOFFD, MOVEEXT, RADius: coordinate (CHAnge: else whole); CHOP: triple(number); others: none"},
    {{104, 252}, "split at the last separator mark: coordinate, then number"},
    {{106, 260}, "optional reference"},
    {{107}, "CLOse, GET, PUT: whole; OPEn: the attribute form ; WSLIST: none; others: file"},
    {{113, 133}, "optional pair(number)"},
    {{114, 115}, "DUPlicate, GROUP: none; PLOt: file; others: pair(text), else text"},
    {{117, 118}, "number format (`compileFormatSpec`)"},
    {{121}, "ADJUSTTAN, CREASEout, DOUBLEln, FIXGaps, HORIZVert, INTSPlit, MERGEINTs, MERGEpts, OVERUNder, SHORTLns, VECTARCS: pair(number); FILEWIN, LINCLUDE: number, else pair(number); SHORTCRE: optional number; others: number"},
    {{123}, "LGAPTYPE: integer; RULETABLE: none; others: list(integer)"},
    {{129}, "PANEL, PANELUPD: number; others: whole"},
    {{131}, "ADJUST, DUPlicate, MPLOt, PLOt, TRAnsform: none; DRAG: number; LAYOUT: optional reference; PANELUPD: whole; others: coordinate"},
    {{135}, "names(file name)"},
    {{137}, "CMYKCOMP, MSTEp, RGBCOMP, ITEm, LAYOUT, QNVARSET: none; SPOTCOLOR: number; MTITle: logical, else integer; others: logical"},
    {{138}, "list(item number)"},
    {{139}, "item number, else pair(item number) (sets a recording flag for COPYC and COPYD)"},
    {{140, 253, 268}, "CONG, DOUBLEln, MOVEPART, PLOt, TRIM with a value, FITIMAGE for TCN, PASTE and PASTEH for ITEMREF: list(reference); others: reference (recording: the span is also noted for ITEMREF)"},
    {{141}, "BLEED: number; others: none"},
    {{142, 199, 262}, "PNG for PLACEHOLD and PLACEUPD: file; others: values(number) with at least 2 values (\"UIDMIS\")"},
    {{143}, "INTersect, KNIfe, MOVELASSO, BRIdge, OKNIFE: integer; CHAMFER, MATE, REBLEND: pair(integer); SAVe: optional integer; WSLIST: number; others: none"},
    {{144}, "section path"},
    {{146}, "ZUVAzedi: none; FILEWIN: values(number); CHAnge: names(section name), else values(number); others: names(section name) (recording notes its span)"},
    {{149, 185, 228}, "DRAG: number; others: list(number)"},
    {{151}, "VECTORise: number; others: optional, \"ALL\" gives code 9, any other value an integer"},
    {{153, 154, 155, 209, 231, 233, 249, 256, 257, 283, 289}, "list(number) (LINPOI: none for RULETABLE)"},
    {{157}, "SELection, MATE with a value: whole; BLEED: values(whole); FILEWIN, ZUVAzedi, OKNIFE, PLACEHOLD, PLACEUPD: whole; others: none"},
    {{158}, "CHAnge, LTLABEL: whole; PLACEHOLD: reference; others: none"},
    {{159}, "BLEED, PANEL: values(whole); COPy, DUPlicate: optional whole; others: none"},
    {{168}, "FIXGaps, DOUBLEln: number; others: none (sets a recording flag)"},
    {{169}, "CONstruct: coordinates(0) with 2 or 3 coordinates (fewer \"UIDMIS\", more \"UIDSUR\", error position past the value); SHARPEN: whole; DRAG: none; others: coordinate"},
    {{170}, "BEGINCONG, FOLLOWARC, LINCLUDE, SIDE: none; DRAG: the value is ignored; others: one or two one-letter words X and Y, compiled as the integer 1 (X), 2 (Y) or 3 (both, in either order); the same letter twice or another letter \"UIDINV\", an empty value \"UIDMIS\""},
    {{179}, "BLEED, PANEL: values(number); COMPPLOT: pair(number); VARNISH: number, else pair(number); others: number"},
    {{180}, "CHAnge, FILEWIN: pair(number); others: number"},
    {{183}, "BRIADD, BRIDEL, BRIMOVE, GROUP, NICKADD, NICKDEL, NICKMOVE: optional whole; others: text"},
    {{184}, "DETAIL, MATE, OUTCMDEXE, OUTCMDFIL, OUTCMDTXT: whole; others: none"},
    {{186}, "PANEL: values(number); FILEWIN, PLACEHOLD, PLACEUPD: integer; others: number"},
    {{191}, "OKNIFE: whole; others: coordinates(0), at most 2 (\"UIDSUR\" at the value end)"},
    {{193}, "MATE: text; ENVELOPE: values(number), at least 5 (\"UIDMIS\") and a multiple of 5 (\"UIDAGN\"); others: values(number), at least 6 (\"UIDMIS\")"},
    {{196}, "one part: integer; two parts: pair(integer); three parts: integer, integer, number; four parts: integer, integer, number, whole"},
    {{197}, "PLACEHOLD: coordinate; others: coordinates(2)"},
    {{198, 207, 235}, "names(section name)"},
    {{200}, "PROmpt: none; others: list(number)"},
    {{205}, "BLEED, MATE, PANEL, PARAGraph: coordinates(0); MOVEOVER, REPrint: text; others: coordinate"},
    {{208}, "FASTKEY: text; others: none"},
    {{214, 234}, "BEGINIMP: values(whole); MOVEPART: whole; others: none"},
    {{216}, "ZUVAzedi: optional whole; others: none"},
    {{217}, "SAVe: whole; others: none"},
    {{221}, "BEGINCONG, CONGSEC, LINCLUDE: none; BLEED, PANEL: values(number); GRAIN: optional number; others: number"},
    {{222}, "optional integer"},
    {{223}, "GROUP with a value: whole; others: none"},
    {{224}, "MPLOt, PLOt: optional number; others: number"},
    {{225}, "INClude: section name; others: section path"},
    {{226}, "ADJUSTTAN, AREa, CLEar, COMPPLOT, CREASEout, DOUBLEln, FIXGaps, HOLEs, HORIZVert, INTSPlit, MERGEINTs, MERGEpts, MTRY, OKNIFE, OVERUNder, PARAGraph, PDUPDATE, PLOt, PROmpt, SHORTLns, VECTARCS: none; FASTKEY, MPULLDOWN, PDBUTTON, PDCASCADE, PDSUBMENU, PULldown: name; FILEWIN, ZUVAzedi, PANEL: list(reference); others: logical"},
    {{229, 230}, "BEGINIMP: coordinates(2); others: number"},
    {{236}, "LGAPTYPE: text; others: section name"},
    {{241}, "TRACe: none; TACK: values(number); others: number (CHOP, INClude, NICKADD: else pair(number))"},
    {{243}, "FIXGaps: number; others: coordinate"},
    {{244}, "PLOt, PROmpt, PUNch, SELection, COLOR, DUPlicate, GROUP, TRAnsform: none; others: integer"},
    {{250}, "FILEWIN: pair(number); others: number"},
    {{259}, "PARAGraph: the attribute form ; UNSave, WSLIST: none; others: text"},
    {{261}, "CONstruct: `compileThroughParts`; EXTGEOM: four blank-separated words `compileThroughReferences`, otherwise `compileThroughParts`; others: coordinate"},
    {{264}, "FILEWIN, INClude: pair(integer); MOVEPART: number; SHORTCRE: values(number); others: integer (NICKADD: else pair(integer))"},
    {{265}, "FOLlow, LGAPTYPE, SMOOTH: coordinates(0); the implied drawing command: axis(TOX/TOY); others: coordinate (sets a recording flag)"},
    {{269}, "split at the first comma or gap at depth 0: reference, then number (\"UIDMIS\" without a split); recording notes the reference span, and an \"offset(\" value as OFFset"},
    {{270}, "ENVELOPE: values(integer); others: whole"},
    {{274}, "MATE: integer; others: none"},
    {{282}, "LAYOUT: none; others: list(number)"},
    {{285}, "by command, see below"},
    {{287}, "ADJUST, MRADio, MSTEp: none; DRAG: number; others: coordinate"},
    {{290}, "ENVELOPE: values(number); others: number"},
    {{291}, "PROmpt: the value is ignored; others: coordinates(2)"},
    {{292}, "PLOt, MPLOt: text; ZUVAzedi, IZUVAzedi: `compileNameValuePairs`; others: `compileVariableArguments`"},
};

// Rows are searched from the top and the first one that names the command wins, so a command
// belongs in one row. A command in no row takes the default form given by leadingArgumentForm.
constexpr LeadingFormRow kLeadingForms[] = {
    {"\"UITUSE\" (\"Square brackets [] not allowed here\"): these statements are handled by the interpreter and cannot be compiled",
     "ACTion, ASSist, ELSe, ENDACTion, ENDASSist, ENDIf, ENDINIt, ENDSUBrout, ENDTry, IF, LABel, MATrix, MINIt, PREACTION, RECover, RETurn, TRY, the none entry"},
    {"none: a non-empty leading argument gives \"UIKNAM\" at its start",
     "ADDHOLE, ALIgn, ARRow, BDEfault, BEGINUNDO, BEZier, BYE, CDEfault, CLEar, CLOse, COLORSEQ, CONGEND, CONGSEC, COUNTERR, DESCOLOR, DRAGPROMPt, DUPDESIGN, DUPITEM, ELLipse, ENDPULL, ENDRADio, ENDUNDO, EXTGEOM, FITDESIGN, FIXplot, FLUSHUNDO, FOLlow, GETPROMPT, HIDELAYER, KEYPAD, LASt, LAYOUTSAR, LDEfault, LOOK, LOOKSRULE, LOOPONEUP, QNVAREXE, QNVARSET, MATCHSEC, MOVEEXT, MPREACT, MRECOVER, MREPrint, MTEXT, MTRY, MUPDATE, NICKGAP, NOW, OPEn, ORIgin, PASTEINIT, PDBEGIN, PDDIVIDER, PICKUP, POINTSEL, REDO, RESINSIDE, RESIze, REVLINEIN, REVLNOUT, REZoom, SCANCLOSE, SCANGET, SCANOPEN, SCANPAGE, SETPREACT, SHOWLAYER, TICK, UNDO, VARPAD, VDIST, WSLIST, XPENDINIT, the implied drawing command"},
    {"ignored: any text is accepted and nothing is compiled",
     "CHEck"},
    {"reference",
     "ADJUSTARC, ADJUSTBEZ, BRIADD, BRIDEL, BRIMOVE, CUT, DIAmeter, EXTLINE, NICKADD, NICKDEL, NICKMOVE, PARALLEL, RADius, REPIMAGE, STRAIGHT, TRIMCON, TRIMP; (non-empty) PANELMOVE, RECTangle, SHORTCRE"},
    {"list(reference)",
     "CHFILL, CHSTROKE, CLIPIMAGE, EXPANDSP, FITIMAGE, FOLLOWARC, GFILL, GSTROKE, LCOPY, LDELETE, LMOVE, LREPLACE, MERGEARC, MERGEBEZ, MERGELINE, MERGESECT, OFFLINES, REOrder, REVerse, SEQUENCE; (non-empty) the default"},
    {"list(reference), else coordinates(2)",
     "ADJUST"},
    {"list(reference) then code 9, else a coordinate then code 10",
     "(non-empty) TRAnsform"},
    {"values(reference)",
     "PANELSEQ"},
    {"pair(reference)",
     "BETween, CHAMFER, INTersect"},
    {"first part a reference, the rest (if any) a reference",
     "ANGle"},
    {"first part a reference; the rest is not compiled",
     "ANGLEOFFD"},
    {"first part an integer, then one or two numbers (at least two parts, \"UIDMIS\")",
     "ANGLEOFF, ANGLEOFFC"},
    {"first part a number, the rest (if any) pair(reference)",
     "BLEnd, CORner, REBLEND"},
    {"first part a reference, the rest pair(reference); one part only: \"UIDMIS\"",
     "BLEND3"},
    {"first part a reference, the rest a reference; when the first fails: coordinates(0)",
     "CONANGle"},
    {"two parts: coordinate, coordinate; one part: reference",
     "CONDIVide"},
    {"\"X\" or \"Y\" followed by a blank and a number (selector 1 or 2), else a reference (selector 0), else `compileReferenceOrPoints` (selector = its result + 1); the selector follows as an integer",
     "(non-empty) CONstruct, EXTEND"},
    {"`compileReferenceOrPoints`, then its selector as an integer (\"UIDMIS\" when empty)",
     "DIStance"},
    {"`compileThroughReferences`",
     "CONTOUCH"},
    {"pair(whole)",
     "COPYPART"},
    {"first part a file, the rest (if any) a number",
     "CREate"},
    {"`compileDeclaredVariables` from the argument start (\"UIDMIS\" without argument text for DEFine and PARameter)",
     "DEFine, PARameter, MVARiable, OLDVAR, OVERLAYRD, RECORD"},
    {"`compileAssignment`",
     "DSET, ISET, SET, SETI, SETM"},
    {"number",
     "ASIZE, DSIZE, LOOPKERF, PAUSE, TSIZE"},
    {"first part a number, the rest a number",
     "SIDE; (non-empty) KNIfe"},
    {"whole",
     "CHECKBIT, GOTo"},
    {"first part a whole number; the rest is not compiled",
     "DELPART, EMPTYPART, ENDIMP, LOGPART; PASTE, PASTED, PASTEH (these set a recording flag)"},
    {"first part an integer",
     "(non-empty) LAYOUT, MSTEp, RERUN, SCRoll"},
    {"first part an integer, the rest an integer",
     "COLORSWAP"},
    {"values(number)",
     "BACKCOLOR, CMYK, SCANSET, SPOTCOLOR; (non-empty) CMYKCOMP, RGBCOMP, SETUNDO"},
    {"values(whole)",
     "GRAIN"},
    {"list(whole)",
     "BEGINIMP, TRANSPART; (non-empty) RECOLOR"},
    {"list(integer)",
     "MSETINIT"},
    {"coordinate",
     "FILLPANEL"},
    {"coordinates(2); a single coordinate is accepted too",
     "(non-empty) MASk, TACKDEL, WINdow, ZOOm"},
    {"coordinates(4); three coordinates are accepted too",
     "SPLINEARC"},
    {"coordinates(4)",
     "STRAPADD"},
    {"coordinates(0)",
     "(non-empty) BLEED, PANEL, VARNISH"},
    {"text",
     "CHANGETEXt, DEFAULT, FASTKEY, GOLAYER, LINCLUDE, LOGGEOM, LOGP, LOGPREF, LTLABEL, MBUTton, MCHEckbox, MEXIT, MSUBmenu, NAMEADD, NEWLTYPE, PDBUTTON, PDCASCADE, PDSUBMENU, PDUPDATE, TEXt, TRANSPT, WINTITLE; (non-empty) LOG, MDATa, MPRInt, MPROmpt, MPULLDOWN, MRADio, MSTAtus, MTITle, OUTCMDEXE, OUTCMDFIL, OUTCMDTXT, PRInt, PROmpt, PULldown, PUT, SNAPPOINT"},
    {"EXIt and HELp: (non-empty) when the argument text is exactly five letters or digits it is a name, else the whole argument text is a text expression",
     "EXIt, HELp"},
    {"file",
     "COLORTABle, DEFSUBrout, DOC, EXEcute, GOSUB, QNS, MENu, REAd, ZUVAzedi, IZUVAzedi, INClude, REStore, SCANCFF2, SCANDDES, TIFFREAD, UNSave; (non-empty) RULETABLE, SAVe; STYle (bare names allowed). After GOSUB and REAd the program's local variable table is no longer used for the rest of the compilation"},
    {"section path",
     "OLD; (non-empty) JOINFILLs, WORk"},
    {"section name",
     "NEW, SECtion"},
    {"names (plain names)",
     "(non-empty) DIGit, MPLOt, PLOt, PUNch"},
    {"names(variables)",
     "DV; (non-empty) LV"},
    {"number format (`compileFormatSpec`)",
     "(non-empty) FORmat"},
    {"parts alternate integer, text, integer, text: exactly 1 or 4 parts (\"UIDMIS\" for 2 or 3, \"UIDSUR\" for more)",
     "QNVARITEM"},
    {"`compileCommandNameList`",
     "(non-empty) TRACe"},
    {"DICtionary words (below)",
     "DICtionary"},
    {"JOUrnal words (below)",
     "JOUrnal"},
    {"ITEm: first part \"LASt\" (code 9) or an item number, the rest (if any) an item number; \"UIDMIS\" when empty",
     "ITEm"},
    {"UNIts: the word Inches gives 1, Mm gives 2, nothing gives 0, any other word \"UIDINV\"; the selector follows as an integer",
     "UNIts"},
    {"the special forms",
     "DIRectory, DO (non-empty), VERSION, DS, DSETCoord, SETCoord, ENDMENu, GET, INPut, MACro, MAP, MDOWNARRow, MSEEd, MUPARRow, MFOLLOW, MWORd, OPTion, SEArch (non-empty), TUNe"},
};

// Strips blanks only, not tabs, and returns a view of the same characters. A text of blanks alone
// becomes empty.
std::string_view trim(std::string_view s) {
  while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
  while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
  return s;
}

// The name as the form tables spell it, with its mixed case, because the later comparisons are
// exact. A code outside 0..kCommandVerbCount - 1 gives an empty name, which readOptionForm takes
// as "matches no head".
std::string commandName(CommandCode command) {
  if (command < 0 || command >= kCommandVerbCount) return {};
  // Ten characters are taken whatever the length of the name, so the blanks at the end have to go
  // before the name can equal a word of the tables.
  std::string name(commandKeywords()[static_cast<size_t>(command)].text, 10);
  // For a text of blanks alone find_last_not_of gives npos; npos + 1 wraps to 0, and the erase
  // leaves an empty name.
  return name.erase(name.find_last_not_of(' ') + 1);
}

// Pieces of a cell split at ";" outside parentheses and quotes.
std::vector<std::string_view> splitCell(std::string_view cell) {
  // The pieces are views into the cell and live as long as its text. There is at least one piece:
  // a cell without ";" comes back whole, and an empty cell gives one empty piece.
  std::vector<std::string_view> out;
  int depth = 0;
  bool quoted = false;
  size_t from = 0;
  for (size_t i = 0; i < cell.size(); ++i) {
    const char c = cell[i];
    if (c == '"') quoted = !quoted;
    // Nothing inside quotes counts, parentheses included. The cell of option 269 quotes "offset("
    // with its parenthesis open; counted, it would leave the depth at 1 and hide any later ";" of
    // that cell.
    if (quoted) continue;
    if (c == '(') ++depth;
    if (c == ')') --depth;
    // The depth must be back at exactly 0, so the parentheses outside quotes have to balance in
    // each cell. One ")" too many would make it -1 and stop all further splitting.
    if (c == ';' && depth == 0) {
      out.push_back(trim(cell.substr(from, i - from)));
      from = i + 1;
    }
  }
  // The last piece has no ";" after it and is added here.
  out.push_back(trim(cell.substr(from)));
  return out;
}

// Whether a comma-separated list of command names holds the name (a word may
// carry a qualifier such as "TRIM with a value").
bool namesCommand(std::string_view list, std::string_view name) {
  // The words are compared whole and with their case: "PASTE" does not match "PASTEH", and "PLOT"
  // does not match "PLOt". Commas inside parentheses split here too, unlike ";" in splitCell.
  size_t from = 0;
  while (from <= list.size()) {
    size_t comma = list.find(',', from);
    // The last word ends at the end of the list. Setting comma to the size makes from one larger
    // than the size below, which ends the loop.
    if (comma == std::string_view::npos) comma = list.size();
    std::string_view word = trim(list.substr(from, comma - from));
    // The mark with its blank is 12 characters long. It stands before the first name of a group,
    // and without this step the cut at the first blank would leave "(non-empty)" in place of that
    // name.
    if (word.rfind("(non-empty) ", 0) == 0) word.remove_prefix(12);
    // Cuts the word to the command name: "TRIM with a value" is compared as "TRIM". The qualifier
    // is not tested here, so the form applies to the command whether or not its condition holds.
    if (const size_t blank = word.find(' '); blank != std::string_view::npos) word = word.substr(0, blank);
    if (word == name) return true;
    from = comma + 1;
  }
  return false;
}

}  // namespace

// Gives the whole cell of the option, not yet narrowed to a command, from the first row that lists
// it. An option in no row gives an empty view, which readOptionForm turns into "none".
std::string_view optionFormCell(int option) {
  for (const OptionFormRow& row : kOptionForms)
    for (size_t i = 0; i < row.options.size(); ++i) {
      // A 0 ends the list except in first place, where it stands for option 0 itself. The test
      // comes before the comparison, so the zeros that fill up a row are not taken for option 0:
      // in the row {1, 240} the search stops at the third place.
      if (i > 0 && row.options[i] == 0) break;
      if (row.options[i] == option) return row.form;
    }
  return {};
}

namespace {

// The form of the option for the command, read from the table: a piece of
// the option's cell, or "none".
std::string_view readOptionForm(int option, CommandCode command) {
  // Every view returned from here on is part of a table literal or the literal "none".
  // optionFormView keeps the result for good, so a view of a local string must not be returned.
  const std::string_view cell = optionFormCell(option);
  if (cell.empty()) return "none";
  const std::string name = commandName(command);
  // Holds the form after "others" until all pieces have been tried, so a piece that names the
  // command wins wherever "others" stands in the cell.
  std::string_view others;
  bool byCommand = false;
  for (std::string_view piece : splitCell(cell)) {
    // Only the first ": " divides head from form. In option 101, "coordinate (CHAnge: else whole)"
    // therefore stays together as the form of the commands listed before it.
    const size_t colon = piece.find(": ");
    if (colon == std::string_view::npos) continue;
    const std::string_view head = piece.substr(0, colon);
    // A parenthesis or quote before the ": " means the colon belongs to the wording of a form, so
    // the piece is not taken as a choice by command.
    if (head.find('(') != std::string_view::npos || head.find('"') != std::string_view::npos) continue;
    // Command names begin with a capital; a head in lower case ("split at the
    // last separator mark: ...", "one part: ...") belongs to the form itself.
    const bool lower = head.empty() || std::islower(static_cast<unsigned char>(head.front())) != 0;
    // The two lower-case heads let through are the ones that do choose by command. For option 265
    // the implied drawing command gets "axis(TOX/TOY)", FOLlow gets "coordinates(0)", and a
    // command not named gets the text after "others".
    if (lower && head != "others" && head != "the implied drawing command") continue;
    // Set for any head that chooses by command, even if it names a different one. It tells a cell
    // that depends on the command from a cell that is one form for all.
    byCommand = true;
    if (head == "others") others = piece.substr(colon + 2);
    else if (command == kImpliedDrawCommand && head == "the implied drawing command")
      return piece.substr(colon + 2);
    else if (!name.empty() && namesCommand(head, name)) return piece.substr(colon + 2);
  }
  // No piece chose by command, so the cell is a single form and is returned whole, with any ";" in
  // it. Option 196 comes here: its heads "one part", "two parts" and so on are all skipped above,
  // and the caller gets the full text.
  if (!byCommand) return cell;
  // The cell does choose by command but does not name this one: the "others" form applies, and
  // without one the option takes no value.
  return others.empty() ? std::string_view("none") : others;
}

}  // namespace

std::string_view optionFormView(int option, CommandCode command) {
  // The answer depends on the option and the command only: each pair is read
  // from the table once.
  static std::unordered_map<int64_t, std::string_view> known;
  // Widening the option first keeps the product in 64 bits. Option 7 with command 12 gives 7 *
  // 65536 + 12 = 458764. Two pairs cannot share a key while the command codes span fewer than
  // 65536 values.
  const int64_t key = static_cast<int64_t>(option) * 65536 + command;
  // The map keeps its entries until the program ends and is filled without a lock, so calls from
  // several threads need one outside.
  if (const auto found = known.find(key); found != known.end()) return found->second;
  const std::string_view form = readOptionForm(option, command);
  known.emplace(key, form);
  return form;
}

// The same answer as optionFormView, copied into a string the caller owns.
std::string optionFormFor(int option, CommandCode command) { return std::string(optionFormView(option, command)); }

namespace {

// The row of the command and whether its name is marked "(non-empty)".
const LeadingFormRow* leadingRow(CommandCode command, bool& nonEmpty) {
  // The implied drawing command is listed by a phrase, not by a name from the command table, so
  // its search text is set here.
  const std::string name = command == kImpliedDrawCommand ? std::string("the implied drawing command")
                                                          : commandName(command);
  // Stays true if no row is found. It then agrees with the default form, which is itself marked
  // "(non-empty)".
  nonEmpty = true;  // the default form
  for (const LeadingFormRow& row : kLeadingForms) {
    std::string_view list = row.commands;
    // Drops the remark that follows the names in some rows, such as the one about GOSUB and REAd
    // in the file row, so that its words are not searched as commands.
    if (const size_t stop = list.find(". "); stop != std::string_view::npos) list = list.substr(0, stop);
    for (std::string_view group : splitCell(list)) {
      // Searched as a substring, because namesCommand would cut the phrase at its first blank and
      // compare only "the". The entry carries no mark, hence nonEmpty is false.
      if (command == kImpliedDrawCommand && group.find(name) != std::string_view::npos) {
        nonEmpty = false;
        return &row;
      }
      // A code without a name searches for an empty string. That matches nothing as long as the
      // lists hold no empty word, so a doubled or trailing comma must be kept out of them.
      if (!namesCommand(group, name)) continue;
      // The mark at the start of the group covers each of its names. In the file row SAVe is in
      // the group "(non-empty) RULETABLE, SAVe" and gives true; STYle is in the next group and
      // gives false.
      nonEmpty = group.rfind("(non-empty) ", 0) == 0;
      // A name of a "(non-empty)" group, or one followed by the mark itself.
      size_t from = 0;
      // namesCommand tells only that the name is in the group, so the group is walked again, with
      // the same cuts, to find the word itself and look for a mark behind the name.
      while (from <= group.size()) {
        size_t comma = group.find(',', from);
        if (comma == std::string_view::npos) comma = group.size();
        std::string_view word = trim(group.substr(from, comma - from));
        if (word.rfind("(non-empty) ", 0) == 0) word.remove_prefix(12);
        if (word.substr(0, word.find(' ')) == name) {
          // Adds to the group's mark and does not replace it. In "DIRectory, DO (non-empty),
          // VERSION" the group has no mark in front, so DO gives true and DIRectory stays false.
          nonEmpty = nonEmpty || word.find("(non-empty)") != std::string_view::npos;
          break;
        }
        from = comma + 1;
      }
      return &row;
    }
  }
  // In no row: the caller falls back on the default form, with nonEmpty still true from the start.
  return nullptr;
}

// The row of the command as leadingRow finds it, read once for each command
// code (the others are looked up each time).
const LeadingFormRow* knownLeadingRow(CommandCode command, bool& nonEmpty) {
  // One remembered answer. The read flag is needed because a null row is a valid answer too,
  // namely "default form"; without it such a command would be searched for again on each call.
  struct Known {
    bool read = false;
    bool nonEmpty = false;
    const LeadingFormRow* row = nullptr;
  };
  // One slot for each code 0..kNoCommand, the last included, hence the + 1. The slots start unread
  // and are filled on first use, without a lock.
  static std::array<Known, kNoCommand + 1> known{};
  // Must come before the indexing: a code outside the array goes straight to the table search and
  // is not remembered.
  if (command < 0 || command > kNoCommand) return leadingRow(command, nonEmpty);
  Known& k = known[static_cast<size_t>(command)];
  // Row and mark are stored together before the slot counts as read, so later calls get both from
  // the same search.
  if (!k.read) {
    k.row = leadingRow(command, k.nonEmpty);
    k.read = true;
  }
  nonEmpty = k.nonEmpty;
  return k.row;
}

}  // namespace

// The form as text that lives as long as the program. The mark found with the row is not passed on
// here; callers get it from leadingArgumentMayBeEmpty. In the default form the mark is part of the
// text.
std::string_view leadingArgumentForm(CommandCode command) {
  bool nonEmpty = false;
  const LeadingFormRow* row = knownLeadingRow(command, nonEmpty);
  // No row means the default form, a list of references.
  return row ? row->form : std::string_view("(non-empty) list(reference)");
}

// True if the command's entry carries the "(non-empty)" mark: its form then applies only when
// there is an argument, and an empty one is accepted. Commands in no row give true as well.
bool leadingArgumentMayBeEmpty(CommandCode command) {
  bool nonEmpty = false;
  const LeadingFormRow* row = knownLeadingRow(command, nonEmpty);
  // A form that names its commands before its description ("EXIt and HELp:
  // (non-empty) ...") carries the mark after the names.
  if (row != nullptr && std::string_view(row->form).find(": (non-empty) ") != std::string_view::npos) return true;
  return nonEmpty;
}

}  // namespace engine
