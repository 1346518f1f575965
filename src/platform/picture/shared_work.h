#pragma once
// The parts of one drawing done at once by the worker threads that are idle, and by the thread
// that asks: a large picture drawn alone decodes a band of its rows on each. The workers are the
// process's own, one for each core but the asker's; a worker busy with another drawing takes no
// part, so that the asker never waits for one to come free.

#include <functional>
#include <memory>

namespace pixolo::picture {

class SharedWork {
public:
    // Starts `parts` parts of `work`, each called with its number from 0, on as many idle
    // workers as there are, up to one a part.
    SharedWork(int parts, std::function<void(int part)> work);
    // Waits for the parts under way; parts no worker has begun are not done.
    ~SharedWork();
    SharedWork(const SharedWork&) = delete;
    SharedWork& operator=(const SharedWork&) = delete;

    // Returns once every part has been done, the asker doing those no worker has begun.
    // Throws std::bad_alloc when a part ran out of memory.
    void finish();

    // How many threads may work on one drawing at once: every worker and the asker.
    static int most_threads();

private:
    struct Parts;
    std::shared_ptr<Parts> parts_;
};

}  // namespace pixolo::picture
