// Saving a document as Word 97: the document goes to LibreOffice as a flat
// OpenDocument text, LibreOffice converts it in a folder of its own, and only
// a whole Word 97 file from a run that reported no error replaces the target.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QByteArray>
#include <QFile>
#include <QTemporaryDir>
#include <QUrl>
#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>

#include "childprocess.h"
#include "compoundfile.h"
#include "fileerror.h"
#include "recordfile.h"
#include "wholefile.h"
#include "worddoc.h"
#include "worddoc_story.h"

using namespace worddoc;

namespace {

std::string FindSoffice() {
  std::string soffice = FindOnPath("soffice");
  if (soffice.empty())
    Fail(
        QStringLiteral("Export do dokumentu MS Word potřebuje kancelářský balík LibreOffice (program soffice), "
                       "který na tomto počítači není nainstalován."));
  return soffice;
}

// Runs LibreOffice's command line `args` with its output going to `logName`;
// fails when LibreOffice could not start or ran longer than `timeoutMs`.
TChildOutcome RunSoffice(const std::vector<std::string>& args, const QString& logName, int timeoutMs) {
  const TChildOutcome outcome =
      RunChildProcess(args, QFile::encodeName(logName).toStdString(), std::chrono::milliseconds(timeoutMs));
  if (outcome.StartError != 0)
    Fail(QStringLiteral("LibreOffice nelze spustit: %1.")
             .arg(QString::fromLocal8Bit(std::strerror(outcome.StartError))));
  if (outcome.TimedOut)
    Fail(QStringLiteral("LibreOffice nedokončil převod dokumentu do %1 sekund a byl ukončen.").arg(timeoutMs / 1000.0));
  return outcome;
}

// The non-empty lines of LibreOffice's output, trimmed.
QList<QByteArray> LogLines(const QString& logName) {
  QFile log(logName);
  QList<QByteArray> lines;
  if (!log.open(QIODevice::ReadOnly)) return lines;
  for (const QByteArray& line : log.readAll().split('\n'))
    if (QByteArray trimmed = line.trimmed(); !trimmed.isEmpty()) lines.push_back(std::move(trimmed));
  return lines;
}

// The largest file taken as the converted report: the report's Word document
// has a few dozen kilobytes, ten megabytes is far beyond anything it could be.
constexpr std::int64_t MaxConvertedBytes = 10 << 20;

QString CannotRead(int code) {
  return QStringLiteral("vytvořený soubor nelze přečíst: %1").arg(QString::fromStdString(InOutErrorMessage(code)));
}

// Reads the file that the converter left into `bytes`, or says why it is not
// taken. Only a plain file of a sane size is read, opened without waiting:
// a pipe left there would block the program for ever, a link to a device
// (the zero device) would be read until memory runs out. The file opened is
// asked again what it is, as the name may have been given to another one.
QString ReadConvertedFile(const QString& name, QByteArray& bytes) {
  const std::string fileName = QFile::encodeName(name).toStdString();
  struct stat st {};
  if (::stat(fileName.c_str(), &st) != 0) return QStringLiteral("nevznikl žádný soubor");
  if (!S_ISREG(st.st_mode)) return QStringLiteral("vytvořený soubor není obyčejný soubor");
  const int fd = ::open(fileName.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return CannotRead(InOutErrorCode(errno));
  struct TDescriptor {
    int fd;
    ~TDescriptor() { ::close(fd); }
  } const held{fd};
  if (::fstat(fd, &st) != 0) return CannotRead(InOutErrorCode(errno));
  if (!S_ISREG(st.st_mode)) return CannotRead(ecAccessDenied);
  const std::int64_t size = st.st_size;
  if (size >= MaxConvertedBytes) return QStringLiteral("vytvořený soubor je příliš velký (%1 bajtů)").arg(size);
  bytes.resize(static_cast<qsizetype>(size));
  for (qsizetype done = 0; done < bytes.size();) {
    const ssize_t n = ::read(fd, bytes.data() + done, static_cast<std::size_t>(bytes.size() - done));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return CannotRead(InOutErrorCode(errno));
    if (n == 0) return CannotRead(ecReadBeyondEnd);
    done += n;
  }
  return {};
}

// Why the run that ended with `outcome` and wrote `log` gave no Word 97
// document in `docName`, or "" when it did: then `bytes` holds it. On a full
// disk LibreOffice says so, ends with 0 and leaves part of a file, so a file
// is taken only from a run that reported no error, and only whole.
QString ConversionFault(const TChildOutcome& outcome, const QList<QByteArray>& log, const QString& docName,
                        QByteArray& bytes) {
  if (!outcome.Exited() || outcome.ExitCode() != 0) {
    QString cause = outcome.Exited() ? QStringLiteral("kód ukončení %1").arg(outcome.ExitCode())
                                     : QStringLiteral("ukončen signálem %1").arg(outcome.Signal());
    if (!log.isEmpty()) cause += QStringLiteral(": ") + QString::fromLocal8Bit(log.back());
    return cause;
  }
  const auto reported =
      std::find_if(log.begin(), log.end(), [](const QByteArray& line) { return line.startsWith("Error"); });
  if (reported != log.end()) return QString::fromLocal8Bit(*reported);
  if (QString cause = ReadConvertedFile(docName, bytes); !cause.isEmpty()) return cause;
  const std::string fault = Word97Fault(std::string_view(bytes.constData(), bytes.size()));
  if (!fault.empty())
    return QStringLiteral("vytvořený soubor není úplný dokument MS Word 97: ") + QString::fromStdString(fault);
  return {};
}

// The bytes of `fodt` converted by LibreOffice to a Word 97 document.
QByteArray ConvertToWord97(const std::string& fodt, int timeoutMs) {
  const std::string soffice = FindSoffice();
  // A private profile: LibreOffice then neither joins a running instance nor touches the user's settings.
  QTemporaryDir work;
  if (!work.isValid())
    Fail(QStringLiteral("Pro převod dokumentu nelze vytvořit dočasnou složku: %1.").arg(work.errorString()));
  const QString input = work.filePath(QStringLiteral("report.fodt"));
  {
    QFile file(input);
    if (!file.open(QIODevice::WriteOnly) ||
        file.write(fodt.data(), static_cast<qint64>(fodt.size())) != static_cast<qint64>(fodt.size()) || !file.flush())
      Fail(QStringLiteral("Pro převod dokumentu nelze zapsat dočasný soubor: %1.").arg(file.errorString()));
  }
  const QString outDir = work.filePath(QStringLiteral("out"));
  const QString logName = work.filePath(QStringLiteral("soffice.log"));
  const std::vector<std::string> args = {
      soffice,
      "-env:UserInstallation=" +
          QUrl::fromLocalFile(work.filePath(QStringLiteral("profile"))).toEncoded().toStdString(),
      "--headless",
      "--norestore",
      "--nolockcheck",
      "--convert-to",
      "doc:MS Word 97",
      "--outdir",
      QFile::encodeName(outDir).toStdString(),
      QFile::encodeName(input).toStdString()};
  const TChildOutcome outcome = RunSoffice(args, logName, timeoutMs);

  QByteArray bytes;
  const QString cause = ConversionFault(outcome, LogLines(logName), outDir + QStringLiteral("/report.doc"), bytes);
  if (!cause.isEmpty()) Fail(QStringLiteral("LibreOffice dokument do formátu MS Word nepřevedl (%1).").arg(cause));
  return bytes;
}

}  // namespace

TWordApplication::TWordApplication() {
  FindSoffice();
}

void TWordDocument::SaveAs(const std::string& fileName, int fileFormat) {
  CheckOpen();
  if (fileFormat != wdFormatDocument)
    Fail(QStringLiteral("Formát souboru %1 není podporován, dokument lze uložit jen ve formátu MS Word 97.")
             .arg(fileFormat));
  const int timeoutMs = application_ ? application_->ConversionTimeoutMs : TWordApplication::DefaultConversionTimeoutMs;
  const std::string fodt = FlatOpenDocument();
  try {
    WriteFileWhole(fileName, [&](const std::string& temporaryName) {
      const QByteArray bytes = ConvertToWord97(fodt, timeoutMs);
      TRecordFile file(temporaryName, TRecordFileMode::Create, 1);
      file.Write(bytes.constData(), static_cast<std::size_t>(bytes.size()));
      file.Close();
    });
  } catch (const EInOutError& error) {
    Fail(QStringLiteral("Dokument nelze uložit do souboru \"%1\": %2.")
             .arg(QFile::decodeName(fileName.c_str()), QString::fromStdString(FileErrorCause(error.ErrorCode))));
  }
}
