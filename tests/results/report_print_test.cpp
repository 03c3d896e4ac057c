// The printed report: layout and chart on a recording canvas of an A4 page at
// 600 dpi, page counts and the flow of long texts, real PDF pages read back
// as text, and the print dialog's button on the PDF entry.
#include "report_print.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFileDialog>
#include <QLineEdit>
#include <QProcess>
#include <memory>

#include "canvas_recording.h"
#include "cp1250.h"
#include "gui_driver.h"
#include "pdf_pages.h"
#include "print.h"
#include "printer.h"
#include "report_model.h"
#include "support/respondent.h"
#include "textcodec.h"

namespace {

// An A4 page at 600 dpi in device pixels; every position checked below is in these units.
constexpr int PW = 4960, PH = 7016;

// A text of the report model as the page shows it.
QString Q(const std::string& cp1250) {
  // Report model texts are CP1250 byte strings, while the canvas records QStrings, so expected
  // texts go through this before being compared.
  return FromCp1250(cp1250);
}

// One fixed set of fields shared by the tests. The comma expression runs InitFrameworkTables once
// per process through the static initializer. The scores 52.125 and 52.375 exercise half-to-even
// rounding, and 50.0 a score with no decimals. Spread 48.5 and range 61.5 print as "48" and "62".
// Consistency words alternate by scale index: "vysoká" at even indices, "střední" at odd ones.
TPrintFields Fields() {
  static const bool tables = (InitFrameworkTables(), true);
  (void)tables;
  TPrintFields f;
  const double scores[ScaleCount] = {52.125, 52.375, 50.0, 7.25, 91, 30};
  std::copy(std::begin(scores), std::end(scores), f.Scores);
  for (int s = 0; s < ScaleCount; ++s) f.ConsistencyTexts[s] = Cp(s % 2 ? "střední" : "vysoká");
  f.CodeText = "RIA/RIS";
  f.PersonLines[0] = Cp("Dvořáková Jana, žena, 15 let");
  f.PersonLines[1] = Cp("Dosažené vzdělání: základní škola");
  f.PersonLines[2] = Cp("Předpokládané vzdělání: střední škola");
  f.ProfessionLines = {Cp("Elektrikář"), Cp("Truhlář*")};
  f.OtherProfessionLines = {Cp("Řidič")};
  f.OtherProfessionLevels = {Cp("ZŠ,SŠ")};
  f.ScaleSpread = 48.5;
  f.ScaleRange = 61.5;
  return f;
}

// Everything a Draw call leaves behind: the recording canvas, owned through the unique_ptr, and
// the page count DrawReport returned.
struct TDrawn {
  std::unique_ptr<TRecordingCanvas> Canvas = std::make_unique<TRecordingCanvas>(PW, PH, 600);
  int Pages = 0;
  // Keeps draw order, so front() of a page is its first drawn text, the caption.
  std::vector<TCanvasText> On(int page) const {
    std::vector<TCanvasText> texts;
    for (const TCanvasText& t : Canvas->Texts())
      if (t.Page == page) texts.push_back(t);
    return texts;
  }
  // Gives the first recorded text equal to the string. A missing text adds a non-fatal failure and
  // returns an empty TCanvasText, so the test goes on.
  TCanvasText Find(const QString& text) const {
    for (const TCanvasText& t : Canvas->Texts())
      if (t.Text == text) return t;
    ADD_FAILURE() << "not drawn: " << text.toStdString();
    return {};
  }
  // The first five characters ("Kód R") of the code explanations in this font height.
  QStringList Explained(int page, int height) const {
    QStringList found;
    for (const TCanvasText& t : On(page))
      if (t.Font.Height == height && t.Text.startsWith(QStringLiteral("Kód "))) found << t.Text.left(5);
    return found;
  }
};

// Draws onto a fresh canvas with a blank 2481 x 415 header picture. The new-page callback advances
// the canvas page, so the returned count must equal the last page index plus one.
TDrawn Draw(const TPrintFields& f, bool simplified = false) {
  TDrawn d;
  TRecordingCanvas& canvas = *d.Canvas;
  d.Pages = DrawReport(
      canvas, PW, PH, [&] { canvas.NewPage(); }, f, QImage(2481, 415, QImage::Format_RGB32), simplified);
  EXPECT_EQ(d.Pages, canvas.Page() + 1);
  return d;
}

// Line advance of a text: 1.2 times its height, rounded to nearest. Height 100 gives 120; height
// 87 gives 104.4, rounded to 104.
int Step(const TCanvasText& t) {
  return static_cast<int>(std::lrint(1.2 * t.Height));
}

}  // namespace

