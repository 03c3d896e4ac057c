// Whole test runs from the main window through the real windows: the stored
// record, the results screen and its notes and retake, the runs that store
// nothing, and a database that cannot take the record.
#include "test.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QTest>
#include <cstring>

#include "blank.h"
#include "cp1250.h"
#include "datetime.h"
#include "framework.h"
#include "gui_driver.h"
#include "input.h"
#include "kiosk.h"
#include "main.h"
#include "mainform_start.h"
#include "outro.h"
#include "print.h"
#include "support/file_testutil.h"
#include "support/respondent.h"
#include "testrun.h"
#include "testrun_steps.h"
#include "textcodec.h"

namespace {

// Answers on every item, varied so that the scales differ.
TAnswers FullAnswers() {
  // Each item takes its scale's base value plus an offset that steps -1, 0, +1 every six items,
  // clamped to 1..5. For item 1 that is 4 + 0 - 1 = 3. For item 6 it is 1 + 0 - 1 = 0, clamped up
  // to 1.
  const int base[ScaleCount] = {4, 2, 3, 5, 4, 1};
  // Entries the loop does not fill, from 1 to ItemCount, stay zero; the tests use zero for an
  // unanswered item.
  TAnswers a{};
  for (int n = 1; n <= ItemCount; ++n) a[n] = std::clamp(base[(n - 1) % ScaleCount] + ((n - 1) / 6) % 3 - 1, 1, 5);
  return a;
}

std::vector<TResultRecord> StoredRecords() {
  const std::string bytes = ReadBytes(DatabaseFileName);
  // The file must hold only whole records. The check does not stop the test, so the records are
  // still returned.
  EXPECT_EQ(bytes.size() % sizeof(TResultRecord), 0u);
  return RecordsIn(bytes);
}

// A step for the named window.
TModalAnswers::Step On(const QString& name, std::function<void(QWidget*)> act) {
  // The step is checked against the window actually shown and acts only on a match. A window out
  // of order fails the test without being driven by the wrong step.
  return [name, act](QWidget* w) {
    EXPECT_EQ(w->objectName(), name);
    if (w->objectName() == name) act(w);
  };
}

// The run's lock and backdrop hold while a run's window is shown.
void ExpectLocked() {
  // ExpectLocked is only meaningful inside a step, while a run's modal window is up. Run checks
  // that both are released afterwards.
  EXPECT_TRUE(KioskLocked());
  EXPECT_TRUE(BlankForm->isVisible());
}

TModalAnswers::Step PagesThrough() {
  // Next is clicked twice, the page count this step expects of the intro each time the run shows
  // it.
  return On(QStringLiteral("IntroForm"), [](QWidget* w) {
    ExpectLocked();
    Click(w, QStringLiteral("nextbuttonimage"));
    Click(w, QStringLiteral("nextbuttonimage"));
  });
}

// The personal-data and questionnaire steps, on the windows they are for.
TModalAnswers::Step PersonalData(const QString& name, int sex, const QString& age, int education) {
  return On(QStringLiteral("InputForm"), PersonalDataStep(name, sex, age, education));
}

TModalAnswers::Step Questionnaire(const TAnswers& answers) {
  return On(QStringLiteral("TestForm"), QuestionnaireStep(answers));
}

TModalAnswers::Step Picture(const char* name, const char* button) {
  // Object names here are plain ASCII, so Latin-1 conversion is enough.
  return On(QString::fromLatin1(name), [button](QWidget* w) { Click(w, QString::fromLatin1(button)); });
}

TModalAnswers::Step CtrlJ(const char* name) {
  return On(QString::fromLatin1(name), [](QWidget* w) { PressCtrlJ(w); });
}

class WholeRun : public GuiFolderTest {
 protected:
  // The tables are set up before any form is created. The null checks let forms left from earlier
  // suites be reused instead of created twice.
  static void SetUpTestSuite() {
    InitFrameworkTables();
    InitContentTables();
    if (!TestForm) CreateTestRunForms();
    if (!PrintForm) CreateForm(PrintForm);
    if (!OutroForm) CreateForm(OutroForm);
    StartMainFormOnce();
  }

