// TRichEditWinVd: the shared rich-text editor, its children as its layout gives them, the
// text exchange in RTF, the tool bar's and the ruler's handlers, files, printing and
// dropped files, and the unit that registers the class.

#include "components/tools/editors/rich_edit_form.h"

#include <cmath>
#include <utility>

#include "platform/gfx/bitmap.h"
#include "platform/gfx/canvas.h"
#include "platform/gfx/font.h"
#include "platform/gfx/text.h"
#include "platform/rtl/class_registry.h"
#include "platform/rtl/files.h"
#include "platform/rtl/format.h"
#include "platform/rtl/numbers.h"
#include "platform/rtl/scope.h"
#include "platform/rtl/streams.h"
#include "platform/rtl/strings.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/screen.h"
#include "platform/win/input.h"
#include "platform/win/keys.h"
#include "platform/win/messages.h"
#include "platform/win/paint.h"

namespace vd {

namespace {

// The one shared editor. GlobalRef fills it on the first call and Destroy clears it, so a call
// after the form is freed makes a new form instead of returning a dead pointer.
TRichEditWinVd* g_richEditWin = nullptr;
// Makes start-up and shut-down of the unit run once each, however often they are called.
bool g_richEditFormsStarted = false;
// Set only when this unit did the registering, so shut-down leaves a class of the same name
// registered elsewhere alone.
bool g_richEditWinRegistered = false;

// The strip, the image list and the drawing loop all count in these sizes. The tool bar uses image
// numbers up to 15, so the count must stay above the highest of them.
constexpr int kRichGlyphSize = 16;
constexpr int kRichGlyphCount = 16;
// The indent handles are drawn, not written: a fixed size for each.
constexpr int kRichHandleWidth = 9;
// Also spaces the two rows of handles: the lower ones start at 2 + 8 = 10, right under the
// first-line handle.
constexpr int kRichHandleHeight = 8;
// Points shown at 4/3 pixels each.
constexpr double kRichPixelsPerPoint = 4.0 / 3.0;

// A ruler handle: its caption stays, but it paints a small filled triangle, pointing down
// from the top for the first-line indent and up for the others.
class TRichRulerHandleVd : public ui::TLabel {
  RTL_CLASS(TRichRulerHandleVd, ui::TLabel)
 public:
  explicit TRichRulerHandleVd(rtl::TComponent* AOwner) : ui::TLabel(AOwner) {}
  bool PointsDown = false;

