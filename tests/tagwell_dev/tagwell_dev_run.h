// Runs tagwell-dev as a shell would and keeps its exit code and output.
#pragma once

#include <gtest/gtest.h>

#include <QProcess>
#include <QStringList>

struct DevRun {
    int exitCode = -1;
    QString out;
    QString err;
};

inline DevRun tagwellDev(const QStringList &args)
{
    QProcess process;
    process.start(QStringLiteral(TAGWELL_DEV_PROGRAM), args);
    EXPECT_TRUE(process.waitForFinished(120000)) << args.join(' ').toStdString();
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            QString::fromUtf8(process.readAllStandardOutput()), QString::fromUtf8(process.readAllStandardError())};
}
