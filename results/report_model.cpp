/*
 * Holds the report's fixed words, built once from UTF-8 literals converted to code page 1250.
 * Beside them sit small helpers that pick the sections to print, fold score kinds into the
 * reported ones and compose the code line and the page captions.
 */
#include "report_model.h"

#include "cp1250.h"

namespace {

TReportTexts MakeTexts() {
  const auto cp = [](const char* utf8) { return Utf8ToCp1250(utf8); };
  TReportTexts t;
  t.Title = cp("Test Kelvora");
  t.Subtitle = cp("orientační metoda pro volbu povolání");
  t.PageCaption = cp("stránka ");
  t.Sections[rsResults] = {cp("výsledky testu"), "", ""};
  t.Sections[rsExplanation] = {cp("vysvětlení kódu"), cp("Vysvětlení kódu"), ""};
  t.Sections[rsProfessions] = {cp("vhodná povolání"), cp("Vhodná povolání"), cp("Vhodná povolání:")};
  t.Sections[rsNotes] = {cp("poznámky"), cp("Poznámky"), cp("Poznámky:")};
  t.Kinds[skPercentile] = {cp("Percentil"), cp("percentil")};
  t.Kinds[skTScore] = {cp("T-skór"), cp("T-skór [M=50, S=10]")};
  t.Kinds[skZScore] = {cp("Z-skór"), cp("Z-skór [M=100, S=10]")};

  t.CodeLabel = cp("Kód: ");
  t.ScaleHeading = cp("Škála");
  t.ConsistencyHeading = cp("Konzistence");
  const char* const labels[ScaleCount] = {
      "R (Realistic, řemeslně a technicky zdatný)", "I (Investigative, zvídavý a zkoumající)",
      "A (Artistic, umělecký a tvořivý)",           "S (Social, vychovávající a pečující)",
      "E (Enterprising, vůdčí a prodávající)",      "C (Conventional, uspořádávající a spravující)",
  };
  for (int s = 0; s < ScaleCount; ++s) t.ScaleLabels[s] = cp(labels[s]);
  t.SpreadLabel = cp("Normovaná standardní odchylka");
  t.RangeLabel = cp("Normované rozpětí škál");

  t.OtherProfessionsHeading = cp("Další vhodná povolání s jinými požadavky na vzdělání");
  t.ClosingNotes[0] =
      cp("Pro zjednodušení jsou názvy profesí uvedeny pouze v obvykle užívaném tvaru mužského nebo ženského rodu. "
         "Samozřejmě se ale všechny profese týkají stejnou měrou mužů i žen.");
  t.ClosingNotes[1] =
      cp("Navržená povolání vycházejí z Vámi uvedených zájmů. Nakolik jsou tyto návrhy vhodné právě pro Vás, "
         "posoudíte společně při konzultaci s Vaším poradcem.");

  t.Sex[sxMale] = cp("muž, ");
  t.Sex[sxFemale] = cp("žena, ");
  // ASCII-only strings such as this suffix and the marks are assigned without conversion, since
  // their bytes are the same in both encodings.
  t.Years = " let";
  t.Reached = cp("Dosažené vzdělání: ");
  t.Expected = cp("Předpokládané vzdělání: ");
  t.Consistency[0] = cp("vysoká");
  t.Consistency[1] = cp("střední");
  t.Consistency[2] = cp("nízká");
  // Each level word ends in a comma: the profession lists join the words of a profession's levels
  // and drop the last character.
  t.Levels[plTraining] = cp("ZŠ,");
  t.Levels[plSecondary] = cp("SŠ,");
  t.Levels[plHigher] = cp("VŠ/VOŠ,");
  // Indexed by match mark: nothing for an exact code, one star for a coarse one, two for a
  // permuted one.
  t.Marks[0] = "";
  t.Marks[1] = "*";
  t.Marks[2] = "**";
  return t;
}

}  // namespace

const TReportTexts& ReportTexts() {
  // Built on the first call; every later call returns the same object.
  static const TReportTexts texts = MakeTexts();
  return texts;
}

std::vector<TReportSection> ReportSections(const TPrintFields& fields) {
  std::vector<TReportSection> sections;
  // Sections go in enum order; notes go in only when there are note lines.
  for (int s = 0; s < ReportSectionCount; ++s)
    if (s != rsNotes || !fields.NoteLines.empty()) sections.push_back(static_cast<TReportSection>(s));
  return sections;
}

TScoreKind ReportedScoreKind(int kind) {
  // Kinds before skZScore pass through; skZScore, any kind past it and any value below
  // skPercentile become skZScore.
  return kind >= skPercentile && kind < skZScore ? static_cast<TScoreKind>(kind) : skZScore;
}

std::string CodeLine(const std::string& codeText) {
  return ReportTexts().CodeLabel + codeText;
}

// Page 2 of 5 gives the caption word, then 2/5, a comma and the section's caption.
std::string PageCaption(int page, int pageCount, TReportSection section) {
  return ReportTexts().PageCaption + std::to_string(page) + "/" + std::to_string(pageCount) + ", " +
         ReportTexts().Sections[section].Caption;
}
