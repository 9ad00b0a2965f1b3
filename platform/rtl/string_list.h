#pragma once
// Lists of strings: the abstract TStrings, which every list of lines in the system speaks
// (its text forms, names and values, loading and saving), and TStringList, the list kept
// in memory with an object per line, sorting, duplicates and change events.

#include <functional>
#include <vector>

#include "platform/rtl/encoding.h"
#include "platform/rtl/event.h"
#include "platform/rtl/persistent.h"
#include "platform/rtl/types.h"

namespace rtl {

class TStream;

// The base of lists of strings (a pick list, a key list, lines): Add, Count, Strings and the text
// as one.
class TStrings : public TPersistent {
  RTL_CLASS(TStrings, TPersistent)

 public:
  Integer Count() const { return GetCount(); }
  String Strings(Integer Index) const { return Get(Index); }
  void SetStrings(Integer Index, const String& S) { Put(Index, S); }
  String operator[](Integer Index) const { return Get(Index); }
  TObject* Objects(Integer Index) const { return GetObject(Index); }
  void SetObjects(Integer Index, TObject* AObject) { PutObject(Index, AObject); }

  // Appends (a sorted list inserts in order) and returns the index of the new line.
  virtual Integer Add(const String& S);
  virtual Integer AddObject(const String& S, TObject* AObject);
  // Index 0 inserts at the top; Index Count appends.
  virtual void Insert(Integer Index, const String& S) = 0;
  virtual void InsertObject(Integer Index, const String& S, TObject* AObject);
  virtual void Delete(Integer Index) = 0;
  virtual void Clear() = 0;
  virtual void Exchange(Integer Index1, Integer Index2);
  virtual void Move(Integer CurIndex, Integer NewIndex);
  // Adds every line of Strings with its object.
  virtual void AddStrings(TStrings* Strings);
  // From another TStrings: its lines, objects and text settings; anything else is refused
  // with "Cannot assign a … to a …".
  void Assign(TPersistent* Source) override;
  // Same count and the same lines (exact comparison); objects are not compared.
  bool Equals(TStrings* Strings) const;

  // The first line equal to S under CompareStrings, or -1.
  virtual Integer IndexOf(const String& S) const;
  // The first line "name=value" whose name equals Name under CompareStrings, or -1.
  virtual Integer IndexOfName(const String& Name) const;
  Integer IndexOfObject(TObject* AObject) const;

  // Text before the first NameValueSeparator; '' when the line has none.
  String Names(Integer Index) const;
  // Text after the first NameValueSeparator; '' when the line has none.
  String ValueFromIndex(Integer Index) const;
  // A non-empty Value replaces the value of line Index (-1 appends a line "=Value");
  // '' deletes the line.
  void SetValueFromIndex(Integer Index, const String& Value);
  // The value of the first line named Name; '' when there is none.
  String Values(const String& Name) const;
  // A non-empty Value replaces that line with "Name=Value" or appends it; '' deletes it.
  void SetValues(const String& Name, const String& Value);
  Char NameValueSeparator() const { return FNameValueSeparator; }
  void SetNameValueSeparator(Char Value) { FNameValueSeparator = Value; }

  // Every line followed by CR LF, the last one too.
  String Text() const { return GetTextStr(); }
  // Replaces the lines; breaks are CR LF, CR or LF, and a break at the end adds no line.
  void SetText(const String& Value) { SetTextStr(Value); }
  // DelimitedText with ',' and '"', blanks splitting too (whatever StrictDelimiter says).
  String CommaText() const;
  void SetCommaText(const String& Value);
  // Lines joined by Delimiter. A line holding QuoteChar or Delimiter — or, unless
  // StrictDelimiter, a blank or control character — is quoted with inner quotes doubled.
  // Reading splits at unquoted delimiters and, unless StrictDelimiter, also at unquoted
  // blanks and control characters, which are dropped; quoted items keep what they hold.
  String DelimitedText() const;
  void SetDelimitedText(const String& Value);
  Char Delimiter() const { return FDelimiter; }
  void SetDelimiter(Char Value) { FDelimiter = Value; }
  Char QuoteChar() const { return FQuoteChar; }
  void SetQuoteChar(Char Value) { FQuoteChar = Value; }
  bool StrictDelimiter() const { return FStrictDelimiter; }
  void SetStrictDelimiter(bool Value) { FStrictDelimiter = Value; }

  // Brackets a batch of changes; the outermost pair calls SetUpdateState.
  void BeginUpdate();
  void EndUpdate();
  Integer UpdateCount() const { return FUpdateCount; }

  // Loading reads the rest of the stream: a UTF-8, UTF-16LE or UTF-16BE byte-order mark
  // chooses the encoding, else the text is ANSI (UTF-8 on Linux). The encoding read is
  // remembered in Encoding() and used again when saving without one.
  virtual void LoadFromStream(TStream* Stream, TEncoding* AEncoding = nullptr);
  virtual void LoadFromFile(const String& FileName, TEncoding* AEncoding = nullptr);
  // Saving without an encoding uses Encoding(), and ANSI (UTF-8 without a mark) when none
  // was read; the encoding's byte-order mark is written first when WriteBOM is set.
  virtual void SaveToStream(TStream* Stream, TEncoding* AEncoding = nullptr) const;
  virtual void SaveToFile(const String& FileName, TEncoding* AEncoding = nullptr) const;
  TEncoding* Encoding() const { return FEncoding; }
  bool WriteBOM() const { return FWriteBOM; }
  void SetWriteBOM(bool Value) { FWriteBOM = Value; }

