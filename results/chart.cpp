/*
 * Draws the score chart on a canvas, in one of two forms. The hexagon form has one vertex per
 * scale and a polygon through the scores; the profile form has one row per scale and a line
 * through the scores. Two summary lines go underneath. ChartAxis picks the value range from the
 * scores, ChartBands gives each score a band of fixed half-width for kinds up to skZScore, and
 * DrawScoreChart joins them on a white background. DrawScoreView converts the record's scores
 * twice: first to the reported kind, which fills the print fields, then to the shown kind, which
 * is drawn and written into the label captions.
 */
#include "chart.h"

#include <QLocale>
#include <algorithm>
#include <climits>
#include <cmath>

#include "report_model.h"
#include "textcodec.h"

namespace {

// ValueRadius maps the axis top onto this radius, so a score equal to the top lands on the outer
// hexagon.
constexpr int OuterRadius = 200;  // the screen chart's outer hexagon
const QColor White(255, 255, 255);
const QColor Black(0, 0, 0);
const QColor Red(255, 0, 0);
const QColor RingGrey(128, 128, 128);
const QColor GridGrey(170, 170, 170);
const QColor TickGrey(119, 119, 119);
const QColor BandGrey(102, 102, 102);

void Line(TCanvas& canvas, QPoint from, QPoint to) {
  canvas.MoveTo(from.x(), from.y());
  canvas.LineTo(to.x(), to.y());
}

void DrawHexagon(TCanvas& canvas, int cx, int cy, int top, const double (&scores)[ScaleCount], bool band,
                 const long double (&lo)[ScaleCount], const long double (&hi)[ScaleCount]) {
  canvas.SetPenWidth(1);
  canvas.SetPenColor(RingGrey);
  // Three diagonals join opposite vertices: 3 to 0, 4 to 1 and 5 to 2.
  for (int k = 0; k < 3; ++k)
    Line(canvas, HexagonPoint(cx, cy, k + 3, OuterRadius), HexagonPoint(cx, cy, k, OuterRadius));
  // There is one ring per 10 up to top. For top 70, rings are drawn at 10 through 70, and the last
  // one lies at the full radius.
  for (int k = 1; k <= top / 10; ++k) DrawHexagonRing(canvas, cx, cy, ValueRadius(10 * k, OuterRadius, top));

  canvas.SetFontColor(RingGrey);
  canvas.SetFontSize(6);
  canvas.SetFontStyle(fsNone);
  for (int k = 1; k <= top / 10; ++k) {
    const QString text = QString::number(10 * k);
    int dx, dy, unused;
    // The label's x is taken from vertex 1 at value 10k−5 and its y from the same vertex at 10k−1,
    // so the number sits just inside ring 10k. For top 70 and k 3, x uses radius 71.4 (dx 36) and
    // y uses radius 82.9 (dy −72).
    HexagonVertex(1, ValueRadius(10 * k - 5, OuterRadius, top), dx, unused);
    HexagonVertex(1, ValueRadius(10 * k - 1, OuterRadius, top), unused, dy);
    canvas.TextOut(cx + dx - canvas.TextWidth(text) / 2, cy + dy, text);
  }

  canvas.SetFontColor(Red);
  canvas.SetFontSize(9);
  canvas.SetFontStyle(fsBold);
  for (int s = 0; s < ScaleCount; ++s) {
    // Scale letters sit at radius 213.5, just outside the outer hexagon, centred on their vertex.
    const QPoint at = HexagonPoint(cx, cy, s, 213.5);
    canvas.TextOut(at.x() - canvas.TextWidth(ScaleLetter(s)) / 2, at.y() - canvas.TextHeight(ScaleLetter(s)) / 2,
                   ScaleLetter(s));
  }

  long double values[ScaleCount];
  // The scores are copied to long double because DrawValuePolygon takes long double arrays.
  std::copy(std::begin(scores), std::end(scores), values);
  canvas.SetPenWidth(2);
  canvas.SetPenColor(Black);
  DrawValuePolygon(canvas, cx, cy, values, OuterRadius, top);
  // Without bands only the score polygon is drawn; with them, the low and high ends get a polygon
  // each.
  if (!band) return;
  canvas.SetPenWidth(2);
  canvas.SetPenColor(BandGrey);
  DrawValuePolygon(canvas, cx, cy, lo, OuterRadius, top);
  DrawValuePolygon(canvas, cx, cy, hi, OuterRadius, top);
}

void DrawProfile(TCanvas& canvas, int cx, int cy, int bottom, int top, const double (&scores)[ScaleCount], bool band,
                 const long double (&lo)[ScaleCount], const long double (&hi)[ScaleCount]) {
  // With a span of 360 the axis runs from cx−182 to cx+178, the same ends as the grid lines.
  const int start = cx - 182;
  const auto x = [&](long double v) { return start + AxisOffset(v, bottom, top, 360); };
  // Scale 0 lies highest. With radius 200 the offsets are 167, 100, 33, −33, −100 and −167,
  // rounded from (2.5−s)·400/6.
  const auto row = [&](int s) { return cy - ProfileRowOffset(s, OuterRadius); };
  // The score line and each grid line run 4 pixels below the letter's row. Band ticks run from the
  // row to 9 below it, across that line.
  const auto base = [&](int s) { return row(s) + 4; };

  canvas.SetFontColor(Red);
  canvas.SetFontSize(9);
  canvas.SetFontStyle(fsBold);
  canvas.SetPenWidth(1);
  canvas.SetPenColor(GridGrey);
  for (int s = 0; s < ScaleCount; ++s) {
    canvas.TextOut(cx - 200, row(s), ScaleLetter(s));
    Line(canvas, QPoint(start, base(s)), QPoint(cx + 178, base(s)));
  }

  canvas.SetFontColor(TickGrey);
  canvas.SetPenColor(TickGrey);
  canvas.SetPenWidth(1);
  // ChartAxis gives multiples of 10, so ticks fall on every 10 from bottom to top; bottom 20 and
  // top 80 give 20, 30 … 80.
  for (int k = bottom / 10; k <= top / 10; ++k) {
    const QString text = QString::number(10 * k);
    canvas.TextOut(x(10 * k) - canvas.TextWidth(text) / 2, cy - 185, text);
    Line(canvas, QPoint(x(10 * k), cy - 172), QPoint(x(10 * k), cy + 180));
  }

  canvas.SetPenWidth(2);
  canvas.SetPenColor(Black);
  canvas.MoveTo(x(scores[0]), base(0));
  for (int s = 1; s < ScaleCount; ++s) canvas.LineTo(x(scores[s]), base(s));

  if (!band) return;
  canvas.SetPenColor(BandGrey);
  canvas.SetPenWidth(2);
  for (int s = 0; s < ScaleCount; ++s) {
    Line(canvas, QPoint(x(lo[s]), row(s)), QPoint(x(lo[s]), row(s) + 9));
    Line(canvas, QPoint(x(lo[s]), base(s)), QPoint(x(hi[s]), base(s)));
    Line(canvas, QPoint(x(hi[s]), row(s)), QPoint(x(hi[s]), row(s) + 9));
  }
}

// A summary line under the chart: its label, the kind with its mean and
// deviation in brackets, and the whole value. Raw scores are named as the
// Z-scores they are reported as.
QString SummaryLine(const std::string& label, TScoreKind kind, double value) {
  // The value is rounded half to even, so 52.5 prints as 52.
  return FromCp1250(label + " (" + ReportTexts().Kinds[ReportedScoreKind(kind)].ChartName + "): ") +
         QString::number(RoundHalfEven(value));
}

// The sheet's scores in `kind` with the norms of `sex`; a sex without norms
// gives zeros, as raw scores without norms do.
void Convert(TScoreSheet& sheet, TSex sex, TScoreKind kind) {
  // A sex up to sxFemale picks its norm table. Any other value zeroes the scores, range and
  // spread.
  if (sex <= sxFemale) {
    ConvertScores(sheet, Norms[sex], kind);
    return;
  }
  std::fill(std::begin(sheet.Scores), std::end(sheet.Scores), 0.0);
  sheet.ScaleRange = 0;
  sheet.ScaleSpread = 0;
}

}  // namespace