// Both 52.125 and 52.375 are exact in binary, so the ties go to the even digit: 52,12 and 52,38.
// Trailing zeros are dropped, so 50.0 prints as "50" and 12.5 as "12,5".
TEST(ReportPrint, ScoresPrintWithACommaRoundedHalfToEven) {
  EXPECT_EQ(FormatReportScore(52.125), QStringLiteral("52,12"));
  EXPECT_EQ(FormatReportScore(52.375), QStringLiteral("52,38"));
  EXPECT_EQ(FormatReportScore(50.0), QStringLiteral("50"));
  EXPECT_EQ(FormatReportScore(7.25), QStringLiteral("7,25"));
  EXPECT_EQ(FormatReportScore(48.37), QStringLiteral("48,37"));
  EXPECT_EQ(FormatReportScore(12.5), QStringLiteral("12,5"));
}

TEST(ReportPrint, FullReportOnA4At600Dpi) {
  const TDrawn d = Draw(Fields());
  EXPECT_EQ(d.Pages, 3);
  const TReportSection sections[] = {rsResults, rsExplanation, rsProfessions};
  int rules[3] = {};
  // Counts horizontal rules 20 wide that span from x 322 to x 4712, per page.
  for (const TCanvasLine& l : d.Canvas->Lines())
    if (l.From.x() == 322 && l.To == QPoint(4712, l.From.y()) && l.Pen.Width == 20) ++rules[l.Page];
  for (int page = 0; page < 3; ++page) {
    // Each page starts with the header picture stretched over the full width, 830 high.
    EXPECT_EQ(d.Canvas->Pictures()[page].Rect, QRect(0, 0, PW, 830));
    // The caption is right-aligned to end at x 4687, on the same baseline on every page.
    const TCanvasText caption = d.On(page).front();
    EXPECT_EQ(caption.Text, Q(PageCaption(page + 1, 3, sections[page])));
    EXPECT_EQ(caption.At.x() + caption.Width, 4687);
    EXPECT_EQ(caption.At.y(), 589);
    EXPECT_EQ(caption.Font.Height, 116);
    EXPECT_EQ(rules[page], page == 1 ? 3 : 2);  // two in each head, one under page 2's code scales
  }

  EXPECT_EQ(d.Find(QStringLiteral("Dvořáková Jana, žena, 15 let")).At.x(), 322);
  const TReportTexts& t = ReportTexts();
  EXPECT_EQ(d.Find(Q(CodeLine("RIA/RIS"))).Font.Height, 233);
  const TCanvasText heading = d.Find(Q(t.ScaleHeading));
  EXPECT_EQ(heading.Font.Height, 140);
  // The score and consistency columns start at x 3075 and x 3968, on the heading's line.
  EXPECT_EQ(d.Find(Q(t.Kinds[skPercentile].Name)).At, QPoint(3075, heading.At.y()));
  EXPECT_EQ(d.Find(Q(t.ConsistencyHeading)).At, QPoint(3968, heading.At.y()));
  const TCanvasText rowR = d.Find(Q(t.ScaleLabels[scR]));
  EXPECT_EQ(rowR.Font.Style, fsNone);
  // The first scale row lies 1.5 heading heights below the heading. Each further row lies one Step
  // lower, as the 52,38 row shows.
  EXPECT_EQ(rowR.At.y(), heading.At.y() + static_cast<int>(std::lrint(1.5 * heading.Height)));
  EXPECT_EQ(d.Find(QStringLiteral("52,12")).At, QPoint(3075, rowR.At.y()));
  EXPECT_EQ(d.Find(QStringLiteral("52,38")).At.y(), rowR.At.y() + Step(rowR));
  EXPECT_EQ(d.Find(QStringLiteral("48")).At.x(), 3075);  // spread and range, halves to even
  EXPECT_EQ(d.Find(QStringLiteral("62")).At.x(), 3075);

  // The code's scales R, I, A, S in the larger font, then E and C below the rule, within the wrap width.
  EXPECT_EQ(d.Explained(1, 100), QStringList({"Kód R", "Kód I", "Kód A", "Kód S"}));
  EXPECT_EQ(d.Explained(1, 87), QStringList({"Kód E", "Kód C"}));
  // Texts at the left margin of page 2 stay within the wrap width of 4266.
  for (const TCanvasText& t : d.On(1)) EXPECT_TRUE(t.At.x() != 322 || t.Width <= 4266) << t.Text.toStdString();

  EXPECT_EQ(d.Find(QStringLiteral("Truhlář*")).Font.Height, 100);
  EXPECT_EQ(d.Find(Q(t.OtherProfessionsHeading)).Font.Height, 116);
  const TCanvasText other = d.Find(QStringLiteral("Řidič"));
  EXPECT_EQ(other.Font.Height, 87);
  EXPECT_EQ(d.Find(QStringLiteral("ZŠ,SŠ")).At, QPoint(3323, other.At.y()));

  // A code line too wide for 0.7 of the page takes the first height, down in steps of 2, at which it fits.
  TPrintFields wide = Fields();
  wide.CodeText = "RIA/RIS/IRA/SRI/ISR/ASR/RSA/SAR";
  const TCanvasText code = Draw(wide).Find(Q(CodeLine(wide.CodeText)));
  EXPECT_EQ((233 - code.Font.Height) % 2, 0);
  EXPECT_LE(code.Width, 3472);
  // One step larger must no longer fit, so the chosen height is the largest that does.
  TRecordingCanvas probe(PW, PH, 600);
  probe.SetFontStyle(fsBold);
  probe.SetFontHeight(code.Font.Height + 2);
  EXPECT_GT(probe.TextWidth(code.Text), 3472);
}

