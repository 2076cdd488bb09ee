// Failures are values: an operation gives its result or a text that can be shown to the user.
#pragma once

#include <optional>
#include <string>
#include <type_traits>
#include <utility>
#include <variant>

namespace kestil {

struct Error {
    std::string text;
};

// The variant's index tells success (0) from failure (1). Both constructors convert implicitly, so
// a function can return a plain value or an `Error`.
template <typename T>
class [[nodiscard]] Result {
public:
    // The constraint leaves arguments that do not convert to T, such as another Result, to the
    // other constructors.
    template <typename U = T>
    requires std::is_convertible_v<U, T> Result(U&& value)
        : state_(std::in_place_index<0>, std::forward<U>(value)) {}
    Result(Error error) : state_(std::in_place_index<1>, std::move(error)) {}

    explicit operator bool() const { return state_.index() == 0; }

    // `std::get` throws when the other alternative is held, so test the result before using `*`,
    // `->` or `error()`.
    T& operator*() & { return std::get<0>(state_); }
    const T& operator*() const& { return std::get<0>(state_); }
    T&& operator*() && { return std::get<0>(std::move(state_)); }
    T* operator->() { return &std::get<0>(state_); }
    const T* operator->() const { return &std::get<0>(state_); }

    const std::string& error() const { return std::get<1>(state_).text; }

private:
    std::variant<T, Error> state_;
};

// A variant cannot hold void, so success is the absence of an error, and `return {};` reports it.
template <>
class [[nodiscard]] Result<void> {
public:
    Result() = default;
    Result(Error error) : error_(std::move(error)) {}

    explicit operator bool() const { return !error_; }
    const std::string& error() const { return error_.value().text; }

private:
    std::optional<Error> error_;
};

}  // namespace kestil
