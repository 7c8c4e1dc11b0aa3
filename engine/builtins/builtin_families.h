#pragma once
// The families of built-in functions. Each family installs its members into
// the evaluator (installBuiltinFunction); installBuiltinEvaluator installs
// every family built so far.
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

}  // namespace engine
