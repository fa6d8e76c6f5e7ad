// A child process for the store tests: opens the stores of a support folder as a start does, then writes
// one value or prints what the start read.
//
//   store_writer DIR write preferences|storage|credentials KEY TEXT   stores TEXT under KEY and returns at once
//   store_writer DIR quit preferences|storage KEY TEXT                 the same, then ends through the event
//                                                                     loop as the application does
//   store_writer DIR read preferences|storage|credentials KEY         prints the stored text, or "<none>",
//                                                                     then "kept aside" when the start set
//                                                                     a file aside
// The credentials are those of a desktop without a credential service: they live in the secrets file.
#include "app/utils/cache/cache_helper.h"
#include "app/utils/cache/credential_store.h"

#include <QCoreApplication>
#include <QTextStream>
#include <QTimer>

#include <nlohmann/json.hpp>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    if (args.size() < 4)
        return 2;
    CacheHelper::initAt(args[0]);
    const bool preferences = args[2] == QLatin1String("preferences");
    const bool credentials = args[2] == QLatin1String("credentials");
    const QString &key = args[3];
    if (credentials) {
        Credentials::install(std::make_unique<MemoryCredentialStore>(false));
        // Without a service the file answers at once.
        Credentials::load(key);
    }
    if (args[1] == QLatin1String("quit") && args.size() == 5 && !credentials) {
        const bool stored = preferences ? CacheHelper::setString(key, args[4])
                                        : CacheHelper::write(key, nlohmann::ordered_json(args[4].toStdString()));
        QTimer::singleShot(0, &app, &QCoreApplication::quit);
        return app.exec() == 0 && stored ? 0 : 1;
    }
    if (args[1] == QLatin1String("write") && args.size() == 5) {
        const bool stored = credentials    ? Credentials::setValue(key, args[4]).result()
                            : preferences ? CacheHelper::setString(key, args[4])
                                          : CacheHelper::write(key, nlohmann::ordered_json(args[4].toStdString()));
        return stored ? 0 : 1;
    }
    QTextStream out(stdout);
    std::optional<QString> text;
    if (credentials) {
        text = Credentials::value(key);
    } else if (preferences) {
        text = CacheHelper::getString(key);
    } else if (const auto value = CacheHelper::read(key); value && value->is_string()) {
        text = QString::fromStdString(value->get<std::string>());
    }
    out << text.value_or(QStringLiteral("<none>")) << '\n';
    if (!CacheHelper::takeKeptAside().isEmpty())
        out << "kept aside\n";
    return 0;
}
