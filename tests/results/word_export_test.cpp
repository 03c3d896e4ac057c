/*
 * Tests the report's export to a Word 97 file. ExportReportToWord needs LibreOffice on PATH, and
 * the tests read its output back through a separate LibreOffice conversion to flat OpenDocument,
 * comparing each paragraph's text, size, font and bold and each table cell. WriteReportDocument is
 * checked on the in-memory TWordDocument model: how the code orders the scale explanations, what
 * empty lists leave behind, and the score column's heading. Other tests check that failed exports
 * leave an older file untouched, that saves aimed at the database file are refused, and that
 * control characters typed through the GUI end up as plain text in the document.
 */
#include "word_export.h"

#include <gtest/gtest.h>

#include <QProcess>
#include <QUrl>
#include <clocale>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "cp1250.h"
#include "framework.h"
#include "gui_driver.h"
#include "outro.h"
#include "print.h"
#include "printer.h"
#include "report_model.h"
#include "report_print.h"
#include "resultfile.h"
#include "support/export_testutil.h"
#include "support/file_testutil.h"
#include "support/odt_reader.h"
#include "support/respondent.h"
#include "textcodec.h"
#include "worddoc.h"

namespace {

// A respondent with a code of several codes, lists of every kind and notes.
TPrintFields FullFields() {
  TPrintFields f;
  // The expected table shows 12.375 as "12.38" and 57.125 as "57.12", so ties at two decimals go
  // to the even last digit.
  const double scores[ScaleCount] = {40, 12.375, 57.125, 50.5, 100, 0.25};
  const char* consistency[ScaleCount] = {"vysoká", "střední", "nízká", "vysoká", "střední", "nízká"};
  for (int s = 0; s < ScaleCount; ++s) {
    f.Scores[s] = scores[s];
    f.ConsistencyTexts[s] = Cp(consistency[s]);
  }
  f.ScoreKind = skPercentile;
  f.PersonLines[0] = Cp("Jana Nováková, žena, 17 let");
  f.PersonLines[1] = Cp("Dosažené vzdělání: Základní škola");
  f.PersonLines[2] = Cp("Předpokládané vzdělání: Gymnázium");
  f.CodeText = "SEC/SEA";
  // Rounded the same way: 13.5 reads back as "14" and 12.5 as "12".
  f.ScaleSpread = 13.5;
  f.ScaleRange = 12.5;
  f.ProfessionLines = {Cp("Učitel/ka MŠ*"), Cp("Sociální pracovník**"), Cp("Knihovník")};
  // Paired by index with OtherProfessionLevels, so the first entry reads back as "Psycholog**
  // (VŠ/VOŠ)".
  f.OtherProfessionLines = {Cp("Psycholog**"), Cp("Ošetřovatel")};
  f.OtherProfessionLevels = {Cp("VŠ/VOŠ"), Cp("ZŠ,SŠ")};
  // Blanks that XML would fold, characters it escapes, and a control character it cannot hold.
  f.NoteLines = {Cp("Zájem o obor  zdravotnictví & <techniku>\x01"), Cp(" odsazená poznámka "), ""};
  return f;
}

QString Explanation(int scale) {
  // The three lines of a scale's code text, joined with "\n" because read-back paragraphs give
  // their line breaks that way.
  return QString::fromStdString(Cp1250ToUtf8(CodeTexts[scale][0]) + "\n" + Cp1250ToUtf8(CodeTexts[scale][1]) + "\n" +
                                Cp1250ToUtf8(CodeTexts[scale][2]));
}

// Body paragraphs as (size, text).
using TSized = std::pair<double, QString>;

// With no text this is an empty paragraph of the given size, which is how the report's spacing
// shows up in the comparisons.
TSized P(double size, const char* text = "") {
  return {size, QString::fromUtf8(text)};
}

// A paragraph of a text of the report model.
TSized M(double size, const std::string& cp1250) {
  return {size, FromCp1250(cp1250)};
}

// The processes whose command line mentions `text`.
std::vector<std::string> ProcessesMentioning(const std::string& text) {
  std::vector<std::string> found;
  for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
    const std::string name = entry.path().filename();
    // Only entries whose names are all digits are processes.
    if (name.find_first_not_of("0123456789") != std::string::npos) continue;
    std::ifstream in(entry.path() / "cmdline", std::ios::binary);
    // cmdline separates the arguments with NUL bytes, so a search over the whole buffer also finds
    // a path that is one argument.
    const std::string cmdline((std::istreambuf_iterator<char>(in)), {});
    if (cmdline.find(text) != std::string::npos) found.push_back(name);
  }
  return found;
}

