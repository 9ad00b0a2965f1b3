#pragma once
// The print and font dialogs. Execute asks the window system (win::AskDialog) with Kind
// "PrintDialog" or "FontDialog": the headless back end answers from the test's script; a
// back end with dialogs of its own shows them. An answer with Result 0 or IDCANCEL, or
// no answer at all, is a cancelled dialog: Execute answers false and nothing changes.
//
// The print dialog tells the back end the page range in Text as "From-To" (Min-Max
// bounds in Caption as "Min-Max") and the copies in Flags; an accepting answer may carry
// "Copies,From,To" in FileName to change them (empty keeps them; pages 0-0 keep the
// range); one that does not read so raises EConvertError and changes nothing.
//
// The font dialog tells the back end the font in FileName as "Name,Size,Style", Style
// being letters for the font's styles: B bold, I italic, U underline, S strike-out
// ("Arial,10,BI"; "Courier New,8," for none). An accepting answer carries the chosen
// font the same way (empty FileName: the font is kept); an answer that does not read as
// a font raises EConvertError and leaves the font as it was.

#include "platform/gfx/font.h"
#include "platform/ui/file_dialogs.h"

namespace ui {

enum TPrintRange { prAllPages, prSelection, prPageNums };

class TPrintDialog : public TCommonDialog {
  RTL_CLASS(TPrintDialog, TCommonDialog)
 public:
  explicit TPrintDialog(rtl::TComponent* AOwner) : TCommonDialog(AOwner) {}
  bool Execute() override;

  int Copies() const { return FCopies; }
  void SetCopies(int Value) { FCopies = Value; }
  int FromPage() const { return FFromPage; }
  void SetFromPage(int Value) { FFromPage = Value; }
  int ToPage() const { return FToPage; }
  void SetToPage(int Value) { FToPage = Value; }
  int MinPage() const { return FMinPage; }
  void SetMinPage(int Value) { FMinPage = Value; }
  int MaxPage() const { return FMaxPage; }
  void SetMaxPage(int Value) { FMaxPage = Value; }
  // prPageNums once an answer chose pages.
  TPrintRange PrintRange() const { return FPrintRange; }
  void SetPrintRange(TPrintRange Value) { FPrintRange = Value; }

 private:
  int FCopies = 0;
  int FFromPage = 0;
  int FToPage = 0;
  int FMinPage = 0;
  int FMaxPage = 0;
  TPrintRange FPrintRange = prAllPages;
};

class TFontDialog : public TCommonDialog {
  RTL_CLASS(TFontDialog, TCommonDialog)
 public:
  explicit TFontDialog(rtl::TComponent* AOwner);
  void Destroy() override;
  bool Execute() override;

  gfx::TFont* Font() const { return FFont.get(); }
  void SetFont(gfx::TFont* Value) { FFont->Assign(Value); }

 private:
  rtl::Owned<gfx::TFont> FFont;
};

// The font's "Name,Size,Style" text, and back: the latter answers false (Font
// untouched) when Text does not read as a font.
String FontToDialogText(const gfx::TFont* Font);
bool DialogTextToFont(const String& Text, gfx::TFont* Font);

}  // namespace ui
