// The host core library's custom controls and window services, driven through their real
// windows under a recording parent.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/host.h"

namespace {

constexpr int kButtonId = 1003;
constexpr int kEditId = 1022;

struct Command {
  int id;
  int code;
  HWND from;
  BOOL checkedMeanwhile;
};

std::vector<Command> commands;
ICustButton* buttonSeenByParent = nullptr;
bool releaseOnClick = false;

LRESULT CALLBACK ParentProc(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == WM_COMMAND) {
    BOOL checked = buttonSeenByParent ? buttonSeenByParent->IsChecked() : FALSE;
    commands.push_back({LOWORD(wParam), HIWORD(wParam), reinterpret_cast<HWND>(lParam), checked});
    if (releaseOnClick && buttonSeenByParent) buttonSeenByParent->SetCheck(FALSE);
    return 0;
  }
  return DefWindowProcA(hWnd, msg, wParam, lParam);
}

class CoreControls : public ::testing::Test {
 protected:
  void SetUp() override {
    HINSTANCE inst = GetModuleHandleA(nullptr);
    InitCustomControls(inst);
    WNDCLASSA wc{};
    wc.lpfnWndProc = ParentProc;
    wc.hInstance = inst;
    wc.lpszClassName = "CoreTestParent";
    RegisterClassA(&wc);
    parent = CreateWindowA("CoreTestParent", "parent", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 400,
                           300, nullptr, nullptr, inst, nullptr);
    button = CreateWindowA("CustButton", "Select Parts", WS_CHILD | WS_VISIBLE | WS_TABSTOP, 10, 10,
                           120, 30, parent, reinterpret_cast<HMENU>(kButtonId), inst, nullptr);
    edit = CreateWindowA("CustEdit", "", WS_CHILD | WS_VISIBLE | WS_TABSTOP, 10, 60, 200, 24,
                         parent, reinterpret_cast<HMENU>(kEditId), inst, nullptr);
    ASSERT_NE(button, nullptr);
    ASSERT_NE(edit, nullptr);
    commands.clear();
    releaseOnClick = false;
  }
  void TearDown() override {
    buttonSeenByParent = nullptr;
    DestroyWindow(parent);
  }
  std::vector<Command> CommandsFrom(int id) const {
    std::vector<Command> out;
    for (const Command& c : commands)
      if (c.id == id) out.push_back(c);
    return out;
  }
  COLORREF PixelAt(HWND w, int x, int y) {
    UpdateWindow(w);
    HDC dc = GetDC(w);
    COLORREF c = GetPixel(dc, x, y);
    ReleaseDC(w, dc);
    return c;
  }

  HWND parent = nullptr;
  HWND button = nullptr;
  HWND edit = nullptr;
};

TEST_F(CoreControls, InterfacesOnlyForTheirOwnClass) {
  HWND plain =
      CreateWindowA("BUTTON", "x", WS_CHILD, 0, 0, 10, 10, parent, nullptr, nullptr, nullptr);
  EXPECT_EQ(GetICustButton(plain), nullptr);
  EXPECT_EQ(GetICustButton(edit), nullptr);
  EXPECT_EQ(GetICustEdit(button), nullptr);
  EXPECT_EQ(GetICustButton(nullptr), nullptr);
  ICustButton* b = GetICustButton(button);
  ICustEdit* e = GetICustEdit(edit);
  EXPECT_NE(b, nullptr);
  EXPECT_NE(e, nullptr);
  ReleaseICustButton(b);
  ReleaseICustEdit(e);
}

TEST_F(CoreControls, CheckButtonNotifiesWhilePressedAndStaysPressed) {
  ICustButton* b = GetICustButton(button);
  b->SetType(CBT_CHECK);
  buttonSeenByParent = b;
  SendMessageA(button, BM_CLICK, 0, 0);
  ASSERT_EQ(CommandsFrom(kButtonId).size(), 1u);
  Command c = CommandsFrom(kButtonId)[0];
  EXPECT_EQ(c.code, BN_CLICKED);
  EXPECT_EQ(c.from, button);
  EXPECT_TRUE(c.checkedMeanwhile);
  EXPECT_TRUE(b->IsChecked());
  b->SetCheck(FALSE);
  EXPECT_FALSE(b->IsChecked());

  // A panel that releases the button in its handler leaves it released.
  releaseOnClick = true;
  SendMessageA(button, BM_CLICK, 0, 0);
  EXPECT_TRUE(CommandsFrom(kButtonId).back().checkedMeanwhile);
  EXPECT_FALSE(b->IsChecked());
  ReleaseICustButton(b);
}

TEST_F(CoreControls, PushButtonDoesNotStayPressed) {
  ICustButton* b = GetICustButton(button);
  buttonSeenByParent = b;
  SendMessageA(button, BM_CLICK, 0, 0);
  ASSERT_EQ(CommandsFrom(kButtonId).size(), 1u);
  EXPECT_FALSE(b->IsChecked());
  ReleaseICustButton(b);
}

