/*
 * Turns result codes of the display interface into exceptions with a readable message. DDCheck
 * takes a raw code and throws for a failure; the exception's constructor has DDErrorName look the
 * code up in a constant table and FormatReport frame the name. A failure that already carries a
 * text, such as one converted by DisplayCall, goes through the second constructor and skips the
 * table. There is no changeable state, so the functions can be called in any order.
 */
#include "media/DirectDraw.h"

#include <algorithm>
#include <array>
#include <new>

namespace qw {

namespace {

// The size declared for the table must match its number of entries: a larger size would leave
// trailing entries with code 0 and a null Name, which a lookup of 0 would then hit.
struct TCodeName {
  uint32_t Code;
  // Held without the "DDERR_" prefix, which DDErrorName puts in front.
  const char* Name;
};

// Joins the number of a failure to the base that the display interface's own codes share. 450 is
// 0x1C2, so DDResult(450) gives 0x887601C2, the value of DDERR_SURFACELOST. The number must fit in
// the low 16 bits, or it would change the base.
constexpr uint32_t DDResult(uint32_t code) {
  return 0x88760000u | code;
}

// The display interface's failure names, sorted by code.
constexpr std::array<TCodeName, 100> kDDErrorNames{{
    {0x80004001u, "UNSUPPORTED"},
    {0x80004005u, "GENERIC"},
    {0x800401F0u, "NOTINITIALIZED"},
    {0x8007000Eu, "OUTOFMEMORY"},
    {0x80070057u, "INVALIDPARAMS"},
    {DDResult(5), "ALREADYINITIALIZED"},
    {DDResult(10), "CANNOTATTACHSURFACE"},
    {DDResult(20), "CANNOTDETACHSURFACE"},
    {DDResult(40), "CURRENTLYNOTAVAIL"},
    {DDResult(55), "EXCEPTION"},
    {DDResult(90), "HEIGHTALIGN"},
    {DDResult(95), "INCOMPATIBLEPRIMARY"},
    {DDResult(100), "INVALIDCAPS"},
    {DDResult(110), "INVALIDCLIPLIST"},
    {DDResult(120), "INVALIDMODE"},
    {DDResult(130), "INVALIDOBJECT"},
    {DDResult(145), "INVALIDPIXELFORMAT"},
    {DDResult(150), "INVALIDRECT"},
    {DDResult(160), "LOCKEDSURFACES"},
    {DDResult(170), "NO3D"},
    {DDResult(180), "NOALPHAHW"},
    {DDResult(205), "NOCLIPLIST"},
    {DDResult(210), "NOCOLORCONVHW"},
    {DDResult(212), "NOCOOPERATIVELEVELSET"},
    {DDResult(215), "NOCOLORKEY"},
    {DDResult(220), "NOCOLORKEYHW"},
    {DDResult(222), "NODIRECTDRAWSUPPORT"},
    {DDResult(225), "NOEXCLUSIVEMODE"},
    {DDResult(230), "NOFLIPHW"},
    {DDResult(240), "NOGDI"},
    {DDResult(250), "NOMIRRORHW"},
    {DDResult(255), "NOTFOUND"},
    {DDResult(260), "NOOVERLAYHW"},
    {DDResult(280), "NORASTEROPHW"},
    {DDResult(290), "NOROTATIONHW"},
    {DDResult(310), "NOSTRETCHHW"},
    {DDResult(316), "NOT4BITCOLOR"},
    {DDResult(317), "NOT4BITCOLORINDEX"},
    {DDResult(320), "NOT8BITCOLOR"},
    {DDResult(330), "NOTEXTUREHW"},
    {DDResult(335), "NOVSYNCHW"},
    {DDResult(340), "NOZBUFFERHW"},
    {DDResult(350), "NOZOVERLAYHW"},
    {DDResult(360), "OUTOFCAPS"},
    {DDResult(380), "OUTOFVIDEOMEMORY"},
    {DDResult(382), "OVERLAYCANTCLIP"},
    {DDResult(384), "OVERLAYCOLORKEYONLYONEACTIVE"},
    {DDResult(387), "PALETTEBUSY"},
    {DDResult(400), "COLORKEYNOTSET"},
    {DDResult(410), "SURFACEALREADYATTACHED"},
    {DDResult(420), "SURFACEALREADYDEPENDENT"},
    {DDResult(430), "SURFACEBUSY"},
    {DDResult(435), "CANTLOCKSURFACE"},
    {DDResult(440), "SURFACEISOBSCURED"},
    {DDResult(450), "SURFACELOST"},
    {DDResult(460), "SURFACENOTATTACHED"},
    {DDResult(470), "TOOBIGHEIGHT"},
    {DDResult(480), "TOOBIGSIZE"},
    {DDResult(490), "TOOBIGWIDTH"},
    {DDResult(510), "UNSUPPORTEDFORMAT"},
    {DDResult(520), "UNSUPPORTEDMASK"},
    {DDResult(537), "VERTICALBLANKINPROGRESS"},
    {DDResult(540), "WASSTILLDRAWING"},
    {DDResult(560), "XALIGN"},
    {DDResult(561), "INVALIDDIRECTDRAWGUID"},
    {DDResult(562), "DIRECTDRAWALREADYCREATED"},
    {DDResult(563), "NODIRECTDRAWHW"},
    {DDResult(564), "PRIMARYSURFACEALREADYEXISTS"},
    {DDResult(565), "NOEMULATION"},
    {DDResult(566), "REGIONTOOSMALL"},
    {DDResult(567), "CLIPPERISUSINGHWND"},
    {DDResult(568), "NOCLIPPERATTACHED"},
    {DDResult(569), "NOHWND"},
    {DDResult(570), "HWNDSUBCLASSED"},
    {DDResult(571), "HWNDALREADYSET"},
    {DDResult(572), "NOPALETTEATTACHED"},
    {DDResult(573), "NOPALETTEHW"},
    {DDResult(574), "BLTFASTCANTCLIP"},
    {DDResult(575), "NOBLTHW"},
    {DDResult(576), "NODDROPSHW"},
    {DDResult(577), "OVERLAYNOTVISIBLE"},
    {DDResult(578), "NOOVERLAYDEST"},
    {DDResult(579), "INVALIDPOSITION"},
    {DDResult(580), "NOTAOVERLAYSURFACE"},
    {DDResult(581), "EXCLUSIVEMODEALREADYSET"},
    {DDResult(582), "NOTFLIPPABLE"},
    {DDResult(583), "CANTDUPLICATE"},
    {DDResult(584), "NOTLOCKED"},
    {DDResult(585), "CANTCREATEDC"},
    {DDResult(586), "NODC"},
    {DDResult(587), "WRONGMODE"},
    {DDResult(588), "IMPLICITLYCREATED"},
    {DDResult(589), "NOTPALETTIZED"},
    {DDResult(590), "UNSUPPORTEDMODE"},
    {DDResult(591), "NOMIPMAPHW"},
    {DDResult(592), "INVALIDSURFACETYPE"},
    {DDResult(620), "DCALREADYCREATED"},
    {DDResult(640), "CANTPAGELOCK"},
    {DDResult(660), "CANTPAGEUNLOCK"},
    {DDResult(680), "NOTPAGELOCKED"},
}};

std::string FormatReport(const char* head, const std::string& name) {
  return std::string(head) + "\r(" + name + ")";
}

}  // namespace

std::string DDErrorName(THResult code) {
  // Results are signed while the table is unsigned: DDERR_SURFACELOST arrives as -2005532222 and
  // has to become 0x887601C2 again to be found.
  const auto bits = static_cast<uint32_t>(code);
  // A plain scan from the front, so the lookup itself does not rely on the table's order.
  auto it = std::find_if(kDDErrorNames.begin(), kDDErrorNames.end(),
                         [bits](const TCodeName& entry) { return entry.Code == bits; });
  if (it == kDDErrorNames.end()) {
    return SUnspecifiedError;
  }
  return std::string("DDERR_") + it->Name;
}

EDirectDrawError::EDirectDrawError(THResult errorCode)
    : Exception(FormatReport("DirectDraw Error", DDErrorName(errorCode))), ErrorCode(errorCode) {}

// The code is only stored here and does not influence the message; the given text takes the place
// of the table name and gets no prefix.
EDirectDrawError::EDirectDrawError(THResult errorCode, const std::string& failureName)
    : Exception(FormatReport("DirectDraw Error", failureName)), ErrorCode(errorCode) {}

void DDCheck(THResult result) {
  if (result == 0) {
    return;
  }
  // Has to come before the general throw: the table names this code too, so it would otherwise
  // surface as DDERR_OUTOFMEMORY. Handlers for EDirectDrawError do not catch this case.
  if (result == E_OUTOFMEMORY_RESULT) {
    throw std::bad_alloc();
  }
  // Positive codes end up here as well. A result of 1 has no table entry, so its message reads
  // "Unspecified error" in the parentheses.
  throw EDirectDrawError(result);
}

}  // namespace qw
