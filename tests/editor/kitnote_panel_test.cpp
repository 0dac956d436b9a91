// The real Kitnote panel in MiniHost, in this process, for what a script cannot reach:
// keys while the Data field has the focus, and a list notification without a selection.

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>

#include "host_app.h"
#include "host_pump.h"
#include "plugin_loader.h"
#include "resource.h"
#include "uidrive/controls.h"
#include "uidrive/tree_click.h"

namespace {

std::string ExeFolder() {
  char path[MAX_PATH * 4];
  DWORD n = GetModuleFileNameA(nullptr, path, sizeof path);
  std::string exe(path, n);
  return exe.substr(0, exe.find_last_of("\\/"));
}

class KitnoteInHost : public ::testing::Test {
 protected:
  void SetUp() override {
    plugins = minihost::LoadPlugins(ExeFolder() + "\\plugins");
    ASSERT_EQ(plugins.plugins.size(), 1u) << (plugins.skipped.empty() ? "" : plugins.skipped[0]);
    app = std::make_unique<minihost::HostApp>(GetModuleHandleA(nullptr), plugins);
    ASSERT_TRUE(app->Create(SW_SHOWNORMAL));
    char temp[MAX_PATH];
    GetTempPathA(sizeof temp, temp);
    scenePath = std::string(temp) + "kitnote_panel_test.json";
    std::FILE* f = std::fopen(scenePath.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fputs(R"({"nodes": [{"name": "Box01"}, {"name": "Box02"}]})", f);
    std::fclose(f);
    std::string error;
    ASSERT_TRUE(app->LoadScene(scenePath, error)) << error;
    OpenUtility("Kitnote");
    ASSERT_NE(Control(IDC_DATA), nullptr);
  }
  void TearDown() override {
    app.reset();
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
    minihost::UnloadPlugins(plugins);
    DeleteFileA(scenePath.c_str());
  }

  HWND Control(int id) { return uidrive::FindControl(app->UtilityPages(), id); }
  void OpenUtility(const std::string& name) {
    uidrive::Click(uidrive::FindButton({app->UtilitiesPage()}, name));
    testsupport::Pump(*app);
  }
  void Focus(HWND control) {
    SetFocus(control);
    testsupport::Pump(*app);
  }
  void Press(UINT vk) {
    uidrive::PostKeyPress(GetFocus(), vk);
    testsupport::Pump(*app);
  }
  void Click(const std::string& name) {
    HTREEITEM item = uidrive::FindTreeItem(app->SceneWindow(), name);
    ASSERT_NE(item, nullptr) << name;
    uidrive::ClickTreeItem(app->SceneWindow(), item, false);
    testsupport::Pump(*app);
  }
  bool InScene(const char* name) { return app->GetScene().FindByName(name) != nullptr; }

  minihost::PluginSet plugins;
  std::unique_ptr<minihost::HostApp> app;
  std::string scenePath;
};

TEST_F(KitnoteInHost, DeleteEditsTheFocusedDataFieldAndDeletesOnceTheFocusMovesOn) {
  Click("Box01");
  HWND data = Control(IDC_DATA);
  SetFocus(data);
  testsupport::Pump(*app);
  EXPECT_FALSE(AcceleratorsEnabled());
  SetWindowTextA(data, "oak");
  SendMessageA(GetFocus(), EM_SETSEL, 0, 0);
  uidrive::PostKeyPress(GetFocus(), VK_DELETE);
  testsupport::Pump(*app);
  EXPECT_EQ(uidrive::TextOf(data), "ak");
  EXPECT_TRUE(InScene("Box01"));

  SetFocus(Control(IDC_GET));
  testsupport::Pump(*app);
  EXPECT_TRUE(AcceleratorsEnabled());
  uidrive::PostKeyPress(app->SceneWindow(), VK_DELETE);
  testsupport::Pump(*app);
  EXPECT_FALSE(InScene("Box01"));
  EXPECT_EQ(uidrive::TextOf(data), "ak");
}

// Enter and Escape on a page reach the focused control and never close the utility, so
// text not yet put stays in the Data field; Tab still moves on to the next control.
TEST_F(KitnoteInHost, EnterAndEscapeOnAPageLeaveTheUtilityOpen) {
  struct Case {
    const char* utility;
    int control;
  };
  for (Case c : {Case{"Kitnote", IDC_DATA}, Case{"Kitroll", IDC_IGNORE_ATTRIBS}}) {
    OpenUtility(c.utility);
    HWND control = Control(c.control);
    ASSERT_NE(control, nullptr) << c.utility;
    if (c.control == IDC_DATA) SetWindowTextA(control, "not yet put");
    for (UINT vk : {VK_RETURN, VK_ESCAPE}) {
      SCOPED_TRACE(std::string(c.utility) + (vk == VK_RETURN ? " Enter" : " Escape"));
      Focus(control);
      Press(vk);
      ASSERT_NE(app->OpenUtilityClass(), nullptr);
      EXPECT_STREQ(app->OpenUtilityClass()->ClassName(), c.utility);
      EXPECT_EQ(Control(c.control), control);
    }
    if (c.control == IDC_DATA) {
      EXPECT_EQ(uidrive::TextOf(control), "not yet put");
    }
    Focus(control);
    Press(VK_TAB);
    HWND next = GetNextDlgTabItem(GetParent(control), control, FALSE);
    EXPECT_EQ(GetFocus(), next) << c.utility;
  }
}

// A utility that closes while its Data field has the focus (and the shortcuts are off)
// leaves the host's shortcuts working.
TEST_F(KitnoteInHost, ShortcutsWorkAfterKitnoteClosesWithTheDataFieldFocused) {
  Click("Box01");
  Focus(Control(IDC_DATA));
  ASSERT_FALSE(AcceleratorsEnabled());
  app->CloseUtility();
  testsupport::Pump(*app);
  EXPECT_TRUE(AcceleratorsEnabled());
  uidrive::PostKeyPress(app->SceneWindow(), VK_DELETE);
  testsupport::Pump(*app);
  EXPECT_FALSE(InScene("Box01"));
}

// The attribute list reports a change while no entry is selected (no file loaded): no
// attribute is chosen and the Data field stays as it is.
TEST_F(KitnoteInHost, ListChangeWithoutASelectedEntryChangesNothing) {
  Click("Box01");
  HWND list = Control(IDC_ATTRIB_LIST);
  ASSERT_EQ(SendMessageA(list, CB_GETCURSEL, 0, 0), CB_ERR);
  SetWindowTextA(Control(IDC_DATA), "draft");
  SendMessageA(GetParent(list), WM_COMMAND, MAKEWPARAM(IDC_ATTRIB_LIST, CBN_SELCHANGE),
               reinterpret_cast<LPARAM>(list));
  testsupport::Pump(*app);
  EXPECT_EQ(uidrive::TextOf(Control(IDC_DATA)), "draft");
}

}  // namespace
