// The census utility in MiniHost's own window, run in this process: its pages in the
// command panel, and the list window as the list view holds it.

#include <windows.h>

#include <commctrl.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "host_app.h"
#include "minihost_run.h"
#include "module/rollup_utility.h"
#include "plugin_loader.h"
#include "uidrive/controls.h"
#include "uidrive/dialog_watch.h"
#include "uidrive/file_dialog.h"

namespace {

std::string PluginFolder() {
  return ExeFolder() + "plugins";
}

// Runs this thread's messages, and so the modal loops that they open, until `done`.
bool PumpUntil(const std::function<bool()>& done) {
  DWORD start = GetTickCount();
  while (!done()) {
    if (GetTickCount() - start > 30000) return false;
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&msg);
      DispatchMessageA(&msg);
    }
    MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
  }
  return true;
}

std::string Text(HWND window) {
  char text[256] = "";
  GetWindowTextA(window, text, sizeof text);
  return text;
}

class CensusInHost : public testing::Test {
 protected:
  void SetUp() override {
    plugins_ = minihost::LoadPlugins(PluginFolder());
    for (ClassDesc* desc : minihost::UtilityClasses(plugins_))
      if (std::string(desc->ClassName()) == "Kitroll") census_ = desc;
    ASSERT_NE(census_, nullptr) << "Kitroll.dlu is not in " << PluginFolder();
    app_ = std::make_unique<minihost::HostApp>(GetModuleHandleA(nullptr), plugins_);
    ASSERT_TRUE(app_->Create(SW_HIDE));
    utility_ = static_cast<RollupUtility*>(static_cast<UtilityObj*>(census_->Create(FALSE)));
  }
  void TearDown() override {
    app_.reset();
    minihost::UnloadPlugins(plugins_);
    // The host's window posts WM_QUIT as it goes; left in the queue, it would end the next
    // test's first modal loop at once.
    MSG quit;
    while (PeekMessageA(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) {
    }
  }

  void ExpectClosed() {
    EXPECT_TRUE(app_->UtilityPages().empty());
    EXPECT_EQ(utility_->ip, nullptr);
    EXPECT_EQ(utility_->iu, nullptr);
    EXPECT_EQ(utility_->panelPage, nullptr);
    EXPECT_EQ(utility_->aboutPage, nullptr);
  }

  minihost::PluginSet plugins_;
  ClassDesc* census_ = nullptr;
  std::unique_ptr<minihost::HostApp> app_;
  RollupUtility* utility_ = nullptr;
};

TEST_F(CensusInHost, EachOpeningAddsAFreshPanelAndAClosedAboutPage) {
  std::vector<HWND> earlier;
  for (int opening = 0; opening < 3; ++opening) {
    SCOPED_TRACE("opening " + std::to_string(opening + 1));
    app_->OpenUtility(census_);
    std::vector<HWND> pages = app_->UtilityPages();
    ASSERT_EQ(pages.size(), 2u);
    EXPECT_EQ(utility_->panelPage, pages[0]);
    EXPECT_EQ(utility_->aboutPage, pages[1]);
    EXPECT_EQ(utility_->ip, static_cast<Interface*>(app_.get()));
    EXPECT_EQ(utility_->iu, static_cast<IUtil*>(app_.get()));
    EXPECT_EQ(Text(app_->Panel().TitleBar(pages[0])).find("Parameter") != std::string::npos, true);
    EXPECT_EQ(Text(app_->Panel().TitleBar(pages[1])).find("About") != std::string::npos, true);
    EXPECT_TRUE(app_->Panel().IsOpen(pages[0]));
    EXPECT_FALSE(app_->Panel().IsOpen(pages[1]));
    EXPECT_EQ(Text(GetDlgItem(pages[0], 1003)), "Select Parts");
    for (HWND page : earlier) EXPECT_FALSE(IsWindow(page));
    // The user opens the About page; the next opening closes it again.
    app_->Panel().SetOpen(pages[1], true);
    app_->CloseUtility();
    ExpectClosed();
    earlier = pages;
  }
}

TEST_F(CensusInHost, ThePanelsCloseButtonClosesTheUtility) {
  app_->OpenUtility(census_);
  ASSERT_EQ(app_->UtilityPages().size(), 2u);
  SendMessageA(utility_->panelPage, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED),
               reinterpret_cast<LPARAM>(GetDlgItem(utility_->panelPage, IDOK)));
  EXPECT_EQ(app_->OpenUtilityClass(), nullptr);
  ExpectClosed();
}

struct Column {
  std::string title;
  int format;
  int width;
};