// The paragraphs of a text report in the document model: text without its
// mark (line breaks as "\n") and size.
std::vector<TSized> ModelParagraphs(TWordDocument& doc) {
  std::vector<TSized> out;
  // Word-model paragraphs are numbered from 1.
  for (int i = 1; i <= doc.Paragraphs().Count(); ++i) {
    const TWordRange r = doc.Paragraphs().Item(i).Range();
    // chopped(1) drops the paragraph mark that ends each range's text, and '\v', the model's
    // manual line break, becomes "\n" to match ReadBack.
    out.emplace_back(r.Font().Size(), r.Text().chopped(1).replace(QChar(u'\v'), QChar(u'\n')));
  }
  return out;
}

// The paragraphs of a .doc as LibreOffice reads it back (as OpenDocument XML), with a profile in `dir`.
std::vector<TOdtParagraph> ReadBack(const TTempDir& dir, const std::string& doc) {
  QProcess soffice;
  // A user installation inside `dir` keeps this conversion off the user's own LibreOffice profile;
  // the option takes the folder as a file URL.
  soffice.start(QStringLiteral("soffice"),
                {QStringLiteral("-env:UserInstallation=") +
                     QUrl::fromLocalFile(QString::fromStdString(dir.File("profile"))).toString(),
                 QStringLiteral("--headless"), QStringLiteral("--convert-to"), QStringLiteral("fodt"),
                 QStringLiteral("--outdir"), QString::fromStdString(dir.File("back")), QString::fromStdString(doc)});
  // Waits up to 120 seconds. A timeout is recorded as a failure, but whatever file exists is still
  // parsed.
  EXPECT_TRUE(soffice.waitForFinished(120000));
  // LibreOffice names its output after the input's stem, e.g. back/report.fodt.
  const std::string fodt = dir.File("back/") + std::filesystem::path(doc).stem().string() + ".fodt";
  return ReadOdtParagraphs(QByteArray::fromStdString(ReadBytes(fodt)));
}

}  // namespace

