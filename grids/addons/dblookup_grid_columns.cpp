// The lookup grid's link to the edited dataset, its columns with their cells of the special
// row, and its column defaults.
#include <vector>

#include "grids/addons/dblookup_grid.h"
#include "grids/dbgrid/columns/columns.h"
#include "platform/rtl/scope.h"

namespace vd {

// --- The link to the edited dataset.

void TLookupGridDataLinkVd::ActiveChanged() {
  if (FDBLookupGrid != nullptr) FDBLookupGrid->UpdateDataFields();
}

void TLookupGridDataLinkVd::LayoutChanged() {
  if (FDBLookupGrid != nullptr) FDBLookupGrid->UpdateDataFields();
}

void TLookupGridDataLinkVd::RecordChanged(db::TField* Field) {
  if (FDBLookupGrid != nullptr) FDBLookupGrid->DataLinkRecordChanged(Field);
}

void TLookupGridDataLinkVd::FocusControl(db::TField** Field) {
  if (FDBLookupGrid == nullptr || Field == nullptr || *Field == nullptr) return;
  if (*Field == FDBLookupGrid->Field() && FDBLookupGrid->CanFocus()) {
    *Field = nullptr;
    FDBLookupGrid->SetFocus();
  }
}

// --- A column's cell of the special row.

namespace {

TDBLookupGridColumnVd* OwnerColumn(rtl::TPersistent* Owner) { return dynamic_cast<TDBLookupGridColumnVd*>(Owner); }

}  // namespace

void TGridColumnSpecCellVd::Construct() {
  rtl::TPersistent::Construct();
  FFont.reset(rtl::Create<gfx::TFont>());
  FFont->Assign(DefaultFont());
  FFont->SetOnChange(rtl::TNotifyEvent(this, &TGridColumnSpecCellVd::FontChanged));
}

void TGridColumnSpecCellVd::Destroy() {
  FFont.reset();
  rtl::TPersistent::Destroy();
}

void TGridColumnSpecCellVd::FontChanged(rtl::TObject* /*Sender*/) { FFontAssigned = true; }

gfx::TColor TGridColumnSpecCellVd::DefaultColor() {
  TDBLookupGridColumnVd* column = OwnerColumn(FOwner);
  if (column != nullptr && column->Grid() != nullptr) return column->Grid()->SpecRow()->Color();
  return FColor;
}

gfx::TFont* TGridColumnSpecCellVd::DefaultFont() {
  TDBLookupGridColumnVd* column = OwnerColumn(FOwner);
  if (column != nullptr && column->Grid() != nullptr) return column->Grid()->SpecRow()->Font();
  return FFont.get();
}

rtl::String TGridColumnSpecCellVd::DefaultText() {
  TDBLookupGridColumnVd* column = OwnerColumn(FOwner);
  if (column != nullptr && column->Grid() != nullptr)
    return column->Grid()->SpecRow()->GetCellText(column->Index());
  return FText;
}

gfx::TColor TGridColumnSpecCellVd::Color() { return FColorAssigned ? FColor : DefaultColor(); }

void TGridColumnSpecCellVd::SetColor(gfx::TColor Value) {
  if (FColor == Value) return;
  FColor = Value;
  FColorAssigned = true;
}

gfx::TFont* TGridColumnSpecCellVd::Font() {
  if (FFontAssigned) return FFont.get();
  gfx::TFont* source = DefaultFont();
  if (source != FFont.get() && FFont->Handle() != source->Handle()) {
    // A copy of the default is no choice of the cell's own.
    rtl::TNotifyEvent saved = FFont->OnChange();
    FFont->SetOnChange(nullptr);
    auto restore = rtl::ScopeExit([&] { FFont->SetOnChange(saved); });
    FFont->Assign(source);
  }
  return FFont.get();
}

void TGridColumnSpecCellVd::SetFont(gfx::TFont* Value) { FFont->Assign(Value); }

rtl::String TGridColumnSpecCellVd::Text() { return FTextAssigned ? FText : DefaultText(); }

void TGridColumnSpecCellVd::SetText(const rtl::String& Value) {
  if (FText == Value) return;
  FText = Value;
  FTextAssigned = true;
}

void TGridColumnSpecCellVd::Assign(rtl::TPersistent* Source) {
  auto* source = dynamic_cast<TGridColumnSpecCellVd*>(Source);
  if (source == nullptr) {
    rtl::TPersistent::Assign(Source);
    return;
  }
  SetText(source->Text());
  SetColor(source->Color());
  if (source->FontAssigned()) SetFont(source->Font());
}

// --- The lookup grid's column.

void TDBLookupGridColumnVd::Construct() {
  TColumnVd::Construct();
  FSpecCell.reset(rtl::Create<TGridColumnSpecCellVd>(this));
}

void TDBLookupGridColumnVd::Destroy() {
  FSpecCell.reset();
  TColumnVd::Destroy();
}

void TDBLookupGridColumnVd::SetSpecCell(TGridColumnSpecCellVd* Value) { FSpecCell->Assign(Value); }

TDBLookupGridVd* TDBLookupGridColumnVd::Grid() const { return dynamic_cast<TDBLookupGridVd*>(TColumnVd::Grid()); }

void TDBLookupGridColumnVd::SetWidth(rtl::Integer Value) {
  if (Stored()) {
    TColumnVd::SetWidth(Value);
    return;
  }
  // The layout the write asks for runs once the column is automatic again, or it would take
  // the columns for hand-made ones.
  TDBLookupGridVd* grid = Grid();
  if (grid != nullptr) grid->BeginLayout();
  auto endLayout = rtl::ScopeExit([grid] {
    if (grid != nullptr) grid->EndLayout();
  });
  auto stored = StoredScope();
  TColumnVd::SetWidth(Value);
}

namespace {

// A cell text as the special row's CellsText splits it back: quoted, with its quotes
// doubled, whenever it holds a separator, a quote or a control character or starts with a
// blank.
rtl::String QuoteSpecCellText(const rtl::String& Text) {
  bool quote = !Text.empty() && Text[0] == u' ';
  for (char16_t c : Text)
    if (c == u';' || c == u'"' || c < 32) quote = true;
  if (!quote) return Text;
  rtl::String result = u"\"";
  for (char16_t c : Text) {
    if (c == u'"') result += u'"';
    result += c;
  }
  result += u'"';
  return result;
}

}  // namespace

void TDBLookupGridColumnVd::MoveSpecRowCellText(rtl::Integer FromIndex, rtl::Integer ToIndex) {
  TDBLookupGridVd* grid = Grid();
  const rtl::Integer count = Collection()->Count();
  std::vector<rtl::String> texts;
  texts.reserve(static_cast<size_t>(count));
  for (rtl::Integer i = 0; i < count; ++i) texts.push_back(grid->SpecRow()->GetCellText(i));
  if (FromIndex < 0 || FromIndex >= count || ToIndex < 0 || ToIndex >= count) return;
  rtl::String moved = texts[static_cast<size_t>(FromIndex)];
  texts.erase(texts.begin() + FromIndex);
  texts.insert(texts.begin() + ToIndex, moved);
  rtl::String joined;
  for (size_t i = 0; i < texts.size(); ++i) {
    if (i > 0) joined += u';';
    joined += QuoteSpecCellText(texts[i]);
  }
  grid->SpecRow()->SetCellsText(joined);
}

void TDBLookupGridColumnVd::SetIndex(rtl::Integer Value) {
  TDBLookupGridVd* grid = Grid();
  const rtl::Integer oldIndex = Index();
  // The layout puts automatic columns in the fields' order itself: only other moves carry
  // the list field and the special row's texts along.
  const bool moves =
      grid != nullptr && grid->LayoutLock() == 0 && grid->ListLink()->Active() && Value != oldIndex;
  if (moves && !Stored()) {
    grid->BeginUpdate();
    auto endUpdate = rtl::ScopeExit([grid] { grid->EndUpdate(); });
    // ListFieldIndex stays on the field it designates.
    rtl::Integer listIndex = grid->ListFieldIndex();
    if (listIndex == oldIndex) {
      listIndex = Value;
    } else {
      if (oldIndex < listIndex) --listIndex;
      if (listIndex >= Value) ++listIndex;
    }
    grid->SetListFieldIndex(listIndex);
    MoveSpecRowCellText(oldIndex, Value);
    {
      auto stored = StoredScope();
      TColumnVd::SetIndex(Value);
    }
    rtl::String listField;
    TDBGridColumnsVd* columns = grid->Columns();
    for (rtl::Integer i = 0; i < columns->Count(); ++i) {
      db::TField* field = columns->Columns(i)->Field();
      if (field == nullptr) continue;
      if (!listField.empty()) listField += u';';
      listField += field->FieldName();
    }
    grid->SetListField(listField);
    return;
  }
  if (moves) MoveSpecRowCellText(oldIndex, Value);
  TColumnVd::SetIndex(Value);
}

// --- The grid's columns, as lookup-grid columns.

TDBLookupGridColumnVd* TDBLookupGridVd::LookupColumn(rtl::Integer Index) const {
  return dynamic_cast<TDBLookupGridColumnVd*>(Columns()->Columns(Index));
}

}  // namespace vd
