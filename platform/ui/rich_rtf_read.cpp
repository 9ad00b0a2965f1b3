// Reading RTF into the rich edit's document. The reader walks the data once with a stack
// of group states (no recursion, so nesting costs no machine stack); text bytes and \'hh
// escapes are gathered and decoded together in the code page in force (the font's
// character set, else the document's \ansicpg), so double-byte code pages decode too.

#include <unicode/ucnv.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <memory>

#include "platform/rtl/utf.h"
#include "platform/ui/rich_document.h"

namespace ui {

namespace {

// Deeper nesting than any writer produces is taken for damaged data.
constexpr std::size_t kMaxDepth = 1000;
// Used until a document names another code page, again after \ansi, and by Flush() when no
// converter opens for the page it wants.
constexpr int kDefaultCodePage = 1252;

// --- Code pages.

int CharsetCodePage(int Charset) {
  // Zero means that the character set names no code page, and CodePage() then uses the document's.
  // That covers -1, the value of a font without \fcharset, as well as unlisted numbers.
  switch (Charset) {
    case 0:
    case 2:
      return 1252;
    case 77:
      return 10000;
    case 128:
      return 932;
    case 129:
      return 949;
    case 130:
      return 1361;
    case 134:
      return 936;
    case 136:
      return 950;
    case 161:
      return 1253;
    case 162:
      return 1254;
    case 163:
      return 1258;
    case 177:
      return 1255;
    case 178:
      return 1256;
    case 186:
      return 1257;
    case 204:
      return 1251;
    case 222:
      return 874;
    case 238:
      return 1250;
    case 255:
      return 437;
    default:
      return 0;
  }
}

struct TConverterCloser {
  void operator()(UConverter* C) const { ucnv_close(C); }
};
using TConverter = std::unique_ptr<UConverter, TConverterCloser>;

// Tries the names in turn, for 1252 "windows-1252", "cp1252", then "ibm-1252", and returns null
// when ICU opens none of them.
TConverter OpenCodePage(int CodePage) {
  const std::string Number = std::to_string(CodePage);
  for (const char* Prefix : {"windows-", "cp", "ibm-"}) {
    UErrorCode Status = U_ZERO_ERROR;
    UConverter* C = ucnv_open((Prefix + Number).c_str(), &Status);
    if (U_SUCCESS(Status) && C != nullptr) return TConverter(C);
  }
  return nullptr;
}

// --- Reader.

enum TDestination { dText, dFontTable, dColorTable, dNumbering, dSkip };

// The initial values mean "not set": font -1 stands for the \deff font, while size 0 and colour 0
// leave the caller's default in place. \plain returns to them.
struct TCharState {
  int Font = -1;
  int HalfPoints = 0;
  gfx::TFontStyles Style;
  int Color = 0;
};

// What an opening brace saves and its closing brace restores. Paragraph properties are not here,
// so a \qc inside a group still holds after the group closes.
struct TGroupState {
  TCharState Char;
  int Uc = 1;
  TDestination Dest = dText;
};

struct TFontEntry {
  String Name;
  int Charset = -1;
};

// Paragraph properties as RTF has them: \li for every line, \fi the first line's extra.
struct TRtfPara {
  int Li = 0;
  int Fi = 0;
  int Ri = 0;
  TAlignment Alignment = taLeftJustify;
  TNumberingStyle Numbering = nsNone;
};

// Destinations whose content is no text of the document.
constexpr std::string_view kSkippedDestinations[] = {"stylesheet",
                                                     "info",
                                                     "pict",
                                                     "object",
                                                     "objdata",
                                                     "objclass",
                                                     "header",
                                                     "headerl",
                                                     "headerr",
                                                     "headerf",
                                                     "footer",
                                                     "footerl",
                                                     "footerr",
                                                     "footerf",
                                                     "footnote",
                                                     "annotation",
                                                     "pntext",
                                                     "pntxta",
                                                     "pntxtb",
                                                     "listtext",
                                                     "listtable",
                                                     "listoverridetable",
                                                     "rsidtbl",
                                                     "generator",
                                                     "fldinst",
                                                     "themedata",
                                                     "colorschememapping",
                                                     "latentstyles",
                                                     "datastore",
                                                     "xmlnstbl",
                                                     "filetbl",
                                                     "revtbl",
                                                     "bkmkstart",
                                                     "bkmkend",
                                                     "nonshppict",
                                                     "shp",
                                                     "shpinst",
                                                     "shppict",
                                                     "txe",
                                                     "author",
                                                     "operator",
                                                     "title",
                                                     "subject",
                                                     "keywords",
                                                     "comment",
                                                     "doccomm",
                                                     "company",
                                                     "creatim",
                                                     "revtim",
                                                     "printim",
                                                     "buptim",
                                                     "panose",
                                                     "falt",
                                                     "userprops",
                                                     "template",
                                                     "xe",
                                                     "tc",
                                                     "atnid",
                                                     "atnauthor"};

// Compares whole words, case included, so "headerl" needs its own entry beside "header".
bool IsSkippedDestination(std::string_view Word) {
  return std::find(std::begin(kSkippedDestinations), std::end(kSkippedDestinations), Word) !=
         std::end(kSkippedDestinations);
}

// Step() dispatches on one byte at a time. Plain bytes and \'hh escapes collect in FPending,
// Flush() decodes them, EmitText() adds the result to FRuns or to the font name, and
// EndParagraph() moves the runs into FParagraphs. Flush() decodes and formats by the current
// state, so it has to run before anything changes the font, code page or destination. A reader
// serves for one Read(), which moves its paragraphs out.
class TRtfReader {
 public:
  TRtfReader(std::string_view Data, const TRichCharFormat& Default) : FData(Data), FDefault(Default) {}

