#pragma once
// A move-only `void()` callable for tween callbacks. Callables up to a few
// pointers in size (what a pulse, a blink or a timeline step captures, or a
// whole std::function) are kept inline, so a tween that restarts itself from
// its completion allocates nothing; larger ones go to the heap.
#include <cstddef>
#include <new>
#include <type_traits>
#include <utility>

namespace zb {

class TweenCallback {
public:
    TweenCallback() = default;
    TweenCallback(std::nullptr_t) {}
    template <class F, class D = std::decay_t<F>,
              class = std::enable_if_t<!std::is_same_v<D, TweenCallback> &&
                                       std::is_invocable_r_v<void, D&>>>
    TweenCallback(F&& fn) { // NOLINT: converts from any callable, as std::function does
        if constexpr (std::is_constructible_v<bool, const D&>) {
            // an empty std::function or a null function pointer stays empty
            if (!static_cast<bool>(fn)) return;
        }
        if constexpr (Inline<D>) {
            ::new (static_cast<void*>(storage_)) D(std::forward<F>(fn));
            ops_ = &kInlineOps<D>;
        } else {
            *reinterpret_cast<D**>(storage_) = new D(std::forward<F>(fn));
            ops_ = &kHeapOps<D>;
        }
    }
    TweenCallback(TweenCallback&& other) noexcept { Take(other); }
    TweenCallback& operator=(TweenCallback&& other) noexcept {
        if (this != &other) {
            Reset();
            Take(other);
        }
        return *this;
    }
    TweenCallback(const TweenCallback&) = delete;
    TweenCallback& operator=(const TweenCallback&) = delete;
    ~TweenCallback() { Reset(); }

    explicit operator bool() const { return ops_ != nullptr; }
    void operator()() { ops_->call(storage_); }
    void Reset() {
        if (ops_) {
            ops_->destroy(storage_);
            ops_ = nullptr;
        }
    }

private:
    static constexpr size_t kSize = 48;
    struct Ops {
        void (*call)(void*);
        void (*move)(void* to, void* from); // constructs at `to`, destroys `from`
        void (*destroy)(void*);
    };
    template <class D>
    static constexpr bool
        Inline = sizeof(D) <= kSize &&
                 alignof(D) <= alignof(std::max_align_t) && std::is_nothrow_move_constructible_v<D>;
    template <class D>
    static constexpr Ops kInlineOps = {[](void* p) { (*std::launder(static_cast<D*>(p)))(); },
                                       [](void* to, void* from) {
                                           D* f = std::launder(static_cast<D*>(from));
                                           ::new (to) D(std::move(*f));
                                           f->~D();
                                       },
                                       [](void* p) { std::launder(static_cast<D*>(p))->~D(); }};
    template <class D>
    static constexpr Ops kHeapOps = {
        [](void* p) { (**static_cast<D**>(p))(); },
        [](void* to, void* from) { *static_cast<D**>(to) = *static_cast<D**>(from); },
        [](void* p) { delete *static_cast<D**>(p); }};

    void Take(TweenCallback& other) noexcept {
        if (!other.ops_) return;
        other.ops_->move(storage_, other.storage_);
        ops_ = other.ops_;
        other.ops_ = nullptr;
    }

    alignas(std::max_align_t) unsigned char storage_[kSize];
    const Ops* ops_ = nullptr;
};

} // namespace zb
