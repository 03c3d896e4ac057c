// The report model: the order of the report's sections and the score kind a
// report gives. The tests of the outputs check the texts they write against
// the model.
#include "report_model.h"

#include <gtest/gtest.h>

TEST(ReportModel, SectionsInOrderTheNotesOnlyWithNoteLines) {
  struct TRecorder {
    std::string Calls;
    void Results() { Calls += 'R'; }
    void Explanation() { Calls += 'E'; }
    void Professions() { Calls += 'P'; }
    void Notes() { Calls += 'N'; }
  };
  TPrintFields f;
  EXPECT_EQ(ReportSections(f), (std::vector<TReportSection>{rsResults, rsExplanation, rsProfessions}));
  TRecorder without;
  WriteReportSections(f, without);
  EXPECT_EQ(without.Calls, "REP");

  f.NoteLines = {""};  // an empty note line is a note all the same
  EXPECT_EQ(ReportSections(f), (std::vector<TReportSection>{rsResults, rsExplanation, rsProfessions, rsNotes}));
  TRecorder with;
  WriteReportSections(f, with);
  EXPECT_EQ(with.Calls, "REPN");
}

TEST(ReportModel, RawScoresAreReportedAsZScores) {
  // Kind asked, kind reported; a byte past every kind reads as a Z-score too.
  const int cases[][2] = {{skPercentile, skPercentile}, {skTScore, skTScore}, {skZScore, skZScore},
                          {skRawScore, skZScore},       {255, skZScore},      {-1, skZScore}};
  for (const auto& [asked, reported] : cases) EXPECT_EQ(ReportedScoreKind(asked), reported) << asked;
}
