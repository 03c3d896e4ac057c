#pragma once
// Creating the windows of this library, each once, in its global instance.
// Tests call this once per process; the programs create their windows in their own order.

// The windows of a test run, shared by both programs: TestForm, InputForm,
// IntroForm, FinishForm, CorrectForm, FailForm, BlankForm.
void CreateTestRunForms();