TEST(ReportPrint, ChartOnPageOne) {
  TPrintFields f = Fields();
  TDrawn d = Draw(f);
  // The chart area is cleared by a single fill across the full width, 2465 high.
  ASSERT_EQ(d.Canvas->Fills().size(), 1u);
  const QRect cleared = d.Canvas->Fills()[0].Rect;
  EXPECT_EQ(cleared, QRect(0, cleared.top(), PW, 2465));
  const TCanvasText range = d.Find(QStringLiteral("62"));
  // The chart starts 351 below the line after the range row. Its centre lies at the page's middle
  // x and 1364 below the fill's top.
  EXPECT_EQ(cleared.top(), range.At.y() + Step(range) + 351);
  const int cx = 2480, cy = cleared.top() + 1364;

  std::vector<TCanvasLine> thin;
  int band = 0;
  for (const TCanvasLine& l : d.Canvas->Lines()) {
    if (l.Pen.Width == 1) thin.push_back(l);
    band += l.Pen.Color == QColor(192, 192, 192) && l.Pen.Width == 20;
  }
  // The S-R diagonal at radius 1091 (545.5 to even 546, 944.806 to 945), then ten rings: top 130 cut to 100.
  ASSERT_EQ(thin.size(), 3u + 10 * 6);
  EXPECT_EQ(thin[0].From, QPoint(cx + 546, cy + 945));
  EXPECT_EQ(thin[0].To, QPoint(cx - 546, cy - 945));
  EXPECT_EQ(band, 12);
  int labels = 0, letters = 0;
  for (const TCanvasText& t : d.On(0)) {
    // Ten ring labels in height 65 and six bold scale letters in height 145.
    labels += t.Font.Height == 65;
    letters += t.Font.Height == 145 && t.Font.Style == fsBold;
  }
  EXPECT_EQ(labels, 10);
  EXPECT_EQ(letters, 6);

  // With the hexagon off, the six letters stand in a column 1091 left of the centre. Their y
  // offsets are symmetric around the centre, about 364 apart.
  f.ShowHexagon = false;
  d = Draw(f);
  const int offsets[ScaleCount] = {909, 546, 182, -182, -546, -909};
  QList<QPoint> at;
  int ticks = 0;
  for (const TCanvasText& t : d.On(0)) {
    if (t.Font.Height == 87 && t.Font.Color == Qt::black && t.Text.size() == 1) at << t.At;
    ticks += t.Font.Color == QColor(119, 119, 119);
  }
  ASSERT_EQ(at.size(), ScaleCount);
  for (int s = 0; s < ScaleCount; ++s) EXPECT_EQ(at[s], QPoint(cx - 1091, cy - offsets[s]));
  EXPECT_EQ(ticks, 11);  // 0 .. 100
}

