#pragma once
// A move-only `void()` callable for tween callbacks. Callables up to a few
// pointers in size (what a pulse, a blink or a timeline step captures, or a
// whole std::function) are kept inline, so a tween that restarts itself from
// its completion allocates nothing; larger ones go to the heap. Plain data
// (pointers and numbers, the usual capture) moves by copying its bytes.
#include <cstddef>
#include <cstring>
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
        Construct(std::forward<F>(fn));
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
            if (ops_->destroy) ops_->destroy(storage_);
            ops_ = nullptr;
        }
    }
    // Assignment from a callable, made in place.
    template <class F, class D = std::decay_t<F>,
              class = std::enable_if_t<!std::is_same_v<D, TweenCallback> &&
                                       std::is_invocable_r_v<void, D&>>>
    void Emplace(F&& fn) {
        Reset();
        Construct(std::forward<F>(fn));
    }

private:
    static constexpr size_t kSize = 48;
    struct Ops {
        void (*call)(void*);
        void (*move)(void* to, void* from); // constructs at `to`, destroys `from`; null: copy
        void (*destroy)(void*);             // null: nothing to do
    };
    template <class D>
    static constexpr bool
        Inline = sizeof(D) <= kSize &&
                 alignof(D) <= alignof(std::max_align_t) && std::is_nothrow_move_constructible_v<D>;
    template <class D>
    static constexpr bool Plain =
        std::is_trivially_copyable_v<D>&& std::is_trivially_destructible_v<D>;
    template <class D>
    static constexpr Ops kInlineOps = {
        [](void* p) { (*std::launder(static_cast<D*>(p)))(); },
        Plain<D> ? nullptr
                 : +[](void* to, void* from) {
                       D* f = std::launder(static_cast<D*>(from));
                       ::new (to) D(std::move(*f));
                       f->~D();
                   },
        Plain<D> ? nullptr : +[](void* p) { std::launder(static_cast<D*>(p))->~D(); }};
    template <class D>
    static constexpr Ops kHeapOps = {[](void* p) { (**static_cast<D**>(p))(); }, nullptr,
                                     [](void* p) { delete *static_cast<D**>(p); }};

    template <class F> void Construct(F&& fn) {
        using D = std::decay_t<F>;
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

    void Take(TweenCallback& other) noexcept {
        if (!other.ops_) return;
        if (other.ops_->move)
            other.ops_->move(storage_, other.storage_);
        else
            std::memcpy(storage_, other.storage_, kSize);
        ops_ = other.ops_;
        other.ops_ = nullptr;
    }

    alignas(std::max_align_t) unsigned char storage_[kSize];
    const Ops* ops_ = nullptr;
};

} // namespace zb
