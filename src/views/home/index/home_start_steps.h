// The work the home page starts or ends on behalf of other services, each replaceable so that tests see
// what runs and when. The defaults call the services that own the work.
#pragma once

#include <QFuture>
#include <QString>

#include <functional>

struct HomeStartSteps {
    std::function<void()> startUploadQueue;
    std::function<void()> stopUploadQueue;
    std::function<void()> loadConfig;
    std::function<void()> loadOnceConfig;
    std::function<void()> updateApp;
    std::function<void()> loadUser;
    std::function<void()> loadUnreadNum;
    std::function<void()> clearFirstStart;
    std::function<void()> pushSharedDocument;
    // Ends when the sign-in dialog it showed is closed.
    std::function<QFuture<void>()> offerLogin;
    std::function<void()> loadDeviceInfo;
    std::function<void()> checkHosts;
    std::function<void()> loadPrinters;
    std::function<void()> closeBluetooth;
    std::function<void(const QString &)> openUrl;
    // Tells the user what a start found damaged and kept, in a dialog that stays until closed.
    std::function<void(const QString &)> tellKeptData;

    // The steps in force; tests replace members and restore with reset.
    static HomeStartSteps &current();
    static void reset();
    // Every step does nothing: pictures and tests that only look at the page.
    static HomeStartSteps quiet();
};
