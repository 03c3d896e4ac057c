#include "report_print.h"

#include <QDir>
#include <QStringList>
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "chart.h"
#include "filedialog.h"
#include "printer.h"
#include "report_chart.h"
#include "report_model.h"
#include "textcodec.h"

namespace {

// The banner's own size sets the height it takes on the page.
constexpr int BannerWidth = 2481, BannerHeight = 415;
constexpr int RulePen = 20;
const QColor Black(0, 0, 0);
const QColor White(255, 255, 255);

// The text without the blanks and control characters at its ends.
QString Trim(const QString& text) {
  qsizetype first = 0, last = text.size();
  while (first < last && text[first].unicode() <= 32) ++first;
  while (last > first && text[last - 1].unicode() <= 32) --last;
  return text.mid(first, last - first);
}

// One drawing of the report, section by section in the model's order. The
// full report starts each section after the first on a page of its own; its
// captions need the page count before page 1 is drawn, so it is laid out
// twice: first measuring only (no output, no page change), which counts the
// pages, then drawing. The simplified report runs its sections on from one
// page and has no captions.
class TReportLayout {
 public:
  TReportLayout(TCanvas& canvas, int pageWidth, int pageHeight, const std::function<void()>& newPage,
                const TPrintFields& fields, const QImage& banner, int pageCount, bool simplified)
      : canvas_(canvas),
        pw_(pageWidth),
        ph_(pageHeight),
        newPage_(newPage),
        fields_(fields),
        banner_(banner),
        pageCount_(pageCount),
        measuring_(pageCount == 0),
        simplified_(simplified),
        left_(RoundHalfEven(0.065L * pageWidth)),
        ruleEnd_(RoundHalfEven(0.95L * pageWidth)),
        captionEnd_(RoundHalfEven(0.945L * pageWidth)),
        scoreColumn_(RoundHalfEven(0.62L * pageWidth)),
        consistencyColumn_(RoundHalfEven(0.8L * pageWidth)),
        levelsColumn_(RoundHalfEven(0.67L * pageWidth)),
        wrapWidth_(RoundHalfEven(0.86L * pageWidth)),
        codeLimit_(RoundHalfEven(0.7L * pageWidth)) {
    const int w = banner.isNull() ? BannerWidth : banner.width();
    const int h = banner.isNull() ? BannerHeight : banner.height();
    bannerHeight_ = RoundHalfEven(static_cast<long double>(pageWidth) / w * h);
    textTop_ = RoundHalfEven(static_cast<long double>(pageWidth) / w * h * 0.71L);
  }

  // Draws the report; returns the number of pages drawn.
  int Draw();

  // The sections, as WriteReportSections calls them. In the full report
  // each after the first starts a page of its own.
  void Results();
  void Explanation();
  void Professions();
  void Notes();

 private:
  int Lines(long double n) { return RoundHalfEven(n * canvas_.TextHeight(QStringLiteral("A"))); }
  void SetHeight(int pixels) {
    height_ = pixels;
    canvas_.SetFontHeight(pixels);
  }
  int LineHeight() { return canvas_.TextHeight(QStringLiteral("A")); }
  void Text(int x, const QString& text) {
    if (trial_) lowest_ = std::max(lowest_, y_ + LineHeight());
    if (!measuring_ && !trial_) canvas_.TextOut(x, y_, text);
  }
  void Rule();
  void PersonLine(const std::string& line);
  void Start();
  void PageTop(TReportSection section);
  void PageHead(TReportSection section);
  void NextPage(TReportSection section);
  bool EnsureRoom(int height);
  void KeepWithNext(const std::function<void()>& lead, const std::function<void()>& heading, int nextHeight);
  void SimplifiedHeading(const QString& text, long double before, bool lineFollows);
  void ListLine(const QString& text);
  QStringList WrappedLines(const QString& paragraph);
  void PrintWrappedText(const QString& text);
  void PrintWrappedText(const std::string& cp1250) { PrintWrappedText(FromCp1250(cp1250)); }
  void ExplainCode(bool (&marked)[ScaleCount]);
  void ExplainScale(int s);
  void NoteLines();
  void ScoreLine();

