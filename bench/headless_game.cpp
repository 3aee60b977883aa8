// The game as kite-play runs it headless (SDL's offscreen driver, display refreshes back to back):
// the real application delegate under the application controller, left on its main menu. Prints the
// resident memory every 1,000 refreshes, its peak, and the spread of the refreshes' wall times, so a
// run shows whether memory stays flat and frames stay even.
//
//   bench_headless_game [REFRESHES]   (6,000 by default)
//
// Settings are written to a scratch folder, not the player's.

#include "bench/DirectorBench.h"
#include "game/AppDelegate.h"
#include "shell/ios/AdClient.h"
#include "shell/ios/AppController.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

namespace {

// A "VmRSS" (resident now) or "VmHWM" (resident at its peak) line of the process's status, in MB.
double statusMegabytes(const std::string& field)
{
    std::ifstream status("/proc/self/status");
    std::string name;
    double kilobytes = 0;
    while (status >> name) {
        if (name == field + ":" && status >> kilobytes)
            return kilobytes / 1024.0;
        status.ignore(1 << 16, '\n');
    }
    return 0;
}

// The value below which the given share of the sorted times lies.
double percentile(const std::vector<double>& sorted, double share)
{
    const size_t index = static_cast<size_t>(share * static_cast<double>(sorted.size() - 1));
    return sorted[index];
}

}  // namespace

int main(int argc, char** argv)
{
    const long refreshes = argc > 1 ? std::strtol(argv[1], nullptr, 10) : 6000;
    if (refreshes < 1) {
        std::fprintf(stderr, "usage: %s [REFRESHES]\n", argv[0]);
        return 2;
    }
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("ALSOFT_DRIVERS", "null", 0);
    setenv("KITE_BUNDLE_PATH", KITE_BENCH_BUNDLE_PATH, 0);
    char dataHome[] = "/tmp/kite-headless-XXXXXX";
    if (!mkdtemp(dataHome))
        return 1;
    setenv("XDG_DATA_HOME", dataHome, 1);

    AppDelegate delegate;
    NullAdClient ads;
    AppController controller(*kite::Application::getInstance(), ShellSettings(), ads);
    if (!controller.didFinishLaunching()) {
        std::fprintf(stderr, "headless_game: the game did not launch\n");
        return 1;
    }
    double peak = 0;
    std::vector<double> milliseconds;
    milliseconds.reserve(static_cast<size_t>(refreshes));
    for (long refresh = 1; refresh <= refreshes; ++refresh) {
        const double start = bench::wallSeconds();
        controller.runRefresh();
        milliseconds.push_back((bench::wallSeconds() - start) * 1e3);
        if (refresh % 1000 == 0) {
            const double resident = statusMegabytes("VmRSS");
            peak = std::max(peak, resident);
            std::printf("refresh %6ld: resident %7.1f MB\n", refresh, resident);
        }
    }
    // The kernel's own peak lags the resident figure by a little: the larger of the two.
    peak = std::max(peak, statusMegabytes("VmHWM"));
    controller.willTerminate();

    std::sort(milliseconds.begin(), milliseconds.end());
    std::printf("refreshes %ld, peak resident %.1f MB\n", refreshes, peak);
    std::printf("refresh ms: median %.2f, p90 %.2f, p99 %.2f, max %.2f\n", percentile(milliseconds, 0.5),
        percentile(milliseconds, 0.9), percentile(milliseconds, 0.99), milliseconds.back());
    return 0;
}
