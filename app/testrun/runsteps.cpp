/*
 * Reads the personal data from InputForm into a record, parses the typed age, and repeats the
 * questionnaire through TestForm, CorrectForm and FailForm until its answers are accepted or the
 * run is aborted.
 */
#include "runsteps.h"

#include <algorithm>
#include <limits>

#include "Fail.h"
#include "correct.h"
#include "input.h"
#include "test.h"
#include "textcodec.h"

void CopyPersonalData(TResultRecord& R) {
  R.Name.assign(ToCp1250(InputForm->JmenoEdit->text()));
  R.Education = static_cast<TEducation>(InputForm->VzdelaniComboBox->currentIndex());
  R.Age = AgeFromText(InputForm->VekEdit->displayText());
  R.Sex = static_cast<TSex>(InputForm->PohlaviComboBox->currentIndex());
  // No choice (index -1) is stored as 255.
  R.ExpectedEducation = static_cast<TEducation>(InputForm->StudiumComboBox->currentIndex());
}

std::int32_t AgeFromText(const QString& text) {
  const QString t = text.trimmed();
  int at = 0;
  bool negative = false;
  if (at < t.size() && (t[at] == u'+' || t[at] == u'-')) negative = t[at++] == u'-';
  if (at == t.size()) return -1;
  std::int64_t value = 0;
  for (; at < t.size(); ++at) {
    if (t[at] < u'0' || t[at] > u'9') return -1;
    value = value * 10 + (t[at].unicode() - u'0');
    // Checking after each digit keeps value within int32, so the negation cannot overflow; a digit
    // string above 2147483647 gives -1 even after a minus sign.
    if (value > std::numeric_limits<std::int32_t>::max()) return -1;
  }
  return static_cast<std::int32_t>(negative ? -value : value);
}

TQuestionnaireOutcome RunQuestionnaire(TResultRecord& R) {
  bool firstPass = true;
  bool complete = false;
  bool valid = false;
  do {
    TestForm->StartTest(R.Sex, firstPass);
    if (TestForm->ShowModal() == mrCancel) return TQuestionnaireOutcome::Cancelled;
    // Only the first showing clears Answers; later passes keep them, so answered items show grey
    // and the gaps stand out.
    firstPass = false;
    complete = std::all_of(&TestForm->Answers[1], &TestForm->Answers[61], [](std::int16_t a) { return a != 0; });
    // Gaps remain: No on CorrectForm accepts them; any other answer shows the questionnaire again.
    if (!complete) complete = CorrectForm->ShowModal() == mrNo;
    if (complete) {
      std::copy(&TestForm->Answers[1], &TestForm->Answers[61], R.ScoreSheet.Answers);
      valid = ComputeRawScores(R.ScoreSheet);
      // A scale cannot be scored: Yes on FailForm ends with Invalid; otherwise the questionnaire
      // is shown again.
      if (!valid) complete = FailForm->ShowModal() == mrYes;
    }
  } while (!complete);
  return valid ? TQuestionnaireOutcome::Valid : TQuestionnaireOutcome::Invalid;
}