  TRichDocument Read() {
    if (!IsRtf(FData)) throw ERtfError(u"The data is not RTF");
    while (FPos < FData.size() && !FDone) Step();
    // Data that stops without a closing brace can leave bytes gathered but not yet decoded.
    Flush();
    // A document without its closing brace ends where the data ends.
    if (!FDone) EndParagraph();
    return TRichDocument::FromParagraphs(std::move(FParagraphs));
  }

 private:
  void Step() {
    const char C = FData[FPos++];
    switch (C) {
      case '{':
        Flush();
        FSkipFallback = 0;
        if (FStack.size() >= kMaxDepth) throw ERtfError(u"RTF groups nest too deeply");
        FStack.push_back(FState);
        return;
      case '}':
        // Must come before CloseGroup(), which restores the outer state: the bytes belong to the
        // inner group's font and destination.
        Flush();
        FSkipFallback = 0;
        CloseGroup();
        return;
      case '\\':
        ControlSequence();
        return;
      // Bare line ends in the data are neither text nor breaks, and they do not count as fallback
      // characters either.
      case '\r':
      case '\n':
        return;
      default:
        TextByte(C);
        return;
    }
  }

  void CloseGroup() {
    // The last font may lack its semicolon; the group's end then completes it.
    if (FState.Dest == dFontTable && FFontOpen) CommitFont();
    if (FStack.empty()) {
      FDone = true;
      return;
    }
    // The outermost group's end is the document's: its last paragraph ends in the
    // state inside the group.
    if (FStack.size() == 1) {
      // When the text ends in \par, this adds one more paragraph, holding a single empty run.
      EndParagraph();
      FDone = true;
    }
    FState = FStack.back();
    FStack.pop_back();
  }

  bool SkipsFallback() {
    if (FSkipFallback <= 0) return false;
    --FSkipFallback;
    return true;
  }

  void TextByte(char C) {
    if (SkipsFallback()) return;
    switch (FState.Dest) {
      case dSkip:
      case dNumbering:
        return;
      case dColorTable:
        // The colour values arrive as control words; of the plain bytes just the semicolon
        // matters, as the end of an entry.
        if (C == ';') CommitColor();
        return;
      case dFontTable:
        if (C == ';') {
          // The end of the name is still in FPending, and CommitFont() reads FFontName, so decode
          // first.
          Flush();
          CommitFont();
          return;
        }
        FFontOpen = true;
        break;
      case dText:
        break;
    }
    if (C == '\t') {
      // The tab bypasses FPending, so the bytes before it must be emitted first to keep the order.
      Flush();
      EmitText(u"\t");
      return;
    }
    // Plain bytes join escaped ones here because a double-byte character may mix the two: in code
    // page 932, \'83 followed by a plain A is the pair 83 41, which is U+30A2.
    FPending += C;
  }

