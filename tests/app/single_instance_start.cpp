// A start of the application reduced to its single-instance guard, for tests that make several starts at
// one moment: single_instance_start SUPPORT-FOLDER IDENTITY ARGUMENT.
// Prints "only" (and then "received ARGUMENT" once a later start handed one over), "handed", or "refused".
#include "app/utils/single_instance_guard.h"

#include <QCoreApplication>
#include <QTextStream>
#include <QTimer>

namespace {
// How long the instance waits for the later start before it ends unheard.
constexpr int kWaitForLaterStartMs = 60000;
} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.size() != 4)
        return 2;
    QTextStream out(stdout);
    SingleInstanceGuard guard(arguments.at(1), arguments.at(2));
    if (!guard.acquire({arguments.at(3)})) {
        out << (guard.refusal().isEmpty() ? "handed" : "refused") << Qt::endl;
        return 0;
    }
    out << "only" << Qt::endl;
    QObject::connect(&guard, &SingleInstanceGuard::secondStart, &app, [&out](const QStringList &handed) {
        out << "received " << handed.join(QLatin1Char(' ')) << Qt::endl;
        QCoreApplication::quit();
    });
    QTimer::singleShot(kWaitForLaterStartMs, &app, &QCoreApplication::quit);
    return QCoreApplication::exec();
}
