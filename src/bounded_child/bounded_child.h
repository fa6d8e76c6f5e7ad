// Runs a piece of work in a forked child process with a time limit and a memory budget and brings back what it
// wrote: a library that cannot be told a limit, or that can corrupt its own heap, then costs a refused input
// instead of the process that asked.
#pragma once

#include <QByteArray>

#include <chrono>
#include <functional>

class BoundedChild {
public:
    struct Limits {
        // Processor time the work may take, counted in whole seconds: a busy machine slows the child without
        // using up its time. A child that waits instead of working is stopped after four times as long on the
        // clock.
        std::chrono::milliseconds time;
        // Address space the child may take beyond what it shares with its parent when it starts.
        qint64 memoryBytes;
        // Most the child may send back.
        qint64 answerBytes;
    };

    enum class End {
        Answered,
        TimedOut, // out of processor time, or of time on the clock
        OutOfMemory, // the work ran out of its budget (std::bad_alloc)
        AnswerTooLarge,
        Failed, // the work crashed or ended the child another way
    };

    struct Result {
        End end = End::Failed;
        QByteArray answer;
    };

    // The child's end of the answer.
    class Answer {
    public:
        explicit Answer(int fd) : fd_(fd) {}
        // False when the parent no longer reads.
        bool write(const char *data, qint64 size);
        bool write(const QByteArray &bytes) { return write(bytes.constData(), bytes.size()); }

    private:
        int fd_;
    };

    // Blocks the calling thread until the child ended or its time is up; call it off the UI thread. The work
    // runs in a copy of this process that has only the calling thread: it must not wait for anything another
    // thread would do, and it ends with the child (no exit handlers run).
    [[nodiscard]] static Result run(const Limits &limits, const std::function<void(Answer &)> &work);

    // How a child that used `processorSeconds` ended, from its wait status.
    static End endOf(int waitStatus, qint64 processorSeconds, const Limits &limits);
    // How much longer than its processor time a child may take on the clock.
    static constexpr int kClockFactor = 4;

    // For the program of a child that serves one piece of work after another (BoundedProcess). The first ends
    // the program as out of memory when a std::bad_alloc escapes; the second gives the next piece the whole
    // time and memory of `limits` on top of what the program has used and holds so far.
    static void endOnOutOfMemory();
    static void limitNextPiece(const Limits &limits);
    static constexpr int kOutOfMemoryExit = 3;
    // Some libraries abort when an allocation fails. Once this is called, an abort ends the process as out of
    // memory when an allocation failed before it (noteFailedAllocation, from the program's own allocator
    // hooks) or the address space is within kAbortMarginBytes of its limit; any other abort ends it as before.
    static void endAbortsForWantOfMemory();
    static void noteFailedAllocation();
    static constexpr qint64 kAbortMarginBytes = 32LL * 1024 * 1024;
};
