// A print library written only from the library's interface, sharing no code with the bridge or with our
// own library: functions by number with little-endian arguments, and the page stream of 16-byte
// big-endian headers answered with one byte per package. It takes nothing the interface does not name
// (a byte after the last argument fails the call, a stream starts with the first page's first package)
// and, like a library busy printing, stays silent for six seconds after the first package of the second
// page. It knows one printer, "Interface Printer", also its default; a call naming another fails with
// "no printer named " and the name. What it does it writes into the call's working folder: a stream's
// pages as page-1.png, page-2.png, ..., one printed image as image.png with the options it read in
// options.txt, and the printer whose preferences were opened in preference.txt.
#include <zlib.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace {

constexpr std::chrono::seconds kSilence{6};
constexpr const char *kPrinter = "Interface Printer";

struct Reader {
    const uint8_t *at;
    const uint8_t *end;
    const uint8_t *take(size_t n)
    {
        if (size_t(end - at) < n)
            throw std::runtime_error("arguments end early");
        const uint8_t *here = at;
        at += n;
        return here;
    }
    uint32_t u8() { return *take(1); }
    uint32_t u16()
    {
        const uint8_t *b = take(2);
        return b[0] | uint32_t(b[1]) << 8;
    }
    uint32_t u32()
    {
        const uint8_t *b = take(4);
        return b[0] | uint32_t(b[1]) << 8 | uint32_t(b[2]) << 16 | uint32_t(b[3]) << 24;
    }
    std::string text()
    {
        const uint32_t n = u32();
        const uint8_t *b = take(n);
        return std::string(reinterpret_cast<const char *>(b), n);
    }
    bool present()
    {
        const uint32_t flag = u8();
        if (flag > 1)
            throw std::runtime_error("presence byte is neither 0 nor 1");
        return flag == 1;
    }
    std::optional<std::string> optionalText() { return present() ? std::optional(text()) : std::nullopt; }
    std::string map()
    {
        std::string entries;
        for (uint32_t n = u32(); n > 0; --n) {
            entries += entries.empty() ? "" : ",";
            entries += text();
            entries += "=" + text();
        }
        return entries;
    }
    // The twelve fields of the print options, each behind its presence byte, one "name=value" line each.
    std::string options()
    {
        if (!present())
            return "none\n";
        std::string read;
        const auto field = [&](const char *name, auto value) {
            if (present())
                read += std::string(name) + "=" + value() + "\n";
        };
        const auto number16 = [this] { return std::to_string(u16()); };
        const auto number32 = [this] { return std::to_string(u32()); };
        const auto entries = [this] { return map(); };
        if (present())
            throw std::runtime_error("field 1 is never sent");
        field("copies", number16);
        field("pageWidth", number16);
        field("pageHeight", number16);
        if (present())
            throw std::runtime_error("field 5 is never sent");
        field("pageOptions", entries);
        field("columnCount", number32);
        field("columnGap", number32);
        field("dotsPerMm", number16);
        if (present() || present())
            throw std::runtime_error("fields 10 and 11 are never sent");
        field("extraOptions", entries);
        return read;
    }
    void finished() const
    {
        if (at != end)
            throw std::runtime_error("bytes after the last argument");
    }
};

std::vector<uint8_t> reply(uint8_t status, const std::string &text = {}, bool withText = false)
{
    std::vector<uint8_t> out{status};
    if (withText) {
        const uint32_t n = uint32_t(text.size());
        for (int shift = 0; shift < 32; shift += 8)
            out.push_back(uint8_t(n >> shift));
        out.insert(out.end(), text.begin(), text.end());
    }
    return out;
}

bool readAll(int fd, uint8_t *into, size_t n)
{
    while (n > 0) {
        const ssize_t got = ::recv(fd, into, n, 0);
        if (got <= 0)
            return false;
        into += got;
        n -= size_t(got);
    }
    return true;
}

uint32_t bigEndian(const uint8_t *b)
{
    return uint32_t(b[0]) << 24 | uint32_t(b[1]) << 16 | uint32_t(b[2]) << 8 | b[3];
}

