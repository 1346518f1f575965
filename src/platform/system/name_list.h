#pragma once
// A list of names kept compactly: the bytes of every name in one arena and an order of them,
// four bytes each, so that a folder of a million files costs its names' bytes and little
// more. A list made from another (filtered, sorted) shares its arena: copying one copies its
// order alone.

#include <cstdint>
#include <initializer_list>
#include <iterator>
#include <memory>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace pixolo::system {

class NameList {
public:
    NameList() = default;
    NameList(std::initializer_list<std::string_view> names);
    explicit NameList(const std::vector<std::string>& names);

    std::size_t size() const { return order_.size(); }
    bool empty() const { return order_.empty(); }
    std::string_view operator[](std::size_t i) const { return arena_->name(order_[i]); }

    // Adds a name at the end; the arena is copied first if another list shares it.
    void push_back(std::string_view name);

    // The names `keep` keeps, in this list's order.
    template <class Keep>
    NameList filtered(Keep keep) const
    {
        NameList kept;
        kept.arena_ = arena_;
        for (const std::uint32_t i : order_)
            if (keep(arena_->name(i)))
                kept.order_.push_back(i);
        return kept;
    }

    // The names in the order of their keys, as a NameSorter given them in turn sorts them.
    NameList sorted_by(std::string (*key_of)(std::string_view name)) const;

    class const_iterator {
    public:
        using iterator_category = std::random_access_iterator_tag;
        using value_type = std::string_view;
        using difference_type = std::ptrdiff_t;
        using pointer = void;
        using reference = std::string_view;

        const_iterator() = default;
        const_iterator(const NameList* list, std::size_t at) : list_(list), at_(at) {}
        std::string_view operator*() const { return (*list_)[at_]; }
        std::string_view operator[](difference_type n) const { return (*list_)[at_ + std::size_t(n)]; }
        const_iterator& operator++() { return ++at_, *this; }
        const_iterator operator++(int) { return {list_, at_++}; }
        const_iterator& operator--() { return --at_, *this; }
        const_iterator operator--(int) { return {list_, at_--}; }
        const_iterator& operator+=(difference_type n) { return at_ += std::size_t(n), *this; }
        const_iterator& operator-=(difference_type n) { return at_ -= std::size_t(n), *this; }
        friend const_iterator operator+(const_iterator it, difference_type n) { return it += n; }
        friend const_iterator operator+(difference_type n, const_iterator it) { return it += n; }
        friend const_iterator operator-(const_iterator it, difference_type n) { return it -= n; }
        friend difference_type operator-(const_iterator a, const_iterator b) { return difference_type(a.at_) - difference_type(b.at_); }
        friend bool operator==(const_iterator a, const_iterator b) { return a.at_ == b.at_; }
        friend auto operator<=>(const_iterator a, const_iterator b) { return a.at_ <=> b.at_; }

    private:
        const NameList* list_ = nullptr;
        std::size_t at_ = 0;
    };
    const_iterator begin() const { return {this, 0}; }
    const_iterator end() const { return {this, size()}; }

    // The names as strings of their own, for a caller that keeps a copy.
    std::vector<std::string> strings() const;

    friend bool operator==(const NameList& a, const NameList& b);
    // The same names in the same order.
    friend bool operator==(const NameList& a, const std::vector<std::string>& b);

private:
    friend class NameSorter;

    // Names' bytes one after another; name i spans [starts[i], starts[i + 1]).
    struct Arena {
        std::string bytes;
        std::vector<std::uint32_t> starts{0};

        std::uint32_t add(std::string_view name);
        std::string_view name(std::uint32_t i) const
        {
            return std::string_view(bytes).substr(starts[i], starts[i + 1] - starts[i]);
        }
    };


    std::shared_ptr<Arena> arena_ = std::make_shared<Arena>();
    std::vector<std::uint32_t> order_;  // of names in the arena
};

// Names sorted in the order of their keys, compared byte by byte, and of their bytes where
// keys are equal; `key_of` makes each name's key once. Names are sorted as they come: every
// batch of them is keyed and sorted on a thread of its own while the next batch is given, so
// that sorting a folder's names costs little more than reading them. The sorted batches are
// then joined in parts, on several threads, into one list in an arena of its own.
class NameSorter {
public:
    explicit NameSorter(std::string (*key_of)(std::string_view name));
    NameSorter(const NameSorter&) = delete;
    NameSorter& operator=(const NameSorter&) = delete;
    ~NameSorter();

    void add(std::string_view name);
    // The names given, sorted; the sorter is left empty.
    NameList sorted();

private:
    struct Batch;

    // The batch being filled, among those given, with room made for its keys and order.
    Batch& next_batch();
    void sort_batch_aside();

    std::string (*key_of_)(std::string_view name);
    std::unique_ptr<Batch> filling_;
    std::vector<std::unique_ptr<Batch>> batches_;  // given to sorting_, in turn
    std::vector<std::jthread> sorting_;
};

}  // namespace pixolo::system