  TCanvas& canvas_;
  const int pw_, ph_;
  const std::function<void()>& newPage_;
  const TPrintFields& fields_;
  const QImage& banner_;
  const int pageCount_;
  const bool measuring_;
  const bool simplified_;
  const int left_, ruleEnd_, captionEnd_, scoreColumn_, consistencyColumn_, levelsColumn_, wrapWidth_, codeLimit_;
  int bannerHeight_, textTop_;

  int y_ = 0;
  int height_ = 0;   // the font height in effect
  int page_ = 1;     // the page being drawn
  int headEnd_ = 0;  // where the current page's head ended
  TReportSection section_ = rsResults;
  bool trial_ = false;  // a heading laid out only to see where it ends
  int lowest_ = 0;      // meanwhile: the lowest edge it draws
};

// A rule that would reach below the page's bottom edge is left out: rules
// that lead into text move to the next page with it (KeepWithNext).
void TReportLayout::Rule() {
  if (trial_) lowest_ = std::max(lowest_, y_ + RulePen / 2);
  if (measuring_ || trial_ || y_ + RulePen / 2 > ph_) return;
  canvas_.MoveTo(left_, y_);
  canvas_.LineTo(ruleEnd_, y_);
}

// The top of every page: the banner across the page, and at the text's start
// in it the caption "stránka N/M" with the section's title (the full report only).
void TReportLayout::PageTop(TReportSection section) {
  section_ = section;
  if (!measuring_ && !banner_.isNull()) canvas_.StretchDraw(QRect(0, 0, pw_, bannerHeight_), banner_);
  y_ = textTop_;
  SetHeight(ph_ / 60);
  if (simplified_ || measuring_) return;
  const QString caption = FromCp1250(PageCaption(page_, pageCount_, section));
  canvas_.TextOut(captionEnd_ - canvas_.TextWidth(caption), y_, caption);
}

// The head of every page after the first: banner, caption, the respondent's name between two rules.
void TReportLayout::PageHead(TReportSection section) {
  PageTop(section);
  y_ += Lines(1.5L);
  Rule();
  y_ += Lines(0.5L);
  PersonLine(fields_.PersonLines[0]);
  Rule();
  y_ += Lines(2.5L);
  headEnd_ = y_;
}

// A line about the respondent, and 1.5 lines below it. One wider than the
// wrap width (a long name) is wrapped at blanks like a paragraph, its lines
// 1.2 lines apart.
void TReportLayout::PersonLine(const std::string& line) {
  const QString text = FromCp1250(line);
  const QStringList lines = canvas_.TextWidth(text) <= wrapWidth_ ? QStringList{text} : WrappedLines(text);
  for (qsizetype k = 0; k < lines.size(); ++k) {
    if (k > 0) y_ += Lines(1.2L);
    Text(left_, lines[k]);
  }
  y_ += Lines(1.5L);
}

void TReportLayout::NextPage(TReportSection section) {
  if (!measuring_) newPage_();
  ++page_;
  PageHead(section);
}

// What reaches `height` pixels below the cursor and would run below the
// page's bottom edge goes to a following page with the same head, in the font
// it was to be printed in. A page that holds nothing but its head takes it
// wherever it ends. Returns whether a page was started.
bool TReportLayout::EnsureRoom(int height) {
  if (y_ + height <= ph_ || y_ <= headEnd_) return false;
  const int font = height_;
  NextPage(section_);
  SetHeight(font);
  return true;
}

// Draws `lead` (the space and any rule that set a section off from what
// precedes it) and `heading` (the section's heading and the space below it)
// on one page with the first line after them, printed in the font height
// `nextHeight` (0 when no line follows). They are first laid out without
// drawing; when that line, or with none the heading, would end below the
// bottom edge, the heading goes to the next page, where the page head's rule
// stands in for the lead.
void TReportLayout::KeepWithNext(const std::function<void()>& lead, const std::function<void()>& heading,
                                 int nextHeight) {
  const int top = y_, font = height_;
  trial_ = true;
  lowest_ = y_;
  lead();
  heading();
  trial_ = false;
  int end = lowest_;
  if (nextHeight > 0) {
    SetHeight(nextHeight);
    end = std::max(end, y_ + LineHeight());
  }
  y_ = top;
  SetHeight(font);
  if (!EnsureRoom(end - top)) lead();
  heading();
}

void TReportLayout::ListLine(const QString& text) {
  EnsureRoom(LineHeight());
  Text(left_, text);
  y_ += Lines(1.2L);
}

// Words are split at blanks only. A pending line collects words while it
// fits the wrap width; a word too wide for a line of its own is broken
// inside, at the last character that still fits.
QStringList TReportLayout::WrappedLines(const QString& paragraph) {
  const QString text = Trim(paragraph);
  QStringList lines;
  QString pending;
  const auto width = [&](const QString& s) { return canvas_.TextWidth(s); };
  qsizetype at = 0;
  while (at < text.size()) {
    qsizetype blank = text.indexOf(QLatin1Char(' '), at);
    if (blank < 0) blank = text.size();
    const QString word = text.mid(at, blank - at);
    at = blank;
    while (at < text.size() && text[at] == QLatin1Char(' ')) ++at;

    if (!pending.isEmpty() && width(pending) <= wrapWidth_ && width(pending + QLatin1Char(' ') + word) > wrapWidth_) {
      lines << pending;
      pending = word;
    } else {
      pending = Trim(pending + QLatin1Char(' ') + word);
    }
    while (width(pending) > wrapWidth_ && pending.size() > 1) {
      qsizetype fits = 1, over = pending.size();  // width(left(fits)) <= wrap < width(left(over))
      while (over - fits > 1) {
        const qsizetype mid = (fits + over) / 2;
        (width(pending.left(mid)) <= wrapWidth_ ? fits : over) = mid;
      }
      if (fits > 1 && pending[fits].isLowSurrogate()) --fits;
      lines << pending.left(fits);
      pending = pending.mid(fits);
    }
  }
  if (!pending.isEmpty()) lines << pending;
  return lines;
}

void TReportLayout::PrintWrappedText(const QString& paragraph) {
  for (const QString& line : WrappedLines(paragraph)) ListLine(line);
}

void TReportLayout::ExplainScale(int s) {
  for (const std::string& text : CodeTexts[s]) PrintWrappedText(text);
  y_ += Lines(1.2L);
}

// The scales of the code, each once, in the order of their first letter.
void TReportLayout::ExplainCode(bool (&marked)[ScaleCount]) {
  for (const int s : ScalesOfCodeText(fields_.CodeText)) {
    marked[s] = true;
    ExplainScale(s);
  }
}

void TReportLayout::NoteLines() {
  for (const std::string& line : fields_.NoteLines) PrintWrappedText(line);
}

// Page 1's head, the person, the code line, and the font of what follows.
void TReportLayout::Start() {
  canvas_.SetFontName(QStringLiteral("Arial"));
  canvas_.SetFontCharset(238);
  canvas_.SetFontColor(Black);
  canvas_.SetFontStyle(fsBold);
  canvas_.SetPenColor(Black);
  canvas_.SetPenWidth(RulePen);
  canvas_.SetBrushColor(White);
  PageTop(rsResults);
  y_ += Lines(1.5L);
  Rule();
  y_ += Lines(0.5L);
  for (const std::string& line : fields_.PersonLines) PersonLine(line);
  Rule();
  y_ += Lines(1.5L);
  headEnd_ = y_;

  const QString code = FromCp1250(CodeLine(fields_.CodeText));
  int height = ph_ / 30;
  SetHeight(height);
  while (canvas_.TextWidth(code) > codeLimit_ && height > 2) SetHeight(height -= 2);
  Text(left_, code);
  y_ += Lines(1.2L);

  canvas_.SetFontStyle(fsBold);
  SetHeight(ph_ / 50);
}

int TReportLayout::Draw() {
  WriteReportSections(fields_, *this);
  return page_;
}

// Page 1: its head, then the score table with its two summary rows and the
// chart; in the simplified report the scores in one line.
void TReportLayout::Results() {
  Start();
  if (simplified_) return ScoreLine();
  const TReportTexts& t = ReportTexts();
  Text(left_, FromCp1250(t.ScaleHeading));
  Text(scoreColumn_, FromCp1250(t.Kinds[ReportedScoreKind(fields_.ScoreKind)].Name));
  Text(consistencyColumn_, FromCp1250(t.ConsistencyHeading));
  y_ += Lines(1.5L);
  canvas_.SetFontStyle(fsNone);
  for (int s = 0; s < ScaleCount; ++s) {
    Text(left_, FromCp1250(t.ScaleLabels[s]));
    Text(scoreColumn_, FormatReportScore(fields_.Scores[s]));
    Text(consistencyColumn_, FromCp1250(fields_.ConsistencyTexts[s]));
    y_ += Lines(s < ScaleCount - 1 ? 1.2L : 2.0L);
  }
  Text(left_, FromCp1250(t.SpreadLabel));
  Text(scoreColumn_, QString::number(RoundHalfEven(fields_.ScaleSpread)));
  y_ += Lines(1.2L);
  Text(left_, FromCp1250(t.RangeLabel));
  Text(scoreColumn_, QString::number(RoundHalfEven(fields_.ScaleRange)));
  y_ += Lines(1.2L);
  y_ += RoundHalfEven(0.05L * ph_);
  if (!measuring_) DrawReportChart(canvas_, y_, pw_, ph_, fields_);
  // The chart leaves bold letters and the 20-pixel pen, which the rest of the report keeps.
  canvas_.SetFontStyle(fsBold);
  canvas_.SetPenWidth(RulePen);
  canvas_.SetFontColor(Black);
  canvas_.SetPenColor(Black);
}

// The code's scales in the larger font, then below a rule the other scales in the smaller one.
// The simplified report explains the code's scales only, in the font of its score line.
void TReportLayout::Explanation() {
  bool marked[ScaleCount] = {};
  if (simplified_) return ExplainCode(marked);
  NextPage(rsExplanation);
  SetHeight(ph_ / 70);
  ExplainCode(marked);
  // The rule goes with the first of the other scales; with none it ends the page's text.
  const auto rule = [&] {
    Rule();
    y_ += Lines(1.5L);
  };
  if (std::find(std::begin(marked), std::end(marked), false) != std::end(marked))
    KeepWithNext(
        rule, [] {}, ph_ / 80);
  else
    rule();
  SetHeight(ph_ / 80);
  for (int s = 0; s < ScaleCount; ++s)
    if (!marked[s]) ExplainScale(s);
}

// The simplified report lists the professions of the respondent's level only.
void TReportLayout::Professions() {
  const TReportTexts& t = ReportTexts();
  if (simplified_) {
    SimplifiedHeading(FromCp1250(t.Sections[rsProfessions].SimplifiedHeading), 0.5L, !fields_.ProfessionLines.empty());
    for (const std::string& line : fields_.ProfessionLines) ListLine(FromCp1250(line));
    return;
  }
  NextPage(rsProfessions);
  SetHeight(ph_ / 50);
  Text(left_, FromCp1250(t.Sections[rsProfessions].Heading));
  y_ += Lines(1.5L);
  SetHeight(ph_ / 70);
  for (const std::string& line : fields_.ProfessionLines) ListLine(FromCp1250(line));
  const auto& others = fields_.OtherProfessionLines;
  KeepWithNext([&] { y_ += RoundHalfEven(0.04L * ph_); },
               [&] {
                 SetHeight(ph_ / 60);
                 Text(left_, FromCp1250(t.OtherProfessionsHeading));
                 y_ += Lines(1.5L);
               },
               others.empty() ? 0 : ph_ / 80);
  SetHeight(ph_ / 80);
  // This list ends deliberately once 0.9 of the page is filled.
  for (std::size_t i = 0; i < others.size(); ++i) {
    Text(left_, FromCp1250(others[i]));
    if (i < fields_.OtherProfessionLevels.size()) Text(levelsColumn_, FromCp1250(fields_.OtherProfessionLevels[i]));
    y_ += Lines(1.2L);
    if (y_ >= 0.9L * ph_) break;
  }
  y_ += RoundHalfEven(0.065L * ph_);
  for (const std::string& note : t.ClosingNotes) PrintWrappedText(note);
}

// A heading of the simplified report with the rule above it, `before` lines
// below what precedes it, kept with the first line after it when one
// follows; then the font of the lines under it.
void TReportLayout::SimplifiedHeading(const QString& text, long double before, bool lineFollows) {
  KeepWithNext(
      [&] {
        y_ += Lines(before);
        Rule();
        y_ += Lines(1.5L);
      },
      [&] {
        SetHeight(ph_ / 50);
        Text(left_, text);
        y_ += Lines(2);
      },
      lineFollows ? ph_ / 70 : 0);
  SetHeight(ph_ / 70);
}

void TReportLayout::ScoreLine() {
  SetHeight(ph_ / 90);
  QStringList scores;
  for (int s = 0; s < ScaleCount; ++s)
    scores << ScaleLetter(s) + QLatin1Char('=') + FormatReportScore(fields_.Scores[s]);
  PrintWrappedText(FromCp1250(ReportTexts().Kinds[ReportedScoreKind(fields_.ScoreKind)].Name) + QStringLiteral(": ") +
                   scores.join(QStringLiteral(", ")));
  y_ += Lines(1.2L);
}

void TReportLayout::Notes() {
  if (simplified_) {
    // An empty note line prints nothing, so the heading goes with the first line that prints.
    const bool printed = std::any_of(fields_.NoteLines.begin(), fields_.NoteLines.end(),
                                     [](const std::string& line) { return !Trim(FromCp1250(line)).isEmpty(); });
    SimplifiedHeading(FromCp1250(ReportTexts().Sections[rsNotes].SimplifiedHeading), 1.5L, printed);
  } else {
    NextPage(rsNotes);
    SetHeight(ph_ / 70);
  }
  NoteLines();
}

}  // namespace

