// The census utility's pages in MiniHost's own command panel, run in this process: each
// opening adds a fresh "Parameter" panel and a closed "About" page, and closing removes
// both and clears what the utility held of the host.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "host_app.h"
#include "module/rollup_utility.h"
#include "plugin_loader.h"

namespace {

std::string PluginFolder() {
  char path[MAX_PATH];
  GetModuleFileNameA(nullptr, path, MAX_PATH);
  std::string folder(path);
  return folder.substr(0, folder.find_last_of('\\') + 1) + "plugins";
}

std::string Text(HWND window) {
  char text[256] = "";
  GetWindowTextA(window, text, sizeof text);
  return text;
}

class UtilityPages : public testing::Test {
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

TEST_F(UtilityPages, EachOpeningAddsAFreshPanelAndAClosedAboutPage) {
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

TEST_F(UtilityPages, ThePanelsCloseButtonClosesTheUtility) {
  app_->OpenUtility(census_);
  ASSERT_EQ(app_->UtilityPages().size(), 2u);
  SendMessageA(utility_->panelPage, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED),
               reinterpret_cast<LPARAM>(GetDlgItem(utility_->panelPage, IDOK)));
  EXPECT_EQ(app_->OpenUtilityClass(), nullptr);
  ExpectClosed();
}

}  // namespace
