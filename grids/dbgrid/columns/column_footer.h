#pragma once
// A data grid column's footers: the single footer and the collection of footers under it.
// A footer's aggregate is an item of the grid's sum list (sum_list.h).

#include "grids/axis/grouping/footer_sums.h"
#include "grids/dbgrid/columns/footer_value_type.h"
#include "platform/gfx/font.h"
#include "platform/rtl/alignment.h"
#include "platform/rtl/collection.h"
#include "platform/rtl/published.h"
#include "platform/rtl/set.h"
#include "platform/rtl/variant.h"

namespace vd {

class TColumnVd;

enum TColumnFooterVdValue { cvFooterAlignment, cvFooterFont, cvFooterColor, cvFooterToolTips };
using TColumnFooterValues = rtl::Set<TColumnFooterVdValue>;

// What one footer cell under a data grid column shows: a sum, average or count of a field,
// a field's value, or a text, with its look.
class TColumnFooterVd : public rtl::TCollectionItem {
  RTL_CLASS(TColumnFooterVd, rtl::TCollectionItem)
  RTL_PUBLISHED(TColumnFooterVd, rtl::TCollectionItem, RTL_PROP(Alignment).Stored(&TColumnFooterVd::IsAlignmentStored),
                RTL_PROP(Color).Stored(&TColumnFooterVd::IsColorStored), RTL_PROP(DisplayFormat),
                RTL_PROP(EndEllipsis).Default(false), RTL_PROP(FieldName),
                RTL_PROP(Font).Stored(&TColumnFooterVd::IsFontStored),
                RTL_PROP(ToolTips).Stored(&TColumnFooterVd::IsToolTipsStored), RTL_PROP(Value),
                RTL_PROP(ValueType).Default(fvtNon), RTL_PROP(WordWrap).Default(false))
 public:
  // In a footer collection, whose column it takes.
  explicit TColumnFooterVd(rtl::TCollection* Collection) : rtl::TCollectionItem(Collection) {}
  void Construct() override;
  void Destroy() override;
  // The single footer, outside any collection.
  static TColumnFooterVd* CreateApart(TColumnVd* Column);

  void Assign(rtl::TPersistent* Source) override;
  // Keeps the footer's sum in the grid's sum list in line with its value type: one for an
  // aggregate, none otherwise. Nothing without a column in a grid.
  void EnsureSumValue();
  // Every value follows its default again.
  void RestoreDefaults();

  // The alignment the footer takes while it sets none: the grid's footer defaults, else the
  // column's.
  [[nodiscard]] virtual rtl::TAlignment DefaultAlignment() const;
  // The colour the footer takes while it sets none: the grid's footer defaults.
  [[nodiscard]] virtual gfx::TColor DefaultColor() const;
  // The grid's footer font, else the column's; nil while the column has neither.
  [[nodiscard]] virtual gfx::TFont* DefaultFont() const;
  // Whether the footer shows tool tips while it sets nothing: the grid's footer defaults.
  [[nodiscard]] virtual bool DefaultToolTips() const;

  // The column the footer belongs to.
  [[nodiscard]] TColumnVd* Column() const { return FColumn; }
  // The values the footer sets itself rather than taking the defaults.
  [[nodiscard]] TColumnFooterValues AssignedValues() const { return FAssignedValues; }
  // How the footer's text is aligned.
  [[nodiscard]] rtl::TAlignment Alignment() const;
  void SetAlignment(rtl::TAlignment Value);
  // The footer's background colour.
  [[nodiscard]] gfx::TColor Color() const;
  void SetColor(gfx::TColor Value);
  // The format of a sum or an average, as a float field's display format ("#,##0.00").
  [[nodiscard]] const rtl::String& DisplayFormat() const { return FDisplayFormat; }
  void SetDisplayFormat(const rtl::String& Value);
  // Whether a text too long for the footer ends in an ellipsis.
  [[nodiscard]] bool EndEllipsis() const { return FEndEllipsis; }
  void SetEndEllipsis(bool Value);
  // The field the footer sums or shows, when it is not the column's own ("" for the column's).
  [[nodiscard]] const rtl::String& FieldName() const { return FFieldName; }
  void SetFieldName(const rtl::String& Value);
  // Without a font of its own it reads as the default at the moment of reading.
  [[nodiscard]] gfx::TFont* Font() const;
  void SetFont(gfx::TFont* Value) { FFont->Assign(Value); }
  // Whether the footer's whole text shows as a tool tip when it is cut.
  [[nodiscard]] bool ToolTips() const;
  void SetToolTips(bool Value);
  // The text of a footer of the value type fvtStaticText.
  [[nodiscard]] const rtl::String& Value() const { return FValue; }
  void SetValue(const rtl::String& Value);
  // What the footer shows: a sum, an average, a count, a field's value or a static text.
  [[nodiscard]] TFooterValueType ValueType() const { return FValueType; }
  void SetValueType(TFooterValueType Value);
  // Whether the footer's text wraps onto more lines.
  [[nodiscard]] bool WordWrap() const { return FWordWrap; }
  void SetWordWrap(bool Value);
  // The aggregate as a currency value; Null for a footer that keeps none.
  [[nodiscard]] rtl::Variant SumValue() const;
  // The footer's own item of the grid's sum list; nil for a footer that keeps none.
  [[nodiscard]] TDBSum* DBSum() const;

