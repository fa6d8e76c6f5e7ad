// The main of a benchmark program that needs a Qt application object: offscreen unless a platform is chosen.
#pragma once

#include <QByteArray>
#include <QtGlobal>

#include <benchmark/benchmark.h>

template <class Application>
int runQtBenchmarks(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    Application app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

#define TAGWELL_QT_BENCHMARK_MAIN(Application)                                                          \
    int main(int argc, char **argv) { return runQtBenchmarks<Application>(argc, argv); }
