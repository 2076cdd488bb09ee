#pragma once

#include <type_traits>
#include <utility>

namespace kestil {

template <typename Signature>
class FunctionRef;

// A callable passed down for the length of one call. It owns nothing and allocates nothing, so it
// is only ever a parameter.
template <typename R, typename... Args>
class FunctionRef<R(Args...)> {
public:
    template <typename F>
    requires std::is_invocable_r_v<R, const F&, Args...> FunctionRef(const F& callable)
        : callable_(&callable), call_([](const void* erased, Args... args) {
              return static_cast<R>((*static_cast<const F*>(erased))(std::forward<Args>(args)...));
          }) {}

    R operator()(Args... args) const { return call_(callable_, std::forward<Args>(args)...); }

private:
    const void* callable_;
    R (*call_)(const void*, Args...);
};

}  // namespace kestil
