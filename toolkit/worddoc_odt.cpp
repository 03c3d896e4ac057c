// The document as a flat OpenDocument text (.fodt), the form in which it goes
// to LibreOffice: one XML file with the fonts, the styles (one per distinct
// font of paragraph marks, one per distinct font of text), the A4 page and
// the story, tables included.
#include <QByteArray>
#include <QXmlStreamWriter>
#include <algorithm>
#include <initializer_list>
#include <utility>
#include <vector>

#include "worddoc.h"
#include "worddoc_story.h"

using namespace worddoc;

namespace {

// Builds the document as a single flat OpenDocument XML text. The writer's constructor scans the
// story once, collecting the distinct fonts of marks and of other characters into two TFontStyles,
// plus the distinct font names. Write then emits the font faces, default style, automatic styles,
// master page and body in that fixed order. Style names in the body are looked up in the same
// TFontStyles that wrote the styles, so every P and T reference matches a written style.
// Everything accumulates in a QByteArray through a QXmlStreamWriter and is returned as a
// std::string.
constexpr auto OfficeNs = "urn:oasis:names:tc:opendocument:xmlns:office:1.0";
constexpr auto StyleNs = "urn:oasis:names:tc:opendocument:xmlns:style:1.0";
constexpr auto TextNs = "urn:oasis:names:tc:opendocument:xmlns:text:1.0";
constexpr auto TableNs = "urn:oasis:names:tc:opendocument:xmlns:table:1.0";
constexpr auto FoNs = "urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0";
constexpr auto SvgNs = "urn:oasis:names:tc:opendocument:xmlns:svg-compatible:1.0";

// The distinct fonts of one use (paragraph marks or text), each with its style name.
class TFontStyles {
 public:
  explicit TFontStyles(QString prefix) : prefix_(std::move(prefix)) {}
  // A linear search ignores duplicates and keeps fonts in first-seen order, and that position is
  // what numbers the style.
  void Add(const TWordFont& font) {
    if (std::find(fonts_.begin(), fonts_.end(), font) == fonts_.end()) fonts_.push_back(font);
  }
  QString Name(const TWordFont& font) const {
    // The number is the font's position plus one, so the second distinct font of paragraph marks
    // is named "P2". The font must have been passed to Add, which the writer's constructor does
    // for every character of the story.
    return prefix_ + QString::number(std::find(fonts_.begin(), fonts_.end(), font) - fonts_.begin() + 1);
  }
  const std::vector<TWordFont>& Fonts() const { return fonts_; }

 private:
  QString prefix_;
  std::vector<TWordFont> fonts_;
};

struct TAttribute {
  const char* Ns;
  const char* Name;
  QString Value;
};

// An element without content, with its attributes in the order given.
void WriteEmpty(QXmlStreamWriter& xml, const char* ns, const char* name, std::initializer_list<TAttribute> attributes) {
  xml.writeEmptyElement(ns, QString::fromLatin1(name));
  // QXmlStreamWriter only accepts attributes right after the element is opened, so they are all
  // written before any other call.
  for (const TAttribute& a : attributes) xml.writeAttribute(a.Ns, QString::fromLatin1(a.Name), a.Value);
}

// Opens a style of this name and family; the caller writes its properties and closes it.
void StartStyle(QXmlStreamWriter& xml, const QString& name, const QString& family) {
  xml.writeStartElement(StyleNs, QStringLiteral("style"));
  xml.writeAttribute(StyleNs, QStringLiteral("name"), name);
  xml.writeAttribute(StyleNs, QStringLiteral("family"), family);
}

void WriteTextProperties(QXmlStreamWriter& xml, const TWordFont& font) {
  WriteEmpty(xml, StyleNs, "text-properties",
             {{StyleNs, "font-name", font.Name},
              {FoNs, "font-size", QString::number(double(font.Size)) + QStringLiteral("pt")},
              {FoNs, "font-weight", font.Bold ? QStringLiteral("bold") : QStringLiteral("normal")}});
}

void WriteStyles(QXmlStreamWriter& xml, const TFontStyles& styles, const QString& family) {
  for (const TWordFont& font : styles.Fonts()) {
    StartStyle(xml, styles.Name(font), family);
    WriteTextProperties(xml, font);
    xml.writeEndElement();
  }
}

bool IsXmlChar(char16_t c) {
  // Accepts a UTF-16 unit only if XML 1.0 allows it: tab, everything from space up to the
  // surrogates, and the upper range without U+FFFE and U+FFFF. Other control characters and
  // surrogates fail here; WriteParagraph passes paired surrogates through on its own.
  return c == u'\t' || (c >= 0x20 && c < 0xD800) || (c >= 0xE000 && c < 0xFFFE);
}

}  // namespace