TEST(ReportPrint, PageCountsAndTheSimplifiedReport) {
  TPrintFields f = Fields();
  f.NoteLines = {""};  // an empty note line makes the notes page, with nothing on it but its head
  TDrawn d = Draw(f);
  EXPECT_EQ(d.Pages, 4);
  EXPECT_EQ(d.On(0).front().Text, Q(PageCaption(1, 4, rsResults)));
  // The notes page holds only two texts, the caption first.
  ASSERT_EQ(d.On(3).size(), 2u);
  EXPECT_EQ(d.On(3)[0].Text, Q(PageCaption(4, 4, rsNotes)));

  f.NoteLines.clear();
  // The simplified report fits on one page. It has no chart, the scores form one line at height
  // 77, every text is bold, and neither page captions nor the other professions appear.
  d = Draw(f, true);
  EXPECT_EQ(d.Pages, 1);
  EXPECT_TRUE(d.Canvas->Fills().empty());  // no chart
  const TReportTexts& t = ReportTexts();
  EXPECT_EQ(d.Find(Q(t.Kinds[skPercentile].Name) + QStringLiteral(": R=52,12, I=52,38, A=50, S=7,25, E=91, C=30"))
                .Font.Height,
            77);
  EXPECT_EQ(d.Explained(0, 77), QStringList({"Kód R", "Kód I", "Kód A", "Kód S"}));
  for (const TCanvasText& text : d.Canvas->Texts()) {
    EXPECT_EQ(text.Font.Style, fsBold);
    EXPECT_FALSE(text.Text.startsWith(Q(t.PageCaption)) || text.Text == QStringLiteral("Řidič"));
  }
  // One note adds its heading at height 140 and the note text at height 100.
  f.NoteLines = {Cp("Zájem o techniku.")};
  d = Draw(f, true);
  EXPECT_EQ(d.Find(Q(t.Sections[rsNotes].SimplifiedHeading)).Font.Height, 140);
  EXPECT_EQ(d.Find(QStringLiteral("Zájem o techniku.")).Font.Height, 100);
}

