/*
 * Gives the streaming tests a set of classes to write and read, plus short routes between an
 * object, its binary bytes and its text form. A widget goes to bytes through Stream, bytes go to
 * text and back through ToText and ToBinary, and ReadBack turns bytes into a component again.
 * RegisterTestClasses has to run before a read that creates components from the class names in the
 * bytes. Widgets note their Loaded calls, and counts set while loading, in one shared Log, so a
 * test can check the order of events.
 */
#pragma once
// Streamable test classes: a widget component with published properties of every kind, a
// collection of bars, a sub-object and two extra named properties (an integer list and a
// binary block), and helpers to stream through memory.

#include <string>
#include <vector>

#include "platform/rtl/class_registry.h"
#include "platform/rtl/collection.h"
#include "platform/rtl/component.h"
#include "platform/rtl/filer.h"
#include "platform/rtl/form_text.h"
#include "platform/rtl/published.h"
#include "platform/rtl/streams.h"
#include "platform/rtl/utf.h"

namespace streaming_test {

using rtl::Integer;
using rtl::String;

enum TShape { shCircle, shSquare, shTriangle };
RTL_ENUM_INFO(TShape, shCircle, shSquare, shTriangle)
using TShapes = rtl::Set<TShape>;

// What happened while reading, in order.
inline std::vector<std::string>& Log() {
  // One log serves the whole test program and nothing here empties it, so a test that compares its
  // content has to clear it first.
  static std::vector<std::string> log;
  return log;
}

inline std::string Utf8(const String& s) { return rtl::StringToUtf8(s); }

class TBar : public rtl::TCollectionItem {
  // The defaults match the initial values of the fields (64 and shCircle), so a bar whose stream
  // leaves Width or Shape out still holds the value that was meant. Change both together.
  RTL_CLASS(TBar, rtl::TCollectionItem)
  RTL_PUBLISHED(TBar, rtl::TCollectionItem, RTL_PROP(Caption), RTL_PROP(Width).Default(64),
                RTL_PROP(Shape).Default(shCircle))
 public:
  explicit TBar(rtl::TCollection* Collection) : TCollectionItem(Collection) {}
  const String& Caption() const { return FCaption; }
  void SetCaption(const String& Value) { FCaption = Value; }
  Integer Width() const { return FWidth; }
  void SetWidth(Integer Value) { FWidth = Value; }
  TShape Shape() const { return FShape; }
  void SetShape(TShape Value) { FShape = Value; }

 private:
  String FCaption;
  Integer FWidth = 64;
  TShape FShape = shCircle;
};

// A sub-object streamed as "Font.Size" and "Font.Name".
class TFontLike : public rtl::TPersistent {
  RTL_CLASS(TFontLike, rtl::TPersistent)
  RTL_PUBLISHED(TFontLike, rtl::TPersistent, RTL_PROP(Size).Default(10), RTL_PROP(Name))
 public:
  Integer Size() const { return FSize; }
  void SetSize(Integer Value) { FSize = Value; }
  const String& Name() const { return FName; }
  void SetName(const String& Value) { FName = Value; }

 private:
  Integer FSize = 10;
  String FName;
};

class TWidget : public rtl::TComponent {
  // Bars and Font have no setter: a read fills the objects the widget already holds, so both must
  // exist once the constructor is done. Where a default is given it equals the field's initial
  // value, as with Enabled, which starts true.
  RTL_CLASS(TWidget, rtl::TComponent)
  RTL_PUBLISHED(TWidget, rtl::TComponent, RTL_PROP(Count).Default(0), RTL_PROP(Caption), RTL_PROP(Secret).Stored(false),
                RTL_PROP(Note).Stored(&TWidget::IsNoteStored), RTL_PROP(Ratio), RTL_PROP(Scale), RTL_PROP(Price),
                RTL_PROP(Big).Default(0), RTL_PROP(Shape).Default(shCircle), RTL_PROP(Shapes).Default(TShapes{}),
                RTL_PROP(Enabled).Default(true), RTL_PROP(Value), RTL_PROP_READONLY(Bars), RTL_PROP_READONLY(Font),
                RTL_PROP(Buddy))
 public:
  // The item class given here decides what Add creates, and AddBar's cast to TBar relies on it.
  explicit TWidget(rtl::TComponent* AOwner)
      : TComponent(AOwner), FBars(rtl::Create<rtl::TOwnedCollection>(this, TBar::StaticClass())) {}

