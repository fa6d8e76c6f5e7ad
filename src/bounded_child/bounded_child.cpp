#include "bounded_child/bounded_child.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <climits>
#include <exception>
#include <new>

namespace {

volatile sig_atomic_t allocationFailed = 0;

// The processor time a child may take, in the whole seconds the system counts.
rlim_t processorSeconds(const BoundedChild::Limits &limits)
{
    return rlim_t(std::max<qint64>(1, std::chrono::ceil<std::chrono::seconds>(limits.time).count()));
}

// The process's address space now, in bytes; 0 when it cannot be told. Read without allocating, as the child
// of a threaded process must.
qint64 virtualBytes()
{
    const int fd = open("/proc/self/statm", O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return 0;
    char text[64] = {};
    const ssize_t got = read(fd, text, sizeof text - 1);
    close(fd);
    qint64 pages = 0;
    for (ssize_t at = 0; at < got && text[at] >= '0' && text[at] <= '9'; ++at)
        pages = pages * 10 + (text[at] - '0');
    return pages * sysconf(_SC_PAGESIZE);
}

// Another thread's child forked meanwhile holds a copy of every descriptor open at that moment, the other
// children's answer pipes among them, and a pipe ends only when every copy of its writing end is closed.
void closeAllBut(int kept)
{
    if ((kept <= 3 || close_range(3, unsigned(kept - 1), 0) == 0) && close_range(unsigned(kept + 1), UINT_MAX, 0) == 0)
        return;
    for (int fd = 3; fd < 65536; ++fd)
        if (fd != kept)
            close(fd);
}

[[noreturn]] void runChild(int answerFd, const BoundedChild::Limits &limits,
                           const std::function<void(BoundedChild::Answer &)> &work)
{
    closeAllBut(answerFd);
    // The child starts with its parent's address space; it may grow by the budget beyond that.
    if (const qint64 now = virtualBytes(); now > 0) {
        const rlimit limit{rlim_t(now + limits.memoryBytes), rlim_t(now + limits.memoryBytes)};
        setrlimit(RLIMIT_AS, &limit);
    }
    // Past the soft limit the system sends SIGXCPU, past the hard one SIGKILL; neither writes a core.
    const rlim_t seconds = processorSeconds(limits);
    const rlimit processor{seconds, seconds + 1};
    setrlimit(RLIMIT_CPU, &processor);
    const rlimit noCore{0, 0};
    setrlimit(RLIMIT_CORE, &noCore);
    BoundedChild::endOnOutOfMemory();
    BoundedChild::endAbortsForWantOfMemory();
    BoundedChild::Answer answer(answerFd);
    try {
        work(answer);
    } catch (const std::bad_alloc &) {
        _exit(BoundedChild::kOutOfMemoryExit);
    } catch (...) {
        _exit(1);
    }
    _exit(0);
}

} // namespace

void BoundedChild::endOnOutOfMemory()
{
    // A library that lets std::bad_alloc run into a function that may not throw ends in std::terminate.
    std::set_terminate([] {
        try {
            if (const std::exception_ptr thrown = std::current_exception())
                std::rethrow_exception(thrown);
        } catch (const std::bad_alloc &) {
            _exit(kOutOfMemoryExit);
        } catch (...) {
        }
        _exit(1);
    });
}

void BoundedChild::noteFailedAllocation()
{
    allocationFailed = 1;
}

void BoundedChild::endAbortsForWantOfMemory()
{
    struct sigaction action{};
    // Only calls safe in a signal handler: the heap may be in any state.
    action.sa_handler = [](int) {
        rlimit space{};
        const bool nearLimit = getrlimit(RLIMIT_AS, &space) == 0 && space.rlim_cur != RLIM_INFINITY
                               && virtualBytes() + kAbortMarginBytes >= qint64(space.rlim_cur);
        if (allocationFailed || nearLimit)
            _exit(kOutOfMemoryExit);
        // Back to the default (SA_RESETHAND): the abort goes on and ends the process by its signal.
    };
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESETHAND;
    sigaction(SIGABRT, &action, nullptr);
}

void BoundedChild::limitNextPiece(const Limits &limits)
{
    // Only the soft limits move: the program may raise them again for the piece after, up to the hard ones.
    const auto soft = [](int resource, rlim_t wanted) {
        rlimit limit{};
        if (getrlimit(resource, &limit) != 0)
            return;
        limit.rlim_cur = limit.rlim_max == RLIM_INFINITY ? wanted : std::min(wanted, limit.rlim_max);
        setrlimit(resource, &limit);
    };
    if (const qint64 now = virtualBytes(); now > 0)
        soft(RLIMIT_AS, rlim_t(now + limits.memoryBytes));
    rusage used{};
    getrusage(RUSAGE_SELF, &used);
    // Past the soft limit the system sends SIGXCPU, which ends the program; a second started counts whole.
    soft(RLIMIT_CPU, rlim_t(used.ru_utime.tv_sec + used.ru_stime.tv_sec + 1) + processorSeconds(limits));
}

BoundedChild::End BoundedChild::endOf(int waitStatus, qint64 processorSecondsUsed, const Limits &limits)
{
    const bool outOfTime = WIFSIGNALED(waitStatus)
                           && (WTERMSIG(waitStatus) == SIGXCPU
                               || (WTERMSIG(waitStatus) == SIGKILL && processorSecondsUsed >= qint64(processorSeconds(limits))));
    if (outOfTime)
        return End::TimedOut;
    if (WIFEXITED(waitStatus) && WEXITSTATUS(waitStatus) == 0)
        return End::Answered;
    if (WIFEXITED(waitStatus) && WEXITSTATUS(waitStatus) == kOutOfMemoryExit)
        return End::OutOfMemory;
    return End::Failed;
}

bool BoundedChild::Answer::write(const char *data, qint64 size)
{
    for (qint64 at = 0; at < size;) {
        const ssize_t written = ::write(fd_, data + at, size_t(std::min<qint64>(size - at, SSIZE_MAX)));
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return false;
        at += written;
    }
    return true;
}

BoundedChild::Result BoundedChild::run(const Limits &limits, const std::function<void(Answer &)> &work)
{
    using Clock = std::chrono::steady_clock;
    const Clock::time_point deadline = Clock::now() + kClockFactor * limits.time;
    int ends[2];
    if (pipe2(ends, O_CLOEXEC) != 0)
        return {};
    const pid_t child = fork();
    if (child < 0) {
        close(ends[0]);
        close(ends[1]);
        return {};
    }
    if (child == 0) {
        close(ends[0]);
        runChild(ends[1], limits, work);
    }
    close(ends[1]);

    Result result;
    bool stopped = false;
    std::array<char, 64 * 1024> chunk;
    for (;;) {
        const qint64 left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now()).count();
        pollfd readable{ends[0], POLLIN, 0};
        const int ready = left > 0 ? poll(&readable, 1, int(std::min<qint64>(left, INT_MAX))) : 0;
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready < 0) {
            result.end = End::Failed;
            stopped = true;
            break;
        }
        if (ready == 0) {
            result.end = End::TimedOut;
            stopped = true;
            break;
        }
        const ssize_t got = read(ends[0], chunk.data(), chunk.size());
        if (got < 0 && errno == EINTR)
            continue;
        // The writing end closes when the child ends.
        if (got <= 0)
            break;
        if (result.answer.size() + got > limits.answerBytes) {
            result.end = End::AnswerTooLarge;
            stopped = true;
            break;
        }
        result.answer.append(chunk.data(), got);
    }
    close(ends[0]);
    if (stopped)
        kill(child, SIGKILL);
    int status = 0;
    rusage used{};
    while (wait4(child, &status, 0, &used) < 0 && errno == EINTR) {
    }
    if (stopped) {
        result.answer.clear();
        return result;
    }
    result.end = endOf(status, used.ru_utime.tv_sec + used.ru_stime.tv_sec, limits);
    if (result.end != End::Answered)
        result.answer.clear();
    return result;
}
