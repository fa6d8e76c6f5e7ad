// An SQL server library whose StartServer stands for a server inside a database call that does not return
// at once: it holds the thread until the test lets it go, or gives up after a while. stuck_let_go tells the
// test whether the call was still held when it was let go; stuck_ended whether StartServer has returned.
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <mutex>

#define STUCK_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

// Shorter than any wait a starter might do on its caller's thread, longer than a loaded machine's pause.
constexpr auto kGiveUp = std::chrono::seconds(3);

std::mutex lock;
std::condition_variable changed;
bool started = false;
bool letGo = false;
bool gaveUp = false;
bool ended = false;

} // namespace

STUCK_EXPORT char *StartServer(const char *, int32_t, const char *)
{
    std::unique_lock held(lock);
    started = true;
    gaveUp = !changed.wait_for(held, kGiveUp, [] { return letGo; });
    ended = true;
    return ::strdup("stopped");
}

STUCK_EXPORT void FreePointer(int64_t *text)
{
    std::free(text);
}

STUCK_EXPORT bool stuck_started()
{
    const std::lock_guard held(lock);
    return started;
}

STUCK_EXPORT bool stuck_let_go()
{
    const std::lock_guard held(lock);
    letGo = true;
    changed.notify_all();
    return !gaveUp && !ended;
}

STUCK_EXPORT bool stuck_ended()
{
    const std::lock_guard held(lock);
    return ended;
}
