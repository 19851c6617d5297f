// The headless runner with --render: its peak resident memory over few and
// many drawn frames, which must stay flat. Each case runs the runner
// program as a child process and reads the child's peak from the kernel
// ("peak_MiB"); the runner is the one built beside this benchmark, or
// the program named by QUENNA_RUNNER (to measure another build of it).
//
//   frames/N: the launch, then N frames of the main menu;
//   tours/N:  N tours of the shell's seven screens, 1 s on each.
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "bench/PeerRatios.h"

extern char** environ;

namespace {

std::string runnerProgram() {
    const char* chosen = std::getenv("QUENNA_RUNNER");
    return chosen && *chosen ? chosen : QUENNA_RUNNER;
}

// Runs the runner on the script with --render; the child's peak resident
// memory in bytes, or -1 with `error` set.
long long peakOfRun(const std::string& script, std::string* error) {
    char pattern[] = "/tmp/quenna-runner-memory-XXXXXX";
    if (!mkdtemp(pattern)) {
        *error = "no temporary folder";
        return -1;
    }
    const std::filesystem::path folder(pattern);
    const std::string scriptPath = (folder / "run.play").string();
    const std::string data = (folder / "data").string();
    std::ofstream(scriptPath) << script;
    const std::string program = runnerProgram();
    std::vector<std::string> arguments = {program,    "--headless", "--render",
                                          "--script", scriptPath,   "--data",
                                          data,       "--trace",    "/dev/null"};
    std::vector<char*> argv;
    for (std::string& argument : arguments)
        argv.push_back(argument.data());
    argv.push_back(nullptr);
    pid_t child = 0;
    long long peak = -1;
    if (posix_spawn(&child, program.c_str(), nullptr, nullptr, argv.data(), environ) != 0) {
        *error = "cannot start " + program;
    } else {
        int status = 0;
        rusage usage{};
        if (wait4(child, &status, 0, &usage) == child && WIFEXITED(status) &&
            WEXITSTATUS(status) == 0) {
            peak = static_cast<long long>(usage.ru_maxrss) * 1024;  // reported in KiB
        } else {
            *error = program + " failed on the script";
        }
    }
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
    return peak;
}

void measure(benchmark::State& state, const std::string& script) {
    std::string error;
    long long peak = -1;
    for (auto _ : state) {
        peak = peakOfRun(script, &error);
        if (peak < 0) {
            state.SkipWithError(error.c_str());
            return;
        }
    }
    state.counters["peak_MiB"] = static_cast<double>(peak) / (1024.0 * 1024.0);
}

void BM_RunnerFrames(benchmark::State& state) {
    measure(state, "frames " + std::to_string(state.range(0)) + "\n");
}
BENCHMARK(BM_RunnerFrames)
    ->Arg(600)
    ->Arg(6000)
    ->Iterations(1)
    ->Unit(benchmark::kSecond)
    ->UseRealTime();

void BM_RunnerTours(benchmark::State& state) {
    const char* const screens[] = {"GDPRScene",    "MainScene",         "SelectionScene",
                                   "BirthScene",   "CollegeIntroScene", "JobIntroScene",
                                   "PurposalScene"};
    std::string script;
    for (int tour = 0; tour < state.range(0); ++tour) {
        for (const char* screen : screens)
            script += std::string("goto ") + screen + "\nwait 1\n";
    }
    measure(state, script);
}
BENCHMARK(BM_RunnerTours)->Arg(1)->Arg(20)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
    return bench::runWithPeerRatios(
        argc, argv,
        {{"BM_RunnerFrames/6000", "BM_RunnerFrames/600", 1.05, "peak_MiB"},
         {"BM_RunnerTours/20", "BM_RunnerTours/1", 1.05, "peak_MiB"}});
}
