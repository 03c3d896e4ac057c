/*
 * Keeps the list of printers, with a save-as-PDF entry at its end, the chosen printer and its
 * QPrinter settings, and runs one print job at a time. Whatever the target, a job paints through a
 * canvas onto a QPdfWriter into a buffer in memory. EndDoc then either writes that PDF to a file
 * or hands it to CUPS as a PDF job. An empty current printer name stands for the PDF entry
 * throughout. The index, PDF and settings queries list the printers first if nothing has listed
 * them yet. BeginDoc must come before Canvas, NewPage and the page sizes, and EndDoc or Abort ends
 * the job.
 */
#include "printer.h"

#include <cups/cups.h>

#include <QBuffer>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QPdfWriter>
#include <QPrintDialog>
#include <QPrinterInfo>
#include <QPushButton>
#include <optional>

#include "canvas_painter.h"
#include "fileerror.h"
#include "recordfile.h"
#include "wholefile.h"

// Members are destroyed in reverse order of declaration, so the canvas ends before the writer it
// paints on, and the writer goes before the buffer it writes into.
struct TPrinter::TJob {
  QString Printer;  // empty: the PDF entry
  QString PdfFile;
  QBuffer Buffer;
  std::optional<QPdfWriter> Writer;
  std::optional<TPainterCanvas> Canvas;
};

namespace {

[[noreturn]] void Fail(const QString& message) {
  throw EPrinterError(message.toStdString());
}

// The text CUPS keeps for its last failed call, used as the cause in print failures.
QString PrintSystemCause() {
  return QString::fromUtf8(cupsLastErrorString());
}

}  // namespace

TPrinterSource TPrinterSource::System() {
  return TPrinterSource{[] { return QPrinterInfo::availablePrinterNames(); },
                        [] { return QPrinterInfo::defaultPrinterName(); }};
}

TPrinter::TPrinter(TPrinterSource source) : source_(std::move(source)) {}

TPrinter::~TPrinter() = default;

QString TPrinter::PdfEntry() {
  return QStringLiteral("Uložit jako PDF");
}

// Reads the names afresh on every call, drops empty ones and appends the PDF entry, so the PDF
// entry's index is always size - 1. Only the first listing sets the current printer from the
// default. Later listings keep the choice even if that printer has gone, and PrinterIndex then
// notices.
QStringList TPrinter::Printers() {
  const bool first = !listed_;
  list_ = source_.Names();
  list_.removeAll(QString());
  list_ << PdfEntry();
  listed_ = true;
  if (first) current_ = Fallback();
  return list_;
}

void TPrinter::EnsureListed() {
  if (!listed_) Printers();
}

// Gives the system default when it is one of the listed system printers, else empty, which is the
// PDF entry. With ["A", "B", PDF], a default of "B" gives "B" (index 1 < 2), while a default of
// "C" or none gives the PDF entry.
QString TPrinter::Fallback() const {
  const QString name = source_.DefaultName();
  const int at = name.isEmpty() ? -1 : list_.indexOf(name);
  return at >= 0 && at < list_.size() - 1 ? name : QString();
}

// Looks the current name up in the list as last read, without reading it again.
int TPrinter::PrinterIndex() {
  EnsureListed();
  if (current_.isEmpty()) return list_.size() - 1;
  const int at = list_.indexOf(current_);
  if (at >= 0 && at < list_.size() - 1) return at;
  current_ = Fallback();  // the printer has gone from the print system
  return current_.isEmpty() ? list_.size() - 1 : list_.indexOf(current_);
}

// Any negative index goes back to the default printer; the last index picks the PDF entry.
void TPrinter::SetPrinterIndex(int index) {
  EnsureListed();
  if (index >= list_.size()) Fail(QStringLiteral("Zvolená tiskárna není platná."));
  if (index < 0)
    current_ = Fallback();
  else
    current_ = index == list_.size() - 1 ? QString() : list_[index];
}

bool TPrinter::IsPdf() {
  EnsureListed();
  return current_.isEmpty();
}

QString TPrinter::PrinterName() {
  return IsPdf() ? PdfEntry() : current_;
}

