/*
 * Implements the document model of worddoc.h over one vector of characters, the story, where
 * paragraph, end-of-cell and end-of-row marks are characters with a font and the id of their
 * table. Ranges, fonts, paragraphs, cells and tables hold only the document pointer and either
 * positions or a table id. Each of their calls checks these against the story as it stands, so
 * positions past a shortened story fail with a Czech message. Text enters only through StoryText
 * and Insert, which is how inserted text never becomes a mark. Close empties the story, and any
 * later call through the document's objects fails.
 */
#include "worddoc.h"

#include <algorithm>
#include <utility>

#include "worddoc_story.h"

using namespace worddoc;

namespace {

// A text as the story's characters: its line breaks ("\r\n", "\r", "\n" and
// the line-break character itself) as the one line-break character, a TAB as
// it is, and every other control character dropped. Inserted text is text
// only: none of it ever becomes a paragraph, cell or row mark.
std::u16string StoryText(const QString& text) {
  std::u16string out;
  out.reserve(text.size());
  for (qsizetype i = 0; i < text.size(); ++i) {
    const char16_t c = text[i].unicode();
    if (c == u'\r' || c == u'\n' || c == LineBreak) {
      out += LineBreak;
      // "\r\n" counts once, so "a\r\nb" becomes a, line break, b.
      if (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') ++i;
    } else if (c == u'\t' || c >= 0x20) {
      out += c;
    }
  }
  return out;
}

}  // namespace

// ---- Documents -----------------------------------------------------------

TWordDocument& TWordDocuments::Add() {
  // Each document lives on the heap, so the returned reference stays valid as more are added.
  // Closed documents stay in the list, which is why Count skips them.
  documents_.push_back(std::make_unique<TWordDocument>(application_));
  return *documents_.back();
}

int TWordDocuments::Count() const {
  return static_cast<int>(std::count_if(documents_.begin(), documents_.end(),
                                        [](const std::unique_ptr<TWordDocument>& d) { return !d->closed_; }));
}

TWordDocument::TWordDocument(const TWordApplication* application) : application_(application) {
  // A new document is one empty paragraph: a single paragraph mark outside any table.
  story_.push_back({ParagraphMark, TWordFont{}, 0});
}

void TWordDocument::CheckOpen() const {
  if (closed_) Fail(QStringLiteral("Dokument je již zavřený."));
}

void TWordDocument::CheckRange(int start, int end) const {
  CheckOpen();
  // The positions must satisfy 0 <= start <= end <= story size; an end equal to the size takes in
  // the final paragraph mark.
  if (start < 0 || end < start || end > static_cast<int>(story_.size()))
    Fail(QStringLiteral("Rozsah %1 až %2 leží mimo dokument o %3 znacích.").arg(start).arg(end).arg(story_.size()));
}

TWordRange TWordDocument::Range() {
  return Range(0, static_cast<int>(story_.size()));
}

TWordRange TWordDocument::Range(int start) {
  return Range(start, static_cast<int>(story_.size()));
}

TWordRange TWordDocument::Range(int start, int end) {
  CheckRange(start, end);
  return TWordRange(this, start, end);
}

void TWordDocument::Insert(int position, const QString& text, const TWordFont& font, int table) {
  // No bounds check is made here; callers pass a position within the story. Every inserted
  // character gets the same font and table, so text put into a cell belongs to its table.
  const std::u16string chars = StoryText(text);
  std::vector<TCharacter> inserted;
  inserted.reserve(chars.size());
  for (char16_t c : chars) inserted.push_back({c, font, table});
  story_.insert(story_.begin() + position, inserted.begin(), inserted.end());
}

const TWordFont& TWordDocument::InheritedFont(int position) const {
  // Uses the previous character's font when that character is text of the same paragraph;
  // otherwise uses the font of the character at the position, which at the very end is the final
  // mark. With "ab¶", position 2 gives b's font, 0 gives a's and 3 gives the mark's.
  if (position > 0 && !IsMark(story_[position - 1].Char)) return story_[position - 1].Font;
  return story_[std::min<std::size_t>(position, story_.size() - 1)].Font;
}

int TWordDocument::TableStart(int id) const {
  // Finds the first story position that carries the table's id, which is where its first cell
  // starts; fails once none of its characters is left.
  for (std::size_t i = 0; i < story_.size(); ++i)
    if (story_[i].Table == id) return static_cast<int>(i);
  Fail(QStringLiteral("Tabulka v dokumentu již není."));
}

const TWordDocument::TTable& TWordDocument::TableOf(int id) const {
  for (const TTable& t : tables_)
    if (t.Id == id) return t;
  Fail(QStringLiteral("Tabulka v dokumentu již není."));
}

void TWordDocument::Close() {
  CheckOpen();
  // From here on, CheckOpen makes every call through the document or its ranges fail.
  closed_ = true;
  story_.clear();
  tables_.clear();
}

// ---- Ranges --------------------------------------------------------------

QString TWordRange::Text() const {
  // Checked again because the story may have shrunk since the range was made.
  document_->CheckRange(start_, end_);
  QString text;
  for (int i = start_; i < end_; ++i) text += QChar(document_->story_[i].Char);
  return text;
}

void TWordRange::SetText(const QString& text) {
  document_->CheckRange(start_, end_);
  auto& story = document_->story_;
  // last is the final paragraph mark, which the clamps below keep out of the erased stretch. With
  // "ab¶" and the range 0..3, only "ab" is erased and the new text goes before the mark.
  const int last = static_cast<int>(story.size()) - 1;
  for (int i = start_; i < end_; ++i)
    if (story[i].Char == CellMark || story[i].Char == RowMark)
      Fail(QStringLiteral("Text přes hranice buněk tabulky nelze nahradit."));
  // The replaced text's first character gives the new text its font.
  const TWordFont font = start_ < end_ ? story[start_].Font : document_->InheritedFont(start_);
  const int position = std::min(start_, last);
  const int removeEnd = std::min(end_, last);
  if (position < removeEnd) story.erase(story.begin() + position, story.begin() + removeEnd);
  // The table id comes from the character that now follows the gap, so text replaced inside a cell
  // stays in that cell's table.
  const int table = story[position].Table;
  const int before = static_cast<int>(story.size());
  document_->Insert(position, text, font, table);
  start_ = position;
  // The range now covers exactly the inserted text, without the mark that follows it.
  end_ = position + static_cast<int>(story.size()) - before;
}

void TWordRange::InsertParagraphAfter() {
  document_->CheckRange(start_, end_);
  auto& story = document_->story_;
  int position = end_;
  // A range that ends with a cell mark gets its new paragraph inside the cell, before that mark.
  if (position > 0 && story[position - 1].Char == CellMark) --position;
  int table;
  // Right after a row mark the new paragraph lies outside the table. This is refused when another
  // row of the same table follows, so only the last row can be followed.
  if (position > 0 && story[position - 1].Char == RowMark) {
    table = 0;
    if (position < static_cast<int>(story.size()) && story[position].Table == story[position - 1].Table)
      Fail(QStringLiteral("Mezi řádky tabulky nelze vložit odstavec."));
  } else if (position > 0 && story[position - 1].Char == ParagraphMark) {
    table = story[position - 1].Table;
  } else {
    table = story[position].Table;
  }
  const TWordFont font = story[position > 0 ? position - 1 : 0].Font;
  story.insert(story.begin() + position, TWordDocument::TCharacter{ParagraphMark, font, table});
  // The range grows by the new mark. When the mark went before a closing cell mark, end_ already
  // lies past it: for a cell 5..8 whose mark is at 7, the new mark goes to 7 and the range becomes
  // 5..9.
  end_ = std::max(end_, position) + 1;
}

void TWordRange::InsertAfter(const QString& text) {
  document_->CheckRange(start_, end_);
  auto& story = document_->story_;
  int position = end_;
  // Text goes before the final paragraph mark at the story's end and before the cell mark at a
  // cell's end. With "ab¶" and the range 0..3, inserting "c" gives "abc¶" and the range 0..4.
  if (position == static_cast<int>(story.size()) || (position > 0 && story[position - 1].Char == CellMark)) --position;
  const int before = static_cast<int>(story.size());
  document_->Insert(position, text, document_->InheritedFont(position), story[position].Table);
  end_ += static_cast<int>(story.size()) - before;
}

// ---- Fonts ---------------------------------------------------------------

template <class T, class Get>
T TWordRangeFont::Common(Get get, T mixed) const {
  document_->CheckRange(start_, end_);
  // An empty range reads the font that text inserted there would take. Otherwise the first
  // character's value wins unless any later character differs.
  if (start_ == end_) return get(document_->InheritedFont(start_));
  const T first = get(document_->story_[start_].Font);
  for (int i = start_ + 1; i < end_; ++i)
    if (get(document_->story_[i].Font) != first) return mixed;
  return first;
}

QString TWordRangeFont::Name() const {
  return Common<QString>([](const TWordFont& f) { return f.Name; }, QString());
}

float TWordRangeFont::Size() const {
  // 9999999 converts to float exactly, since it is below 2^24.
  return Common<float>([](const TWordFont& f) { return f.Size; }, float(wdUndefined));
}

int TWordRangeFont::Bold() const {
  return Common<int>([](const TWordFont& f) { return f.Bold ? 1 : 0; }, wdUndefined);
}

void TWordRangeFont::SetName(const QString& name) {
  document_->CheckRange(start_, end_);
  for (int i = start_; i < end_; ++i) document_->story_[i].Font.Name = name;
}

void TWordRangeFont::SetSize(float points) {
  document_->CheckRange(start_, end_);
  // Written as a negated test so that a NaN size fails too.
  if (!(points >= 1 && points <= 1638))
    Fail(QStringLiteral("Velikost písma %1 bodů je mimo rozsah 1 až 1638.").arg(double(points)));
  for (int i = start_; i < end_; ++i) document_->story_[i].Font.Size = points;
}

void TWordRangeFont::SetBold(int bold) {
  document_->CheckRange(start_, end_);
  for (int i = start_; i < end_; ++i) document_->story_[i].Font.Bold = bold != 0;
}

// ---- Paragraphs, characters, tables --------------------------------------

int TWordParagraphs::Count() const {
  document_->CheckOpen();
  // Each cell counts as a paragraph closed by its cell mark; row marks do not count.
  return static_cast<int>(std::count_if(document_->story_.begin(), document_->story_.end(),
                                        [](const auto& c) { return c.Char == ParagraphMark || c.Char == CellMark; }));
}

TWordParagraph TWordParagraphs::Item(int index) const {
  document_->CheckOpen();
  const auto& story = document_->story_;
  int start = 0, count = 0;
  for (int i = 0; i < static_cast<int>(story.size()); ++i) {
    const char16_t c = story[i].Char;
    // count only reaches indexes from 1 up, so 0 or less runs through and fails. A paragraph
    // starts after the previous mark of any kind, and its range includes its own mark.
    if ((c == ParagraphMark || c == CellMark) && ++count == index) return TWordParagraph({document_, start, i + 1});
    if (IsMark(c)) start = i + 1;
  }
  Fail(QStringLiteral("Odstavec %1 v dokumentu není.").arg(index));
}

TWordParagraph TWordParagraphs::Last() const {
  document_->CheckOpen();
  const auto& story = document_->story_;
  // Walks back from the final paragraph mark to the character after the previous mark; for "ab¶"
  // that gives 0..3.
  int start = static_cast<int>(story.size()) - 1;
  while (start > 0 && !IsMark(story[start - 1].Char)) --start;
  return TWordParagraph({document_, start, static_cast<int>(story.size())});
}

int TWordCharacters::Count() const {
  document_->CheckOpen();
  return static_cast<int>(document_->story_.size());
}

int TWordTables::Count() const {
  document_->CheckOpen();
  return static_cast<int>(document_->tables_.size());
}

TWordTable TWordTables::Item(int index) const {
  document_->CheckOpen();
  std::vector<std::pair<int, int>> order;  // start, id
  // Tables are sorted by story start, so the index follows document order rather than creation
  // order. A table with all its characters gone makes TableStart fail.
  for (const auto& t : document_->tables_) order.emplace_back(document_->TableStart(t.Id), t.Id);
  std::sort(order.begin(), order.end());
  if (index < 1 || index > static_cast<int>(order.size()))
    Fail(QStringLiteral("Tabulka %1 v dokumentu není.").arg(index));
  return TWordTable(document_, order[index - 1].second);
}

TWordTable TWordTables::Add(const TWordRange& range, int rows, int columns) {
  document_->CheckRange(range.Start(), range.End());
  if (rows < 1 || rows > 32767 || columns < 1 || columns > 63)
    Fail(QStringLiteral("Tabulka o %1 řádcích a %2 sloupcích není možná.").arg(rows).arg(columns));
  TWordRange cleared = range;
  // Clearing first fails on a range that holds table marks, as SetText does.
  if (range.Start() < range.End()) cleared.SetText(QString());
  auto& story = document_->story_;
  int position = cleared.Start();
  if (story[position].Table != 0) Fail(QStringLiteral("Tabulku nelze vložit do tabulky."));
  if (position > 0 && !IsMark(story[position - 1].Char)) {
    // Within a paragraph: the table splits it, the first part keeping the paragraph's mark font.
    int mark = position;
    while (story[mark].Char != ParagraphMark) ++mark;
    // The inserted mark closes the first part of the paragraph outside any table, and the table
    // then stands before the rest, which keeps the old mark.
    story.insert(story.begin() + position, TWordDocument::TCharacter{ParagraphMark, story[mark].Font, 0});
    ++position;
  }
  // Ids only count up, so no id is reused within the document.
  const int id = document_->nextTable_++;
  const TWordFont font = story[position].Font;
  std::vector<TWordDocument::TCharacter> marks;
  // Each row is one cell mark per column and then a row mark, all with the font of the character
  // the table stands before. 2 rows of 3 columns give C C C R C C C R, 8 characters.
  for (int r = 0; r < rows; ++r) {
    for (int c = 0; c < columns; ++c) marks.push_back({CellMark, font, id});
    marks.push_back({RowMark, font, id});
  }
  story.insert(story.begin() + position, marks.begin(), marks.end());
  document_->tables_.push_back({id, rows, columns});
  return TWordTable(document_, id);
}

int TWordTable::RowCount() const {
  document_->CheckOpen();
  return document_->TableOf(id_).Rows;
}

int TWordTable::ColumnCount() const {
  document_->CheckOpen();
  return document_->TableOf(id_).Columns;
}

TWordCell TWordTable::Cell(int row, int column) const {
  document_->CheckOpen();
  const auto& table = document_->TableOf(id_);
  if (row < 1 || row > table.Rows || column < 1 || column > table.Columns)
    Fail(QStringLiteral("Buňka %1, %2 v tabulce o %3 x %4 buňkách není.")
             .arg(row)
             .arg(column)
             .arg(table.Rows)
             .arg(table.Columns));
  // The cell's mark is the table's mark at this index, counted from 0 with row marks included. Row
  // 2, column 3 of a 3-column table gives 1 * 4 + 2 = 6.
  const int wanted = (row - 1) * (table.Columns + 1) + (column - 1);
  const auto& story = document_->story_;
  int start = document_->TableStart(id_), marks = 0;
  for (int i = start; i < static_cast<int>(story.size()); ++i) {
    // Text inside the cells is skipped. start moves past each mark, so the range runs from just
    // after the previous mark through this cell's mark.
    if (story[i].Table != id_ || (story[i].Char != CellMark && story[i].Char != RowMark)) continue;
    if (marks++ == wanted) return TWordCell({document_, start, i + 1});
    start = i + 1;
  }
  Fail(QStringLiteral("Tabulka v dokumentu již není celá."));
}