  void ControlSequence() {
    if (FPos >= FData.size()) return;
    const char C = FData[FPos];
    if (!IsAlpha(C)) {
      ++FPos;
      ControlSymbol(C);
      return;
    }
    // A word has at most 32 letters; in a longer run the remaining letters are read as text.
    const std::size_t Start = FPos;
    while (FPos < FData.size() && IsAlpha(FData[FPos]) && FPos - Start < 32) ++FPos;
    const std::string_view Word = FData.substr(Start, FPos - Start);
    bool HasParam = false;
    int Param = 0;
    if (FPos < FData.size() && (FData[FPos] == '-' || IsDigit(FData[FPos]))) {
      const bool Negative = FData[FPos] == '-';
      if (Negative) ++FPos;
      // Parameters beyond 32 bits saturate.
      long long Value = 0;
      while (FPos < FData.size() && IsDigit(FData[FPos])) {
        // Capping at each digit keeps the product far from overflowing, and the capped value still
        // fits an int when negated.
        Value = std::min(Value * 10 + (FData[FPos++] - '0'), 2147483647LL);
        HasParam = true;
      }
      Param = static_cast<int>(Negative ? -Value : Value);
    }
    // One space ends a control word and is no text.
    if (FPos < FData.size() && FData[FPos] == ' ') ++FPos;
    ControlWord(Word, HasParam, Param);
  }

  // Plain ASCII ranges: bytes from 0x80 up count as neither letters nor digits, whatever the
  // locale or the signedness of char.
  static bool IsAlpha(char C) { return (C >= 'a' && C <= 'z') || (C >= 'A' && C <= 'Z'); }
  static bool IsDigit(char C) { return C >= '0' && C <= '9'; }
  static int HexValue(char C) {
    if (C >= '0' && C <= '9') return C - '0';
    if (C >= 'a' && C <= 'f') return C - 'a' + 10;
    if (C >= 'A' && C <= 'F') return C - 'A' + 10;
    return -1;
  }

  void ControlSymbol(char C) {
    if (C == '\'') {
      int Value = 0;
      int Digits = 0;
      // Reads up to two digits: \'e9 gives 14 * 16 + 9 = 233. They are consumed before the
      // fallback check below, since the digits of a skipped escape would otherwise turn up as
      // text.
      while (Digits < 2 && FPos < FData.size() && HexValue(FData[FPos]) >= 0) {
        Value = Value * 16 + HexValue(FData[FPos++]);
        ++Digits;
      }
      if (SkipsFallback() || Digits == 0) return;
      // No Flush() on this path, so that consecutive escapes reach the converter together.
      if (FState.Dest == dText || FState.Dest == dFontTable) FPending += static_cast<char>(Value);
      return;
    }
    if (C == '*') {
      // Holds until the next control word, which takes and clears it.
      FStarred = true;
      return;
    }
    if (SkipsFallback()) return;
    switch (C) {
      case '\\':
      case '{':
      case '}':
        // The escaped character is emitted directly instead of passing through the code page, so
        // the bytes ahead of it go first.
        Flush();
        if (FState.Dest == dText || FState.Dest == dFontTable) EmitText(String(1, static_cast<char16_t>(C)));
        return;
      case '~':
        Symbol(u'\u00A0');
        return;
      case '_':
        Symbol(u'\u2011');
        return;
      // A backslash before a line end acts as \par. With CR LF the CR ends the paragraph and
      // Step() drops the LF, which makes one break.
      case '\r':
      case '\n':
        Flush();
        if (FState.Dest == dText) EndParagraph();
        return;
      default:
        // \- (an optional hyphen), \: and \| have no text.
        return;
    }
  }

  void Symbol(char16_t C) {
    Flush();
    if (FState.Dest == dText) EmitText(String(1, C));
  }

