#include "uidrive/screenshot.h"

#include <algorithm>
#include <cstdint>

#include "uidrive/file_write.h"

// Written through WriteWholeFile, not through stb's own unchecked stdio.
#define STBI_WRITE_NO_STDIO
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include "stb_image_write.h"

namespace uidrive {

namespace {

// Children are copied after their parent, bottom sibling first, so that each lands on top
// of what it covers.
void CopyWindow(HWND w, HDC target, const RECT& bounds) {
  if (!IsWindowVisible(w)) return;
  RECT r;
  GetWindowRect(w, &r);
  HDC dc = GetWindowDC(w);
  BitBlt(target, r.left - bounds.left, r.top - bounds.top, r.right - r.left, r.bottom - r.top, dc,
         0, 0, SRCCOPY);
  ReleaseDC(w, dc);
  HWND child = GetWindow(w, GW_CHILD);
  if (!child) return;
  for (HWND c = GetWindow(child, GW_HWNDLAST); c; c = GetWindow(c, GW_HWNDPREV))
    CopyWindow(c, target, bounds);
}

void AppendBytes(void* context, void* data, int size) {
  static_cast<std::string*>(context)->append(static_cast<const char*>(data),
                                             static_cast<std::size_t>(size));
}

bool Fail(std::string* error, const std::string& why) {
  if (error) *error = why;
  return false;
}

}  // namespace

bool SaveScreenshot(const std::vector<HWND>& windows, const std::string& path, std::string* error) {
  RECT bounds{};
  bool any = false;
  for (HWND w : windows) {
    if (!IsWindowVisible(w)) continue;
    RedrawWindow(w, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
    RECT r;
    GetWindowRect(w, &r);
    if (!any) bounds = r;
    UnionRect(&bounds, &bounds, &r);
    any = true;
  }
  if (!any) return Fail(error, "no window is shown");
  int width = bounds.right - bounds.left;
  int height = bounds.bottom - bounds.top;
  BITMAPINFO bi{};
  bi.bmiHeader.biSize = sizeof bi.bmiHeader;
  bi.bmiHeader.biWidth = width;
  bi.bmiHeader.biHeight = -height;
  bi.bmiHeader.biPlanes = 1;
  bi.bmiHeader.biBitCount = 32;
  bi.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  HDC mem = CreateCompatibleDC(nullptr);
  HBITMAP bitmap = CreateDIBSection(mem, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
  if (!bitmap) {
    DeleteDC(mem);
    return Fail(error,
                "cannot make a bitmap of " + std::to_string(width) + "x" + std::to_string(height));
  }
  HGDIOBJ old = SelectObject(mem, bitmap);
  RECT all{0, 0, width, height};
  FillRect(mem, &all, GetSysColorBrush(COLOR_DESKTOP));
  for (HWND w : windows) CopyWindow(w, mem, bounds);
  GdiFlush();
  std::vector<std::uint8_t> rgb(static_cast<std::size_t>(width) * height * 3);
  const auto* px = static_cast<const std::uint8_t*>(bits);
  for (std::size_t i = 0; i < static_cast<std::size_t>(width) * height; ++i) {
    rgb[i * 3] = px[i * 4 + 2];
    rgb[i * 3 + 1] = px[i * 4 + 1];
    rgb[i * 3 + 2] = px[i * 4];
  }
  SelectObject(mem, old);
  DeleteObject(bitmap);
  DeleteDC(mem);
  // Made in memory and written here, where every write is checked.
  std::string png;
  if (!stbi_write_png_to_func(AppendBytes, &png, width, height, 3, rgb.data(), width * 3))
    return Fail(error,
                "cannot make a PNG of " + std::to_string(width) + "x" + std::to_string(height));
  return WriteWholeFile(path, png, error);
}

}  // namespace uidrive