TEST(ReportPrint, NoTextIsLost) {
  TPrintFields f = Fields();
  // Sixty other professions and notes made of a 300-letter word, a 400-fold paragraph, an empty
  // line and a closing line. Together they force page breaks in both the professions list and the
  // notes.
  f.OtherProfessionLines.assign(60, "Profese");
  f.OtherProfessionLevels.assign(60, "SS");
  std::string paragraph;
  for (int k = 0; k < 400; ++k) paragraph += Cp("slovo žluťoučké ");
  f.NoteLines = {std::string(300, 'W') + " konec", paragraph, "", Cp("Poslední řádek.")};
  const TDrawn d = Draw(f);

  // The other professions stop at the first entry after which 0.9 of the page is reached; the
  // closing notes follow on that page and go on over the next one.
  std::vector<TCanvasText> listed, closing;
  QString notes;
  for (const TCanvasText& t : d.Canvas->Texts()) {
    // No text may reach below the page bottom.
    EXPECT_LE(t.At.y() + t.Height, PH) << t.Text.toStdString();
    if (t.At.x() != 322 || t.Font.Height == 116) continue;  // not a caption or person line
    EXPECT_LE(t.Width, 4266) << t.Text.toStdString();
    if (t.Text == QStringLiteral("Profese")) listed.push_back(t);
    if (t.Font.Height == 87 && t.Page >= 2 && t.Text != QStringLiteral("Profese")) closing.push_back(t);
    if (t.Font.Height == 100 && t.Page >= 3) notes += t.Text;
  }
  ASSERT_GT(listed.size(), 2u);
  ASSERT_LT(listed.size(), 60u);
  const TCanvasText last = listed.back();
  // 0.9 of the page is 6314.4. The last entry starts above it, and its line advance reaches it.
  EXPECT_LT(last.At.y(), 0.9 * PH);
  EXPECT_GE(last.At.y() + Step(last), 0.9 * PH);
  ASSERT_GE(closing.size(), 3u);
  EXPECT_EQ(closing.front().Page, 2);
  // The closing notes start 456 below the end of the last listed entry.
  EXPECT_EQ(closing.front().At.y(), last.At.y() + Step(last) + 456);
  EXPECT_TRUE(Q(ReportTexts().ClosingNotes[1]).endsWith(closing.back().Text)) << closing.back().Text.toStdString();
  // The page where the closing notes end repeats the professions caption with the final page
  // count.
  EXPECT_EQ(d.On(closing.back().Page).front().Text, Q(PageCaption(closing.back().Page + 1, d.Pages, rsProfessions)));

  // Every note, the overlong word broken inside, on pages that repeat the head and are counted.
  QString expected = QString(300, QLatin1Char('W')) + QStringLiteral("konec");
  for (int k = 0; k < 400; ++k) expected += QStringLiteral("slovožluťoučké");
  EXPECT_EQ(notes.remove(QLatin1Char(' ')), expected + QStringLiteral("Poslednířádek."));
  ASSERT_GE(d.Pages, 6);
  // The last page is a notes page. It repeats the caption, then the person line.
  EXPECT_EQ(d.On(d.Pages - 1)[0].Text, Q(PageCaption(d.Pages, d.Pages, rsNotes)));
  EXPECT_EQ(d.On(d.Pages - 1)[1].Text, QStringLiteral("Dvořáková Jana, žena, 15 let"));
}

TEST(ReportPrint, HeadingsGoWithTheirFirstLineAndLongNamesWrap) {
  // Six explained letters and 8 to 12 professions bring the notes' heading to the foot of page 1 or past it.
  TPrintFields f = Fields();
  f.CodeText = "RIA/SEC";
  f.NoteLines = {"", Cp("Zájem o techniku."), Cp("Konzultace v červnu.")};
  // For each count from 8 to 12, the simplified report must keep two pages.
  for (int professions = 8; professions <= 12; ++professions) {
    f.ProfessionLines.assign(professions, Cp("Sociální pracovník**"));
    const TDrawn d = Draw(f, true);
    EXPECT_EQ(d.Pages, 2);
    for (const TCanvasText& t : d.Canvas->Texts()) EXPECT_LE(t.At.y() + t.Height, PH) << t.Text.toStdString();
    // The notes' first line is empty, so the heading must stand on the same page as the first note
    // with text.
    EXPECT_EQ(d.Find(Q(ReportTexts().Sections[rsNotes].SimplifiedHeading)).Page,
              d.Find(QStringLiteral("Zájem o techniku.")).Page)
        << professions;
    EXPECT_EQ(d.On(1).front().Text, QStringLiteral("Dvořáková Jana, žena, 15 let"));  // the short head
    for (const TCanvasLine& l : d.Canvas->Lines()) {  // within the page, and never below the page's last text
      EXPECT_LE(l.From.y() + l.Pen.Width / 2, PH);
      EXPECT_TRUE(std::any_of(d.Canvas->Texts().begin(), d.Canvas->Texts().end(), [&](const TCanvasText& t) {
        return t.Page == l.Page && t.At.y() > l.From.y();
      })) << professions;
    }
  }

  // A name of 100 characters: the person line wraps at blanks on page 1 and in the later heads.
  const QString person = QStringLiteral("Žofie Kateřina ").repeated(7).left(99) + QStringLiteral("X, žena, 17 let");
  f.PersonLines[0] = Cp(person.toUtf8().constData());
  const TDrawn d = Draw(f);
  for (int page = 0; page < d.Pages; ++page) {
    QStringList parts;
    for (const TCanvasText& t : d.On(page)) {
      // Only the person line's parts: height 116, at the left margin, and contained in the name.
      if (t.Font.Height != 116 || t.At.x() != 322 || !person.contains(t.Text)) continue;
      EXPECT_LE(t.Width, 4266);
      parts << t.Text;
    }
    // Exactly two parts per page, and joined with one blank they give the whole line back. The
    // line therefore breaks at one blank, and that blank is not drawn.
    ASSERT_EQ(parts.size(), 2) << page;
    EXPECT_EQ(parts.join(QLatin1Char(' ')), person);
  }
}

