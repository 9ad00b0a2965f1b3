/*
 * Moves the grid's data between the dataset and the clipboard, and deletes or clears what is
 * selected. A copy runs one export after another through a single memory stream and puts each
 * result on the clipboard in its own format; a paste reads one chosen block back into a stream for
 * the matching importer. Openings of the clipboard nest, so a helper opens it again inside its
 * caller's opening. InitDBGridVdImpExp comes first: it fills the format numbers and hands out the
 * commands.
 */
#include "components/edit/combo_box/combo_box.h"
#include "components/tools/windows/popup_menus.h"
#include "grids/addons/dbgrid_clipboard.h"

#include <algorithm>
#include <cstring>

#include "components/base/language_consts.h"
#include "components/base/memory_stream.h"
#include "components/base/platform_helpers.h"
#include "components/tools/data/field_list_values.h"
#include "grids/addons/dbgrid_imp_exp.h"
#include "grids/addons/dbgrid_rtf_export.h"
#include "grids/addons/dbgrid_text_formats.h"
#include "grids/addons/dbgrid_vcldbif.h"
#include "grids/addons/dbgrid_xml_spreadsheet_exp.h"
#include "grids/addons/xml_spreadsheet_format.h"
#include "grids/dbgrid/columns/column.h"
#include "grids/dbgrid/columns/columns.h"
#include "grids/dbgrid/dbgrid.h"
#include "grids/dbgrid/dbgrid_unit.h"
#include "grids/dbgrid/data/selected_rows.h"
#include "grids/dbgrid/data/selection.h"
#include "platform/db/data_source.h"
#include "platform/db/dataset.h"
#include "platform/db/dataset_watch.h"
#include "platform/db/db_errors.h"
#include "platform/db/fields.h"
#include "platform/rtl/format.h"
#include "platform/rtl/scope.h"
#include "platform/ui/clipbrd.h"
#include "platform/ui/dialogs.h"
#include "platform/win/clipboard.h"

