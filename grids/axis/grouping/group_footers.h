/*
 * Declares the collections, items and defaults that hold footer settings, nested as footers, then
 * column items. Each item reaches its parent through its collection, and a collection keeps a
 * plain pointer to its owner, so settings can be inherited downward and changes reported upward. A
 * flag that can be inherited is kept as a pair, the value and a mark saying that it is stored
 * here; the getter ignores the value while the mark is off. Colors and fonts follow the same idea
 * through ParentColor and ParentFont.
 */
#pragma once
// Group footers: summary rows under each group and, grid-wide, under all rows. A footer has
// one column item per grid column saying what its cell shows: an aggregate of the column's
// field over the group's records, a static text, or a value the grid's events compute.

#include <vector>

#include "grids/axis/grouping/grid_grouping.h"
#include "platform/rtl/alignment.h"

namespace vd {

// The order matters: gfvSumVd to gfvMinVd must stay together and in this sequence, because
// ConvertToDisplayText checks that range and uses the distance from gfvSumVd to pick a prefix.
enum TGroupFooterValueTypeVd {
  gfvNonVd,
  gfvSumVd,
  gfvAvgVd,
  gfvCountVd,
  gfvMaxVd,
  gfvMinVd,
  gfvStaticTextVd,
  gfvCustomVd
};
// Repeats the names in the order of the enum, so keep the two lists in step.
RTL_ENUM_INFO(TGroupFooterValueTypeVd, gfvNonVd, gfvSumVd, gfvAvgVd, gfvCountVd, gfvMaxVd, gfvMinVd, gfvStaticTextVd,
              gfvCustomVd)

class TGridDataGroupFootersVd : public rtl::TCollection {
  // The same class serves both kinds of owner and finds out at run time which one it has, by
  // casting FOwner. It also keeps a second list of just the visible footers.
  RTL_CLASS(TGridDataGroupFootersVd, rtl::TCollection)
 public:
  // Owner is the groups (grid-wide footers) or a level (its own footers).
  TGridDataGroupFootersVd(rtl::TPersistent* Owner, const rtl::TClass* FooterClass)
      : rtl::TCollection(FooterClass), FOwner(Owner) {}

  TGridDataGroupFooterVd* Add();
  TGridDataGroupFooterVd* Items(rtl::Integer Index) const;
  void SetFooter(rtl::Integer Index, TGridDataGroupFooterVd* Value);
  TGridDataGroupLevelVd* GroupLevel() const;
  TGridDataGroupsVd* Groups() const;
  TGridDataGroupsVd* GetMasterGroups() const;
  TGridDataGroupsHostVd* Grid() const;
  // Counts visible footers only, so the index differs from the one Items takes once a footer is
  // hidden. An index out of range throws, as vector::at does.
  TGridDataGroupFooterVd* VisibleItems(rtl::Integer Index) const { return FVisibleFooters.at(Index); }
  rtl::Integer VisibleItemsCount() const { return static_cast<rtl::Integer>(FVisibleFooters.size()); }

  // Use this for settings that leave the computed values valid; ValuesChanged is for those that do
  // not, and VisibleFootersChanged for a different set of visible rows.
  virtual void Changed();
  virtual void ValuesChanged();
  virtual void VisibleFootersChanged();

 protected:
  rtl::TPersistent* GetOwner() const override { return FOwner; }

 private:
  // Not owned here; a level or the groups, and the code also copes with null or another type.
  rtl::TPersistent* FOwner;
  // Borrowed pointers to items of this collection. They are valid only while VisibleFootersChanged
  // runs after each removal and each change of visibility.
  std::vector<TGridDataGroupFooterVd*> FVisibleFooters;
};

class TGridDataGroupFooterColumnItemsVd : public rtl::TCollection {
  // Holds the cells of one footer. UpdateColumnItems adds and deletes items as grid columns come
  // and go, and an item is found by its column through ItemIndexByColumn.
  RTL_CLASS(TGridDataGroupFooterColumnItemsVd, rtl::TCollection)
 public:
  TGridDataGroupFooterColumnItemsVd(TGridDataGroupFooterVd* Owner, const rtl::TClass* ItemClass)
      : rtl::TCollection(ItemClass), FOwner(Owner) {}
  TGridDataGroupFooterColumnItemVd* Add();
  TGridDataGroupFooterColumnItemVd* Items(rtl::Integer Index) const;
  void SetItem(rtl::Integer Index, TGridDataGroupFooterColumnItemVd* Value);
  rtl::Integer ItemIndexByColumn(const TAxisBarVd* Column) const;
  TGridDataGroupFooterVd* Footer() const { return FOwner; }
  // Item by item onto the existing items; a larger source ends with the list's index error.
  void Assign(rtl::TPersistent* Source) override;
  virtual void ValuesChanged();

