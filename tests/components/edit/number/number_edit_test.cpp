// The number editor: its text routines under three locales, the range and the rounding,
// the characters it takes, the value by each road in, the field's settings it falls back
// to, and the calculator it drops down (a recording one, then the library's own).
#include "components/edit/number/number_edit.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "components/tools/editors/calculator_popup.h"
#include "components/tools/vd_manager.h"
#include "platform/db/data_source.h"
#include "platform/db/field_defs.h"
#include "platform/db/fields.h"
#include "platform/db/memory_dataset.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/filer.h"
#include "platform/rtl/format_settings.h"
#include "platform/rtl/interfaces.h"
#include "platform/rtl/streams.h"
#include "platform/ui/clipbrd.h"
#include "platform/win/keys.h"
#include "platform/win/messages.h"
#include "tests/components/streamed_text.h"
#include "tests/platform/ui/std_fixture.h"

namespace {

using rtl::String;
using rtl::Variant;
using vd::TDBNumberEditVd;

// Written as an escape because in the source the character could not be told from an ordinary
// space.
constexpr char16_t kNbsp = u'\u00A0';

class TProbeNumberEdit : public TDBNumberEditVd {
 public:
  using TDBNumberEditVd::TDBNumberEditVd;
  using TDBNumberEditVd::IsValidChar;
  using TDBNumberEditVd::SetOwnText;
  // Lets a test choose the alignment directly, without depending on the settings the inherited
  // method would go by.
  bool RightToLeft = false;
  bool UseRightToLeftAlignment() const override { return RightToLeft; }
};

// A calculator that opens nowhere and writes down what the editor hands it.
class TRecordingCalculator : public ui::TCustomControl, public vd::IPopupCalculatorVd {
  RTL_CLASS(TRecordingCalculator, ui::TCustomControl)
 public:
  explicit TRecordingCalculator(rtl::TComponent* AOwner) : ui::TCustomControl(AOwner) {}
  // The width of 200 set here is the number the right-to-left case of the opening test subtracts.
  // The control starts hidden, since being visible is how it shows that it is open.
  void Construct() override {
    ui::TCustomControl::Construct();
    SetVisible(false);
    SetBounds(0, 0, 200, 150);
    // Placed beside its editor, so that it has a window to be sent keys to.
    if (auto* edit = dynamic_cast<ui::TWinControl*>(Owner())) SetParent(edit->Parent());
    // The editor creates the calculator itself from the class given to the manager, so the tests
    // get hold of the instance through this pointer.
    Last = this;
  }
  // Answers for the calculator interface itself and leaves other identifiers to the base class.
  // This is how the editor can find the interface on a control it knows only by its class.
  rtl::HRESULT QueryInterface(const rtl::TGUID& IID, void** Obj) override {
    if (IID == vd::IID_IPopupCalculatorVd) {
      *Obj = static_cast<vd::IPopupCalculatorVd*>(this);
      return rtl::S_OK;
    }
    return ui::TCustomControl::QueryInterface(IID, Obj);
  }
  void WndProc(ui::TMessage& Message) override {
    // Recorded before the base class handles the message, so control characters such as backspace
    // and Enter are kept as well.
    if (Message.Msg == win::WM_CHAR) Chars += static_cast<char16_t>(Message.WParam);
    ui::TCustomControl::WndProc(Message);
  }

  bool EnterCanClose() override { return true; }
  bool Flat() override { return FlatGiven; }
  // The value read by the editor when the calculator closes accepted. A test sets NextValue first
  // and then calls Close(true); Given, in contrast, holds what the editor passed in.
  Variant Value() override { return NextValue; }
  bool Available() override { return true; }
  void SetFlat(bool Value) override { FlatGiven = Value; }
  void SetValue(const Variant& Value) override { Given = Value; }
  void SetTextHeight(const Variant& Value) override { TextHeight = Value.AsInteger(); }
  // Only notes the position and does not move there, so a test can compare the point exactly as
  // the editor worked it out.
  void Show(ui::TPoint Pos, vd::TCloseWinCallbackProcVd CloseCallback) override {
    ShownAt = Pos;
    Callback = std::move(CloseCallback);
    SetVisible(true);
  }
  // Drops the callback without calling it, because here the editor is the one closing and reports
  // the close itself. The Esc test relies on this: one Hide, one close event.
  void Hide() override {
    ++Hides;
    Callback = nullptr;
    SetVisible(false);
  }
  // The user closing it.
  void Close(bool Accept) {
    // The callback is taken out of the member before it runs, so whatever the editor does from
    // inside it, a Hide or a new Show, does not touch the function being executed. Call this only
    // while the calculator is shown; afterwards there is no callback left to call.
    vd::TCloseWinCallbackProcVd callback = std::exchange(Callback, nullptr);
    SetVisible(false);
    callback(this, Accept);
  }

