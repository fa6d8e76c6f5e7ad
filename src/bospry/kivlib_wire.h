// The loaded print library: its functions called by number with their argument bytes.
#pragma once

#include "bospry/kivlib_codec.h"

#include <QByteArray>
#include <QException>
#include <QLibrary>
#include <QString>

namespace kivlib {

class KivlibWire {
public:
    // Loads the library and checks it was built for this bridge; throws KivlibError when it cannot.
    explicit KivlibWire(const QString &path);

    // The reply bytes (status byte first).
    QByteArray call(Function function, const QByteArray &args) const;

private:
    using CallFn = std::uint8_t *(*)(std::int32_t, const std::uint8_t *, std::uint32_t, std::uint32_t *);
    using FreeFn = void (*)(std::uint8_t *);

    QLibrary library_;
    CallFn call_ = nullptr;
    FreeFn free_ = nullptr;
};

// A failure of the bridge or of a library function, with its text.
// A QException, so that it crosses from a print worker to whoever awaits the worker's future.
class KivlibError : public QException {
public:
    explicit KivlibError(QString text) : text_(std::move(text)), utf8_(text_.toUtf8()) {}
    const char *what() const noexcept override { return utf8_.constData(); }
    void raise() const override { throw *this; }
    KivlibError *clone() const override { return new KivlibError(*this); }
    QString text() const { return text_; }

private:
    QString text_;
    QByteArray utf8_;
};

} // namespace kivlib
