// Application entry: starts the UI and shows the main window.
#include <QApplication>
#include <QMainWindow>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tagwell"));
    QApplication::setOrganizationName(QStringLiteral("Tagwell"));

    constexpr QSize kInitialSize{1250, 700};
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Tagwell"));
    window.setMinimumSize(kInitialSize);
    window.resize(kInitialSize);
    window.show();
    return QApplication::exec();
}
