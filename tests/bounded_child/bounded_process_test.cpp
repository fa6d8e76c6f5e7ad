// A program started to serve pieces of work: what it is started with, and how it is stopped.
#include "bounded_child/bounded_process.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QList>

#include <pthread.h>
#include <signal.h>

#include <thread>

namespace {

using namespace std::chrono_literals;

const BoundedChild::Limits kLimits{10s, 256LL << 20, 1LL << 20};

// The shell as the served program: its script talks over the socket it is given as descriptor 3.
std::unique_ptr<BoundedProcess> startScript(const char *script)
{
    return BoundedProcess::start(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), QString::fromLatin1(script),
                                                             QStringLiteral("sh")},
                                 kLimits);
}

// Reads what the program writes until it ends (its socket closes).
QByteArray readToEnd(BoundedProcess &process)
{
    QByteArray all;
    char byte = 0;
    while (process.receive(&byte, 1))
        all.append(byte);
    return all;
}

// The signal masks /proc shows for the program ("SigBlk:\t...", "SigIgn:\t...") as numbers.
quint64 maskOf(const QByteArray &status, const char *name)
{
    for (const QByteArray &line : status.split('\n'))
        if (line.startsWith(name))
            return line.mid(int(qstrlen(name))).trimmed().toULongLong(nullptr, 16);
    ADD_FAILURE() << name << " is not in " << status.toStdString();
    return ~0ULL;
}

} // namespace

// The limits end the program by SIGXCPU, and a vanished reader by SIGPIPE: a program started from a thread that
// blocks them, in a process that ignores them, must still start with none blocked and both at their default.
TEST(BoundedProcess, StartsWithNoSignalBlockedAndTheLimitSignalsAtTheirDefault)
{
    QByteArray status;
    std::thread starter([&status] {
        sigset_t blocked;
        sigemptyset(&blocked);
        sigaddset(&blocked, SIGXCPU);
        sigaddset(&blocked, SIGPIPE);
        sigaddset(&blocked, SIGTERM);
        pthread_sigmask(SIG_BLOCK, &blocked, nullptr);
        struct sigaction ignore {};
        ignore.sa_handler = SIG_IGN;
        struct sigaction pipeBefore {}, cpuBefore {};
        sigaction(SIGPIPE, &ignore, &pipeBefore);
        sigaction(SIGXCPU, &ignore, &cpuBefore);
        // The shell runs a command of its own with no signal blocked, so the command takes its place: what
        // it reads is what the program was started with.
        const std::unique_ptr<BoundedProcess> process = startScript("exec grep '^Sig' /proc/self/status >&3");
        sigaction(SIGPIPE, &pipeBefore, nullptr);
        sigaction(SIGXCPU, &cpuBefore, nullptr);
        if (process)
            status = readToEnd(*process);
    });
    starter.join();
    ASSERT_FALSE(status.isEmpty()) << "the program did not start or said nothing";
    EXPECT_EQ(maskOf(status, "SigBlk:"), 0u) << status.toStdString();
    const quint64 ignored = maskOf(status, "SigIgn:");
    for (const int signal : {SIGXCPU, SIGPIPE})
        EXPECT_EQ(ignored & (1ULL << (signal - 1)), 0u) << "signal " << signal << " is ignored: " << status.toStdString();
}

// What is sent reaches the program and its answer comes back; a program that crashes or ends without finishing
// its piece fails it, and ended() says so instead of an answer.
TEST(BoundedProcess, AnswersComeBackAndAProgramThatEndsWithoutOneFailsItsPiece)
{
    const std::unique_ptr<BoundedProcess> echo = startScript("head -c 5 <&3 >&3");
    ASSERT_TRUE(echo);
    ASSERT_TRUE(echo->send("piece", 5));
    char answer[5] = {};
    ASSERT_TRUE(echo->receive(answer, 5));
    EXPECT_EQ(QByteArray(answer, 5), QByteArray("piece"));

    struct Case {
        const char *name;
        const char *script;
    };
    const QList<Case> cases = {
        {"crashes", "kill -SEGV $$"},
        {"ends quietly", "exit 0"},
    };
    for (const Case &c : cases) {
        const std::unique_ptr<BoundedProcess> process = startScript(c.script);
        ASSERT_TRUE(process) << c.name;
        char byte = 0;
        EXPECT_FALSE(process->receive(&byte, 1)) << c.name;
        EXPECT_EQ(process->ended(), BoundedChild::End::Failed) << c.name;
    }
}
