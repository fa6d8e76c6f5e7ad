// The steps of the application's start that main runs in order, each usable on its own in tests.
#pragma once

#include <QStringList>

#include <optional>

class QWidget;

class StartUp {
public:
    // The argument list a start hands over: the program name and the application's own options
    // ("--data DIR", "--fake-printer CONFIG") left out.
    static QStringList userArguments(const QStringList &arguments);
    // The value after one of the application's own options in the full argument list: none when the
    // option is absent, empty text when nothing follows it.
    static std::optional<QString> optionValue(const QStringList &arguments, const QString &option);

    // Frameless (the title bar is the application's own), shown in the task bar, at its smallest size.
    static void configureWindow(QWidget &window);
    // Gives the window its size again and puts it in the middle of its screen.
    static void centre(QWidget &window);

    // A later start handed its arguments over: the first one is opened as a document, then the window
    // comes to the front.
    static void onSecondStart(const QStringList &arguments, QWidget *window);
};
