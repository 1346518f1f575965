#include "platform/system/name_list.h"

#include <algorithm>
#include <functional>
#include <numeric>
#include <thread>

namespace pixolo::system {

NameList::NameList(std::initializer_list<std::string_view> names)
{
    for (const std::string_view name : names)
        push_back(name);
}

NameList::NameList(const std::vector<std::string>& names)
{
    for (const std::string& name : names)
        push_back(name);
}

std::uint32_t NameList::Arena::add(std::string_view name)
{
    bytes.append(name);
    starts.push_back(static_cast<std::uint32_t>(bytes.size()));
    return static_cast<std::uint32_t>(starts.size() - 2);
}

void NameList::push_back(std::string_view name)
{
    if (arena_.use_count() > 1) {
        auto own = std::make_shared<Arena>();
        for (std::uint32_t& i : order_)
            i = own->add(arena_->name(i));
        arena_ = std::move(own);
    }
    order_.push_back(arena_->add(name));
}

namespace {

// Eight bytes of a key from `at` as one number, zeros past its end: two keys whose first
// sixteen bytes differ are in the order of their first two numbers, so most comparisons never
// leave the array being sorted, even among names that begin alike ("Holiday 2019 ...").
std::uint64_t head_of(std::string_view key, std::size_t at = 0)
{
    std::uint64_t head = 0;
    for (std::size_t i = at; i < at + 8; ++i)
        head = head << 8 | (i < key.size() ? static_cast<unsigned char>(key[i]) : 0u);
    return head;
}

struct Keyed {
    std::uint64_t head, next;
    const char *key, *name;
    std::uint32_t key_size, name_size;

    std::string_view name_view() const { return {name, name_size}; }
};

bool operator<(const Keyed& a, const Keyed& b)
{
    if (a.head != b.head)
        return a.head < b.head;
    if (a.next != b.next)
        return a.next < b.next;
    const std::string_view key_a(a.key, a.key_size), key_b(b.key, b.key_size);
    return key_a != key_b ? key_a < key_b : a.name_view() < b.name_view();
}

// Names are sorted in batches of this many: a smaller batch costs a thread more than it
// saves, a larger one is still being sorted when the folder has been read.
constexpr std::size_t names_a_batch = 1 << 13;

std::size_t thread_count() { return std::max(1u, std::min(8u, std::thread::hardware_concurrency())); }

// Runs part(i) for every i below `parts`, each on a thread of its own but the first.
void in_parts(std::size_t parts, const std::function<void(std::size_t)>& part)
{
    std::vector<std::jthread> others;
    for (std::size_t i = 1; i < parts; ++i)
        others.emplace_back(part, i);
    part(0);
}

// A sorted run of names.
struct Piece {
    const Keyed *next, *end;
};

// Gives `take` the names of all pieces, in order.
template <class Take>
void merge(std::vector<Piece> pieces, Take take)
{
    const auto later = [](const Piece& a, const Piece& b) { return *b.next < *a.next; };
    std::make_heap(pieces.begin(), pieces.end(), later);
    while (!pieces.empty()) {
        std::pop_heap(pieces.begin(), pieces.end(), later);
        take(*pieces.back().next++);
        if (pieces.back().next == pieces.back().end)
            pieces.pop_back();
        else
            std::push_heap(pieces.begin(), pieces.end(), later);
    }
}

}  // namespace

// A batch's names, their keys and its order. Every buffer is made at its full size before the
// batch is sorted, on the thread that gives the names, so that none is left behind in a
// sorting thread's own heap.
struct NameSorter::Batch {
    NameList::Arena names, keys;
    std::vector<Keyed> order;
    std::vector<std::uint32_t> bytes_before;  // of the names before each in order, and of all

