/*
 * Compares the option groups the engine builds with written tables: which options belong to each
 * group, and which groups each command accepts. A command takes an option when the two share a
 * group, so the tables together decide what a word means after a command. The first test turns the
 * group rows round into one set per option; the second reads the command rows and the list of
 * commands without options and checks that every code is met once. The last two follow words such
 * as TO and BRI through lookupOptionText and acceptOptionWord, where several options can share a
 * spelling.
 */
#include "engine/command_params/option_groups.h"

#include <gtest/gtest.h>

#include <set>
#include <sstream>
#include <string>

#include "engine/parser/keywords.h"

namespace {
namespace option_groups_test {

using namespace engine;

// The option groups: "group: number KEYWORD, number KEYWORD, ...".
const char* const kGroupRows[] = {
    "0: 4 ARC, 6 AT, 22 BY, 25 BYX, 26 BYY, 28 CENter, 29 CENtre, 30 CENTERX, 31 CENTERY, 36 CIRcle, 47 CONTROL1, 48 CONTROL2, 52 CORner, 55 CS, 73 DIAmeter, 104 FCC, 106 FCN, 111 FINish, 119 FROm, 143 KEEp, 148 LEFt, 150 LENgth, 158 LONG, 168 MOVe, 174 NOECHO, 210 RADius, 215 RELAX, 217 REVerse, 219 RIGht, 223 SC, 252 TCC, 253 TCN, 260 THROARC, 261 THRough, 265 TO, 268 TOLine, 269 TOLINEOFF, 272 TOX, 273 TOY",
    "1: 15 BRIdge, 16 BRIINSET, 18 BRIPOS, 201 POIntage, 239 SPLIT, 247 SUBTYPE, 251 TACKTYPE, 276 TWOSIDED, 278 TYPe, 284 VANGLE, 290 WIDth",
    "2: 43 COMMENT, 69 DEVICE, 96 EPSF, 97 OVRASVG, 113 FNAMEs, 114 FONt, 133 INAMEs, 191 PAPer, 222 RULE, 237 SOFTSTYLE, 238 SPEed, 248 SVG, 280 UPDate",
    "3: 15 BRIdge, 28 CENter, 29 CENtre, 46 CONTinue, 53 COUNTER, 54 CP, 70 DEVSIZE, 79 DN, 95 ENDPT, 131 HORizontal, 157 LN, 167 MIDPT, 187 ORIgin, 216 REPrint, 226 SELection, 234 SN, 245 STYle, 263 TILE, 275 TUNE, 287 VERtical",
    "4: 15 BRIdge, 43 COMMENT, 69 DEVICE, 70 DEVSIZE, 187 ORIgin, 245 STYle, 275 TUNE",
    "5: 225 SECtion, 241 STEp, 264 TIMes",
    "6: 224 SCAle",
    "7: 4 ARC, 5 ARRow, 8 BEZIERs, 14 BRIdges, 17 BRINUM, 19 BRIWIDTH, 38 CLAsses, 41 COLORS, 45 CONstruct, 51 CORners, 75 DIMension, 110 FILL, 112 FLAT, 116 FONTTYPE, 123 GENTYPEs, 127 GRAPHics, 132 IMAGEs, 135 INClude, 138 ITEms, 140 ITEMREF, 144 LASSO, 146 LAYERs, 149 LENgths, 151 LEVel, 152 LINes, 153 LINLEN, 154 LINPOI, 155 LINROT, 156 LINTYPE, 165 MASk, 173 NICKWIDTH, 175 NOGRAPHics, 190 OVERview, 200 POIntages, 209 RADiuss, 220 ROTARY, 226 SELection, 233 SLOTWIDTH, 235 SNAmes, 242 STRAIGHT, 244 STROKE, 246 SUBTYPEs, 249 SWIDths, 250 SWIDth, 256 TEXROT, 257 TEXSIZE, 258 TEXts, 277 TYPes, 282 VALues, 283 VANGLEs, 289 WIDths, 291 WINdow",
    "8: 12 BORDER, 105 FCMYK, 120 FSTYLE, 143 KEEp, 158 LONG, 266 TO, 272 TOX",
    "9: 6 AT, 10 BLEnd, 11 BNUMDEF, 13 BOTtom, 15 BRIdge, 16 BRIINSET, 18 BRIPOS, 20 BWIDDEF, 22 BY, 27 CALCEXPr, 28 CENter, 29 CENtre, 37 CLAss, 47 CONTROL1, 48 CONTROL2, 52 CORner, 68 DESC, 73 DIAmeter, 76 DIMROUND, 100 EXPAND, 101 EXTend, 102 EXTGAP, 103 EXTLEN, 108 FILENUM, 109 FILETYPE, 114 FONt, 117 FORmat, 118 FORMAT2, 119 FROm, 129 HEADSIZE, 130 HEADTYPE, 136 INClude, 146 LAYERs, 148 LEFt, 150 LENgth, 171 NICKLEFT, 172 NICKRIGHT, 173 NICKWIDTH, 179 OFFset, 180 OFFSET2, 186 ORIent, 192 PARALLEL, 201 POIntage, 205 POSition, 206 POSTYPE, 210 RADius, 211 RDSUFFIX, 218 RGBCOLOR, 219 RIGht, 223 SC, 224 SCAle, 229 SIZe, 232 SLAnt, 236 SNAme, 244 STROKE, 247 SUBTYPE, 250 SWIDth, 251 TACKTYPE, 259 TEXt, 261 THRough, 265 TO, 266 TO, 267 TOLERance, 271 TOP, 276 TWOSIDED, 278 TYPe, 279 UNITTYPE, 280 UPDate, 284 VANGLE, 290 WIDth, 291 WINdow, 293 WSCALE, 294 WSIDE",
    "10: 285 VARiable",
    "11: 10 BLEnd, 52 CORner, 140 ITEMREF, 261 THRough",
    "12: 50 COOrd, 245 STYle",
    "13: 141 JOIN, 222 RULE, 264 TIMes",
    "14: 0 ABOut, 1 ABOUTLINE, 6 AT, 22 BY, 23 BYANGLE, 24 BYLENGTH, 25 BYX, 26 BYY, 50 COOrd, 119 FROm, 148 LEFt, 170 NEGate, 186 ORIent, 197 PICKUP, 205 POSition, 219 RIGht, 221 ROTate, 224 SCAle, 227 SHAPE, 268 TOLine, 269 TOLINEOFF, 272 TOX, 273 TOY, 292 WITh",
    "15: 2 ALL, 94 EMPTY, 107 FILe, 183 ONEUP, 225 SECtion",
    "16: 143 KEEp, 145 LASt, 148 LEFt, 219 RIGht",
    "17: 7 AXIs, 224 SCAle",
    "18: 50 COOrd",
    "19: 101 EXTend, 159 LOOp, 219 RIGht",
    "20: 22 BY",
    "21: 139 ITEm, 140 ITEMREF, 146 LAYERs",
    "22: 76 DIMROUND, 101 EXTend, 102 EXTGAP, 103 EXTLEN, 118 FORMAT2, 129 HEADSIZE, 130 HEADTYPE, 192 PARALLEL, 205 POSition, 206 POSTYPE, 211 RDSUFFIX, 250 SWIDth, 267 TOLERance, 279 UNITTYPE",
    "23: 100 EXPAND, 114 FONt, 115 FONTTWO, 186 ORIent, 229 SIZe, 230 SIZETWO, 232 SLAnt, 278 TYPe, 293 WSCALE",
    "24: 13 BOTtom, 28 CENter, 29 CENtre, 148 LEFt, 219 RIGht, 271 TOP",
    "25: 122 GAPANGle, 131 HORizontal, 287 VERtical",
    "26: 28 CENter, 29 CENtre",
    "27: 27 CALCEXPr, 68 DESC, 108 FILENUM, 109 FILETYPE, 205 POSition, 259 TEXt",
    "28: 6 AT",
    "29: 6 AT, 22 BY, 25 BYX, 26 BYY, 119 FROm, 129 HEADSIZE, 130 HEADTYPE, 150 LENgth, 210 RADius, 229 SIZe, 261 THRough, 265 TO, 278 TYPe",
    "30: 121 GAP, 169 NEAr, 198 PIPe, 207 PROcess, 243 STRetch, 271 TOP",
    "31: 150 LENgth, 205 POSition, 278 TYPe, 290 WIDth",
    "32: 117 FORmat, 259 TEXt",
    "33: 22 BY, 28 CENter, 29 CENtre, 73 DIAmeter, 119 FROm, 169 NEAr, 210 RADius, 261 THRough, 265 TO, 278 TYPe",
    "34: 150 LENgth, 278 TYPe, 290 WIDth",
    "35: 0 ABOut, 35 CHECK, 119 FROm, 121 GAP, 143 KEEp, 148 LEFt, 159 LOOp, 181 OLD, 219 RIGht, 236 SNAme, 265 TO",
    "36: 196 PEN, 245 STYle, 263 TILE, 270 TOOL",
    "37: 124 GET",
    "38: 3 APPend, 160 LOWercase, 189 OUTput",
    "39: 217 REVerse",
    "40: 178 OFF, 182 ON",
    "41: 179 OFFset, 180 OFFSET2",
    "42: 185 ORIents, 228 SIZes, 231 SLAnts",
    "43: 21 BWZ, 75 DIMension, 99 EXEcute, 131 HORizontal, 137 INItial, 150 LENgth, 160 LOWercase, 164 MANdatory, 177 NOPACK, 184 OPTional, 226 SELection, 255 TERminate, 281 UPPercase, 287 VERtical, 290 WIDth",
    "44: 190 OVERview, 208 PULldown",
    "45: 2 ALL, 5 ARRow, 8 BEZIERs, 33 CHAIN, 34 CHAINTYPE, 44 COMPPLOT, 45 CONstruct, 46 CONTinue, 50 COOrd, 75 DIMension, 116 FONTTYPE, 119 FROm, 132 IMAGEs, 143 KEEp, 147 LAYOUT, 152 LINes, 159 LOOp, 161 QNFLAT, 162 QNLAYOUT, 163 QNONEUP, 174 NOECHO, 175 NOGRAPHics, 190 OVERview, 200 POIntages, 202 POINTSEL, 226 SELection, 234 SN, 258 TEXts, 274 TRANSPT, 277 TYPes, 288 WGRAIN, 291 WINdow, 294 WSIDE",
    "46: 2 ALL, 65 DELete, 151 LEVel",
    "47: 32 CFF2, 35 CHECK, 43 COMMENT, 52 CORner, 63 DDES2, 64 DDES3, 70 DEVSIZE, 75 DIMension, 90 DXF, 92 ELCEDE, 93 EMBED, 96 EPSF, 97 OVRASVG, 100 EXPAND, 124 GET, 125 GNC, 134 INCH, 136 INClude, 143 KEEp, 160 LOWercase, 181 OLD, 183 ONEUP, 194 PDF, 195 PDFSAVE, 213 REEMBED, 243 STRetch, 245 STYle, 248 SVG, 263 TILE, 265 TO, 275 TUNE, 280 UPDate, 286 VDS1",
    "48: 37 CLAss, 40 CMYK, 42 COLOR, 49 CONVQN5, 114 FONt, 121 GAP, 128 GROUP, 176 NOGROUP, 214 REGROUP, 244 STROKE, 250 SWIDth",
    "49: 110 FILL",
    "50: 36 CIRcle, 58 DCENRISE, 59 DCENRUN, 60 DCENX, 61 DCENXY, 62 DCENY, 66 DENDANG, 67 DENDXY, 71 DFROMX, 72 DFROMY, 78 DLENGTH, 80 DRISE, 81 DRUN, 82 DSNHORIZ, 83 DSNVERT, 84 DSTANG, 85 DTHRUX, 86 DTHRUXY, 87 DTHRUY, 88 DTOX, 89 DTOY, 91 EITHER, 131 HORizontal, 158 LONG, 188 OURUN, 203 POINTSNAP, 212 RECT, 287 VERtical",
    "51: 99 EXEcute, 226 SELection",
    "52: 226 SELection",
    "53: 184 OPTional",
    "54: 126 GOSUB",
    "55: 3 APPend, 204 POPUP, 254 TEAROFF, 280 UPDate",
    "56: 208 PULldown",
    "57: 50 COOrd, 77 DIVPT, 95 ENDPT, 167 MIDPT, 240 STARTPT",
    "58: 0 ABOut, 7 AXIs, 169 NEAr, 185 ORIents, 224 SCAle, 228 SIZes, 229 SIZe",
    "59: 54 CP",
    "60: 9 BITMAP, 142 JPEG, 166 METAFILE, 199 PNG, 262 TIFF",
    "61: 193 PARAMeter",
    "62: 121 GAP, 140 ITEMREF, 264 TIMes, 291 WINdow",
    "63: 153 LINLEN, 154 LINPOI, 155 LINROT, 156 LINTYPE",
    "64: 39 CMTYPE, 56 CSDIAM, 57 CSSUBTYPE, 73 DIAmeter, 74 DIAMETERY, 150 LENgth",
    "65: 12 BORDER, 103 EXTLEN, 105 FCMYK, 158 LONG",
    "66: 150 LENgth, 280 UPDate, 290 WIDth",
};

// The groups each command accepts: "code KEYWORD: groups".
const char* const kCommandRows[] = {
    "0 ACTion: 43",
    "1 ADDHOLE: 1 14 21 64",
    "2 ADJUST: 0 22 25 45 46",
    "3 ADJUSTARC: 0",
    "4 ADJUSTBEZ: 0",
    "5 ADJUSTTAN: 7 15 30 35 45 48",
    "6 ALIgn: 10 17 18",
    "7 ALIGNHOR: 14 57",
    "8 ALIGNVER: 14 57",
    "9 ANGle: 21 22 23 25 32 45 59",
    "10 ANGLEOFF: 0 1 19 21 29",
    "11 ANGLEOFFC: 0 1 19 21 29",
    "12 ANGLEOFFD: 10 21 22 23 25 32 59",
    "13 AREa: 3 7 10 15 35 48 49 52",
    "14 ARRow: 21 29 48",
    "18 BDEfault: 6 23 24 32",
    "19 BEGINCONG: 7 14 15 35",
    "20 BEGINIMP: 3 29 45",
    "22 BETween: 11",
    "23 BEZier: 0 1 21 29",
    "24 BLEED: 3 13 14 19 21 41 43",
    "27 BLOCKPIN: 10",
    "28 BRIADD: 1 3 9 15 16",
    "29 BRIDEL: 3 14 15 46",
    "30 BRIdge: 9 10 14 16 19 31 46",
    "31 BRIMOVE: 1 3 14 15 16",
    "33 CDEfault: 34",
    "34 CHAMFER: 7 16 20 28",
    "35 CHAnge: 1 3 7 8 15 42 48",
    "36 CHANGETEXt: 9",
    "39 CHFILL: 48",
    "40 CHOP: 0 5 7 9 15 28 30 41 48",
    "41 CHSTROKE: 48",
    "42 CLEar: 45",
    "43 CLIPIMAGE: 21",
    "44 CLOse: 15 37 38",
    "45 CMYK: 10",
    "46 CMYKCOMP: 10 43",
    "47 COLOR: 10 14 15 38 46 48 49",
    "48 COLORSEQ: 10",
    "49 COLORSWAP: 10 48",
    "50 COLORTABle: 10",
    "51 COMPPLOT: 7 14 15 30 41 45 48",
    "52 CONANGle: 13 21 34",
    "53 CONDIVide: 13 21 34",
    "54 CONG: 9 21",
    "55 CONGDEF: 14 16",
    "57 CONGSEC: 7 10 14 15 30",
    "58 CONstruct: 0 10 21 28 33 41 59",
    "59 CONTOUCH: 21 33",
    "60 COPy: 3 7 13 14 15 19 30 39 41 42",
    "61 COPYC: 21 45",
    "62 COPYD: 21 45 59",
    "63 COPYPART: 20",
    "65 COUNTERC: 7 15",
    "66 COUNTERH: 7 15",
    "67 COUNTERP: 7 15 35",
    "69 CREASEout: 7 15 25 30 35 45 48",
    "71 CUT: 7 15",
    "72 DEFAULT: 10",
    "75 DELete: 7 12 15 42 45 47 48",
    "76 DELETEH: 7 12 15 42 45 47 48",
    "78 DESCOLOR: 7 21 48",
    "79 DETAIL: 7 14 21 23 27 45 53",
    "80 DIAmeter: 21 22 23 26 28 32 45 59",
    "83 DIMension: 7 15 22 23",
    "85 DIStance: 3 21 22 23 28 32 39 45 59",
    "86 DL: 7 15 42",
    "89 DOUBLEln: 0 7 15 25 30 35 45 48",
    "90 DRAG: 0 3 7 14 15 28 36 50 58",
    "91 DRAGPROMPt: 50",
    "92 DS: 15 48",
    "95 DSIZE: 22",
    "96 DUPDESIGN: 21",
    "97 DUPITEM: 21",
    "98 DUPlicate: 3 7 13 14 15 16 19 21 30 39 41 42 48",
    "100 ELLipse: 0 1 5 21 41",
    "102 EMPTYPART: 0 45",
    "105 ENDCONG: 40",
    "107 ENDIMP: 3 41",
    "114 ENDUNDO: 3",
    "115 ENVELOPE: 1 9 36 61",
    "116 EXEcute: 14 15 54",
    "119 EXTEND: 10 28 33 41",
    "120 EXTGEOM: 0 1 16 21 28 33 59",
    "121 EXTLINE: 0 14 25 57",
    "122 FASTKEY: 51 54 56",
    "123 FILEWIN: 3 14 21 24 27 41 45 46 48 50 62 65 66",
    "124 FILLPANEL: 7 21 48",
    "125 FITDESIGN: 24 62",
    "126 FITIMAGE: 0 14 21 48 59",
    "127 FIXGaps: 0 1 5 7 15 25 30 35 45 48",
    "130 FOLlow: 7 19 21 28 35 41",
    "131 FOLLOWARC: 1 14 21 35",
    "133 ZUVAzedi: 3 14 15 21 46 48 56",
    "134 GET: 3 15",
    "135 GETPROMPT: 10 50",
    "136 GFILL: 21 27 48",
    "137 GOLAYER: 15 48",
    "140 GRAIN: 14",
    "141 GROUP: 9 15 21 39 46",
    "142 GSTROKE: 21 27 48",
    "144 HIDELAYER: 21 48",
    "145 HOLEs: 7 15 19 24 35 39 48 49 50 52 57",
    "146 HOOK: 10 48",
    "147 HORIZVert: 7 15 25 30 35 45 48",
    "149 IZUVAzedi: 10 14 21",
    "150 INClude: 5 14",
    "152 INTersect: 16 19",
    "153 INTSPlit: 7 15 25 30 35 45 48",
    "155 ITEm: 3 43",
    "158 KERf: 19 20 39",
    "159 KEYPAD: 40 55",
    "160 KNIfe: 7 10 15 16",
    "162 LASt: 3",
    "163 LAYOUT: 7 10 14 43 44 46 47",
    "164 LAYOUTSAR: 38",
    "165 LCOPY: 13 14",
    "166 LDEfault: 1",
    "167 LDELETE: 14",
    "168 LENgth: 3 7 10 15 30 42",
    "169 LGAPTYPE: 7 35",
    "170 LINCLUDE: 1 14 62",
    "171 LISt: 7 12 14 15 32 38 42",
    "172 LMOVE: 14",
    "173 LOG: 37 38",
    "178 LOOK: 7 10 28 30 35",
    "179 LOOKSRULE: 10 28 35 41",
    "180 LOOPADD: 7 15 35",
    "181 LOOPHATCH: 0 9 15 21 28 31 35 40 41 47 48 65",
    "182 LOOPKERF: 19 35",
    "183 LOOPONEUP: 7 10 15 16",
    "184 LOOPSUB: 7 15 35",
    "185 LOOPWIN: 7 15 35 41",
    "186 QNS: 7 14 15",
    "189 QNVARSET: 43",
    "190 LREPLACE: 1 15 22 48",
    "191 LTLABEL: 19 21 23 24 27 29 48 65",
    "192 LV: 15 32 38",
    "195 MASk: 21 28 31",
    "196 MATCHSEC: 10 15",
    "197 MATE: 0 3 9 14 21 41 45 53 61",
    "199 MBUTton: 43",
    "200 MCHEckbox: 10 43",
    "203 MENu: 18",
    "204 MERGEARC: 0 21",
    "205 MERGEBEZ: 0 21",
    "206 MERGEINTs: 7 15 30 35 48",
    "207 MERGELINE: 0 21",
    "208 MERGEpts: 7 15 25 30 35 45 48",
    "209 MERGESECT: 0 21",
    "211 MFOLLOW: 1 9 19 21 41 46 48 63",
    "213 MOVEEXT: 7 14 19 57",
    "214 MOVELASSO: 7 14 16 57",
    "215 MOVELAYER: 1 21 31 38 47",
    "216 MOVEOVER: 1 31 46 47",
    "217 MOVEPART: 3 13 21 27 48",
    "218 MOVEPOINT: 7 14",
    "219 MPLOt: 2 3 7 14 15 30 40 42",
    "222 MPROmpt: 10 38 43 46",
    "223 MPULLDOWN: 40 51 54",
    "224 MRADio: 10 43",
    "227 MSEEd: 16 40 43",
    "230 MSTEp: 43 44",
    "231 MSUBmenu: 43",
    "233 MTITle: 43 44",
    "234 MTRY: 3 7 43",
    "236 MUPDATE: 45",
    "239 NAMEADD: 14 21 23 24 27",
    "240 NEW: 48 59",
    "242 NEWLTYPE: 9",
    "243 NICK: 0 14 41",
    "244 NICKADD: 1 3 5 9 11 13 15 41 59",
    "245 NICKDEL: 14 15 46",
    "246 NICKGAP: 0 15",
    "247 NICKMOVE: 1 14 15",
    "249 OFFLINES: 3 19 21 41",
    "250 OKNIFE: 2 3 7 10 15 16 19 21 30 36 46 47 48 52",
    "251 OLD: 59",
    "252 OLDITEMS: 46",
    "254 OPEn: 15 37 38 45 47",
    "256 ORIgin: 14",
    "257 OUTCMDEXE: 53",
    "258 OUTCMDFIL: 53",
    "259 OUTCMDTXT: 53",
    "260 OUTLNTEXT: 3 21",
    "262 OVERUNder: 7 15 25 30 35 45 48",
    "263 PANEL: 13 14 19 21 23 29 41 43 48 52",
    "264 PANELMOVE: 0 21 50 59 62",
    "265 PANELSEQ: 27",
    "266 PANELUPD: 21 23 27 29 41 43 45 48 59",
    "267 PARAGraph: 1 5 10 23 24 27 43 48",
    "268 PARALLEL: 0 1 21 41",
    "270 PASTE: 0 3 14 21 24 48 59",
    "271 PASTED: 14 15 21",
    "272 PASTEH: 0 3 14 15 21 24 48 59",
    "273 PASTEINIT: 3",
    "276 PDBUTTON: 51 54",
    "277 PDCASCADE: 51 54",
    "279 PDSUBMENU: 51 54",
    "280 PDUPDATE: 52",
    "281 PICKUP: 14",
    "282 PLACEHOLD: 3 14 21 23 27 31 41 48 50 57 60 65",
    "283 PLACEUPD: 3 21 23 27 31 45 48 60 65",
    "284 PLOt: 2 3 7 10 14 15 21 30 38 40 42 45 53 60",
    "285 POINTSEL: 41 50 57",
    "288 PROmpt: 10 45 48 49",
    "289 PULldown: 16 40 43",
    "290 PUNch: 4 7 14 15 30 38 42",
    "291 PUT: 15",
    "292 RADius: 21 22 23 26 28 32 45 59",
    "294 READTABLE: 10",
    "295 REBLEND: 7 16",
    "296 REBRIdge: 7 15",
    "297 RECOLOR: 45 48",
    "300 RECTangle: 0 1 11 21 41",
    "302 REGROUP: 15 46 48",
    "303 REOrder: 21 45",
    "304 REPIMAGE: 21",
    "305 REPLACE: 7 15",
    "306 REPlot: 3 7 15 40 42",
    "308 RESINSIDE: 15 30 34 61",
    "310 REStore: 45 47 48",
    "313 REVLINEIN: 0 15 28",
    "314 REVLNOUT: 0 15 28",
    "315 REZoom: 3 6",
    "316 RGBCOMP: 10 40 43",
    "317 RULELENgth: 7 10 15 38",
    "318 RULESTRIP: 10",
    "319 RULETABLE: 7 10",
    "320 SAMPLEACT: 61",
    "321 SAVe: 7 10 14 15 21 39 45 47",
    "322 SCANCFF2: 10 45",
    "324 SCANDDES: 10",
    "325 SCANGET: 10",
    "327 SCANPAGE: 0 14 29 35 45",
    "328 SCANSET: 10",
    "331 SECtion: 21 48 59",
    "332 SELection: 3 7 10 15 27 40 42 45 48 49",
    "333 SENDBACK: 21",
    "334 SEQUENCE: 0 21",
    "339 SETPREACT: 40",
    "340 SETUNDO: 15 40",
    "341 SHARPEN: 3 33 35",
    "342 SHORTCRE: 0 5 7 15 21 35",
    "343 SHORTLns: 7 15 25 30 35 45 48",
    "344 SHOWLAYER: 21 48",
    "345 SIDE: 3 14",
    "346 SIZe: 7 10 14 15 30 42",
    "347 SMOOTH: 15 35",
    "348 SNAPPOINT: 1 27",
    "349 SPLINEARC: 35",
    "350 SPLIT: 14 21",
    "351 SPOTCOLOR: 10 43",
    "353 STRAPADD: 21",
    "354 STRIP: 10",
    "355 STROKE: 10 46 48 49",
    "356 STYle: 2 7 36 42",
    "357 TACK: 1 5 15 16",
    "358 TACKADD: 9",
    "359 TACKDEL: 9 35",
    "360 TEXt: 21 23 24 27 48",
    "361 TICK: 0 15",
    "362 TIFFREAD: 21",
    "363 TRACe: 5 10 38 40 47",
    "364 TRAnsform: 3 7 14 15 19 30 39 41 42 48",
    "365 TRANSPART: 3 14",
    "366 TRANSPT: 14",
    "367 TRIM: 0 1 2 5 11 21 41",
    "368 TRIMCON: 14",
    "369 TRIMP: 0 2 3 4 21",
    "373 UNDO: 3",
    "374 UNGROUP: 1 15 46",
    "378 UNSave: 32 47",
    "379 VARNISH: 21 41",
    "380 VARPAD: 10 40 55",
    "381 VDIST: 10 15",
    "382 VECTARCS: 7 15 30 35 45 48",
    "383 VECTORise: 0 21 29 35 46 48",
    "385 WINdow: 6 14 40 45",
    "386 WINTITLE: 7",
    "388 WSLIST: 10 15 27 35 47",
    "389 XPENDINIT: 45",
    "390 ZOOm: 3 6",
    "391 implied drawing command: 0 1 21 33 59",  // 33 brings NEAr alone
};

// Commands that accept no option keyword: "code KEYWORD, ...".
const char* const kEmptyCommands =
    "15 ASIZE, 16 ASSist, 17 BACKCOLOR, 21 BEGINUNDO, 25 BLEnd, 26 BLEND3, 32 BYE, 37 CHEck, 38 CHECKBIT, "
    "56 CONGEND, 64 CORner, 68 COUNTERR, 70 CREate, 73 DEFine, 74 DEFSUBrout, 77 DELPART, 81 DICtionary, "
    "82 DIGit, 84 DIRectory, 87 DO, 88 DOC, 93 DSET, 94 DSETCoord, 99 DV, 101 ELSe, 103 ENDACTion, 104 "
    "ENDASSist, 106 ENDIf, 108 ENDINIt, 109 ENDMENu, 110 ENDPULL, 111 ENDRADio, 112 ENDSUBrout, 113 "
    "ENDTry, 117 EXIt, 118 EXPANDSP, 128 FIXplot, 129 FLUSHUNDO, 132 FORmat, 138 GOSUB, 139 GOTo, 143 "
    "HELp, 148 IF, 151 INPut, 154 ISET, 156 JOINFILLs, 157 JOUrnal, 161 LABel, 174 LOGGEOM, 175 LOGP, 176 "
    "LOGPART, 177 LOGPREF, 187 QNVAREXE, 188 QNVARITEM, 193 MACro, 194 MAP, 198 MATrix, 201 MDATa, 202 "
    "MDOWNARRow, 210 MEXIT, 212 MINIt, 220 MPREACT, 221 MPRInt, 225 MRECOVER, 226 MREPrint, 228 MSETINIT, "
    "229 MSTAtus, 232 MTEXT, 235 MUPARRow, 237 MVARiable, 238 MWORd, 241 NEWITEMS, 248 NOW, 253 OLDVAR, "
    "255 OPTion, 261 OVERLAYRD, 269 PARameter, 274 PAUSE, 275 PDBEGIN, 278 PDDIVIDER, 286 PREACTION, 287 "
    "PRInt, 293 REAd, 298 RECORD, 299 RECover, 301 REDO, 307 RERUN, 309 RESIze, 311 RETurn, 312 REVerse, "
    "323 SCANCLOSE, 326 SCANOPEN, 329 SCRoll, 330 SEArch, 335 SET, 336 SETCoord, 337 SETI, 338 SETM, 352 "
    "STRAIGHT, 370 TRY, 371 TSIZE, 372 TUNe, 375 UNGROUPALl, 376 UNGROUPM, 377 UNIts, 384 VERSION, 387 "
    "WORk";

// Gives the keyword as the engine's table spells it, letter case included, so the rows above must
// match the capitals and small letters too.
std::string entryText(const KeywordSlot& slot) {
  // Takes exactly ten characters and looks for no end mark, so a keyword that fills the field,
  // such as DRAGPROMPt, is read whole.
  std::string_view e(slot.text, 10);
  // Shorter keywords end at the first blank. With no blank, find answers npos and substr keeps all
  // ten characters.
  return std::string(e.substr(0, e.find(' ')));
}

// Reads group numbers until the stream has no more and uses the stream up. The result is a set, so
// the order of the numbers does not matter and a repeated one changes nothing: "0 1 21 33 59"
// gives five members.
OptionGroupSet groupsOf(std::istringstream& in) {
  OptionGroupSet set;
  int group;
  while (in >> group) set.set(static_cast<size_t>(group));
  return set;
}

// The rows list options by group, while optionGroupSet answers by option, so the rows are turned
// round first. BRIdge 15 stands in rows 1, 3, 4 and 9, which makes its expected set {1, 3, 4, 9}.
TEST(OptionGroups, EveryGroupHasExactlyItsMembers) {
  buildOptionGroupSets();
  // One set per option number, plus one at index kNoOption. The braces start every set empty, and
  // an option named in no row is compared in that state, so it must have no groups in the engine
  // either.
  std::array<OptionGroupSet, kNoOption + 1> expected{};
  int groups = 0;
  for (const char* row : kGroupRows) {
    std::istringstream in(row);
    int group;
    char colon;
    in >> group >> colon;
    // Rows must stand in group order without a gap, since the counter supplies the expected
    // number. The macro evaluates its arguments once, so groups goes up by one per row and ends as
    // the number of rows.
    ASSERT_EQ(group, groups++);
    int option;
    std::string keyword;
    // Each turn takes a number and a word split at blanks: "4 ARC, 6 AT" yields 4 with "ARC," and
    // then 6 with "AT". At the end of the row no number can be read and the loop stops.
    while (in >> option >> keyword) {
      // The comma sticks to every keyword but the last of a row, so it is taken off only where
      // present. A successful read gives at least one character, which back() needs.
      if (keyword.back() == ',') keyword.pop_back();
      // The number picks the option and the keyword confirms it, since a keyword alone can be
      // ambiguous: 265 and 266 are both TO, 135 and 136 are both INClude. A mismatch ends the test
      // here, before the number is marked as a member of the group.
      ASSERT_EQ(entryText(optionKeywords()[static_cast<size_t>(option)]), keyword) << row;
      expected[static_cast<size_t>(option)].set(static_cast<size_t>(group));
    }
  }
  // Rows 0 to 66 make 67. A group added to the engine without a row here shows up in this count
  // even when it has no members, which the comparison of sets below could not reveal.
  EXPECT_EQ(groups, kOptionGroupCount);
  // Runs over every option, not just those in the rows, and compares whole sets. An option with
  // one group too many therefore fails just as one with a group missing does.
  for (int option = 0; option <= kNoOption; ++option) {
    EXPECT_EQ(optionGroupSet(option), expected[static_cast<size_t>(option)]) << option;
  }
  // Option 98 stands in no row, so no command can share a group with it;
  // SameWordOptionsAreChosenByTheCommand checks that command by command.
  EXPECT_TRUE(optionGroupSet(98).none());  // EXCept
  EXPECT_TRUE(optionGroupSet(kNoOption).none());
}

// The codes of both lists go into seen. A failed insert reveals a code listed twice and the final
// size reveals one left out, so a new command has to be put in exactly one of the two lists.
TEST(OptionGroups, EveryCommandAcceptsExactlyItsGroups) {
  std::set<int> seen;
  for (const char* row : kCommandRows) {
    std::string text(row);
    const size_t colon = text.find(':');
    // The row is cut at the colon so that code and name are read apart from the groups: "6 ALIgn:
    // 10 17 18" gives "6 ALIgn" here and " 10 17 18" for the second stream.
    std::istringstream head(text.substr(0, colon));
    int code;
    head >> code;
    std::string name;
    // std::ws passes the blank after the code; getline then takes the rest with its inner blanks.
    // Row 391 needs this, as reading with >> would stop at "implied".
    std::getline(head >> std::ws, name);
    // The row of the implied command holds a description instead of a keyword, so its name is not
    // compared; its groups still are.
    if (code < kImpliedDrawCommand) {
      EXPECT_EQ(entryText(commandKeywords()[static_cast<size_t>(code)]), name);
    }
    std::istringstream rest(text.substr(colon + 1));
    // Sets are compared whole, so a group too many fails as well as one missing. The blank left
    // after the colon is skipped when the first number is read.
    EXPECT_EQ(commandGroupSet(code), groupsOf(rest)) << row;
    EXPECT_TRUE(seen.insert(code).second) << row;
  }
  // Adjacent literals join into one string, so a code at the end of one piece and its keyword at
  // the start of the next, as with 104 and ENDASSist, are still read as a pair. Every piece but
  // the last must end in a blank for this.
  std::istringstream empty(kEmptyCommands);
  int code;
  std::string name;
  while (empty >> code >> name) {
    if (name.back() == ',') name.pop_back();
    EXPECT_EQ(entryText(commandKeywords()[static_cast<size_t>(code)]), name);
    EXPECT_TRUE(commandGroupSet(code).none()) << name;
    EXPECT_TRUE(seen.insert(code).second) << name;
  }
  // With repeats ruled out by the inserts, the right size means that no code is absent, as long as
  // each lies below kNoCommand.
  EXPECT_EQ(seen.size(), static_cast<size_t>(kNoCommand));  // every code 0..391
  // The value that stands for no command brings no groups, so no option can be accepted for it.
  EXPECT_TRUE(commandGroupSet(kNoCommand).none());
}

// The option a command takes a word for, as the statement compiler asks.
int acceptedOption(CommandCode command, const char* word) {
  // lookupOptionText is given only the spelling, not the command. acceptOptionWord then holds the
  // result against the command's groups and can move on to another option of the same word. The
  // set is the one the command starts with; changes made by options accepted earlier are not
  // followed here.
  return acceptOptionWord(commandGroupSet(command), word, lookupOptionText(word));
}

TEST(OptionGroups, SameWordOptionsAreChosenByTheCommand) {
  const CommandCode zoom = 390;
  // ZOOm has groups 3 and 6. SCAle 224 is in group 6 and is taken; TO, 265 or 266, is in neither,
  // so the word is no option there.
  EXPECT_EQ(acceptedOption(zoom, "SCA"), 224);
  EXPECT_EQ(acceptedOption(zoom, "TO"), kNoOption);
  // The implied command has groups 0, 1, 21, 33 and 59. BRIdges 14 is in group 7 alone, while
  // BRIdge 15 is in group 1.
  EXPECT_EQ(acceptedOption(kImpliedDrawCommand, "BRI"), 15);  // BRIdges 14 is passed over
  // INClude is 135 in group 7 and 136 in groups 9 and 47. Command 150 has groups 5 and 14 and
  // takes neither, although its own keyword is the same word; COPy has 7 but not 9 or 47, which
  // leaves 135.
  EXPECT_EQ(acceptedOption(150, "INC"), kNoOption);               // INClude
  EXPECT_EQ(acceptedOption(60, "INC"), 135);                      // COPy takes the first
  EXPECT_EQ(acceptedOption(352, "TO"), kNoOption);                // STRAIGHT takes none
  // The bound is inclusive, so the empty set of kNoCommand is tried as well.
  for (CommandCode c = 0; c <= kNoCommand; ++c) EXPECT_FALSE(optionAccepted(commandGroupSet(c), 98)) << c;
}

// The groups that apply are not fixed for a whole command: accepting one option can change what
// later words mean. The test keeps one working set and updates it as a caller would.
TEST(OptionGroups, SecondToChangesTheWorkingSet) {
  const CommandCode copy = 60;  // groups 3 7 13 14 15 19 30 39 41 42
  OptionGroupSet working = commandGroupSet(copy);
  // TO 265 is in groups 0, 9, 29, 33, 35 and 47, and TO 266 is in 8 and 9. COPy has none of these.
  EXPECT_EQ(acceptOptionWord(working, "TO", lookupOptionText("TO")), kNoOption);
  working = commandGroupSet(35);  // CHAnge: 1 3 7 8 15 42 48
  const int to = acceptOptionWord(working, "TO", lookupOptionText("TO"));
  // Of the groups of CHAnge only 8 holds a TO, and it is 266. This is an ASSERT because the change
  // of groups below depends on that option having been accepted.
  ASSERT_EQ(to, kSecondToOption);
  // Must follow the acceptance and work on the same set that the next word is checked against. It
  // takes out 7 and 42 and brings in 9. Group 7 holds INClude 135 and group 9 holds INClude 136,
  // so the swap also affects which INClude fits from here on.
  noteAcceptedOption(working, to);
  EXPECT_FALSE(working.test(7));
  EXPECT_FALSE(working.test(42));
  EXPECT_TRUE(working.test(9));
  // Group 9 holds both 265 and 266, and 265 is the one chosen. The word that meant 266 a moment
  // ago now means 265, purely because the working set has changed.
  EXPECT_EQ(acceptOptionWord(working, "TO", lookupOptionText("TO")), 265);
}

}  // namespace option_groups_test
}  // namespace
