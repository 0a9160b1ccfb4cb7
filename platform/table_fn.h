// A callable for the component tables and the field readers: a plain function and up to
// 16 bytes of trivially copyable state (a member pointer, a reference or two).
//
// The tables hold a few small lambdas per field of every component type, several hundred
// in all. Held in std::function, each lambda brings its own virtual table of six functions
// and a run-time type name (std::function can report its target's type), which made about
// a fifth of the web module. Here a lambda costs one small calling function, no heap and
// no type name; copies are plain byte copies. A lambda that owns anything (a string, a
// std::function) does not fit and is refused when it is compiled.
#pragma once

#include <cstddef>
#include <new>
#include <type_traits>

namespace eng {

template <class Signature>
class TableFn;

template <class R, class... Args>
class TableFn<R(Args...)> {
public:
    TableFn() = default;
    TableFn(std::nullptr_t) {}  // NOLINT: reads as "no function", like std::function

    template <class F>
        requires(!std::is_same_v<std::remove_cvref_t<F>, TableFn> && std::is_invocable_r_v<R, const F&, Args...>)
    TableFn(F f) {  // NOLINT: converts from a lambda as std::function does
        static_assert(std::is_trivially_copyable_v<F> && std::is_trivially_destructible_v<F>,
                      "a table function keeps only trivially copyable state (pointers, member pointers)");
        static_assert(sizeof(F) <= kStateSize && alignof(F) <= alignof(std::max_align_t),
                      "a table function keeps at most 16 bytes of state");
        ::new (static_cast<void*>(state_)) F(f);
        call_ = [](const void* state, Args... args) -> R {
            return (*static_cast<const F*>(state))(static_cast<Args&&>(args)...);
        };
    }

    R operator()(Args... args) const { return call_(state_, static_cast<Args&&>(args)...); }
    explicit operator bool() const { return call_ != nullptr; }

private:
    static constexpr std::size_t kStateSize = 16;
    R (*call_)(const void*, Args...) = nullptr;
    alignas(std::max_align_t) unsigned char state_[kStateSize] = {};
};

}  // namespace eng
