#pragma once
// Failure kinds of platform operations. The numbers are the program's error codes, which
// handlers turn into their own messages.

#include <string_view>
#include <variant>

namespace pixolo {

enum class ErrorKind {
    out_of_memory = 7,
    disk_full = 61,
    path_access = 75,
    other = 1,
};

// The result of a platform operation that yields no value: empty on success.
class Status {
public:
    Status() = default;
    Status(ErrorKind kind) : failed_(true), kind_(kind) {}
    explicit operator bool() const { return !failed_; }
    ErrorKind kind() const { return kind_; }

private:
    bool failed_ = false;
    ErrorKind kind_ = ErrorKind::other;
};

// A value or the kind of failure that prevented it.
template <class T>
class Result {
public:
    Result(T value) : v_(std::move(value)) {}
    Result(ErrorKind kind) : v_(kind) {}
    explicit operator bool() const { return std::holds_alternative<T>(v_); }
    const T& operator*() const { return std::get<T>(v_); }
    T& operator*() { return std::get<T>(v_); }
    const T* operator->() const { return &std::get<T>(v_); }
    T* operator->() { return &std::get<T>(v_); }
    ErrorKind kind() const { return std::get<ErrorKind>(v_); }

private:
    std::variant<T, ErrorKind> v_;
};

}  // namespace pixolo
