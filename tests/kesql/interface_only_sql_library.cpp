// An SQL server library written from the library's interface alone, sharing no code with the bridge or
// with our own library: StartServer and FreePointer, one loopback connection of 16-byte big-endian framed
// JSON-RPC batches, and requests whose params hold exactly the keys the interface names, in its order
// (anything else is answered with an error). It knows one table of one row and keeps no databases.
// interface_only_started_with tells the test what StartServer was given.
#include <nlohmann/json.hpp>
#include <zlib.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>
#include <vector>

#define INTERFACE_ONLY_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

using Json = nlohmann::ordered_json;

std::mutex startedMutex;
std::string startedWith;

bool readAll(int fd, char *into, size_t n)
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

uint32_t word(const char *b)
{
    const auto *u = reinterpret_cast<const uint8_t *>(b);
    return uint32_t(u[0]) << 24 | uint32_t(u[1]) << 16 | uint32_t(u[2]) << 8 | u[3];
}

void putWord(std::string &out, uint32_t value)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(char(value >> shift));
}

// One reply message in one package, closed with `flag` (2: more replies to this request follow).
void send(int fd, const Json &reply, uint32_t flag)
{
    const std::string payload = Json::array({reply}).dump();
    std::string package;
    putWord(package, uint32_t(payload.size()));
    putWord(package, 1);
    putWord(package, uint32_t(::crc32(0, reinterpret_cast<const Bytef *>(payload.data()), uInt(payload.size()))));
    putWord(package, flag);
    package += payload;
    ::send(fd, package.data(), package.size(), MSG_NOSIGNAL);
}

Json result(const Json &id, const Json &value)
{
    return {{"jsonrpc", "2.0"}, {"id", id}, {"result", value}};
}

bool keysAre(const Json &object, std::vector<std::string> keys)
{
    if (!object.is_object() || object.size() != keys.size())
        return false;
    size_t at = 0;
    for (auto it = object.begin(); it != object.end(); ++it, ++at)
        if (it.key() != keys[at] || !it.value().is_string())
            return false;
    return true;
}

// Answers one request; false once the server is to stop.
bool answer(int fd, const Json &request, std::vector<std::pair<std::string, std::string>> &connections)
{
    const Json id = request.value("id", Json());
    const std::string method = request.value("method", "");
    const Json params = request.value("params", Json());
    const auto refuse = [&](const std::string &why) {
        send(fd, {{"jsonrpc", "2.0"}, {"id", id}, {"error", {{"code", -32602}, {"message", "kesql >>> " + why}, {"data", nullptr}}}}, 0);
        return true;
    };
    std::vector<std::string> requestKeys;
    for (auto it = request.begin(); it != request.end(); ++it)
        requestKeys.push_back(it.key());
    if (requestKeys != std::vector<std::string>{"jsonrpc", "id", "method", "params"} || !id.is_string())
        return refuse("a request is jsonrpc, id, method, params");
    if (method == "kesql_addConnection") {
        if (!keysAre(params, {"dsn", "name"}))
            return refuse("params are dsn, name");
        connections.emplace_back(params["name"], params["dsn"]);
        send(fd, result(id, params["name"]), 0);
    } else if (method == "kesql_listConnections") {
        if (!keysAre(params, {}))
            return refuse("no params");
        Json list = Json::array();
        for (const auto &[name, dsn] : connections)
            list.push_back({name, dsn});
        send(fd, result(id, list), 0);
    } else if (method == "kesql_querySql") {
        if (!keysAre(params, {"connection", "sql"}))
            return refuse("params are connection, sql");
        send(fd, result(id, {{"part", "columns"}, {"data", {"id", "label"}}}), 2);
        send(fd, result(id, {{"part", "column_types"}, {"data", {"INT4", "NAME"}}}), 2);
        send(fd, result(id, {{"part", "data"}, {"data", Json::array({Json::array({"1", "4142"})})}}), 2);
        send(fd, result(id, {{"part", "empty"}, {"data", nullptr}}), 0);
    } else if (method == "kesql_stopServer") {
        if (!keysAre(params, {"address"}))
            return refuse("params are address");
        send(fd, result(id, "stopped " + params["address"].get<std::string>()), 0);
        return false;
    } else {
        return refuse("unknown method");
    }
    return true;
}

std::string serve(const char *host, int32_t port)
{
    const int server = ::socket(AF_INET, SOCK_STREAM, 0);
    const int on = 1;
    ::setsockopt(server, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(uint16_t(port));
    if (::inet_pton(AF_INET, host, &address.sin_addr) != 1
        || ::bind(server, reinterpret_cast<sockaddr *>(&address), sizeof address) != 0 || ::listen(server, 4) != 0) {
        ::close(server);
        return "cannot listen";
    }
    std::vector<std::pair<std::string, std::string>> connections;
    bool running = true;
    while (running) {
        const int client = ::accept(server, nullptr, nullptr);
        if (client < 0)
            break;
        std::string message;
        for (;;) {
            char header[16];
            if (!readAll(client, header, sizeof header))
                break;
            std::string payload(word(header), '\0');
            if (!readAll(client, payload.data(), payload.size()))
                break;
            message += payload;
            if (word(header + 12) == 1)
                continue;
            const Json batch = Json::parse(message, nullptr, false);
            message.clear();
            if (!batch.is_array())
                break;
            for (const Json &request : batch)
                running = running && answer(client, request, connections);
            if (!running)
                break;
        }
        ::close(client);
    }
    ::close(server);
    return "server stopped";
}

} // namespace

INTERFACE_ONLY_EXPORT char *StartServer(const char *host, int32_t port, const char *folder)
{
    {
        std::lock_guard<std::mutex> lock(startedMutex);
        startedWith = std::string(host) + "|" + std::to_string(port) + "|" + folder;
    }
    return ::strdup(serve(host, port).c_str());
}

INTERFACE_ONLY_EXPORT void FreePointer(int64_t *text)
{
    std::free(text);
}

INTERFACE_ONLY_EXPORT const char *interface_only_started_with()
{
    std::lock_guard<std::mutex> lock(startedMutex);
    static std::string copy;
    copy = startedWith;
    return copy.c_str();
}
