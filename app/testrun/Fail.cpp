/*
 * Builds the FailForm yes/no dialog with its own question picture.
 */
#include "Fail.h"

TFailForm* FailForm = nullptr;

TFailForm::TFailForm() : TYesNoForm("FailForm", "fail_back") {}
