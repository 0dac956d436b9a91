#include "command_panel.h"

#include <algorithm>

#include "window_self.h"

namespace minihost {

namespace {

constexpr char kPanelClass[] = "MiniHostCommandPanel";
constexpr int kTitleHeight = 18;
constexpr int kGap = 4;
constexpr int kLineStep = 20;

std::string TitleText(const std::string& caption, bool open) {
  return (open ? "- " : "+ ") + caption;
}

}  // namespace

bool CommandPanel::Create(HWND parent, HINSTANCE instance) {
  instance_ = instance;
  WNDCLASSA wc{};
  wc.lpfnWndProc = Proc;
  wc.hInstance = instance;
  wc.hCursor = LoadCursorA(nullptr, reinterpret_cast<LPCSTR>(IDC_ARROW));
  wc.hbrBackground = GetSysColorBrush(COLOR_BTNFACE);
  wc.lpszClassName = kPanelClass;
  RegisterClassA(&wc);
  window_ =
      CreateWindowExA(0, kPanelClass, "", WS_CHILD | WS_VISIBLE | WS_VSCROLL | WS_CLIPCHILDREN, 0,
                      0, 0, 0, parent, nullptr, instance, this);
  return window_ != nullptr;
}

void CommandPanel::AddPage(HWND page, const char* title, bool open) {
  std::string caption = title ? title : "";
  HWND bar = CreateWindowExA(0, "BUTTON", TitleText(caption, open).c_str(),
                             WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, 0, 0, 0, 0, window_, nullptr,
                             instance_, nullptr);
  SendMessageA(bar, WM_SETFONT, reinterpret_cast<WPARAM>(GetStockObject(DEFAULT_GUI_FONT)), 0);
  rollups_.push_back({bar, page, open, caption});
  Layout();
}

bool CommandPanel::RemovePage(HWND page) {
  auto it = std::find_if(rollups_.begin(), rollups_.end(),
                         [&](const Rollup& r) { return r.page == page; });
  if (it == rollups_.end()) return false;
  Rollup gone = *it;
  rollups_.erase(it);
  DestroyWindow(gone.page);
  DestroyWindow(gone.title);
  Layout();
  return true;
}

std::vector<HWND> CommandPanel::Pages() const {
  std::vector<HWND> pages;
  for (const Rollup& r : rollups_) pages.push_back(r.page);
  return pages;
}

HWND CommandPanel::TitleBar(HWND page) const {
  for (const Rollup& r : rollups_)
    if (r.page == page) return r.title;
  return nullptr;
}

bool CommandPanel::IsOpen(HWND page) const {
  for (const Rollup& r : rollups_)
    if (r.page == page) return r.open;
  return false;
}

void CommandPanel::SetOpen(HWND page, bool open) {
  Rollup* r = Find(page);
  if (!r || r->open == open) return;
  r->open = open;
  SetWindowTextA(r->title, TitleText(r->caption, open).c_str());
  Layout();
}

CommandPanel::Rollup* CommandPanel::Find(HWND page) {
  for (Rollup& r : rollups_)
    if (r.page == page) return &r;
  return nullptr;
}

void CommandPanel::Layout() {
  RECT client;
  GetClientRect(window_, &client);
  int width = client.right - client.left;
  int y = kGap;
  for (const Rollup& r : rollups_) {
    MoveWindow(r.title, kGap, y - scroll_, width - 2 * kGap, kTitleHeight, TRUE);
    y += kTitleHeight;
    RECT pr;
    GetWindowRect(r.page, &pr);
    int pageHeight = pr.bottom - pr.top;
    int pageWidth = pr.right - pr.left;
    if (r.open) {
      SetWindowPos(r.page, nullptr, std::max(0, (width - pageWidth) / 2), y - scroll_, 0, 0,
                   SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_SHOWWINDOW);
      y += pageHeight;
    } else {
      ShowWindow(r.page, SW_HIDE);
    }
    y += kGap;
  }
  contentHeight_ = y;
  int visible = client.bottom - client.top;
  int maxScroll = std::max(0, contentHeight_ - visible);
  if (scroll_ > maxScroll) {
    scroll_ = maxScroll;
    Layout();
    return;
  }
  SCROLLINFO si{};
  si.cbSize = sizeof si;
  si.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
  si.nMax = contentHeight_ - 1;
  si.nPage = static_cast<UINT>(visible);
  si.nPos = scroll_;
  SetScrollInfo(window_, SB_VERT, &si, TRUE);
  // The pages and title bars too: on Maximize the panel moves and grows, and Wine leaves
  // its children blank in the main window's new surface until they paint again, which an
  // invalidation of the panel alone (WS_CLIPCHILDREN) never asks of them.
  RedrawWindow(window_, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
}

void CommandPanel::OnTitleClicked(HWND title) {
  for (Rollup& r : rollups_)
    if (r.title == title) return SetOpen(r.page, !r.open);
}

void CommandPanel::OnScroll(int code, int track) {
  RECT client;
  GetClientRect(window_, &client);
  int page = client.bottom - client.top;
  int pos = scroll_;
  switch (code) {
    case SB_LINEUP:
      pos -= kLineStep;
      break;
    case SB_LINEDOWN:
      pos += kLineStep;
      break;
    case SB_PAGEUP:
      pos -= page;
      break;
    case SB_PAGEDOWN:
      pos += page;
      break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION:
      pos = track;
      break;
  }
  scroll_ = std::max(0, std::min(pos, std::max(0, contentHeight_ - page)));
  Layout();
}

LRESULT CALLBACK CommandPanel::Proc(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  auto* self = WindowSelf<CommandPanel>(hWnd, msg, lParam);
  switch (msg) {
    case WM_SIZE:
      if (self) self->Layout();
      return 0;
    case WM_COMMAND:
      if (self && HIWORD(wParam) == BN_CLICKED)
        self->OnTitleClicked(reinterpret_cast<HWND>(lParam));
      return 0;
    case WM_VSCROLL:
      if (self) self->OnScroll(LOWORD(wParam), HIWORD(wParam));
      return 0;
    case WM_MOUSEWHEEL:
      if (self) self->OnScroll(GET_WHEEL_DELTA_WPARAM(wParam) > 0 ? SB_LINEUP : SB_LINEDOWN, 0);
      return 0;
  }
  return DefWindowProcA(hWnd, msg, wParam, lParam);
}

}  // namespace minihost