namespace vd {

rtl::Word CF_VCLDBIF = 0;
rtl::Word CF_CSV = 0;
rtl::Word CF_RTF = 0;

namespace {

db::TDataSet* ClipboardGridDataSet(TCustomDBGridVd* Grid) {
  if (Grid == nullptr) return nullptr;
  db::TDataSource* source = Grid->DataSource();
  return source != nullptr ? source->DataSet() : nullptr;
}

// The clipboard opened for the life of the object: every put inside is one change.
class TClipboardOpening {
 public:
  // The close sits in the destructor so that an export or a put that throws still releases the
  // clipboard, which other programs cannot open in the meantime.
  TClipboardOpening() { ui::Clipboard()->Open(); }
  ~TClipboardOpening() { ui::Clipboard()->Close(); }
  TClipboardOpening(const TClipboardOpening&) = delete;
  TClipboardOpening& operator=(const TClipboardOpening&) = delete;
};

// The state is checked again after Edit: a field whose dataset is in neither edit nor insert state
// keeps its value, as Clear is not called outside an edit.
void ClearField(db::TField* Field) {
  db::TDataSet* dataSet = Field->DataSet();
  if (dataSet->CanModify()) dataSet->Edit();
  if (dataSet->State() == db::dsEdit || dataSet->State() == db::dsInsert) Field->Clear();
}

// Nulls the cells of the current record under the columns; a lookup column clears the key
// fields it shows its value by. The record stays in edit state: moving on posts it.
void ClearRowCells(TCustomDBGridVd* Grid, db::TDataSet* DataSet, TColumnsVdList* Columns) {
  for (rtl::Integer i = 0; i < Columns->Count(); ++i) {
    TColumnVd* column = Columns->Column(i);
    if (!column->CanModify(false)) continue;
    if (column->LookupParams()->LookupActive()) {
      TFieldsArrVd keys;
      FieldNamesToFieldsArrVd(DataSet, Grid, column->LookupParams()->KeyFieldNames(), keys);
      for (db::TField* key : keys) ClearField(key);
    } else if (db::TField* field = column->Field()) {
      ClearField(field);
    }
  }
}

// The question a delete of the kind asks; yes without one.
bool ConfirmGridDelete(TCustomDBGridVd* Grid, TDBGridVdSelectionType Kind) {
  // Columns and an empty selection return yes at once, without a dialog even when dgConfirmDelete
  // is set.
  TVoDidLanguageConsts* texts = VoDidLanguageConsts();
  rtl::String question;
  switch (Kind) {
    case gstRecordBookmarks: {
      const rtl::Integer count = Grid->SelectionVd()->Rows()->Count();
      question = count < 2 ? rtl::String(db::SDeleteRecordQuestion)
                           : rtl::Format(texts->DeleteMultipleRecordsQuestionVd(), {count});
      break;
    }
    case gstRectangle:
      question = texts->ClearSelectedCells();
      break;
    case gstAll:
      question = texts->DeleteAllRecordsQuestionVd();
      break;
    case gstColumns:
    case gstNon:
      return true;
  }
  if (!Grid->Options().Contains(dgConfirmDelete)) return true;
  return ui::MessageDlg(question, ui::mtConfirmation, ui::mbOKCancel, 0) != ui::mrCancel;
}

// The export runs into the stream; the terminator of a text format follows it.
void PutExport(const rtl::TClass* ExportClass, TCustomDBGridVd* Grid, bool IsCopyAll, rtl::Word Format,
               rtl::Integer TerminatorBytes, rtl::TMemoryStream* Stream) {
  ExportGridToStream(ExportClass, Grid, Stream, IsCopyAll);
  // TerminatorBytes is at most 2, the size of the buffer. Readers of the text formats find the end
  // by a zero character, which takes two bytes in UTF-16.
  if (TerminatorBytes > 0) {
    const char zeros[2] = {0, 0};
    Stream->WriteBuffer(zeros, TerminatorBytes);
  }
  PutStreamOnClipboard(Format, Stream);
  Stream->Clear();
}

}  // namespace

// The clipboard takes a memory handle, so the stream is copied into a global block. Until
// SetAsHandle succeeds the block belongs to this function and is freed on an exception; afterwards
// it is the clipboard's and must not be freed here.
void PutStreamOnClipboard(rtl::Word Format, rtl::TStream* Stream) {
  TClipboardOpening opening;
  const rtl::Int64 size = Stream->Size();
  win::HGLOBAL block = win::GlobalAlloc(win::GMEM_MOVEABLE | win::GMEM_DDESHARE, static_cast<std::size_t>(size));
  if (block == 0) throw rtl::Exception(u"Out of memory");
  try {
    void* data = win::GlobalLock(block);
    if (data == nullptr) throw rtl::Exception(u"Out of memory");
    {
      // The inner scope unlocks the block before the clipboard receives it, and also when the read
      // throws.
      rtl::ScopeExit unlock([&] { win::GlobalUnlock(block); });
      const rtl::Int64 position = Stream->Position();
      Stream->SetPosition(0);
      if (size > 0) Stream->ReadBuffer(data, static_cast<rtl::Integer>(size));
      Stream->SetPosition(position);
    }
    ui::Clipboard()->SetAsHandle(Format, block);
  } catch (...) {
    win::GlobalFree(block);
    throw;
  }
}

void ReadClipboardToStream(rtl::Word Format, rtl::TStream* Stream) {
  TClipboardOpening opening;
  const win::HANDLE block = ui::Clipboard()->GetAsHandle(Format);
  if (block == 0) return;
  const void* data = win::GlobalLock(block);
  if (data == nullptr) return;
  rtl::ScopeExit unlock([&] { win::GlobalUnlock(block); });
  // GlobalSize may exceed the size that was asked for, so importers have to find the end of the
  // data themselves.
  const std::size_t size = win::GlobalSize(block);
  if (size > 0) Stream->WriteBuffer(data, static_cast<rtl::Integer>(size));
}

void CopyGridSelectionToClipboard(TCustomDBGridVd* Grid, bool IsCopyAll) {
  db::TDataSet* dataSet = ClipboardGridDataSet(Grid);
  if (dataSet == nullptr) return;
  // One opening for all six: the first put empties the clipboard, the rest join it. What
  // was put before a failing export stays.
  TClipboardOpening opening;
  // A cell handler that frees the dataset stops the export; the controls go back only to a
  // dataset that is still there.
  const db::TControlsDisabled disabled(dataSet);
  rtl::Owned<TMemoryStreamVd> stream{rtl::Create<TMemoryStreamVd>()};
  stream->SetHalfMemoryDelta(65536);
  // The terminator follows the character size: 1 byte for the narrow text formats, 2 for Unicode
  // text, none for the last two, which go out as exported.
  PutExport(TDBGridVdExportAsText::StaticClass(), Grid, IsCopyAll, win::CF_TEXT, 1, stream.get());
  PutExport(TDBGridVdExportAsUnicodeText::StaticClass(), Grid, IsCopyAll, win::CF_UNICODETEXT, 2, stream.get());
  PutExport(TDBGridVdExportAsCSV::StaticClass(), Grid, IsCopyAll, CF_CSV, 1, stream.get());
  PutExport(TDBGridVdExportAsRTF::StaticClass(), Grid, IsCopyAll, CF_RTF, 1, stream.get());
  PutExport(TDBGridVdExportAsVCLDBIF::StaticClass(), Grid, IsCopyAll, CF_VCLDBIF, 0, stream.get());
  PutExport(TDBGridVdExportAsXMLSpreadsheet::StaticClass(), Grid, IsCopyAll, CF_XMLSpreadsheetVd, 0, stream.get());
}

void PasteGridFromClipboard(TCustomDBGridVd* Grid, bool IsPasteAll) {
  // The clipboard stays open from the choice of format to the read, so another program cannot
  // replace the contents in between.
  TClipboardOpening opening;
  ui::TClipboard* clipboard = ui::Clipboard();
  rtl::Owned<TMemoryStreamVd> stream{rtl::Create<TMemoryStreamVd>()};
  const rtl::TClass* importer = nullptr;
  rtl::Word format = 0;
  // Typed values win over text, and Unicode over CF_TEXT, which is limited to one code page.
  // Format and importer are chosen as a pair, since the importer parses that format's bytes.
  if (clipboard->HasFormat(CF_VCLDBIF)) {
    format = CF_VCLDBIF;
    importer = TDBGridVdImportAsVCLDBIF::StaticClass();
  } else if (clipboard->HasFormat(win::CF_UNICODETEXT)) {
    format = win::CF_UNICODETEXT;
    importer = TDBGridVdImportAsUnicodeText::StaticClass();
  } else if (clipboard->HasFormat(win::CF_TEXT)) {
    format = win::CF_TEXT;
    importer = TDBGridVdImportAsText::StaticClass();
  } else {
    return;
  }
  ReadClipboardToStream(format, stream.get());
  stream->SetPosition(0);
  ImportGridFromStream(importer, Grid, stream.get(), IsPasteAll);
}

void CutGridSelectionToClipboard(TCustomDBGridVd* Grid, bool IsCutAll) {
  // The copy goes first, as the delete destroys what it reads; a copy that throws leaves the
  // records alone. Declining the question still leaves the copy on the clipboard.
  CopyGridSelectionToClipboard(Grid, IsCutAll);
  DeleteGridSelection(Grid, IsCutAll);
}

void DeleteGridSelection(TCustomDBGridVd* Grid, bool IsDeleteAll) {
  if (Grid == nullptr) return;
  TDBGridVdSelection* selection = Grid->SelectionVd();
  const TDBGridVdSelectionType kind = IsDeleteAll ? gstAll : selection->SelectionType();
  if (kind == gstNon) return;
  db::TDataSet* dataSet = ClipboardGridDataSet(Grid);
  if (dataSet == nullptr) return;
  if (!ConfirmGridDelete(Grid, kind)) return;

  // Used by the two cases that clear cells, whose records survive; the two that delete records do
  // not go back to it.
  Grid->SaveBookmark();
  const db::TControlsDisabled disabled(dataSet);
  switch (kind) {
    case gstRecordBookmarks: {
      // From the last to the first: a bookmark stays valid while the records after it go.
      TBookmarkListVd* rows = selection->Rows();
      for (rtl::Integer i = rows->Count() - 1; i >= 0; --i) {
        dataSet->GotoBookmark(rows->GetItem(i));
        dataSet->Delete();
      }
      selection->Clear();
      break;
    }
    case gstRectangle: {
      TDBGridVdSelectionRect* rect = selection->Rect();
      TDBGridColumnsVd* columns = Grid->Columns();
      rtl::Owned<TColumnsVdList> list{rtl::Create<TColumnsVdList>()};
      // The range is cut to the existing columns and hidden ones are left out: LeftCol -1 and
      // RightCol 4 in a grid of 3 visible columns give 0, 1 and 2.
      for (rtl::Integer c = std::max<rtl::Integer>(rect->LeftCol(), 0); c <= rect->RightCol() && c < columns->Count();
           ++c)
        if (columns->Columns(c)->Visible()) list->Add(columns->Columns(c));
      const db::TBookmark bottom = rect->BottomRow();
      dataSet->GotoBookmark(rect->TopRow());
      while (!dataSet->Eof()) {
        // Cleared before the comparison, so that the bottom row is included and a rectangle one
        // row high is cleared too.
        ClearRowCells(Grid, dataSet, list.get());
        if (CompareBookmarksVd(dataSet, dataSet->GetBookmark(), bottom) == 0) break;
        dataSet->Next();
      }
      Grid->RestoreBookmark();
      break;
    }
    case gstColumns:
      for (dataSet->First(); !dataSet->Eof(); dataSet->Next()) ClearRowCells(Grid, dataSet, selection->Columns());
      Grid->RestoreBookmark();
      break;
    case gstAll:
      // A dataset may keep a deleted record in view (cached updates that show deletions, a
      // filter that lets the row back): stepping past it keeps the walk finite.
      dataSet->First();
      while (!dataSet->Eof()) {
        // Delete itself makes a neighbour current, so Next runs only if the same record is still
        // there. With A, B and C, deleting A lands on B, and an extra Next would skip it.
        const db::TBookmark deleted = dataSet->GetBookmark();
        dataSet->Delete();
        if (!dataSet->Eof() && CompareBookmarksVd(dataSet, dataSet->GetBookmark(), deleted) == 0) dataSet->Next();
      }
      break;
    case gstNon:
      break;
  }
}

void InitDBGridVdImpExp() {
  // Windows gives the same number to each program that registers the same name, so programs can
  // exchange these blocks. Registered numbers lie between 0xC000 and 0xFFFF and fit a Word.
  CF_VCLDBIF = static_cast<rtl::Word>(win::RegisterClipboardFormat(u"VCLDBIF"));
  CF_CSV = static_cast<rtl::Word>(win::RegisterClipboardFormat(u"Csv"));
  CF_RTF = static_cast<rtl::Word>(win::RegisterClipboardFormat(u"Rich Text Format"));
  CutGridSelectionToClipboardProcVd = &CutGridSelectionToClipboard;
  CopyGridSelectionToClipboardProcVd = &CopyGridSelectionToClipboard;
  PasteGridFromClipboardProcVd = &PasteGridFromClipboard;
  DeleteGridSelectionProcVd = &DeleteGridSelection;
}

void FinalizeDBGridVdImpExp() {}

}  // namespace vd
