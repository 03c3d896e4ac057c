// The results screen through its real controls: what every showing resets,
// the selectors, the level filter, the code label's size, the print button,
// the notes and their limit, and a record that cannot be evaluated.
#include "outro.h"

#include <gtest/gtest.h>

#include <QCollator>
#include <QTest>
#include <algorithm>
#include <cstring>

#include "cp1250.h"
#include "framework.h"
#include "gui_driver.h"
#include "print.h"
#include "report_data.h"
#include "support/respondent.h"
#include "textcodec.h"

namespace {

const int Profile[ScaleCount] = {4, 2, 3, 5, 4, 1};

// A user's choice in a drop-down list.
void Choose(QComboBox* box, int index) {
  box->setCurrentIndex(index);
  emit box->activated(index);
}

// The panel in front: the one that holds the control in the middle of the panels' area.
QWidget* FrontPanel() {
  // childAt returns the deepest visible widget at that point, so only the panel in front, or one
  // of its controls, can be hit. A point that lands on none of the four panels gives nullptr.
  QWidget* hit = OutroForm->childAt(120, 250);
  for (QWidget* panel : {OutroForm->SkorPanel, OutroForm->ProfesePanel, OutroForm->KodPanel, OutroForm->NotePanel})
    if (panel == hit || panel->isAncestorOf(hit)) return panel;
  return nullptr;
}

// The offered professions at `level` (all levels for -1) with their marks, in the Czech order.
QStringList Offered(int level) {
  // MatchMark[i] indexes this array, so each value must be 0, 1 or 2; a profession with mark 2 is
  // listed as its name followed by "**".
  const char* marks[] = {"", "*", "**"};
  QStringList names;
  // Only professions with Selected set are listed, and a level of -1 skips the level check
  // entirely.
  for (std::size_t i = 0; i < Professions.size(); ++i)
    if (OutroForm->Selected[i] && (level < 0 || Professions[i].Levels.contains(TProfessionLevel(level))))
      names << FromCp1250(Professions[i].Name + marks[OutroForm->MatchMark[i]]);
  // QCollator serves as the comparator for stable_sort. The comparison is Czech and
  // case-insensitive, and the stable sort keeps names that compare equal in the order of
  // Professions.
  QCollator czech{QLocale(QLocale::Czech)};
  czech.setCaseSensitivity(Qt::CaseInsensitive);
  std::stable_sort(names.begin(), names.end(), czech);
  return names;
}

class OutroScreen : public GuiTest {
 protected:
  // The tables and forms are built once per suite, and a form is created only if it does not exist
  // yet. OutroForm and PrintForm therefore carry state from one test to the next.
  static void SetUpTestSuite() {
    InitFrameworkTables();
    InitContentTables();
    if (!PrintForm) CreateForm(PrintForm);
    if (!OutroForm) CreateForm(OutroForm);
  }
  // OutroForm outlives each test, so every test starts from a record scored from Profile and an
  // empty note memo.
  void SetUp() override {
    OutroForm->ResultRecord = ScoredRecord(Profile);
    OutroForm->NoteMemo->clear();
  }
};

}  // namespace

TEST(EducationGroups, FollowTheEducationAndKeepThePreviousGroupBeyondTheList) {
  // This array is indexed by TEducation from 0 to edUniversity. For example, education 2 maps to
  // plTraining and education 5 to plHigher.
  const TProfessionLevel groups[] = {plTraining, plSecondary, plTraining, plSecondary, plSecondary, plHigher, plHigher};
  for (TEducation e = 0; e <= edUniversity; ++e) EXPECT_EQ(EducationGroupOf(e, plHigher), groups[e]) << int(e);
  // An education past the list, or edNotChosen, gives back the group passed as the second
  // argument.
  EXPECT_EQ(EducationGroupOf(7, plSecondary), plSecondary);
  EXPECT_EQ(EducationGroupOf(edNotChosen, plTraining), plTraining);
}

