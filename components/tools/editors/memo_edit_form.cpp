// TMemoEditWinVd: the shared memo editor, its children, its events, the memo-edit hook
// and the unit that installs them.

#include "components/tools/editors/memo_edit_form.h"

#include <utility>

#include "components/base/language_consts.h"
#include "platform/gfx/bitmap.h"
#include "platform/gfx/canvas.h"
#include "platform/rtl/class_registry.h"
#include "platform/rtl/interfaces.h"
#include "platform/rtl/scope.h"

namespace vd {

// Edits multi-line text in one shared form, either as a modal dialog or as a drop-down. The text
// travels as item 0 of a TDynVarsVd collection: the init handler copies it into the memo and the
// return handler writes the memo back. MemoEditHook wraps that exchange for callers that hold only
// a string. The hook pointer is filled by InitializeMemoEditFormsVd and is null before that and
// after finalization.
TEditMemoHookVd EditMemoHookVd = nullptr;

namespace {

// Destroy clears this when the shared form goes, so a later GlobalRef makes a new form.
TMemoEditWinVd* g_memoEditWin = nullptr;
bool g_memoEditFormsStarted = false;
// Set only when this unit did the registering, so finalization leaves a class registered by others
// in place.
bool g_memoEditWinRegistered = false;

constexpr int kMemoGlyphSize = 16;

// Our own two glyphs: a check mark and a cross, on the bottom-left pixel's colour, which
// the button draws clear.
void MemoDrawGlyph(gfx::TBitmap* Glyph, bool Check) {
  Glyph->SetSize(kMemoGlyphSize, kMemoGlyphSize);
  gfx::TCanvas* canvas = Glyph->Canvas();
  // No stroke below reaches the bottom-left pixel (0, 15), so it keeps this fill colour and the
  // button can take it as the clear one.
  canvas->Brush()->SetColor(gfx::clOlive);
  canvas->FillRect(gfx::TRect{0, 0, kMemoGlyphSize, kMemoGlyphSize});
  canvas->Pen()->SetWidth(1);
  if (Check) {
    canvas->Pen()->SetColor(gfx::clGreen);
    // Three passes, each a pixel lower, thicken the tick: its corner falls at (6, 10), (6, 11) and
    // (6, 12).
    for (int dy = 0; dy < 3; ++dy) {
      canvas->MoveTo(3, 7 + dy);
      canvas->LineTo(6, 10 + dy);
      canvas->LineTo(13, 3 + dy);
    }
    return;
  }
  canvas->Pen()->SetColor(gfx::clMaroon);
  // Each diagonal is drawn twice, a pixel apart: one runs from (4, 4) to (12, 12), then from (5,
  // 4) to (13, 12).
  for (int dx = 0; dx < 2; ++dx) {
    canvas->MoveTo(4 + dx, 4);
    canvas->LineTo(12 + dx, 12);
    canvas->MoveTo(11 + dx, 4);
    canvas->LineTo(3 + dx, 12);
  }
}

bool MemoEditHook(rtl::String& Text, const gfx::TRect& ScreenRect, bool ReadOnly) {
  (void)ScreenRect;
  TMemoEditWinVd* form = TMemoEditWinVd::GlobalRef();
  IDynParamsInteractableVd* interact = nullptr;
  if (!rtl::Supports(form, interact)) return false;
  // Declared before the scope guard, so it is destroyed after it: the form drops its pointer
  // first, then the collection is freed.
  rtl::Owned<TDynVarsVd> vars(rtl::Create<TDynVarsVd>(nullptr));
  vars->CreateDynVar(u"", rtl::Variant(Text));
  interact->SetDynParams(vars.get());
  // The shared form outlives the collection; it must not keep pointing at it.
  rtl::ScopeExit forget([interact] { interact->SetDynParams(nullptr); });
  // Set on every call because the form is shared and would otherwise keep the previous caller's
  // mode; the init handler passes it on to the memo and OK button.
  form->SetReadOnly(ReadOnly);
  if (form->ShowModal() != ui::mrOk) return false;
  // Reached only after mrOk, so a cancelled edit leaves the caller's string as it was. The item is
  // read before the guard detaches the collection.
  Text = static_cast<TDynVarsVd*>(interact->GetDynParams())->GetItem(0)->AsString();
  return true;
}

}  // namespace

// --- Making and freeing.

TCustomDropDownFormVd* TMemoEditWinVd::TClassOps::GetGlobalRef() const { return TMemoEditWinVd::GlobalRef(); }

TMemoEditWinVd* TMemoEditWinVd::GlobalRef() {
  if (g_memoEditWin == nullptr) g_memoEditWin = rtl::Create<TMemoEditWinVd>(ui::Application());
  return g_memoEditWin;
}

void TMemoEditWinVd::Construct() {
  TCustomDropDownFormVd::Construct();
  CreateChildren();
}

void TMemoEditWinVd::Destroy() {
  // Other instances of the class can exist, and destroying one must not drop the shared form.
  if (g_memoEditWin == this) g_memoEditWin = nullptr;
  TCustomDropDownFormVd::Destroy();
}

void TMemoEditWinVd::CreateChildren() {
  // The compiled-in resource, written out.
  SetClientWidth(447);
  SetClientHeight(324);
  SetColor(gfx::clBtnFace);
  SetParentFont(true);
  SetBorderIcons({});
  SetDropDownMode(true);

  Panel1 = rtl::Create<ui::TPanel>(this);
  Panel1->SetName(u"Panel1");
  Panel1->SetParent(this);
  Panel1->SetWidth(80);
  Panel1->SetAlign(ui::alRight);
  Panel1->SetBevelOuter(ui::bvNone);
  Panel1->SetCaption(u"");

  // The order sets the position: OK sits at 15 and Cancel at 40, which leaves 3 pixels between
  // buttons 22 high.
  const std::pair<ui::TSpeedButton**, bool> buttons[] = {{&sbOk, true}, {&sbCancel, false}};
  int top = 15;
  for (const auto& [field, check] : buttons) {
    ui::TSpeedButton* button = rtl::Create<ui::TSpeedButton>(this);
    *field = button;
    button->SetName(check ? u"sbOk" : u"sbCancel");
    button->SetParent(Panel1);
    button->SetBounds(6, top, 68, 22);
    MemoDrawGlyph(button->Glyph(), check);
    top += 25;
  }
  sbOk->SetOnClick(rtl::TNotifyEvent(this, &TMemoEditWinVd::sbOkClick));
  sbCancel->SetOnClick(rtl::TNotifyEvent(this, &TMemoEditWinVd::sbCancelClick));

  Bevel1 = rtl::Create<ui::TBevel>(this);
  Bevel1->SetName(u"Bevel1");
  Bevel1->SetParent(this);
  Bevel1->SetWidth(2);
  Bevel1->SetAlign(ui::alRight);
  Bevel1->SetShape(ui::bsLeftLine);

  Memo1 = rtl::Create<ui::TMemo>(this);
  Memo1->SetName(u"Memo1");
  Memo1->SetParent(this);
  Memo1->SetAlign(ui::alClient);
  Memo1->SetBorderStyle(ui::bsNone);
  Memo1->SetScrollBars(ui::ssVertical);

  // These handlers use the child controls, so they are attached after all of them are made.
  SetOnCreate(rtl::TNotifyEvent(this, &TMemoEditWinVd::CustomDropDownFormVdCreate));
  SetOnInitForm(TInitDropDownFormEventVd(this, &TMemoEditWinVd::CustomDropDownFormVdInitForm));
  SetOnReturnParams(TPutBackFormParamsEventVd(this, &TMemoEditWinVd::CustomDropDownFormVdReturnParams));
}

// --- Events.

void TMemoEditWinVd::CustomDropDownFormVdCreate(rtl::TObject* Sender) {
  (void)Sender;
  sbOk->SetCaption(VoDidLanguageConsts()->OKButtonVd());
  sbCancel->SetCaption(VoDidLanguageConsts()->CancelButtonVd());
  SetCaption(VoDidLanguageConsts()->MemoEditWin_Caption());
}

void TMemoEditWinVd::CustomDropDownFormVdInitForm(TCustomDropDownFormVd* Sender, TDynVarsVd* DynParams) {
  (void)Sender;
  // Without a variable the memo keeps the text it already has.
  if (DynParams != nullptr && DynParams->Count() > 0) Memo1->Lines()->SetText(DynParams->GetItem(0)->AsString());
  // A read-only opening leaves Cancel as the only button that works.
  sbOk->SetEnabled(!ReadOnly());
  Memo1->SetReadOnly(ReadOnly());
}

void TMemoEditWinVd::CustomDropDownFormVdReturnParams(TCustomDropDownFormVd* Sender, TDynVarsVd* DynParams) {
  (void)Sender;
  // The same item the init handler read; the hook takes the edited text from here.
  DynParams->GetItem(0)->SetAsString(Memo1->Text());
}

void TMemoEditWinVd::sbOkClick(rtl::TObject* Sender) {
  (void)Sender;
  CloseWith(ui::mrOk);
}

void TMemoEditWinVd::sbCancelClick(rtl::TObject* Sender) {
  (void)Sender;
  CloseWith(ui::mrCancel);
}

// The result is set before Close so that the closing code can see it. Outside drop-down mode,
// setting it is enough to end the ShowModal loop.
void TMemoEditWinVd::CloseWith(ui::TModalResult Result) {
  SetModalResult(Result);
  if (DropDownMode()) Close();
}

// --- The unit.

void InitializeMemoEditFormsVd() {
  if (std::exchange(g_memoEditFormsStarted, true)) return;
  if (rtl::GetClass(TMemoEditWinVd::StaticClass()->ClassName()) == nullptr) {
    rtl::RegisterClass(TMemoEditWinVd::StaticClass());
    g_memoEditWinRegistered = true;
  }
  EditMemoHookVd = &MemoEditHook;
}

void FinalizeMemoEditFormsVd() {
  // Does nothing unless a start came before; clearing the flag lets the unit be started again.
  if (!std::exchange(g_memoEditFormsStarted, false)) return;
  EditMemoHookVd = nullptr;
  if (std::exchange(g_memoEditWinRegistered, false)) rtl::UnRegisterClass(TMemoEditWinVd::StaticClass());
}

}  // namespace vd
