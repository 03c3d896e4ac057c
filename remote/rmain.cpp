/*
 * Runs a remote test session from start to finish. The main form is created with every other form
 * the run opens, starts the run once it is first shown, and closes when the run ends. The run
 * takes the respondent through the picture pages, the personal-data form, the intro pages and the
 * questionnaire. It then dates the result with Clock and offers to save it to a result file until
 * a save succeeds or the respondent gives it up. A failed save is shown with a cause drawn from
 * the error's type and code, and the respondent is asked for another place.
 */
#include "rmain.h"

#include <QFile>
#include <QMetaObject>

#include "Fail.h"
#include "blank.h"
#include "correct.h"
#include "datetime.h"
#include "dialogs.h"
#include "fileerror.h"
#include "finish.h"
#include "help.h"
#include "input.h"
#include "intro.h"
#include "kiosk.h"
#include "rdone.h"
#include "resultfile.h"
#include "rfinish.h"
#include "runsteps.h"
#include "test.h"

TRemoteMainForm* RemoteMainForm = nullptr;

namespace {

// Why a result file could not be written, in the respondent's words.
QString SaveFailureCause(const std::exception& error) {
  // An input/output error whose code has a known cause gives that cause. A code with no cause (an
  // empty string) falls through to the error's own message.
  if (const auto* io = dynamic_cast<const EInOutError*>(&error)) {
    const std::string cause = SaveFileErrorCause(io->ErrorCode);
    if (!cause.empty()) return QString::fromStdString(cause);
  }
  // The file chosen is the database file, which no save may replace (framework_record.h).
  if (dynamic_cast<const EDatabaseError*>(&error)) return QStringLiteral("jde o soubor databáze probandů");
  return QString::fromUtf8(error.what());
}

}  // namespace

void CreateZoviremForms() {
  CreateForm(RemoteMainForm);
  CreateForm(RemoteFinishForm);
  CreateForm(HelpForm);
  CreateForm(InputForm);
  CreateForm(TestForm);
  CreateForm(BlankForm);
  CreateForm(IntroForm);
  CreateForm(RemoteDoneForm);
  CreateForm(CorrectForm);
  CreateForm(FailForm);
  CreateForm(FinishForm);
}

// RemoteRun reads the test date through Clock, so the time stamped on a result comes from the
// function given here.
TRemoteMainForm::TRemoteMainForm() : Clock(Now) {
  setupUi(this);
  move(476, 213);
  SaveDialog.InitialDir = QStringLiteral(".");
}

void TRemoteMainForm::FormCreate() {
  InitItems();
  InitPages();
  InitNorms();
}

void TRemoteMainForm::showEvent(QShowEvent* event) {
  // The run's windows are modal: they start from the event loop, after the
  // window system has shown this one.
  QDialog::showEvent(event);
  // shown_ lets the run start on the first show only; a later show of this form does not start a
  // second run.
  if (shown_) return;
  shown_ = true;
  QMetaObject::invokeMethod(
      this, [this] { Guarded([this] { FormShow(); }); }, Qt::QueuedConnection);
}

void TRemoteMainForm::FormShow() {
  // Close follows every way the run ends: a cancelled input form, a questionnaire that is not
  // valid, or a finished save loop.
  RemoteRun();
  Close();
}

void TRemoteMainForm::RemoteRun() {
  TResultRecord R{};
  InitResultRecord(R);
  // The kiosk lock and the backdrop are held until RemoteRun returns, on every return path.
  const TKioskLock lock;
  const TBackdrop backdrop;

  // Ctrl+J on the picture pages only ends them early.
  IntroForm->UseSplashPages();
  IntroForm->ShowModal();
  // Cancelling the personal-data form ends the run with nothing saved.
  if (InputForm->ShowModal() == mrCancel) return;
  IntroForm->UseIntroPages();
  IntroForm->ShowModal();
  CopyPersonalData(R);

  // Only a valid questionnaire goes on to be saved; any other outcome returns without a result
  // file.
  if (RunQuestionnaire(R) != TQuestionnaireOutcome::Valid) return;

  // One reading of the clock both dates the score sheet and names the result file, so the two
  // agree.
  const double now = Clock();
  R.ScoreSheet.TestDate = now;
  R.Notes[0] = '\0';
  SaveLoop(R, BuildResultFileName(R, now));
}

void TRemoteMainForm::SaveLoop(const TResultRecord& R, const std::string& name) {
  const bool saved = SaveResultFileAsked(SaveDialog, this, R, QString::fromStdString(name),
                                         QStringLiteral("Opravdu chcete program ukončit BEZ ULOŽENÍ výsledků?"),
                                         [](const std::exception& error, const QString& fileName) {
                                           ShowError(QStringLiteral("Výsledky se nepodařilo uložit do souboru ") +
                                                     fileName + QStringLiteral(": ") + SaveFailureCause(error) +
                                                     QStringLiteral(".\nZvolte prosím jiné místo."));
                                         });
  // When the save is given up, neither the confirmation nor the done screen is shown.
  if (!saved) return;
  ShowInformation(QStringLiteral("Výsledky byly uloženy do souboru ") + SaveDialog.FileName);
  RemoteDoneForm->ShowModal();
}