  static inline TRecordingCalculator* Last = nullptr;
  bool FlatGiven = false;
  Variant Given;
  Variant NextValue;
  int TextHeight = 0;
  ui::TPoint ShownAt{};
  vd::TCloseWinCallbackProcVd Callback;
  int Hides = 0;
  String Chars;
};

// The separators of a locale: decimal, then thousands.
struct TNumberLocale {
  char16_t Decimal;
  char16_t Thousand;
};

class NumberEditTest : public TStdTest {
 protected:
  // The settings are global. The copy is made in the initialiser, before the body changes the
  // separators, and gives every test the same starting locale whatever the machine uses.
  NumberEditTest() : Saved(rtl::FormatSettings()) { UseLocale({u'.', u','}); }
  ~NumberEditTest() override {
    // The form goes first, while the separators its editors were used with are still in place.
    // Form is then cleared so that it is not freed a second time. In the derived fixture it is
    // already null when this runs.
    rtl::Free(Form);
    Form = nullptr;
    rtl::FormatSettings() = Saved;
    // The manager outlives the test, so a recording or an empty class left in it would reach the
    // tests that expect the library's own calculator.
    vd::VoDidManager()->SetPopupCalculatorClass(vd::TPopupCalculatorFormVd::StaticClass());
  }
  static void UseLocale(TNumberLocale Locale) {
    rtl::FormatSettings().DecimalSeparator = Locale.Decimal;
    rtl::FormatSettings().ThousandSeparator = Locale.Thousand;
  }
  TProbeNumberEdit* MakeEdit() { return Make<TProbeNumberEdit>(10, 40, 121, 21); }
  // Focused, the whole text replaced by what the user types.
  void TypeInto(TProbeNumberEdit* Edit, const String& Keys) {
    // The focus comes first, because gaining it can exchange the display text for the edit text.
    // Only then does selecting everything make the first key replace what is really there.
    Edit->SetFocus();
    Edit->SelectAll();
    H.Type(Keys);
  }
  void UseRecordingCalculator() {
    vd::VoDidManager()->SetPopupCalculatorClass(TRecordingCalculator::StaticClass());
    // The pointer is static and may still name a calculator from an earlier test. Cleared, it
    // shows whether a new one was created.
    TRecordingCalculator::Last = nullptr;
  }
  // Null becomes NaN, which equals no number, so a check against 0 fails on an empty editor
  // instead of passing.
  static double Number(const Variant& V) { return rtl::VarIsNull(V) ? NAN : V.AsFloat(); }

