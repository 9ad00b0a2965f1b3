// Writing the rich edit's document as RTF: every run with its full formatting after
// \plain and each paragraph after \pard, so that a reader needs no group state to read
// it back; the text in 7-bit characters.

#include <algorithm>
#include <cstdint>
#include <string>

#include "platform/ui/rich_document.h"

namespace ui {

namespace {

void AppendInt(std::string& Out, int Value) { Out += std::to_string(Value); }

// Text in 7-bit characters: the RTF specials escaped, tabs as \tab, everything beyond
// ASCII as \uN with "?" for readers that do not know \u. Extra escapes the caller's
// context needs (';' in the font table) come as \'hh.
void AppendText(std::string& Out, std::u16string_view Text, std::string_view Hexed = {}) {
  for (const char16_t C : Text) {
    if (C < 0x80 && Hexed.find(static_cast<char>(C)) != std::string_view::npos) {
      static constexpr char Hex[] = "0123456789abcdef";
      Out += "\\'";
      Out += Hex[C >> 4];
      Out += Hex[C & 15];
    } else if (C == u'\\' || C == u'{' || C == u'}') {
      Out += '\\';
      Out += static_cast<char>(C);
    } else if (C == u'\t') {
      Out += "\\tab ";
    } else if (!IsTextCharacter(C)) {
      continue;
    } else if (C < 0x80) {
      Out += static_cast<char>(C);
    } else {
      Out += "\\u";
      AppendInt(Out, static_cast<int>(static_cast<std::int16_t>(C)));
      Out += '?';
    }
  }
}

}  // namespace

bool IsRtf(std::string_view Data) { return Data.starts_with("{\\rtf") || Data.starts_with("{\\urtf"); }

std::string WriteRtf(const TRichDocument& Document) {
  std::vector<std::pair<String, int>> Fonts;
  std::vector<TColor> Colors;
  bool Bullets = false;
  auto FontIndex = [&](const TRichCharFormat& F) {
    const std::pair<String, int> Key{F.Name, F.Charset};
    auto It = std::find(Fonts.begin(), Fonts.end(), Key);
    if (It != Fonts.end()) return static_cast<int>(It - Fonts.begin());
    Fonts.push_back(Key);
    return static_cast<int>(Fonts.size()) - 1;
  };
  auto ColorIndex = [&](TColor C) {
    if (C == gfx::clWindowText) return 0;
    auto It = std::find(Colors.begin(), Colors.end(), C);
    if (It != Colors.end()) return static_cast<int>(It - Colors.begin()) + 1;
    Colors.push_back(C);
    return static_cast<int>(Colors.size());
  };
  for (const TRichParagraph& Para : Document.Paragraphs()) {
    Bullets = Bullets || Para.Format.Numbering == nsBullet;
    for (const TRichRun& Run : Para.Runs) {
      FontIndex(Run.Format);
      ColorIndex(Run.Format.Color);
    }
  }
  // Readers that do not know bullets show the paragraph's bullet text in Symbol.
  const int BulletFont = static_cast<int>(Fonts.size());

  std::string Out = "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl";
  for (std::size_t I = 0; I < Fonts.size(); ++I) {
    Out += "{\\f";
    AppendInt(Out, static_cast<int>(I));
    Out += "\\fnil\\fcharset";
    AppendInt(Out, Fonts[I].second);
    Out += ' ';
    AppendText(Out, Fonts[I].first, ";");
    Out += ";}";
  }
  if (Bullets) {
    Out += "{\\f";
    AppendInt(Out, BulletFont);
    Out += "\\fnil\\fcharset2 Symbol;}";
  }
  Out += "}";
  if (!Colors.empty()) {
    Out += "{\\colortbl ;";
    for (const TColor C : Colors) {
      Out += "\\red";
      AppendInt(Out, static_cast<int>(C & 0xFF));
      Out += "\\green";
      AppendInt(Out, static_cast<int>((C >> 8) & 0xFF));
      Out += "\\blue";
      AppendInt(Out, static_cast<int>((C >> 16) & 0xFF));
      Out += ';';
    }
    Out += "}";
  }
  Out += "\r\n\\uc1";
  const auto& Paragraphs = Document.Paragraphs();
  for (std::size_t P = 0; P < Paragraphs.size(); ++P) {
    const TRichParagraph& Para = Paragraphs[P];
    const TRichParaFormat& F = Para.Format;
    Out += "\\pard";
    const int Fi = -F.LeftIndent;
    const int Li = F.FirstIndent + F.LeftIndent;
    if (Fi != 0) {
      Out += "\\fi";
      AppendInt(Out, Fi);
    }
    if (Li != 0) {
      Out += "\\li";
      AppendInt(Out, Li);
    }
    if (F.RightIndent != 0) {
      Out += "\\ri";
      AppendInt(Out, F.RightIndent);
    }
    if (F.Alignment == taCenter) Out += "\\qc";
    if (F.Alignment == taRightJustify) Out += "\\qr";
    if (F.Numbering == nsBullet) {
      Out += "{\\pntext\\f";
      AppendInt(Out, BulletFont);
      Out += "\\'b7\\tab}{\\*\\pn\\pnlvlblt\\pnf";
      AppendInt(Out, BulletFont);
      Out += "\\pnindent0{\\pntxtb\\'b7}}";
    }
    for (const TRichRun& Run : Para.Runs) {
      const TRichCharFormat& R = Run.Format;
      Out += "\\plain\\f";
      AppendInt(Out, FontIndex(R));
      Out += "\\fs";
      AppendInt(Out, R.HalfPoints);
      if (R.Style.Contains(gfx::fsBold)) Out += "\\b";
      if (R.Style.Contains(gfx::fsItalic)) Out += "\\i";
      if (R.Style.Contains(gfx::fsUnderline)) Out += "\\ul";
      if (R.Style.Contains(gfx::fsStrikeOut)) Out += "\\strike";
      if (const int Color = ColorIndex(R.Color); Color != 0) {
        Out += "\\cf";
        AppendInt(Out, Color);
      }
      Out += ' ';
      AppendText(Out, Run.Text);
    }
    if (P + 1 < Paragraphs.size()) Out += "\\par\r\n";
  }
  Out += "}\r\n";
  return Out;
}

}  // namespace ui