TEST_F(CoreControls, MouseClickCountsOnlyWhenReleasedInside) {
  struct Case {
    int upX, upY;
    std::size_t clicks;
  };
  const Case cases[] = {{60, 15, 1}, {500, 15, 0}, {60, -40, 0}};
  for (const Case& k : cases) {
    commands.clear();
    SendMessageA(button, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(60, 15));
    SendMessageA(button, WM_LBUTTONUP, 0, MAKELPARAM(k.upX, k.upY));
    EXPECT_EQ(CommandsFrom(kButtonId).size(), k.clicks) << k.upX << "," << k.upY;
  }
}

TEST_F(CoreControls, PressedCheckButtonShowsItsHighlightColour) {
  ICustButton* b = GetICustButton(button);
  b->SetType(CBT_CHECK);
  b->SetHighlightColor(RGB(192, 255, 192));
  COLORREF released = PixelAt(button, 6, 6);
  b->SetCheck(TRUE);
  EXPECT_EQ(PixelAt(button, 6, 6), RGB(192, 255, 192));
  b->SetCheck(FALSE);
  EXPECT_EQ(PixelAt(button, 6, 6), released);
  EXPECT_NE(released, RGB(192, 255, 192));
  ReleaseICustButton(b);
}

TEST_F(CoreControls, DisabledButtonIgnoresClicks) {
  EnableWindow(button, FALSE);
  SendMessageA(button, BM_CLICK, 0, 0);
  EXPECT_TRUE(CommandsFrom(kButtonId).empty());
}

TEST_F(CoreControls, GetTextWritesAtMostSizeMinusOneAndNul) {
  ICustEdit* e = GetICustEdit(edit);
  e->SetText("Hello");
  struct Case {
    int size;
    const char* expected;
  };
  const Case cases[] = {{1, ""}, {2, "H"}, {5, "Hell"}, {6, "Hello"}, {64, "Hello"}};
  for (const Case& k : cases) {
    char buf[80];
    std::fill(std::begin(buf), std::end(buf), 'x');
    e->GetText(buf, k.size);
    EXPECT_STREQ(buf, k.expected) << "size " << k.size;
    EXPECT_EQ(buf[k.size], 'x') << "wrote past size " << k.size;
  }
  // No room at all: nothing is written, not even the NUL.
  char untouched[2] = {'x', 'x'};
  e->GetText(untouched, 0);
  e->GetText(untouched, -5);
  EXPECT_EQ(untouched[0], 'x');
  ReleaseICustEdit(e);
}

TEST_F(CoreControls, EditTextThroughWindowMessages) {
  ICustEdit* e = GetICustEdit(edit);
  SetWindowTextA(edit, "typed");
  char buf[32];
  e->GetText(buf, sizeof buf);
  EXPECT_STREQ(buf, "typed");
  e->SetText("stored");
  GetWindowTextA(edit, buf, sizeof buf);
  EXPECT_STREQ(buf, "stored");
  e->SetText(nullptr);
  EXPECT_EQ(GetWindowTextLengthA(edit), 0);
  e->GetText(buf, sizeof buf);
  EXPECT_STREQ(buf, "");
  ReleaseICustEdit(e);
}

TEST_F(CoreControls, EditNotifiesParentWithItsOwnId) {
  SetFocus(edit);
  SendMessageA(edit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>("abc"));
  SetFocus(button);
  std::vector<int> codes;
  for (const Command& c : CommandsFrom(kEditId)) {
    EXPECT_EQ(c.from, edit);
    if (c.code == EN_SETFOCUS || c.code == EN_KILLFOCUS || c.code == EN_CHANGE)
      codes.push_back(c.code);
  }
  EXPECT_EQ(codes, (std::vector<int>{EN_SETFOCUS, EN_CHANGE, EN_KILLFOCUS}));
}

TEST(CoreServices, AcceleratorSwitch) {
  EXPECT_TRUE(AcceleratorsEnabled());
  DisableAccelerators();
  EXPECT_FALSE(AcceleratorsEnabled());
  DisableAccelerators();
  EXPECT_FALSE(AcceleratorsEnabled());
  EnableAccelerators();
  EXPECT_TRUE(AcceleratorsEnabled());
}

TEST(CoreServices, CenterWindowCentresOverParent) {
  HWND parent = CreateWindowA("STATIC", "p", WS_POPUP | WS_VISIBLE, 100, 80, 400, 300, nullptr,
                              nullptr, nullptr, nullptr);
  HWND child = CreateWindowA("STATIC", "c", WS_POPUP | WS_VISIBLE, 0, 0, 100, 50, nullptr, nullptr,
                             nullptr, nullptr);
  CenterWindow(child, parent);
  RECT rc;
  GetWindowRect(child, &rc);
  EXPECT_EQ(rc.left, 100 + (400 - 100) / 2);
  EXPECT_EQ(rc.top, 80 + (300 - 50) / 2);
  EXPECT_EQ(rc.right - rc.left, 100);
  DestroyWindow(child);
  DestroyWindow(parent);
}

}  // namespace