  void ControlWord(std::string_view Word, bool HasParam, int Param) {
    // The word may change the font, code page or destination, and the bytes before it belong to
    // the old ones.
    Flush();
    const bool Starred = FStarred;
    FStarred = false;
    if (Word == "bin") {
      // Binary data is skipped whatever the destination.
      const std::size_t Count = HasParam && Param > 0 ? static_cast<std::size_t>(Param) : 0;
      // ControlSequence() has already taken the space after the number, so FPos is at the first
      // data byte. Comparing with what remains, rather than adding to FPos, cannot overflow.
      if (Count > FData.size() - FPos) throw ERtfError(u"RTF binary data is cut short");
      FPos += Count;
      return;
    }
    // Nothing inside a skipped destination changes the state. Inner groups inherit dSkip, and it
    // ends when the group that set it closes.
    if (FState.Dest == dSkip) return;
    if (Word == "u" && HasParam) {
      if (SkipsFallback()) return;
      const int Code = Param < 0 ? Param + 65536 : Param;
      if ((FState.Dest == dText || FState.Dest == dFontTable) && Code > 0 && Code <= 0xFFFF)
        EmitText(String(1, static_cast<char16_t>(Code)));
      // Set even when the code gave no text, because the fallback characters follow in either
      // case.
      FSkipFallback = FState.Uc;
      return;
    }
    if (SkipsFallback()) return;
    // Destinations.
    if (Word == "fonttbl") {
      FState.Dest = dFontTable;
      return;
    }
    if (Word == "colortbl") {
      FState.Dest = dColorTable;
      // -1 marks a part not given, which CommitColor() needs to tell an empty entry from black.
      FRed = FGreen = FBlue = -1;
      return;
    }
    if (Word == "pn") {
      FState.Dest = dNumbering;
      // FPara is not part of the group state, so the numbering outlasts the \pn group and applies
      // to the paragraph around it.
      FPara.Numbering = nsBullet;
      return;
    }
    if (IsSkippedDestination(Word)) {
      FState.Dest = dSkip;
      return;
    }
    if (FState.Dest == dNumbering) {
      // Numbered levels show as bullets: the document knows no other numbering.
      if (Word == "pnlvlcont") FPara.Numbering = nsNone;
      return;
    }
    // Starred destinations handled above, such as \pn, have already returned, so the star has no
    // effect on them.
    if (Starred && !IsKnownStarred(Word)) {
      FState.Dest = dSkip;
      return;
    }
    if (FState.Dest == dFontTable) {
      FontTableWord(Word, HasParam, Param);
      return;
    }
    if (FState.Dest == dColorTable) {
      if (Word == "red") FRed = Param;
      if (Word == "green") FGreen = Param;
      if (Word == "blue") FBlue = Param;
      return;
    }
    DocumentWord(Word, HasParam, Param);
  }

  // Starred destinations whose content is text of the document.
  static bool IsKnownStarred(std::string_view Word) { return Word == "fldrslt"; }

  void FontTableWord(std::string_view Word, bool HasParam, int Param) {
    if (Word == "f") {
      // A new number also ends an entry that had no semicolon; ControlWord() has already flushed
      // its name into FFontName.
      if (FFontOpen) CommitFont();
      FFontNumber = Param;
      FFontEntry = TFontEntry{};
      FFontOpen = true;
    } else if (Word == "fcharset" && HasParam && Param >= 0 && Param <= 255) {
      // A character set beyond a byte is no character set: the font keeps the default,
      // rather than a wrapped number naming some other code page.
      FFontEntry.Charset = Param;
    }
  }