// The settings of the current printer: A4 portrait whenever another printer
// becomes current, then whatever the setup dialog chose.
QPrinter& TPrinter::Settings() {
  EnsureListed();
  if (!settings_) settings_ = std::make_unique<QPrinter>(QPrinter::HighResolution);
  // configured_ is needed because configuredFor_ starts empty, which already equals an empty
  // current_ (the PDF entry), and the first call must still set the paper.
  if (!configured_ || configuredFor_ != current_) {
    if (current_.isEmpty()) {
      settings_->setOutputFormat(QPrinter::PdfFormat);
    } else {
      settings_->setOutputFormat(QPrinter::NativeFormat);
      settings_->setPrinterName(current_);
    }
    settings_->setPageSize(QPageSize(QPageSize::A4));
    settings_->setPageOrientation(QPageLayout::Portrait);
    configured_ = true;
    configuredFor_ = current_;
  }
  return *settings_;
}

void TPrinter::SetupDialog(QWidget* parent) {
  QPrinter& settings = Settings();
  QPrintDialog dialog(&settings, parent);
  dialog.setObjectName(QStringLiteral("PrinterSetupDialog"));
  dialog.setWindowTitle(QStringLiteral("Nastavení tiskárny"));
  dialog.setOptions(QAbstractPrintDialog::PrintToFile | QAbstractPrintDialog::PrintShowPageSize);
  // The dialog only sets the printer up; the report is printed from its own button.
  if (auto* buttons = dialog.findChild<QDialogButtonBox*>())
    if (QPushButton* ok = buttons->button(QDialogButtonBox::Ok)) ok->setText(QStringLiteral("OK"));
  if (dialog.exec() != QDialog::Accepted) return;
  // After the dialog the list is read again and the dialog's choice becomes current.
  // configuredFor_ is set to it so that the next Settings() call keeps the chosen paper and
  // orientation instead of going back to A4 portrait.
  Printers();
  current_ = settings.outputFormat() == QPrinter::PdfFormat ? QString() : settings.printerName();
  configuredFor_ = current_;
}

void TPrinter::BeginDoc(const QString& pdfFileName) {
  if (job_) Fail(QStringLiteral("Tisk již probíhá."));
  QPrinter& settings = Settings();
  auto job = std::make_unique<TJob>();
  job->Printer = current_;
  QPageLayout layout = settings.pageLayout();
  if (current_.isEmpty()) {
    if (pdfFileName.isEmpty()) Fail(QStringLiteral("Není zadán soubor, do kterého se má dokument PDF uložit."));
    job->PdfFile = pdfFileName;
    layout.setMargins(QMarginsF());
  } else if (settings.outputFormat() != QPrinter::NativeFormat || settings.printerName() != current_) {
    Fail(QStringLiteral("Tiskárna „%1“ není k dispozici.").arg(current_));
  }

  // Every job, for a file or for a printer, is rendered as a PDF into memory at Resolution; the
  // target only decides what EndDoc does with it.
  job->Buffer.open(QIODevice::WriteOnly);
  job->Writer.emplace(&job->Buffer);
  job->Writer->setResolution(Resolution);
  job->Writer->setCreator(QStringLiteral("zovi"));
  job->Writer->setTitle(QStringLiteral("zovi"));
  job->Writer->setPageLayout(layout);
  job->Canvas.emplace(*job->Writer);
  if (!job->Canvas->Active()) Fail(QStringLiteral("Tiskovou úlohu se nepodařilo začít."));
  // The job is stored only once the canvas is active. After any failure above, the local pointer
  // frees it and job_ stays empty, so BeginDoc can be called again.
  job_ = std::move(job);
}

TPrinter::TJob& TPrinter::Job() const {
  if (!job_) throw std::logic_error("no print job is running");
  return *job_;
}

void TPrinter::NewPage() {
  if (!Job().Writer->newPage()) {
    // Aborting first drops the job, so a failed page leaves no job running.
    Abort();
    Fail(QStringLiteral("Novou stránku tiskové úlohy se nepodařilo začít."));
  }
}

void TPrinter::EndDoc() {
  Job();
  const std::unique_ptr<TJob> job = std::move(job_);  // the job is over, whatever follows
  // Ending the canvas completes the PDF in the buffer; only after that is it saved or sent.
  if (!job->Canvas->End()) Fail(QStringLiteral("Tiskovou úlohu se nepodařilo dokončit."));
  if (job->Printer.isEmpty())
    Save(*job);
  else
    Submit(*job);
}

