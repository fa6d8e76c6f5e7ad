// The check of what cannot print over a long job runs on pool threads, in parts, and tallies as the serial
// check does: the labels counted across every part, and the first label that cannot print named by its
// place in the whole job rather than in its part.
#include "print/parallel_print_check.h"
#include "support/wait_until.h"

#include <QFile>
#include <QThread>

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <mutex>
#include <set>

namespace {

// The tea label, its text moved to x (500 lies wholly outside the 120-point label).
LabelTemplateStoragePtr teaLabel(double x)
{
    QFile file(qEnvironmentVariable("TAGWELL_FIXTURES") + "/print/tea_label.json");
    file.open(QIODevice::ReadOnly);
    auto json = nlohmann::ordered_json::parse(file.readAll().toStdString());
    for (auto &node : json["templates"])
        if (node["code"] == "text")
            node["offset"]["x"] = x;
    return LabelTemplateStorage::read(QByteArray::fromStdString(json.dump())).storage;
}

LabelPrintTally checked(QFuture<LabelPrintTally> checking)
{
    EXPECT_TRUE(waitUntil([&] { return checking.isFinished(); }));
    return checking.result();
}

} // namespace

TEST(ParallelPrintCheck, TalliesEveryPartAsTheSerialCheckAndNeverOnTheCallingThread)
{
    const LabelTemplateStoragePtr whole = teaLabel(6), outside = teaLabel(500);
    const struct {
        int count;
        QList<int> bad;
    } cases[] = {
        {0, {}},
        {1, {0}},
        {5, {}},
        // Across parts, the first in a later part than the job's start; the last label of the job.
        {300, {70, 40, 299}},
    };
    for (const auto &c : cases) {
        std::mutex lock;
        std::set<QThread *> threads;
        const auto label = [&](int i) {
            {
                const std::lock_guard held(lock);
                threads.insert(QThread::currentThread());
            }
            return c.bad.contains(i) ? outside : whole;
        };
        QList<LabelTemplateStoragePtr> labels;
        for (int i = 0; i < c.count; ++i)
            labels.append(c.bad.contains(i) ? outside : whole);
        const LabelPrintTally serial = LabelPrintCheck::tally(labels);

        QFuture<LabelPrintTally> checking = ParallelPrintCheck::tally(c.count, label);
        EXPECT_FALSE(checking.isFinished()) << "the tally comes through the event loop";
        const LabelPrintTally parallel = checked(checking);
        EXPECT_EQ(parallel.labels, serial.labels) << c.count;
        EXPECT_EQ(parallel.outsideLabel, serial.outsideLabel) << c.count;
        EXPECT_EQ(parallel.barcodeRefused, serial.barcodeRefused) << c.count;
        EXPECT_EQ(parallel.firstLabel, serial.firstLabel) << c.count;
        EXPECT_EQ(parallel.firstIssues.size(), serial.firstIssues.size()) << c.count;
        EXPECT_EQ(threads.count(QThread::currentThread()), 0u) << "checked on the calling thread";
    }
    EXPECT_EQ(checked(ParallelPrintCheck::tally({outside, whole, outside})).labels, 2);
}