 protected:
  // Does not call the label's own painting, which is why the caption never shows.
  void Paint() override {
    gfx::TCanvas* canvas = Canvas();
    canvas->Brush()->SetStyle(gfx::bsSolid);
    canvas->Brush()->SetColor(gfx::clWindowText);
    canvas->Pen()->SetColor(gfx::clWindowText);
    // The last pixel inside the control, not its size. A handle of 9 by 8 gives w = 8 and h = 7,
    // so the downward triangle is (0,0), (8,0), (4,7) and the upward one (4,0), (8,7), (0,7).
    const int w = Width() - 1;
    const int h = Height() - 1;
    std::vector<gfx::TPoint> points;
    if (PointsDown)
      points = {{0, 0}, {w, 0}, {w / 2, h}};
    else
      points = {{w / 2, 0}, {w, h}, {0, h}};
    canvas->Polygon(points);
  }
};

// Our own tool bar glyphs: a framed square with a mark of its own for each image.
void RichDrawToolbarImages(gfx::TImageList* Images) {
  // All the glyphs are drawn side by side into one wide bitmap, which the image list then cuts
  // into images of its own width.
  rtl::Owned<gfx::TBitmap> strip(rtl::Create<gfx::TBitmap>());
  strip->SetSize(kRichGlyphSize * kRichGlyphCount, kRichGlyphSize);
  gfx::TCanvas* canvas = strip->Canvas();
  // Olive is the mask colour passed to AddMasked below, so it must not be used inside a glyph or
  // that part would turn transparent.
  canvas->Brush()->SetColor(gfx::clOlive);
  canvas->FillRect(gfx::TRect{0, 0, kRichGlyphSize * kRichGlyphCount, kRichGlyphSize});
  for (int i = 0; i < kRichGlyphCount; ++i) {
    const int x = i * kRichGlyphSize;
    canvas->Brush()->SetColor(gfx::clWhite);
    canvas->FillRect(gfx::TRect{x + 2, 2, x + 14, 14});
    canvas->Brush()->SetColor(gfx::clNavy);
    canvas->FrameRect(gfx::TRect{x + 2, 2, x + 14, 14});
    // The remainder of i by 4 moves the mark down and the quotient widens it, so no two images
    // look alike. Image 6 gets a mark from x + 4 to x + 8 and from 8 to 10; image 15 reaches x +
    // 12 and 12, still inside the frame.
    canvas->FillRect(gfx::TRect{x + 4, 4 + (i % 4) * 2, x + 6 + (i / 4) * 2, 6 + (i % 4) * 2});
  }
  Images->AddMasked(strip.get(), gfx::clOlive);
}

}  // namespace

// --- Text exchange.

bool IsRichTextVd(const rtl::String& S) { return S.starts_with(u"{\\rtf") || S.starts_with(u"{\\urtf"); }

void LoadRichTextVd(ui::TCustomRichEdit* Edit, const rtl::String& S) {
  if (!IsRichTextVd(S)) {
    // An empty string is not rich text either, so it takes this way and clears the edit.
    Edit->SetText(S);
    return;
  }
  rtl::TStringStream stream(S);
  Edit->Lines()->LoadFromStream(&stream);
}

rtl::String SaveRichTextVd(ui::TCustomRichEdit* Edit) {
  rtl::TStringStream stream;
  Edit->Lines()->SaveToStream(&stream);
  return stream.DataString();
}

rtl::String RichEditSaveFileNameVd(const rtl::String& FileName) {
  // A name shorter than four characters is compared whole and cannot match. "a.RTF" stays as it
  // is, "notes.txt" becomes "notes.txt.rtf" and an empty name becomes ".rtf".
  const rtl::String tail = FileName.size() >= 4 ? FileName.substr(FileName.size() - 4) : FileName;
  return rtl::AnsiUpperCase(tail) == u".RTF" ? FileName : FileName + u".rtf";
}

// --- Making and freeing.

TCustomDropDownFormVd* TRichEditWinVd::TClassOps::GetGlobalRef() const { return TRichEditWinVd::GlobalRef(); }

TRichEditWinVd* TRichEditWinVd::GlobalRef() {
  // Nothing locks the pointer between the test and the assignment, so calls must come from one
  // thread.
  if (g_richEditWin == nullptr) g_richEditWin = rtl::Create<TRichEditWinVd>(ui::Application());
  return g_richEditWin;
}

void TRichEditWinVd::Construct() {
  // The base comes first: CreateChildren sets the form's caption, size and events and makes the
  // form the owner of the controls.
  TCustomDropDownFormVd::Construct();
  CreateChildren();
}

void TRichEditWinVd::Destroy() {
  // Another instance may be freed while the shared one lives on, so the pointer is cleared only
  // when it is this form.
  if (g_richEditWin == this) g_richEditWin = nullptr;
  // The menu was created without an owner, so this field is what frees it. Its items belong to the
  // menu and go with it, EditCutItem and EditCopyItem included.
  FMainMenu.reset();
  TCustomDropDownFormVd::Destroy();
}

void TRichEditWinVd::CreateChildren() {
  // The form's layout, written out.
  SetCaption(u"Rich Editor");
  SetClientWidth(771);
  SetClientHeight(408);
  SetBorderIcons({});
  SetPosition(ui::poScreenCenter);
  // CloseWith asks for this mode to decide whether it must close the form itself.
  SetDropDownMode(true);
  SetFormElements({ddfeLeftGripVd, ddfeRightGripVd});

  // Must exist before CreateToolBar, which hands the list to the tool bar.
  ToolbarImages = rtl::Create<gfx::TImageList>(this, kRichGlyphSize, kRichGlyphSize);
  ToolbarImages->SetName(u"ToolbarImages");
  RichDrawToolbarImages(ToolbarImages);

  // Comes before the ruler, because CreateRuler reads the tool bar's top and height to place
  // itself below.
  CreateToolBar();
  CreateRuler();

  // Makes a panel, stores it in the given field and also returns it, so that a call can go on
  // setting properties.
  const auto panel = [this](ui::TPanel** Field, const char16_t* Name, ui::TWinControl* Parent) {
    auto* p = rtl::Create<ui::TPanel>(this);
    p->SetName(Name);
    p->SetParent(Parent);
    // Cleared after naming, since a control may take its new name as its caption and the panel
    // would then show it.
    p->SetCaption(u"");
    *Field = p;
    return p;
  };
  panel(&Panel1, u"Panel1", this)->SetHeight(41);
  Panel1->SetAlign(ui::alBottom);
  panel(&Panel2, u"Panel2", Panel1)->SetWidth(185);
  Panel2->SetAlign(ui::alRight);
  Panel2->SetBevelOuter(ui::bvNone);
  const struct {
    ui::TButton** Field;
    const char16_t* Name;
    const char16_t* Caption;
    int Left;
    ui::TModalResult Result;
    void (TRichEditWinVd::*Click)(rtl::TObject*);
  } buttons[] = {{&OKButton, u"OKButton", u"&OK", 8, ui::mrOk, &TRichEditWinVd::OKButtonClick},
                 {&CancelButton, u"CancelButton", u"Cancel", 96, ui::mrCancel, &TRichEditWinVd::CancelButtonClick}};
  for (const auto& b : buttons) {
    auto* button = rtl::Create<ui::TButton>(this);
    button->SetName(b.Name);
    button->SetParent(Panel2);
    button->SetBounds(b.Left, 8, 80, 25);
    button->SetCaption(b.Caption);
    button->SetModalResult(b.Result);
    // The click handler is needed besides the modal result, because a form that is not shown
    // modally does not close when a result is set.
    button->SetOnClick(rtl::TNotifyEvent(this, b.Click));
    *b.Field = button;
  }
  OKButton->SetDefault(true);
  CancelButton->SetCancel(true);

  StatusBar = rtl::Create<ui::TStatusBar>(this);
  StatusBar->SetName(u"StatusBar");
  StatusBar->SetParent(this);
  // The first panel takes the caret position from UpdateCursorPos and the second the "Modified"
  // mark, so their order matters.
  const int widths[] = {20, 120, 60, 50};
  for (int width : widths) {
    ui::TStatusPanel* panel = StatusBar->Panels()->Add();
    panel->SetWidth(width);
    // The width picks out the third panel here; changing 60 in the list above without changing it
    // here loses the centring.
    if (width == 60) panel->SetAlignment(rtl::taCenter);
  }

  Editor = rtl::Create<ui::TRichEdit>(this);
  Editor->SetName(u"Editor");
  Editor->SetParent(this);
  Editor->SetAlign(ui::alClient);
  Editor->Font()->SetName(u"Courier New");
  Editor->Font()->SetSize(8);
  Editor->Font()->SetCharset(gfx::RUSSIAN_CHARSET);
  // Keeps the selection visible while the focus is in the font boxes, so the user sees what a
  // choice there will change.
  Editor->SetHideSelection(false);
  Editor->SetScrollBars(ui::ssVertical);
  // Tab goes into the text instead of moving the focus to the next control.
  Editor->SetWantTabs(true);
  Editor->SetOnChange(rtl::TNotifyEvent(this, &TRichEditWinVd::RichEditChange));
  Editor->SetOnKeyDown(ui::TKeyEvent(this, &TRichEditWinVd::EditorKeyDown));
  Editor->SetOnSelectionChange(rtl::TNotifyEvent(this, &TRichEditWinVd::SelectionChange));
  SetActiveControl(Editor);

  OpenDialog = rtl::Create<ui::TOpenDialog>(this);
  OpenDialog->SetName(u"OpenDialog");
  SaveDialog = rtl::Create<ui::TSaveDialog>(this);
  SaveDialog->SetName(u"SaveDialog");
  // The cast gives both entries the same type, without which the list could not be deduced.
  for (ui::TOpenDialog* dialog : {OpenDialog, static_cast<ui::TOpenDialog*>(SaveDialog)})
    dialog->SetFilter(u"Rich Text Files (*.RTF)|*.RTF|Text Files (*.TXT)|*.TXT");
  PrintDialog = rtl::Create<ui::TPrintDialog>(this);
  PrintDialog->SetName(u"PrintDialog");
  FontDialog1 = rtl::Create<ui::TFontDialog>(this);
  FontDialog1->SetName(u"FontDialog1");
  // Has to run before the first UpdateCursorPos, which enables and disables the menu's Cut and
  // Copy items.
  CreateMenu();

  // The form's events are hooked up once the controls they work on exist.
  SetOnCreate(rtl::TNotifyEvent(this, &TRichEditWinVd::FormCreate));
  SetOnPaint(rtl::TNotifyEvent(this, &TRichEditWinVd::FormPaint));
  SetOnResize(rtl::TNotifyEvent(this, &TRichEditWinVd::FormResize));
  SetOnShow(rtl::TNotifyEvent(this, &TRichEditWinVd::FormShow));
  // This pair carries the text when the form works through its init and return events;
  // SetDynParams and GetDynParams do the same for a caller that sets and reads the variables
  // directly.
  SetOnInitForm(TInitDropDownFormEventVd(this, &TRichEditWinVd::CustomDropDownFormVdInitForm));
  SetOnReturnParams(TPutBackFormParamsEventVd(this, &TRichEditWinVd::CustomDropDownFormVdReturnParams));
}

void TRichEditWinVd::CreateToolBar() {
  StandardToolBar = rtl::Create<ui::TToolBar>(this);
  StandardToolBar->SetName(u"StandardToolBar");
  StandardToolBar->SetParent(this);
  StandardToolBar->SetAlign(ui::alTop);
  StandardToolBar->SetAutoSize(true);
  StandardToolBar->SetBorderWidth(2);
  StandardToolBar->SetIndent(4);
  StandardToolBar->SetImages(ToolbarImages);
  StandardToolBar->SetShowHint(true);

  using THandler = void (TRichEditWinVd::*)(rtl::TObject*);
  // Name, Hint, Handler and Field may each be null, which is how a separator is made with the same
  // code. An image of -1 means none.
  const auto button = [this](ui::TToolButton** Field, const char16_t* Name, const char16_t* Hint, int Image,
                             THandler Handler, ui::TToolButtonStyle Style) {
    auto* b = rtl::Create<ui::TToolButton>(this);
    if (Name != nullptr) b->SetName(Name);
    b->SetParent(StandardToolBar);
    b->SetStyle(Style);
    if (Hint != nullptr) b->SetHint(Hint);
    b->SetImageIndex(Image);
    if (Handler != nullptr) b->SetOnClick(rtl::TNotifyEvent(this, Handler));
    if (Field != nullptr) *Field = b;
    return b;
  };
  const auto separator = [&] { button(nullptr, nullptr, nullptr, -1, nullptr, ui::tbsSeparator); };

  button(&OpenButton, u"OpenButton", u"Open an existing file", 1, &TRichEditWinVd::FileOpen, ui::tbsButton);
  button(&SaveButton, u"SaveButton", u"Save current file", 2, &TRichEditWinVd::FileSave, ui::tbsButton);
  button(&PrintButton, u"PrintButton", u"Print current file", 3, &TRichEditWinVd::FilePrint, ui::tbsButton);
  separator();
  button(&CutButton, u"CutButton", u"Delete selected item", 5, &TRichEditWinVd::EditCut, ui::tbsButton);
  button(&CopyButton, u"CopyButton", u"Copy selected item to clipboard", 6, &TRichEditWinVd::EditCopy,
         ui::tbsButton);
  button(&PasteButton, u"PasteButton", u"Paste contents of clipboard", 7, &TRichEditWinVd::EditPaste,
         ui::tbsButton);
  // The image number is an index into the drawn strip, not the button's place: Undo stands after
  // Paste but uses image 4.
  button(&UndoButton, u"UndoButton", u"Undo the last action", 4, &TRichEditWinVd::EditUndo, ui::tbsButton);
  separator();

  FontName = rtl::Create<ui::TComboBox>(this);
  FontName->SetName(u"FontName");
  FontName->SetParent(StandardToolBar);
  FontName->SetWidth(173);
  // The part before the bar is the short pop-up hint, the part after it the long one.
  FontName->SetHint(u"Font Name|Select font name");
  FontName->SetDropDownCount(10);
  FontName->SetOnChange(rtl::TNotifyEvent(this, &TRichEditWinVd::FontNameChange));
  FontSize = rtl::Create<ui::TComboBox>(this);
  FontSize->SetName(u"FontSize");
  FontSize->SetParent(StandardToolBar);
  FontSize->SetWidth(55);
  FontSize->SetDropDownCount(16);
  // Every entry must be a whole number, because FontSizeChange converts the box's text with
  // StrToInt.
  for (const char16_t* size : {u"8", u"9", u"10", u"11", u"12", u"14", u"16", u"18", u"20", u"22", u"24", u"26",
                               u"28", u"36", u"48", u"72"})
    FontSize->Items()->Add(size);
  FontSize->SetOnChange(rtl::TNotifyEvent(this, &TRichEditWinVd::FontSizeChange));
  separator();

  // Check buttons change their Down state before the click event, and the handlers read Down as
  // the state the user wants.
  button(&BoldButton, u"BoldButton", u"Bold", 8, &TRichEditWinVd::BoldButtonClick, ui::tbsCheck);
  button(&ItalicButton, u"ItalicButton", u"Italic", 9, &TRichEditWinVd::ItalicButtonClick, ui::tbsCheck);
  button(&UnderlineButton, u"UnderlineButton", u"Underline", 10, &TRichEditWinVd::UnderlineButtonClick,
         ui::tbsCheck);
  separator();
  // The tag is the alignment's numeric value, which AlignButtonClick casts back. Right is 1 and
  // centre is 2, so the tags run 0, 2, 1 in the order the buttons are shown.
  const struct {
    ui::TToolButton** Field;
    const char16_t* Name;
    const char16_t* Hint;
    int Tag;
    int Image;
  } aligns[] = {{&LeftAlign, u"LeftAlign", u"Align Left", 0, 11},
                {&CenterAlign, u"CenterAlign", u"Center", 2, 12},
                {&RightAlign, u"RightAlign", u"Align Right", 1, 13}};
  for (const auto& a : aligns) {
    ui::TToolButton* b = button(a.Field, a.Name, a.Hint, a.Image, &TRichEditWinVd::AlignButtonClick, ui::tbsCheck);
    // Pressing one of a run of grouped check buttons releases the others; SelectionChange relies
    // on this and only ever presses one.
    b->SetGrouped(true);
    b->SetTag(a.Tag);
  }
  separator();
  button(&BulletsButton, u"BulletsButton", u"Bullets|Enter bullet mode", 14, &TRichEditWinVd::BulletsButtonClick,
         ui::tbsCheck);

  // The old size editor stays in the layout, hidden.
  FontSizeOld = rtl::Create<ui::TEdit>(this);
  FontSizeOld->SetName(u"FontSizeOld");
  FontSizeOld->SetVisible(false);
  FontSizeOld->SetParent(StandardToolBar);
  separator();
  button(&tbSelectFont, u"tbSelectFont", nullptr, 15, &TRichEditWinVd::SelectFont, ui::tbsButton);
}

void TRichEditWinVd::CreateRuler() {
  Ruler = rtl::Create<ui::TPanel>(this);
  Ruler->SetName(u"Ruler");
  Ruler->SetParent(this);
  Ruler->SetAlign(ui::alTop);
  // Controls aligned to the top are stacked by their top position, so this puts the ruler under
  // the tool bar rather than above it.
  Ruler->SetTop(StandardToolBar->Top() + StandardToolBar->Height());
  Ruler->SetHeight(26);
  Ruler->SetBevelOuter(ui::bvNone);
  // The caption serves as the scale: FormCreate fills it with tab stops and bars, which have to
  // start at the left edge.
  Ruler->SetAlignment(rtl::taLeftJustify);
  Ruler->Font()->SetName(u"Arial");
  Ruler->Font()->SetSize(8);
  Ruler->SetOnResize(rtl::TNotifyEvent(this, &TRichEditWinVd::RulerResize));

  // The lines first: the handles lie over them and take the mouse.
  RulerLine = rtl::Create<ui::TBevel>(this);
  RulerLine->SetName(u"RulerLine");
  RulerLine->SetParent(Ruler);
  // A margin of 4 pixels on both sides: a client width of 400 gives a line of 392. RulerResize
  // keeps the same margin later.
  RulerLine->SetBounds(4, 12, Ruler->ClientWidth() - 8, 9);
  RulerLine->SetShape(ui::bsTopLine);
  Bevel1 = rtl::Create<ui::TBevel>(this);
  Bevel1->SetName(u"Bevel1");
  Bevel1->SetParent(Ruler);
  Bevel1->SetBounds(0, 0, Ruler->ClientWidth(), 2);
  Bevel1->SetAlign(ui::alTop);
  Bevel1->SetShape(ui::bsTopLine);

  // The handles differ in caption, height on the ruler, direction and in what releasing the mouse
  // does; the rest is set alike in the loop.
  const struct {
    ui::TLabel** Field;
    const char16_t* Name;
    const char16_t* Caption;
    int Top;
    bool Down;
    ui::TMouseEvent MouseUp;
  } handles[] = {
      {&FirstInd, u"FirstInd", u"к", 2, true, ui::TMouseEvent(this, &TRichEditWinVd::FirstIndMouseUp)},
      {&LeftInd, u"LeftInd", u"й", 2 + kRichHandleHeight, false,
       ui::TMouseEvent(this, &TRichEditWinVd::LeftIndMouseUp)},
      {&RightInd, u"RightInd", u"с", 2 + kRichHandleHeight, false,
       ui::TMouseEvent(this, &TRichEditWinVd::RightIndMouseUp)},
  };
  for (const auto& h : handles) {
    auto* label = rtl::Create<TRichRulerHandleVd>(this);
    label->SetName(h.Name);
    label->SetParent(Ruler);
    // Without this the label would size itself to its caption instead of keeping the fixed handle
    // size.
    label->SetAutoSize(false);
    label->SetCaption(h.Caption);
    label->Font()->SetName(u"Wingdings");
    // A left of 2 is where an indent of zero stands on the ruler, the same offset SelectionChange
    // adds.
    label->SetBounds(2, h.Top, kRichHandleWidth, kRichHandleHeight);
    label->PointsDown = h.Down;
    // Dragging is the same for all three handles. Only the release differs, as each handle writes
    // its own indent.
    label->SetOnMouseDown(ui::TMouseEvent(this, &TRichEditWinVd::RulerItemMouseDown));
    label->SetOnMouseMove(ui::TMouseMoveEvent(this, &TRichEditWinVd::RulerItemMouseMove));
    label->SetOnMouseUp(h.MouseUp);
    *h.Field = label;
  }

}

void TRichEditWinVd::CreateMenu() {
  // Made without an owner, so FMainMenu alone frees it.
  FMainMenu.reset(rtl::Create<ui::TMainMenu>(nullptr));
  using THandler = void (TRichEditWinVd::*)(rtl::TObject*);
  const auto item = [this](ui::TMenuItem* Parent, const char16_t* Caption, THandler Handler) {
    auto* i = rtl::Create<ui::TMenuItem>(FMainMenu.get());
    i->SetCaption(Caption);
    if (Handler != nullptr) i->SetOnClick(rtl::TNotifyEvent(this, Handler));
    Parent->Add(i);
    return i;
  };
  ui::TMenuItem* file = item(FMainMenu->Items(), u"&File", nullptr);
  item(file, u"&New", nullptr);
  item(file, u"&Open...", &TRichEditWinVd::FileOpen);
  item(file, u"&Save", &TRichEditWinVd::FileSave);
  item(file, u"Save &As...", &TRichEditWinVd::FileSaveAs);
  item(file, u"&Print", &TRichEditWinVd::FilePrint);
  item(file, u"E&xit", &TRichEditWinVd::FileExit);
  ui::TMenuItem* edit = item(FMainMenu->Items(), u"&Edit", nullptr);
  item(edit, u"&Undo", &TRichEditWinVd::EditUndo);
  // The Cut and Copy items are kept because UpdateCursorPos enables them together with their tool
  // bar buttons.
  EditCutItem = item(edit, u"Cu&t", &TRichEditWinVd::EditCut);
  EditCopyItem = item(edit, u"&Copy", &TRichEditWinVd::EditCopy);
  item(edit, u"&Paste", &TRichEditWinVd::EditPaste);
  item(edit, u"&Font...", &TRichEditWinVd::SelectFont);
}

// --- Text exchange.

rtl::String TRichEditWinVd::GetRichText() { return SaveRichTextVd(Editor); }

void TRichEditWinVd::SetRichText(const rtl::String& S) { LoadRichTextVd(Editor, S); }

void TRichEditWinVd::SetDynParams(TDynVarsVd* DynParams) {
  TCustomDropDownFormVd::SetDynParams(DynParams);
  // Without variables the text already in the editor stays.
  if (DynParams != nullptr && DynParams->Count() > 0) SetRichText(DynParams->GetItem(0)->AsString());
}

TDynVarsVd* TRichEditWinVd::GetDynParams() {
  TDynVarsVd* params = TCustomDropDownFormVd::GetDynParams();
  // Only the first variable is written; any others go back as they came. A null list from the base
  // is returned as null.
  if (params != nullptr && params->Count() > 0) params->GetItem(0)->SetAsString(GetRichText());
  return params;
}

void TRichEditWinVd::CustomDropDownFormVdInitForm(TCustomDropDownFormVd* Sender, TDynVarsVd* DynParams) {
  (void)Sender;
  // A missing list counts as an empty one. The count chooses the mode: none leaves the text alone,
  // one is a single field value, more are a record's values. In both latter cases only the first
  // is loaded.
  const int count = DynParams != nullptr ? DynParams->Count() : 0;
  if (count == 0) {
    FPassParams = pspByFieldNamesVd;
  } else {
    FPassParams = count == 1 ? pspFieldValueVd : pspRecordValuesVd;
    SetRichText(DynParams->GetItem(0)->AsString());
  }
  // A read-only form offers no OK, only Cancel.
  OKButton->SetEnabled(!ReadOnly());
  // Set both ways, so that a read-only state LoadFile left on the shared editor does not outlast
  // the next initialisation.
  Editor->SetReadOnly(ReadOnly());
}

void TRichEditWinVd::CustomDropDownFormVdReturnParams(TCustomDropDownFormVd* Sender, TDynVarsVd* DynParams) {
  (void)Sender;
  // Needs a list with at least one variable; the first receives the RTF.
  DynParams->GetItem(0)->SetAsString(GetRichText());
}

// --- The form.

void TRichEditWinVd::FormCreate(rtl::TObject* Sender) {
  (void)Sender;
  // The screen's device context is borrowed only to list the fonts and is released right after.
  const win::HDC screen = win::GetDC(0);
  gfx::EnumFonts(screen, nullptr, [this](const gfx::TLogFont& LogFont, const gfx::TTextMetric&, win::DWORD) {
    FontName->Items()->Add(LogFont.lfFaceName);
    // A non-zero result tells the enumeration to go on; zero would stop it at the first font.
    return 1;
  });
  win::ReleaseDC(0, screen);
  // Sorting is switched on after filling, so the names are not sorted in one by one.
  FontName->SetSorted(true);
  rtl::String ticks;
  for (int i = 0; i < 100; ++i) ticks += u"\t|";
  Ruler->SetCaption(ticks);
  // Places the handles and sets the buttons before the first selection event arrives.
  SelectionChange(this);
  const gfx::TFontDescription& font = gfx::DefaultFontDescription();
  Editor->SelAttributes()->SetName(font.Name);
  // A negative font height is a character height in pixels, so the sign is turned to get points.
  // At 96 pixels per inch a height of -13 gives MulDiv(-13, 72, 96) = -10 and so a size of 10.
  Editor->SelAttributes()->SetSize(-rtl::MulDiv(font.Height, 72, ui::Screen()->PixelsPerInch()));
}

void TRichEditWinVd::FormShow(rtl::TObject* Sender) {
  (void)Sender;
  if (!Editor->Text().empty()) {
    // These attributes apply to the selection, or to what is typed next when nothing is selected.
    Editor->SelAttributes()->SetName(Editor->DefAttributes()->Name());
    Editor->SelAttributes()->SetSize(Editor->DefAttributes()->Size());
  } else {
    const gfx::TFontDescription& font = gfx::DefaultFontDescription();
    Editor->SelAttributes()->SetName(font.Name);
    Editor->SelAttributes()->SetSize(-rtl::MulDiv(font.Height, 72, ui::Screen()->PixelsPerInch()));
  }
  UpdateCursorPos();
  // Needs the window's handle, so it is done on showing. From then on Windows sends WM_DROPFILES,
  // which Dispatch picks out.
  win::DragAcceptFiles(Handle(), true);
  RichEditChange(nullptr);
  FocusEditor();
}

void TRichEditWinVd::FormResize(rtl::TObject* Sender) {
  // The text rectangle and the right indent's handle both depend on the width, so both are worked
  // out again.
  SetEditRect();
  SelectionChange(Sender);
}

void TRichEditWinVd::FormPaint(rtl::TObject* Sender) {
  (void)Sender;
  SetEditRect();
}

void TRichEditWinVd::FocusEditor() {
  // Focusing a control that is hidden or disabled raises an error, so the call is skipped then.
  if (Showing() && Editor->CanFocus()) Editor->SetFocus();
}

void TRichEditWinVd::SetEditRect() {
  // Layout events can come before the editor or its window exists, and asking for its handle would
  // create the window too early.
  if (Editor == nullptr || !Editor->HandleAllocated()) return;
  // Leaves 6 pixels free at the left and right: a client width of 400 gives text from 6 to 394.
  gfx::TRect r = gfx::Rect(6, 0, Editor->ClientWidth() - 6, Editor->ClientHeight());
  Editor->Perform(win::EM_SETRECT, 0, reinterpret_cast<win::LPARAM>(&r));
}

void TRichEditWinVd::Dispatch(ui::TMessage& Message) {
  if (Message.Msg == win::WM_DROPFILES) {
    // Handled completely here and not passed on to the base.
    WMDropFiles(Message);
    return;
  }
  TCustomDropDownFormVd::Dispatch(Message);
}

void TRichEditWinVd::WMDropFiles(ui::TMessage& Message) {
  const auto drop = static_cast<win::HDROP>(Message.WParam);
  // Gives the drop's memory back to Windows on every way out, also when loading the file raises.
  rtl::ScopeExit release([drop] { win::DragFinish(drop); });
  rtl::String fileName;
  // Index 0 asks for the first file; others dropped with it are ignored.
  win::DragQueryFile(drop, 0, &fileName);
  LoadFile(fileName, false);
  Message.Result = 0;
}

// --- The editor's state.

void TRichEditWinVd::SelectionChange(rtl::TObject* Sender) {
  (void)Sender;
  // FormResize can come here before the editor has been made.
  if (Editor == nullptr) return;
  // While this is set, the tool bar handlers return at once. Otherwise filling the boxes and
  // buttons from the selection could write those values back into the text. The old value returns
  // on leaving, even after an exception.
  rtl::TemporaryChange<bool> updating(FUpdating, true);
  ui::TParaAttributes* para = Editor->Paragraph();
  const int first = para->FirstIndent();
  // Turns points into pixels: an indent of 36 points is 48 pixels, plus 2 gives a left of 50.
  // FirstIndMouseUp undoes exactly this, so the two must change together.
  FirstInd->SetLeft(static_cast<int>(std::trunc(first * kRichPixelsPerPoint)) + 2);
  // The left indent is relative to the first-line indent, so they are added. First 36 and left -18
  // make 18 points, or 24 pixels, and a left of 26.
  LeftInd->SetLeft(static_cast<int>(std::trunc((para->LeftIndent() + first) * kRichPixelsPerPoint)) + 2);
  // Measured from the right edge. With a client width of 400 and an indent of 30 points, (30 + 6)
  // * 4/3 is 48, so the handle stands at 400 - 48 - 6 = 346. RightIndMouseUp is the inverse.
  RightInd->SetLeft(Ruler->ClientWidth() - static_cast<int>(std::trunc((para->RightIndent() + 6) * kRichPixelsPerPoint)) -
                    6);

  ui::TTextAttributes* text = Editor->SelAttributes();
  const gfx::TFontStyles style = text->Style();
  BoldButton->SetDown(style.Contains(gfx::fsBold));
  ItalicButton->SetDown(style.Contains(gfx::fsItalic));
  UnderlineButton->SetDown(style.Contains(gfx::fsUnderline));
  BulletsButton->SetDown(para->Numbering() != ui::nsNone);
  FontSize->SetText(rtl::IntToStr(text->Size()));
  FontName->SetText(text->Name());
  switch (para->Alignment()) {
    case rtl::taLeftJustify:
      LeftAlign->SetDown(true);
      break;
    case rtl::taRightJustify:
      RightAlign->SetDown(true);
      break;
    case rtl::taCenter:
      CenterAlign->SetDown(true);
      break;
  }
  UpdateCursorPos();
}

void TRichEditWinVd::UpdateCursorPos() {
  const int start = Editor->SelStart();
  // Takes a character position and gives its line, counted from zero.
  const int line = static_cast<int>(Editor->Perform(win::EM_EXLINEFROMCHAR, 0, start));
  const int column = start - static_cast<int>(Editor->Perform(win::EM_LINEINDEX, line, 0));
  StatusBar->Panels()->Items(0)->SetText(rtl::Format(u"Line: %3d   Col: %3d", {line + 1, column + 1}));
  // Cut and Copy need a selection; the button and the menu item of each are kept in step.
  const bool selected = Editor->SelLength() > 0;
  CopyButton->SetEnabled(selected);
  EditCopyItem->SetEnabled(selected);
  CutButton->SetEnabled(selected);
  EditCutItem->SetEnabled(selected);
}

void TRichEditWinVd::RichEditChange(rtl::TObject* Sender) {
  (void)Sender;
  UpdateModifiedIndicator();
}

void TRichEditWinVd::UpdateModifiedIndicator() {
  StatusBar->Panels()->Items(1)->SetText(Editor->Modified() ? u"Modified" : u"");
}

void TRichEditWinVd::EditorKeyDown(rtl::TObject* Sender, win::WORD& Key, ui::TShiftState Shift) {
  (void)Sender;
  (void)Shift;
  if (Key == win::VK_ESCAPE) Close();
}

// --- Files and printing.

void TRichEditWinVd::LoadFile(const rtl::String& FileName, bool ReadOnly) {
  // If reading fails and raises, the lines below do not run, so the modified and read-only states
  // stay as they were.
  Editor->Lines()->LoadFromFile(FileName);
  FocusEditor();
  // Comes after loading, so that a file just read does not count as edited.
  Editor->SetModified(false);
  // A read-only form never becomes editable through a file.
  Editor->SetReadOnly(this->ReadOnly() || ReadOnly);
  UpdateModifiedIndicator();
}

void TRichEditWinVd::FileOpen(rtl::TObject* Sender) {
  (void)Sender;
  if (!OpenDialog->Execute()) return;
  // The file is opened read-only when the user ticked that option in the dialog.
  LoadFile(OpenDialog->FileName(), OpenDialog->Options().Contains(ui::ofReadOnly));
}

// Asks for a name every time; there is no saving straight to the last file.
void TRichEditWinVd::FileSave(rtl::TObject* Sender) { FileSaveAs(Sender); }

void TRichEditWinVd::FileSaveAs(rtl::TObject* Sender) {
  (void)Sender;
  if (!SaveDialog->Execute()) return;
  const rtl::String fileName = RichEditSaveFileNameVd(SaveDialog->FileName());
  // Tests the name with its extension added, which the dialog may not have seen. Any answer but
  // Yes gives up the save.
  if (rtl::FileExists(fileName) &&
      ui::MessageDlg(rtl::Format(u"OK to overwrite %s", {fileName}), ui::mtConfirmation, ui::mbYesNoCancel, 0) !=
          ui::mrYes)
    return;
  Editor->Lines()->SaveToFile(fileName);
  // Reached only when writing succeeded; a failed save raises above and leaves the text marked as
  // modified.
  Editor->SetModified(false);
  UpdateModifiedIndicator();
}

void TRichEditWinVd::FilePrint(rtl::TObject* Sender) {
  (void)Sender;
  if (PrintDialog->Execute()) Editor->Print(FFileName);
}

void TRichEditWinVd::FileExit(rtl::TObject* Sender) {
  (void)Sender;
  Close();
}

// --- Editing.

void TRichEditWinVd::EditUndo(rtl::TObject* Sender) {
  (void)Sender;
  // Without a window there is nothing to undo, and asking for the handle would create one.
  if (Editor->HandleAllocated()) win::SendMessage(Editor->Handle(), win::EM_UNDO, 0, 0);
}

void TRichEditWinVd::EditCut(rtl::TObject* Sender) {
  (void)Sender;
  Editor->CutToClipboard();
}

void TRichEditWinVd::EditCopy(rtl::TObject* Sender) {
  (void)Sender;
  Editor->CopyToClipboard();
}

void TRichEditWinVd::EditPaste(rtl::TObject* Sender) {
  (void)Sender;
  Editor->PasteFromClipboard();
}

void TRichEditWinVd::SelectFont(rtl::TObject* Sender) {
  {
    // The dialog takes the activation; the drop-down stays open meanwhile.
    SetKeepFormVisible(true);
    // Runs at the end of this inner block, before the editor is focused again, and also if the
    // dialog raises.
    rtl::ScopeExit restore([this] { SetKeepFormVisible(false); });
    // The dialog starts from the selection's font, and the selection changes only if the user
    // accepts.
    FontDialog1->Font()->Assign(Editor->SelAttributes());
    if (FontDialog1->Execute()) Editor->SelAttributes()->Assign(FontDialog1->Font());
  }
  SelectionChange(Sender);
  FocusEditor();
}

// --- The tool bar.

void TRichEditWinVd::SetTextStyle(ui::TToolButton* Button, gfx::TFontStyle Style) {
  if (FUpdating) return;
  // Starts from the present styles so that the others survive: pressing Bold on italic text gives
  // bold italic.
  gfx::TFontStyles styles = Editor->SelAttributes()->Style();
  if (Button->Down())
    styles.Include(Style);
  else
    styles.Exclude(Style);
  Editor->SelAttributes()->SetStyle(styles);
}

void TRichEditWinVd::BoldButtonClick(rtl::TObject* Sender) {
  (void)Sender;
  SetTextStyle(BoldButton, gfx::fsBold);
}

void TRichEditWinVd::ItalicButtonClick(rtl::TObject* Sender) {
  (void)Sender;
  SetTextStyle(ItalicButton, gfx::fsItalic);
}

void TRichEditWinVd::UnderlineButtonClick(rtl::TObject* Sender) {
  (void)Sender;
  SetTextStyle(UnderlineButton, gfx::fsUnderline);
}

void TRichEditWinVd::AlignButtonClick(rtl::TObject* Sender) {
  if (FUpdating) return;
  const auto* button = dynamic_cast<rtl::TComponent*>(Sender);
  if (button == nullptr) return;
  // The tag holds the alignment's numeric value, set when the buttons were made.
  Editor->Paragraph()->SetAlignment(static_cast<rtl::TAlignment>(button->Tag()));
}

void TRichEditWinVd::BulletsButtonClick(rtl::TObject* Sender) {
  (void)Sender;
  if (FUpdating) return;
  Editor->Paragraph()->SetNumbering(BulletsButton->Down() ? ui::nsBullet : ui::nsNone);
}

void TRichEditWinVd::FontNameChange(rtl::TObject* Sender) {
  (void)Sender;
  if (FUpdating) return;
  // A typed name that is no item is no choice yet.
  const int index = FontName->ItemIndex();
  if (index >= 0) Editor->SelAttributes()->SetName(FontName->Items()->Strings(index));
}

void TRichEditWinVd::FontSizeChange(rtl::TObject* Sender) {
  (void)Sender;
  if (FUpdating) return;
  Editor->SelAttributes()->SetSize(rtl::StrToInt(FontSize->Text()));
}

// --- The ruler.

void TRichEditWinVd::RulerResize(rtl::TObject* Sender) {
  (void)Sender;
  RulerLine->SetWidth(Ruler->ClientWidth() - 2 * RulerLine->Left());
}

void TRichEditWinVd::RulerItemMouseDown(rtl::TObject* Sender, ui::TMouseButton Button, ui::TShiftState Shift, int X,
                                        int Y) {
  (void)Button;
  (void)Shift;
  (void)Y;
  auto* handle = dynamic_cast<ui::TControl*>(Sender);
  if (handle == nullptr) return;
  // Half the handle's width, 4 for a width of 9. It puts the handle's middle under the mouse, and
  // the release handlers add it again to get that middle.
  FDragOfs = handle->Width() / 2;
  // X is relative to the handle, so adding its left gives the place on the ruler. A handle at 50
  // pressed at X = 7 moves to 50 + 7 - 4 = 53.
  handle->SetLeft(handle->Left() + X - FDragOfs);
  FDragging = true;
}

void TRichEditWinVd::RulerItemMouseMove(rtl::TObject* Sender, ui::TShiftState Shift, int X, int Y) {
  (void)Shift;
  (void)Y;
  auto* handle = dynamic_cast<ui::TControl*>(Sender);
  // Move events also come with no button held, so only a drag begun by the mouse-down handler
  // moves the handle.
  if (FDragging && handle != nullptr) handle->SetLeft(X + handle->Left() - FDragOfs);
}

void TRichEditWinVd::FirstIndMouseUp(rtl::TObject* Sender, ui::TMouseButton Button, ui::TShiftState Shift, int X,
                                     int Y) {
  FDragging = false;
  // The 6 is the 2 pixels added in SelectionChange plus the half width of 4. A handle at 50 gives
  // 50 + 4 - 6 = 48 pixels, or 36 points.
  Editor->Paragraph()->SetFirstIndent(
      static_cast<int>(std::trunc((FirstInd->Left() + FDragOfs - 6) / kRichPixelsPerPoint)));
  // The left indent is stored relative to the first-line one just changed. Working it out again
  // from the left handle's place keeps that edge where it was; the call also refreshes the ruler.
  LeftIndMouseUp(Sender, Button, Shift, X, Y);
}

void TRichEditWinVd::LeftIndMouseUp(rtl::TObject* Sender, ui::TMouseButton Button, ui::TShiftState Shift, int X,
                                    int Y) {
  (void)Button;
  (void)Shift;
  (void)X;
  (void)Y;
  FDragging = false;
  // The handle shows the sum of both indents, so the first-line indent is taken off. At 26 it is
  // 24 pixels or 18 points; with a first-line indent of 36 that stores -18.
  Editor->Paragraph()->SetLeftIndent(
      static_cast<int>(std::trunc((LeftInd->Left() + FDragOfs - 6) / kRichPixelsPerPoint)) -
      Editor->Paragraph()->FirstIndent());
  SelectionChange(Sender);
}

void TRichEditWinVd::RightIndMouseUp(rtl::TObject* Sender, ui::TMouseButton Button, ui::TShiftState Shift, int X,
                                     int Y) {
  (void)Button;
  (void)Shift;
  (void)X;
  (void)Y;
  FDragging = false;
  // Undoes the placing in SelectionChange. With a client width of 400 and the handle at 346, 400 +
  // 4 - 346 - 2 is 56 pixels or 42 points, and less 12 this is 30.
  Editor->Paragraph()->SetRightIndent(
      static_cast<int>(std::trunc((Ruler->ClientWidth() + FDragOfs - RightInd->Left() - 2) / kRichPixelsPerPoint)) -
      12);
  SelectionChange(Sender);
}

// --- OK and Cancel.

void TRichEditWinVd::OKButtonClick(rtl::TObject* Sender) {
  (void)Sender;
  CloseWith(ui::mrOk);
}

void TRichEditWinVd::CancelButtonClick(rtl::TObject* Sender) {
  (void)Sender;
  CloseWith(ui::mrCancel);
}

void TRichEditWinVd::CloseWith(ui::TModalResult Result) {
  // In a modal showing, setting the result is enough to end it. A drop-down has no modal loop
  // watching the result, so it is closed explicitly, after the result is set.
  SetModalResult(Result);
  if (DropDownMode()) Close();
}

// --- The unit.

void InitializeRichEditFormsVd() {
  // A second call returns here. Finalizing resets the flag, so the unit can be started again.
  if (std::exchange(g_richEditFormsStarted, true)) return;
  if (rtl::GetClass(TRichEditWinVd::StaticClass()->ClassName()) == nullptr) {
    rtl::RegisterClass(TRichEditWinVd::StaticClass());
    g_richEditWinRegistered = true;
  }
}

void FinalizeRichEditFormsVd() {
  if (!std::exchange(g_richEditFormsStarted, false)) return;
  // Takes the class out only if this unit put it in, and clears the mark in the same step.
  if (std::exchange(g_richEditWinRegistered, false)) rtl::UnRegisterClass(TRichEditWinVd::StaticClass());
}

}  // namespace vd