int RoundHalfEven(long double value) {
  const long double rounded = std::nearbyintl(value);  // the default rounding mode: halves to even
  // The tests are negated so that NaN fails both of them and gives INT_MIN; values at or past
  // either limit clamp to it. 2.5 gives 2 and 3.5 gives 4.
  if (!(rounded > INT_MIN)) return INT_MIN;
  if (!(rounded < INT_MAX)) return INT_MAX;
  return static_cast<int>(rounded);
}

void HexagonVertex(int K, double Radius, int& DX, int& DY) {
  const int half = RoundHalfEven(0.5L * Radius);
  const int full = RoundHalfEven(Radius);
  // 866/1000 stands for sin 60°, since vertices lie 60° apart. Radius 200 gives half 100, slant
  // 173 and full 200.
  const int slant = RoundHalfEven(static_cast<long double>(Radius) * 866 / 1000);
  // With screen y pointing down, vertex 0 is upper left, 1 upper right, 2 right, 3 lower right, 4
  // lower left and 5 left.
  const int dx[ScaleCount] = {-half, half, full, half, -half, -full};
  const int dy[ScaleCount] = {-slant, -slant, 0, slant, slant, 0};
  const int k = (K % ScaleCount + ScaleCount) % ScaleCount;  // callers pass 0..5; nothing is read outside
  DX = dx[k];
  DY = dy[k];
}

