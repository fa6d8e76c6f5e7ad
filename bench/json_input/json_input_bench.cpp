// Reading one object with many distinct keys, as a hostile file or answer sends it: the time should grow
// with the key count, not with its square (100,000 keys well under half a second).
#include "json_input/json_input.h"

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include <string>

namespace {

std::string manyKeys(int count)
{
    std::string text = "{";
    for (int i = 0; i < count; ++i)
        text += (i ? ",\"k" : "\"k") + std::to_string(i) + "\":" + std::to_string(i);
    return text + "}";
}

void BM_ObjectWithManyKeys(benchmark::State &state)
{
    const std::string text = manyKeys(int(state.range(0)));
    for (auto _ : state) {
        const auto json = JsonInput::parse(text);
        benchmark::DoNotOptimize(json.size());
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_ObjectWithManyKeys)->RangeMultiplier(10)->Range(1000, 100000)->Unit(benchmark::kMillisecond)->Complexity();

} // namespace

BENCHMARK_MAIN();