QString FormatReportScore(double score) {
  const long double hundredths = static_cast<long double>(score) * 100;
  if (!(std::fabs(hundredths) < 1e15L)) return QString::number(score, 'g', 15);  // no score comes near
  const long long whole = std::llrint(hundredths);  // the default rounding mode: halves to even
  QString text = QString::number(std::llabs(whole) / 100);
  if (const long long cents = std::llabs(whole) % 100; cents != 0) {
    text += QLatin1Char(',') + QString::number(cents / 10);
    if (cents % 10 != 0) text += QString::number(cents % 10);
  }
  return whole < 0 ? QLatin1Char('-') + text : text;
}

int DrawReport(TCanvas& canvas, int pageWidth, int pageHeight, const std::function<void()>& newPage,
               const TPrintFields& fields, const QImage& banner, bool simplified) {
  if (simplified) return TReportLayout(canvas, pageWidth, pageHeight, newPage, fields, banner, 1, true).Draw();
  const int pages = TReportLayout(canvas, pageWidth, pageHeight, newPage, fields, banner, 0, false).Draw();
  return TReportLayout(canvas, pageWidth, pageHeight, newPage, fields, banner, pages, false).Draw();
}

void PrintReportJob(const TPrintFields& fields, const QImage& banner, bool simplified, const QString& pdfFileName) {
  TPrinter& printer = Printer();
  printer.BeginDoc(pdfFileName);
  const TPrintJobGuard guard(printer);
  DrawReport(
      printer.Canvas(), printer.PageWidth(), printer.PageHeight(), [&] { printer.NewPage(); }, fields, banner,
      simplified);
  printer.EndDoc();
}

