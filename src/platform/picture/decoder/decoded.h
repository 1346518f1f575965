#pragma once
// What a decoder gives back: its value, or why it refused the input.

#include <string_view>
#include <variant>

#include "platform/base/error.h"

namespace pixolo::picture {

struct DecodeFailure {
    bool beyond_limits;       // the input is valid but too big for us: "out of memory"
    std::string_view reason;  // a fact, as a short name: "truncated_pixel_data"

    ErrorKind kind() const { return beyond_limits ? ErrorKind::out_of_memory : ErrorKind::other; }
};

constexpr DecodeFailure refused(std::string_view reason) { return {false, reason}; }
constexpr DecodeFailure too_large(std::string_view reason) { return {true, reason}; }

template <class T>
class Decoded {
public:
    Decoded(T value) : v_(std::move(value)) {}
    Decoded(DecodeFailure failure) : v_(failure) {}
    explicit operator bool() const { return std::holds_alternative<T>(v_); }
    const T& operator*() const { return std::get<T>(v_); }
    T& operator*() { return std::get<T>(v_); }
    const T* operator->() const { return &std::get<T>(v_); }
    T* operator->() { return &std::get<T>(v_); }
    const DecodeFailure& failure() const { return std::get<DecodeFailure>(v_); }

private:
    std::variant<T, DecodeFailure> v_;
};

}  // namespace pixolo::picture
