#pragma once

#include <windows.h>

#include <string>
#include <vector>

namespace minihost {

// The command panel: rollup pages stacked in order, each under a title bar that opens and
// closes it, scrolled vertically when they do not fit.
class CommandPanel {
 public:
  bool Create(HWND parent, HINSTANCE instance);
  HWND Window() const { return window_; }

  // Adds a page (a child of Window()) at the end.
  void AddPage(HWND page, const char* title, bool open);
  // Destroys the page and its title bar; false when it is not one of ours.
  bool RemovePage(HWND page);
  std::vector<HWND> Pages() const;
  HWND TitleBar(HWND page) const;
  bool IsOpen(HWND page) const;
  void SetOpen(HWND page, bool open);
  void Layout();

 private:
  struct Rollup {
    HWND title;
    HWND page;
    bool open;
    std::string caption;
  };

  static LRESULT CALLBACK Proc(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam);
  void OnTitleClicked(HWND title);
  void OnScroll(int code, int track);
  Rollup* Find(HWND page);

  HWND window_ = nullptr;
  HINSTANCE instance_ = nullptr;
  std::vector<Rollup> rollups_;
  int scroll_ = 0;
  int contentHeight_ = 0;
};

}  // namespace minihost
