// The system's side of a HANDLE: CloseHandle, the WriteFile that every file write ends
// in, and FormatMessageW's words for a failure's code.
#include <windows.h>

#include <string>

#include "platform/platform.h"
#include "platform/text_encoding.h"
#include "platform/win32/win32_files.h"
#include "platform/write_all_bytes.h"

namespace opalwing::platform {

bool OwnedHandle::Close() {
  // The field is emptied before the handle is closed, so a second Close finds kNone and returns
  // true instead of closing a number the system may have reused.
  const std::intptr_t handle = std::exchange(handle_, kNone);
  return handle == kNone || CloseHandle(AsHandle(handle)) != FALSE;
}

bool WriteToSystem(std::intptr_t handle, std::span<const std::uint8_t> bytes) {
  DWORD written = 0;
  // A short write counts as failure. The count is compared with the full size, so a span of 4 GiB
  // + 5 bytes, cut to 5 by the cast, returns false.
  return WriteFile(AsHandle(handle), bytes.data(), static_cast<DWORD>(bytes.size()), &written,
                   nullptr) != FALSE &&
         written == bytes.size();
}

std::string DescribeSystemError(int code) {
  wchar_t* text = nullptr;
  // The system allocates the text and stores its address through the cast pointer, hence LocalFree
  // below. Inserts such as %1 stay as they are, since no arguments are given.
  const DWORD length = FormatMessageW(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
      static_cast<DWORD>(code), 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
  std::wstring words(text != nullptr ? text : L"", length);
  if (text != nullptr) LocalFree(text);
  while (!words.empty() && (words.back() == L'\n' || words.back() == L'\r' || words.back() == L'.')) words.pop_back();
  // A code without a system message leaves text null and length 0, so 99999 would give "error
  // 99999".
  if (words.empty()) return "error " + std::to_string(code);
  return Utf16ToUtf8(std::u16string_view(reinterpret_cast<const char16_t*>(words.data()), words.size()));
}

void ReserveStandardDescriptors() {}

}  // namespace opalwing::platform
