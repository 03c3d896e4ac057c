// The report model: its texts as the counsellor reads them, written here
// once, the order of the report's sections and the score kind a report
// gives. The tests of the outputs check what they write against the model.
#include "report_model.h"

#include <gtest/gtest.h>

#include "cp1250.h"

namespace {

std::string Utf8(const std::string& cp1250) {
  return Cp1250ToUtf8(cp1250);
}

}  // namespace

TEST(ReportModel, TextsAreTheReportsOwn) {
  const TReportTexts& t = ReportTexts();
  EXPECT_EQ(Utf8(t.Title), "Test Kelvora");
  EXPECT_EQ(Utf8(t.Subtitle), "orientační metoda pro volbu povolání");
  EXPECT_EQ(Utf8(PageCaption(1, 3, rsResults)), "stránka 1/3, výsledky testu");
  EXPECT_EQ(Utf8(PageCaption(2, 4, rsExplanation)), "stránka 2/4, vysvětlení kódu");
  EXPECT_EQ(Utf8(PageCaption(3, 3, rsProfessions)), "stránka 3/3, vhodná povolání");
  EXPECT_EQ(Utf8(PageCaption(12, 12, rsNotes)), "stránka 12/12, poznámky");
  const char* const headings[ReportSectionCount][2] = {
      {"", ""}, {"Vysvětlení kódu", ""}, {"Vhodná povolání", "Vhodná povolání:"}, {"Poznámky", "Poznámky:"}};
  for (int s = 0; s < ReportSectionCount; ++s) {
    EXPECT_EQ(Utf8(t.Sections[s].Heading), headings[s][0]);
    EXPECT_EQ(Utf8(t.Sections[s].SimplifiedHeading), headings[s][1]);
  }
  const char* const kinds[][2] = {
      {"Percentil", "percentil"}, {"T-skór", "T-skór [M=50, S=10]"}, {"Z-skór", "Z-skór [M=100, S=10]"}};
  for (int k = skPercentile; k <= skZScore; ++k) {
    EXPECT_EQ(Utf8(t.Kinds[k].Name), kinds[k][0]);
    EXPECT_EQ(Utf8(t.Kinds[k].ChartName), kinds[k][1]);
  }

  EXPECT_EQ(Utf8(CodeLine("RIA/RIS")), "Kód: RIA/RIS");
  EXPECT_EQ(Utf8(t.ScaleHeading), "Škála");
  EXPECT_EQ(Utf8(t.ConsistencyHeading), "Konzistence");
  const char* const labels[ScaleCount] = {
      "R (Realistic, řemeslně a technicky zdatný)", "I (Investigative, zvídavý a zkoumající)",
      "A (Artistic, umělecký a tvořivý)",           "S (Social, vychovávající a pečující)",
      "E (Enterprising, vůdčí a prodávající)",      "C (Conventional, uspořádávající a spravující)"};
  for (int s = 0; s < ScaleCount; ++s) EXPECT_EQ(Utf8(t.ScaleLabels[s]), labels[s]);
  EXPECT_EQ(Utf8(t.SpreadLabel), "Normovaná standardní odchylka");
  EXPECT_EQ(Utf8(t.RangeLabel), "Normované rozpětí škál");
  EXPECT_EQ(Utf8(t.OtherProfessionsHeading), "Další vhodná povolání s jinými požadavky na vzdělání");
  EXPECT_EQ(Utf8(t.ClosingNotes[0]),
            "Pro zjednodušení jsou názvy profesí uvedeny pouze v obvykle užívaném tvaru mužského nebo ženského rodu. "
            "Samozřejmě se ale všechny profese týkají stejnou měrou mužů i žen.");
  EXPECT_EQ(Utf8(t.ClosingNotes[1]),
            "Navržená povolání vycházejí z Vámi uvedených zájmů. Nakolik jsou tyto návrhy vhodné právě pro Vás, "
            "posoudíte společně při konzultaci s Vaším poradcem.");

  EXPECT_EQ(Utf8(t.Sex[sxMale]), "muž, ");
  EXPECT_EQ(Utf8(t.Sex[sxFemale]), "žena, ");
  EXPECT_EQ(t.Years, " let");
  EXPECT_EQ(Utf8(t.Reached), "Dosažené vzdělání: ");
  EXPECT_EQ(Utf8(t.Expected), "Předpokládané vzdělání: ");
  const char* const words[3] = {"vysoká", "střední", "nízká"};
  const char* const levels[3] = {"ZŠ,", "SŠ,", "VŠ/VOŠ,"};
  const char* const marks[3] = {"", "*", "**"};
  for (int k = 0; k < 3; ++k) {
    EXPECT_EQ(Utf8(t.Consistency[k]), words[k]);
    EXPECT_EQ(Utf8(t.Levels[k]), levels[k]);
    EXPECT_EQ(t.Marks[k], marks[k]);
  }
}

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
  EXPECT_EQ(ReportedScoreKind(skPercentile), skPercentile);
  EXPECT_EQ(ReportedScoreKind(skTScore), skTScore);
  EXPECT_EQ(ReportedScoreKind(skZScore), skZScore);
  EXPECT_EQ(ReportedScoreKind(skRawScore), skZScore);
  EXPECT_EQ(ReportedScoreKind(255), skZScore);  // a byte past every kind
  EXPECT_EQ(ReportedScoreKind(-1), skZScore);
}