 protected:
  rtl::TPersistent* GetOwner() const override;

 private:
  // The footer that owns this collection through its FColumnItems, so it is not freed from here.
  TGridDataGroupFooterVd* FOwner;
};

class TGridDataGroupFooterVd : public rtl::TCollectionItem {
  // One summary row. It owns its column items, acts as the parent for their colors, fonts and
  // flags, and starts hidden until SetVisible(true).
  RTL_CLASS(TGridDataGroupFooterVd, rtl::TCollectionItem)
  // Values that follow a parent or a default are stored only once set, so reading a
  // stored footer back does not pin them.
  RTL_PUBLISHED(TGridDataGroupFooterVd, rtl::TCollectionItem, RTL_PROP(Color).Stored(&TGridDataGroupFooterVd::IsColorStored),
                RTL_PROP(ColumnItems), RTL_PROP(Font).Stored(&TGridDataGroupFooterVd::IsFontStored),
                RTL_PROP(ParentColor).Default(true), RTL_PROP(ParentFont).Default(true),
                RTL_PROP(RunTimeCustomizable).Stored(&TGridDataGroupFooterVd::RunTimeCustomizableStored),
                RTL_PROP(RunTimeCustomizableStored).Stored(false),
                RTL_PROP(ShowFunctionName).Stored(&TGridDataGroupFooterVd::ShowFunctionNameStored),
                RTL_PROP(ShowFunctionNameStored).Stored(false), RTL_PROP(Visible).Default(false))
 public:
  explicit TGridDataGroupFooterVd(rtl::TCollection* Collection) : rtl::TCollectionItem(Collection) {}
  void Construct() override;
  void Destroy() override;
  void Assign(rtl::TPersistent* Source) override;

  // Brings the column items in line with the grid's columns; answers whether any item was
  // added, moved or renamed.
  virtual bool UpdateColumnItems(rtl::TCollection* Columns);
  virtual void Changed();
  virtual void ValuesChanged();
  virtual bool DefaultRunTimeCustomizable();
  bool DefaultShowFunctionName();

  // A static cast, so a footer may only be created in a TGridDataGroupFootersVd. A footer without
  // a collection gives null, which the methods check for.
  TGridDataGroupFootersVd* FootersCollection() const { return static_cast<TGridDataGroupFootersVd*>(Collection()); }
  TGridDataGroupFooterColumnItemsVd* ColumnItems() const { return FColumnItems.get(); }
  // Copies the settings over and keeps the footer's own collection; the passed one stays with the
  // caller.
  void SetColumnItems(TGridDataGroupFooterColumnItemsVd* Value) { FColumnItems->Assign(Value); }

  gfx::TColor Color() const { return FLook.Color(); }
  void SetColor(gfx::TColor Value) { FLook.SetColor(Value); }
  bool ParentColor() const { return FLook.ParentColor(); }
  void SetParentColor(bool Value) { FLook.SetParentColor(Value); }
  gfx::TFont* Font() { return FLook.Font(); }
  void SetFont(gfx::TFont* Value) { FLook.SetFont(Value); }
  bool ParentFont() const { return FLook.ParentFont(); }
  void SetParentFont(bool Value) { FLook.SetParentFont(Value); }
  void RefreshFont();
  // Tells the published property whether to write the color: only when it does not follow the
  // parent. IsFontStored does the same for the font.
  bool IsColorStored() const { return !ParentColor(); }
  bool IsFontStored() const { return !ParentFont(); }

