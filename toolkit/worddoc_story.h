#pragma once
// What the files of the Word document model share: the marks that end a
// stretch of the story, and how a failure is raised.
#include <QString>
#include <stdexcept>

namespace worddoc {

constexpr char16_t ParagraphMark = u'\r';
constexpr char16_t LineBreak = u'\v';
constexpr char16_t CellMark = u'\a';
constexpr char16_t RowMark = u'\x1e';

// Paragraph, cell and row marks end a stretch of text; a line break does not.
inline bool IsMark(char16_t c) {
  return c == ParagraphMark || c == CellMark || c == RowMark;
}

// Raises the error of the document model (std::runtime_error) with a Czech message.
[[noreturn]] inline void Fail(const QString& message) {
  throw std::runtime_error(message.toStdString());
}

}  // namespace worddoc
