#include "fileerror.h"

namespace {

struct TFileErrorCause {
  int Code;
  const char* Text;
};

constexpr TFileErrorCause FileErrorCauses[] = {
    {ecFileNotFound, "složka nebo soubor neexistuje"},
    {ecInvalidFilename, "neplatný název souboru"},
    {ecTooManyOpenFiles, "příliš mnoho otevřených souborů"},
    {ecAccessDenied, "přístup odepřen"},
    {ecDiskFull, "disk je plný"},
};

}  // namespace

std::string FileErrorCause(int code) {
  for (const TFileErrorCause& cause : FileErrorCauses)
    if (cause.Code == code) return cause.Text;
  return "chyba vstupu/výstupu " + std::to_string(code);
}
