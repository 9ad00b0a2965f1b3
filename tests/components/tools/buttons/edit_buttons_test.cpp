// Edit buttons: their settings and change notices, DrawBackTime and who decides it, the
// copy between buttons, the click's road, the action link, the drop-down settings as a
// form file keeps them, and the size rules.

#include "components/tools/buttons/edit_buttons.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "components/tools/buttons/edit_button_control.h"
#include "platform/gfx/metrics.h"
#include "platform/gfx/style.h"
#include "platform/gfx/style_test.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/filer.h"
#include "platform/rtl/streams.h"
#include "tests/platform/ui/std_fixture.h"

namespace {

using namespace vd;

// Supplies methods to bind events to. Two instances give the same code on different objects, while
// Clicked and Other give different code behind the same signature.
class TListener : public rtl::TObject {
 public:
  void Clicked(rtl::TObject*, bool& Handled) { Handled = true; }
  void Other(rtl::TObject*, bool&) {}
  void Down(rtl::TObject*, bool, bool&, bool&) {}
};

// An owner of a button collection that answers its own DrawBackTime.
class TButtonsOwner : public rtl::TPersistent, public IEditButtonsOwnerVd {
 public:
  TEditButtonDrawBackTimeVd GetDefaultDrawBackTime() override { return edbtWhenHotVd; }
  // Refuses every interface, yet the buttons of this owner are expected to report its WhenHot, so
  // its answer has to be found without this call.
  rtl::HRESULT QueryInterface(const rtl::TGUID&, void**) override { return rtl::E_NOINTERFACE; }
  // A fixed -1 stands for no counting: the owner is a local of its test and must not be freed by a
  // release.
  rtl::Integer _AddRef() override { return -1; }
  rtl::Integer _Release() override { return -1; }
};

// A component that keeps one edit button, for the form file.
class TButtonHolder : public rtl::TComponent {
  RTL_CLASS(TButtonHolder, rtl::TComponent)
  RTL_PUBLISHED(TButtonHolder, rtl::TComponent, RTL_PROP_READONLY(Button))
 public:
  explicit TButtonHolder(rtl::TComponent* AOwner) : rtl::TComponent(AOwner) {}
  // The button is made here, after the base's own step, and so Button() is null until construction
  // is complete.
  void Construct() override {
    rtl::TComponent::Construct();
    // The cast gives the null a type, which picks the constructor that takes an edit control; the
    // button then belongs to neither a control nor a collection.
    FButton.reset(rtl::Create<TEditButtonVd>(static_cast<ui::TWinControl*>(nullptr)));
  }
  TEditButtonVd* Button() const { return FButton.get(); }

