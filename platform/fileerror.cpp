#include "fileerror.h"

namespace {

// Each code's cause as the counsellor's error boxes say it, and as the
// respondent is told it when a result file cannot be saved (empty: the
// error's own message is shown instead).
struct TFileErrorCause {
  int Code;
  const char* Text;
  const char* SaveText;
};

constexpr TFileErrorCause FileErrorCauses[] = {
    {ecFileNotFound, "složka nebo soubor neexistuje", "zvolená složka neexistuje"},
    {ecInvalidFilename, "neplatný název souboru", "název souboru není platný"},
    {ecTooManyOpenFiles, "příliš mnoho otevřených souborů", ""},
    {ecAccessDenied, "přístup odepřen", "do zvolené složky nebo souboru nelze zapisovat"},
    {ecDiskFull, "disk je plný", "na disku není dost místa"},
};

}  // namespace

std::string FileErrorCause(int code) {
  for (const TFileErrorCause& cause : FileErrorCauses)
    if (cause.Code == code) return cause.Text;
  return "chyba vstupu/výstupu " + std::to_string(code);
}

std::string SaveFileErrorCause(int code) {
  for (const TFileErrorCause& cause : FileErrorCauses)
    if (cause.Code == code) return cause.SaveText;
  return {};
}
