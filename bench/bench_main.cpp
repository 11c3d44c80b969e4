// The main of the benchmarks that draw on no surface: the C locale for numbers, and the settings
// and files in a temporary root.

#include "bench_drawing.h"

#include <benchmark/benchmark.h>

#include <clocale>

int main(int argc, char **argv)
{
    std::setlocale(LC_NUMERIC, "C");
    benchmark::Initialize(&argc, argv);
    C_temp_root root;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
