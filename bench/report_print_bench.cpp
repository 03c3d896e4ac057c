// The printed report written into a PDF file through the printer object's
// PDF entry, full (four pages with notes) and simplified; and its parts, to
// show where the time goes: the layout alone on the recording canvas, the
// same job without the banner, and the banner alone on a PDF page.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QBuffer>
#include <QPdfWriter>
#include <QTemporaryDir>

#include "bench_main.h"
#include "canvas_painter.h"
#include "canvas_recording.h"
#include "pictures.h"
#include "printer.h"
#include "report_data.h"
#include "report_print.h"
#include "sample_respondent.h"

namespace {

// A typical respondent's report, with ten lines of notes.
TPrintFields SampleFields() {
  // Item i belongs to scale i % 6, so every item of a scale gets that scale's single answer from
  // this array.
  const int answers[ScaleCount] = {2, 2, 3, 5, 4, 2};
  const TResultRecord r = SampleRespondent([&](int i) { return answers[i % ScaleCount]; });
  // Percentile scores are computed here, while the data benchmark uses T-scores.
  const TReportData d = ComputeReportData(r, plSecondary, skPercentile);
  TPrintFields f;
  // The print fields take the computed report fields one by one; the fixed-size arrays are copied
  // element by element.
  std::copy(std::begin(d.Scores), std::end(d.Scores), f.Scores);
  std::copy(std::begin(d.ConsistencyTexts), std::end(d.ConsistencyTexts), f.ConsistencyTexts);
  std::copy(std::begin(d.PersonLines), std::end(d.PersonLines), f.PersonLines);
  f.CodeText = d.CodeText;
  f.ProfessionLines = d.ProfessionLines;
  f.OtherProfessionLines = d.OtherProfessionLines;
  f.OtherProfessionLevels = d.OtherProfessionLevels;
  f.ScaleRange = d.ScaleRange;
  f.ScaleSpread = d.ScaleSpread;
  // Ten identical note lines, told apart only by their number, 1 to 10.
  for (int k = 0; k < 10; ++k)
    f.NoteLines.push_back(
        "Respondent projevil zajem o praci s lidmi i o techniku; doporuceno doplnit rozhovor "
        "o moznostech studia a o zkusenostech z brigad. Radek " +
        std::to_string(k + 1) + ".");
  return f;
}

void ChoosePdf() {
  // Selects the last entry of the printer list.
  Printer().SetPrinterIndex(static_cast<int>(Printer().Printers().size()) - 1);
}

void BM_PrintReportToPdf(benchmark::State& state) {
  const bool simplified = state.range(0) == 1;
  // A second argument of 0 passes an empty image, which gives the run without the banner.
  const QImage banner = state.range(1) == 1 ? Picture("print_banner") : QImage();
  const TPrintFields fields = SampleFields();
  // Each iteration writes the same file again, and the temporary directory removes it when the
  // benchmark ends.
  QTemporaryDir dir;
  ChoosePdf();
  const QString file = dir.filePath(QStringLiteral("report.pdf"));
  for (auto _ : state) PrintReportJob(fields, banner, simplified, file);
  // The size of the file written by the last iteration.
  state.counters["bytes"] = static_cast<double>(QFileInfo(file).size());
}
// Every combination of simplified and banner, each either 0 or 1.
BENCHMARK(BM_PrintReportToPdf)
    ->ArgNames({"simplified", "banner"})
    ->Args({0, 1})
    ->Args({1, 1})
    ->Args({0, 0})
    ->Args({1, 0})
    ->Unit(benchmark::kMillisecond);

void BM_DrawReportRecorded(benchmark::State& state) {
  const TPrintFields fields = SampleFields();
  const QImage banner = Picture("print_banner");
  for (auto _ : state) {
    // A fresh canvas each iteration, so the calls recorded by earlier runs do not pile up; 4960 x
    // 7016 at 600 dpi is an A4 page.
    TRecordingCanvas canvas(4960, 7016, 600);
    DrawReport(
        canvas, 4960, 7016, [&] { canvas.NewPage(); }, fields, banner, state.range(0) == 1);
    benchmark::DoNotOptimize(canvas.Calls().data());
  }
}
BENCHMARK(BM_DrawReportRecorded)->ArgName("simplified")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_BannerOnPdfPage(benchmark::State& state) {
  const QImage banner = Picture("print_banner");
  for (auto _ : state) {
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    writer.setResolution(600);
    {
      // The inner scope destroys the canvas before the buffer's bytes are read.
      TPainterCanvas canvas(writer);
      // A strip 830 pixels high across the full page width.
      canvas.StretchDraw(QRect(0, 0, 4960, 830), banner);
    }
    benchmark::DoNotOptimize(buffer.data().constData());
  }
}
BENCHMARK(BM_BannerOnPdfPage)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  // The framework and content tables are set up before the benchmarks run, because SampleFields
  // computes its report from them.
  return RunBenchmarksIn<QApplication>(argc, argv, [] {
    InitFrameworkTables();
    InitContentTables();
  });
}