TEST(SortedListBox, KeepsTheCzechAlphabeticalOrder) {
  TListBox list;
  list.SetSorted(true);
  for (const char* text : {"chata", "hrad", "Čáp", "cesta", "ilustrace", "čekání", "Hasič"})
    list.AddItem(QString::fromUtf8(text));
  // In Czech order "č" sorts after "c", and "ch" sorts after "h". This puts "Čáp" after "cesta"
  // and "chata" after "hrad".
  EXPECT_EQ(list.Items(), QStringList({"cesta", "Čáp", "čekání", "Hasič", "hrad", "chata", "ilustrace"}));
}

TEST_F(OutroScreen, EveryShowingResetsTheSelectorsAndGroupButKeepsTheChartKind) {
  // The test relies on this education mapping to plSecondary, which the first step checks.
  OutroForm->ResultRecord.Education = edSecondaryNoCertificate;
  TModalAnswers first({[](QWidget* w) {
    EXPECT_EQ(w, OutroForm);
    EXPECT_EQ(w->size(), QSize(798, 598));
    EXPECT_EQ(EducationGroup, plSecondary);
    EXPECT_EQ(FrontPanel(), OutroForm->SkorPanel);
    // A move over the print button returns a hovered panel button to normal.
    MoveOver(w, QStringLiteral("kodbuttonimage"));
    EXPECT_EQ(OutroForm->kodbuttonimage->Picture(), OutroForm->image_kod_over->Picture());
    MoveOver(w, QStringLiteral("printbuttonimage"));
    EXPECT_EQ(OutroForm->kodbuttonimage->Picture(), OutroForm->image_kod_normal->Picture());
    EXPECT_EQ(OutroForm->printbuttonimage->toolTip(), QStringLiteral("tisk"));
    EXPECT_EQ(OutroForm->closebuttonimage->toolTip(), QStringLiteral("zavřít"));
    // The chart kind, score kind and level are changed here so that the second showing can show
    // which of them survive.
    Choose(OutroForm->graphComboBox, 1);
    Choose(OutroForm->SkorComboBox, skTScore);
    Choose(OutroForm->UrovenComboBox, 3);
    EXPECT_EQ(OutroForm->ScoreKind, skTScore);
    Click(w, QStringLiteral("profesebuttonimage"));
    EXPECT_EQ(FrontPanel(), OutroForm->ProfesePanel);
    Click(w, QStringLiteral("closebuttonimage"));
  }});
  // Leaving through the close button ends the modal loop with mrCancel.
  EXPECT_EQ(OutroForm->ShowModal(), mrCancel);
  EXPECT_TRUE(first.Done());

  // A different education makes the group at the start of the second showing plTraining. This
  // shows the group is recomputed each time the form is shown.
  OutroForm->ResultRecord.Education = edSecondaryApprenticeship;
  TModalAnswers second({[](QWidget* w) {
    EXPECT_EQ(EducationGroup, plTraining);
    EXPECT_EQ(OutroForm->SkorComboBox->currentText(), QStringLiteral("percentil"));
    EXPECT_EQ(OutroForm->NNormaComboBox->currentText(), QStringLiteral("žáci a studenti"));
    EXPECT_EQ(OutroForm->UrovenComboBox->currentText(), QStringLiteral("--- všechna povolání ---"));
    EXPECT_EQ(OutroForm->graphComboBox->currentText(), QStringLiteral("profilový graf"));
    EXPECT_EQ(OutroForm->ScoreKind, skPercentile);
    EXPECT_EQ(FrontPanel(), OutroForm->SkorPanel);
    Click(w, QStringLiteral("closebuttonimage"));
  }});
  OutroForm->ShowModal();
  EXPECT_TRUE(second.Done());
  // The chart kind survives showings, and OutroForm is shared, so the test puts it back for the
  // tests that follow.
  OutroForm->graphComboBox->setCurrentIndex(0);
}