// The list window over the host's window: its image list, its columns with their
// alignment and width, no extended styles, and "Select Parts" pressed while it is open.
TEST_F(CensusInHost, ListWindowHasItsRowImagesAndColumns) {
  std::string error;
  ASSERT_TRUE(app_->LoadScene(ExeFolder() + "census_cases\\census_scene.json", error)) << error;
  app_->OpenUtility(census_);
  HWND panel = utility_->panelPage;
  HWND attribFile = GetDlgItem(panel, 1004);
  HWND selectParts = GetDlgItem(panel, 1003);

  bool pressedWhileChoosing = false;
  uidrive::OnNextDialog([&](HWND open) {
    pressedWhileChoosing = uidrive::IsChecked(attribFile);
    uidrive::AnswerFileDialog(open, ExeFolder() + "census_cases\\parts.att");
  });
  uidrive::Click(attribFile);
  ASSERT_TRUE(PumpUntil([&] { return uidrive::TextOf(GetDlgItem(panel, 1029)) == "parts.att"; }));
  EXPECT_TRUE(pressedWhileChoosing);
  ASSERT_TRUE(PumpUntil([&] { return !uidrive::IsChecked(attribFile); }));

  uidrive::OnNextDialog([](HWND byName) {
    uidrive::Click(uidrive::FindButton({byName}, "All"));
    uidrive::Click(uidrive::FindButton({byName}, "Select"));
  });
  bool seen = false;
  HWND owner = nullptr;
  HIMAGELIST smallImages = nullptr, normalImages = nullptr;
  int images = 0, imageWidth = 0, imageHeight = 0, rows = 0;
  LRESULT extended = -1;
  std::string caption;
  std::vector<Column> columns;
  bool pressedWhileShown = false;
  uidrive::OnNextDialog([&](HWND window) {
    seen = true;
    caption = uidrive::TextOf(window);
    owner = GetWindow(window, GW_OWNER);
    HWND list = GetDlgItem(window, 1015);
    smallImages =
        reinterpret_cast<HIMAGELIST>(SendMessageA(list, LVM_GETIMAGELIST, LVSIL_SMALL, 0));
    normalImages =
        reinterpret_cast<HIMAGELIST>(SendMessageA(list, LVM_GETIMAGELIST, LVSIL_NORMAL, 0));
    images = ImageList_GetImageCount(smallImages);
    ImageList_GetIconSize(smallImages, &imageWidth, &imageHeight);
    extended = SendMessageA(list, LVM_GETEXTENDEDLISTVIEWSTYLE, 0, 0);
    rows = static_cast<int>(SendMessageA(list, LVM_GETITEMCOUNT, 0, 0));
    for (int i = 0;; ++i) {
      char title[64] = "";
      LVCOLUMNA column{};
      column.mask = LVCF_FMT | LVCF_WIDTH | LVCF_TEXT;
      column.pszText = title;
      column.cchTextMax = sizeof title;
      if (!SendMessageA(list, LVM_GETCOLUMNA, i, reinterpret_cast<LPARAM>(&column))) break;
      columns.push_back({title, column.fmt & LVCFMT_JUSTIFYMASK, column.cx});
    }
    pressedWhileShown = uidrive::IsChecked(selectParts);
    uidrive::CancelDialog(window);
  });
  uidrive::Click(selectParts);
  ASSERT_TRUE(PumpUntil(
      [&] { return seen && !uidrive::IsChecked(selectParts) && !uidrive::ActiveModalDialog(); }));

  EXPECT_EQ(caption, "Kitroll");
  EXPECT_EQ(owner, app_->GetMAXHWnd());
  EXPECT_NE(smallImages, nullptr);
  EXPECT_EQ(normalImages, nullptr);
  EXPECT_EQ(images, 2);
  EXPECT_EQ(imageWidth, 16);
  EXPECT_EQ(imageHeight, 15);
  EXPECT_EQ(extended, 0);
  EXPECT_EQ(rows, 5);  // the whole scene: Chair, Leg, Seat, Table and Lamp
  EXPECT_TRUE(pressedWhileShown);
  const Column expected[] = {{"Name", LVCFMT_LEFT, 100},
                             {"Count", LVCFMT_RIGHT, 50},
                             {"Material", LVCFMT_LEFT, 100},
                             {"Finish", LVCFMT_LEFT, 100}};
  ASSERT_EQ(columns.size(), std::size(expected));
  for (std::size_t i = 0; i < columns.size(); ++i) {
    EXPECT_EQ(columns[i].title, expected[i].title) << i;
    EXPECT_EQ(columns[i].format, expected[i].format) << i;
    EXPECT_EQ(columns[i].width, expected[i].width) << i;
  }
}

}  // namespace
