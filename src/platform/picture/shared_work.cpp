#include "platform/picture/shared_work.h"

#include <QThreadPool>
#include <algorithm>
#include <atomic>
#include <latch>
#include <new>

namespace pixolo::picture {

namespace {

QThreadPool& workers()
{
    static QThreadPool* pool = [] {
        auto* threads = new QThreadPool;  // never destroyed: a drawing may run while the process ends
        threads->setMaxThreadCount(std::max(1, QThread::idealThreadCount() - 1));
        return threads;
    }();
    return *pool;
}

}  // namespace

// The parts in the order they are taken: the next one nobody has taken, and a count of those
// not yet done or dropped. A part that ran out of memory is marked, for the asker to throw.
struct SharedWork::Parts {
    Parts(int count, std::function<void(int)> work) : count(count), work(std::move(work)), left(count) {}

    const int count;
    const std::function<void(int)> work;
    std::atomic<int> next{0};
    std::atomic<bool> out_of_memory{false};
    std::latch left;

    void take_all()
    {
        for (int part; (part = next.fetch_add(1)) < count;) {
            try {
                work(part);
            } catch (const std::bad_alloc&) {
                out_of_memory = true;
            }
            left.count_down();
        }
    }

    void drop_the_rest()
    {
        const int taken = std::min(next.exchange(count), count);
        left.count_down(count - taken);
    }
};

SharedWork::SharedWork(int parts, std::function<void(int part)> work)
    : parts_(std::make_shared<Parts>(std::max(parts, 0), std::move(work)))
{
    for (int helper = 0; helper < parts_->count && workers().tryStart([parts = parts_] { parts->take_all(); }); ++helper) {
    }
}

SharedWork::~SharedWork()
{
    parts_->drop_the_rest();
    parts_->left.wait();
}

void SharedWork::finish()
{
    parts_->take_all();
    parts_->left.wait();
    if (parts_->out_of_memory)
        throw std::bad_alloc();
}

int SharedWork::most_threads() { return workers().maxThreadCount() + 1; }

}  // namespace pixolo::picture
