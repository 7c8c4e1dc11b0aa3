// The compiled signature table, dumped and compared with the table and the
// result-kind lists of the language's definition: every function in exactly
// one row, one signature per row, and spot checks of the rows whose rule
// carries counts, defaults or keywords.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <sstream>
#include <string>

#include "engine/expressions/signature_table.h"
#include "engine/parser/keywords.h"

namespace engine {
namespace {
namespace signature_table_test {

// The rows of the signature table written out as text, one rule per row.
struct SignatureRow {
  // Wording of the rule for people. No check parses it or compares it with the compiled table,
  // except that the first test looks at how it begins, so changing the opening words of the
  // FILEEXISTs row or the INTERsect row also changes how many signatures are expected there.
  const char* form;
  // Names separated by blanks. The adjacent literals join into one string, so a literal that is
  // followed by another must end in a blank, or two names would fuse into one that has no function
  // number. Upper and lower case must match the keyword table exactly.
  const char* functions;
};
// The rows have to be disjoint and together name 316 functions. The last row also carries three
// operator names, which the test skips by means of kOperatorNames.
const SignatureRow kRows[] = {
    {R"(1: N)",
     "ABSolute ARCCos ARCSin ARCTan AREAM COS COTAN INCH INTeger MM NEXTNUM NTHNICKN NTHNICKW "
     "NUMBERUP SIN SQRT TAN"},
    {R"(1: I)",
     "ANGLEREF ARCREF BLKBRDSIZX BLKBRDSIZY BLKCCOUNT BLKCNAME BLKFRMSIZE BLKGRDCNT BLKGRDLINE "
     "BLKGRDNREQ BLKGRDNUMB BLKGRDTLEN BLKGRDWID BOARDAREA BOARDWT CAL CANVASGETR CCNAME CCTYPE "
     "CHR COSTBOARD COSTDIE COSTDIEC COSTHOUR COSTINK COSTITEMS COSTPRINT COSTSHEET COSTSHT "
     "COSTTOT CRRV DBDSGNNAM DBSLSPNAM EOF HTLINE HTNAME IL INCLUDE INKCOSTWT INKCOVER INKNAME "
     "INKTOTWT ITEMC1000 ITEMCOST ITEMDEL ITEMORD ITEMYIELD LENTYPE MINIT MSIZE MTEXT NCUMES "
     "NUMSHEETS NUP OG PROJBOM PROJBOMT RTLINE RTNAME RULELENQ RUNWASTE SCCOUNT SCNAME SHTSIZEX "
     "SHTSIZEY UPPBLEN WASTEMKRY WASTESHT WASTESO WASTETOT"},
    {R"(5: C C C C C)",
     "ALIGNOSCAL"},
    {R"(3 or 4: C N, then N N (4 arguments))",
     "ANCHOR"},
    {R"(2 or 3 (list): R C)",
     "ANCHORREF"},
    {R"(2: C C)",
     "ANGle DIStance VECADD VECSUB"},
    {R"(3: C C C)",
     "ARCTHRO SCALE3PTS"},
    {R"(2: N I)",
     "AREAUNIT LENUNIT"},
    {R"(1 or 2 (list): R; one argument that is no item reference is retried as T and wrapped in TEXTIREF)",
     "AT BRIdges CALCEXPr CENter CENtre CLAss CONextend CONTROL1 CONTROL2 CORner DESC END "
     "EXPAND FILENAMe FILENEG FILENUM FILEPOS FILEROT FILESCAle FINish FORmat IMAGETYPE "
     "ITEMEXISTs ITEMNAME ITEMTYPE JUStify LENgth LINECon LINEPcon MIDPT NEXt NEXTINC NUMITEMS "
     "ORIent POIntage POSition PRINTID RADius SECADDR SECtion SIZe SLAnt STArt STROKE SUBTYPE "
     "SWIDTH TEXt TYPe VALue WIDth WSCALE"},
    {R"(odd, at least 3: all L)",
     "BCASE"},
    {R"(odd, at least 3: N, then L and N alternating)",
     "CASE"},
    {R"(odd, at least 3: T, then L and T alternating)",
     "TCASE"},
    {R"(any: T (several arguments form one concatenated text); a quoted text argument is marked as a backquoted literal)",
     "BLKCNCOUNT INCREF INTSYSVAR INUMBER ISECADDR ISECNAME ITEm ITEMREFs NUMber SCNCOUNT "
     "VERSION"},
    {R"(any: T (several arguments form one concatenated text))",
     "LAYEREXIST LOWERcase PACk RULELEN SLEngth STRing UPPercase VARUSEDL WRITEABLE"},
    {R"(2: I I)",
     "BLKGRDBANG BLKGRDBID BLKGRDBRAD BLKGRDPOS BLKGRDSLEN COSTC COSTC1000 CUMEVAL INKNCOST "
     "INKWT JOBGETR JOBGETT MKRC MKRS MKRT RUNLENGTH RUNSPD RUNTIME"},
    {R"(3: I I I)",
     "BLKGRDEND BLKGRDST JOBPARTR LAYGETR LAYGETT"},
    {R"(4: I I I I)",
     "LAYPARTR"},
    {R"(2: R I)",
     "BRIPLEN BRIPOS NICKPLEN NICKPOS HANDLEPT"},
    {R"(2: T T)",
     "BSTRing FSTring FSTRINGS FWOrd FWORDS REGDIR TCOMPare TUNITS VARUSED VARUSEDC"},
    {R"(2: L L)",
     "BUNITS"},
    {R"(1: T)",
     "CANVASGETT PROJBOMSUM"},
    {R"(2 to 4: X X or R R, then up to two selectors)",
     "CINTERsect INTERsect"},
    {R"(4: N N N N)",
     "COLORBLOCK LENOFF"},
    {R"(at least 2: all T)",
     "COMpare"},
    {R"(2: R C)",
     "CONNORMal CONTAN PROJPOINT"},
    {R"(4: I I I T)",
     "CONVUNITS"},
    {R"(1 or 2 (list): C)",
     "CONX CONY COOrd INSIDE NEARPlot XORD YORD"},
    {R"(4: C C N N)",
     "CSRADAT OURUNPT"},
    {R"(3: T I I)",
     "DATECONV SUBstring"},
    {R"(3: T T T)",
     "DBDIR REPVAR RSTring RVSTring RWORD"},
    {R"(3: K T M, K from USER GROUP COMPANY LOCATION STYLE)",
     "DBENTGET"},
    {R"(2: K M, K from DESIGN OWNER CUST BOARD DSGNR SLSPN PROJECT)",
     "DBGET DBPROJ"},
    {R"(2: T I)",
     "DBGETATT HANDLE HANDLE1 HASH WORD"},
    {R"(2 or 3: M I, then I (a missing third becomes the constant 0))",
     "DBGETREV"},
    {R"(1 or 2: I, then I)",
     "DBGETUSR"},
    {R"(2: N N)",
     "DCA MOD POWer ROUnd ROUNDDown ROUNDUp TEXT2Coord TEXTCoord TEXTSIZE UNITS VECBYANG"},
    {R"(1: M (a second argument gives "UIDSUR"))",
     "DESVAR PVAR VAREXISTs"},
    {R"(2: R N)",
     "DIVide MIDOFFSET"},
    {R"(1 to 3, see below)",
     "DIVNEAR DIVPlot"},
    {R"(1 or 2: T (FILEEXISTs) or M (the others), then K from Text (1) Workspace (2); a missing second becomes the constant 0)",
     "FILEEXISTs WBOTtom WLEFt WRIGht WTOP"},
    {R"(2: I I (expected kind 352))",
     "HANDLEPART"},
    {R"(4: R R N N)",
     "INTOFFSET"},
    {R"(4 or 5: R R N N, then one selector)",
     "INTOFFSET2"},
    {R"(4: N N C N)",
     "LENXORD LENYORD"},
    {R"(at least 1: M or T, then N or T each)",
     "LIBRARY TLIBRARY"},
    {R"(even, at least 2: all N)",
     "LINESTEP SPEEDSTEP STEp STEPI STEPM STEPUP"},
    {R"(1 or 2: I, then I (a missing second becomes the constant 2))",
     "LTCOST LTHEIGHT LTLENGTH LTLINE LTNAME"},
    {R"(at least 1: all N)",
     "MAXimum MINimum"},
    {R"(1 or 2: T, then I (a missing second becomes the constant 0))",
     "MB2UTF8 MODTIME STRCONV"},
    {R"(3: N N N)",
     "MINMAX RUNSPEED"},
    {R"(3k+1, at least 4: N, then groups of L, I (352), N)",
     "MODIFY"},
    {R"(4: N I I I)",
     "NUMTEXT"},
    {R"(2 or 3 (list): C R)",
     "OFFset OFFSET2"},
    {R"(2 or 3: I I, then T exactly when the second argument is the constant 0)",
     "PARTGETR PARTGETT"},
    {R"(13: all N)",
     "PFITPOS"},
    {R"(10: all N)",
     "PFITSCALE"},
    {R"(3: C C N)",
     "PROJLEN PROJRAD"},
    {R"(2: R K, K from RIGht (0) TOP (1) LEFt (2) BOTtom (3))",
     "RADIAL"},
    {R"(4: C C N C)",
     "SCATPT"},
    {R"(any: one name; a name written with ":" is joined into one name)",
     "SECEXISTs"},
    {R"(3: C M N)",
     "STRIPPT"},
    {R"(even, at least 4: all N)",
     "TABLE"},
    {R"(at least 8: all N)",
     "TABLE2"},
    {R"(3: N I C)",
     "VECROTATE"},
    {R"(2: N C)",
     "VECSCALE"},
    {R"(no check)",
     "RADBUTEXT TEXTWID TEXTIREF CONCATINT"},
};

// The result kinds, function by function.
struct ResultRow {
  // Expected result of functionResultKind. Going by the operator checks in the last test, 350 is a
  // number, 345 a text and 348 a logical value, while 316 means no result kind.
  ExpressionKind kind;
  // Number of names in the row, operators included. The six counts add up to 337: 316 functions
  // and 21 operators, namely 6 among the numbers, 4 among the texts, 9 among the logicals and the
  // 2 names of the last row.
  int count;
  const char* functions;
};
// Adding a function means adding its name to the row of its kind, raising that row's count and
// raising the total of 316 in the tests.
const ResultRow kResults[] = {
    {350, 182,
     "ABSolute ANGle ARCCos ARCSin ARCTan ARCTHRO AREAM AREAUNIT AT BLKBRDSIZX BLKBRDSIZY "
     "BLKCCOUNT BLKCNCOUNT BLKGRDBANG BLKGRDBID BLKGRDBRAD BLKGRDCNT BLKGRDNREQ BLKGRDNUMB "
     "BLKGRDPOS BLKGRDSLEN BLKGRDTLEN BLKGRDWID BOARDAREA BOARDWT BRIdges BRIPLEN BSTRing CAL "
     "CANVASGETR CASE CCTYPE CLAss COS COSTBOARD COSTC COSTC1000 COSTDIE COSTDIEC COSTHOUR "
     "COSTINK COSTITEMS COSTPRINT COSTSHEET COSTSHT COSTTOT COTAN CRRV CSRADAT CUMEVAL DESVAR "
     "DIStance EXPAND FILENUM FILEROT FILESCAle FINish FSTring FSTRINGS FWOrd FWORDS HASH IL "
     "IMAGETYPE INCH INKCOSTWT INKCOVER INKNCOST INKTOTWT INKWT INSIDE INTeger INUMBER ITEm "
     "ITEMC1000 ITEMCOST ITEMDEL ITEMORD ITEMYIELD JOBGETR JOBPARTR LAYEREXIST LAYGETR LAYPARTR "
     "LENgth LENTYPE LENUNIT LIBRARY LINESTEP LTCOST LTHEIGHT LTLENGTH MAXimum MINimum MINMAX "
     "MKRC MKRS MKRT MM MOD MODIFY MSIZE NCUMES NEXTNUM NICKPLEN NTHNICKN NTHNICKW NUMber "
     "NUMBERUP NUMITEMS NUMSHEETS NUP OFFset OFFSET2 OG ORIent PARTGETR PFITSCALE POIntage "
     "POWer PRINTID PROJBOM PROJBOMSUM PROJLEN PROJRAD PVAR RADius ROUnd ROUNDDown ROUNDUp "
     "RULELEN RULELENQ RUNLENGTH RUNSPD RUNSPEED RUNTIME RUNWASTE SCALE3PTS SCATPT SCCOUNT "
     "SCNCOUNT SHTSIZEX SHTSIZEY SIN SIZe SLAnt SLEngth SPEEDSTEP SQRT STEp STEPI STEPM STEPUP "
     "STROKE SUBTYPE SWIDTH TABLE TABLE2 TAN TEXTSIZE TYPe UNITS UPPBLEN VALue WASTEMKRY "
     "WASTESHT WASTESO WASTETOT WBOTtom WIDth WLEFt WRIGht WSCALE WTOP XORD YORD ADD SUB MULt "
     "DIV UADD USUB"},
    {349, 43,
     "ALIGNOSCAL ANCHOR BLKFRMSIZE BLKGRDEND BLKGRDST BRIPOS CENter CENtre CINTERsect CONTROL1 "
     "CONTROL2 COOrd CORner DIVide END FILEPOS HANDLE HANDLE1 HANDLEPART HANDLEPT INTERsect "
     "INTOFFSET INTOFFSET2 LENOFF LENXORD LENYORD MIDOFFSET MIDPT NICKPOS OURUNPT PFITPOS "
     "POSition PROJPOINT RADIAL STArt STRIPPT TEXT2Coord TEXTCoord VECADD VECBYANG VECROTATE "
     "VECSCALE VECSUB"},
    {345, 81,
     "ANCHORREF ANGLEREF ARCREF BLKCNAME BLKGRDLINE CALCEXPr CANVASGETT CCNAME CHR COLORBLOCK "
     "CONVUNITS DATECONV DBDIR DBDSGNNAM DBENTGET DBGET DBGETATT DBGETREV DBGETUSR DBPROJ "
     "DBSLSPNAM DCA DESC DIVNEAR DIVPlot FILENAMe FORmat HTLINE HTNAME INCLUDE INCREF INKNAME "
     "INTSYSVAR ISECADDR ISECNAME ITEMNAME ITEMREFs ITEMTYPE JOBGETT JUStify LAYGETT LINECon "
     "LINEPcon LOWERcase LTLINE LTNAME MB2UTF8 MODTIME MTEXT NEARPlot NEXt NEXTINC NUMTEXT PACk "
     "PARTGETT PROJBOMT RADBUTEXT REGDIR REPVAR RSTring RTLINE RTNAME RVSTring RWORD SCNAME "
     "SECADDR SECtion STRCONV STRing SUBstring TCASE TEXt TLIBRARY TUNITS UPPercase VERSION "
     "WORD TCONcat TEXTVAL1 TEXTVAL TEXTWID"},
    {348, 24,
     "BCASE BUNITS COMpare EOF FILEEXISTs FILENEG ITEMEXISTs MINIT SECEXISTs TCOMPare VAREXISTs "
     "VARUSED VARUSEDC VARUSEDL WRITEABLE OR AND NOT EQ NE LT LE GT GE"},
    {358, 5,
     "CONextend CONNORMal CONTAN CONX CONY"},
    {316, 2,
     "TEXTIREF CONCATINT"},
};

// Gives a rule the short word with which its dump line starts.
const char* ruleName(SignatureRule rule) {
  // Indexed by the numeric value of the rule, so the words must stay in the order of the
  // SignatureRule enumerators. A rule added in the middle of the enumeration without its word here
  // would shift the names of those after it.
  static const char* const kNames[] = {"fixed", "pair", "attribute", "pair-then", "sequence",
                                       "concat", "single", "section-exists", "library", "divide",
                                       "intersect", "intersect-offset", "part-get", "no-check"};
  // There is no range check: an enumerator beyond the fourteen words would read past the array.
  return kNames[static_cast<int>(rule)];
}

// One line per signature: rule, counts, kinds, repeated kinds, parity,
// keyword list, default and flags.
std::string dump(const FunctionSignature& s) {
  // The parts are written in a fixed order and the expected strings are compared whole, so a new
  // part or another order changes the expectations of the second test.
  std::ostringstream out;
  // The conversion to int makes the count print as digits even where its field is a
  // character-sized type. A maximum equal to kUnlimitedArguments is printed as "any", which gives
  // "3-any" for BCASE and "3-4" for ANCHOR.
  out << ruleName(s.rule) << ' ' << int{s.minArguments} << '-'
      << (s.maxArguments == kUnlimitedArguments ? std::string("any") : std::to_string(s.maxArguments))
      << ' ' << s.kinds;
  // The group after the plus sign repeats after the leading kinds. MODIFY prints "N+LJN": one N,
  // then any number of groups of three, which is where its 3k+1 arguments come from. An empty
  // repeat prints nothing.
  if (*s.repeat) out << '+' << s.repeat;
  // Indexed by the numeric value of the parity, with the empty text for the value 0. The leading
  // blank belongs to the word, so a signature without a parity rule leaves no double blank.
  static const char* const kParity[] = {"", " odd", " even", " 3k+1"};
  out << kParity[static_cast<int>(s.parity)];
  // The list is printed as its enumerator number, as in "keywords3" for RADIAL, so reordering
  // KeywordList changes the expected strings.
  if (s.keywords != KeywordList::kNoKeywords) out << " keywords" << static_cast<int>(s.keywords);
  // Zero is a real default, as in "default 0" for WTOP, so absence needs its own value kNoDefault.
  // DBGETUSR takes an optional second argument without a default and therefore prints nothing
  // here.
  if (s.defaultValue != kNoDefault) out << " default " << int{s.defaultValue};
  if (s.flags & kMarkQuoted) out << " quoted";
  // This must stay the last part of the line: the row test cuts the line off at " chained", and
  // whatever came after it would drop out of that comparison unnoticed.
  if (s.flags & kChained) out << " chained";
  return out.str();
}

// Function number of a name written exactly as in the keyword table.
int functionNumber(const std::string& name) {
  // The position of an entry in this table is the function number, and the same number indexes
  // functionSignatures() and is passed to functionResultKind.
  const auto table = functionKeywords();
  for (size_t i = 0; i < table.size(); ++i) {
    // The text is read as a field of ten characters filled up with blanks, so the length is given
    // explicitly and no terminating zero is relied on.
    std::string entry(table[i].text, 10);
    // For an entry of blanks only, find_last_not_of returns npos, and npos + 1 wraps to 0, so the
    // whole string is erased and the entry becomes empty.
    entry.erase(entry.find_last_not_of(' ') + 1);
    if (entry == name) return static_cast<int>(i);
  }
  // Callers must test for -1 before they turn the number into an index, because as a size_t it
  // would become a huge value.
  return -1;
}

// Names in the "no check" row that are operators and have no function number. Without this set the
// row test would stop at the first of them.
const std::set<std::string> kOperatorNames = {"TEXTWID", "TEXTIREF", "CONCATINT"};

// Proves the coverage in two steps: no function number may be entered twice, and at the end as
// many numbers must have been entered as there are signatures. Within a row, the dump lines are
// collected in a set whose size is the number of different signatures.
TEST(SignatureTable, EveryFunctionIsInExactlyOneRowAndEachRowHasOneSignature) {
  // Fatal on failure, because the loops below index the table with function numbers.
  ASSERT_EQ(functionSignatures().size(), 316u);
  EXPECT_EQ(std::size(kRows), 66u);
  // Function number to row index. The row index is stored but not compared; what counts is whether
  // the insertion succeeds.
  std::map<int, int> rowOf;
  for (size_t r = 0; r < std::size(kRows); ++r) {
    std::istringstream names(kRows[r].functions);
    std::string name, first;
    // Starts empty for each row, so signatures are compared within a row only. Two rows may have
    // equal dumps without a failure.
    std::set<std::string> dumps;
    for (; names >> name;) {
      // Has to come before the lookup, which would give -1 for these names.
      if (kOperatorNames.count(name)) continue;
      const int f = functionNumber(name);
      ASSERT_GE(f, 0) << name;
      // The insertion fails when the number is already present, so a name repeated within the same
      // row is reported here as well.
      EXPECT_TRUE(rowOf.emplace(f, static_cast<int>(r)).second) << name << " in two rows";
      // Whether the arguments stay in the list chain is not part of a row.
      std::string line = dump(functionSignatures()[static_cast<size_t>(f)]);
      // Cuts from the marker to the end of the line. STRing "concat 1-any T chained" becomes
      // "concat 1-any T" and can match a neighbour in its row that is not chained.
      if (const size_t at = line.find(" chained"); at != std::string::npos) line.erase(at);
      dumps.insert(line);
    }
    // Two rows name two kinds each: FILEEXISTs takes a text where the W
    // functions take a name, CINTERsect lines where INTERsect takes items.
    const std::string form = kRows[r].form;
    // A search backwards that may only start at position 0 tests whether the text begins with the
    // given words. The conditional applies to both tests joined by the "or", so either beginning
    // yields 2 and the other rows yield 1.
    const size_t expected = form.rfind("1 or 2: T (FILEEXISTs)", 0) == 0 || form.rfind("2 to 4", 0) == 0 ? 2 : 1;
    // Equality works in both directions: the two special rows also fail if their functions ever
    // come to share a single signature.
    EXPECT_EQ(dumps.size(), expected) << form;
  }
  // With duplicates already reported above, 316 different numbers mean that no function is left
  // out of the rows.
  EXPECT_EQ(rowOf.size(), 316u);
}

// Pins the signatures themselves, which the row test does not do: there a row passes as long as
// its members agree with each other, whatever the form text says.
TEST(SignatureTable, RowsWithCountsDefaultsAndKeywordsAreAsDefined) {
  // The strings are in the format of dump. J is the kind that the rows call 352, as in "JJ" for
  // HANDLEPART. The last case ends in a blank because dump writes the separator before the kinds
  // even when there are none.
  const std::pair<const char*, const char*> kCases[] = {
      {"SIN", "fixed 1-1 N"},
      {"CHR", "fixed 1-1 I"},
      {"ALIGNOSCAL", "fixed 5-5 CCCCC"},
      {"ANCHOR", "fixed 3-4 CNNN"},  // three arguments accepted, the third a number
      {"ANCHORREF", "pair-then 2-3 RC"},
      {"OFFset", "pair-then 2-3 CR"},
      {"COOrd", "pair 1-2 C"},
      {"AT", "attribute 1-2 R"},
      {"BCASE", "sequence 3-any L+LL odd chained"},
      {"CASE", "sequence 3-any N+LN odd chained"},
      {"TCASE", "sequence 3-any T+LT odd chained"},
      {"MODIFY", "sequence 4-any N+LJN 3k+1 chained"},
      {"TABLE", "sequence 4-any N+N even chained"},
      {"TABLE2", "sequence 8-any N+N chained"},
      {"LINESTEP", "sequence 2-any N+N even chained"},
      {"MAXimum", "sequence 1-any N+N chained"},
      {"COMpare", "sequence 2-any T+T chained"},
      {"ITEm", "concat 1-any T quoted"},
      {"STRing", "concat 1-any T chained"},
      {"DBENTGET", "fixed 3-3 KTM keywords1"},
      {"DBGET", "fixed 2-2 KM keywords2"},
      {"DBPROJ", "fixed 2-2 KM keywords2"},
      {"RADIAL", "fixed 2-2 RK keywords3"},
      {"FILEEXISTs", "fixed 1-2 TK keywords4 default 0 quoted"},
      {"WTOP", "fixed 1-2 MK keywords4 default 0"},
      {"DBGETREV", "fixed 2-3 MII default 0"},
      {"DBGETUSR", "fixed 1-2 II"},
      {"LTCOST", "fixed 1-2 II default 2"},
      {"MB2UTF8", "fixed 1-2 TI default 0"},
      {"HANDLEPART", "fixed 2-2 JJ"},
      {"COLORBLOCK", "fixed 4-4 NNNN chained"},
      {"PFITPOS", "fixed 13-13 NNNNNNNNNNNNN chained"},
      {"PFITSCALE", "fixed 10-10 NNNNNNNNNN chained"},
      {"DESVAR", "single 1-1 M"},
      {"SECEXISTs", "section-exists 1-1 M"},
      {"LIBRARY", "library 1-any M+N chained"},
      {"DIVNEAR", "divide 1-3 NNR"},
      {"INTERsect", "intersect 2-4 RR"},
      {"CINTERsect", "intersect 2-4 XX"},
      {"INTOFFSET", "intersect-offset 4-4 RRNN"},
      {"INTOFFSET2", "intersect-offset 4-5 RRNN"},
      {"PARTGETT", "part-get 2-3 IIT"},
      {"RADBUTEXT", "no-check 0-any "},
  };
  for (const auto& [name, expected] : kCases) {
    const int f = functionNumber(name);
    ASSERT_GE(f, 0) << name;
    // The whole line is compared, so a flag or default that appears unexpectedly fails just like a
    // missing one.
    EXPECT_EQ(dump(functionSignatures()[static_cast<size_t>(f)]), expected) << name;
  }
}

// Checks the functions by name through the lists, then the operators by code, since their names
// have no function number.
TEST(SignatureTable, ResultKindsFollowTheLists) {
  int total = 0;
  for (const ResultRow& row : kResults) {
    std::istringstream names(row.functions);
    std::string name;
    int count = 0;
    // The count is raised in the loop header, so names skipped by the continue below are still
    // counted. Moving it into the body after the continue would leave out the operators and break
    // the comparison with row.count.
    for (; names >> name; ++count) {
      const int f = functionNumber(name);
      // The lookup result is tested first so that functionResultKind is not called with -1.
      const ExpressionKind kind = f >= 0 ? functionResultKind(f) : -1;
      if (f < 0) continue;  // operators, checked below
      EXPECT_EQ(kind, row.kind) << name;
      // Counts functions only, unlike count, which also includes operators.
      ++total;
    }
    EXPECT_EQ(count, row.count);
  }
  // 337 listed names less 21 operators. A misspelt function would be skipped like an operator, and
  // it is this total that would then come out too small.
  EXPECT_EQ(total, 316);
  // Operators: TCONcat, TEXTVAL1, TEXTVAL, TEXTWID text; OR..GE logical;
  // ADD..USUB number; TEXTIREF, CONCATINT and the blank slots none.
  for (ExpressionKind k : {319, 329, 330, 331}) EXPECT_EQ(functionResultKind(k), 345) << k;
  // Nine codes for OR, AND, NOT, EQ, NE, LT, LE, GT and GE.
  for (ExpressionKind k = 320; k <= 328; ++k) EXPECT_EQ(functionResultKind(k), 348) << k;
  // Six codes for ADD, SUB, MULt, DIV, UADD and USUB.
  for (ExpressionKind k = 332; k <= 337; ++k) EXPECT_EQ(functionResultKind(k), 350) << k;
  // Here 316 is both a code that is asked about and the answer that stands for no result kind.
  for (ExpressionKind k : {316, 317, 318, 338, 339}) EXPECT_EQ(functionResultKind(k), 316) << k;
}

TEST(SignatureTable, KeywordListsHoldTheirValues) {
  const auto side = keywordListEntries(KeywordList::kSideKeywords);
  // Fatal on failure, since element 3 is read next.
  ASSERT_EQ(side.size(), 4u);
  EXPECT_EQ(side[3].keyword, "BOTtom");
  // The values of this list start at 0, as the RADIAL row gives them: RIGht 0, TOP 1, LEFt 2,
  // BOTtom 3.
  EXPECT_EQ(side[3].value, 3);
  const auto file = keywordListEntries(KeywordList::kFileKeywords);
  ASSERT_EQ(file.size(), 2u);
  // These values start at 1, so an omitted second argument, which becomes the constant 0, remains
  // distinct from both keywords.
  EXPECT_EQ(file[0].value, 1);
  EXPECT_EQ(file[1].value, 2);
  EXPECT_EQ(keywordListEntries(KeywordList::kEntityKeywords).size(), 5u);
  EXPECT_EQ(keywordListEntries(KeywordList::kDatabaseKeywords).size(), 7u);
}

}  // namespace signature_table_test
}  // namespace
}  // namespace engine
