/*
 * Checks the process-wide table of user-visible texts as start-up left it. The texts are read
 * through the published property list instead of the getters, so the test pins their number, their
 * order and a sample of their names and contents. It then looks the table up in the language
 * manager, where it must be registered once with the names used to find its translations.
 */
#include "components/base/language_consts.h"

#include <gtest/gtest.h>

#include "components/base/language_manager.h"
#include "platform/rtl/published.h"
#include "platform/rtl/utf.h"

namespace {

using rtl::String;

TEST(LanguageTable, AfterStartUpHoldsTheTextsInOrderAndIsRegistered) {
  vd::TVoDidLanguageConsts* table = vd::VoDidLanguageConsts();
  // Holds the string properties in the order the property list gives them; the row indexes below
  // refer to positions in this vector, not in the full list.
  std::vector<const rtl::TPropInfo*> texts;
  for (const rtl::TPropInfo* prop : rtl::GetPropList(table))
    if (prop->Kind == rtl::tkUString) texts.push_back(prop);
  // Fatal, since the rows below index up to 249 without a further bounds check. Adding a text to
  // the table means adjusting this number and the index of each row behind it.
  ASSERT_EQ(texts.size(), 250u);
  // Position, property name and default text expected together, so a text moved to another place
  // is noticed even if its content is unchanged.
  struct Row {
    size_t Index;
    const char16_t* Name;
    const char16_t* Text;
  };
  // The first, some inner and the last rows, with the texts the system prints.
  for (const Row& row : {Row{0, u"Language", u"English"},
                         Row{1, u"ClearSelectedCells", u"Clear selected cells?"},
                         Row{7, u"PageOfPages", u"Page %d of %d"},
                         Row{10, u"FindDialogStringNotFoundMessage", u"String \"%s\" not found."},
                         Row{12, u"Cut", u"Cut"},
                         Row{16, u"SelectAll", u"Select All"},
                         Row{17, u"STFilterListItem_Empties", u"(Empty)"},
                         Row{26, u"STFilterListItem_CustomFilter", u"(Custom...)"},
                         Row{29, u"SimpFilter_is_greate_than", u"is greate than"},
                         Row{45, u"GroupingPanelText", u"Drag a column header here to group by that column"},
                         Row{46, u"NoDataVd", u"<No Records>"},
                         Row{72, u"DeleteMultipleRecordsQuestionVd", u"Delete %d selected records?"},
                         Row{74, u"DuplicateVarNameVd", u"A Variable named '%s' already exists in the Collection"},
                         Row{76, u"UnsupportedFieldTypeVd", u"Unsupported field type (%s) in field %s"},
                         Row{75, u"SearchPanelEditorPromptText", u"Search..."},
                         Row{126, u"OKButtonVd", u"OK"},
                         Row{127, u"CancelButtonVd", u"Cancel"},
                         Row{138, u"TodayVd", u"Today"},
                         Row{203, u"DBGridVdFindDlg_FromBeging", u"From beging of field"},
                         Row{219, u"PrintPageSetupDialog_PrNormalSize", u"% normal size"},
                         Row{249, u"MemoEditWin_Caption", u"Memo"}}) {
    EXPECT_EQ(texts[row.Index]->Name, row.Name) << row.Index;
    EXPECT_EQ(texts[row.Index]->GetStr(table), row.Text) << row.Index;
  }
  // The sample covers a small part of the table, so this pass at least makes sure that no text was
  // left empty.
  for (const rtl::TPropInfo* prop : texts) EXPECT_FALSE(prop->GetStr(table).empty()) << rtl::StringToUtf8(prop->Name);

  vd::TLanguageResourceManagerVd* manager = vd::LanguageResourceManagerVd();
  int registered = 0;
  for (int i = 0; i < manager->ResObjectCount(); ++i) {
    vd::TResObjectVd* entry = manager->GetResObject(i);
    // Compares object identity, so another registered object, even one of the same class, would
    // not be counted.
    if (entry->RefResObject != table) continue;
    ++registered;
    EXPECT_EQ(entry->ResourceName, u"TVoDidLanguageConsts");
    EXPECT_EQ(entry->DefaultResourceLanguage, u"ENU");
    EXPECT_EQ(entry->ExtResourceFileName, u"VoDidLangConsts");
  }
  // A second registration under the same object would raise this to 2.
  EXPECT_EQ(registered, 1);
}

}  // namespace
