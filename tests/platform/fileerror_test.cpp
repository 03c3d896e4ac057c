#include "fileerror.h"

#include <gtest/gtest.h>

// The codes keep the numbers that messages ("I/O error 21") and other programs know them by.
TEST(FileError, CodesKeepTheirNumbersAndNameTheirCauseInCzech) {
  static_assert(ecFileNotFound == 2 && ecInvalidFilename == 3 && ecTooManyOpenFiles == 4 && ecAccessDenied == 5 &&
                ecReadBeyondEnd == 100 && ecDiskFull == 101);
  EXPECT_EQ(FileErrorCause(ecFileNotFound), "složka nebo soubor neexistuje");
  EXPECT_EQ(FileErrorCause(ecInvalidFilename), "neplatný název souboru");
  EXPECT_EQ(FileErrorCause(ecTooManyOpenFiles), "příliš mnoho otevřených souborů");
  EXPECT_EQ(FileErrorCause(ecAccessDenied), "přístup odepřen");
  EXPECT_EQ(FileErrorCause(ecDiskFull), "disk je plný");
  EXPECT_EQ(FileErrorCause(ecReadBeyondEnd), "chyba vstupu/výstupu 100");
  EXPECT_EQ(FileErrorCause(1005), "chyba vstupu/výstupu 1005");
  // The respondent's words for a result file that cannot be saved; none for the rest.
  EXPECT_EQ(SaveFileErrorCause(ecAccessDenied), "do zvolené složky nebo souboru nelze zapisovat");
  EXPECT_EQ(SaveFileErrorCause(ecTooManyOpenFiles), "");
  EXPECT_EQ(SaveFileErrorCause(1005), "");
}
