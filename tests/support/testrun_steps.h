#pragma once
// Driving the test-run windows that both programs show, through their real
// controls: the personal data typed and chosen with real keys, and the
// questionnaire answered with clicks on its boxes. Each comes as a function
// that acts on the window shown and as a step for TModalAnswers.
#include <QString>
#include <array>

#include "framework.h"
#include "gui_driver.h"

// The answers by item number (1..60): 1..5 the rating, 0 leaves the item unanswered.
using TAnswers = std::array<int, ItemCount + 1>;

// Fills the personal-data form `window` through the keyboard: the name typed,
// then Tab to each list and to the age, a list chosen with Down (index 0,
// then one more per extra press).
void FillPersonalData(QWidget* window, const QString& name, int sex, const QString& age, int education);
// The personal data filled as above, then Next.
TModalAnswers::Step PersonalDataStep(const QString& name, int sex, const QString& age, int education);

// The questionnaire's ten pages answered with a click on each item's box,
// then Next on each page.
void AnswerQuestionnaire(QWidget* window, const TAnswers& answers);
TModalAnswers::Step QuestionnaireStep(const TAnswers& answers);
