#pragma once

// The one way a step that can fail says so, used from the file helpers up to the services:
//
//   Result<T>   a value, or the message that says why there is none
//   Failure     for a step with nothing to return: a message, or nothing when it succeeded
//
//   Result<int> ParseCount(std::string_view text);
//   if (auto count = ParseCount(text)) Use(*count); else Report(count.Error());
//
// No exception crosses a layer: code that calls a throwing library catches and turns what it
// caught into one of these.

#include <optional>
#include <string>
#include <utility>

namespace Base
{

using Failure = std::optional<std::string>;

template <class T> class [[nodiscard]] Result
{
public:
    static Result Ok(T value) { return Result(std::move(value)); }
    static Result Fail(std::string message) { return Result(std::nullopt, std::move(message)); }

    bool HasValue() const { return _value.has_value(); }
    explicit operator bool() const { return HasValue(); }

    // Valid only when HasValue().
    T& Value() { return *_value; }
    const T& Value() const { return *_value; }
    T& operator*() { return *_value; }
    const T& operator*() const { return *_value; }
    T* operator->() { return &*_value; }
    const T* operator->() const { return &*_value; }

    // Empty when there is a value.
    const std::string& Error() const { return _error; }

    // The value, or nothing (the message is dropped).
    std::optional<T> TakeOptional() && { return std::move(_value); }

private:
    explicit Result(T value) : _value(std::move(value)) {}
    Result(std::nullopt_t, std::string message) : _error(std::move(message)) {}

    std::optional<T> _value;
    std::string _error;
};

} // namespace Base