namespace {

// Whether the texts stand on the page in this order.
::testing::AssertionResult InOrder(const QString& page, const QStringList& texts) {
  // Each search starts after the end of the previous match. Repeated texts must therefore occur
  // once per entry, in order. On failure the first text not found is named along with the whole
  // page.
  qsizetype from = 0;
  for (const QString& text : texts) {
    from = page.indexOf(text, from);
    if (from < 0)
      return ::testing::AssertionFailure() << text.toStdString() << " not in order in: " << page.toStdString();
    from += text.size();
  }
  return ::testing::AssertionSuccess();
}

class ReportPdf : public GuiFolderTest {
 protected:
  void SetUp() override {
    // Stops SetUp when the base's folder setup failed. The form is created once and reused by
    // later tests.
    ASSERT_NO_FATAL_FAILURE(GuiFolderTest::SetUp());
    if (!PrintForm) CreateForm(PrintForm);
  }
};

}  // namespace

TEST_F(ReportPdf, PagesReadBackWithTheirTextsInOrder) {
  TPrintFields f = Fields();
  // Czech letters in the notes must survive the round trip through the PDF text.
  f.NoteLines = {Cp("Příliš žluťoučký kůň úpěl ďábelské ódy."), Cp("ĚŠČŘŽÝÁÍÉŮÚŤĎŇ")};
  // Writes report-full.pdf and report-simple.pdf into the test folder.
  WriteReportPdfs(f, PrintForm->topheader->Picture(), dir_.path());
  const QStringList full = PdfPages(dir_.filePath(QStringLiteral("report-full.pdf")));
  ASSERT_EQ(full.size(), 4);
  const TReportTexts& t = ReportTexts();
  const QString kind = Q(t.Kinds[skPercentile].Name);
  // Extracted text joins the heading row's cells with single spaces.
  EXPECT_TRUE(InOrder(full[0], {Q(PageCaption(1, 4, rsResults)), "Dvořáková Jana, žena, 15 let",
                                "Předpokládané vzdělání: střední škola", Q(CodeLine("RIA/RIS")),
                                Q(t.ScaleHeading) + ' ' + kind + ' ' + Q(t.ConsistencyHeading),
                                Q(t.ScaleLabels[scR]) + " 52,12 vysoká", Q(t.RangeLabel) + " 62"}));
  EXPECT_TRUE(InOrder(full[1], {Q(PageCaption(2, 4, rsExplanation)), "Dvořáková Jana", "Kód R (Realistic)",
                                "Kód S (Social)", "Kód E (Enterprising)", "Kód C (Conventional)"}));
  EXPECT_TRUE(InOrder(
      full[2], {Q(PageCaption(3, 4, rsProfessions)), Q(t.Sections[rsProfessions].Heading), "Elektrikář", "Truhlář*",
                Q(t.OtherProfessionsHeading), "Řidič ZŠ,SŠ", Q(t.ClosingNotes[0]), Q(t.ClosingNotes[1])}));
  EXPECT_TRUE(
      InOrder(full[3], {Q(PageCaption(4, 4, rsNotes)), "Příliš žluťoučký kůň úpěl ďábelské ódy.", "ĚŠČŘŽÝÁÍÉŮÚŤĎŇ"}));
  const QStringList simple = PdfPages(dir_.filePath(QStringLiteral("report-simple.pdf")));
  ASSERT_EQ(simple.size(), 1);
  EXPECT_TRUE(InOrder(simple[0], {"Dvořáková Jana", Q(CodeLine("RIA/RIS")), kind + ": R=52,12, I=52,38, A=50, S=7,25",
                                  "Kód S (Social)", Q(t.Sections[rsProfessions].SimplifiedHeading), "Truhlář*",
                                  Q(t.Sections[rsNotes].SimplifiedHeading), "ĚŠČŘŽÝÁÍÉŮÚŤĎŇ"}));
}