 private:
  rtl::Owned<TEditButtonVd> FButton;
};

class EditButtonTest : public TStdTest {
 protected:
  // Each call frees the button of the call before, so a pointer from an earlier Lone() must not be
  // used afterwards.
  TEditButtonVd* Lone() {
    FLone.reset(rtl::Create<TEditButtonVd>(static_cast<ui::TWinControl*>(nullptr)));
    return FLone.get();
  }
  rtl::Owned<TEditButtonVd> FLone;
};

TEST_F(EditButtonTest, Defaults) {
  TEditButtonVd* b = Lone();
  EXPECT_TRUE(b->Enabled());
  EXPECT_FALSE(b->Visible());
  EXPECT_EQ(b->Style(), ebsDropDownVd);
  EXPECT_EQ(b->NumGlyphs(), 1);
  EXPECT_EQ(b->Width(), 0);
  EXPECT_EQ(b->ShortCut(), 0);
  EXPECT_EQ(b->DrawBackTime(), edbtAlwaysVd);
  // Always is the answer here although nothing has been stored in the button.
  EXPECT_FALSE(b->DrawBackTimeStored());
  EXPECT_FALSE(b->DefaultAction());
  EXPECT_TRUE(b->Glyph()->Transparent());
  EXPECT_EQ(b->Action(), nullptr);
  EXPECT_EQ(b->_AddRef(), -1);
  EXPECT_EQ(b->_Release(), -1);
  TDropDownFormCallParamsVd* p = b->DropDownFormParams();
  EXPECT_EQ(p->Align(), daCenter);
  EXPECT_EQ(p->FormWidth(), -1);
  EXPECT_EQ(p->FormHeight(), -1);
  EXPECT_EQ(p->PassParams(), pspFieldValueVd);
  EXPECT_TRUE(p->SaveFormSize());
}

TEST_F(EditButtonTest, SettersNotifyOnlyOnAChange) {
  TListener l1, l2;
  auto* menu = rtl::Create<ui::TPopupMenu>(Owner);
  // Each entry sets a value unlike the button's default, so that the first call is a change and
  // the same call again is none.
  const std::vector<std::pair<const char*, std::function<void(TEditButtonVd*)>>> setters{
      {"Enabled", [](TEditButtonVd* b) { b->SetEnabled(false); }},
      {"Hint", [](TEditButtonVd* b) { b->SetHint(u"h"); }},
      {"NumGlyphs", [](TEditButtonVd* b) { b->SetNumGlyphs(2); }},
      {"Style", [](TEditButtonVd* b) { b->SetStyle(ebsPlusVd); }},
      {"Visible", [](TEditButtonVd* b) { b->SetVisible(true); }},
      {"Width", [](TEditButtonVd* b) { b->SetWidth(14); }},
      {"DropdownMenu", [&](TEditButtonVd* b) { b->SetDropdownMenu(menu); }},
      {"OnClick", [&](TEditButtonVd* b) { b->SetOnClick(TButtonClickEventVd(&l1, &TListener::Clicked)); }},
      {"OnDown", [&](TEditButtonVd* b) { b->SetOnDown(TButtonDownEventVd(&l1, &TListener::Down)); }},
      {"DrawBackTime", [](TEditButtonVd* b) { b->SetDrawBackTime(edbtNeverVd); }},
  };
  // Through OnChanged on a lone button, through the collection's update in a collection.
  rtl::Owned<TEditButtonsVd> buttonsOwned(rtl::Create<TEditButtonsVd>(nullptr, TEditButtonVd::StaticClass()));
  TEditButtonsVd& buttons = *buttonsOwned;
  std::vector<rtl::TObject*> updates;
  buttons.SetOnChanged([&](rtl::TObject* Item) { updates.push_back(Item); });
  for (const auto& [name, set] : setters) {
    SCOPED_TRACE(name);
    TEditButtonVd* lone = Lone();
    int changes = 0;
    lone->SetOnChanged([&](rtl::TObject* Sender) {
      // The notice names the button itself, not the object that owns it.
      EXPECT_EQ(Sender, lone);
      ++changes;
    });
    set(lone);
    set(lone);
    EXPECT_EQ(changes, 1);

    TEditButtonVd* item = buttons.Add();
    // Cleared after Add, so that a notice from adding the item doesn't count as the setter's.
    updates.clear();
    set(item);
    set(item);
    // The list must hold the item exactly once: one notice for two calls, and it names the item
    // rather than the collection.
    EXPECT_EQ(updates, std::vector<rtl::TObject*>{item});
  }
  // The same method bound to another object is the same code: no change.
  TEditButtonVd* b = Lone();
  int changes = 0;
  b->SetOnChanged([&](rtl::TObject*) { ++changes; });
  b->SetOnClick(TButtonClickEventVd(&l1, &TListener::Clicked));
  b->SetOnClick(TButtonClickEventVd(&l2, &TListener::Clicked));
  // Still 1: the second handler differs from the first only in its object, which the comparison
  // leaves out.
  EXPECT_EQ(changes, 1);
  rtl::TObject* bound = nullptr;
  bool handled = false;
  b->OnClick()(nullptr, handled);
  (void)bound;
  EXPECT_TRUE(handled);
  b->SetOnClick(TButtonClickEventVd(&l2, &TListener::Other));
  EXPECT_EQ(changes, 2);
  // The glyph always notifies; NumGlyphs is clamped before the comparison.
  b->SetGlyph(b->Glyph());
  EXPECT_EQ(changes, 3);
  // The range is 1 to 4: 0 and -3 both end at 1, and 7 ends at 4.
  for (auto [in, out] : std::vector<std::pair<int, int>>{{0, 1}, {-3, 1}, {7, 4}, {4, 4}, {3, 3}}) {
    b->SetNumGlyphs(in);
    EXPECT_EQ(b->NumGlyphs(), out) << in;
  }
}

TEST_F(EditButtonTest, DrawBackTimeComesFromTheOwnerUntilStored) {
  // Declared before the collection that points to it, and so destroyed after it.
  TButtonsOwner owner;
  rtl::Owned<TEditButtonsVd> withOwnerOwned(rtl::Create<TEditButtonsVd>(&owner, TEditButtonVd::StaticClass()));
  TEditButtonsVd& withOwner = *withOwnerOwned;
  rtl::Owned<TEditButtonsVd> plainOwned(rtl::Create<TEditButtonsVd>(Form, TEditButtonVd::StaticClass()));
  TEditButtonsVd& plain = *plainOwned;
  struct TCase {
    const char* Name;
    TEditButtonVd* Button;
    TEditButtonDrawBackTimeVd Default;
  };
  // Three places to look for the default: an owner that answers for itself, an owner that can't,
  // and no collection at all. The last two fall back to Always.
  for (const TCase& c : std::vector<TCase>{{"owner with the interface", withOwner.Add(), edbtWhenHotVd},
                                           {"owner without it", plain.Add(), edbtAlwaysVd},
                                           {"no collection", Lone(), edbtAlwaysVd}}) {
    SCOPED_TRACE(c.Name);
    TEditButtonVd* b = c.Button;
    int changes = 0;
    // Counts the notices through the whole sequence: 1 for storing the default, 2 for Never, 3 for
    // giving the stored value up and 4 for storing again. The two calls that alter nothing in
    // between leave the count alone.
    b->SetOnChanged([&](rtl::TObject*) { ++changes; });
    EXPECT_EQ(b->DrawBackTime(), c.Default);
    // Storing the default value is a change: it is now stored.
    b->SetDrawBackTime(c.Default);
    EXPECT_TRUE(b->DrawBackTimeStored());
    EXPECT_EQ(changes, 1);
    b->SetDrawBackTime(edbtNeverVd);
    EXPECT_EQ(b->DrawBackTime(), edbtNeverVd);
    b->SetDrawBackTimeStored(true);  // already stored: nothing
    EXPECT_EQ(changes, 2);
    // Giving the stored value up brings the owner's default back in place of Never.
    b->SetDrawBackTimeStored(false);
    EXPECT_EQ(b->DrawBackTime(), c.Default);
    b->SetDrawBackTimeStored(false);
    EXPECT_EQ(changes, 3);
    b->SetDrawBackTimeStored(true);  // copies the default
    EXPECT_EQ(changes, 4);
    EXPECT_EQ(b->DrawBackTime(), c.Default);
  }
}

TEST_F(EditButtonTest, AssignCopiesTheSettingsButNotDrawBackTimeDefaultActionOrParameters) {
  TEditButtonVd* source = Lone();
  // A second owner is needed here, since another Lone() would free the source.
  rtl::Owned<TEditButtonVd> target(rtl::Create<TEditButtonVd>(static_cast<ui::TWinControl*>(nullptr)));
  auto& action = *rtl::Create<ui::TAction>(Owner);
  auto& menu = *rtl::Create<ui::TPopupMenu>(Owner);
  auto& list = *rtl::Create<gfx::TImageList>(Owner, 8, 8);
  TListener l;
  source->SetDropdownMenu(&menu);
  source->SetHint(u"hint");
  source->SetNumGlyphs(3);
  source->SetStyle(ebsGlyphVd);
  source->SetVisible(true);
  source->SetWidth(20);
  source->SetOnClick(TButtonClickEventVd(&l, &TListener::Clicked));
  source->Images()->SetNormalImages(&list);
  source->Images()->SetNormalIndex(2);
  source->SetDrawBackTime(edbtNeverVd);
  source->SetDefaultAction(true);
  source->DropDownFormParams()->SetFormWidth(300);
  source->SetAction(&action);  // takes Enabled, Hint, ShortCut, Visible from the action
  // Set after the action, which has just written its own shortcut and hint over the button's.
  source->SetShortCut(ui::scAlt | 'X');
  source->SetHint(u"hint");
  std::vector<std::string> order;
  target->SetOnChanged([&](rtl::TObject*) { order.push_back("changed"); });
  target->Assign(source);
  EXPECT_EQ(target->Action(), &action);
  EXPECT_EQ(target->DropdownMenu(), &menu);
  EXPECT_EQ(target->Hint(), u"hint");
  EXPECT_EQ(target->NumGlyphs(), 3);
  EXPECT_EQ(target->ShortCut(), ui::scAlt | 'X');
  EXPECT_EQ(target->Style(), ebsGlyphVd);
  EXPECT_TRUE(target->Visible());
  EXPECT_EQ(target->Width(), 20);
  EXPECT_TRUE(SameCode(target->OnClick(), source->OnClick()));
  EXPECT_EQ(target->Images()->NormalImages(), &list);
  EXPECT_EQ(target->Images()->NormalIndex(), 2);
  // The source has Never stored, is the default action and has a form width of 300; the target
  // keeps its own state in all three.
  EXPECT_FALSE(target->DrawBackTimeStored());
  EXPECT_FALSE(target->DefaultAction());
  EXPECT_EQ(target->DropDownFormParams()->FormWidth(), -1);
  // Checks just that a notice came; how many an Assign sends is left open.
  EXPECT_FALSE(order.empty());
  // The parameters take no assignment, and neither does a button from a stranger.
  EXPECT_THROW(target->SetDropDownFormParams(source->DropDownFormParams()), rtl::EConvertError);
  // A glyph is a persistent object too, but no edit button, so Assign refuses it.
  EXPECT_THROW(target->Assign(source->Glyph()), rtl::EConvertError);
}

TEST_F(EditButtonTest, ClickGoesToOnClickThenTheActionThenNowhere) {
  // An address no real object has. It tells an action that never ran from one that ran with a null
  // target, which the last case expects.
  rtl::TObject* executedWith = reinterpret_cast<rtl::TObject*>(1);
  auto& action = *rtl::Create<ui::TAction>(Owner);
  action.SetOnExecute([&](rtl::TObject* Sender) {
    // Read while the action runs, so this is the target the click gave it.
    executedWith = static_cast<ui::TBasicAction*>(Sender)->ActionComponent();
  });
  rtl::Owned<TEditButtonsVd> buttonsOwned(rtl::Create<TEditButtonsVd>(Form, TEditButtonVd::StaticClass()));
  TEditButtonsVd& buttons = *buttonsOwned;
  rtl::Owned<TEditButtonsVd> ownerlessOwned(rtl::Create<TEditButtonsVd>(nullptr, TEditButtonVd::StaticClass()));
  TEditButtonsVd& ownerless = *ownerlessOwned;
  rtl::Owned<TEditButtonVd> main(rtl::Create<TEditButtonVd>(static_cast<ui::TWinControl*>(Form)));
  struct TCase {
    const char* Name;
    TEditButtonVd* Button;
    rtl::TObject* Target;
  };
  // The target is the edit control the button was made for, or else the owner of its collection.
  // With neither, the action still runs, with null.
  for (const TCase& c : std::vector<TCase>{{"edit control", main.get(), Form},
                                           {"collection owner", buttons.Add(), Form},
                                           {"no target", ownerless.Add(), nullptr}}) {
    SCOPED_TRACE(c.Name);
    bool handled = false;
    c.Button->Click(nullptr, handled);  // neither: Handled untouched
    EXPECT_FALSE(handled);
    // Tried with true as well as false: a Click that always wrote one of them would pass the first
    // check or this one, but not both.
    handled = true;
    c.Button->Click(nullptr, handled);
    EXPECT_TRUE(handled);
    c.Button->SetAction(&action);
    handled = false;
    c.Button->Click(nullptr, handled);
    // The action itself never touches the flag, so it is Click that reports the click as handled.
    EXPECT_TRUE(handled);
    EXPECT_EQ(executedWith, c.Target);
    // OnClick comes first and decides Handled alone.
    rtl::TObject* sender = nullptr;
    // Notes its sender and leaves the flag alone, so that a flag set by anyone else would show.
    c.Button->SetOnClick([&](rtl::TObject* Sender, bool&) { sender = Sender; });
    // Back to the impossible address, since the click above left a real target or null in it.
    executedWith = reinterpret_cast<rtl::TObject*>(1);
    handled = false;
    c.Button->Click(Form, handled);
    EXPECT_FALSE(handled);
    EXPECT_EQ(sender, Form);
    EXPECT_EQ(executedWith, reinterpret_cast<rtl::TObject*>(1));
  }
}

TEST_F(EditButtonTest, TheActionLinkForwardsOnlyWhatIsStillLinked) {
  auto& action = *rtl::Create<ui::TAction>(Owner);
  action.SetHint(u"from action");
  action.SetShortCut(ui::scCtrl | 'K');
  TEditButtonVd* b = Lone();
  // A button starts out invisible, so this makes it agree with the action before the two are
  // linked.
  b->SetVisible(true);
  b->SetAction(&action);
  EXPECT_EQ(b->Hint(), u"from action");
  EXPECT_EQ(b->ShortCut(), ui::scCtrl | 'K');
  EXPECT_TRUE(b->Visible());
  // From here on the action is changed after linking, and all four values have to reach the
  // button.
  action.SetEnabled(false);
  action.SetVisible(false);
  action.SetHint(u"second");
  action.SetShortCut(ui::scCtrl | 'L');
  EXPECT_FALSE(b->Enabled());
  EXPECT_FALSE(b->Visible());
  EXPECT_EQ(b->Hint(), u"second");
  EXPECT_EQ(b->ShortCut(), ui::scCtrl | 'L');
  // A hint of the button's own unlinks the hint alone.
  b->SetHint(u"own");
  action.SetHint(u"third");
  action.SetEnabled(true);
  // The hint stays while Enabled, changed on the action in the same breath, still gets through.
  EXPECT_EQ(b->Hint(), u"own");
  EXPECT_TRUE(b->Enabled());

  // While the action loads, a button's own non-default values stay (CheckDefaults).
  auto& loading = *rtl::Create<ui::TAction>(Owner);
  loading.SetHint(u"loaded");
  loading.SetEnabled(true);
  loading.SetShortCut(ui::scCtrl | 'M');
  // Marked as loading only after its values are set and before the button is linked, which is the
  // moment that matters.
  loading.IncludeState(rtl::csLoading);
  // Frees b, which is not used again below.
  TEditButtonVd* c = Lone();
  c->SetHint(u"mine");
  c->SetEnabled(false);
  c->SetAction(&loading);
  EXPECT_EQ(c->Hint(), u"mine");
  EXPECT_FALSE(c->Enabled());
  // The button's own shortcut was still the default 0, so this one is taken from the action even
  // while it loads.
  EXPECT_EQ(c->ShortCut(), ui::scCtrl | 'M');
  c->SetAction(nullptr);
  EXPECT_EQ(c->Action(), nullptr);

  // An action is no edit button, and the link refuses such a client as soon as it is built.
  EXPECT_THROW(TEditButtonActionLinkVd link(&action), rtl::EInvalidCast);
}

TEST_F(EditButtonTest, ShortcutButtonsAndTheButtonControl) {
  const ui::TShortCut altDown = ui::scAlt | win::VK_DOWN;
  // The class given here decides what Add() makes, so the defaults checked below are those of the
  // derived buttons.
  rtl::Owned<TEditButtonsVd> dropDownsOwned(rtl::Create<TEditButtonsVd>(nullptr, TDropDownEditButtonVd::StaticClass()));
  TEditButtonsVd& dropDowns = *dropDownsOwned;
  rtl::Owned<TEditButtonsVd> visiblesOwned(rtl::Create<TEditButtonsVd>(nullptr, TVisibleEditButtonVd::StaticClass()));
  TEditButtonsVd& visibles = *visiblesOwned;
  rtl::Owned<TEditButtonVd> main(rtl::Create<TDropDownEditButtonVd>(static_cast<ui::TWinControl*>(Form)));
  struct TCase {
    TEditButtonVd* Button;
    bool Visible;
  };
  // Both classes come with Alt+Down; they differ in visibility. The drop-down button starts hidden
  // whether it sits in a collection or stands alone.
  for (TCase c : std::vector<TCase>{{dropDowns.Add(), false}, {main.get(), false}, {visibles.Add(), true}}) {
    EXPECT_EQ(c.Button->ShortCut(), altDown);
    EXPECT_EQ(c.Button->Visible(), c.Visible);
  }
  TEditButtonControlVd* control = main->CreateEditButtonControl();
  // The main button was made for Form, and the control it creates gets Form both as owner and as
  // parent.
  EXPECT_EQ(control->Owner(), Form);
  EXPECT_EQ(control->Parent(), Form);
  EXPECT_EQ(control->Width(), 10);
  EXPECT_EQ(control->Height(), 17);
  EXPECT_TRUE(control->Visible());
  EXPECT_FALSE(control->Transparent());
  EXPECT_TRUE(control->IsControlStyle(ui::csReplicatable));
}

TEST_F(EditButtonTest, CallParametersNotifyOnAFormChangeOnly) {
  TDropDownFormCallParamsVd* p = Lone()->DropDownFormParams();
  int changes = 0;
  p->SetOnChanged([&](rtl::TObject*) { ++changes; });
  p->SetDropDownFormClassName(u"TCalcForm");
  p->SetDropDownFormClassName(u"TCalcForm");
  p->SetDropDownForm(Form);
  p->SetDropDownForm(Form);
  p->SetFormWidth(10);
  // One notice for the class name and one for the form. Setting either again adds none, and
  // neither does the new width.
  EXPECT_EQ(changes, 2);
}

TEST_F(EditButtonTest, TheDropDownParametersStreamOutAndBack) {
  rtl::Owned<TButtonHolder> original(rtl::Create<TButtonHolder>(nullptr));
  // The settings made here differ from those the Defaults test expects, so one lost on the way
  // would read back as its default.
  TEditButtonVd* b = original->Button();
  b->SetStyle(ebsEllipsisVd);
  b->SetWidth(15);
  b->SetDrawBackTime(edbtWhenHotVd);
  TDropDownFormCallParamsVd* p = b->DropDownFormParams();
  p->SetAlign(daRight);
  p->SetFormWidth(240);
  p->SetPassParams(pspRecordValuesVd);
  p->SetSaveFormSize(false);
  p->SetDropDownFormClassName(u"TMemoForm");
  p->SetAssignBackFieldNames(u"A;B");
  rtl::TMemoryStream s;
  rtl::WriteComponent(&s, original.get());
  // Writing leaves the position at the end; reading has to start from the beginning.
  s.SetPosition(0);
  rtl::Owned<TButtonHolder> copy(rtl::Create<TButtonHolder>(nullptr));
  // Kept to compare after reading. The published button has no setter, so the reader has to fill
  // the object that is already there.
  TDropDownFormCallParamsVd* before = copy->Button()->DropDownFormParams();
  rtl::ReadComponent(&s, copy.get());
  TDropDownFormCallParamsVd* q = copy->Button()->DropDownFormParams();
  EXPECT_EQ(q, before);
  EXPECT_EQ(copy->Button()->Style(), ebsEllipsisVd);
  EXPECT_EQ(copy->Button()->Width(), 15);
  EXPECT_EQ(copy->Button()->DrawBackTime(), edbtWhenHotVd);
  EXPECT_EQ(q->Align(), daRight);
  EXPECT_EQ(q->FormWidth(), 240);
  // Never set on the original, so it comes back as the -1 it started with.
  EXPECT_EQ(q->FormHeight(), -1);
  EXPECT_EQ(q->PassParams(), pspRecordValuesVd);
  EXPECT_FALSE(q->SaveFormSize());
  EXPECT_EQ(q->DropDownFormClassName(), u"TMemoForm");
  EXPECT_EQ(q->AssignBackFieldNames(), u"A;B");
}

// Needs no form or mouse and so runs without the fixture; it does change the active style and the
// default width, both shared, and restores them as it goes.
TEST(EditButtonSizes, WidthFromTheScreenFontAndHeightFromTheWidth) {
  // Computed when the tool unit started, from the screen's 16-pixel font, unthemed.
  EXPECT_EQ(DefaultEditButtonWidthVd(), 11);
  const int cap = gfx::GetSystemMetrics(gfx::SM_CXVSCROLL);
  // The last row of the table expects this very number, so with another scroll bar width the rows
  // would mean nothing.
  ASSERT_EQ(cap, 17);
  struct TCase {
    int TextHeight;
    int Themed;
    int Classic;
  };
  // Classic is one pixel narrower than themed until the scroll bar's width limits both: a text 30
  // high ends at 17 either way.
  for (TCase c : std::vector<TCase>{{13, 10, 9}, {16, 12, 11}, {20, 14, 13}, {30, 17, 17}}) {
    EXPECT_EQ(EditButtonWidthForTextHeightVd(c.TextHeight, true), c.Themed) << c.TextHeight;
    EXPECT_EQ(EditButtonWidthForTextHeightVd(c.TextHeight, false), c.Classic) << c.TextHeight;
  }
  // The screen's own font is 16 pixels high.
  InitDefaultEditButtonWidthVd();
  EXPECT_EQ(DefaultEditButtonWidthVd(), 11);
  gfx::TStyleManager::SetActiveStyle(std::make_shared<gfx::TTestStyleServices>());
  // The width is worked out when this is called and then kept, so the style has to be set first.
  // The result matches the table's row for 16: 12 themed, 11 classic.
  InitDefaultEditButtonWidthVd();
  EXPECT_EQ(DefaultEditButtonWidthVd(), 12);
  gfx::TStyleManager::SetActiveStyle(nullptr);
  // Without this second computation the themed 12 would stay behind for later tests, although the
  // style is gone.
  InitDefaultEditButtonWidthVd();

  // The heights are four thirds of the width, rounded: 9 gives 12, 11 gives 14.67 and so 15, 12
  // gives 16.
  for (auto [width, height] : std::vector<std::pair<int, int>>{{9, 12}, {11, 15}, {12, 16}})
    EXPECT_EQ(DefaultButtonHeightVd(width, true), height) << width;
  // With false the button is square, as high as it is wide.
  EXPECT_EQ(DefaultButtonHeightVd(11, false), 11);
}

}  // namespace