TEST_F(OutroScreen, SelectorsRedrawTheChartOnlyAndRefuseTheAdultsNorms) {
  QString message;
  TModalAnswers answers({[](QWidget*) {
                           const QImage chart = OutroForm->hexImage->Picture().copy();
                           const QString code = OutroForm->KodLabel->text();
                           const QStringList professions = OutroForm->ProfeseListBox->Items();
                           // Choosing the adults' norms opens the information box that the second
                           // step answers. After that the selector is back at 0, NormGroup is
                           // still pupils and the chart is unchanged.
                           Choose(OutroForm->NNormaComboBox, ngAdults);  // answered by the next step
                           EXPECT_EQ(OutroForm->NNormaComboBox->currentIndex(), 0);
                           EXPECT_EQ(OutroForm->NormGroup, ngPupils);
                           EXPECT_EQ(OutroForm->hexImage->Picture(), chart);

                           // Raw scores: the chart and labels change, the code and professions do not,
                           // and the report gets Z-scores.
                           Choose(OutroForm->SkorComboBox, skRawScore);
                           // Raw scores redraw the chart and the R and C labels. PrintForm
                           // receives the scores that ConvertScores gives for the norms of the
                           // record's sex with skZScore.
                           EXPECT_NE(OutroForm->hexImage->Picture(), chart);
                           const TResultRecord& r = OutroForm->ResultRecord;
                           EXPECT_EQ(OutroForm->Rlabel->text(), QString::number(r.ScoreSheet.RawScores[scR]));
                           EXPECT_EQ(OutroForm->Clabel->text(), QString::number(r.ScoreSheet.RawScores[scC]));
                           TScoreSheet z = r.ScoreSheet;
                           ConvertScores(z, Norms[r.Sex], skZScore);
                           EXPECT_TRUE(std::equal(z.Scores, z.Scores + ScaleCount, PrintForm->Scores));
                           EXPECT_EQ(OutroForm->KodLabel->text(), code);
                           EXPECT_EQ(OutroForm->ProfeseListBox->Items(), professions);

                           // Both lists sorted; the second follows the level filter.
                           EXPECT_EQ(professions, Offered(EducationGroup));
                           // This asserts that at least one offered profession carries a mark, so
                           // the sort is exercised on marked names too.
                           EXPECT_TRUE(Offered(-1).join(QString()).contains(QLatin1Char('*')));
                           EXPECT_EQ(OutroForm->ProfeseAltListBox->Items(), Offered(-1));
                           // Level index 2 is the secondary-school filter, which Offered receives
                           // as plSecondary.
                           Choose(OutroForm->UrovenComboBox, 2);
                           EXPECT_EQ(OutroForm->UrovenComboBox->currentText(),
                                     QStringLiteral("SŠ s výučním listem nebo maturitou"));
                           EXPECT_EQ(OutroForm->ProfeseAltListBox->Items(), Offered(plSecondary));
                         },
                         AnswerBox(QStringLiteral("Informace"), QMessageBox::Ok, &message),
                         [](QWidget* w) { Click(w, QStringLiteral("closebuttonimage")); }});
  OutroForm->ShowModal();
  EXPECT_TRUE(answers.Done());
  // The message box sits between the two OutroForm steps, which proves it was modal over the form.
  EXPECT_EQ(answers.Windows(), QStringList({"OutroForm", "QMessageBox", "OutroForm"}));
  EXPECT_EQ(message, QStringLiteral("V testu Kelvora jsou v tuto chvíli obsaženy pouze normy pro dětskou populaci."));
}

TEST_F(OutroScreen, CodeLabelShrinksUntilFourCodesFit) {
  // This profile yields four codes joined by slashes. ComputeResults is called without showing the
  // form.
  const int fourCodes[ScaleCount] = {3, 1, 4, 5, 1, 1};
  OutroForm->ResultRecord = ScoredRecord(fourCodes);
  OutroForm->ComputeResults();
  const QString code = OutroForm->KodLabel->text();
  EXPECT_EQ(code, QStringLiteral("RAS/RSA/ARS/SAR"));
  EXPECT_EQ(FromCp1250(PrintForm->CodeText), code);
  // The label must fit within 233 pixels, which forces the font below its usual 27 pixels.
  EXPECT_LE(OutroForm->KodLabel->width(), 233);
  EXPECT_LT(OutroForm->KodLabel->font().pixelSize(), 27);
  // Recomputing with a profile that has a single code brings back 27 pixels, so the shrink does
  // not carry over.
  OutroForm->ResultRecord = ScoredRecord(Profile);
  OutroForm->ComputeResults();
  EXPECT_EQ(OutroForm->KodLabel->font().pixelSize(), 27);
}

