// The raise check the SDL backend makes on every frame of the real game: the
// holder of the data folder asks its socket whether a later copy wants it
// to come forward. Per frame (16 ms of the clock apart), against a look at
// the socket on every call, as it was made before.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

#include <unistd.h>

#include "platform/Files.h"
#include "platform/InstanceLock.h"

namespace {

class HeldLock {
public:
    HeldLock() {
        char data[] = "/tmp/plomver_bench_data_XXXXXX";
        char runtime[] = "/tmp/plomver_bench_rt_XXXXXX";
        m_data = mkdtemp(data) ? data : "";
        m_runtime = mkdtemp(runtime) ? runtime : "";
        setenv("XDG_RUNTIME_DIR", m_runtime.c_str(), 1);
        platform::SetBaseFolder(m_data);
        std::string message;
        held = lock.Acquire("BenchGameClass", &message) == platform::InstanceLock::Result::First && message.empty();
    }
    ~HeldLock() {
        lock.Release();
        platform::SetBaseFolder("");
        std::system(("rm -rf '" + m_data + "' '" + m_runtime + "'").c_str());
    }
    platform::InstanceLock lock;
    bool held = false;

private:
    std::string m_data, m_runtime;
};

void RaiseCheck(benchmark::State& state, uint32_t msPerCall) {
    HeldLock held;
    if (!held.held) {
        state.SkipWithError("no lock with a socket");
        return;
    }
    uint32_t now = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(held.lock.TakeRaiseRequest(now));
        now += msPerCall;
    }
}

void BM_RaiseCheckPerFrame(benchmark::State& state) { RaiseCheck(state, 16); }
void BM_RaiseCheckLookingEveryCall(benchmark::State& state) {
    RaiseCheck(state, platform::InstanceLock::kRaiseCheckMs);
}

}  // namespace

BENCHMARK(BM_RaiseCheckPerFrame);
BENCHMARK(BM_RaiseCheckLookingEveryCall);