  void SetUp() override {
    // A failed folder setup stops the test before the main window's creation runs.
    ASSERT_NO_FATAL_FAILURE(GuiFolderTest::SetUp());
    // This runs after the folder setup, so the main window's creation sees it.
    MainForm->FormCreate();
  }

  // Runs one test run from the main window's button; every step must be used.
  void Run(std::vector<TModalAnswers::Step> steps) {
    // The count is taken before the steps are moved into TModalAnswers.
    const auto expected = static_cast<int>(steps.size());
    TModalAnswers answers(std::move(steps), 20000);
    // This returns only when the run is over; the modal windows opened on the way are answered by
    // the steps, in order.
    MainForm->NewTestMenuItemClick();
    // On a mismatch, the message lists the windows that appeared, to show where the run went
    // another way.
    EXPECT_EQ(answers.Acted(), expected) << answers.Windows().join(QLatin1Char(' ')).toStdString();
    // Whatever path the run took, it must release the lock and hide the backdrop.
    EXPECT_FALSE(KioskLocked());
    EXPECT_FALSE(BlankForm->isVisible());
  }
};

}  // namespace

TEST_F(WholeRun, WholeRunStoresTheRecordShowsTheResultsAndStoresTheNotes) {
  // The first pass leaves items 1 and 8 empty. After CorrectForm's Yes, the second pass answers
  // only those two, so together the passes give FullAnswers.
  TAnswers withGaps = FullAnswers();
  TAnswers gaps{};
  for (int item : {1, 8}) {  // one gap in R, one in I
    gaps[item] = withGaps[item];
    withGaps[item] = 0;
  }
  // Now() counts in days, so the bounds below divide seconds by 86400.
  double finished = 0;  // the questionnaire ended
  double closing = 0;   // the closing picture is being closed
  std::vector<TResultRecord> whileShown;
  Run({PagesThrough(), PersonalData(QStringLiteral("Jana Nováková"), sxFemale, QStringLiteral("  7"), 4),
       PagesThrough(), Questionnaire(withGaps), Picture("CorrectForm", "yesbuttonimage"), Questionnaire(gaps),
       On(QStringLiteral("FinishForm"),
          [&](QWidget* w) {
            ExpectLocked();
            finished = Now();
            // A 60 ms wait separates the two times. The record's date must then fall after
            // closing, not at the questionnaire's end.
            QTest::qWait(60);
            closing = Now();
            PressCtrlJ(w);
          }),
       On(QStringLiteral("OutroForm"), [&](QWidget* w) {
         ExpectLocked();
         // Taken while the results screen is open: the record must already be stored before any
         // note is written.
         whileShown = StoredRecords();
         EXPECT_EQ(OutroForm->KodLabel->text(), QString::fromLatin1(PrintForm->CodeText.c_str()));
         EXPECT_FALSE(OutroForm->KodLabel->text().isEmpty());
         // The age was typed as "  7", and the leading spaces must not stop it being read as 7.
         EXPECT_EQ(FromCp1250(PrintForm->PersonLines[0]), QStringLiteral("Jana Nováková, žena, 7 let"));
         EXPECT_TRUE(OutroForm->NoteMemo->toPlainText().isEmpty());
         Click(w, QStringLiteral("notebuttonimage"));
         TypeText(OutroForm->NoteMemo, QStringLiteral("Zájem o přírodu\nsport, hudba"));
         Click(w, QStringLiteral("closebuttonimage"));
       })});

  // Exactly one record was already stored while the results screen showed.
  ASSERT_EQ(whileShown.size(), 1u);
  const std::vector<TResultRecord> stored = StoredRecords();
  ASSERT_EQ(stored.size(), 1u);
  const TResultRecord& r = stored[0];
  EXPECT_EQ(r.Name.str(), Utf8ToCp1250("Jana Nováková"));
  EXPECT_EQ(r.Education, 4);
  EXPECT_EQ(r.Age, 7);
  EXPECT_EQ(r.Sex, sxFemale);
  EXPECT_EQ(r.ExpectedEducation, edNotChosen);
  const TAnswers full = FullAnswers();
  // The sheet's answers are zero-based; TAnswers is indexed from 1.
  for (int n = 1; n <= ItemCount; ++n) EXPECT_EQ(r.ScoreSheet.Answers[n - 1], full[n]) << n;
  TScoreSheet scored = r.ScoreSheet;
  // Scoring the stored answers again must give the raw scores that were stored.
  EXPECT_TRUE(ComputeRawScores(scored));
  EXPECT_TRUE(std::equal(scored.RawScores, scored.RawScores + ScaleCount, r.ScoreSheet.RawScores));
  EXPECT_GE(r.ScoreSheet.TestDate, closing);
  // The date lies within one second after the closing picture was dismissed.
  EXPECT_LT(r.ScoreSheet.TestDate, closing + 1.0 / 86400);
  // 0.05 s in days, below the 60 ms wait, so the two times are measurably apart.
  EXPECT_GT(closing - finished, 0.05 / 86400);
  // The first record in an empty database gets Id 1.
  EXPECT_EQ(r.Id, 1);
  EXPECT_EQ(r.KeyExtra, 0);
  EXPECT_EQ(r.UniqueId.view().size(), 50u);
  EXPECT_EQ(RecordNotes(whileShown[0]), "");
  // Each memo line becomes one quoted field. The comma inside "sport, hudba" stays inside its
  // quotes.
  EXPECT_EQ(RecordNotes(r), Utf8ToCp1250("\"Zájem o přírodu\",\"sport, hudba\""));
  // Apart from the notes and the converted scores, the stored record is the one appended.
  EXPECT_EQ(std::memcmp(&r, &whileShown[0], offsetof(TResultRecord, ScoreSheet.Scores)), 0);
}