  Integer Count() const { return FCount; }
  void SetCount(Integer Value) {
    if (ComponentState().Contains(rtl::csLoading)) Log().push_back("set Count while loading " + Utf8(Name()));
    FCount = Value;
  }
  const String& Caption() const { return FCaption; }
  void SetCaption(const String& Value) { FCaption = Value; }
  const String& Secret() const { return FSecret; }
  void SetSecret(const String& Value) { FSecret = Value; }
  // Stored only while the widget counts something.
  const String& Note() const { return FNote; }
  void SetNote(const String& Value) { FNote = Value; }
  // Asked at writing time: with FCount at 0 a note is left out even when it has text.
  bool IsNoteStored() const { return FCount != 0; }
  double Ratio() const { return FRatio; }
  void SetRatio(double Value) { FRatio = Value; }
  float Scale() const { return FScale; }
  void SetScale(float Value) { FScale = Value; }
  rtl::Currency Price() const { return FPrice; }
  void SetPrice(rtl::Currency Value) { FPrice = Value; }
  rtl::Int64 Big() const { return FBig; }
  void SetBig(rtl::Int64 Value) { FBig = Value; }
  TShape Shape() const { return FShape; }
  void SetShape(TShape Value) { FShape = Value; }
  TShapes Shapes() const { return FShapes; }
  void SetShapes(TShapes Value) { FShapes = Value; }
  bool Enabled() const { return FEnabled; }
  void SetEnabled(bool Value) { FEnabled = Value; }
  const rtl::Variant& Value() const { return FValue; }
  void SetValue(const rtl::Variant& Value) { FValue = Value; }
  rtl::TOwnedCollection* Bars() const { return FBars.get(); }
  TFontLike* Font() const { return FFont.get(); }
  TWidget* Buddy() const { return FBuddy; }
  void SetBuddy(TWidget* Value) { FBuddy = Value; }

  // The extra named properties.
  std::vector<Integer> Widths;
  rtl::TBytes Data;

  TBar* AddBar(const String& Caption, Integer Width = 64, TShape Shape = shCircle) {
    auto* bar = static_cast<TBar*>(FBars->Add());
    bar->SetCaption(Caption);
    bar->SetWidth(Width);
    bar->SetShape(Shape);
    return bar;
  }

  // Reports the components this widget owns, in index order, so that they are written nested
  // inside it.
  void GetChildren(const rtl::TGetChildProc& Proc, rtl::TComponent*) override {
    for (Integer i = 0; i < ComponentCount(); ++i) Proc(Components(i));
  }

  void Loaded() override {
    // The states are logged before the inherited call, which may change them, so the entry shows
    // what held on arrival.
    Log().push_back("loaded " + Utf8(Name()) + (ComponentState().Contains(rtl::csLoading) ? " (loading)" : "") +
                    (ComponentState().Contains(rtl::csReading) ? " (reading)" : ""));
    TComponent::Loaded();
  }

  void Notification(rtl::TComponent* AComponent, rtl::TOperation Operation) override {
    TComponent::Notification(AComponent, Operation);
    // Buddy is not owned, so the pointer is dropped when its target is removed; otherwise it would
    // be left pointing at a freed component.
    if (Operation == rtl::opRemove && AComponent == FBuddy) FBuddy = nullptr;
  }

 protected:
  void DefineProperties(rtl::TFiler* Filer) override {
    TComponent::DefineProperties(Filer);
    // The cast gives nullptr both without an ancestor and for one that is not a TWidget, and then
    // a non-empty value is enough to be written. With an ancestor the difference counts: an empty
    // Widths against an ancestor's {1, 2} is written as an empty list, which clears the inherited
    // values on reading.
    auto* ancestor = dynamic_cast<TWidget*>(Filer->Ancestor());
    Filer->DefineProperty(u"Widths", {this, &TWidget::ReadWidths}, {this, &TWidget::WriteWidths},
                          ancestor != nullptr ? ancestor->Widths != Widths : !Widths.empty());
    Filer->DefineBinaryProperty(
        u"Data", [this](rtl::TStream* S) { ReadData(S); }, [this](rtl::TStream* S) { WriteData(S); },
        ancestor != nullptr ? ancestor->Data != Data : !Data.empty());
  }

