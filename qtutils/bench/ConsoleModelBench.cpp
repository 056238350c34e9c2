// The console model's intake: 10,000 distinct lines on one channel within the
// repeat window, then the batch insertion, with the repeat filter on (5 s) and off.
// The repeat test must not make the intake much slower: with the filter on the
// rate should stay at 25 % or more of the rate with it off.

#include "qtutils/ConsoleDataModel.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QMetaObject>
#include <QString>
#include <QVector>

namespace
{
const int LINES = 10000;

void BM_ConsoleIntake(benchmark::State& state)
{
  const double repeatWindow = static_cast<double>(state.range(0));
  QVector<QString> lines;
  lines.reserve(LINES);
  for (int i = 0; i < LINES; ++i)
    lines.append(QStringLiteral("track %1 updated at position %2").arg(i).arg(i * 7));

  for (auto _ : state)
  {
    korvQt::ConsoleDataModel model;
    model.setSpamFilterTimeout(repeatWindow);
    for (const QString& line : lines)
      model.addEntry(korvNotify::NOTIFY_WARN, QStringLiteral("tracks"), line);
    QMetaObject::invokeMethod(&model, "processPendingAdds_");
    benchmark::DoNotOptimize(model.rowCount());
  }
  state.SetItemsProcessed(state.iterations() * LINES);
}
BENCHMARK(BM_ConsoleIntake)->ArgName("repeatWindowSeconds")->Arg(0)->Arg(5)->Unit(benchmark::kMillisecond);
}

int main(int argc, char** argv)
{
  QCoreApplication app(argc, argv);
  // Target and reference for scripts/bench.sh
  benchmark::AddCustomContext("target BM_ConsoleIntake/repeatWindowSeconds:5",
                              "BM_ConsoleIntake/repeatWindowSeconds:0 0.25");
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv))
    return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
