#include "dialog_template.h"

#include <cstdint>
#include <cstring>
#include <stdexcept>

namespace opalwing::shell::testing {
namespace {

class TemplateReader {
 public:
  explicit TemplateReader(const std::uint8_t* start) : start_(start), at_(start) {}

  template <typename T>
  T Read() {
    T value;
    std::memcpy(&value, at_, sizeof(T));
    at_ += sizeof(T);
    return value;
  }
  std::wstring ReadText() {
    std::wstring text;
    for (WORD unit = Read<WORD>(); unit != 0; unit = Read<WORD>()) text += static_cast<wchar_t>(unit);
    return text;
  }
  // A text, or 0xFFFF and an ordinal: the ordinal is returned, -1 for a text.
  int ReadTextOrOrdinal(std::wstring* text) {
    WORD first;
    std::memcpy(&first, at_, sizeof(first));
    if (first == 0xFFFF) {
      at_ += sizeof(WORD);
      return Read<WORD>();
    }
    *text = ReadText();
    return -1;
  }
  void AlignToDword() {
    while ((at_ - start_) % 4 != 0) ++at_;
  }
  void Skip(std::size_t bytes) { at_ += bytes; }

 private:
  const std::uint8_t* start_;
  const std::uint8_t* at_;
};

std::wstring ClassNameOf(int ordinal, const std::wstring& text) {
  switch (ordinal) {
    case -1: return text;
    case 0x80: return L"Button";
    case 0x81: return L"Edit";
    case 0x82: return L"Static";
    case 0x83: return L"ListBox";
    case 0x84: return L"ScrollBar";
    case 0x85: return L"ComboBox";
    default: return L"#" + std::to_wstring(ordinal);
  }
}

TemplateControl ReadControl(TemplateReader& reader) {
  reader.AlignToDword();
  TemplateControl control;
  reader.Read<DWORD>();  // help id
  control.ex_style = reader.Read<DWORD>();
  control.style = reader.Read<DWORD>();
  control.x = reader.Read<short>();
  control.y = reader.Read<short>();
  control.width = reader.Read<short>();
  control.height = reader.Read<short>();
  control.id = reader.Read<DWORD>();
  std::wstring class_text;
  control.class_name = ClassNameOf(reader.ReadTextOrOrdinal(&class_text), class_text);
  control.text_ordinal = reader.ReadTextOrOrdinal(&control.text);
  reader.Skip(reader.Read<WORD>());  // creation data
  return control;
}

}  // namespace

DialogTemplate LoadDialogTemplate(int resource_id) {
  const HMODULE module = GetModuleHandleW(nullptr);
  const HRSRC found = FindResourceW(module, MAKEINTRESOURCEW(resource_id), RT_DIALOG);
  if (found == nullptr) throw std::runtime_error("no such dialog template");
  TemplateReader reader(static_cast<const std::uint8_t*>(LockResource(LoadResource(module, found))));
  if (reader.Read<WORD>() != 1 || reader.Read<WORD>() != 0xFFFF) {
    throw std::runtime_error("not a DIALOGEX template");
  }
  DialogTemplate dialog;
  reader.Read<DWORD>();  // help id
  dialog.ex_style = reader.Read<DWORD>();
  dialog.style = reader.Read<DWORD>();
  const WORD count = reader.Read<WORD>();
  dialog.x = reader.Read<short>();
  dialog.y = reader.Read<short>();
  dialog.width = reader.Read<short>();
  dialog.height = reader.Read<short>();
  std::wstring menu;
  dialog.has_menu = reader.ReadTextOrOrdinal(&menu) != -1 || !menu.empty();
  std::wstring window_class;
  reader.ReadTextOrOrdinal(&window_class);
  dialog.caption = reader.ReadText();
  if ((dialog.style & DS_SETFONT) != 0) {
    dialog.font_points = reader.Read<WORD>();
    reader.Read<WORD>();  // weight
    reader.Read<BYTE>();  // italic
    reader.Read<BYTE>();  // character set
    dialog.font_name = reader.ReadText();
  }
  for (WORD i = 0; i < count; ++i) dialog.controls.push_back(ReadControl(reader));
  return dialog;
}

}  // namespace opalwing::shell::testing