  void DocumentWord(std::string_view Word, bool HasParam, int Param) {
    // A toggle without a number switches on: \b and \b1 set bold, \b0 clears it.
    const bool On = !HasParam || Param != 0;
    TCharState& Char = FState.Char;
    if (Word == "rtf" || Word == "urtf" || Word == "ansi") {
      if (Word == "ansi") FCodePage = kDefaultCodePage;
      // RTF that opens with "urtf" carries its text in UTF-8, whatever its fonts say.
      if (Word == "urtf") FUtf8 = true;
    } else if (Word == "mac") {
      FCodePage = 10000;
    } else if (Word == "pc") {
      FCodePage = 437;
    } else if (Word == "pca") {
      FCodePage = 850;
    } else if (Word == "ansicpg") {
      // Has to follow \ansi in the data to count, since \ansi sets the page back to the default.
      if (HasParam && Param > 0) FCodePage = Param;
    } else if (Word == "deff") {
      FDefaultFont = Param;
    } else if (Word == "uc") {
      FState.Uc = std::max(Param, 0);
    } else if (Word == "plain") {
      Char = TCharState{};
    } else if (Word == "f") {
      Char.Font = Param;
    } else if (Word == "fs") {
      // The unit is half a point, so \fs24 is 12 points. Zero, a negative or a missing number
      // keeps the size in force.
      if (HasParam && Param > 0) Char.HalfPoints = std::min(Param, kMaxHalfPoints);
    } else if (Word == "b") {
      SetStyle(gfx::fsBold, On);
    } else if (Word == "i") {
      SetStyle(gfx::fsItalic, On);
    } else if (Word == "strike") {
      SetStyle(gfx::fsStrikeOut, On);
    } else if (Word == "ulnone") {
      // Tested before the "ul" prefix below, which would otherwise switch underlining on for this
      // word.
      SetStyle(gfx::fsUnderline, false);
    } else if (Word.substr(0, 2) == "ul" && Word != "ulc") {
      SetStyle(gfx::fsUnderline, On);
    } else if (Word == "cf") {
      // Stored unchecked, as CurrentFormat() tests the index against the colour table.
      Char.Color = Param;
    } else if (Word == "pard") {
      FPara = TRtfPara{};
    } else if (Word == "fi") {
      FPara.Fi = std::clamp(Param, -kMaxIndent, kMaxIndent);
    } else if (Word == "li") {
      FPara.Li = std::clamp(Param, -kMaxIndent, kMaxIndent);
    } else if (Word == "ri") {
      FPara.Ri = std::clamp(Param, -kMaxIndent, kMaxIndent);
    } else if (Word == "ql" || Word == "qj" || Word == "qd") {
      // Justified and distributed text is shown left-aligned.
      FPara.Alignment = taLeftJustify;
    } else if (Word == "qr") {
      FPara.Alignment = taRightJustify;
    } else if (Word == "qc") {
      FPara.Alignment = taCenter;
    } else if (Word == "ls") {
      // A list of the newer form: shown as bullets.
      if (Param > 0) FPara.Numbering = nsBullet;
    } else if (Word == "par" || Word == "sect" || Word == "page" || Word == "line" || Word == "row") {
      // Page, section and line breaks become paragraph ends too.
      EndParagraph();
    } else if (Word == "tab" || Word == "cell") {
      // A table row becomes one paragraph with a tab after each cell: a\cell b\cell\row reads as
      // a, tab, b, tab.
      EmitText(u"\t");
    } else if (const char16_t Special = SpecialCharacter(Word)) {
      // Words unknown to this chain give 0 here and are ignored, while the text around them is
      // kept.
      EmitText(String(1, Special));
    }
  }

  static char16_t SpecialCharacter(std::string_view Word) {
    static constexpr std::pair<std::string_view, char16_t> Specials[] = {
        {"emdash", u'\u2014'},  {"endash", u'\u2013'},    {"bullet", u'\u2022'},    {"lquote", u'\u2018'},
        {"rquote", u'\u2019'},  {"ldblquote", u'\u201C'}, {"rdblquote", u'\u201D'}, {"emspace", u'\u2003'},
        {"enspace", u'\u2002'}, {"qmspace", u'\u2005'}};
    for (const auto& [Name, C] : Specials)
      if (Name == Word) return C;
    return 0;
  }

  void SetStyle(gfx::TFontStyle Style, bool On) {
    if (On)
      FState.Char.Style.Include(Style);
    else
      FState.Char.Style.Exclude(Style);
  }