TEST_F(OutroScreen, PrintGetsTheChartKindNotesAndScoreKindAndTheNotesGoBackLimited) {
  TResultRecord r = ScoredRecord(Profile);
  // The stored notes are comma text in CP1250, with the item in quotes, and the memo shows them
  // unquoted.
  std::strcpy(r.Notes, Utf8ToCp1250("\"stará poznámka\"").c_str());
  TModalAnswers answers(
      {[](QWidget* w) {
         EXPECT_EQ(OutroForm->NoteMemo->toPlainText(), QStringLiteral("stará poznámka"));
         Click(w, QStringLiteral("notebuttonimage"));
         EXPECT_EQ(FrontPanel(), OutroForm->NotePanel);
         QPlainTextEdit* memo = OutroForm->NoteMemo;
         memo->moveCursor(QTextCursor::End);
         QTest::keyClick(memo, Qt::Key_Return);
         TypeText(memo, QStringLiteral("řádek"));
         // The pasted NUL does not reach the printed note, which reads "řádek, 2".
         memo->insertPlainText(QStringLiteral("%1, 2").arg(QChar(u'\0')));  // a pasted NUL
         const QString typed = memo->toPlainText();
         // Neither more than 4500 characters nor a comma text beyond 5000 is taken.
         memo->insertPlainText(QString(4500, QLatin1Char('x')));
         EXPECT_EQ(memo->toPlainText(), typed);
         memo->insertPlainText(QStringLiteral("\"\n").repeated(1100));  // 2200 characters, 5500 as comma text
         EXPECT_EQ(memo->toPlainText(), typed);
         Choose(OutroForm->graphComboBox, 1);
         Choose(OutroForm->SkorComboBox, skZScore);
         // Print opens PrintForm as the next modal step. That step closes it through the platform,
         // and the third step closes OutroForm.
         Click(w, QStringLiteral("printbuttonimage"));
       },
       [](QWidget* w) {
         EXPECT_EQ(w, PrintForm);
         EXPECT_FALSE(PrintForm->ShowHexagon);
         EXPECT_EQ(PrintForm->ScoreKind, skZScore);
         EXPECT_EQ(PrintForm->NoteLines, TStringArray({Utf8ToCp1250("stará poznámka"), Utf8ToCp1250("řádek, 2")}));
         PlatformClose(w);
       },
       [](QWidget* w) { Click(w, QStringLiteral("closebuttonimage")); }});
  EXPECT_TRUE(ShowRecordResults(r));
  EXPECT_TRUE(answers.Done());
  // On the way back, the notes are written as comma text with each line quoted, new line included.
  EXPECT_EQ(RecordNotes(r), Utf8ToCp1250("\"stará poznámka\",\"řádek, 2\""));
  // The caller's record receives the form's computed raw scores.
  EXPECT_EQ(r.ScoreSheet.RawScores[scS], OutroForm->ResultRecord.ScoreSheet.RawScores[scS]);
  // This restores the chart kind that was changed at the print step.
  OutroForm->graphComboBox->setCurrentIndex(0);
}

TEST_F(OutroScreen, RecordThatCannotBeEvaluatedIsRefusedWithoutOpening) {
  TResultRecord r = ScoredRecord(Profile);
  // Sex 2 is what makes this record unevaluable in this test.
  r.Sex = 2;
  // The copy lets memcmp show that a refused record comes back byte for byte unchanged.
  const TResultRecord before = r;
  QString message;
  TModalAnswers answers({[&](QWidget* w) {
    // The message box appears before OutroForm is ever shown.
    EXPECT_FALSE(OutroForm->isVisible());
    message = BoxText(w);
    PressBoxButton(w, QMessageBox::Ok);
  }});
  EXPECT_FALSE(ShowRecordResults(r));
  EXPECT_TRUE(answers.Done());
  EXPECT_TRUE(message.contains(QStringLiteral("nelze vyhodnotit"))) << message.toStdString();
  EXPECT_EQ(std::memcmp(&r, &before, sizeof r), 0);
}
