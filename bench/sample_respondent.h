#pragma once
// The pupil of the report benchmarks: Jan Novak, 15, at basic school and
// aiming at the school-leaving exam, with answer(item) (item 0..59, 1..5) to
// every item and the raw scores computed.
#include <cstdint>

#include "framework.h"

template <class Answer>
TResultRecord SampleRespondent(Answer answer) {
  TResultRecord r{};
  r.Name.assign("Jan Novak");
  r.Age = 15;
  r.Sex = sxMale;
  r.Education = edBasicSchool;
  r.ExpectedEducation = edSecondaryLeavingExam;
  for (int i = 0; i < ItemCount; ++i) r.ScoreSheet.Answers[i] = static_cast<std::int16_t>(answer(i));
  ComputeRawScores(r.ScoreSheet);
  return r;
}
