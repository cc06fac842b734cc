#include "fake_file_dialog.h"

#include <cstring>

#include "shell/win32/file_dialog.h"

namespace opalwing::shell::testing {
namespace {

FileDialogPicks g_picks;
FileDialogRecord g_record;
bool g_use_fake = false;

// Reference counting shared by the three stand-in objects.
class Counted {
 public:
  virtual ~Counted() = default;
  ULONG AddReference() {
    ++g_record.outstanding_references;
    return ++references_;
  }
  ULONG DropReference() {
    --g_record.outstanding_references;
    const ULONG left = --references_;
    if (left == 0) delete this;
    return left;
  }

 protected:
  Counted() { ++g_record.outstanding_references; }

 private:
  ULONG references_ = 1;
};

class FakeItem final : public IShellItem, public Counted {
 public:
  explicit FakeItem(std::optional<std::wstring> path) : path_(std::move(path)) {}

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override {
    if (iid == IID_IUnknown || iid == IID_IShellItem) {
      *out = static_cast<IShellItem*>(this);
      AddRef();
      return S_OK;
    }
    *out = nullptr;
    return E_NOINTERFACE;
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return AddReference(); }
  ULONG STDMETHODCALLTYPE Release() override { return DropReference(); }

  HRESULT STDMETHODCALLTYPE BindToHandler(IBindCtx*, REFGUID, REFIID, void**) override {
    return E_NOTIMPL;
  }
  HRESULT STDMETHODCALLTYPE GetParent(IShellItem**) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE GetDisplayName(SIGDN name_kind, LPWSTR* name) override {
    *name = nullptr;
    if (name_kind != SIGDN_FILESYSPATH || !path_) return E_INVALIDARG;
    const std::size_t bytes = (path_->size() + 1) * sizeof(wchar_t);
    *name = static_cast<LPWSTR>(CoTaskMemAlloc(bytes));
    std::memcpy(*name, path_->c_str(), bytes);
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE GetAttributes(SFGAOF, SFGAOF*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE Compare(IShellItem*, SICHINTF, int*) override { return E_NOTIMPL; }

 private:
  std::optional<std::wstring> path_;
};

class FakeItemArray final : public IShellItemArray, public Counted {
 public:
  explicit FakeItemArray(std::vector<std::optional<std::wstring>> items)
      : items_(std::move(items)) {}

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override {
    if (iid == IID_IUnknown || iid == IID_IShellItemArray) {
      *out = static_cast<IShellItemArray*>(this);
      AddRef();
      return S_OK;
    }
    *out = nullptr;
    return E_NOINTERFACE;
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return AddReference(); }
  ULONG STDMETHODCALLTYPE Release() override { return DropReference(); }

  HRESULT STDMETHODCALLTYPE BindToHandler(IBindCtx*, REFGUID, REFIID, void**) override {
    return E_NOTIMPL;
  }
  HRESULT STDMETHODCALLTYPE GetPropertyStore(GETPROPERTYSTOREFLAGS, REFIID, void**) override {
    return E_NOTIMPL;
  }
  HRESULT STDMETHODCALLTYPE GetPropertyDescriptionList(REFPROPERTYKEY, REFIID,
                                                       void**) override {
    return E_NOTIMPL;
  }
  HRESULT STDMETHODCALLTYPE GetAttributes(SIATTRIBFLAGS, SFGAOF, SFGAOF*) override {
    return E_NOTIMPL;
  }
  HRESULT STDMETHODCALLTYPE GetCount(DWORD* count) override {
    *count = static_cast<DWORD>(items_.size());
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE GetItemAt(DWORD index, IShellItem** item) override {
    *item = nullptr;
    if (index >= items_.size()) return E_INVALIDARG;
    *item = new FakeItem(items_[index]);
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE EnumItems(IEnumShellItems**) override { return E_NOTIMPL; }

 private:
  std::vector<std::optional<std::wstring>> items_;
};

// Behaves as the system's dialog does after it closes: one chosen item comes from
// GetResult, several only from GetResults, and after a cancel neither gives any.
class FakeFileOpenDialog final : public IFileOpenDialog, public Counted {
 public:
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override {
    if (iid == IID_IUnknown || iid == IID_IModalWindow || iid == IID_IFileDialog ||
        iid == IID_IFileOpenDialog) {
      *out = static_cast<IFileOpenDialog*>(this);
      AddRef();
      return S_OK;
    }
    *out = nullptr;
    return E_NOINTERFACE;
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return AddReference(); }
  ULONG STDMETHODCALLTYPE Release() override { return DropReference(); }

  HRESULT STDMETHODCALLTYPE Show(HWND owner) override {
    g_record.shown = true;
    g_record.owner = owner;
    if (g_picks.while_shown) g_picks.while_shown();
    return g_picks.cancel ? HRESULT_FROM_WIN32(ERROR_CANCELLED) : S_OK;
  }
  HRESULT STDMETHODCALLTYPE SetFileTypes(UINT count, const COMDLG_FILTERSPEC* types) override {
    for (UINT i = 0; i < count; ++i) g_record.file_types.emplace_back(types[i].pszName, types[i].pszSpec);
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE SetFileTypeIndex(UINT) override { return S_OK; }
  HRESULT STDMETHODCALLTYPE GetFileTypeIndex(UINT* index) override {
    *index = 1;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE Advise(IFileDialogEvents*, DWORD*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE Unadvise(DWORD) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE SetOptions(FILEOPENDIALOGOPTIONS options) override {
    g_record.options_set = options;
    options_ = options;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE GetOptions(FILEOPENDIALOGOPTIONS* options) override {
    g_record.options_read = true;
    *options = options_;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE SetDefaultFolder(IShellItem*) override { return S_OK; }
  HRESULT STDMETHODCALLTYPE SetFolder(IShellItem*) override { return S_OK; }
  HRESULT STDMETHODCALLTYPE GetFolder(IShellItem**) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE GetCurrentSelection(IShellItem**) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE SetFileName(LPCWSTR) override { return S_OK; }
  HRESULT STDMETHODCALLTYPE GetFileName(LPWSTR*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE SetTitle(LPCWSTR) override { return S_OK; }
  HRESULT STDMETHODCALLTYPE SetOkButtonLabel(LPCWSTR) override { return S_OK; }
  HRESULT STDMETHODCALLTYPE SetFileNameLabel(LPCWSTR) override { return S_OK; }
  HRESULT STDMETHODCALLTYPE GetResult(IShellItem** item) override {
    g_record.asked_for_single_result = true;
    *item = nullptr;
    if (!g_record.shown || g_picks.cancel || g_picks.items.size() != 1) return E_UNEXPECTED;
    *item = new FakeItem(g_picks.items.front());
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE AddPlace(IShellItem*, FDAP) override { return S_OK; }
  HRESULT STDMETHODCALLTYPE SetDefaultExtension(LPCWSTR) override { return S_OK; }
  HRESULT STDMETHODCALLTYPE Close(HRESULT) override { return S_OK; }
  HRESULT STDMETHODCALLTYPE SetClientGuid(REFGUID) override { return S_OK; }
  HRESULT STDMETHODCALLTYPE ClearClientData() override { return S_OK; }
  HRESULT STDMETHODCALLTYPE SetFilter(IShellItemFilter*) override { return S_OK; }
  HRESULT STDMETHODCALLTYPE GetResults(IShellItemArray** items) override {
    g_record.asked_for_results = true;
    *items = nullptr;
    if (!g_record.shown || g_picks.cancel) return E_UNEXPECTED;
    *items = new FakeItemArray(g_picks.items);
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE GetSelectedItems(IShellItemArray**) override { return E_NOTIMPL; }

 private:
  FILEOPENDIALOGOPTIONS options_ = FOS_PATHMUSTEXIST | FOS_FILEMUSTEXIST | FOS_NOCHANGEDIR;
};

HRESULT CreateFakeFileOpenDialog(IFileOpenDialog** dialog) {
  ++g_record.created;
  g_record.shown = false;
  *dialog = new FakeFileOpenDialog();
  return S_OK;
}

}  // namespace

void UseFakeFileDialog(FileDialogPicks picks) {
  g_picks = std::move(picks);
  g_record = FileDialogRecord{};
  g_use_fake = true;
}

void UseSystemFileDialog() { g_use_fake = false; }

const FileDialogRecord& FakeFileDialogRecord() { return g_record; }

}  // namespace opalwing::shell::testing

namespace opalwing::shell {

// In place of the program's system_file_dialog.cpp: the stand-in when a test asks
// for it, else the system's dialog as the program makes it.
HRESULT CreateFileOpenDialog(IFileOpenDialog** dialog) {
  *dialog = nullptr;
  if (testing::g_use_fake) return testing::CreateFakeFileOpenDialog(dialog);
  return CoCreateInstance(CLSID_FileOpenDialog, nullptr, CLSCTX_ALL, IID_IFileOpenDialog,
                          reinterpret_cast<void**>(dialog));
}

}  // namespace opalwing::shell