TEST_F(WholeRun, CancelledAndUnevaluableRunsStoreNothing) {
  // The first run cancels on the first intro. The second cancels on the intro after the personal
  // data. The third leaves two gaps in one scale, declines correcting them, confirms on FailForm
  // and ends.
  Run({CtrlJ("IntroForm")});
  Run({PagesThrough(), PersonalData(QStringLiteral("Petr"), sxMale, QStringLiteral("15"), 0), CtrlJ("IntroForm")});
  TAnswers twoInR = FullAnswers();
  twoInR[1] = twoInR[7] = 0;  // items 1 and 7 are both R
  Run({PagesThrough(), PersonalData(QStringLiteral("Petr"), sxMale, QStringLiteral("15"), 0), PagesThrough(),
       Questionnaire(twoInR), Picture("CorrectForm", "nobuttonimage"), Picture("FailForm", "yesbuttonimage"),
       CtrlJ("FinishForm")});
  EXPECT_TRUE(StoredRecords().empty());
}

TEST_F(WholeRun, RetakeOnTheResultsScreenIsStoredAndAnAbortedOneChangesNothing) {
  TAnswers retake = FullAnswers();
  // 6 - x mirrors the five-point answer range: 1 becomes 5, 4 becomes 2.
  for (int n = 1; n <= ItemCount; ++n) retake[n] = 6 - retake[n];  // every item answered the other way
  QString codeBefore;
  QString codeAfter;
  std::vector<TResultRecord> afterRetake;
  Run({PagesThrough(), PersonalData(QStringLiteral("Eva"), sxFemale, QStringLiteral("17"), 3), PagesThrough(),
       Questionnaire(FullAnswers()), CtrlJ("FinishForm"),
       On(QStringLiteral("OutroForm"),
          [&](QWidget* w) {
            // The note is typed before the retake; it must not reach the record the retake stores.
            TypeText(OutroForm->NoteMemo, QStringLiteral("poznámka"));
            codeBefore = OutroForm->KodLabel->text();
            // The retake opens the questionnaire again with the earlier answers preset.
            Click(w, QStringLiteral("Testagainbuttonimage"));
          }),
       Questionnaire(retake),  // the answers preset; every one changed
       On(QStringLiteral("OutroForm"),
          [&](QWidget* w) {
            // Snapshot right after the retake: the new record is already stored.
            afterRetake = StoredRecords();
            codeAfter = OutroForm->KodLabel->text();
            // This second retake is abandoned with Ctrl+J on the questionnaire and confirmed with
            // Yes in the warning box.
            Click(w, QStringLiteral("Testagainbuttonimage"));
          }),
       CtrlJ("TestForm"), AnswerBox(QStringLiteral("Upozornění"), QMessageBox::Yes),
       On(QStringLiteral("OutroForm"), [&](QWidget* w) {
         EXPECT_EQ(OutroForm->KodLabel->text(), codeAfter);
         // The abandoned retake leaves the stored record identical byte for byte.
         EXPECT_EQ(std::memcmp(&StoredRecords()[0], &afterRetake[0], sizeof(TResultRecord)), 0);
         Click(w, QStringLiteral("closebuttonimage"));
       })});

  ASSERT_EQ(afterRetake.size(), 1u);
  // The new answers produce a different code.
  EXPECT_NE(codeAfter, codeBefore);
  const std::vector<TResultRecord> stored = StoredRecords();
  ASSERT_EQ(stored.size(), 1u);
  for (int n = 1; n <= ItemCount; ++n) EXPECT_EQ(stored[0].ScoreSheet.Answers[n - 1], retake[n]) << n;
  TScoreSheet scored = stored[0].ScoreSheet;
  ComputeRawScores(scored);
  EXPECT_TRUE(std::equal(scored.RawScores, scored.RawScores + ScaleCount, stored[0].ScoreSheet.RawScores));
  EXPECT_TRUE(std::equal(scored.RawScores, scored.RawScores + ScaleCount, afterRetake[0].ScoreSheet.RawScores));
  // The retake is stored at once with the notes as they were; the memo's notes when the screen closes.
  EXPECT_EQ(RecordNotes(afterRetake[0]), "");
  EXPECT_EQ(RecordNotes(stored[0]), Utf8ToCp1250("poznámka"));
}

