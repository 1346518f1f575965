#include "platform/system/name_list.h"

#include <algorithm>
#include <functional>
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

// Fewer names than this sort on one thread: starting more costs more than it saves.
constexpr std::size_t names_a_part = 1 << 15;

// Runs part(i) for every i below `parts`, each on a thread of its own but the first.
void in_parts(std::size_t parts, const std::function<void(std::size_t)>& part)
{
    std::vector<std::jthread> others;
    for (std::size_t i = 1; i < parts; ++i)
        others.emplace_back(part, i);
    part(0);
}

}  // namespace

// Names of one key keep the order of their bytes, so the order is total. Every buffer the
// threads fill is made before they start, at its full size, so that none is left behind in a
// thread's own heap. The sorted list is written into an arena of its own, in its order:
// reading it from start to end reads its bytes in turn, and the unsorted arena can go.
NameList NameList::sorted_by(std::string (*key_of)(std::string_view name)) const
{
    struct Keyed {
        std::uint64_t head, next;
        const char* key;
        std::uint32_t key_size;
        std::uint32_t at;  // in this list's order
    };
    const std::size_t count = order_.size();
    const std::size_t threads = std::max(1u, std::min(8u, std::thread::hardware_concurrency()));
    const std::size_t parts = std::clamp<std::size_t>(count / names_a_part, 1, threads);
    const auto part_start = [&](std::size_t part) { return count * part / parts; };
    std::vector<Keyed> by_key(count), merged(parts > 1 ? count : 0);
    std::vector<Arena> keys(parts);  // of each part's names, in order
    for (Arena& part_keys : keys) {
        part_keys.bytes.reserve(arena_->bytes.size() * 3 / 2 / parts + 64);
        part_keys.starts.reserve(count / parts + 2);
    }
    const auto less = [&](const Keyed& a, const Keyed& b) {
        if (a.head != b.head)
            return a.head < b.head;
        if (a.next != b.next)
            return a.next < b.next;
        const std::string_view key_a(a.key, a.key_size), key_b(b.key, b.key_size);
        return key_a != key_b ? key_a < key_b : (*this)[a.at] < (*this)[b.at];
    };
    in_parts(parts, [&](std::size_t part) {
        Arena& part_keys = keys[part];
        const std::size_t first = part_start(part), end = part_start(part + 1);
        for (std::size_t at = first; at < end; ++at)
            part_keys.add(key_of((*this)[at]));
        for (std::size_t at = first; at < end; ++at) {
            const std::string_view key = part_keys.name(static_cast<std::uint32_t>(at - first));
            by_key[at] = {head_of(key), head_of(key, 8), key.data(), static_cast<std::uint32_t>(key.size()),
                          static_cast<std::uint32_t>(at)};
        }
        std::sort(by_key.begin() + std::ptrdiff_t(first), by_key.begin() + std::ptrdiff_t(end), less);
    });
    // Sorted parts merged in pairs, pairs of pairs and so on, from one buffer into the other.
    for (std::size_t width = 1; width < parts; width *= 2) {
        in_parts((parts + 2 * width - 1) / (2 * width), [&](std::size_t pair) {
            const std::size_t first = part_start(pair * 2 * width), middle = part_start(std::min((pair * 2 + 1) * width, parts)),
                              end = part_start(std::min((pair + 1) * 2 * width, parts));
            const auto from = by_key.begin();
            std::merge(from + std::ptrdiff_t(first), from + std::ptrdiff_t(middle), from + std::ptrdiff_t(middle),
                       from + std::ptrdiff_t(end), merged.begin() + std::ptrdiff_t(first), less);
        });
        by_key.swap(merged);
    }
    NameList sorted;
    sorted.arena_->bytes.reserve(arena_->bytes.size());
    sorted.arena_->starts.reserve(count + 1);
    sorted.order_.reserve(count);
    for (const Keyed& k : by_key)
        sorted.order_.push_back(sorted.arena_->add((*this)[k.at]));
    return sorted;
}

std::vector<std::string> NameList::strings() const { return {begin(), end()}; }

bool operator==(const NameList& a, const NameList& b) { return std::equal(a.begin(), a.end(), b.begin(), b.end()); }

bool operator==(const NameList& a, const std::vector<std::string>& b)
{
    return std::equal(a.begin(), a.end(), b.begin(), b.end());
}

}  // namespace pixolo::system
