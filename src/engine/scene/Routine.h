#pragma once
// Waiting routines: C++20 coroutines that suspend themselves for seconds of game time.
//
//   Routine ChestDemo::OpenCloseChest() {
//     chestAnim->SetTrigger("open");
//     co_await WaitForSeconds{2};
//     ...
//   }
//   StartRoutine(OpenCloseChest());

#include <coroutine>
#include <exception>
#include <utility>

namespace ct {

/// A waiting routine. Owns its coroutine frame until it is handed to Component::StartRoutine.
class Routine {
 public:
  struct promise_type {
    /// Seconds of game time the routine asked to wait at its last suspension.
    float waitSeconds = 0;
    Routine get_return_object() {
      return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
    }
    // Created suspended: StartRoutine runs it up to its first wait.
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { std::terminate(); }
  };
  using Handle = std::coroutine_handle<promise_type>;

  Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
  Routine& operator=(Routine&& other) noexcept {
    if (this != &other) {
      if (handle_) handle_.destroy();
      handle_ = std::exchange(other.handle_, {});
    }
    return *this;
  }
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine() {
    if (handle_) handle_.destroy();
  }

  /// Gives up ownership of the coroutine frame (to the engine's scheduler).
  Handle Release() { return std::exchange(handle_, {}); }

 private:
  explicit Routine(Handle h) : handle_(h) {}
  Handle handle_;
};

/// `co_await WaitForSeconds{s}` suspends the routine for s seconds of game time. A wait of 0
/// resumes at the next pass of due routines, never in the same one.
struct WaitForSeconds {
  float seconds = 0;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const noexcept { h.promise().waitSeconds = seconds; }
  void await_resume() const noexcept {}
};

}  // namespace ct