void TPrinter::Abort() {
  job_.reset();
}

void TPrinter::Save(const TJob& job) {
  const QByteArray& pdf = job.Buffer.data();
  try {
    // The whole PDF is written in one call, with the name encoded as a local file name. An I/O
    // error becomes a printer error naming the file and its cause.
    WriteFileWhole(QFile::encodeName(job.PdfFile).toStdString(),
                   std::string(pdf.constData(), static_cast<std::size_t>(pdf.size())));
  } catch (const EInOutError& error) {
    Fail(QStringLiteral("Soubor PDF „%1“ se nepodařilo uložit: %2.")
             .arg(QDir::toNativeSeparators(job.PdfFile), QString::fromStdString(FileErrorCause(error.ErrorCode))));
  }
}

// Hands the finished document to the print system with the setup dialog's
// paper, copies and two-sided printing; a refused job is cancelled there.
void TPrinter::Submit(const TJob& job) {
  QPrinter& settings = Settings();
  // The queue is the printer name up to its first '/', so "Office/duplex" is sent to "Office".
  const QByteArray queue = job.Printer.section(QLatin1Char('/'), 0, 0).toLocal8Bit();
  const QByteArray media = settings.pageLayout().pageSize().key().toLocal8Bit();
  const QByteArray copies = QByteArray::number(settings.copyCount());
  // Short-edge duplex maps to two-sided short edge, and any duplex mode other than none maps to
  // long edge.
  const char* sides = "one-sided";
  if (settings.duplex() == QPrinter::DuplexShortSide)
    sides = "two-sided-short-edge";
  else if (settings.duplex() != QPrinter::DuplexNone)
    sides = "two-sided-long-edge";

  cups_option_t* options = nullptr;
  int count = 0;
  count = cupsAddOption("media", media.constData(), count, &options);
  count = cupsAddOption("copies", copies.constData(), count, &options);
  // Collation is requested only when more than one copy is printed.
  if (settings.copyCount() > 1 && settings.collateCopies()) count = cupsAddOption("Collate", "True", count, &options);
  count = cupsAddOption("sides", sides, count, &options);
  const int id = cupsCreateJob(CUPS_HTTP_DEFAULT, queue.constData(), "zovi", count, options);
  cupsFreeOptions(count, options);
  const auto failed = [&] {
    return QStringLiteral("Tisk na tiskárně „%1“ se nezdařil: %2.").arg(job.Printer, PrintSystemCause());
  };
  // A job id of 0 means CUPS refused to create the job.
  if (id == 0) Fail(failed());

  const QByteArray& pdf = job.Buffer.data();
  bool sent =
      cupsStartDocument(CUPS_HTTP_DEFAULT, queue.constData(), id, "report", CUPS_FORMAT_PDF, 1) == HTTP_STATUS_CONTINUE;
  sent = sent && cupsWriteRequestData(CUPS_HTTP_DEFAULT, pdf.constData(), static_cast<std::size_t>(pdf.size())) ==
                     HTTP_STATUS_CONTINUE;
  // The cause of a failed send is taken before cupsFinishDocument, whose request replaces the last
  // error message.
  const QString cause = sent ? QString() : failed();
  // The document is finished even after a failed send. IPP statuses up to
  // IPP_STATUS_OK_EVENTS_COMPLETE are the successful ones.
  const bool finished = cupsFinishDocument(CUPS_HTTP_DEFAULT, queue.constData()) <= IPP_STATUS_OK_EVENTS_COMPLETE;
  if (sent && finished) return;
  const QString message = sent ? failed() : cause;
  // Any failure cancels the job in the print system before the error is thrown.
  cupsCancelJob2(CUPS_HTTP_DEFAULT, queue.constData(), id, 0);
  Fail(message);
}

TCanvas& TPrinter::Canvas() {
  return *Job().Canvas;
}

// The writer's page size in device pixels at Resolution.
int TPrinter::PageWidth() const {
  return Job().Writer->width();
}

int TPrinter::PageHeight() const {
  return Job().Writer->height();
}

TPrinter& Printer() {
  // Never destroyed: it may be used until the very end of the program.
  static TPrinter* const printer = new TPrinter(TPrinterSource::System());
  return *printer;
}
