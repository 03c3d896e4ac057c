/*
 * Drives the personal-data form and the questionnaire through their real widgets. It uses the
 * global InputForm and TestForm, and reads the page's first item and row count afresh on each of
 * the ten pages, after each Next.
 */
#include "testrun_steps.h"

#include <QWidget>

#include "input.h"
#include "test.h"

void FillPersonalData(QWidget* window, const QString& name, int sex, const QString& age, int education) {
  TInputForm* f = InputForm;
  f->JmenoEdit->setFocus();
  TypeText(f->JmenoEdit, name);
  PressKey(window, Qt::Key_Tab);
  // The loop presses Down sex + 1 times, so sex 0 gives one press and selects index 0.
  for (int i = 0; i <= sex; ++i) PressKey(window, Qt::Key_Down);
  PressKey(window, Qt::Key_Tab);
  TypeText(f->VekEdit, age);
  PressKey(window, Qt::Key_Tab);
  for (int i = 0; i <= education; ++i) PressKey(window, Qt::Key_Down);
}

TModalAnswers::Step PersonalDataStep(const QString& name, int sex, const QString& age, int education) {
  return [=](QWidget* w) {
    FillPersonalData(w, name, sex, age, education);
    Click(w, QStringLiteral("nextbuttonimage"));
  };
}

void AnswerQuestionnaire(QWidget* window, const TAnswers& answers) {
  for (int page = 1; page <= 10; ++page) {
    for (int row = 0; row < TestForm->PageRowCount; ++row) {
      const int choice = answers[TestForm->PageFirstItem + row];
      if (choice == 0) continue;
      // Choice 5 maps to column 1 and choice 1 to column 5.
      QWidget* box = TestForm->BoxColumns[6 - choice][row];  // the columns run from 5 down to 1
      const QPoint at = box->mapTo(window, QPoint(3, 18));   // the corner its digit leaves free
      MoveMouse(window, at);
      ClickAt(window, at);
    }
    Click(window, QStringLiteral("nextbuttonimage"));
  }
}

TModalAnswers::Step QuestionnaireStep(const TAnswers& answers) {
  return [answers](QWidget* w) { AnswerQuestionnaire(w, answers); };
}