QPoint HexagonPoint(int CX, int CY, int K, double Radius) {
  int dx, dy;
  HexagonVertex(K, Radius, dx, dy);
  return QPoint(CX + dx, CY + dy);
}

QString ScaleLetter(int K) {
  return QString(QLatin1Char(ScaleLetters[K]));
}

void DrawHexagonRing(TCanvas& Canvas, int CX, int CY, double Radius) {
  // The path starts at vertex 5 and goes through 0 to 5, which closes the ring.
  const QPoint start = HexagonPoint(CX, CY, 5, Radius);
  Canvas.MoveTo(start.x(), start.y());
  for (int k = 0; k < ScaleCount; ++k) {
    const QPoint to = HexagonPoint(CX, CY, k, Radius);
    Canvas.LineTo(to.x(), to.y());
  }
}

double ValueRadius(long double Value, int Radius, int Top) {
  // The scale is linear from the centre: value 35 with top 70 and radius 200 gives 100 pixels.
  return static_cast<double>(Value * Radius / Top);
}

void DrawValuePolygon(TCanvas& Canvas, int CX, int CY, const long double (&Values)[ScaleCount], int Radius, int Top) {
  const QPoint start = HexagonPoint(CX, CY, 5, ValueRadius(Values[5], Radius, Top));
  Canvas.MoveTo(start.x(), start.y());
  for (int s = 0; s < ScaleCount; ++s) {
    const QPoint to = HexagonPoint(CX, CY, s, ValueRadius(Values[s], Radius, Top));
    Canvas.LineTo(to.x(), to.y());
  }
}

void ChartAxis(const double (&Scores)[ScaleCount], TScoreKind Kind, int& L, int& H) {
  // The result of raising H (lowering L) in steps of 10 over every score in
  // turn depends only on the highest (lowest) score; the first step count is
  // worked out, then the exact comparisons decide. Scores are bounded to a
  // range far wider than any norm gives.
  constexpr long double bound = 1e6L;
  long double high = -bound, low = bound;
  for (const double score : Scores) {
    if (std::isnan(score)) continue;
    high = std::max(high, std::min<long double>(score, bound));
    low = std::min(low, std::max<long double>(score, -bound));
  }
  // H becomes the lowest −1000+10n with H+0.01 ≥ high. For high 57.3, the first step gives 40 and
  // the loop raises it to 60; for low 23, L ends at 20. If every score is NaN, L ends at 990 and H
  // is lifted to 1000 by the last rule.
  H = -1000;
  if (H + 0.01L < high) {
    H += 10 * std::max(0, static_cast<int>(std::floor((high + 1000) / 10)) - 1);
    while (H + 0.01L < high) H += 10;
  }
  L = 1000;
  if (L - 0.01L > low) {
    L -= 10 * std::max(0, static_cast<int>(std::floor((1000 - low) / 10)) - 1);
    while (L - 0.01L > low) L -= 10;
  }

  // Percentiles widen by 30 and other kinds by 10. Then L stays at or above 0, a percentile H
  // stays at or below 100, and H stays at least L+10. Percentile high 95 gives 100, then 130,
  // clipped back to 100.
  const int widening = Kind == skPercentile ? 30 : 10;
  L -= widening;
  H += widening;
  if (L < 0) L = 0;
  if (Kind == skPercentile && H > 100) H = 100;
  if (H < L + 10) H = L + 10;
}