// Writes one document, part after part.
class TFlatOpenDocumentWriter {
 public:
  explicit TFlatOpenDocumentWriter(const TWordDocument& document);
  std::string Write();

 private:
  void WriteFontFaces();
  void WriteDefaultStyle();
  void WriteAutomaticStyles();
  void WriteMasterStyles();
  void WriteBody();
  void StartTable(int table);
  void OpenCell(int i, int table);
  void WriteParagraph(int from, int to);

  const TWordDocument& document_;
  // Refers to the document's story, so the document must outlive the writer.
  const std::vector<TWordDocument::TCharacter>& story_;
  TFontStyles paragraphStyles_{QStringLiteral("P")}, textStyles_{QStringLiteral("T")};
  // The distinct font names in first-seen order, each declared once as a font face.
  std::vector<QString> fontNames_;
  QByteArray out_;
  // out_ is declared before xml_, so the buffer exists when the writer is constructed on it.
  QXmlStreamWriter xml_{&out_};
};

TFlatOpenDocumentWriter::TFlatOpenDocumentWriter(const TWordDocument& document)
    : document_(document), story_(document.story_) {
  for (const TWordDocument::TCharacter& c : story_) {
    (IsMark(c.Char) ? paragraphStyles_ : textStyles_).Add(c.Font);
    if (std::find(fontNames_.begin(), fontNames_.end(), c.Font.Name) == fontNames_.end())
      fontNames_.push_back(c.Font.Name);
  }
}

std::string TFlatOpenDocumentWriter::Write() {
  xml_.writeStartDocument();
  // Declaring the namespaces before the root element puts all six prefixes on the root.
  xml_.writeNamespace(OfficeNs, QStringLiteral("office"));
  xml_.writeNamespace(StyleNs, QStringLiteral("style"));
  xml_.writeNamespace(TextNs, QStringLiteral("text"));
  xml_.writeNamespace(TableNs, QStringLiteral("table"));
  xml_.writeNamespace(FoNs, QStringLiteral("fo"));
  xml_.writeNamespace(SvgNs, QStringLiteral("svg"));
  xml_.writeStartElement(OfficeNs, QStringLiteral("document"));
  xml_.writeAttribute(OfficeNs, QStringLiteral("version"), QStringLiteral("1.2"));
  xml_.writeAttribute(OfficeNs, QStringLiteral("mimetype"), QStringLiteral("application/vnd.oasis.opendocument.text"));
  // The parts follow the order a flat OpenDocument text expects: font faces, styles, automatic
  // styles, master styles, body.
  WriteFontFaces();
  WriteDefaultStyle();
  WriteAutomaticStyles();
  WriteMasterStyles();
  WriteBody();
  xml_.writeEndElement();  // document
  xml_.writeEndDocument();
  return out_.toStdString();
}

void TFlatOpenDocumentWriter::WriteFontFaces() {
  xml_.writeStartElement(OfficeNs, QStringLiteral("font-face-decls"));
  for (const QString& name : fontNames_) {
    WriteEmpty(xml_, StyleNs, "font-face",
               {{StyleNs, "name", name}, {SvgNs, "font-family", QLatin1Char('\'') + name + QLatin1Char('\'')}});
  }
  xml_.writeEndElement();
}

// Czech text; paragraphs without spacing.
void TFlatOpenDocumentWriter::WriteDefaultStyle() {
  xml_.writeStartElement(OfficeNs, QStringLiteral("styles"));
  xml_.writeStartElement(StyleNs, QStringLiteral("default-style"));
  xml_.writeAttribute(StyleNs, QStringLiteral("family"), QStringLiteral("paragraph"));
  WriteEmpty(xml_, StyleNs, "paragraph-properties", {{FoNs, "margin-top", "0cm"}, {FoNs, "margin-bottom", "0cm"}});
  WriteEmpty(xml_, StyleNs, "text-properties", {{FoNs, "language", "cs"}, {FoNs, "country", "CZ"}});
  xml_.writeEndElement();
  xml_.writeEndElement();
}