bool PrintReport(const TPrintFields& fields, const QImage& banner, bool simplified, QWidget* parent) {
  QString pdfFileName;
  if (Printer().IsPdf()) {
    TFileDialog saveDialog(TFileDialog::Kind::Save, QStringLiteral("PdfSaveDialog"));
    saveDialog.DefaultExt = QStringLiteral("pdf");
    saveDialog.FileName = QStringLiteral("report.pdf");
    saveDialog.Filter = QStringLiteral("Dokument PDF|*.pdf");
    if (!saveDialog.Execute(parent)) return false;
    pdfFileName = saveDialog.FileName;
  }
  PrintReportJob(fields, banner, simplified, pdfFileName);
  return true;
}

void WriteReportPdfs(const TPrintFields& fields, const QImage& banner, const QString& folder) {
  TPrinter& printer = Printer();
  struct TKeepPrinter {
    TPrinter& printer;
    const int index = printer.PrinterIndex();
    ~TKeepPrinter() {
      try {
        printer.SetPrinterIndex(index);
      } catch (const EPrinterError&) {  // the printer has gone meanwhile: the default one stays
      }
    }
  } keep{printer};
  printer.SetPrinterIndex(static_cast<int>(printer.Printers().size()) - 1);
  const QDir dir(folder);
  PrintReportJob(fields, banner, false, dir.filePath(QStringLiteral("report-full.pdf")));
  PrintReportJob(fields, banner, true, dir.filePath(QStringLiteral("report-simple.pdf")));
}