  bool Visible() const { return FVisible; }
  void SetVisible(bool Value);
  // Not a plain field read: while nothing is stored it looks up the groups' default, so the answer
  // can change without this footer being touched.
  bool ShowFunctionName();
  void SetShowFunctionName(bool Value);
  bool ShowFunctionNameStored() const { return FShowFunctionNameStored; }
  void SetShowFunctionNameStored(bool Value);
  bool RunTimeCustomizable();
  void SetRunTimeCustomizable(bool Value);
  bool RunTimeCustomizableStored() const { return FRunTimeCustomizableStored; }
  void SetRunTimeCustomizableStored(bool Value);
  rtl::Integer RowHeight() const { return 0; }
  void SetRowHeight(rtl::Integer) {}
  bool RowHeightNeedUpdate() const { return FRowHeightNeedUpdate; }
  void SetRowHeightNeedUpdate(bool Value) { FRowHeightNeedUpdate = Value; }
  // The height of the footer's grid-wide row with its line, as the grid measured it from its
  // items' fonts; 0 until the grid has measured it.
  rtl::Integer AutoCalcHeight() const { return FAutoCalcHeight; }
  void SetAutoCalcHeight(rtl::Integer Value) { FAutoCalcHeight = Value; }

 protected:
  rtl::String GetDisplayName() const override;

 private:
  // Created in Construct, not in the constructor, so it is null until Construct has run.
  rtl::Owned<TGridDataGroupFooterColumnItemsVd> FColumnItems;
  // Its hooks capture this footer, so the look must not outlive it or be handed to another one.
  TGroupingLookVd FLook;
  bool FVisible = false;
  // Meaningful only while FShowFunctionNameStored is true; the same holds for FRunTimeCustomizable
  // and its mark.
  bool FShowFunctionName = false;
  bool FShowFunctionNameStored = false;
  bool FRunTimeCustomizable = false;
  bool FRunTimeCustomizableStored = false;
  bool FRowHeightNeedUpdate = false;
  rtl::Integer FAutoCalcHeight = 0;
};

class TGridDataGroupFooterColumnItemVd : public rtl::TCollectionItem {
  // One cell setting of a footer, tied to a grid column. It keeps no totals itself: the running
  // value is passed in by the caller, so one item can serve any number of groups.
  RTL_CLASS(TGridDataGroupFooterColumnItemVd, rtl::TCollectionItem)
  RTL_PUBLISHED(TGridDataGroupFooterColumnItemVd, rtl::TCollectionItem, RTL_PROP(Alignment).Default(rtl::taRightJustify),
                RTL_PROP(Color).Stored(&TGridDataGroupFooterColumnItemVd::IsColorStored), RTL_PROP(DisplayFormat),
                RTL_PROP(Font).Stored(&TGridDataGroupFooterColumnItemVd::IsFontStored),
                RTL_PROP(ParentColor).Default(true), RTL_PROP(ParentFont).Default(true),
                RTL_PROP(RunTimeCustomizable).Stored(&TGridDataGroupFooterColumnItemVd::RunTimeCustomizableStored),
                RTL_PROP(RunTimeCustomizableStored).Default(false),
                RTL_PROP(ShowFunctionName).Stored(&TGridDataGroupFooterColumnItemVd::ShowFunctionNameIsStored),
                RTL_PROP(ShowFunctionNameStored).Stored(false), RTL_PROP(Text), RTL_PROP(ValueType).Default(gfvNonVd))
 public:
  explicit TGridDataGroupFooterColumnItemVd(rtl::TCollection* Collection) : rtl::TCollectionItem(Collection) {}
  void Construct() override;
  void Assign(rtl::TPersistent* Source) override;

  virtual void Changed();
  virtual bool DefaultRunTimeCustomizable();
  virtual bool IsShowFunctionNameStored() const { return FShowFunctionNameStored; }
  // A plain method whose address can be given to the published property above, while an overridden
  // IsShowFunctionNameStored still decides the answer.
  bool ShowFunctionNameIsStored() const { return IsShowFunctionNameStored(); }
  // The first of two steps: called per record with the same AValue, which must be Empty at the
  // start. FinalizeValue then makes the result from it.
  virtual void AggregateValue(rtl::Variant& AValue, TGroupDataTreeNodeVd* Node);
  virtual void FinalizeValue(rtl::Variant& AValue);

  // The value this item shows in a footer node.
  rtl::Variant AggrValue(TGroupDataTreeNodeVd* FooterNode) const;
  bool CheckCustomAggregateValue(rtl::Variant& AValue, TGroupDataTreeNodeVd* Node);
  bool CheckCustomFinalizeValue(rtl::Variant& AValue);
  bool CheckCustomConvertToDisplayText(const rtl::Variant& AValue, rtl::String& DisplayValue);
  // Expects a finalized value, since an average is still an array before that.
  rtl::String ConvertToDisplayText(const rtl::Variant& AValue);

