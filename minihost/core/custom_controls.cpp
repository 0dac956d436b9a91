// The exported custom-control services: class registration and the control interfaces.

#include <algorithm>
#include <string>

#include "cust_button.h"
#include "cust_edit.h"
#include "cust_messages.h"
#include "host/host.h"

namespace {

HINSTANCE CoreInstance() {
  HMODULE self = nullptr;
  GetModuleHandleExA(
      GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
      reinterpret_cast<LPCSTR>(&CoreInstance), &self);
  return self;
}

bool HasClass(HWND control, const char* className) {
  char name[64];
  return control != nullptr && GetClassNameA(control, name, sizeof name) > 0 &&
         lstrcmpiA(name, className) == 0;
}

class CustButtonHandle final : public ICustButton {
 public:
  explicit CustButtonHandle(HWND control) : control_(control) {}
  void SetType(int type) override { SendMessageA(control_, CBM_SETTYPE, type, 0); }
  void SetHighlightColor(COLORREF color) override {
    SendMessageA(control_, CBM_SETHIGHLIGHT, color, 0);
  }
  void SetCheck(BOOL checked) override {
    SendMessageA(control_, BM_SETCHECK, checked ? BST_CHECKED : BST_UNCHECKED, 0);
  }
  BOOL IsChecked() override { return SendMessageA(control_, BM_GETCHECK, 0, 0) == BST_CHECKED; }

 private:
  HWND control_;
};

class CustEditHandle final : public ICustEdit {
 public:
  explicit CustEditHandle(HWND control) : control_(control) {}
  void GetText(char* buffer, int size) override {
    if (buffer == nullptr || size <= 0) return;
    auto length = static_cast<int>(SendMessageA(control_, WM_GETTEXTLENGTH, 0, 0));
    std::string text(static_cast<std::size_t>(length) + 1, '\0');
    SendMessageA(control_, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(text.data()));
    text.resize(lstrlenA(text.c_str()));
    std::size_t n = std::min(text.size(), static_cast<std::size_t>(size - 1));
    text.copy(buffer, n);
    buffer[n] = '\0';
  }
  void SetText(const char* text) override {
    SendMessageA(control_, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text ? text : ""));
  }

 private:
  HWND control_;
};

}  // namespace

void InitCustomControls(HINSTANCE) {
  // Registered once, globally, from the core library, so that templates of every module
  // find them.
  HINSTANCE core = CoreInstance();
  RegisterCustButton(core);
  RegisterCustEdit(core);
}

ICustButton* GetICustButton(HWND control) {
  return HasClass(control, kCustButtonClass) ? new CustButtonHandle(control) : nullptr;
}

void ReleaseICustButton(ICustButton* button) {
  delete static_cast<CustButtonHandle*>(button);
}

ICustEdit* GetICustEdit(HWND control) {
  return HasClass(control, kCustEditClass) ? new CustEditHandle(control) : nullptr;
}

void ReleaseICustEdit(ICustEdit* edit) {
  delete static_cast<CustEditHandle*>(edit);
}