TEST(ExportReportToWord, RealDocumentReadsBackParagraphByParagraph) {
  InitFrameworkTables();
  TTempDir dir;
  std::filesystem::create_directory(dir.File("tmp"));
  const std::string target = dir.File("report.doc");
  // An existing file at the target shows that the export replaces it.
  WriteBytes(target, "an older report");
  {
    // Redirecting TMPDIR puts the export's temporary files where the test can check that they were
    // removed.
    TEnvOverride tmp("TMPDIR", dir.File("tmp"));
    ExportReportToWord(FullFields(), target);
  }
  // The temporary folder's path appears in the export's LibreOffice command line, so a match means
  // that process is still running.
  EXPECT_TRUE(ProcessesMentioning(dir.Path()).empty()) << "LibreOffice left running";
  // Only the report and the tmp folder are left: no side files beside the target.
  EXPECT_EQ(FolderNames(dir.Path()), (std::vector<std::string>{"report.doc", "tmp"}));
  EXPECT_TRUE(std::filesystem::is_empty(dir.File("tmp")));
  // ASSERT, so a file that is not Word 97 stops the test before LibreOffice is asked to read it.
  ASSERT_EQ(ReadBytes(target).substr(0, 8), std::string("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8)) << "a Word 97 file";

  const std::vector<TOdtParagraph> read = ReadBack(dir, target);
  std::vector<TSized> body;
  std::vector<TOdtParagraph> cells;
  int firstCell = -1;
  for (const TOdtParagraph& p : read) {
    EXPECT_EQ(p.Font, QStringLiteral("Arial CE")) << p.Text.toStdString();
    // Row 0 means the paragraph is outside the table; everything else is a cell.
    if (p.Row == 0) {
      EXPECT_EQ(p.Bold, 0) << p.Text.toStdString();
      body.emplace_back(p.Size, p.Text);
    } else {
      // Records how many body paragraphs come before the first cell, which is where the table
      // stands.
      if (firstCell < 0) firstCell = static_cast<int>(body.size());
      cells.push_back(p);
    }
  }

  // The table row by row: text, bold; every cell at 12 points. Each scale's label ends with a blank.
  const TReportTexts& t = ReportTexts();
  const char* const scores[ScaleCount][2] = {{"40", "vysoká"},   {"12.38", "střední"}, {"57.12", "nízká"},
                                             {"50.5", "vysoká"}, {"100", "střední"},   {"0.25", "nízká"}};
  QString table[7][3] = {
      {FromCp1250(t.ScaleHeading), FromCp1250(t.Kinds[skPercentile].Name), FromCp1250(t.ConsistencyHeading)}};
  for (int s = 0; s < ScaleCount; ++s)
    for (int c = 0; c < 3; ++c)
      table[s + 1][c] = c == 0 ? FromCp1250(t.ScaleLabels[s]) + QLatin1Char(' ') : QString::fromUtf8(scores[s][c - 1]);
  // The score column is checked with the C library's current decimal point, not with '.'.
  const QString point = QString::fromLocal8Bit(std::localeconv()->decimal_point);
  // 7 rows of 3 cells each.
  ASSERT_EQ(cells.size(), 21u);
  for (int r = 1; r <= 7; ++r) {
    for (int c = 1; c <= 3; ++c) {
      // Cells come row by row, so row 2, column 1 is cells[3].
      const TOdtParagraph& cell = cells[(r - 1) * 3 + c - 1];
      QString text = table[r - 1][c - 1];
      if (c == 2) text.replace(QLatin1Char('.'), point);
      // Only the heading row is bold.
      EXPECT_EQ(cell, (TOdtParagraph{text, QStringLiteral("Arial CE"), 12, r == 1 ? 1 : 0, r, c}));
    }
  }

  std::vector<TSized> expected = {
      M(20, t.Title), M(10, t.Subtitle), P(12),
      P(12, "Jana Nováková, žena, 17 let\nDosažené vzdělání: Základní škola\nPředpokládané vzdělání: Gymnázium"), P(12),
      M(16, CodeLine("SEC/SEA")), P(16),
      // the table
      P(16), P(12), M(12, t.SpreadLabel + ": 14"), M(12, t.RangeLabel + ": 12"), P(16), P(16),
      M(16, t.Sections[rsExplanation].Heading)};
  // For the code "SEC/SEA" the scales named by the code come first at 12 points (3, 4, 5, 2), then
  // the rest at 10 points in index order.
  for (int s : {3, 4, 5, 2}) expected.insert(expected.end(), {P(12), {12, Explanation(s)}});
  for (int s : {0, 1}) expected.insert(expected.end(), {P(10), {10, Explanation(s)}});
  // The note's control character is gone on read-back, while its double blank, "&", "<", ">" and
  // the leading and trailing blanks stay; the empty third note is the closing empty paragraph.
  expected.insert(expected.end(), {P(16),
                                   P(16),
                                   M(16, t.Sections[rsProfessions].Heading),
                                   P(12),
                                   P(12, "Učitel/ka MŠ*"),
                                   P(12, "Sociální pracovník**"),
                                   P(12, "Knihovník"),
                                   P(12),
                                   P(12),
                                   M(14, t.OtherProfessionsHeading),
                                   P(12),
                                   P(12, "Psycholog** (VŠ/VOŠ)"),
                                   P(12, "Ošetřovatel (ZŠ,SŠ)"),
                                   P(12),
                                   M(10, t.ClosingNotes[0]),
                                   P(10),
                                   M(10, t.ClosingNotes[1]),
                                   P(16),
                                   P(16),
                                   M(16, t.Sections[rsNotes].Heading),
                                   P(12),
                                   P(12, "Zájem o obor  zdravotnictví & <techniku>"),
                                   P(12, " odsazená poznámka "),
                                   P(12)});
  EXPECT_EQ(body, expected);
  // Seven body paragraphs come before it: title, subtitle, empty, person, empty, code line,
  // 16-point empty.
  EXPECT_EQ(firstCell, 7) << "the table stands after the code line and its empty paragraph";
}

TEST(WriteReportDocument, CodesListsNotesAndScoreKind) {
  InitFrameworkTables();
  auto report = [](const TPrintFields& f) {
    TWordDocument doc;
    WriteReportDocument(f, doc);
    return ModelParagraphs(doc);
  };
  // Index of the first paragraph whose text equals the decoded string, or -1.
  auto indexOf = [](const std::vector<TSized>& ps, const std::string& cp1250) {
    for (std::size_t i = 0; i < ps.size(); ++i)
      if (ps[i].second == FromCp1250(cp1250)) return static_cast<int>(i);
    return -1;
  };
  const TReportTexts& t = ReportTexts();

  // An empty code: "Kód: " alone and every scale explained at 10 points, R to C.
  TPrintFields f = FullFields();
  f.CodeText.clear();
  f.ProfessionLines.clear();
  f.OtherProfessionLines.clear();
  f.OtherProfessionLevels.clear();
  f.NoteLines.clear();
  std::vector<TSized> ps = report(f);
  ASSERT_GE(indexOf(ps, CodeLine("")), 0);
  const int explained = indexOf(ps, t.Sections[rsExplanation].Heading);
  ASSERT_GE(explained, 0);
  for (int s = 0; s < ScaleCount; ++s) {
    // Each explanation comes right after its own empty paragraph, so scale s sits at heading + 2 +
    // 2s.
    EXPECT_EQ(ps[explained + 1 + 2 * s], P(10));
    EXPECT_EQ(ps[explained + 2 + 2 * s], TSized(10, Explanation(s)));
  }
  // Empty profession lists keep their headings and the paragraphs around them;
  // without notes the document ends with the second fixed note.
  const int suitable = indexOf(ps, t.Sections[rsProfessions].Heading);
  ASSERT_GE(suitable, 0);
  const std::vector<TSized> tail(ps.begin() + suitable, ps.end());
  const std::vector<TSized> expectedTail = {M(16, t.Sections[rsProfessions].Heading),
                                            P(12),
                                            P(12),
                                            P(12),
                                            M(14, t.OtherProfessionsHeading),
                                            P(12),
                                            P(12),
                                            M(10, t.ClosingNotes[0]),
                                            P(10),
                                            M(10, t.ClosingNotes[1])};
  EXPECT_EQ(tail, expectedTail);

  // The score column is named after the kind; a raw-score kind reports Z-scores.
  for (const auto& [kind, named] : {std::pair{skTScore, skTScore}, {skZScore, skZScore}, {skRawScore, skZScore}}) {
    TPrintFields k = FullFields();
    k.ScoreKind = kind;
    TWordDocument doc;
    WriteReportDocument(k, doc);
    // '\a' is the end-of-cell mark that ends a cell's text in the model.
    EXPECT_EQ(doc.Tables().Item(1).Cell(1, 2).Range().Text(), FromCp1250(t.Kinds[named].Name) + QChar(u'\a'));
  }

  // Lower-case letters and other characters of a code are passed over; each scale is explained once.
  f.CodeText = "e/ES/SE";
  ps = report(f);
  const int start = indexOf(ps, t.Sections[rsExplanation].Heading);
  const int order[ScaleCount] = {4, 3, 0, 1, 2, 5};
  for (int i = 0; i < ScaleCount; ++i) EXPECT_EQ(ps[start + 2 + 2 * i], TSized(i < 2 ? 12 : 10, Explanation(order[i])));
  // Six pairs end at heading + 12, so heading + 13 must already be the 16-point paragraph after
  // the section.
  EXPECT_EQ(ps[start + 2 * ScaleCount + 1], P(16)) << "exactly six explanations";
}

TEST(ExportReportToWord, FailuresWriteNothing) {
  InitFrameworkTables();
  TTempDir dir;
  const std::string target = dir.File("report.doc");
  WriteBytes(target, "an older report");
  {
    // With PATH pointing only at the temporary folder, soffice cannot be started.
    TEnvOverride path("PATH", dir.Path());  // no LibreOffice there
    const QString message = ErrorMessageOf([&] { ExportReportToWord(FullFields(), target); });
    EXPECT_TRUE(message.contains(QStringLiteral("potřebuje kancelářský balík LibreOffice"))) << message.toStdString();
  }
  EXPECT_EQ(ReadBytes(target), "an older report");

  // LockFolder returns false when a file can still be created there, as for root on a file system
  // without the immutable attribute.
  const bool locked = LockFolder(dir.Path());
  const QString message = ErrorMessageOf([&] { ExportReportToWord(FullFields(), target); });
  // Unlocked before any skip, so that TTempDir can remove the folder.
  LockFolder(dir.Path(), false);
  if (!locked) GTEST_SKIP() << "this file system lets the process write into a read-only folder";
  EXPECT_TRUE(message.contains(QStringLiteral("přístup odepřen"))) << message.toStdString();
  EXPECT_EQ(ReadBytes(target), "an older report");
  // A refused export leaves no temporary or partial file beside the target.
  EXPECT_EQ(FolderNames(dir.Path()), std::vector<std::string>{"report.doc"});
}

TEST(SavesAimedAtTheDatabase, AreRefusedByNameAndThroughALink) {
  InitFrameworkTables();
  TTempDir dir;
  DatabaseFileName = dir.File("zovi.db");
  // Two records' worth of bytes, compared afterwards to prove nothing was written.
  const std::string stored(2 * sizeof(TResultRecord), 'r');
  WriteBytes(DatabaseFileName, stored);
  // A link ending in .doc shows that the check follows the link to the database instead of
  // trusting the name.
  std::filesystem::create_symlink(DatabaseFileName, dir.File("odkaz.doc"));
  Printer().SetPrinterIndex(static_cast<int>(Printer().Printers().size()) - 1);  // the PDF file
  // Result file, Word export and PDF printing must all refuse both paths, and each message names
  // the database file, not the link.
  for (const std::string& target : {DatabaseFileName, dir.File("odkaz.doc")}) {
    const QString pdf = QString::fromStdString(target);
    for (const QString& message : {ErrorMessageOf([&] { SaveResultFile(TResultRecord{}, target); }),
                                   ErrorMessageOf([&] { ExportReportToWord(FullFields(), target); }),
                                   ErrorMessageOf([&] { PrintReportJob(FullFields(), QImage(), false, pdf); })})
      EXPECT_EQ(message.toStdString(),
                "Soubor databáze " + DatabaseFileName + " nelze přepsat. Zvolte pro uložení jiný soubor.");
  }
  EXPECT_TRUE(ReadBytes(DatabaseFileName) == stored);
}

// Control characters pasted into a name or the notes (BEL, RS, TAB, CR) are
// plain text on the screen, in the report's fields and in a whole document.
class ControlCharacters : public GuiTest {};

TEST_F(ControlCharacters, StayTextOnTheScreenInTheReportAndInTheWholeDocument) {
  InitFrameworkTables();
  InitContentTables();
  // The forms are created only once, so other GUI tests can share them.
  if (!PrintForm) CreateForm(PrintForm);
  if (!OutroForm) CreateForm(OutroForm);
  TTempDir dir;
  std::filesystem::create_directory(dir.File("tmp"));
  TEnvOverride tmp("TMPDIR", dir.File("tmp"));
  const std::string target = dir.File("report.doc");
  TResultRecord r = ScoredRecord({4, 2, 3, 5, 4, 1});
  // BEL and RS, which the expected name "Jana Nováková" no longer holds.
  r.Name.assign(Cp("Jana\x07 Nováková\x1e"));
  // Quoted, comma-separated notes with TAB, BEL, RS and CR; the expectations show the TAB as a
  // blank and the others dropped, e.g. "tře\rtí" becomes "třetí".
  std::strcpy(r.Notes, Cp("\"první\tpoznámka\x07\",\"druhá\x1e poznámka\",\"tře\rtí\"").c_str());

  // Answers the modal windows in the order they open: the closing form (print), the print form
  // (export, then close), and the closing form again (close).
  TModalAnswers answers(
      {[](QWidget* w) {
         EXPECT_EQ(OutroForm->NoteMemo->toPlainText(), "první poznámka\ndruhá poznámka\ntřetí");
         Click(w, QStringLiteral("printbuttonimage"));
       },
       [&](QWidget* w) {
         EXPECT_EQ(PrintForm->PersonLines[0], Cp("Jana Nováková, žena, 16 let"));
         EXPECT_EQ(PrintForm->NoteLines, TStringArray({Cp("první poznámka"), Cp("druhá poznámka"), Cp("třetí")}));
         PrintForm->ExportToWord(QString::fromStdString(target));
         PlatformClose(w);
       },
       [](QWidget* w) { Click(w, QStringLiteral("closebuttonimage")); }});
  EXPECT_TRUE(ShowRecordResults(r));
  ASSERT_TRUE(answers.Done());

  const std::vector<TOdtParagraph> read = ReadBack(dir, target);
  ASSERT_GT(read.size(), 30u);
  // The 21 cells of the 7 by 3 table, as in the first test.
  EXPECT_EQ(std::count_if(read.begin(), read.end(), [](const TOdtParagraph& p) { return p.Row > 0; }), 21);
  // Index 3 follows title, subtitle and the empty paragraph.
  EXPECT_TRUE(read[3].Text.startsWith("Jana Nováková, žena, 16 let\nDosažené vzdělání: "))
      << read[3].Text.toStdString();
  QStringList tail;
  // The last five paragraphs: the notes heading, its empty paragraph and the three cleaned notes.
  for (auto p = read.end() - 5; p != read.end(); ++p) tail << p->Text;
  EXPECT_EQ(tail, QStringList({FromCp1250(ReportTexts().Sections[rsNotes].Heading), "", "první poznámka",
                               "druhá poznámka", "třetí"}));
}
