// Cost of one request through the router and the site handler, in process: the figure the
// shell's request hook pays before any copying of its own. Prints it beside its target.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>

#include "base/http.h"
#include "host/file_tree.h"
#include "host/router.h"
#include "host/site.h"

namespace {

constexpr double targetMicroseconds10k = 3.0;

tavrel::http::Handler benchRouter() {
  static const tavrel::FileTree site = tavrel::FileTree::fromFiles({
      {"index.html", std::string(4096, 'i')},
      {"404.html", "missing"},
      {"dashboard.html", std::string(10 * 1024, 'd')},
      {"_next/static/chunks/app-10k.js", std::string(10 * 1024, 'a')},
      {"_next/static/media/font-1m.woff2", std::string(1024 * 1024, 'f')},
  });
  return tavrel::newRouter({"media", tavrel::notFoundHandler(), tavrel::notFoundHandler(),
                            tavrel::notFoundHandler(), tavrel::frontendHandler(site)});
}

void serve(benchmark::State& state, const char* path) {
  const auto router = benchRouter();
  tavrel::http::Request request;
  request.path = path;
  request.headers.add("Accept", "*/*");
  request.headers.add("User-Agent", "bench");
  for (auto _ : state) {
    tavrel::http::Response response;
    router(response, request);
    benchmark::DoNotOptimize(response.body().data());
    if (response.status() != 200) state.SkipWithError("unexpected status");
  }
}

void Asset10k(benchmark::State& state) {
  serve(state, "/_next/static/chunks/app-10k.js");
}
void Route10k(benchmark::State& state) {
  serve(state, "/dashboard");
}
void Asset1m(benchmark::State& state) {
  serve(state, "/_next/static/media/font-1m.woff2");
}
BENCHMARK(Asset10k);
BENCHMARK(Route10k);
BENCHMARK(Asset1m);

// Keeps the measured time per request of each benchmark to print the summary after the table.
class SummaryReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      if (!run.error_occurred) {
        microseconds_[run.benchmark_name()] = {run.GetAdjustedRealTime() / 1000.0,
                                               run.GetAdjustedCPUTime() / 1000.0};
      }
    }
    ConsoleReporter::ReportRuns(runs);
  }

  void printSummary() const {
    // CPU time is the request's own cost; wall time also counts other work on a shared machine.
    for (const auto& [name, times] : microseconds_) {
      const auto [wall, cpu] = times;
      const char* verdict = name == "Asset1m"              ? "no target; the body is not copied"
                            : cpu <= targetMicroseconds10k ? "target <= 3 us: met"
                                                           : "target <= 3 us: MISSED";
      std::printf("%-10s %8.3f us CPU, %8.3f us wall per request  (%s)\n", name.c_str(), cpu, wall,
                  verdict);
    }
  }

 private:
  std::map<std::string, std::pair<double, double>> microseconds_;  // wall, CPU
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  SummaryReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  reporter.printSummary();
  benchmark::Shutdown();
  return 0;
}