  // Whether the form stream stores the alignment: the footer set its own.
  bool IsAlignmentStored() const {
    return FAssignedValues.Contains(cvFooterAlignment) && FAlignment != DefaultAlignment();
  }
  // Whether the form stream stores the colour: the footer set its own.
  bool IsColorStored() const { return FAssignedValues.Contains(cvFooterColor) && FColor != DefaultColor(); }
  // Whether the form stream stores the tool tips: the footer set them on.
  bool IsToolTipsStored() const { return FAssignedValues.Contains(cvFooterToolTips) && FToolTips; }
  // Whether the form stream stores the font: the footer set its own.
  bool IsFontStored() const { return FAssignedValues.Contains(cvFooterFont); }

 private:
  void ColumnChanged(bool AllItems);
  void FontChanged(rtl::TObject* Sender);
  // The default font copied in without counting as the user's font.
  void RefreshDefaultFont() const;
  void InvalidateGridFooter() const;
  // The grid's sum collection, nil without a column in a grid.
  [[nodiscard]] TDBSumCollection* SumCollection() const;
  void SetUpSum(TDBSum* Sum) const;
  // The value type or the field changed: every footer of the column reviews its sum.
  void ColumnFootersEnsureSumValue();

  TColumnVd* FColumn = nullptr;
  TColumnFooterValues FAssignedValues;
  rtl::TAlignment FAlignment = rtl::taLeftJustify;
  gfx::TColor FColor = gfx::clWindow;
  rtl::String FDisplayFormat;
  bool FEndEllipsis = false;
  rtl::String FFieldName;
  rtl::Owned<gfx::TFont> FFont;
  bool FToolTips = false;
  rtl::String FValue;
  TFooterValueType FValueType = fvtNon;
  bool FWordWrap = false;
  // An item of the grid's sum collection, freed with the footer; the collection may drop it
  // first (a sum list assigned over), which DBSum notices. The collection is kept beside it
  // because the column has left the grid by the time its footers are freed.
  TDBSum* FDBSum = nullptr;
  TDBSumCollection* FSumOwner = nullptr;
};

// A column's footers, one per footer row below the first (whose footer is the column's own).
class TColumnFootersVd : public rtl::TCollection {
  RTL_CLASS(TColumnFootersVd, rtl::TCollection)
 public:
  // The footers of Column, each of FooterClass.
  TColumnFootersVd(TColumnVd* Column, const rtl::TClass* FooterClass)
      : rtl::TCollection(FooterClass), FColumn(Column) {}
  // Adds a footer for the next footer row.
  TColumnFooterVd* Add() { return static_cast<TColumnFooterVd*>(rtl::TCollection::Add()); }
  // The footer at Index.
  [[nodiscard]] TColumnFooterVd* GetFooter(rtl::Integer Index) const {
    return static_cast<TColumnFooterVd*>(Items(Index));
  }
  // Assigns Value's settings to the footer at Index.
  void SetFooter(rtl::Integer Index, TColumnFooterVd* Value) { GetFooter(Index)->Assign(Value); }
  // The column the footers belong to.
  [[nodiscard]] TColumnVd* Column() const { return FColumn; }

 protected:
  rtl::TPersistent* GetOwner() const override;

 private:
  TColumnVd* FColumn;
};

}  // namespace vd