// A4 with the margins of a typical letter, the fonts' styles, and tables
// across the text's width with thin black borders around every cell.
void TFlatOpenDocumentWriter::WriteAutomaticStyles() {
  xml_.writeStartElement(OfficeNs, QStringLiteral("automatic-styles"));
  xml_.writeStartElement(StyleNs, QStringLiteral("page-layout"));
  xml_.writeAttribute(StyleNs, QStringLiteral("name"), QStringLiteral("A4"));
  WriteEmpty(xml_, StyleNs, "page-layout-properties",
             {{FoNs, "page-width", "21cm"},
              {FoNs, "page-height", "29.7cm"},
              {FoNs, "margin-top", "2.5cm"},
              {FoNs, "margin-bottom", "2.5cm"},
              {FoNs, "margin-left", "2.5cm"},
              {FoNs, "margin-right", "2.5cm"}});
  xml_.writeEndElement();
  WriteStyles(xml_, paragraphStyles_, QStringLiteral("paragraph"));
  WriteStyles(xml_, textStyles_, QStringLiteral("text"));
  StartStyle(xml_, QStringLiteral("Table"), QStringLiteral("table"));
  // 16 cm is the page width of 21 cm minus two margins of 2.5 cm.
  WriteEmpty(xml_, StyleNs, "table-properties", {{StyleNs, "width", "16cm"}, {TableNs, "align", "margins"}});
  xml_.writeEndElement();
  StartStyle(xml_, QStringLiteral("Cell"), QStringLiteral("table-cell"));
  WriteEmpty(xml_, StyleNs, "table-cell-properties",
             {{FoNs, "padding", "0.1cm"}, {FoNs, "border", "0.5pt solid #000000"}});
  xml_.writeEndElement();
  xml_.writeEndElement();
}

void TFlatOpenDocumentWriter::WriteMasterStyles() {
  xml_.writeStartElement(OfficeNs, QStringLiteral("master-styles"));
  WriteEmpty(xml_, StyleNs, "master-page", {{StyleNs, "name", "Standard"}, {StyleNs, "page-layout-name", "A4"}});
  xml_.writeEndElement();
}

// The story: a paragraph per paragraph mark, a table per run of a table's
// characters, a row per end-of-row mark and a cell per end-of-cell mark.
void TFlatOpenDocumentWriter::WriteBody() {
  xml_.writeStartElement(OfficeNs, QStringLiteral("body"));
  xml_.writeStartElement(OfficeNs, QStringLiteral("text"));
  // Zero means outside any table, and from is the first character after the last mark, where the
  // current stretch begins.
  int table = 0;
  int from = 0;
  for (int i = 0; i < static_cast<int>(story_.size()); ++i) {
    const TWordDocument::TCharacter& c = story_[i];
    // A change of table number closes the table still open, if any, and opens the next one.
    if (c.Table != table) {
      if (table != 0) xml_.writeEndElement();  // table
      table = c.Table;
      if (table != 0) StartTable(table);
    }
    // Within a table, a cell may open at the first character of a stretch. The i == from test is
    // evaluated first and spares reading before the story's start. Example: for "ab", cell mark,
    // row mark in table 1, index 0 opens the table, row and cell. Index 2 writes the paragraph
    // "ab" and closes the cell. Index 3 opens nothing and closes the row.
    if (table != 0 && (i == from || IsMark(story_[i - 1].Char))) OpenCell(i, table);
    // A paragraph or cell mark ends the paragraph [from, i); a row mark writes no paragraph and
    // only closes its row.
    if (c.Char == ParagraphMark || c.Char == CellMark) {
      WriteParagraph(from, i);
      if (c.Char == CellMark) xml_.writeEndElement();  // table-cell
    } else if (c.Char == RowMark) {
      xml_.writeEndElement();  // table-row
    }
    if (IsMark(c.Char)) from = i + 1;
  }
  // Closes a table that runs to the end of the story.
  if (table != 0) xml_.writeEndElement();
  xml_.writeEndElement();  // text
  xml_.writeEndElement();  // body
}

void TFlatOpenDocumentWriter::StartTable(int table) {
  xml_.writeStartElement(TableNs, QStringLiteral("table"));
  xml_.writeAttribute(TableNs, QStringLiteral("name"), QStringLiteral("Tabulka%1").arg(table));
  xml_.writeAttribute(TableNs, QStringLiteral("style-name"), QStringLiteral("Table"));
  // A single column element stands for all of the table's columns through its repeat count.
  WriteEmpty(xml_, TableNs, "table-column",
             {{TableNs, "number-columns-repeated", QString::number(document_.TableOf(table).Columns)}});
}