// Listens on 127.0.0.1:port, takes one connection and reads pages until the last one.
std::vector<std::string> receive(uint32_t port)
{
    const int server = ::socket(AF_INET, SOCK_STREAM, 0);
    const int on = 1;
    ::setsockopt(server, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(uint16_t(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::bind(server, reinterpret_cast<sockaddr *>(&address), sizeof address) != 0 || ::listen(server, 1) != 0) {
        const std::string why = std::strerror(errno);
        ::close(server);
        throw std::runtime_error("port " + std::to_string(port) + " is not ours: " + why);
    }
    const int client = ::accept(server, nullptr, nullptr);
    ::close(server);
    if (client < 0)
        throw std::runtime_error("no connection");
    std::vector<std::string> pages;
    std::string page;
    uint32_t expected = 1;
    for (;;) {
        uint8_t header[16];
        if (!readAll(client, header, sizeof header))
            break;
        const uint32_t length = bigEndian(header), sequence = bigEndian(header + 4), crc = bigEndian(header + 8),
                       flag = bigEndian(header + 12);
        std::string payload(length, '\0');
        if (length > 0xFFFF0 || !readAll(client, reinterpret_cast<uint8_t *>(payload.data()), length))
            break;
        const uint32_t actual = uint32_t(::crc32(0, reinterpret_cast<const Bytef *>(payload.data()), uInt(length)));
        if (actual != crc || sequence != expected || flag > 2) {
            const uint8_t stop = 0;
            ::send(client, &stop, 1, MSG_NOSIGNAL);
            break;
        }
        if (pages.size() == 1 && sequence == 1)
            std::this_thread::sleep_for(kSilence);
        page += payload;
        ++expected;
        const uint8_t goOn = 1;
        ::send(client, &goOn, 1, MSG_NOSIGNAL);
        if (flag == 1)
            continue;
        pages.push_back(std::move(page));
        page.clear();
        expected = 1;
        if (flag == 0)
            break;
    }
    ::close(client);
    return pages;
}

void write(const std::optional<std::string> &folder, const std::string &name, const std::string &bytes)
{
    std::ofstream(folder.value_or(".") + "/" + name, std::ios::binary) << bytes;
}

// The printer a call names, refused unless it is the one this library knows.
std::string printer(Reader &args)
{
    const std::string name = args.text();
    if (name != kPrinter)
        throw std::runtime_error("no printer named " + name);
    return name;
}

std::vector<uint8_t> run(int32_t function, Reader args)
{
    switch (function) {
    case 1: { // the default printer, present
        args.finished();
        std::vector<uint8_t> out = reply(0, kPrinter, true);
        out.insert(out.begin() + 1, 1);
        return out;
    }
    case 3:
        args.finished();
        return reply(0);
    case 4: {
        const std::string name = printer(args);
        const std::optional<std::string> folder = args.optionalText();
        args.finished();
        write(folder, "preference.txt", name);
        return reply(0);
    }
    case 5: {
        printer(args);
        const std::optional<std::string> folder = args.optionalText();
        const uint32_t length = args.u32();
        const std::string image(reinterpret_cast<const char *>(args.take(length)), length);
        const std::string options = args.options();
        args.finished();
        write(folder, "image.png", image);
        write(folder, "options.txt", options);
        return reply(0);
    }
    case 9: { // one printer
        args.finished();
        std::vector<uint8_t> out{0, 1, 0, 0, 0};
        const std::vector<uint8_t> name = reply(0, kPrinter, true);
        out.insert(out.end(), name.begin() + 1, name.end());
        return out;
    }
    case 8: {
        printer(args);
        const std::optional<std::string> folder = args.optionalText();
        const uint32_t port = args.u32();
        args.options();
        args.finished();
        const std::vector<std::string> pages = receive(port);
        for (size_t at = 0; at < pages.size(); ++at)
            write(folder, "page-" + std::to_string(at + 1) + ".png", pages[at]);
        return reply(0);
    }
    default:
        return reply(1, "function " + std::to_string(function) + " is not offered here", true);
    }
}

} // namespace

extern "C" __attribute__((visibility("default"))) uint32_t bospry_interface_version(void)
{
    return 1;
}

extern "C" __attribute__((visibility("default"))) uint8_t *bospry_call(int32_t function, const uint8_t *args,
                                                                       uint32_t length, uint32_t *replyLength)
{
    std::vector<uint8_t> out;
    try {
        out = run(function, Reader{args, args + (args ? length : 0)});
    } catch (const std::exception &error) {
        out = reply(1, error.what(), true);
    }
    auto *copy = static_cast<uint8_t *>(std::malloc(out.size()));
    std::memcpy(copy, out.data(), out.size());
    *replyLength = uint32_t(out.size());
    return copy;
}

extern "C" __attribute__((visibility("default"))) void bospry_free(uint8_t *reply)
{
    std::free(reply);
}
