#include "word_export.h"

#include <QString>
#include <cmath>
#include <cstdio>

#include "framework.h"
#include "report_model.h"
#include "textcodec.h"
#include "worddoc.h"

namespace {

// A whole number, rounded half to even.
QString WholeNumber(double value) {
  char text[64];
  std::snprintf(text, sizeof text, "%.0f", std::nearbyint(value) + 0.0);
  return QString::fromLatin1(text);
}

// A score rounded to hundredths (half to even) in the general format:
// at most 15 significant digits, no trailing zeros, the locale's decimal point.
QString ScoreText(double value) {
  char text[64];
  std::snprintf(text, sizeof text, "%.15g", std::nearbyint(value * 100) / 100 + 0.0);
  return QString::fromLocal8Bit(text);
}

QString CodeExplanation(int scale) {
  return FromCp1250(CodeTexts[scale][0]) + QStringLiteral("\r\n") + FromCp1250(CodeTexts[scale][1]) +
         QStringLiteral("\r\n") + FromCp1250(CodeTexts[scale][2]);
}

// The report written section by section, always at the end of the
// document, in three steps: write the last paragraph's text, set its font
// size, and add a new empty paragraph after the whole document.
class TReportWriter {
 public:
  TReportWriter(const TPrintFields& fields, TWordDocument& document) : f_(fields), doc_(document), t_(ReportTexts()) {}

  // The sections, as WriteReportSections calls them.
  void Results();
  void Explanation();
  void Professions();
  void Notes();

 private:
  void Write(const QString& text) { doc_.Paragraphs().Last().Range().SetText(text); }
  void Write(const std::string& cp1250) { Write(FromCp1250(cp1250)); }
  void Size(float points) { doc_.Paragraphs().Last().Range().Font().SetSize(points); }
  void Break() { doc_.Range().InsertParagraphAfter(); }
  void ScoreTable();
  void ExplainScale(int s, float points);

  // A section's heading at 16 points, two empty paragraphs of 16 points above it.
  void Heading(TReportSection section) {
    for (int k = 0; k < 3; ++k) {
      Break();
      Size(16);
    }
    Write(t_.Sections[section].Heading);
  }

  const TPrintFields& f_;
  TWordDocument& doc_;
  const TReportTexts& t_;
};

// The title lines, the person, the code line, the score table and the two summary lines.
void TReportWriter::Results() {
  Write(t_.Title);
  Size(20);
  Break();
  Write(t_.Subtitle);
  Size(10);
  Break();
  Size(12);
  Break();
  Write(FromCp1250(f_.PersonLines[0]) + QStringLiteral("\r\n") + FromCp1250(f_.PersonLines[1]) +
        QStringLiteral("\r\n") + FromCp1250(f_.PersonLines[2]));
  Size(12);
  Break();
  Size(12);
  Break();
  Write(CodeLine(f_.CodeText));
  Size(16);
  Break();
  Break();
  ScoreTable();
  Break();
  Size(12);
  Break();
  Write(FromCp1250(t_.SpreadLabel) + QStringLiteral(": ") + WholeNumber(f_.ScaleSpread));
  Size(12);
  Break();
  Write(FromCp1250(t_.RangeLabel) + QStringLiteral(": ") + WholeNumber(f_.ScaleRange));
  Size(12);
}

// A table of seven rows at 12 points: the bold heading, then one row per
// scale with its label (ending with a blank), score and consistency word.
void TReportWriter::ScoreTable() {
  const int n = doc_.Characters().Count();
  TWordTable table = doc_.Tables().Add(doc_.Range(n - 1), 7, 3);
  for (int r = 1; r <= 7; ++r) {
    for (int c = 1; c <= 3; ++c) {
      TWordRange cell = table.Cell(r, c).Range();
      cell.Font().SetSize(12);
      cell.Font().SetBold(r == 1 ? 1 : 0);
    }
    QString texts[3];
    if (r == 1) {
      texts[0] = FromCp1250(t_.ScaleHeading);
      texts[1] = FromCp1250(t_.Kinds[ReportedScoreKind(f_.ScoreKind)].Name);
      texts[2] = FromCp1250(t_.ConsistencyHeading);
    } else {
      const int s = r - 2;
      texts[0] = FromCp1250(t_.ScaleLabels[s]) + QLatin1Char(' ');
      texts[1] = ScoreText(f_.Scores[s]);
      texts[2] = FromCp1250(f_.ConsistencyTexts[s]);
    }
    for (int c = 1; c <= 3; ++c) table.Cell(r, c).Range().InsertAfter(texts[c - 1]);
  }
}

// The code's letters first, in order of first occurrence, at 12 points;
// then the other scales at 10.
void TReportWriter::Explanation() {
  Heading(rsExplanation);
  bool explained[ScaleCount] = {};
  for (const int s : ScalesOfCodeText(f_.CodeText)) {
    explained[s] = true;
    ExplainScale(s, 12);
  }
  for (int s = 0; s < ScaleCount; ++s)
    if (!explained[s]) ExplainScale(s, 10);
}

void TReportWriter::ExplainScale(int s, float points) {
  Break();
  Size(points);
  Break();
  Write(CodeExplanation(s));
}

// The professions of the respondent's level, those of other levels with
// their levels in brackets, and the closing notes at 10 points.
void TReportWriter::Professions() {
  Heading(rsProfessions);
  Break();
  Size(12);
  for (const std::string& line : f_.ProfessionLines) {
    Break();
    Size(12);
    Write(line);
  }
  Break();
  Size(12);
  Break();
  Size(12);
  Break();
  Size(14);
  Write(t_.OtherProfessionsHeading);
  Break();
  Size(12);
  for (std::size_t i = 0; i < f_.OtherProfessionLines.size(); ++i) {
    // The two lists run in parallel; a missing level reads as none.
    const std::string level = i < f_.OtherProfessionLevels.size() ? f_.OtherProfessionLevels[i] : std::string();
    Break();
    Size(12);
    Write(FromCp1250(f_.OtherProfessionLines[i]) + QStringLiteral(" (") + FromCp1250(level) + QStringLiteral(")"));
  }
  for (int k = 0; k < 2; ++k) {
    Break();
    Size(k == 0 ? 12 : 10);
    Break();
    Size(10);
    Write(t_.ClosingNotes[k]);
  }
}

void TReportWriter::Notes() {
  Heading(rsNotes);
  Break();
  Size(12);
  for (const std::string& line : f_.NoteLines) {
    Break();
    Write(line);
    Size(12);
  }
}

}  // namespace

void WriteReportDocument(const TPrintFields& f, TWordDocument& doc) {
  doc.Range().Font().SetName(QStringLiteral("Arial CE"));
  TReportWriter writer(f, doc);
  WriteReportSections(f, writer);
}

void ExportReportToWord(const TPrintFields& fields, const std::string& fileName) {
  TWordApplication word;
  TWordDocument& doc = word.Documents.Add();
  WriteReportDocument(fields, doc);
  doc.SaveAs(fileName, wdFormatDocument);
  doc.Close();
}
