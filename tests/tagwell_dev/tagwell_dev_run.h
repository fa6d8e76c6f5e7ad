// Runs tagwell-dev as a shell would and keeps its exit code and output.
#pragma once

#include <gtest/gtest.h>

#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>

struct DevRun {
    int exitCode = -1;
    QString out;
    QString err;
};

// With `environment` the run sees those variables changed (the rest of the test's environment stays).
inline DevRun tagwellDev(const QStringList &args, const QProcessEnvironment &environment = {})
{
    QProcess process;
    if (!environment.isEmpty()) {
        QProcessEnvironment changed = QProcessEnvironment::systemEnvironment();
        for (const QString &name : environment.keys())
            changed.insert(name, environment.value(name));
        process.setProcessEnvironment(changed);
    }
    process.start(QStringLiteral(TAGWELL_DEV_PROGRAM), args);
    EXPECT_TRUE(process.waitForFinished(120000)) << args.join(' ').toStdString();
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            QString::fromUtf8(process.readAllStandardOutput()), QString::fromUtf8(process.readAllStandardError())};
}
