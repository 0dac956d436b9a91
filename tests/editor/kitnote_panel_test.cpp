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
    uidrive::Click(uidrive::FindButton({app->UtilitiesPage()}, "Kitnote"));
    testsupport::Pump(*app);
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