  rtl::TFormatSettings Saved;
};

// --- The text routines.

TEST_F(NumberEditTest, TextIsNormalisedUnderEachLocale) {
  struct TCase {
    const char16_t* Text;
    const char16_t* DotComma;    // '.' decimal, ',' thousands
    const char16_t* CommaDot;    // ',' decimal, '.' thousands
    const char16_t* CommaNbsp;   // ',' decimal, non-breaking space thousands
  };
  // The table below keeps a pointer into this string, so it has to live as long as the table does.
  const String spaced = String(u"1") + kNbsp + u"234,5";
  // What a separator becomes depends on its part in the locale. In "1.5" the full stop is the
  // decimal separator under the first, is dropped as a thousands separator under the second, and
  // under the third, where it is neither, stands in for the decimal comma. In the "1e2e3" row only
  // the first exponent letter is kept, giving "1e23".
  const TCase cases[] = {
      {u"1.5", u"1.5", u"15", u"1,5"},
      {u"1,5", u"15", u"1,5", u"1,5"},
      {spaced.c_str(), u"12345", u"1234,5", u"1234,5"},
      // The sign of the exponent follows digits and is dropped.
      {u"1E-5", u"1E5", u"1E5", u"1E5"},
      {u"+-3", u"+3", u"+3", u"+3"},
      // Two alternative separators say nothing; the locale's own are all kept.
      {u"1.2.3", u"1.2.3", u"123", u"123"},
      {u"-", u"-", u"-", u"-"},
      {u"1e2e3", u"1e23", u"1e23", u"1e23"},
  };
  // The separators are read at the time of the call, so the locale is switched before each one.
  for (const TCase& c : cases) {
    UseLocale({u'.', u','});
    EXPECT_EQ(vd::NormalizeNumberText(c.Text), c.DotComma) << rtl::StringToUtf8(c.Text);
    UseLocale({u',', u'.'});
    EXPECT_EQ(vd::NormalizeNumberText(c.Text), c.CommaDot) << rtl::StringToUtf8(c.Text);
    UseLocale({u',', kNbsp});
    EXPECT_EQ(vd::NormalizeNumberText(c.Text), c.CommaNbsp) << rtl::StringToUtf8(c.Text);
  }
}

// Grouping counts from the end of the integer part and leaves the sign, the fraction and the
// exponent alone. That is why the five exponent digits stay together, and why "+123", with just
// three digits, gets no separator.
TEST_F(NumberEditTest, DigitsAreGroupedBeforeTheFractionAndTheExponent) {
  EXPECT_EQ(vd::AddThousandSeparatorsVd(u"-1234567.891", true), u"-1,234,567.891");
  EXPECT_EQ(vd::AddThousandSeparatorsVd(u"123456E12345", true), u"123,456E12345");
  EXPECT_EQ(vd::AddThousandSeparatorsVd(u"+123", true), u"+123");
  EXPECT_EQ(vd::AddThousandSeparatorsVd(u"1234", false), u"1234");
  UseLocale({u',', kNbsp});
  EXPECT_EQ(vd::AddThousandSeparatorsVd(u"1234,5678", true), String(u"1") + kNbsp + u"234,5678");
}

TEST_F(NumberEditTest, TheEditFormatKeepsThePositiveSectionsDigits) {
  const std::pair<const char16_t*, const char16_t*> cases[] = {
      {u"0.00E+00", u"0.000"},
      {u"#,##0.00;(#,##0.00)", u"#,##0.00"},
      {u"'No. '0.0\" kg\"", u"0.0"},
      {u"$#,##0", u"#,##0"},
      {u"0E-00", u"000"},
      {u"", u""},
  };
  // The section after the semicolon goes, and so do the currency sign and quoted text. The full
  // stop in 'No. ' is part of a literal and is not taken for the decimal point.
  for (const auto& [format, expected] : cases) EXPECT_EQ(vd::DisplayFormatToEditFormat(format), expected) << rtl::StringToUtf8(format);

  TProbeNumberEdit* edit = MakeEdit();
  // A currency without a display format gets an edit format of its own. As soon as a display
  // format is set, the edit format follows that one, although Currency is still on.
  edit->SetCurrency(true);
  EXPECT_EQ(edit->EditFormat(), u",#.00");
  edit->SetDisplayFormat(u"0.0");
  EXPECT_EQ(edit->EditFormat(), u"0.0");
}

// --- Range and rounding.

TEST_F(NumberEditTest, ConstrainValueAppliesTheStoredRangeThenRounds) {
  // With Min below Max both bounds hold. With Min above Max, a zero stands for no bound, so {5, 0}
  // has only a lower and {0, -5} only an upper one. {3, 2}, inverted with neither at zero, limits
  // nothing, and neither does {0, 0}.
  struct TCase {
    long double Min, Max;
    unsigned Places;
    long double X, Expected;
  };
  const TCase cases[] = {
      {5, 0, 2, 3, 5},      {5, 0, 2, 700, 700},       // only the lower bound
      {0, -5, 2, -2, -5},   {0, -5, 2, -9, -9},        // only the upper bound
      {0, 10, 2, -1, 0},    {0, 10, 2, 11, 10},        // both
      {3, 2, 2, 100, 100},  {0, 0, 2, -1e6L, -1e6L},   // no limit
      {0, 0, 0, 2.5, 2},    {0, 0, 0, 3.5, 4},         // halves to even
      {0, 0, 2, 1.005L, 1.0L},                         // 100.5 rounds to even
      {0, 0, 38, 0.123456789L, 0.123456789L},          // no rounding at all
  };
  for (const TCase& c : cases) {
    TProbeNumberEdit* edit = MakeEdit();
    edit->SetMinValue(c.Min);
    edit->SetMaxValue(c.Max);
    edit->SetDecimalPlaces(c.Places);
    // Compared as doubles, so a difference that only a long double can hold does not fail the
    // case.
    EXPECT_EQ(static_cast<double>(edit->ConstrainValue(c.X)), static_cast<double>(c.Expected))
        << c.Min << "/" << c.Max << " at " << c.Places << ": " << static_cast<double>(c.X);
  }
}

TEST_F(NumberEditTest, ValuesBeyondA64BitScaleAreLeftUnroundedInsteadOfRaising) {
  TProbeNumberEdit* edit = MakeEdit();
  EXPECT_EQ(static_cast<double>(edit->ConstrainValue(1e17L)), 1e17);
  EXPECT_EQ(static_cast<double>(edit->ConstrainValue(-1e17L)), -1e17);
  // At 19 places 1.5 would scale to 1.5e19, above the signed 64-bit limit of about 9.22e18. The
  // value has to come back as it was, without an exception.
  for (unsigned places : {19u, 20u, 37u}) {
    edit->SetDecimalPlaces(places);
    EXPECT_EQ(static_cast<double>(edit->ConstrainValue(1.5L)), 1.5) << places;
  }
  // The roads the user takes get there too.
  edit->SetDecimalPlaces(2);
  // At two places 1e17 would scale to 1e19, which is also past the 64-bit limit.
  edit->SetValue(Variant(1e17));
  edit->SetFocus();
  H.Press(win::VK_UP);
  // Doubles near 1e17 lie 16 apart, so 1e17 + 1 is the same double as 1e17. What the line shows is
  // that the step neither raises nor spoils the value.
  EXPECT_EQ(Number(edit->Value()), 1e17 + 1);
}

// --- The characters taken.

TEST_F(NumberEditTest, IsValidCharFollowsPlacesDigitsAndRange) {
  // Each case asks whether Key may go in at Caret. The position matters: with "1.23" a 4 at the
  // end would be a third fraction digit, while at the start it makes 41.23 and is fine. The range
  // is judged on the text that would result, so after "-" a 5 gives -5 and is refused for 0 to 10
  // but taken for -10 to 10.
  struct TCase {
    unsigned Places;
    long double Min, Max;
    const char16_t* Text;
    int Caret;
    char16_t Key;
    bool Valid;
  };
  const TCase cases[] = {
      {2, 0, 0, u"1.2", 3, u'3', true},
      {2, 0, 0, u"1.23", 4, u'4', false},  // a third fraction digit
      {2, 0, 0, u"1.23", 0, u'4', true},
      {2, 0, 0, u"12345678901234", 14, u'5', true},
      {2, 0, 0, u"123456789012345", 15, u'6', false},  // 17 - 2 integer digits
      {2, 0, 0, u"123456789012345.", 16, u'1', false},  // and no fraction digit either
      {2, 0, 0, u"123,456,789,012,345", 0, u'1', false},
      {17, 0, 0, u"", 0, u'5', true},  // one integer digit always fits
      {17, 0, 0, u"5", 1, u'5', false},
      {18, 0, 0, u"", 0, u'5', true},
      {20, 0, 0, u"", 0, u'5', true},
      {0, 0, 0, u"12", 2, u'.', false},  // no decimal separator without places
      {0, 0, 0, u"12", 2, u'3', true},
      {2, 0, 10, u"", 0, u'-', true},  // a lone sign is 0
      {2, 0, 10, u"-", 1, u'5', false},
      {2, 0, 0, u"-", 1, u'5', true},
      {2, -10, 10, u"-", 1, u'5', true},
  };
  for (const TCase& c : cases) {
    TProbeNumberEdit* edit = MakeEdit();
    edit->SetDecimalPlaces(c.Places);
    edit->SetMinValue(c.Min);
    edit->SetMaxValue(c.Max);
    edit->SetOwnText(c.Text);
    edit->SetSelStart(c.Caret);
    // With nothing selected the key is inserted at the caret; a selection would be replaced and
    // change the count of digits being judged.
    edit->SetSelLength(0);
    EXPECT_EQ(edit->IsValidChar(c.Key), c.Valid)
        << "places " << c.Places << ", text \"" << rtl::StringToUtf8(c.Text) << "\", key "
        << static_cast<char>(c.Key);
  }
}

// --- The value by each road.

TEST_F(NumberEditTest, TypedTextGivesTheConstrainedValueAndKeepsItsText) {
  TProbeNumberEdit* edit = MakeEdit();
  // Five and zero make a lower bound only, so 3 is too small. The text stays as typed while the
  // value is already 5: correcting the text during typing would make larger numbers such as 30
  // impossible to enter.
  edit->SetMinValue(5);
  edit->SetMaxValue(0);
  TypeInto(edit, u"3");
  EXPECT_EQ(edit->Text(), u"3");
  EXPECT_EQ(Number(edit->Value()), 5.0);

  edit->SetMinValue(0);
  edit->SetMaxValue(-5);
  TypeInto(edit, u"-2");
  EXPECT_EQ(edit->Text(), u"-2");
  EXPECT_EQ(Number(edit->Value()), -5.0);

  // A lone sign counts as 0, which the upper bound of -5 turns into -5. An empty text is
  // different: it gives null and is not drawn into the range.
  TypeInto(edit, u"-");
  EXPECT_EQ(Number(edit->Value()), -5.0);
  H.Press(win::VK_BACK);
  EXPECT_TRUE(rtl::VarIsNull(edit->Value()));
}

TEST_F(NumberEditTest, TypedDigitsAreGroupedAndTheCaretKeepsItsDistanceFromTheEnd) {
  TProbeNumberEdit* edit = MakeEdit();
  edit->SetDisplayFormat(u"#,##0.00");
  TypeInto(edit, u"123456");
  EXPECT_EQ(edit->Text(), u"123,456");
  EXPECT_EQ(edit->SelStart(), 7);

  // The caret is 6 characters from the end of "123,456". After the 0 goes in, the text is 9 long,
  // and keeping those 6 puts the caret at 3, behind the new digit.
  edit->SetSelStart(1);
  H.Type(u"0");
  EXPECT_EQ(edit->Text(), u"1,023,456");
  EXPECT_EQ(edit->SelStart(), 3);
  EXPECT_EQ(Number(edit->Value()), 1023456.0);

  // Backspace steps over a separator; the next one deletes the digit before it.
  edit->SetSelStart(2);
  H.Press(win::VK_BACK);
  EXPECT_EQ(edit->Text(), u"1,023,456");
  EXPECT_EQ(edit->SelStart(), 1);
  // The 1 goes and the zero in front stays, because typing does not tidy the text. The value is
  // read as 23456 all the same.
  H.Press(win::VK_BACK);
  EXPECT_EQ(edit->Text(), u"023,456");
  EXPECT_EQ(edit->SelStart(), 0);
  EXPECT_EQ(Number(edit->Value()), 23456.0);
}

TEST_F(NumberEditTest, ACommaOrAFullStopEntersTheLocalesDecimalSeparator) {
  for (const TNumberLocale locale : {TNumberLocale{u'.', u','}, TNumberLocale{u',', u'.'}}) {
    UseLocale(locale);
    // A typed separator is taken as the decimal one in either locale. This differs from a whole
    // text passed to NormalizeNumberText, where the locale's thousands separator is dropped and
    // "1,5" can become "15".
    for (const char16_t* keys : {u"1.5", u"1,5"}) {
      TProbeNumberEdit* edit = MakeEdit();
      TypeInto(edit, keys);
      EXPECT_EQ(edit->Text(), String(u"1") + locale.Decimal + u"5") << rtl::StringToUtf8(keys);
      EXPECT_EQ(Number(edit->Value()), 1.5) << rtl::StringToUtf8(keys);
    }
  }
}

TEST_F(NumberEditTest, UpAndDownStepByIncrementAndBothStartAtIncrementFromEmpty) {
  TProbeNumberEdit* edit = MakeEdit();
  edit->SetIncrement(2.5);
  edit->SetFocus();
  H.Press(win::VK_UP);
  EXPECT_EQ(Number(edit->Value()), 2.5);
  H.Press(win::VK_UP);
  EXPECT_EQ(Number(edit->Value()), 5.0);
  // A step leaves the whole text selected, so that digits typed next replace it.
  EXPECT_EQ(edit->SelLength(), static_cast<int>(edit->Text().size()));

  // From null, Down gives 2.5 and not -2.5: the first step in either direction puts in the
  // increment itself. The two further presses then go through 0 to -2.5.
  edit->SetValue(Variant::Null());
  H.Press(win::VK_DOWN);
  EXPECT_EQ(Number(edit->Value()), 2.5);
  H.Press(win::VK_DOWN);
  H.Press(win::VK_DOWN);
  EXPECT_EQ(Number(edit->Value()), -2.5);

  // The wheel steps the same way, within the range.
  edit->SetMaxValue(0);
  // With -3 below 0 both bounds hold. One wheel step down from -2.5 would reach -5 and is stopped
  // at -3.
  edit->SetMinValue(-3);
  H.Wheel(edit->Handle(), -120);
  EXPECT_EQ(Number(edit->Value()), -3.0);
  edit->SetReadOnly(true);
  H.Press(win::VK_UP);
  EXPECT_EQ(Number(edit->Value()), -3.0);
}

TEST_F(NumberEditTest, APasteIsConstrainedAndOneThatDoesNotConvertRestoresTheText) {
  TProbeNumberEdit* edit = MakeEdit();
  edit->SetDecimalPlaces(0);
  TypeInto(edit, u"12");
  // The caret stands behind the typed 12, yet the first paste gives 2 and not 122, so a paste
  // replaces the whole text. With no decimal places, 2.5 and 3.5 round to the even neighbours 2
  // and 4.
  const std::pair<const char16_t*, double> pasted[] = {{u"2.5", 2}, {u"3.5", 4}, {u"1,234", 1234}};
  for (const auto& [text, value] : pasted) {
    ui::Clipboard()->SetAsText(text);
    edit->Perform(win::WM_PASTE, 0, 0);
    EXPECT_EQ(Number(edit->Value()), value) << rtl::StringToUtf8(text);
  }
  ui::Clipboard()->SetAsText(u"abc");
  edit->Perform(win::WM_PASTE, 0, 0);
  // The text from before the failed paste is back and entirely selected, which the length of 4
  // below confirms.
  EXPECT_EQ(edit->Text(), u"1234");
  EXPECT_EQ(Number(edit->Value()), 1234.0);
  EXPECT_EQ(edit->SelLength(), 4);
}

TEST_F(NumberEditTest, TheDisplayTextShowsUnfocusedAndTheEditTextFocused) {
  TProbeNumberEdit* edit = MakeEdit();
  edit->SetDisplayFormat(u"#,##0.00 'kg'");
  edit->SetValue(Variant(1234.5));
  EXPECT_EQ(edit->Text(), u"1,234.50 kg");
  EXPECT_EQ(edit->DisplayText(), u"1,234.50 kg");
  edit->SetFocus();
  // The edit text leaves out the quoted unit but keeps the grouping and the two decimals, as the
  // edit format does.
  EXPECT_EQ(edit->Text(), u"1,234.50");
  AddBox(Form, 300)->SetFocus();
  EXPECT_EQ(edit->Text(), u"1,234.50 kg");

  // A currency without a format of its own.
  TProbeNumberEdit* money = MakeEdit();
  money->SetCurrency(true);
  money->SetValue(Variant(1234.5));
  EXPECT_EQ(money->Text(), u"$1,234.50");
  money->SetFocus();
  EXPECT_EQ(money->Text(), u"1,234.50");

  // Setting a text that is no number raises and keeps the value.
  EXPECT_THROW(money->SetText(u"abc"), rtl::EConvertError);
  EXPECT_EQ(Number(money->Value()), 1234.5);
}

// --- A bound editor.

class NumberEditFieldTest : public NumberEditTest {
 protected:
  NumberEditFieldTest() {
    DataSet->FieldDefs()->Add(u"Price", db::ftFloat);
    DataSet->FieldDefs()->Add(u"Amount", db::ftBCD, 2);
    DataSet->FieldDefs()->Add(u"Count", db::ftInteger);
    DataSet->AddRecordData({Variant(2.5), Variant(3), Variant(4)});
    Source->SetDataSet(DataSet.get());
    DataSet->Open();
  }
  // The form has to go in this destructor. The data source and the table are members of this class
  // and are destroyed before the base destructor runs, so leaving the form to the base would let
  // bound editors outlive their source.
  ~NumberEditFieldTest() override {
    rtl::Free(Form);
    Form = nullptr;
  }
  TProbeNumberEdit* MakeBound(const char16_t* FieldName) {
    TProbeNumberEdit* edit = MakeEdit();
    edit->SetDataSource(Source.get());
    edit->SetDataField(FieldName);
    return edit;
  }

