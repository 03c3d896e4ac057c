#pragma once
// Result records for tests: a respondent built from the fields a test cares
// about, a scored respondent for the results, texts in the records' code
// page, and records as the bytes a record file holds.
#include <algorithm>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "cp1250.h"
#include "framework.h"

// A text in the records' code page, from UTF-8.
inline std::string Cp(const char* utf8) {
  return Utf8ToCp1250(utf8);
}

// The fields of a respondent; every other byte of the record is zero. Texts
// are UTF-8. Designated initialisers name just the fields a test sets:
//   TRespondent{.Name = "Eva", .TestDate = 40000, .IdLetter = 'e'}.Record()
struct TRespondent {
  std::string Name{};
  TSex Sex = sxMale;
  std::int32_t Age = 0;
  TEducation Education = 0;
  TEducation ExpectedEducation = 0;
  double TestDate = 0;
  char IdLetter = 0;  // the UniqueId: 50 times this letter; '?' a random one, as a new record gets; 0 none
  std::string Notes{};
  std::function<int(int item)> Answer{};     // the rating of item 0..59; none leaves every item unanswered
  std::function<int(int scale)> RawScore{};  // the raw score of scale 0..5; none leaves them zero...
  bool Scored = false;                       // ...or, with this, computes them from the answers

  TResultRecord Record() const {
    TResultRecord r;
    std::memset(&r, 0, sizeof r);
    if (IdLetter == '?') InitResultRecord(r);
    if (IdLetter != 0 && IdLetter != '?') r.UniqueId.assign(std::string(50, IdLetter));
    r.Name.assign(Utf8ToCp1250(Name));
    r.Sex = Sex;
    r.Age = Age;
    r.Education = Education;
    r.ExpectedEducation = ExpectedEducation;
    r.ScoreSheet.TestDate = TestDate;
    std::strcpy(r.Notes, Utf8ToCp1250(Notes).c_str());
    if (Answer)
      for (int i = 0; i < ItemCount; ++i) r.ScoreSheet.Answers[i] = static_cast<std::int16_t>(Answer(i));
    if (RawScore)
      for (int s = 0; s < ScaleCount; ++s) r.ScoreSheet.RawScores[s] = RawScore(s);
    if (Scored) ComputeRawScores(r.ScoreSheet);
    return r;
  }
};

// A scored respondent for tests of the results: Jana Nováková, 16, with the
// answers on scale s around base[s] (1..5) and the raw scores computed.
inline TResultRecord ScoredRecord(const int (&base)[ScaleCount]) {
  return TRespondent{.Name = "Jana Nováková",
                     .Sex = sxFemale,
                     .Age = 16,
                     .Education = edSecondaryLeavingExam,
                     .ExpectedEducation = edUniversity,
                     .Answer = [&base](int i) { return std::clamp(base[i % ScaleCount] + (i / 6) % 3 - 1, 1, 5); },
                     .Scored = true}
      .Record();
}

// Records as a record file holds them, one after another.
inline std::string Bytes(const TResultRecord& r) {
  return std::string(reinterpret_cast<const char*>(&r), sizeof r);
}

inline std::string Bytes(const std::vector<TResultRecord>& records) {
  std::string bytes;
  for (const auto& r : records) bytes += Bytes(r);
  return bytes;
}

// The record at `index` (0-based) of a record file's bytes.
inline TResultRecord RecordAt(const std::string& bytes, std::size_t index) {
  TResultRecord r;
  std::memcpy(&r, bytes.data() + index * RecordSize, RecordSize);
  return r;
}

// Every whole record in a record file's bytes.
inline std::vector<TResultRecord> RecordsIn(const std::string& bytes) {
  std::vector<TResultRecord> records;
  for (std::size_t i = 0; i < bytes.size() / RecordSize; ++i) records.push_back(RecordAt(bytes, i));
  return records;
}
