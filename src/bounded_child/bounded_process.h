// A program of our own started once to do one piece of work after another for this process, each piece within
// a time and a memory limit: unlike a forked BoundedChild it starts small, shares no memory with a large
// threaded parent, and pays its start once instead of once a piece. A piece that passes its limits, or crashes
// the program, ends the program; the caller tells why and starts another for the pieces after.
#pragma once

#include "bounded_child/bounded_child.h"

#include <QString>
#include <QStringList>

#include <sys/types.h>

#include <chrono>
#include <functional>
#include <memory>

class BoundedProcess {
public:
    // None when the program could not be started. It talks over a socket it finds as descriptor kSocket;
    // `limits` reach it as the arguments "--seconds S --memory BYTES" after `arguments`, for
    // BoundedChild::limitNextPiece before each piece.
    static std::unique_ptr<BoundedProcess> start(const QString &program, const QStringList &arguments,
                                                 const BoundedChild::Limits &limits);
    static constexpr int kSocket = 3;
    // The program is also given "--parent PID", this process's id, for endWithParent: the program ends when
    // this process does, even while it works and reads nothing from the socket.
    static void endWithParent(pid_t parent);
    static constexpr int kParentGoneExit = 4;

    BoundedProcess(const BoundedProcess &) = delete;
    BoundedProcess &operator=(const BoundedProcess &) = delete;
    // Stops the program if it still runs.
    ~BoundedProcess();

    // Both false when the program ended, or took more than BoundedChild::kClockFactor times its time on the
    // clock from the start of the call (then it is stopped); ended() then tells why. Nothing is lost when the
    // program waits for this process meanwhile.
    bool send(const void *data, qint64 size);
    bool receive(void *data, qint64 size);
    // How the program ended; stops it when it still runs.
    BoundedChild::End ended();

private:
    BoundedProcess(int pid, int socket, const BoundedChild::Limits &limits);
    // Waits until the socket is ready for `events` before the deadline; false (the program stopped) when not.
    bool ready(short events, std::chrono::steady_clock::time_point deadline);
    // Moves `size` bytes by `step` (given how many are moved and how many it may move, it answers how many it
    // moved), each time the socket is ready for `events`; false as send and receive are.
    bool transfer(short events, qint64 size, const std::function<ssize_t(qint64, size_t)> &step);

    int pid_;
    int socket_;
    BoundedChild::Limits limits_;
    bool timedOut_ = false;
    bool reaped_ = false;
    BoundedChild::End end_ = BoundedChild::End::Failed;
};
