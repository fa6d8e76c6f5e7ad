#include "fake_peripheral/scripted_printer.h"

#include "app/bean/device_bean.h"
#include "app/net/net_json_extension.h"
#include "app/utils/app_events.h"
#include "app/utils/current_printer.h"
#include "app/utils/setting_write.h"
#include "json_input/json_input.h"
#include "nubo/windows_bluetooth.h"

#include <QFile>
#include <QTimer>

#include <cerrno>
#include <cstring>
#include <optional>

#include <nlohmann/json.hpp>

namespace fakeble {

// Keeps what the printer received in a file too, so a run in a window can be checked afterwards. The file is
// written through a buffer and flushed a moment after the last write rather than at every chunk: a page comes
// in chunks of a few hundred bytes, and a system call each made the file a cost of the print road. Every write
// and flush is checked: a record that could not be kept whole (a full disk) keeps the first reason, and takes
// nothing more.
class RecordingCentral : public FakeBleCentral {
public:
    RecordingCentral(std::shared_ptr<nubo::BleClock> clock, const QString &path)
        : FakeBleCentral(std::move(clock)), file_(path)
    {
        flushSoon_.setSingleShot(true);
        flushSoon_.setInterval(kFlushDelayMs);
        QObject::connect(&flushSoon_, &QTimer::timeout, this, [this] { flush(); });
    }

    void took(const QByteArray &chunk) override
    {
        if (opened()) {
            if (file_.write(chunk) != chunk.size()) {
                failed();
                return;
            }
            if (!flushSoon_.isActive())
                flushSoon_.start();
        }
    }

    void flush()
    {
        flushSoon_.stop();
        if (opened() && !file_.flush())
            failed();
    }

    const std::optional<QString> &failure() const { return failure_; }

private:
    void failed()
    {
        // The system's own words for the failure: the file's error text after a failed flush is not always
        // more than "Unknown error".
        const int error = errno;
        failure_ = QStringLiteral("%1: %2").arg(file_.fileName(), error != 0 ? QString::fromLocal8Bit(std::strerror(error))
                                                                            : file_.errorString());
        qWarning("scripted printer: %s", qPrintable(*failure_));
        file_.close();
    }

    // The file is made when the printer first takes something, or is flushed: a printer that connects while
    // its run still checks what it will print leaves nothing behind when the run stops before printing.
    bool opened()
    {
        if (!file_.isOpen() && !triedToOpen_ && !file_.fileName().isEmpty()) {
            triedToOpen_ = true;
            if (!file_.open(QIODevice::WriteOnly | QIODevice::Append))
                failed();
        }
        return file_.isOpen() && !failure_;
    }

    static constexpr int kFlushDelayMs = 100;
    QFile file_;
    bool triedToOpen_ = false;
    std::optional<QString> failure_;
    QTimer flushSoon_;
};

PrinterConfigRead readPrinterConfig(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {std::nullopt, QStringLiteral("cannot read %1: %2").arg(path, file.errorString())};
    QString why;
    const auto json = JsonInput::parse(file.readAll(), &why);
    if (json.is_discarded())
        return {std::nullopt, QStringLiteral("%1 is not JSON: %2").arg(path, why)};
    if (!json.is_object())
        return {std::nullopt, QStringLiteral("%1 is not a JSON object").arg(path)};
    try {
        return {json.contains("attribute") ? DeviceBean::fromJson(json).attribute : DeviceConfigBean::fromJson(json),
                QString()};
    } catch (const NetJsonError &e) {
        return {std::nullopt, QStringLiteral("%1: %2").arg(path, QString::fromUtf8(e.what()))};
    }
}

ScriptedPrinter::ScriptedPrinter(DeviceConfigBean config, std::shared_ptr<nubo::BleClock> clock,
                                 const QString &receivedPath)
    : config_(std::move(config)), central_(std::make_shared<RecordingCentral>(clock, receivedPath))
{
    central_->addPeripheral(labelPrinter(QString::fromLatin1(id), QString::fromLatin1(name)));
    nubo::WindowsBluetooth::install(std::make_unique<nubo::WindowsBluetooth>(central_, std::move(clock)));
    // The print manager took the catalogue's defaults for the unknown name when it connected; the
    // subscription comes before any screen's, so screens refreshing on the same message see the file's.
    connected_ = eventBus().on<PrinterStateRefreshEvent>([this](const PrinterStateRefreshEvent &event) {
        if (event.data.value_or(false))
            applyConfig();
    });
}

FakeBleCentral &ScriptedPrinter::central()
{
    return *central_;
}

QByteArray ScriptedPrinter::received() const
{
    return central_->received(QString::fromLatin1(id));
}

void ScriptedPrinter::flushReceived()
{
    central_->flush();
}

std::optional<QString> ScriptedPrinter::recordFailure() const
{
    return central_->failure();
}

void ScriptedPrinter::applyConfig() const
{
    DeviceBean current = CurrentPrinter::instance().device();
    if (current.mac != QLatin1String(id))
        return;
    current.attribute = config_;
    SettingWrite::logged(CurrentPrinter::instance().remember(current, true), "the connected printer");
}

} // namespace fakeble