  void CommitFont() {
    FFontOpen = false;
    String Name = FFontName;
    FFontName.clear();
    while (!Name.empty() && Name.back() == u' ') Name.pop_back();
    while (!Name.empty() && Name.front() == u' ') Name.erase(0, 1);
    // A name that came without an \f number has no place in the table and is dropped.
    if (FFontNumber < 0) return;
    FFontEntry.Name = Name;
    // A number defined twice keeps the later font.
    FFonts[FFontNumber] = FFontEntry;
    // Stray text after the semicolon then cannot replace the font just stored.
    FFontNumber = -1;
  }

  void CommitColor() {
    if (FRed < 0 && FGreen < 0 && FBlue < 0) {
      // The entry is stored even when empty, because \cf refers to colours by position. The lone
      // semicolon that often opens the table thus takes index 0.
      FColors.push_back(gfx::clWindowText);
    } else {
      auto Part = [](int V) { return static_cast<TColor>(std::clamp(V, 0, 255)); };
      // Red is the low byte: \red255\green128\blue0 gives 0x0080FF. A part left at -1 clamps to 0.
      FColors.push_back(Part(FRed) | (Part(FGreen) << 8) | (Part(FBlue) << 16));
    }
    FRed = FGreen = FBlue = -1;
  }

  int CodePage() const {
    if (FUtf8) return 65001;
    int Charset = -1;
    if (FState.Dest == dFontTable) {
      // A font's name is decoded in that font's own character set, so \fcharset takes effect for
      // name bytes that come after it.
      Charset = FFontEntry.Charset;
    } else {
      const int Font = FState.Char.Font >= 0 ? FState.Char.Font : FDefaultFont;
      if (auto It = FFonts.find(Font); It != FFonts.end()) Charset = It->second.Charset;
    }
    const int FromCharset = CharsetCodePage(Charset);
    return FromCharset != 0 ? FromCharset : FCodePage;
  }

  // Failures are kept as null entries too, so each page is looked up in ICU once. FConverters owns
  // the converter; the returned pointer is just borrowed.
  UConverter* Converter(int Page) {
    auto It = FConverters.find(Page);
    if (It == FConverters.end()) It = FConverters.emplace(Page, OpenCodePage(Page)).first;
    return It->second.get();
  }

  // Decodes the gathered bytes in the code page in force.
  void Flush() {
    if (FPending.empty()) return;
    std::string Bytes;
    Bytes.swap(FPending);
    const int Page = CodePage();
    String Text;
    if (Page == 65001) {
      Text = rtl::Utf8ToString(Bytes);
    } else if (UConverter* C = Converter(Page) != nullptr ? Converter(Page) : Converter(kDefaultCodePage);
               C != nullptr) {
      // Bytes the code page does not map read as substitutes; a code page that maps a
      // byte to more than two units gets a buffer of the size it asks for.
      Text.resize(Bytes.size() * 2 + 1);
      for (int Attempt = 0; Attempt < 2; ++Attempt) {
        UErrorCode Status = U_ZERO_ERROR;
        // The converter is shared between flushes, and each one decodes from its initial state.
        ucnv_reset(C);
        const int32_t N = ucnv_toUChars(C, reinterpret_cast<UChar*>(Text.data()), static_cast<int32_t>(Text.size()),
                                        Bytes.data(), static_cast<int32_t>(Bytes.size()), &Status);
        if (Status == U_BUFFER_OVERFLOW_ERROR) {
          // On overflow N is the full length needed. The extra unit leaves room for the
          // terminator, and the second attempt then fits.
          Text.resize(static_cast<std::size_t>(N) + 1);
          continue;
        }
        // A failed conversion yields empty text, which EmitText() ignores.
        Text.resize(U_SUCCESS(Status) ? static_cast<std::size_t>(N) : 0);
        break;
      }
    } else {
      // Without converters the bytes are read as Latin-1.
      for (const char B : Bytes) Text += static_cast<char16_t>(static_cast<unsigned char>(B));
    }
    EmitText(Text);
  }

