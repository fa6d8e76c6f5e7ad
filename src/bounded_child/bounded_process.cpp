#include "bounded_child/bounded_process.h"

#include <QFile>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>
#include <vector>

extern char **environ;

namespace {

pid_t expectedParent = 0;
// Sent when the thread that started the program ends; the process it belongs to may live on.
constexpr int kParentSignal = SIGUSR2;

} // namespace

void BoundedProcess::endWithParent(pid_t parent)
{
    expectedParent = parent;
    struct sigaction action{};
    // A program whose parent process ended is adopted by another: then it ends too. When only the thread that
    // started it ended, the parent is the same process and nothing happens.
    action.sa_handler = [](int) {
        if (getppid() != expectedParent)
            _exit(kParentGoneExit);
    };
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(kParentSignal, &action, nullptr);
    prctl(PR_SET_PDEATHSIG, kParentSignal);
    // Ended before the watch began.
    if (getppid() != parent)
        _exit(kParentGoneExit);
}

std::unique_ptr<BoundedProcess> BoundedProcess::start(const QString &program, const QStringList &arguments,
                                                      const BoundedChild::Limits &limits)
{
    int ends[2];
    if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends) != 0)
        return nullptr;
    // The program's end moves to kSocket; from a number above it, so that the move is never onto itself.
    const int theirs = fcntl(ends[1], F_DUPFD_CLOEXEC, kSocket + 1);
    close(ends[1]);
    if (theirs < 0) {
        close(ends[0]);
        return nullptr;
    }
    QList<QByteArray> words{QFile::encodeName(program)};
    for (const QString &argument : arguments)
        words.append(argument.toLocal8Bit());
    words << "--seconds" << QByteArray::number(qint64(std::chrono::ceil<std::chrono::seconds>(limits.time).count()))
          << "--memory" << QByteArray::number(limits.memoryBytes) << "--parent" << QByteArray::number(getpid());
    std::vector<char *> argv;
    for (QByteArray &word : words)
        argv.push_back(word.data());
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, theirs, kSocket);
    // Another thread may have opened a descriptor without close-on-exec; the program holds none of ours.
    posix_spawn_file_actions_addclosefrom_np(&actions, kSocket + 1);
    // The program's limits end it by signals, which a thread of ours may block or the process ignore.
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t none, defaults;
    sigemptyset(&none);
    sigemptyset(&defaults);
    sigaddset(&defaults, SIGXCPU);
    sigaddset(&defaults, SIGPIPE);
    posix_spawnattr_setsigmask(&attributes, &none);
    posix_spawnattr_setsigdefault(&attributes, &defaults);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
    std::vector<char *> environment;
    for (char **variable = environ; *variable; ++variable)
        environment.push_back(*variable);
#ifdef __SANITIZE_ADDRESS__
    // AddressSanitizer's allocator draws on address space it reserved at start, which the limit on the address
    // space does not see; its own limit on resident memory stands in, with room for what it keeps itself.
    constexpr qint64 kSanitizerOwnBytes = 512LL * 1024 * 1024;
    QByteArray sanitizer = qgetenv("ASAN_OPTIONS");
    sanitizer = "ASAN_OPTIONS=" + sanitizer + (sanitizer.isEmpty() ? "" : ":") + "hard_rss_limit_mb="
                + QByteArray::number((limits.memoryBytes + kSanitizerOwnBytes) >> 20);
    std::erase_if(environment, [](const char *variable) { return std::strncmp(variable, "ASAN_OPTIONS=", 13) == 0; });
    environment.push_back(sanitizer.data());
#endif
    environment.push_back(nullptr);
    pid_t pid = -1;
    const int failed = posix_spawn(&pid, argv[0], &actions, &attributes, argv.data(), environment.data());
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    close(theirs);
    if (failed != 0) {
        close(ends[0]);
        return nullptr;
    }
    return std::unique_ptr<BoundedProcess>(new BoundedProcess(pid, ends[0], limits));
}

BoundedProcess::BoundedProcess(int pid, int socket, const BoundedChild::Limits &limits)
    : pid_(pid), socket_(socket), limits_(limits)
{
}

BoundedProcess::~BoundedProcess()
{
    (void)ended();
}

bool BoundedProcess::ready(short events, std::chrono::steady_clock::time_point deadline)
{
    for (;;) {
        const qint64 left =
            std::chrono::ceil<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now()).count();
        pollfd waiting{socket_, events, 0};
        const int answered = left > 0 ? poll(&waiting, 1, int(std::min<qint64>(left, INT_MAX))) : 0;
        if (answered < 0 && errno == EINTR)
            continue;
        if (answered > 0)
            return true;
        timedOut_ = answered == 0;
        if (!reaped_)
            kill(pid_, SIGKILL);
        return false;
    }
}

bool BoundedProcess::transfer(short events, qint64 size, const std::function<ssize_t(qint64, size_t)> &step)
{
    const auto deadline = std::chrono::steady_clock::now() + BoundedChild::kClockFactor * limits_.time;
    for (qint64 at = 0; at < size;) {
        if (!ready(events, deadline))
            return false;
        const ssize_t moved = step(at, size_t(std::min<qint64>(size - at, SSIZE_MAX)));
        if (moved < 0 && (errno == EINTR || errno == EAGAIN))
            continue;
        // The program's end closes when it ends.
        if (moved <= 0)
            return false;
        at += moved;
    }
    return true;
}

bool BoundedProcess::send(const void *data, qint64 size)
{
    const char *bytes = static_cast<const char *>(data);
    return transfer(POLLOUT, size, [&](qint64 at, size_t most) {
        return ::send(socket_, bytes + at, most, MSG_NOSIGNAL | MSG_DONTWAIT);
    });
}

bool BoundedProcess::receive(void *data, qint64 size)
{
    char *bytes = static_cast<char *>(data);
    return transfer(POLLIN, size, [&](qint64 at, size_t most) { return recv(socket_, bytes + at, most, MSG_DONTWAIT); });
}

BoundedChild::End BoundedProcess::ended()
{
    if (reaped_)
        return end_;
    // A program that ended has let its socket go; one that still runs is stopped, having failed its piece.
    close(socket_);
    kill(pid_, SIGKILL);
    int status = 0;
    rusage used{};
    while (wait4(pid_, &status, 0, &used) < 0 && errno == EINTR) {
    }
    reaped_ = true;
    end_ = timedOut_ ? BoundedChild::End::TimedOut
                     : BoundedChild::endOf(status, used.ru_utime.tv_sec + used.ru_stime.tv_sec, limits_);
    // A program stopped here without a reason of its own did not finish its piece.
    if (end_ == BoundedChild::End::Answered)
        end_ = BoundedChild::End::Failed;
    return end_;
}
