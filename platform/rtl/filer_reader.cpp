// The reader's component level: components, properties, collections, references and the
// loading protocol.

#include <algorithm>

#include "platform/rtl/class_registry.h"
#include "platform/rtl/collection.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/filer.h"
#include "platform/rtl/published.h"
#include "platform/rtl/scope.h"
#include "platform/rtl/strings.h"

namespace rtl {

namespace {

// Hears which components go while it listens.
class TGoneWatcher : public TComponent {
  RTL_CLASS(TGoneWatcher, TComponent)
 public:
  explicit TGoneWatcher(TComponent* AOwner) : TComponent(AOwner) {}
  // Addresses only: by the time FreeCreated walks this list the components are gone, so entries
  // may be compared but not dereferenced.
  std::vector<TComponent*> Gone;

 protected:
  void Notification(TComponent* AComponent, TOperation Operation) override {
    TComponent::Notification(AComponent, Operation);
    if (Operation == opRemove) Gone.push_back(AComponent);
  }
};

// Deeper nesting than this is taken for a damaged stream rather than followed until the
// stack runs out.
constexpr Integer kMaxNesting = 256;

// The kinds ReadPropValue stores from a plain integer. Enumerations and sets are ordinals too, but
// have value forms of their own and are handled apart.
bool IsOrdinalKind(TTypeKind Kind) { return Kind == tkInteger || Kind == tkInt64 || Kind == tkChar || Kind == tkWChar; }

// The result has at least one part, which is why callers may use parts[0] and back() unchecked.
// "Font.Size" gives "Font" and "Size", and an empty name gives one empty part.
std::vector<String> SplitDots(const String& Name) {
  std::vector<String> parts;
  std::size_t start = 0;
  for (std::size_t dot = Name.find(u'.'); dot != String::npos; dot = Name.find(u'.', start)) {
    parts.push_back(Name.substr(start, dot - start));
    start = dot + 1;
  }
  parts.push_back(Name.substr(start));
  return parts;
}

[[noreturn]] void PropertyNotFound(const String& Name) { throw EReadError(u"Property " + Name + u" does not exist"); }

}  // namespace

// FPropName is the request ReadProperty leaves before calling DefineProperties. An object offers
// its extra properties one after another through here; those that do not match return at once, and
// the match clears the request, which also tells ReadProperty that the value has been taken up.
void TReader::DefineProperty(const String& Name, const TReaderProc& ReadData, const TWriterProc&, bool) {
  if (FPropName.empty() || !ReadData || !SameText(Name, FPropName)) return;
  // Cleared first: the value may hold items whose own properties come through here.
  FPropName.clear();
  ReadData(this);
}

void TReader::DefineBinaryProperty(const String& Name, const TStreamProc& ReadData, const TStreamProc&, bool) {
  if (FPropName.empty() || !ReadData || !SameText(Name, FPropName)) return;
  FPropName.clear();
  const TBytes bytes = ReadBinary();
  TMemoryStream data;
  if (!bytes.empty()) data.WriteBuffer(bytes.data(), static_cast<Integer>(bytes.size()));
  // Writing left the position at the end. The handler gets its own copy of the bytes, so however
  // much of it is read, the main stream stands just after the value.
  data.SetPosition(0);
  ReadData(&data);
}

TReader::TNesting::TNesting(TReader* Reader) : FReader(Reader) {
  // Throws before counting. A constructor that throws gets no destructor call, so FDepth stays
  // balanced.
  if (FReader->FDepth >= kMaxNesting) throw EReadError(u"Invalid stream format.");
  ++FReader->FDepth;
}

TReader::TNesting::~TNesting() { --FReader->FDepth; }

// Only the read that finds FReading false starts the lists afresh. Reads of children run inside it
// and add to the same lists, and the caller uses Outermost to decide who finishes or abandons
// them.
void TReader::BeginReading(bool& Outermost) {
  Outermost = !FReading;
  if (!Outermost) return;
  FReading = true;
  FLoaded.clear();
  FFixups.clear();
}

// A component that is already listed keeps its first place, so Loaded runs once for it.
void TReader::AddLoaded(TComponent* Component) {
  if (std::find(FLoaded.begin(), FLoaded.end(), Component) == FLoaded.end()) FLoaded.push_back(Component);
}

// Drops the pending references and clears the states without calling Loaded. It goes through the
// pointers in FLoaded, so anything freed must have left that list before.
void TReader::AbandonReading() {
  for (TComponent* c : FLoaded) {
    c->ExcludeState(csReading);
    c->ExcludeState(csLoading);
  }
  FLoaded.clear();
  FFixups.clear();
  FReading = false;
}

// The watcher asks to be told when any other listed component is freed. Whatever goes along with
// Component therefore ends up in Gone, and its entries are removed from both lists before
// EndReading or AbandonReading could follow a dead pointer.
void TReader::FreeCreated(TComponent* Component) {
  Owned<TGoneWatcher> watcher(Create<TGoneWatcher>(nullptr));
  for (TComponent* c : FLoaded)
    if (c != Component) watcher->FreeNotification(c);
  std::erase(FLoaded, Component);
  std::erase_if(FFixups, [&](const TFixup& f) { return f.Instance == Component; });
  Free(Component);
  for (TComponent* gone : watcher->Gone) {
    std::erase(FLoaded, gone);
    std::erase_if(FFixups, [&](const TFixup& f) { return f.Instance == gone; });
  }
}

void TReader::EndReading() {
  std::vector<TFixup> fixups = std::move(FFixups);
  FFixups.clear();
  // References may name components read after the property: they are resolved once all
  // are there. A name that matches nothing leaves the property as it was.
  for (const TFixup& f : fixups)
    if (TComponent* target = FindReference(f.Name); target != nullptr) f.Prop->SetObject(f.Instance, target);
  // The list is moved out and FReading reset before the first Loaded call, so a Loaded that reads
  // through this reader again starts a fresh outermost read and does not disturb the list being
  // walked.
  std::vector<TComponent*> loaded = std::move(FLoaded);
  FLoaded.clear();
  FReading = false;
  for (std::size_t i = 0; i < loaded.size(); ++i) {
    try {
      loaded[i]->Loaded();
    } catch (...) {
      // FLoaded is already empty, so AbandonReading in the caller can no longer reach these. The
      // component that failed and those after it lose csLoading here instead.
      for (std::size_t j = i; j < loaded.size(); ++j) loaded[j]->ExcludeState(csLoading);
      throw;
    }
  }
}

TComponent* TReader::FindReference(const String& Name) const {
  TComponent* root = Root();
  if (root == nullptr || Name.empty()) return nullptr;
  const std::vector<String> parts = SplitDots(Name);
  // The first part may name the root itself or a component of it. With a root called Form1,
  // "Form1.Panel1" starts at the root and "Panel1" is looked up in it; both end at the same
  // component. Later parts are looked up in the component before them.
  TComponent* c = SameText(root->Name(), parts[0]) ? root : root->FindComponent(parts[0]);
  for (std::size_t i = 1; i < parts.size() && c != nullptr; ++i) c = c->FindComponent(parts[i]);
  return c;
}

// With no OnError assigned the answer is false, and the caller rethrows.
bool TReader::HandleError(const String& Message) {
  bool handled = false;
  if (OnError) OnError(this, Message, handled);
  return handled;
}

void TReader::ReadPrefix(TFilerFlags& Flags, Integer& ChildPos) {
  Flags = TFilerFlags();
  ChildPos = -1;
  // The flags byte is no value tag: it is read as a plain byte.
  const Byte tag = NextByte();
  // Without the high four bits set, the byte is the length of the class name and stays unread for
  // ReadStr. 0xF2 has only bit 1 set below them, so it means ffChildPos, and an integer follows.
  if ((tag & 0xF0) != 0xF0) return;
  FStream->Seek(1, soCurrent);
  if ((tag & (1u << ffInherited)) != 0) Flags.Include(ffInherited);
  if ((tag & (1u << ffChildPos)) != 0) Flags.Include(ffChildPos);
  if ((tag & (1u << ffInline)) != 0) Flags.Include(ffInline);
  if (Flags.Contains(ffChildPos)) ChildPos = ReadInteger();
}

TComponent* TReader::ReadRootComponent(TComponent* ARoot) {
  ReadSignature();
  bool outermost = false;
  BeginReading(outermost);
  bool created = false;
  try {
    TFilerFlags flags;
    Integer childPos;
    ReadPrefix(flags, childPos);
    const String className = ReadStr();
    const String name = ReadStr();
    if (ARoot == nullptr) {
      const TClass* cls = GetClass(className);
      if (cls == nullptr || !cls->InheritsFrom(TComponent::StaticClass()))
        throw EClassNotFound(u"Class " + className + u" not found");
      ARoot = cls->CreateComponent(nullptr);
      created = true;
      if (!name.empty()) ARoot->SetName(name);
    }
    FRoot = ARoot;
    // ReadData moves FParent along with the nesting but leaves FOwner alone, so children at any
    // depth are looked up in the root and made with it as owner.
    FOwner = ARoot;
    FParent = ARoot;
    ARoot->IncludeState(csLoading);
    ARoot->IncludeState(csReading);
    AddLoaded(ARoot);
    ARoot->ReadState(this);
    ARoot->ExcludeState(csReading);
    if (outermost) EndReading();
  } catch (...) {
    // Must come before the root is freed, since the root is in FLoaded and has its states cleared
    // through it.
    if (outermost) AbandonReading();
    if (created) Free(ARoot);
    throw;
  }
  return ARoot;
}

TComponent* TReader::FindComponentInstance(const String& ClassName, const String& Name, TFilerFlags Flags,
                                           bool& Created) {
  Created = false;
  TComponent* component = nullptr;
  // A component without a name cannot be matched to an existing one and goes on to the steps
  // below.
  if (!Name.empty() && FOwner != nullptr) component = FOwner->FindComponent(Name);
  if (component != nullptr) return component;
  const TClass* cls = GetClass(ClassName);
  if (Flags.Contains(ffInherited)) {
    // The class is checked only further down, so the hook may get a null class here if the name is
    // not registered.
    if (OnAncestorNotFound) OnAncestorNotFound(this, Name, cls, component);
    if (component == nullptr) throw EReadError(u"Ancestor for '" + Name + u"' not found");
    return component;
  }
  if (cls == nullptr || !cls->InheritsFrom(TComponent::StaticClass()))
    throw EClassNotFound(u"Class " + ClassName + u" not found");
  if (OnCreateComponent) OnCreateComponent(this, cls, component);
  if (component == nullptr) {
    component = cls->CreateComponent(FOwner);
    // Set only for a component made on the line above. One supplied by OnCreateComponent is not
    // freed when the read fails.
    Created = true;
  }
  try {
    if (!SameText(component->Name(), Name)) component->SetName(Name);
  } catch (...) {
    // The caller has not received the pointer yet, so nobody else could free it.
    if (Created) Free(component);
    throw;
  }
  return component;
}

TComponent* TReader::ReadComponent(TComponent* Component) {
  TNesting nesting(this);
  bool outermost = false;
  BeginReading(outermost);
  try {
    TFilerFlags flags;
    Integer childPos;
    ReadPrefix(flags, childPos);
    const String className = ReadStr();
    const String name = ReadStr();
    // A direct call with a component and no root set makes that component the root, so references
    // inside it can be resolved and its children have an owner.
    if (FRoot == nullptr && Component != nullptr) {
      FRoot = Component;
      FOwner = Component;
    }
    bool created = false;
    const bool found = Component == nullptr;
    if (found) Component = FindComponentInstance(className, name, flags, created);
    TComponent* parent = FParent;
    try {
      // A parent that refuses the child fails the read like any of its properties: what the
      // read made for it goes again.
      if (found && FParent != nullptr && Component->HasParent()) Component->SetParentComponent(FParent);
      Component->IncludeState(csLoading);
      Component->IncludeState(csReading);
      AddLoaded(Component);
      Component->ReadState(this);
      Component->ExcludeState(csReading);
    } catch (...) {
      FParent = parent;
      // The component is about to leave FLoaded, after which AbandonReading would not find it, so
      // its states are cleared now. One made by this read is freed; one that existed before is
      // only taken off the list, so Loaded will not run for it.
      Component->ExcludeState(csReading);
      Component->ExcludeState(csLoading);
      if (created)
        FreeCreated(Component);
      else
        std::erase(FLoaded, Component);
      throw;
    }
    if (outermost) EndReading();
  } catch (...) {
    if (outermost) AbandonReading();
    throw;
  }
  return Component;
}

void TReader::ReadData(TComponent* Instance) {
  while (!EndOfList()) ReadProperty(Instance);
  ReadListEnd();
  // Changed only after the properties, which are read with FParent as the caller set it. Each
  // child then finds Instance there when ReadComponent gives it a parent.
  TemporaryChange<TComponent*> parent(FParent, Instance);
  while (!EndOfList()) ReadComponent(nullptr);
  ReadListEnd();
}

void TReader::ReadProperty(TPersistent* Instance) {
  const String name = ReadStr();
  // Tells the handler below where the stream stands. While false, the value is still whole and
  // must be skipped before reading can go on; once true, skipping would swallow whatever follows
  // the value.
  bool valueStarted = false;
  try {
    const std::vector<String> path = SplitDots(name);
    TPersistent* target = Instance;
    // Walks to the object that holds the last part: for "Font.Size" the target becomes the object
    // in Font, and Size is then looked up on that object.
    for (std::size_t i = 0; i + 1 < path.size(); ++i) {
      const TPropInfo* prop = GetPropInfo(target, path[i]);
      if (prop == nullptr || prop->Kind != tkClass) PropertyNotFound(name);
      target = dynamic_cast<TPersistent*>(prop->GetObject(target));
      if (target == nullptr) PropertyNotFound(name);
    }
    if (const TPropInfo* prop = GetPropInfo(target, path.back()); prop != nullptr) {
      valueStarted = true;
      ReadPropValue(target, prop);
      return;
    }
    // A definition of that name clears FPropName and reads the value.
    FPropName = path.back();
    {
      // Runs on an exception too, so a handler that fails halfway through its value still counts
      // as started. Items read inside that value go through ReadProperty themselves and leave
      // FPropName empty again.
      ScopeExit seen([&] { valueStarted = FPropName.empty(); });
      target->DefineProperties(this);
    }
    FPropName.clear();
    if (!valueStarted) PropertyNotFound(name);
  } catch (const Exception& e) {
    FPropName.clear();
    // Once OnError has taken the error, the loop that called this goes on with the next property
    // name.
    if (!HandleError(e.Message())) throw;
    // A property nobody knows still has its value in the stream.
    if (!valueStarted) SkipValue();
  }
}

void TReader::ReadPropValue(TPersistent* Instance, const TPropInfo* Prop) {
  if (Prop->Kind == tkClass) {
    TObject* current = Prop->GetObject(Instance);
    // The tag is only peeked at, so a refusal below comes with the whole value still in the
    // stream. ReadCollection expects its tag to be gone, hence the ReadValue before it.
    switch (NextValue()) {
      case vaCollection: {
        auto* collection = dynamic_cast<TCollection*>(current);
        if (collection == nullptr) PropValueError();
        ReadValue();
        ReadCollection(collection);
        return;
      }
      case vaNil:
        if (Prop->SetObject == nullptr) PropValueError();
        ReadValue();
        Prop->SetObject(Instance, nullptr);
        return;
      case vaIdent:
        if (Prop->SetObject == nullptr || Prop->PropClass == nullptr ||
            !Prop->PropClass->InheritsFrom(TComponent::StaticClass()))
          PropValueError();
        // Only the name is kept for now. EndReading looks it up and sets the property, so until
        // then the property keeps its old value.
        FFixups.push_back({Instance, Prop, ReadIdent()});
        return;
      default:
        PropValueError();
    }
  }
  // Checked after the class kinds because a collection is filled in place and needs no setter.
  if (!Prop->IsWritable()) PropValueError();
  if (IsOrdinalKind(Prop->Kind)) {
    Prop->SetOrd(Instance, ReadInt64());
  } else if (Prop->Kind == tkEnumeration) {
    if (Prop->EnumType == BooleanEnumInfo()) {
      Prop->SetOrd(Instance, ReadBoolean() ? 1 : 0);
    } else if (const TValueType tag = NextValue(); tag == vaInt8 || tag == vaInt16 || tag == vaInt32) {
      Prop->SetOrd(Instance, ReadInteger());
    } else {
      const std::optional<Integer> value = Prop->EnumType->ValueOf(ReadIdent());
      // The identifier has been read by now, so if the error is handled the stream already stands
      // at the next property.
      if (!value) throw EReadError(u"Invalid property value");
      Prop->SetOrd(Instance, *value);
    }
  } else if (Prop->Kind == tkSet) {
    Prop->SetOrd(Instance, ReadSet(Prop));
  } else if (Prop->Kind == tkFloat) {
    // Currency is read in its own form, a count of ten-thousandths: a stored 123456 is 12.3456.
    if (Prop->FloatType == ftCurr)
      Prop->SetFloat(Instance, ReadCurrency().ToExtended());
    else
      Prop->SetFloat(Instance, ReadFloat());
  } else if (Prop->Kind == tkUString || Prop->Kind == tkLString) {
    Prop->SetStr(Instance, ReadString());
  } else if (Prop->Kind == tkVariant) {
    Prop->SetVariant(Instance, ReadVariant());
  } else {
    PropValueError();
  }
}

// Each name sets the bit of its ordinal, so members with ordinals 0 and 3 give the mask 9.
Int64 TReader::ReadSet(const TPropInfo* Prop) {
  if (NextValue() != vaSet) PropValueError();
  ReadValue();
  UInt64 mask = 0;
  bool valid = true;
  for (const String& name : ReadSetNames()) {
    const std::optional<Integer> value = Prop->EnumType->ValueOf(name);
    // The mask has 64 bits, and a shift by 64 or more would be undefined. One bad name refuses the
    // whole set, so the property is not set from a part of it.
    if (!value || *value < 0 || *value > 63)
      valid = false;
    else
      mask |= UInt64{1} << *value;
  }
  if (!valid) throw EReadError(u"Invalid property value");
  return static_cast<Int64>(mask);
}

void TReader::ReadCollection(TCollection* Collection) {
  Collection->BeginUpdate();
  // Pairs with BeginUpdate even when an item fails to read.
  ScopeExit restore([&] { Collection->EndUpdate(); });
  // The stream holds the whole collection: an empty one leaves it empty.
  Collection->Clear();
  while (!EndOfList()) {
    // An item may have an integer before its list; it is read to get past it and its value is not
    // used.
    if (const TValueType tag = NextValue(); tag == vaInt8 || tag == vaInt16 || tag == vaInt32) ReadInteger();
    // The item joins the collection before its properties are read, so anything not stored keeps
    // the value a new item has. A vaList followed at once by vaNull gives such an untouched item.
    TCollectionItem* item = Collection->Add();
    ReadListBegin();
    while (!EndOfList()) ReadProperty(item);
    ReadListEnd();
  }
  // Closes the collection itself; the vaNull read inside the loop closed only the last item.
  ReadListEnd();
}

}  // namespace rtl