TEST_F(ReportPdf, PrintButtonOnThePdfEntryAsksForTheFile) {
  // Copies the sample fields into the form's TPrintFields part.
  static_cast<TPrintFields&>(*PrintForm) = Fields();
  PrintForm->CheckBox1->setChecked(false);
  // Picks the last entry of the printer list, the PDF entry this test exercises.
  Printer().SetPrinterIndex(static_cast<int>(Printer().Printers().size()) - 1);
  const auto print = [](QWidget* w) { Click(w, QStringLiteral("PrintButton")); };
  // Builds a step for the save dialog. It checks the PDF filter and the suggested report.pdf, then
  // rejects the dialog on an empty name. Otherwise it types the name into the dialog's
  // fileNameEdit and accepts.
  const auto saveAs = [](const QString& name) {
    return [name](QWidget* w) {
      auto* dialog = qobject_cast<QFileDialog*>(w);
      ASSERT_NE(dialog, nullptr) << w->metaObject()->className();
      EXPECT_EQ(dialog->nameFilters(), QStringList{QStringLiteral("Dokument PDF (*.pdf)")});
      EXPECT_TRUE(dialog->selectedFiles().value(0).endsWith(QStringLiteral("/report.pdf")));
      if (name.isEmpty()) return dialog->reject();
      dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->setText(name);
      static_cast<QDialog*>(dialog)->accept();
    };
  };

  // A file that cannot be written: the job is dropped and the error names the file and the cause.
  try {
    // The folder "chybí" does not exist, so the job has to raise EPrinterError. The message must
    // contain the path and "neexistuje".
    PrintReportJob(*PrintForm, QImage(), false, dir_.filePath(QStringLiteral("chybí/zprava.pdf")));
    ADD_FAILURE() << "no error";
  } catch (const EPrinterError& error) {
    const QString text = QString::fromUtf8(error.what());
    EXPECT_TRUE(text.contains(QStringLiteral("chybí/zprava.pdf")) && text.contains(QStringLiteral("neexistuje")))
        << error.what();
  }
  // The failed job leaves the printer not printing.
  EXPECT_FALSE(Printer().Printing());

  TModalAnswers cancelled({print, saveAs({})});
  PrintForm->ShowModal();
  EXPECT_TRUE(cancelled.Done());
  // A cancelled save writes no file.
  EXPECT_EQ(QDir(dir_.path()).entryList(QDir::Files), QStringList());

  TModalAnswers saved({print, saveAs(dir_.filePath(QStringLiteral("zprava")))});
  PrintForm->ShowModal();
  EXPECT_TRUE(saved.Done());
  EXPECT_FALSE(PrintForm->isVisible());
  // The name was given without an extension and gets ".pdf". The sample has no notes, so the file
  // has three pages.
  EXPECT_EQ(PdfPages(dir_.filePath(QStringLiteral("zprava.pdf"))).size(), 3);
  EXPECT_EQ(QDir(dir_.path()).entryList(QDir::Files), QStringList{QStringLiteral("zprava.pdf")});
}
