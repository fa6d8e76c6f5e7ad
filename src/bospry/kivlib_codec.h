// The byte form in which the print library takes its arguments and gives its replies: little-endian
// numbers, length-prefixed texts and byte arrays, one presence byte before each optional value.
#pragma once

#include "app/bean/bind_print_options.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>
#include <stdexcept>

namespace kivlib {

// Function numbers of the print library.
enum class Function : std::int32_t {
    defaultPrinter = 1,
    initApp = 3,
    preference = 4,
    printWithBytes = 5,
    printWithSocket = 8,
    printers = 9,
};

// The first byte of every reply.
enum class Status : std::uint8_t { success = 0, failure = 1, libraryFailure = 3 };

// The bridge's own version; the library must report the same one.
constexpr std::uint32_t kInterfaceVersion = 1;

// A buffer that ends early or holds a value out of its range.
class WireError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class WireWriter {
public:
    WireWriter &boolean(bool value);
    WireWriter &u8(std::uint8_t value);
    WireWriter &u16(std::uint16_t value);
    WireWriter &u32(std::uint32_t value);
    WireWriter &text(const QString &value);
    WireWriter &bytes(const QByteArray &value);
    WireWriter &optionalText(const std::optional<QString> &value);
    WireWriter &absent() { return u8(0); }
    WireWriter &map(const BindPrintOptions::Options &entries);
    WireWriter &texts(const QStringList &values);
    // The twelve fields, the four the application never sets written as absent.
    WireWriter &options(const std::optional<BindPrintOptions> &value);

    const QByteArray &data() const { return data_; }

private:
    QByteArray data_;
};

class WireReader {
public:
    explicit WireReader(QByteArray data) : data_(std::move(data)) {}

    bool boolean();
    std::uint8_t u8();
    std::uint16_t u16();
    std::uint32_t u32();
    QString text();
    QByteArray bytes();
    // The presence byte of an optional value.
    bool present();
    std::optional<QString> optionalText();
    BindPrintOptions::Options map();
    QStringList texts();
    std::optional<BindPrintOptions> options();

    bool atEnd() const { return at_ == data_.size(); }
    // Everything not read yet.
    QByteArray rest() const { return data_.mid(at_); }

private:
    const char *take(qsizetype count);

    QByteArray data_;
    qsizetype at_ = 0;
};

// A reply: success with its result bytes, or a failure with its text.
QByteArray successReply(const QByteArray &result = {});
QByteArray failureReply(const QString &text, Status status = Status::failure);

} // namespace kivlib