 private:
  void ReadWidths(rtl::TReader* Reader) {
    // Reading into a widget that already has widths must replace them, not append.
    Widths.clear();
    Reader->ReadListBegin();
    while (!Reader->EndOfList()) Widths.push_back(Reader->ReadInteger());
    Reader->ReadListEnd();
  }
  void WriteWidths(rtl::TWriter* Writer) {
    Writer->WriteListBegin();
    for (Integer w : Widths) Writer->WriteInteger(w);
    Writer->WriteListEnd();
  }
  void ReadData(rtl::TStream* S) {
    // S holds this property's bytes and nothing else, so its size is the length of Data. An empty
    // block skips the read, since data() of an empty vector may be null.
    Data.resize(static_cast<std::size_t>(S->Size()));
    if (!Data.empty()) S->ReadBuffer(Data.data(), static_cast<Integer>(Data.size()));
  }
  void WriteData(rtl::TStream* S) {
    if (!Data.empty()) S->WriteBuffer(Data.data(), static_cast<Integer>(Data.size()));
  }

  Integer FCount = 0;
  String FCaption;
  String FSecret;
  String FNote;
  double FRatio = 0;
  float FScale = 0;
  rtl::Currency FPrice;
  rtl::Int64 FBig = 0;
  TShape FShape = shCircle;
  TShapes FShapes;
  bool FEnabled = true;
  rtl::Variant FValue;
  rtl::Owned<rtl::TOwnedCollection> FBars;
  rtl::Owned<TFontLike> FFont = rtl::MakeOwned<TFontLike>();
  TWidget* FBuddy = nullptr;
};

// A widget subclass adding one property after the inherited ones.
class TFancyWidget : public TWidget {
  RTL_CLASS(TFancyWidget, TWidget)
  RTL_PUBLISHED(TFancyWidget, TWidget, RTL_PROP(Glow).Default(0))
 public:
  using TWidget::TWidget;
  Integer Glow() const { return FGlow; }
  void SetGlow(Integer Value) { FGlow = Value; }

 private:
  Integer FGlow = 0;
};

// Never registered.
class TUnregisteredThing : public rtl::TComponent {
  RTL_CLASS(TUnregisteredThing, rtl::TComponent)
 public:
  using TComponent::TComponent;
};

// TBar and TFontLike are absent because the reader does not look them up by name: the collection
// creates its bars and the widget holds its font from the start. The text tests call this before
// each test, so a repeated registration has to be harmless.
inline void RegisterTestClasses() { rtl::RegisterClasses({TWidget::StaticClass(), TFancyWidget::StaticClass()}); }

// The binary stream of Root as bytes.
inline std::string Stream(rtl::TComponent* Root, rtl::TComponent* Ancestor = nullptr) {
  rtl::TMemoryStream s;
  if (Ancestor != nullptr)
    rtl::WriteDescendent(&s, Root, Ancestor);
  else
    rtl::WriteComponent(&s, Root);
  return std::string(static_cast<const char*>(s.Memory()), static_cast<std::size_t>(s.Size()));
}

inline std::string ToText(const std::string& Binary) {
  rtl::TMemoryStream in;
  in.WriteBuffer(Binary.data(), static_cast<Integer>(Binary.size()));
  // Writing leaves the position at the end; without the reset the converter would find nothing to
  // read.
  in.SetPosition(0);
  rtl::TMemoryStream out;
  rtl::ObjectBinaryToText(&in, &out);
  return std::string(static_cast<const char*>(out.Memory()), static_cast<std::size_t>(out.Size()));
}

inline std::string ToBinary(const std::string& Text) {
  rtl::TMemoryStream in;
  if (!Text.empty()) in.WriteBuffer(Text.data(), static_cast<Integer>(Text.size()));
  in.SetPosition(0);
  rtl::TMemoryStream out;
  rtl::ObjectTextToBinary(&in, &out);
  return std::string(static_cast<const char*>(out.Memory()), static_cast<std::size_t>(out.Size()));
}

// Reads Bytes into Instance (or a new component when it is nullptr).
inline rtl::TComponent* ReadBack(const std::string& Bytes, rtl::TComponent* Instance) {
  // A component created for nullptr belongs to the caller, who has to free it.
  rtl::TMemoryStream s;
  s.WriteBuffer(Bytes.data(), static_cast<Integer>(Bytes.size()));
  s.SetPosition(0);
  return rtl::ReadComponent(&s, Instance);
}

}  // namespace streaming_test
