// A handle of the system (a POSIX descriptor, a Win32 HANDLE as a number) owned by one
// object: closed on every path, when the owner goes or takes another, moved but never
// copied. The files of each platform (posix/, win32/) hold their handles in it and say
// how one is closed.
#pragma once

#include <cstdint>
#include <utility>

namespace opalwing::platform {

class OwnedHandle {
 public:
  // No handle: -1 is no descriptor, and INVALID_HANDLE_VALUE as a number.
  static constexpr std::intptr_t kNone = -1;

  OwnedHandle() = default;
  explicit OwnedHandle(std::intptr_t handle) : handle_(handle) {}
  OwnedHandle(OwnedHandle&& other) noexcept : handle_(std::exchange(other.handle_, kNone)) {}
  OwnedHandle& operator=(OwnedHandle&& other) noexcept {
    if (this != &other) {
      Close();
      handle_ = std::exchange(other.handle_, kNone);
    }
    return *this;
  }
  OwnedHandle(const OwnedHandle&) = delete;
  OwnedHandle& operator=(const OwnedHandle&) = delete;
  ~OwnedHandle() { Close(); }

  bool IsOpen() const { return handle_ != kNone; }
  std::intptr_t Get() const { return handle_; }
  // Gives the handle up to a new owner.
  std::intptr_t Release() { return std::exchange(handle_, kNone); }
  // Closes now, so that a failure of the close itself can be told (a file system that
  // writes late reports a lost write there); true when there was nothing to close.
  bool Close();

 private:
  std::intptr_t handle_ = kNone;
};

}  // namespace opalwing::platform
