#pragma once
// The six-letter status codes the engine and the platform set, as named
// constants: a code is written status::UITBUF, and the compiler checks its
// form. The message table (engine/session/message_table.cpp) gives each its
// text.
#include "platform/status_word.h"

namespace status {

inline constexpr platform::StatusCode ACTLEV{"ACTLEV"};
inline constexpr platform::StatusCode AENDME{"AENDME"};
inline constexpr platform::StatusCode AERLEV{"AERLEV"};
inline constexpr platform::StatusCode AICODE{"AICODE"};
inline constexpr platform::StatusCode ATABLE{"ATABLE"};
inline constexpr platform::StatusCode AWSPCE{"AWSPCE"};
inline constexpr platform::StatusCode CICODE{"CICODE"};
inline constexpr platform::StatusCode EXPLNG{"EXPLNG"};
inline constexpr platform::StatusCode INVCHR{"INVCHR"};
inline constexpr platform::StatusCode JPGERR{"JPGERR"};
inline constexpr platform::StatusCode NEMBED{"NEMBED"};
inline constexpr platform::StatusCode NICODE{"NICODE"};
inline constexpr platform::StatusCode NICODW{"NICODW"};
inline constexpr platform::StatusCode NOCREC{"NOCREC"};
inline constexpr platform::StatusCode OVRFLW{"OVRFLW"};
inline constexpr platform::StatusCode PNGERR{"PNGERR"};
inline constexpr platform::StatusCode RECINC{"RECINC"};
inline constexpr platform::StatusCode RPMDIN{"RPMDIN"};
inline constexpr platform::StatusCode RPMDOT{"RPMDOT"};
inline constexpr platform::StatusCode SECERR{"SECERR"};
inline constexpr platform::StatusCode TIMOUT{"TIMOUT"};
inline constexpr platform::StatusCode UFAEXT{"UFAEXT"};
inline constexpr platform::StatusCode UFAINC{"UFAINC"};
inline constexpr platform::StatusCode UFAINV{"UFAINV"};
inline constexpr platform::StatusCode UFANAM{"UFANAM"};
inline constexpr platform::StatusCode UFANEX{"UFANEX"};
inline constexpr platform::StatusCode UFAOPN{"UFAOPN"};
inline constexpr platform::StatusCode UFCFUL{"UFCFUL"};
inline constexpr platform::StatusCode UFCOPN{"UFCOPN"};
inline constexpr platform::StatusCode UFROPN{"UFROPN"};
inline constexpr platform::StatusCode UFWOPN{"UFWOPN"};
inline constexpr platform::StatusCode UIAOVL{"UIAOVL"};
inline constexpr platform::StatusCode UICCOD{"UICCOD"};
inline constexpr platform::StatusCode UICNAM{"UICNAM"};
inline constexpr platform::StatusCode UICODE{"UICODE"};
inline constexpr platform::StatusCode UICSYS{"UICSYS"};
inline constexpr platform::StatusCode UIDAGN{"UIDAGN"};
inline constexpr platform::StatusCode UIDCLO{"UIDCLO"};
inline constexpr platform::StatusCode UIDCOO{"UIDCOO"};
inline constexpr platform::StatusCode UIDDUP{"UIDDUP"};
inline constexpr platform::StatusCode UIDFUN{"UIDFUN"};
inline constexpr platform::StatusCode UIDINT{"UIDINT"};
inline constexpr platform::StatusCode UIDINV{"UIDINV"};
inline constexpr platform::StatusCode UIDLOG{"UIDLOG"};
inline constexpr platform::StatusCode UIDMIS{"UIDMIS"};
inline constexpr platform::StatusCode UIDNUM{"UIDNUM"};
inline constexpr platform::StatusCode UIDOPN{"UIDOPN"};
inline constexpr platform::StatusCode UIDREF{"UIDREF"};
inline constexpr platform::StatusCode UIDSTY{"UIDSTY"};
inline constexpr platform::StatusCode UIDSUR{"UIDSUR"};
inline constexpr platform::StatusCode UIDTEX{"UIDTEX"};
inline constexpr platform::StatusCode UIDVAL{"UIDVAL"};
inline constexpr platform::StatusCode UIEINV{"UIEINV"};
inline constexpr platform::StatusCode UIFACC{"UIFACC"};
inline constexpr platform::StatusCode UIFEOF{"UIFEOF"};
inline constexpr platform::StatusCode UIFLNG{"UIFLNG"};
inline constexpr platform::StatusCode UIFSPA{"UIFSPA"};
inline constexpr platform::StatusCode UIFWSP{"UIFWSP"};
inline constexpr platform::StatusCode UIKCON{"UIKCON"};
inline constexpr platform::StatusCode UIKDUP{"UIKDUP"};
inline constexpr platform::StatusCode UIKNAM{"UIKNAM"};
inline constexpr platform::StatusCode UILCUR{"UILCUR"};
inline constexpr platform::StatusCode UILEXT{"UILEXT"};
inline constexpr platform::StatusCode UILINV{"UILINV"};
inline constexpr platform::StatusCode UILNEX{"UILNEX"};
inline constexpr platform::StatusCode UILSIZ{"UILSIZ"};
inline constexpr platform::StatusCode UILSPA{"UILSPA"};
inline constexpr platform::StatusCode UIOSCR{"UIOSCR"};
inline constexpr platform::StatusCode UIPUND{"UIPUND"};
inline constexpr platform::StatusCode UIQMIS{"UIQMIS"};
inline constexpr platform::StatusCode UIRERR{"UIRERR"};
inline constexpr platform::StatusCode UISCOM{"UISCOM"};
inline constexpr platform::StatusCode UISNAM{"UISNAM"};
inline constexpr platform::StatusCode UISWRT{"UISWRT"};
inline constexpr platform::StatusCode UITBUF{"UITBUF"};
inline constexpr platform::StatusCode UITCLO{"UITCLO"};
inline constexpr platform::StatusCode UITNAM{"UITNAM"};
inline constexpr platform::StatusCode UITOVL{"UITOVL"};
inline constexpr platform::StatusCode UITUSE{"UITUSE"};
inline constexpr platform::StatusCode UIVDEF{"UIVDEF"};
inline constexpr platform::StatusCode UIVLNG{"UIVLNG"};
inline constexpr platform::StatusCode UIVNAM{"UIVNAM"};
inline constexpr platform::StatusCode UIVNUM{"UIVNUM"};
inline constexpr platform::StatusCode UIVRES{"UIVRES"};
inline constexpr platform::StatusCode UIVTYP{"UIVTYP"};
inline constexpr platform::StatusCode UIVUND{"UIVUND"};
inline constexpr platform::StatusCode ULBMIS{"ULBMIS"};
inline constexpr platform::StatusCode UPLINI{"UPLINI"};
inline constexpr platform::StatusCode USNDEF{"USNDEF"};
inline constexpr platform::StatusCode USNLNG{"USNLNG"};
inline constexpr platform::StatusCode USNNOT{"USNNOT"};
inline constexpr platform::StatusCode UWSCUR{"UWSCUR"};
inline constexpr platform::StatusCode UWSLEV{"UWSLEV"};
inline constexpr platform::StatusCode UWSPCE{"UWSPCE"};
inline constexpr platform::StatusCode WILNUM{"WILNUM"};
inline constexpr platform::StatusCode ZMEXIT{"ZMEXIT"};
inline constexpr platform::StatusCode ZZSTOP{"ZZSTOP"};

}  // namespace status