// The first character of a cell opens it (and its row at the row's start).
void TFlatOpenDocumentWriter::OpenCell(int i, int table) {
  const TWordDocument::TCharacter& c = story_[i];
  // A row starts at the table's first character or right after a row mark; a cell also starts
  // right after a cell mark.
  const bool rowStart = i == document_.TableStart(table) || story_[i - 1].Char == RowMark;
  const bool cellStart = rowStart || story_[i - 1].Char == CellMark;
  // A row mark opens nothing, as it only closes the row it ends.
  if (rowStart && c.Char != RowMark) xml_.writeStartElement(TableNs, QStringLiteral("table-row"));
  if (cellStart && c.Char != RowMark) {
    xml_.writeStartElement(TableNs, QStringLiteral("table-cell"));
    xml_.writeAttribute(TableNs, QStringLiteral("style-name"), QStringLiteral("Cell"));
    xml_.writeAttribute(OfficeNs, QStringLiteral("value-type"), QStringLiteral("string"));
  }
}

// One paragraph's characters [from, to) followed by its mark at `to`: the
// paragraph takes the mark's font, runs of other fonts become spans. Blanks
// that XML would fold (at either end, or after another blank) are written as
// ODF's explicit blanks.
void TFlatOpenDocumentWriter::WriteParagraph(int from, int to) {
  // The mark at to always exists, so its font names the paragraph style.
  const TWordFont& markFont = story_[to].Font;
  xml_.writeStartElement(TextNs, QStringLiteral("p"));
  xml_.writeAttribute(TextNs, QStringLiteral("style-name"), paragraphStyles_.Name(markFont));
  const TWordFont* runFont = nullptr;
  QString pending;
  auto flush = [&] {
    if (!pending.isEmpty()) xml_.writeCharacters(pending);
    pending.clear();
  };
  for (int i = from; i < to; ++i) {
    const auto& ch = story_[i];
    // A run ends where the font changes. Pending text is written first, and the previous span is
    // closed only if that run had opened one.
    if (runFont == nullptr || !(ch.Font == *runFont)) {
      flush();
      if (runFont != nullptr && !(*runFont == markFont)) xml_.writeEndElement();
      runFont = &ch.Font;
      // Characters in the mark's own font go straight into the paragraph, without a span.
      if (!(ch.Font == markFont)) {
        xml_.writeStartElement(TextNs, QStringLiteral("span"));
        xml_.writeAttribute(TextNs, QStringLiteral("style-name"), textStyles_.Name(ch.Font));
      }
    }
    const char16_t c = ch.Char;
    // Pending text is flushed before the element so the characters keep their order.
    if (c == LineBreak || c == u'\t') {
      flush();
      xml_.writeEmptyElement(TextNs, c == LineBreak ? QStringLiteral("line-break") : QStringLiteral("tab"));
    } else if (c == u' ') {
      // Example: in "a  b" the second blank follows a blank and becomes text:s, while the first
      // stays plain. Reading story_[i + 1] is safe because the i + 1 == to case is tested before
      // it.
      const bool folded = i == from || i + 1 == to || story_[i - 1].Char == u' ' || story_[i - 1].Char == LineBreak ||
                          story_[i - 1].Char == u'\t' || story_[i + 1].Char == LineBreak;
      if (folded) {
        flush();
        xml_.writeEmptyElement(TextNs, QStringLiteral("s"));
      } else {
        pending += QChar(c);
      }
    } else if (QChar::isHighSurrogate(c) && i + 1 < to && QChar::isLowSurrogate(story_[i + 1].Char)) {
      pending += QChar(c);
      pending += QChar(story_[++i].Char);
    } else if (IsXmlChar(c) && !QChar::isSurrogate(c)) {
      pending += QChar(c);
    }
  }
  flush();
  // An empty paragraph never sets runFont, so it is written as an empty text:p with no span to
  // close.
  if (runFont != nullptr && !(*runFont == markFont)) xml_.writeEndElement();
  xml_.writeEndElement();
}

std::string TWordDocument::FlatOpenDocument() const {
  // A closed document fails here, before any XML is written.
  CheckOpen();
  return TFlatOpenDocumentWriter(*this).Write();
}
