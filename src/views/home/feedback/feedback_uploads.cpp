/*
 * Uploads pictures one at a time and gives a future with their links in the same order. Each
 * answer starts the next upload, and the shared Run carries the remaining pictures and the links
 * so far.
 */
#include "views/home/feedback/feedback_uploads.h"

#include "app/net/request_upload_client.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QPromise>

#include <functional>
#include <memory>

namespace feedback_uploads {

QFuture<std::optional<QStringList>> uploadInTurn(const QByteArrayList &pictures)
{
    struct Run {
        QPromise<std::optional<QStringList>> promise;
        QByteArrayList pending;
        QStringList links;
    };
    auto run = std::make_shared<Run>();
    run->pending = pictures;
    run->promise.start();
    auto finish = [run](std::optional<QStringList> links) {
        run->promise.addResult(std::move(links));
        run->promise.finish();
    };
    auto step = std::make_shared<std::function<void()>>();
    // The step holds itself only weakly; each pending upload keeps it alive until its answer.
    std::weak_ptr<std::function<void()>> weakStep = step;
    *step = [run, finish, weakStep] {
        if (run->pending.isEmpty())
            return finish(run->links);
        const QByteArray bytes = run->pending.takeFirst();
        RequestUploadClient::uploadFileData(bytes, QString::number(QDateTime::currentMSecsSinceEpoch()))
            .then(QCoreApplication::instance(), [run, finish, step = weakStep.lock()](const QString &address) {
                // An empty address ends the run without a list: if the second of three fails, the
                // third is not sent and the first link is dropped.
                if (address.isEmpty())
                    return finish(std::nullopt);
                run->links << address;
                (*step)();
            });
    };
    (*step)();
    // For no pictures the future is already finished here, with an empty list rather than nullopt.
    return run->promise.future();
}

} // namespace feedback_uploads
