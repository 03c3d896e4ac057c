#pragma once
// The report model: every text of a respondent's report, the order of its
// sections and the score kind it reports, in one place that the results
// computation, the printed report and the Word export all read. A text is
// written here once; the outputs only lay it out. Texts are code page 1250.
// No Qt.
#include <string>
#include <vector>

#include "framework.h"
#include "print_fields.h"

// The report's sections, in the order both outputs write them: the results
// (the respondent's person lines and code line, the score table, and in
// print the chart), the explanation of the code, the suitable professions
// and the counsellor's notes.
enum TReportSection { rsResults, rsExplanation, rsProfessions, rsNotes };
inline constexpr int ReportSectionCount = rsNotes + 1;

// The sections of the report of `fields`, in order: every one, the notes
// only when there is at least one note line (an empty one counts).
std::vector<TReportSection> ReportSections(const TPrintFields& fields);

// Writes the report of `fields` through `output`, which has one member per
// section: Results, Explanation, Professions and Notes, called in the order
// of ReportSections. A new section is a value above, a case here and a
// member in each output, which the compiler asks for.
template <class TOutput>
void WriteReportSections(const TPrintFields& fields, TOutput& output) {
  for (const TReportSection section : ReportSections(fields)) {
    switch (section) {
      case rsResults:
        output.Results();
        break;
      case rsExplanation:
        output.Explanation();
        break;
      case rsProfessions:
        output.Professions();
        break;
      case rsNotes:
        output.Notes();
        break;
    }
  }
}

// The kind a report gives its scores in: raw scores (and any value past
// them) are reported as Z-scores; the other kinds as they are.
TScoreKind ReportedScoreKind(int kind);

struct TReportSectionTexts {
  std::string Caption;            // after "stránka N/M, " at the top of a printed page
  std::string Heading;            // the section's heading where an output prints one
  std::string SimplifiedHeading;  // the simplified printed report's heading ("" for none)
};

struct TScoreKindTexts {
  std::string Name;       // the report's score column and the simplified report's score line
  std::string ChartName;  // the screen chart's summary lines, with the kind's mean and deviation
};

struct TReportTexts {
  // The Word document's title lines (the printed pages carry them in the banner).
  std::string Title, Subtitle;
  std::string PageCaption;  // before "N/M, " and the section's caption
  TReportSectionTexts Sections[ReportSectionCount];
  TScoreKindTexts Kinds[skZScore + 1];  // a raw-score kind reads the Z-score's (ReportedScoreKind)

  // The results: the code line, the score table (heading, one row label per
  // scale R I A S E C) and the two summary rows under it.
  std::string CodeLabel, ScaleHeading, ConsistencyHeading;
  std::string ScaleLabels[ScaleCount];
  std::string SpreadLabel, RangeLabel;

  // The professions: the heading of the list of other education levels and
  // the two notes that close the section.
  std::string OtherProfessionsHeading;
  std::string ClosingNotes[2];

  // What the results computation writes into the fields: the person lines'
  // words, the consistency words (consistent, in between, not), the level
  // names of the other professions and the marks after a profession's name
  // (exact code, coarse code, permuted code).
  std::string Sex[2], Years, Reached, Expected;
  std::string Consistency[3];
  std::string Levels[plHigher + 1];
  std::string Marks[3];
};
const TReportTexts& ReportTexts();

// "Kód: " and the code text.
std::string CodeLine(const std::string& codeText);

// The caption of page `page` of `pageCount` that starts with `section`:
// "stránka 2/3, vysvětlení kódu".
std::string PageCaption(int page, int pageCount, TReportSection section);
