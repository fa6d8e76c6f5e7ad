#include "app/start_up.h"

#include "app/utils/app_frame.h"
#include "app/utils/share_util.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace {

// The application's own options, each followed by its value.
const QStringList valueOptions = {QStringLiteral("--data"), QStringLiteral("--fake-printer")};

} // namespace

QStringList StartUp::userArguments(const QStringList &arguments)
{
    QStringList user;
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        if (valueOptions.contains(arguments.at(i))) {
            ++i;
            continue;
        }
        user.append(arguments.at(i));
    }
    return user;
}

std::optional<QString> StartUp::optionValue(const QStringList &arguments, const QString &option)
{
    const qsizetype at = arguments.indexOf(option, 1);
    if (at < 0)
        return std::nullopt;
    return at + 1 < arguments.size() ? arguments.at(at + 1) : QString();
}

void StartUp::configureWindow(QWidget &window)
{
    window.setWindowFlags(Qt::Window | Qt::FramelessWindowHint | Qt::WindowMinMaxButtonsHint);
    window.setMinimumSize(AppFrame::mainMinSize);
    centre(window);
}

void StartUp::centre(QWidget &window)
{
    window.setMinimumSize(AppFrame::mainMinSize);
    window.resize(AppFrame::mainMinSize);
    QScreen *screen = window.screen() ? window.screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    QRect frame(QPoint(0, 0), AppFrame::mainMinSize);
    frame.moveCenter(screen->availableGeometry().center());
    window.move(frame.topLeft());
}

void StartUp::onSecondStart(const QStringList &arguments, QWidget *window)
{
    if (!arguments.isEmpty()) {
        ShareUtil::pendingPath = arguments.first();
        ShareUtil::push();
    }
    if (!window)
        return;
    if (window->isMinimized())
        window->showNormal();
    window->show();
    window->raise();
    window->activateWindow();
}