TEST_F(WholeRun, DatabaseThatCannotBeWrittenLeavesTheRecordToAResultFile) {
  // A folder at the database's path makes opening it as a file fail.
  ASSERT_TRUE(QDir(dir_.path()).mkdir(QStringLiteral("db")));
  DatabaseFileName = dir_.filePath(QStringLiteral("db")).toStdString();  // a folder: cannot be opened
  const QString kept = dir_.filePath(QStringLiteral("kept.zvr"));
  QString error;
  QString proposed;
  Run({PagesThrough(), PersonalData(QStringLiteral("Jan Novák"), sxMale, QStringLiteral("16"), 2), PagesThrough(),
       Questionnaire(FullAnswers()), CtrlJ("FinishForm"),
       [&](QWidget* w) {
         // The error is shown on the unlocked desktop.
         EXPECT_FALSE(KioskLocked());
         EXPECT_FALSE(BlankForm->isVisible());
         // The error box is read before it is dismissed.
         error = BoxText(w);
         PressBoxButton(w, QMessageBox::Ok);
       },
       AnswerFileDialog(QStringLiteral("ResultSaveDialog"), QString(), &proposed),
       [](QWidget* w) {
         EXPECT_EQ(BoxText(w), QStringLiteral("Opravdu chcete pokračovat BEZ ULOŽENÍ výsledků?"));
         PressKey(w, Qt::Key_Return);  // keeps the result: the save dialog comes again
       },
       AnswerFileDialog(QStringLiteral("ResultSaveDialog"), kept)});

  EXPECT_TRUE(error.startsWith(QStringLiteral("Výsledky se nepodařilo uložit do databáze: "))) << error.toStdString();
  // The proposed name is the folder, "vysledky_", the name with spaces and non-ASCII letters
  // turned into "_" (Novák becomes Nov_k), and the date as yymmdd.
  EXPECT_EQ(proposed, dir_.path() + QStringLiteral("/vysledky_Jan_Nov_k_") +
                          QString::fromStdString(FormatDateTime("yymmdd", Now())) + QStringLiteral(".zvr"));
  TResultRecord r{};
  LoadResultFile(r, kept.toStdString());
  EXPECT_EQ(r.Name.str(), Utf8ToCp1250("Jan Novák"));
  // The file's answers are zero-based; FullAnswers is indexed from 1.
  EXPECT_EQ(r.ScoreSheet.Answers[0], FullAnswers()[1]);
  EXPECT_NE(r.ScoreSheet.TestDate, 0);
  EXPECT_TRUE(IsScorableSheet(r));
}

