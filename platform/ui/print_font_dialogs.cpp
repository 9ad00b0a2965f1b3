// The print and font dialogs over the window system's dialog request.

#include "platform/ui/print_font_dialogs.h"

#include <vector>

#include "platform/rtl/exceptions.h"
#include "platform/rtl/numbers.h"
#include "platform/rtl/strings.h"
#include "platform/win/dialogs.h"

namespace ui {

namespace {

// One comma gives two parts, so empty text still yields one empty part and front() or back() on
// the result is valid. "Courier New,8," gives three parts, the last of them empty, which is how a
// font without styles reads.
std::vector<String> SplitCommas(const String& Text) {
  std::vector<String> Parts(1);
  for (char16_t Ch : Text) {
    if (Ch == u',')
      Parts.emplace_back();
    else
      Parts.back() += Ch;
  }
  return Parts;
}

// The check for an answer comes first, so callers may dereference Answer once this has returned
// true.
bool Accepted(const std::optional<win::TDialogAnswer>& Answer) {
  return Answer && Answer->Result != 0 && Answer->Result != win::IDCANCEL;
}

}  // namespace

// The comma before the style stays even when Style is empty, because DialogTextToFont needs at
// least three fields.
String FontToDialogText(const gfx::TFont* Font) {
  String Style;
  if (Font->Style().Contains(gfx::fsBold)) Style += u'B';
  if (Font->Style().Contains(gfx::fsItalic)) Style += u'I';
  if (Font->Style().Contains(gfx::fsUnderline)) Style += u'U';
  if (Font->Style().Contains(gfx::fsStrikeOut)) Style += u'S';
  return Font->Name() + u"," + rtl::IntToStr(Font->Size()) + u"," + Style;
}

// Reads the fields from the back: "A,B,10,BI" gives style "BI", then size 10, and what is left is
// joined again as the name "A,B". The check for three parts guarantees that a name part remains
// after the two pops.
bool DialogTextToFont(const String& Text, gfx::TFont* Font) {
  std::vector<String> Parts = SplitCommas(Text);
  if (Parts.size() < 3) return false;
  // A name may hold commas of its own: the last two fields are the size and the style.
  const String StyleText = rtl::Trim(Parts.back());
  Parts.pop_back();
  int Size = 0;
  if (!rtl::TryStrToInt(rtl::Trim(Parts.back()), Size) || Size <= 0) return false;
  Parts.pop_back();
  String Name = Parts.front();
  for (std::size_t I = 1; I < Parts.size(); ++I) Name += u"," + Parts[I];
  Name = rtl::Trim(Name);
  if (Name.empty()) return false;
  gfx::TFontStyles Style;
  for (char16_t Ch : StyleText) {
    switch (Ch) {
      case u'B':
      case u'b':
        Style.Include(gfx::fsBold);
        break;
      case u'I':
      case u'i':
        Style.Include(gfx::fsItalic);
        break;
      case u'U':
      case u'u':
        Style.Include(gfx::fsUnderline);
        break;
      case u'S':
      case u's':
        Style.Include(gfx::fsStrikeOut);
        break;
      default:
        // One unknown letter rejects the whole text. An empty style field skips the loop and gives
        // a font with no styles.
        return false;
    }
  }
  // Font is first touched here, after the last check, which is what lets a false answer leave it
  // unchanged.
  Font->SetName(Name);
  Font->SetSize(Size);
  Font->SetStyle(Style);
  return true;
}

// --- TPrintDialog.

bool TPrintDialog::Execute() {
  win::TDialogRequest Request;
  Request.Kind = u"PrintDialog";
  Request.Text = rtl::IntToStr(FFromPage) + u"-" + rtl::IntToStr(FToPage);
  Request.Caption = rtl::IntToStr(FMinPage) + u"-" + rtl::IntToStr(FMaxPage);
  Request.Flags = static_cast<UINT>(FCopies);
  DoShow();
  const std::optional<win::TDialogAnswer> Answer = win::AskDialog(Request);
  const bool Result = Accepted(Answer);
  if (Result && !Answer->FileName.empty()) {
    const std::vector<String> Parts = SplitCommas(Answer->FileName);
    // The numbers are read into locals, so text that fails on its third field has not already
    // changed the copies.
    int Copies = 0;
    int From = 0;
    int To = 0;
    if (Parts.size() != 3 || !rtl::TryStrToInt(rtl::Trim(Parts[0]), Copies) ||
        !rtl::TryStrToInt(rtl::Trim(Parts[1]), From) || !rtl::TryStrToInt(rtl::Trim(Parts[2]), To)) {
      // DoClose has to run before the throw, or this path would leave the DoShow above without its
      // counterpart.
      DoClose();
      throw rtl::EConvertError(u"'" + Answer->FileName + u"' is not a valid print choice");
    }
    FCopies = Copies;
    // "2,0,0" sets two copies and leaves both the pages and FPrintRange alone; "1,3,5" sets pages
    // 3 to 5 and switches to prPageNums.
    if (From != 0 || To != 0) {
      FFromPage = From;
      FToPage = To;
      FPrintRange = prPageNums;
    }
  }
  DoClose();
  return Result;
}

// --- TFontDialog.

TFontDialog::TFontDialog(rtl::TComponent* AOwner) : TCommonDialog(AOwner), FFont(rtl::MakeOwned<gfx::TFont>()) {}

// Releases the font before the base class tears itself down; SetFont and Execute both need FFont,
// so neither may follow.
void TFontDialog::Destroy() {
  FFont.reset();
  TCommonDialog::Destroy();
}

bool TFontDialog::Execute() {
  win::TDialogRequest Request;
  Request.Kind = u"FontDialog";
  Request.FileName = FontToDialogText(FFont.get());
  DoShow();
  const std::optional<win::TDialogAnswer> Answer = win::AskDialog(Request);
  const bool Result = Accepted(Answer);
  if (Result && !Answer->FileName.empty()) {
    // Read into a copy, so a bad answer leaves the font as it was.
    rtl::Owned<gfx::TFont> Chosen = rtl::MakeOwned<gfx::TFont>();
    // Starting from the current font keeps whatever the answer's text has no field for, since only
    // name, size and style are set from it.
    Chosen->Assign(FFont.get());
    if (!DialogTextToFont(Answer->FileName, Chosen.get())) {
      DoClose();
      throw rtl::EConvertError(u"'" + Answer->FileName + u"' is not a valid font");
    }
    FFont->Assign(Chosen.get());
  }
  DoClose();
  return Result;
}

}  // namespace ui
