// Owners for what the file-open dialog hands out: COM interfaces (released), task
// memory (freed with CoTaskMemFree) and the thread's COM initialisation (paired
// with CoUninitialize).
#pragma once

#include <objbase.h>

#include <memory>

namespace opalwing::shell {

template <typename Interface>
class ComHolder {
 public:
  ComHolder() = default;
  ComHolder(const ComHolder&) = delete;
  ComHolder& operator=(const ComHolder&) = delete;
  ~ComHolder() {
    if (pointer_ != nullptr) pointer_->Release();
  }

  Interface* Get() const { return pointer_; }
  Interface* operator->() const { return pointer_; }
  explicit operator bool() const { return pointer_ != nullptr; }
  // For the out-parameter of a call that hands over a new reference.
  Interface** Receive() { return &pointer_; }

 private:
  Interface* pointer_ = nullptr;
};

struct TaskMemoryFree {
  void operator()(void* memory) const { CoTaskMemFree(memory); }
};
using TaskText = std::unique_ptr<wchar_t, TaskMemoryFree>;

class ComInitialisation {
 public:
  explicit ComInitialisation(DWORD model) : result_(CoInitializeEx(nullptr, model)) {}
  ComInitialisation(const ComInitialisation&) = delete;
  ComInitialisation& operator=(const ComInitialisation&) = delete;
  // S_FALSE (already initialised on this thread) also needs its CoUninitialize.
  ~ComInitialisation() {
    if (Succeeded()) CoUninitialize();
  }
  bool Succeeded() const { return SUCCEEDED(result_); }

 private:
  HRESULT result_;
};

}  // namespace opalwing::shell
