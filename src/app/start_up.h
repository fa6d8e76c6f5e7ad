// The steps of the application's start that main runs in order, each usable on its own in tests.
#pragma once

#include <QStringList>

#include <optional>

class QWidget;

// What a command line asks of a start.
struct StartArguments {
    enum class Ask { run, help, version, wrong };
    Ask ask = Ask::run;
    // "--data DIR": the support and temporary folders under DIR instead of the user's own.
    QString dataDir;
    // "--fake-printer CONFIG": the scripted Bluetooth printer, configured by the file, in place of the adapter.
    std::optional<QString> fakePrinter;
    // What the start hands over (to this instance or the running one): the program name, the
    // application's own options and Qt's left out.
    QStringList user;
    // Why the line was not understood, for Ask::wrong.
    QString error;
};

class StartUp {
public:
    // Reads the whole command line, program name first. Qt's own options (-platform NAME, -style, -reverse,
    // ...) are left to Qt; anything else starting with "-" that is not one of ours is an error, so a
    // mistyped option is not taken for a document.
    static StartArguments parse(const QStringList &arguments);
    // The text --help prints.
    static QString usage();
    // Prints what --help, --version or a wrong line ask for; the exit code, or nothing for a run.
    static std::optional<int> answer(const StartArguments &arguments);
    // The exit code of a start whose document is not there.
    static constexpr int missingDocumentExit = 2;
    // Makes the documents handed over absolute against the folder the start was made from, before they
    // travel to this instance's home page or a running instance with another working folder. Gives the one
    // line that refuses the start when the first document does not exist, else nothing.
    static std::optional<QString> resolveDocuments(StartArguments &arguments, const QString &startFolder);
    // Keeps what Qt stores for itself (the file dialogs' history and view) in the support folder, so a
    // start with --data writes nothing outside it.
    static void keepQtSettingsIn(const QString &folder);

    // Frameless (the title bar is the application's own), shown in the task bar, at its smallest size.
    static void configureWindow(QWidget &window);
    // Gives the window its size again and puts it in the middle of its screen.
    static void centre(QWidget &window);

    // A later start handed its arguments over: the first one is opened as a document, then the window
    // comes to the front.
    static void onSecondStart(const QStringList &arguments, QWidget *window);
};
