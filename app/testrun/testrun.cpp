/*
 * Creates each shared test-run window once into its global instance, TestForm first, BlankForm
 * last.
 */
#include "testrun.h"

#include "Fail.h"
#include "blank.h"
#include "correct.h"
#include "finish.h"
#include "input.h"
#include "intro.h"
#include "test.h"

void CreateTestRunForms() {
  CreateForm(TestForm);
  CreateForm(InputForm);
  CreateForm(IntroForm);
  CreateForm(FinishForm);
  CreateForm(CorrectForm);
  CreateForm(FailForm);
  CreateForm(BlankForm);
}
