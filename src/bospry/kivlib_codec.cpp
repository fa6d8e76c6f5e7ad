#include "bospry/kivlib_codec.h"

#include <QtEndian>

namespace kivlib {

namespace {

template <class T>
void appendLittle(QByteArray &out, T value)
{
    char bytes[sizeof(T)];
    qToLittleEndian(value, bytes);
    out.append(bytes, sizeof(T));
}

// No single field of a call is this large; a longer prefix means a corrupt buffer, not a big page.
constexpr std::uint32_t kMaxEntries = 1u << 20;

} // namespace

WireWriter &WireWriter::boolean(bool value)
{
    return u8(value ? 1 : 0);
}

WireWriter &WireWriter::u8(std::uint8_t value)
{
    data_.append(char(value));
    return *this;
}

WireWriter &WireWriter::u16(std::uint16_t value)
{
    appendLittle(data_, value);
    return *this;
}

WireWriter &WireWriter::u32(std::uint32_t value)
{
    appendLittle(data_, value);
    return *this;
}

WireWriter &WireWriter::text(const QString &value)
{
    return bytes(value.toUtf8());
}

WireWriter &WireWriter::bytes(const QByteArray &value)
{
    u32(std::uint32_t(value.size()));
    data_.append(value);
    return *this;
}

WireWriter &WireWriter::optionalText(const std::optional<QString> &value)
{
    if (!value)
        return absent();
    return u8(1).text(*value);
}

WireWriter &WireWriter::map(const BindPrintOptions::Options &entries)
{
    u32(std::uint32_t(entries.size()));
    for (const auto &[key, value] : entries)
        text(key).text(value);
    return *this;
}

WireWriter &WireWriter::texts(const QStringList &values)
{
    u32(std::uint32_t(values.size()));
    for (const QString &value : values)
        text(value);
    return *this;
}

WireWriter &WireWriter::options(const std::optional<BindPrintOptions> &value)
{
    if (!value)
        return absent();
    u8(1);
    absent();
    u8(1).u16(value->copies);
    u8(1).u16(value->pageWidth);
    u8(1).u16(value->pageHeight);
    absent();
    u8(1).map(value->pageOptions);
    u8(1).u32(value->columnCount);
    u8(1).u32(value->columnGap);
    u8(1).u16(value->dotsPerMm);
    absent();
    absent();
    return u8(1).map(value->extraOptions);
}

const char *WireReader::take(qsizetype count)
{
    if (count < 0 || data_.size() - at_ < count)
        throw WireError("the buffer ends inside a value");
    const char *at = data_.constData() + at_;
    at_ += count;
    return at;
}

bool WireReader::boolean()
{
    const std::uint8_t value = u8();
    if (value > 1)
        throw WireError("a boolean is neither 0 nor 1");
    return value == 1;
}

std::uint8_t WireReader::u8()
{
    return std::uint8_t(*take(1));
}

std::uint16_t WireReader::u16()
{
    return qFromLittleEndian<std::uint16_t>(take(2));
}

std::uint32_t WireReader::u32()
{
    return qFromLittleEndian<std::uint32_t>(take(4));
}

QString WireReader::text()
{
    return QString::fromUtf8(bytes());
}

QByteArray WireReader::bytes()
{
    const std::uint32_t size = u32();
    return QByteArray(take(qsizetype(size)), qsizetype(size));
}

bool WireReader::present()
{
    const std::uint8_t flag = u8();
    if (flag > 1)
        throw WireError("an optional value's presence byte is neither 0 nor 1");
    return flag == 1;
}

std::optional<QString> WireReader::optionalText()
{
    if (!present())
        return std::nullopt;
    return text();
}

BindPrintOptions::Options WireReader::map()
{
    const std::uint32_t count = u32();
    if (count > kMaxEntries)
        throw WireError("a map holds more entries than any call sends");
    BindPrintOptions::Options entries;
    for (std::uint32_t i = 0; i < count; ++i) {
        QString key = text();
        entries.append({key, text()});
    }
    return entries;
}

QStringList WireReader::texts()
{
    const std::uint32_t count = u32();
    if (count > kMaxEntries)
        throw WireError("a list holds more entries than any call sends");
    QStringList values;
    for (std::uint32_t i = 0; i < count; ++i)
        values << text();
    return values;
}

std::optional<BindPrintOptions> WireReader::options()
{
    if (!present())
        return std::nullopt;
    // Fields the application never sets are skipped by their presence byte; none of them may be present.
    auto unset = [this] {
        if (present())
            throw WireError("an options field the bridge never sets is present");
    };
    BindPrintOptions options;
    unset();
    if (present())
        options.copies = u16();
    if (present())
        options.pageWidth = u16();
    if (present())
        options.pageHeight = u16();
    unset();
    if (present())
        options.pageOptions = map();
    if (present())
        options.columnCount = u32();
    if (present())
        options.columnGap = u32();
    if (present())
        options.dotsPerMm = u16();
    unset();
    unset();
    if (present())
        options.extraOptions = map();
    return options;
}

QByteArray successReply(const QByteArray &result)
{
    QByteArray reply(1, char(Status::success));
    return reply + result;
}

QByteArray failureReply(const QString &text, Status status)
{
    WireWriter writer;
    writer.u8(std::uint8_t(status)).text(text);
    return writer.data();
}

} // namespace kivlib
