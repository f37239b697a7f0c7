#pragma once
// A non-owning reference to something callable: a context pointer and a function pointer, so a
// callback costs no allocation and fits the decompression kit's register-sized calling style.
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>

namespace zq::dcl {

template <class Signature>
class FunctionRef;

template <class R, class... Args>
class FunctionRef<R(Args...)> {
  public:
    // The callable must outlive every call through this reference.
    template <class F>
    requires(!std::is_same_v<std::remove_cvref_t<F>, FunctionRef> &&
             !std::is_function_v<std::remove_reference_t<F>> &&
             !std::is_pointer_v<std::remove_cvref_t<F>> && std::is_invocable_r_v<R, F&, Args...>)
        FunctionRef(F&& callable)
    noexcept // NOLINT: implicit on purpose, like a function pointer
        : target_{.object = const_cast<void*>(static_cast<const void*>(std::addressof(callable)))},
          call_(&call_object<std::remove_reference_t<F>>) {}

    FunctionRef(R (*function)(Args...)) noexcept // NOLINT: implicit on purpose
        : target_{.function = function}, call_(&call_function) {}

    R operator()(Args... args) const { return call_(target_, std::forward<Args>(args)...); }

  private:
    union Target {
        void* object;
        R (*function)(Args...);
    };

    template <class F>
    static R call_object(Target target, Args... args) {
        if constexpr (std::is_void_v<R>)
            std::invoke(*static_cast<F*>(target.object), std::forward<Args>(args)...);
        else
            return std::invoke(*static_cast<F*>(target.object), std::forward<Args>(args)...);
    }
    static R call_function(Target target, Args... args) {
        return target.function(std::forward<Args>(args)...);
    }

    Target target_;
    R (*call_)(Target, Args...);
};

} // namespace zq::dcl