 protected:
  virtual String Get(Integer Index) const = 0;
  virtual Integer GetCount() const = 0;
  // Replaces the text and keeps the object.
  virtual void Put(Integer Index, const String& S);
  virtual TObject* GetObject(Integer Index) const;
  virtual void PutObject(Integer Index, TObject* AObject);
  virtual String GetTextStr() const;
  virtual void SetTextStr(const String& Value);
  // Called at the outermost BeginUpdate (true) and EndUpdate (false).
  virtual void SetUpdateState(bool Updating);
  // The lines are filed with the owner as the extra property "Strings", a list of texts,
  // when there are any (or, against an ancestor, when they differ from its lines).
  void DefineProperties(TFiler* Filer) override;
  // <0, 0 or >0; the base compares in the locale's order ignoring case.
  virtual Integer CompareStrings(const String& S1, const String& S2) const;
  // Raises EStringListError with Msg, where "%d" stands for Data.
  [[noreturn]] static void Error(const String& Msg, Integer Data);
  [[noreturn]] static void Error(const String& Msg);

 private:
  void ReadData(TReader* Reader);
  void WriteData(TWriter* Writer);
  String JoinDelimited(Char ADelimiter, Char AQuoteChar, bool Strict) const;
  void SplitDelimited(const String& Value, Char ADelimiter, Char AQuoteChar, bool Strict);

  Integer FUpdateCount = 0;
  Char FDelimiter = u',';
  Char FQuoteChar = u'"';
  Char FNameValueSeparator = u'=';
  bool FStrictDelimiter = false;
  bool FWriteBOM = true;
  TEncoding* FEncoding = nullptr;
};

enum TDuplicates { dupIgnore, dupAccept, dupError };

class TStringList;
// Compares the lines at Index1 and Index2 of List: <0, 0 or >0.
using TStringListSortCompare = std::function<Integer(TStringList* List, Integer Index1, Integer Index2)>;

// A list of strings with an object beside each, kept sorted when asked, with or without duplicates.
class TStringList : public TStrings {
  RTL_CLASS(TStringList, TStrings)

 public:
  TStringList() = default;
  explicit TStringList(bool AOwnsObjects) : FOwnsObjects(AOwnsObjects) {}
  // Clears without events; an owning list frees its objects.
  void Destroy() override;
  // Frees what an owning list still holds when it is deleted without Free.
  ~TStringList() override;

  Integer Add(const String& S) override;
  // On a sorted list the line goes to its place; an equal line already there is ignored
  // (dupIgnore: the result is its index) or refused (dupError). On an unsorted list
  // Duplicates has no effect.
  Integer AddObject(const String& S, TObject* AObject) override;
  // Not allowed on a sorted list.
  void Insert(Integer Index, const String& S) override;
  void InsertObject(Integer Index, const String& S, TObject* AObject) override;
  void Delete(Integer Index) override;
  void Clear() override;
  void Exchange(Integer Index1, Integer Index2) override;
  // Not allowed on a sorted list; both indexes are checked before anything moves.
  void Move(Integer CurIndex, Integer NewIndex) override;
  Integer IndexOf(const String& S) const override;

  // Binary search of a sorted list: true when found; Index is the line found (the first
  // of equal ones unless Duplicates is dupAccept) or the place S would be inserted.
  virtual bool Find(const String& S, Integer& Index) const;
  virtual void Sort();
  virtual void CustomSort(const TStringListSortCompare& Compare);

  bool Sorted() const { return FSorted; }
  void SetSorted(bool Value);
  TDuplicates Duplicates() const { return FDuplicates; }
  void SetDuplicates(TDuplicates Value) { FDuplicates = Value; }
  bool CaseSensitive() const { return FCaseSensitive; }
  // A sorted list is sorted again under the new comparison.
  void SetCaseSensitive(bool Value);
  // An owning list frees the object of every line it deletes or clears.
  bool OwnsObjects() const { return FOwnsObjects; }
  void SetOwnsObjects(bool Value) { FOwnsObjects = Value; }

  // Outside an update bracket OnChanging runs before and OnChange after each change.
  // Inside one, OnChanging runs once before the first change and OnChange once at the
  // outermost EndUpdate, and neither runs when nothing changed.
  const TNotifyEvent& OnChange() const { return FOnChange; }
  void SetOnChange(const TNotifyEvent& Value) { FOnChange = Value; }
  const TNotifyEvent& OnChanging() const { return FOnChanging; }
  void SetOnChanging(const TNotifyEvent& Value) { FOnChanging = Value; }

 protected:
  String Get(Integer Index) const override;
  Integer GetCount() const override { return static_cast<Integer>(FList.size()); }
  void Put(Integer Index, const String& S) override;
  TObject* GetObject(Integer Index) const override;
  void PutObject(Integer Index, TObject* AObject) override;
  void SetUpdateState(bool Updating) override;
  // Locale order; ignoring case unless CaseSensitive.
  Integer CompareStrings(const String& S1, const String& S2) const override;
  virtual void Changed();
  virtual void Changing();
  void InsertItem(Integer Index, const String& S, TObject* AObject);

 private:
  struct TStringItem {
    String FString;
    TObject* FObject = nullptr;
  };

  void CheckIndex(Integer Index) const;
  void QuickSort(Integer L, Integer R, const TStringListSortCompare& Compare);

  std::vector<TStringItem> FList;
  TDuplicates FDuplicates = dupIgnore;
  bool FSorted = false;
  bool FCaseSensitive = false;
  bool FOwnsObjects = false;
  // Inside an update bracket: OnChanging already ran / something changed.
  bool FChangingReported = false;
  bool FChangedInUpdate = false;
  TNotifyEvent FOnChange;
  TNotifyEvent FOnChanging;
};

}  // namespace rtl
