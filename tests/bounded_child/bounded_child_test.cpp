// Work in a child with a time and a memory limit: each way the child can end is told apart, and the caller
// goes on.
#include "bounded_child/bounded_child.h"

#include <gtest/gtest.h>

#include <signal.h>

#include <thread>
#include <vector>

namespace {

using namespace std::chrono_literals;

#ifdef __SANITIZE_ADDRESS__
// AddressSanitizer ends the process on an allocation it cannot make, before the program could catch it.
constexpr BoundedChild::End kOutOfMemory = BoundedChild::End::Failed;
#else
constexpr BoundedChild::End kOutOfMemory = BoundedChild::End::OutOfMemory;
#endif

TEST(BoundedChild, EachEndIsToldApartAndTheCallerGoesOn)
{
    const QByteArray pattern = QByteArray("0123456789abcdef").repeated(200'000); // over many pipe buffers
    struct Case {
        const char *what;
        BoundedChild::Limits limits;
        std::function<void(BoundedChild::Answer &)> work;
        BoundedChild::End end;
        QByteArray answer;
    };
    const Case cases[] = {
        {"answers", {20s, 256LL << 20, 4LL << 20}, [&](BoundedChild::Answer &answer) { answer.write(pattern); },
         BoundedChild::End::Answered, pattern},
        {"answers nothing", {20s, 256LL << 20, 4LL << 20}, [](BoundedChild::Answer &) {}, BoundedChild::End::Answered, {}},
        {"waits past four times its time", {300ms, 256LL << 20, 4LL << 20},
         [](BoundedChild::Answer &answer) {
             answer.write("begun");
             for (;;)
                 std::this_thread::sleep_for(1h);
         },
         BoundedChild::End::TimedOut, {}},
        {"computes past its time", {1s, 256LL << 20, 4LL << 20},
         [](BoundedChild::Answer &answer) {
             answer.write("begun");
             for (volatile unsigned spin = 0;;)
                 spin = spin + 1;
         },
         BoundedChild::End::TimedOut, {}},
        // What a loaded machine does to a child: its clock runs on while it gets no processor.
        {"is held up longer than its time but computes within it", {1s, 256LL << 20, 4LL << 20},
         [](BoundedChild::Answer &answer) {
             std::this_thread::sleep_for(1500ms);
             answer.write("late");
         },
         BoundedChild::End::Answered, "late"},
        {"allocates past its budget", {20s, 64LL << 20, 4LL << 20},
         [](BoundedChild::Answer &answer) {
             const std::unique_ptr<char[]> block(new char[size_t(512) << 20]);
             answer.write(block.get(), 1);
         },
         kOutOfMemory, {}},
        {"answers more than it may", {20s, 256LL << 20, 1LL << 20}, [&](BoundedChild::Answer &answer) { answer.write(pattern); },
         BoundedChild::End::AnswerTooLarge, {}},
        {"is killed", {20s, 256LL << 20, 4LL << 20},
         [](BoundedChild::Answer &answer) {
             answer.write("half");
             raise(SIGKILL);
         },
         BoundedChild::End::Failed, {}},
        {"throws", {20s, 256LL << 20, 4LL << 20}, [](BoundedChild::Answer &) { throw std::runtime_error("no"); },
         BoundedChild::End::Failed, {}},
        // As a library does that lets std::bad_alloc run into a function that may not throw.
        {"terminates out of memory", {20s, 64LL << 20, 4LL << 20},
         [](BoundedChild::Answer &answer) {
             const auto allocate = []() noexcept { return std::vector<char>(size_t(512) << 20).size(); };
             answer.write(QByteArray::number(qulonglong(allocate())));
         },
         kOutOfMemory, {}},
    };
    for (const Case &c : cases) {
        const BoundedChild::Result result = BoundedChild::run(c.limits, c.work);
        EXPECT_EQ(result.end, c.end) << c.what;
        EXPECT_EQ(result.answer, c.answer) << c.what;
    }
}

} // namespace
