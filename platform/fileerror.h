#pragma once
// The numbered codes of a failed file step (EInOutError, recordfile.h) and
// the Czech causes that the system's messages give for each. Codes that are not named
// here are the operating system's error numbers (see InOutErrorCode).
#include <string>

inline constexpr int ecFileNotFound = 2;      // "File not found"
inline constexpr int ecInvalidFilename = 3;   // "Invalid filename"
inline constexpr int ecTooManyOpenFiles = 4;  // "Too many open files"
inline constexpr int ecAccessDenied = 5;      // "File access denied"
inline constexpr int ecReadBeyondEnd = 100;   // "Read beyond end of file"
inline constexpr int ecDiskFull = 101;        // "Disk full"

// Why a file could not be written, as the printer's and the Word export's
// error boxes say it after the file's name (UTF-8): "přístup odepřen",
// "disk je plný", ..., or "chyba vstupu/výstupu <code>" for a code without a
// cause of its own.
std::string FileErrorCause(int code);

// Why the result file the respondent chose could not be saved, in the
// respondent's words (UTF-8): "zvolená složka neexistuje", "na disku není
// dost místa", ...; empty for a code without such words.
std::string SaveFileErrorCause(int code);