  rtl::Owned<db::TMemoryDataSet> DataSet{rtl::Create<db::TMemoryDataSet>(nullptr)};
  rtl::Owned<db::TDataSource> Source{rtl::Create<db::TDataSource>(nullptr)};
};

TEST_F(NumberEditFieldTest, UnsetSettingsComeFromTheField) {
  // The limits and formats are put on the fields before any editor is bound, so the editor finds
  // them when it takes up the field.
  auto* price = static_cast<db::TFloatField*>(DataSet->FieldByName(u"Price"));
  price->SetDisplayFormat(u"0.000");
  price->SetCurrency(true);
  price->SetMinValue(1);
  price->SetMaxValue(9);
  auto* amount = static_cast<db::TBCDField*>(DataSet->FieldByName(u"Amount"));
  amount->SetCurrency(true);
  amount->SetMinValue(rtl::Currency::FromDouble(-2.5));
  amount->SetMaxValue(rtl::Currency::FromDouble(7.25));
  auto* count = static_cast<db::TIntegerField*>(DataSet->FieldByName(u"Count"));
  count->SetMinValue(-4);
  count->SetMaxValue(40);

  TProbeNumberEdit* edit = MakeBound(u"Price");
  EXPECT_EQ(edit->DisplayFormat(), u"0.000");
  EXPECT_TRUE(edit->Currency());
  EXPECT_EQ(static_cast<double>(edit->MinValue()), 1.0);
  EXPECT_EQ(static_cast<double>(edit->MaxValue()), 9.0);
  // This field has both a display format and the currency flag, and the format wins: "2.500"
  // without a currency sign. Amount has only the flag and shows "$3.00".
  EXPECT_EQ(edit->Text(), u"2.500");

  edit->SetDataField(u"Amount");
  EXPECT_EQ(edit->DisplayFormat(), u"");
  EXPECT_TRUE(edit->Currency());
  EXPECT_EQ(static_cast<double>(edit->MinValue()), -2.5);
  EXPECT_EQ(static_cast<double>(edit->MaxValue()), 7.25);
  EXPECT_EQ(edit->Text(), u"$3.00");

  edit->SetDataField(u"Count");
  EXPECT_FALSE(edit->Currency());
  EXPECT_EQ(static_cast<double>(edit->MinValue()), -4.0);
  EXPECT_EQ(static_cast<double>(edit->MaxValue()), 40.0);

  // Set, each is the editor's own.
  edit->SetMaxValue(5);
  edit->SetCurrency(false);
  edit->SetDataField(u"Price");
  EXPECT_EQ(static_cast<double>(edit->MaxValue()), 5.0);
  EXPECT_EQ(static_cast<double>(edit->MinValue()), 1.0);
  EXPECT_FALSE(edit->Currency());
  edit->SetDataSource(nullptr);
}

TEST_F(NumberEditFieldTest, TheValueIsWrittenAsANumberWhenTheUserLeaves) {
  TProbeNumberEdit* edit = MakeBound(u"Price");
  // The test never calls Edit on the table. Typing and then leaving must be enough to put it in
  // edit mode and write 7.25 into the field.
  TypeInto(edit, u"7.25");
  AddBox(Form, 300)->SetFocus();
  EXPECT_EQ(DataSet->FieldByName(u"Price")->AsFloat(), 7.25);
  EXPECT_EQ(edit->Text(), u"7.25");
  edit->SetDataSource(nullptr);
}

// --- The calculator.

TEST_F(NumberEditTest, TheCalculatorOpensUnderTheEditWithItsValueAndTextHeight) {
  UseRecordingCalculator();
  // Each pass makes a new editor, which creates a calculator of its own, so Last has to be read
  // again after the drop-down opens.
  for (const bool rightToLeft : {false, true}) {
    TProbeNumberEdit* edit = MakeEdit();
    edit->RightToLeft = rightToLeft;
    edit->EditButton()->SetVisible(true);
    int dropDowns = 0;
    edit->SetOnDropDown([&](rtl::TObject*) { ++dropDowns; });
    edit->SetFocus();
    H.Press(win::VK_DOWN, win::headless::ksAlt);
    ASSERT_TRUE(edit->CalculatorVisible());
    TRecordingCalculator* calculator = TRecordingCalculator::Last;
    ASSERT_NE(calculator, nullptr);
    EXPECT_EQ(calculator->Owner(), edit);
    EXPECT_EQ(dropDowns, 1);
    // Null goes over as 0.
    EXPECT_EQ(calculator->Given.AsInteger(), 0);
    EXPECT_EQ(calculator->TextHeight, Row);
    const gfx::TRect bounds = edit->BoundsRect();
    // BoundsRect is relative to the form, while the calculator is placed in screen coordinates, so
    // both corners are converted first.
    const int left = Form->ClientToScreen({bounds.Left, 0}).X;
    const int bottom = Form->ClientToScreen({0, bounds.Bottom}).Y;
    // Read from right to left, the right edges line up: the editor is 121 wide and the calculator
    // 200, so it starts 79 pixels to the left of the editor.
    EXPECT_EQ(calculator->ShownAt.X, rightToLeft ? left + edit->Width() - 200 : left) << rightToLeft;
    EXPECT_EQ(calculator->ShownAt.Y, bottom);
    EXPECT_TRUE(edit->DroppedDown());
  }
}

TEST_F(NumberEditTest, KeysGoToTheOpenCalculatorAndEscCancels) {
  UseRecordingCalculator();
  TProbeNumberEdit* edit = MakeEdit();
  edit->SetValue(Variant(4));
  std::vector<bool> closes;
  edit->SetOnCloseUp([&](rtl::TObject*, bool Accept) { closes.push_back(Accept); });
  edit->SetFocus();
  edit->DropDown();
  TRecordingCalculator* calculator = TRecordingCalculator::Last;
  EXPECT_EQ(calculator->Given.AsFloat(), 4.0);
  const String before = edit->Text();
  // The letters, the tilde and the space are no part of a number. They must arrive too, since the
  // editor's own check of characters does not apply while the calculator is open.
  H.Type(u"7+x~ ");
  H.Press(win::VK_BACK);
  // Enter is handed on like the other keys, as "\r". It does not close the drop-down by itself,
  // which the visibility check below confirms.
  H.Press(win::VK_RETURN);
  EXPECT_EQ(calculator->Chars, u"7+x~ \b\r");
  EXPECT_EQ(edit->Text(), before);
  EXPECT_TRUE(edit->CalculatorVisible());

  // Esc is kept by the editor: it hides the calculator and reports a close that was not accepted,
  // so the value stays 4.
  H.Press(win::VK_ESCAPE);
  EXPECT_FALSE(edit->CalculatorVisible());
  EXPECT_FALSE(edit->DroppedDown());
  EXPECT_EQ(calculator->Hides, 1);
  EXPECT_EQ(closes, std::vector<bool>{false});
  EXPECT_EQ(Number(edit->Value()), 4.0);

  // Leaving the editor closes it the same way.
  edit->DropDown();
  ASSERT_TRUE(edit->CalculatorVisible());
  AddBox(Form, 300)->SetFocus();
  EXPECT_FALSE(edit->CalculatorVisible());
  EXPECT_EQ(closes, (std::vector<bool>{false, false}));
}

TEST_F(NumberEditTest, AnAcceptedCalculatorValueIsConstrainedLikeEveryOther) {
  UseRecordingCalculator();
  TProbeNumberEdit* edit = MakeEdit();
  edit->SetMinValue(0);
  edit->SetMaxValue(10);
  edit->SetDecimalPlaces(1);
  std::vector<bool> closes;
  edit->SetOnCloseUp([&](rtl::TObject*, bool Accept) { closes.push_back(Accept); });
  edit->SetFocus();
  // The range is 0 to 10 with one decimal place: 42 is cut to 10, 3.14159 rounds to 3.1 and -1 is
  // raised to 0. A variant holding an error ends in 0 without raising.
  const std::pair<Variant, double> accepted[] = {
      {Variant(42), 10.0}, {Variant(3.14159), 3.1}, {Variant(-1.0f), 0.0}, {Variant::FromError(-1), 0.0}};
  for (const auto& [given, value] : accepted) {
    edit->DropDown();
    // The result is set only after the drop-down opens, because Last is null before the first
    // opening.
    TRecordingCalculator::Last->NextValue = given;
    TRecordingCalculator::Last->Close(true);
    EXPECT_FALSE(edit->CalculatorVisible());
    EXPECT_EQ(Number(edit->Value()), value);
  }
  EXPECT_EQ(closes.size(), 4u);

  // With no calculator class there is nothing to drop down.
  vd::VoDidManager()->SetPopupCalculatorClass(nullptr);
  TProbeNumberEdit* plain = MakeEdit();
  int dropDowns = 0;
  plain->SetOnDropDown([&](rtl::TObject*) { ++dropDowns; });
  plain->DropDown();
  EXPECT_FALSE(plain->CalculatorVisible());
  EXPECT_EQ(dropDowns, 0);
}

TEST_F(NumberEditTest, TheLibrarysCalculatorComputesOnEnterAndAcceptsOnTheSecond) {
  TProbeNumberEdit* edit = MakeEdit();
  edit->SetMinValue(0);
  edit->SetMaxValue(10);
  edit->EditButton()->SetVisible(true);
  edit->SetFocus();
  H.Press(win::VK_DOWN, win::headless::ksAlt);
  // Pumping lets posted messages run, so that the checks and the keys that follow meet the
  // calculator in its settled state.
  H.Pump();
  ASSERT_TRUE(edit->CalculatorVisible());
  H.Type(u"4*5");
  // The first Enter works out 4 * 5 and leaves the calculator open with 20. The second accepts the
  // 20, which the range then cuts to 10.
  H.Press(win::VK_RETURN);
  H.Pump();
  EXPECT_TRUE(edit->CalculatorVisible());
  H.Press(win::VK_RETURN);
  H.Pump();
  EXPECT_FALSE(edit->CalculatorVisible());
  EXPECT_EQ(Number(edit->Value()), 10.0);
  EXPECT_TRUE(edit->Focused());

  // Esc leaves the value as it was.
  H.Press(win::VK_DOWN, win::headless::ksAlt);
  H.Pump();
  ASSERT_TRUE(edit->CalculatorVisible());
  // The 3 goes to the calculator only. Had it been accepted it would lie within the range and
  // show, so the unchanged 10 proves that Esc discarded it.
  H.Type(u"3");
  H.Press(win::VK_ESCAPE);
  H.Pump();
  EXPECT_FALSE(edit->CalculatorVisible());
  EXPECT_EQ(Number(edit->Value()), 10.0);
}

// --- Filing.

TEST_F(NumberEditTest, OnlyTheSettingsSetAreFiled) {
  TProbeNumberEdit* edit = MakeEdit();
  // None of these settings has been touched yet, so their names must not appear in the text at
  // all, not even with default values.
  std::string text = vd_test::StreamedText(edit);
  for (const char* name : {"currency", "DisplayFormat", "Increment", "MaxValue", "MinValue", "Value"})
    EXPECT_EQ(text.find(name), std::string::npos) << name << "\n" << text;

  // Currency is already off without this call. Setting it makes it the editor's own, and it is
  // filed for that reason, not because the value differs.
  edit->SetCurrency(false);
  edit->SetIncrement(0.5);
  edit->SetMinValue(1);
  edit->SetValue(Variant(3.5));
  text = vd_test::StreamedText(edit);
  EXPECT_NE(text.find("currency = False"), std::string::npos) << text;
  EXPECT_NE(text.find("Increment = 0.5"), std::string::npos) << text;
  EXPECT_NE(text.find("MinValue = 1"), std::string::npos) << text;
  EXPECT_EQ(text.find("MaxValue"), std::string::npos) << text;

  rtl::TMemoryStream s;
  rtl::WriteComponent(&s, edit);
  // Writing leaves the position at the end of the stream, so it is moved back before the copy is
  // read.
  s.SetPosition(0);
  TProbeNumberEdit* copy = MakeEdit();
  rtl::ReadComponent(&s, copy);
  EXPECT_EQ(static_cast<double>(copy->Increment()), 0.5);
  EXPECT_EQ(Number(copy->Value()), 3.5);
  // The copy must also know that Currency was set. Off by itself would look the same as unset, and
  // a bound copy would then take the field's setting instead.
  EXPECT_TRUE(copy->AssignedValues().Contains(vd::evCurrencyVd));
}

}  // namespace