    void sort(std::string (*key_of)(std::string_view name))
    {
        const auto count = static_cast<std::uint32_t>(names.starts.size() - 1);
        for (std::uint32_t i = 0; i < count; ++i)
            keys.add(key_of(names.name(i)));
        for (std::uint32_t i = 0; i < count; ++i) {
            const std::string_view key = keys.name(i), name = names.name(i);
            order.push_back({head_of(key), head_of(key, 8), key.data(), name.data(), static_cast<std::uint32_t>(key.size()),
                             static_cast<std::uint32_t>(name.size())});
        }
        std::sort(order.begin(), order.end());
        bytes_before.push_back(0);
        for (const Keyed& k : order)
            bytes_before.push_back(bytes_before.back() + k.name_size);
    }
};

NameSorter::NameSorter(std::string (*key_of)(std::string_view name)) : key_of_(key_of) {}

NameSorter::~NameSorter() = default;

void NameSorter::add(std::string_view name)
{
    if (!filling_) {
        filling_ = std::make_unique<Batch>();
        filling_->names.starts.reserve(names_a_batch + 1);
        filling_->names.bytes.reserve(names_a_batch * 32);
    }
    filling_->names.add(name);
    if (filling_->names.starts.size() > names_a_batch)
        sort_batch_aside();
}

NameSorter::Batch& NameSorter::next_batch()
{
    Batch& batch = *batches_.emplace_back(std::move(filling_));
    batch.keys.bytes.reserve(batch.names.bytes.size() * 3 / 2 + 64);
    batch.keys.starts.reserve(batch.names.starts.size());
    batch.order.reserve(batch.names.starts.size() - 1);
    batch.bytes_before.reserve(batch.names.starts.size());
    return batch;
}

// At most as many batches are sorted at once as there are threads to sort them; a batch given
// when all are busy waits for the oldest.
void NameSorter::sort_batch_aside()
{
    Batch& batch = next_batch();
    if (sorting_.size() >= thread_count())
        sorting_.erase(sorting_.begin());
    sorting_.emplace_back([&batch, key_of = key_of_] { batch.sort(key_of); });
}

// The sorted batches are cut into parts at keys that split them evenly, every part holding the
// names between two such keys in every batch. Each part merges its pieces on a thread of its
// own, writing each name straight to its place in the list: where a part's names and bytes
// begin is known from the batches before any is merged. The last batch is sorted here, as
// nothing is left to give.
NameList NameSorter::sorted()
{
    if (filling_)
        next_batch().sort(key_of_);
    sorting_.clear();
    const std::size_t batches = batches_.size();
    std::size_t count = 0;
    for (const auto& batch : batches_)
        count += batch->order.size();
    const std::size_t parts = std::clamp<std::size_t>(count / names_a_batch, 1, thread_count());
    std::vector<Keyed> splits;
    for (const auto& batch : batches_)
        for (std::size_t part = 1; part < parts; ++part)
            splits.push_back(batch->order[batch->order.size() * part / parts]);
    std::sort(splits.begin(), splits.end());
    // bounds[part * batches + b]: where the part begins in batch b.
    std::vector<std::size_t> bounds;
    for (std::size_t part = 0; part <= parts; ++part)
        for (const auto& batch : batches_) {
            const auto& order = batch->order;
            bounds.push_back(part == 0       ? 0
                             : part == parts ? order.size()
                                             : std::size_t(std::lower_bound(order.begin(), order.end(),
                                                                            splits[splits.size() * part / parts]) -
                                                           order.begin()));
        }
    std::vector<std::size_t> names_before(parts + 1), bytes_before(parts + 1);
    for (std::size_t part = 1; part <= parts; ++part)
        for (std::size_t b = 0; b < batches; ++b) {
            const std::size_t first = bounds[(part - 1) * batches + b], end = bounds[part * batches + b];
            names_before[part] += end - first;
            bytes_before[part] += batches_[b]->bytes_before[end] - batches_[b]->bytes_before[first];
        }
    std::partial_sum(names_before.begin(), names_before.end(), names_before.begin());
    std::partial_sum(bytes_before.begin(), bytes_before.end(), bytes_before.begin());
    NameList list;
    NameList::Arena& arena = *list.arena_;
    arena.bytes.resize(bytes_before.back());
    arena.starts.resize(count + 1);
    list.order_.resize(count);
    in_parts(parts, [&](std::size_t part) {
        std::vector<Piece> pieces;
        for (std::size_t b = 0; b < batches; ++b)
            if (const std::size_t first = bounds[part * batches + b], end = bounds[(part + 1) * batches + b]; first < end)
                pieces.push_back({batches_[b]->order.data() + first, batches_[b]->order.data() + end});
        merge(std::move(pieces), [&, i = names_before[part], at = bytes_before[part]](const Keyed& k) mutable {
            std::copy_n(k.name, k.name_size, arena.bytes.data() + at);
            arena.starts[i] = static_cast<std::uint32_t>(at);
            list.order_[i] = static_cast<std::uint32_t>(i);
            ++i, at += k.name_size;
        });
    });
    arena.starts[count] = static_cast<std::uint32_t>(arena.bytes.size());
    batches_.clear();
    return list;
}

NameList NameList::sorted_by(std::string (*key_of)(std::string_view name)) const
{
    NameSorter sorter(key_of);
    for (const std::string_view name : *this)
        sorter.add(name);
    return sorter.sorted();
}

std::vector<std::string> NameList::strings() const { return {begin(), end()}; }

bool operator==(const NameList& a, const NameList& b) { return std::equal(a.begin(), a.end(), b.begin(), b.end()); }

bool operator==(const NameList& a, const std::vector<std::string>& b)
{
    return std::equal(a.begin(), a.end(), b.begin(), b.end());
}

}  // namespace pixolo::system