  void EmitText(const String& Text) {
    if (Text.empty()) return;
    if (FState.Dest == dFontTable) {
      FFontName += Text;
      return;
    }
    if (FState.Dest != dText) return;
    // Control characters other than the tab are no text: a CR or LF (from \u10 or \'0d)
    // inside a paragraph would read as a break the document does not have, and DEL reads
    // as another control character in some code pages.
    String Clean;
    for (const char16_t C : Text)
      if (IsTextCharacter(C)) Clean += C;
    if (Clean.empty()) return;
    const TRichCharFormat Format = CurrentFormat();
    // Text in an unchanged format extends the last run, so groups and words that alter nothing do
    // not split it: a{b}c is one run.
    if (!FRuns.empty() && FRuns.back().Format == Format)
      FRuns.back().Text += Clean;
    else
      FRuns.push_back(TRichRun{Clean, Format});
  }

  TRichCharFormat CurrentFormat() const {
    TRichCharFormat Format = FDefault;
    const TCharState& Char = FState.Char;
    const int Font = Char.Font >= 0 ? Char.Font : FDefaultFont;
    // A font number absent from the table leaves the caller's font name and character set.
    if (auto It = FFonts.find(Font); It != FFonts.end()) {
      if (!It->second.Name.empty()) Format.Name = It->second.Name;
      if (It->second.Charset >= 0) Format.Charset = static_cast<gfx::TFontCharset>(It->second.Charset);
    }
    if (Char.HalfPoints > 0) Format.HalfPoints = Char.HalfPoints;
    // Replaces the default's style rather than adding to it: text without \b is not bold even when
    // the caller's default is.
    Format.Style = Char.Style;
    // Index 0 and indexes past the table's end leave the caller's default colour.
    if (Char.Color > 0 && Char.Color < static_cast<int>(FColors.size())) Format.Color = FColors[Char.Color];
    return Format;
  }

  void EndParagraph() {
    TRichParagraph Para;
    Para.Runs = std::move(FRuns);
    // A moved-from vector has unspecified content, and the next paragraph must start with no runs.
    FRuns.clear();
    // Each paragraph keeps at least one run, so an empty one still records its font and size.
    if (Para.Runs.empty()) Para.Runs.push_back(TRichRun{String(), CurrentFormat()});
    // The document measures the first line from the margin and the other lines from the first.
    // \li720\fi-360 gives FirstIndent 360 and LeftIndent 360, which puts the other lines at 720.
    // FPara stays set for the next paragraphs until \pard.
    Para.Format.FirstIndent = FPara.Li + FPara.Fi;
    Para.Format.LeftIndent = -FPara.Fi;
    Para.Format.RightIndent = FPara.Ri;
    Para.Format.Alignment = FPara.Alignment;
    Para.Format.Numbering = FPara.Numbering;
    FParagraphs.push_back(std::move(Para));
  }

  // A view of the caller's data, which must outlive the reader.
  std::string_view FData;
  std::size_t FPos = 0;
  bool FDone = false;
  TRichCharFormat FDefault;
  // The state of the innermost open group; FStack holds those to return to.
  TGroupState FState;
  std::vector<TGroupState> FStack;
  bool FStarred = false;
  int FSkipFallback = 0;
  int FCodePage = kDefaultCodePage;
  bool FUtf8 = false;
  int FDefaultFont = 0;
  std::map<int, TFontEntry> FFonts;
  int FFontNumber = -1;
  TFontEntry FFontEntry;
  String FFontName;
  bool FFontOpen = false;
  std::vector<TColor> FColors;
  int FRed = -1;
  int FGreen = -1;
  int FBlue = -1;
  TRtfPara FPara;
  // Undecoded bytes, which belong to the font and destination now in FState.
  std::string FPending;
  std::map<int, TConverter> FConverters;
  std::vector<TRichRun> FRuns;
  std::vector<TRichParagraph> FParagraphs;
};

}  // namespace

// Builds a new reader for each call, so nothing carries over between documents. Throws ERtfError
// for data that is not RTF, for groups nested too deeply and for binary data cut short.
TRichDocument ReadRtf(std::string_view Data, const TRichCharFormat& Default) {
  return TRtfReader(Data, Default).Read();
}

}  // namespace ui