bool ChartBands(const double (&Scores)[ScaleCount], TScoreKind Kind, long double (&Lo)[ScaleCount],
                long double (&Hi)[ScaleCount]) {
  // Kinds past skZScore give no band and leave Lo and Hi untouched; DrawScoreChart zero-fills them
  // first.
  if (Kind > skZScore) return false;
  const auto clip = [Kind](long double v) {
    if (v < 0) return 0.0L;
    if (Kind == skPercentile && v > 100) return 100.0L;
    return v;
  };
  for (int s = 0; s < ScaleCount; ++s) {
    // The band half-width is looked up per kind and per scale. Both ends are clipped at 0, and
    // percentiles also at 100.
    const long double b = ScoreBands[Kind][s];
    Lo[s] = clip(Scores[s] - b);
    Hi[s] = clip(Scores[s] + b);
  }
  return true;
}

int AxisOffset(long double Value, int L, int H, int Span) {
  // For example, value 55 on axis 20..80 with span 360 gives 35·360/60 = 210.
  return RoundHalfEven((Value - L) * Span / (H - L));
}

int ProfileRowOffset(int Scale, int Radius) {
  return RoundHalfEven((2.5L - Scale) * 2 * Radius / 6);
}

void DrawScoreChart(TCanvas& Canvas, const double (&Scores)[ScaleCount], double ScaleRange, double ScaleSpread,
                    TScoreKind Kind, bool Hexagon) {
  // All drawing is placed relative to the canvas centre.
  const int cx = Canvas.Width() / 2, cy = Canvas.Height() / 2;
  Canvas.SetBrushColor(White);
  Canvas.SetPenColor(White);
  Canvas.FillRect(QRect(0, 0, Canvas.Width(), Canvas.Height()));
  Canvas.SetFontName(QStringLiteral("Arial"));
  Canvas.SetFontCharset(238);

  int bottom, top;
  ChartAxis(Scores, Kind, bottom, top);
  long double lo[ScaleCount] = {}, hi[ScaleCount] = {};
  const bool band = ChartBands(Scores, Kind, lo, hi);
  if (Hexagon)
    DrawHexagon(Canvas, cx, cy, top, Scores, band, lo, hi);
  else
    DrawProfile(Canvas, cx, cy, bottom, top, Scores, band, lo, hi);

  // The charts leave the font at 9 points, bold.
  Canvas.SetFontColor(Black);
  const QString spread = SummaryLine(ReportTexts().SpreadLabel, Kind, ScaleSpread);
  // Both summary lines are centred, 200 and 222 pixels below the centre.
  Canvas.TextOut(cx - Canvas.TextWidth(spread) / 2, cy + 200, spread);
  const QString range = SummaryLine(ReportTexts().RangeLabel, Kind, ScaleRange);
  Canvas.TextOut(cx - Canvas.TextWidth(range) / 2, cy + 222, range);
}

void DrawScoreView(TCanvas& Canvas, TResultRecord& Record, TScoreKind ScoreKind, bool Hexagon, TPrintFields& Print,
                   QString (&LabelCaptions)[ScaleCount]) {
  TScoreSheet& sheet = Record.ScoreSheet;
  // sheet is the record's own score sheet. The first conversion fills the print fields; the second
  // overwrites it, so the record leaves with its scores in ScoreKind.
  Convert(sheet, Record.Sex, ReportedScoreKind(ScoreKind));
  std::copy(std::begin(sheet.Scores), std::end(sheet.Scores), Print.Scores);
  Print.ScaleRange = sheet.ScaleRange;
  Print.ScaleSpread = sheet.ScaleSpread;

  Convert(sheet, Record.Sex, ScoreKind);
  DrawScoreChart(Canvas, sheet.Scores, sheet.ScaleRange, sheet.ScaleSpread, ScoreKind, Hexagon);

  QLocale locale;
  locale.setNumberOptions(QLocale::OmitGroupSeparator);
  // The captions use up to 15 significant digits, the locale's decimal point and no group
  // separator, so 1234.5 shows as "1234.5" or "1234,5" depending on the locale.
  for (int s = 0; s < ScaleCount; ++s) LabelCaptions[s] = locale.toString(sheet.Scores[s], 'g', 15);
}