TEST_F(WholeRun, DatabaseChangedUnderTheResultsScreenKeepsTheOtherRespondentAndOffersAResultFile) {
  const std::string old = dir_.filePath(QStringLiteral("jan.zvr")).toStdString();
  // An existing jan.zvr with known content shows whether a later save replaced it.
  WriteBytes(old, "old");
  std::string changed;  // another computer's database copied over this one while the screen is open
  TShortString<50> shown{};
  QString error, question;
  Run({PagesThrough(), PersonalData(QStringLiteral("Jan Novák"), sxMale, QStringLiteral("16"), 2), PagesThrough(),
       Questionnaire(FullAnswers()), CtrlJ("FinishForm"),
       On(QStringLiteral("OutroForm"),
          [&](QWidget* w) {
            // The record this run just stored. Its UniqueId is kept, then the record is reset and
            // renamed, so the database's record number 1 belongs to someone else.
            TResultRecord other = StoredRecords().at(0);  // the same number, another respondent
            shown = other.UniqueId;
            InitResultRecord(other);
            other.Name.assign("Jiri Jiny");
            // The raw bytes of one record form a whole one-record database.
            changed.assign(reinterpret_cast<const char*>(&other), sizeof other);
            WriteBytes(DatabaseFileName, changed);
            Click(w, QStringLiteral("notebuttonimage"));
            TypeText(OutroForm->NoteMemo, QStringLiteral("poznámka"));
            // Closing with a note stores the record again. That store finds number 1 taken by the
            // other respondent and fails.
            Click(w, QStringLiteral("closebuttonimage"));
          }),
       [&](QWidget* w) {
         EXPECT_FALSE(KioskLocked());
         // The box step is called inside this step, so the unlocked state can be checked first.
         AnswerBox(QStringLiteral("Chyba"), QMessageBox::Ok, &error)(w);
       },
       // Typed without its extension, over an existing file: asked, and No returns to the dialog.
       AnswerFileDialog(QStringLiteral("ResultSaveDialog"), QStringLiteral("jan"), nullptr, true),
       AnswerBox(QStringLiteral("Uložit výsledky..."), QMessageBox::No, &question),
       AnswerFileDialog(QStringLiteral("ResultSaveDialog"), QStringLiteral("jan2.zvr  "))});

  EXPECT_TRUE(
      error.startsWith(QStringLiteral("Výsledky se nepodařilo uložit do databáze: Pod číslem 1 je v databázi "
                                      "uložen jiný proband")))
      << error.toStdString();
  EXPECT_TRUE(question.contains(QStringLiteral("jan.zvr"))) << question.toStdString();
  // The refused store left the other respondent's database untouched.
  EXPECT_TRUE(ReadBytes(DatabaseFileName) == changed) << "the other respondent was overwritten";
  EXPECT_TRUE(ReadBytes(old) == "old") << "jan.zvr was replaced";
  TResultRecord r{};
  LoadResultFile(r, dir_.filePath(QStringLiteral("jan2.zvr")).toStdString());
  // The result file keeps this run's UniqueId, not the other record's.
  EXPECT_EQ(r.UniqueId, shown);
  EXPECT_EQ(RecordNotes(r), Utf8ToCp1250("poznámka"));
  // Only the two result files and the folder's two other files exist. The trailing spaces typed
  // after "jan2.zvr" left no file under a different name.
  EXPECT_EQ(QDir(dir_.path()).entryList(QDir::Files), (QStringList{"jan.zvr", "jan2.zvr", "zovi.db", "zovi.ini"}));
}