  TGridDataGroupFooterVd* Footer() const;
  TAxisBarVd* Column() const { return FColumn; }
  // Binds the item to a grid column, taking its field name.
  void BindColumn(TAxisBarVd* Value);
  const rtl::String& FieldName() const { return FFieldName; }
  // Updates the remembered name only and sends no notification; UpdateColumnItems reports the
  // change through its result instead.
  void SetFieldName(const rtl::String& Value) { FFieldName = Value; }

  rtl::TAlignment Alignment() const { return FAlignment; }
  void SetAlignment(rtl::TAlignment Value);
  gfx::TColor Color() const { return FLook.Color(); }
  void SetColor(gfx::TColor Value) { FLook.SetColor(Value); }
  bool ParentColor() const { return FLook.ParentColor(); }
  void SetParentColor(bool Value) { FLook.SetParentColor(Value); }
  gfx::TFont* Font() { return FLook.Font(); }
  void SetFont(gfx::TFont* Value) { FLook.SetFont(Value); }
  bool ParentFont() const { return FLook.ParentFont(); }
  void SetParentFont(bool Value) { FLook.SetParentFont(Value); }
  void RefreshFont() { FLook.RefreshFont(); }
  bool IsColorStored() const { return !ParentColor(); }
  bool IsFontStored() const { return !ParentFont(); }
  TGroupFooterValueTypeVd ValueType() const { return FValueType; }
  void SetValueType(TGroupFooterValueTypeVd Value);
  const rtl::String& DisplayFormat() const { return FDisplayFormat; }
  void SetDisplayFormat(const rtl::String& Value);
  const rtl::String& Text() const { return FText; }
  void SetText(const rtl::String& Value);
  bool ShowFunctionName();
  void SetShowFunctionName(bool Value);
  bool ShowFunctionNameStored() const { return FShowFunctionNameStored; }
  void SetShowFunctionNameStored(bool Value);
  bool RunTimeCustomizable();
  void SetRunTimeCustomizable(bool Value);
  bool RunTimeCustomizableStored() const { return FRunTimeCustomizableStored; }
  void SetRunTimeCustomizableStored(bool Value);

 protected:
  rtl::String GetDisplayName() const override;

 private:
  void ValuesChanged();
  TGridDataGroupsHostVd* Grid() const;

  rtl::TAlignment FAlignment = rtl::taRightJustify;
  TGroupingLookVd FLook;
  TGroupFooterValueTypeVd FValueType = gfvNonVd;
  // Borrowed from the grid and null until BindColumn. Without a column the aggregates see a null
  // field value.
  TAxisBarVd* FColumn = nullptr;
  // The column's field name as last seen, kept so that a later change can be detected.
  rtl::String FFieldName;
  rtl::String FDisplayFormat;
  // Used as the value only for gfvStaticTextVd; other types leave it aside.
  rtl::String FText;
  bool FShowFunctionName = false;
  bool FShowFunctionNameStored = false;
  bool FRunTimeCustomizable = false;
  bool FRunTimeCustomizableStored = false;
};

class TGridDataGroupFootersDefValuesVd : public rtl::TPersistent {
  // The last stop for flags that neither an item nor its footer stores. Both start as false, and
  // footers of all levels share them through the groups.
  RTL_CLASS(TGridDataGroupFootersDefValuesVd, rtl::TPersistent)
  RTL_PUBLISHED(TGridDataGroupFootersDefValuesVd, rtl::TPersistent, RTL_PROP(RunTimeCustomizable).Default(false),
                RTL_PROP(ShowFunctionName).Default(false))
 public:
  explicit TGridDataGroupFootersDefValuesVd(TGridDataGroupsVd* DataGroups) : FDataGroups(DataGroups) {}
  void Assign(rtl::TPersistent* Source) override;
  bool ShowFunctionName() const { return FShowFunctionName; }
  void SetShowFunctionName(bool Value);
  bool RunTimeCustomizable() const { return FRunTimeCustomizable; }
  // Only stores the flag; unlike SetShowFunctionName it does not tell the groups.
  void SetRunTimeCustomizable(bool Value) { FRunTimeCustomizable = Value; }

 private:
  // Borrowed pointer to the groups to notify; it may be null, and then changes go unreported.
  TGridDataGroupsVd* FDataGroups;
  bool FShowFunctionName = false;
  bool FRunTimeCustomizable = false;
};

}  // namespace vd
