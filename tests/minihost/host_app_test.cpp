// MiniHost's host window driven in this process with the test plug-in: its utility pages,
// selection reports, accelerators, the select-by-name dialog and plug-in loading.

#include <gtest/gtest.h>

#include <windows.h>
#include <dlgs.h>

#include <cstdio>
#include <functional>
#include <iterator>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "app_resource.h"
#include "testplugin/probe_resource.h"
#include "host_app.h"
#include "host_pump.h"
#include "plugin_loader.h"
#include "scene/scene_file.h"
#include "uidrive/controls.h"
#include "uidrive/dialog_watch.h"
#include "uidrive/file_dialog.h"
#include "uidrive/tree_click.h"

namespace minihost {
namespace {

using ProbeCountsFn = void (*)(int*, int*, int*);
using Names = std::vector<std::string>;

std::string ExeFolder() {
  char path[MAX_PATH * 4];
  DWORD n = GetModuleFileNameA(nullptr, path, sizeof path);
  std::string exe(path, n);
  return exe.substr(0, exe.find_last_of("\\/"));
}

std::string ProbeFolder(const char* which) {
  return ExeFolder() + "\\testplugins\\" + which;
}

// Box01, Box02, [Chair01] closed {Leg01, Seat01}, [Desk01] open {Drawer01, [Handle01]
// closed {Knob01}}, Cone01.
constexpr char kScene[] = R"({"nodes": [
  {"name": "Box01"}, {"name": "Box02"},
  {"name": "Chair01", "group": true, "children": [{"name": "Leg01"}, {"name": "Seat01"}]},
  {"name": "Desk01", "group": true, "open": true, "children": [
    {"name": "Drawer01"},
    {"name": "Handle01", "group": true, "children": [{"name": "Knob01"}]}]},
  {"name": "Cone01"}]})";

class HostWithProbe : public ::testing::Test {
 protected:
  void SetUp() override {
    plugins = LoadPlugins(ProbeFolder("good"));
    ASSERT_EQ(plugins.plugins.size(), 1u) << (plugins.skipped.empty() ? "" : plugins.skipped[0]);
    counts = reinterpret_cast<ProbeCountsFn>(
        reinterpret_cast<void*>(GetProcAddress(plugins.plugins[0].module, "ProbeCounts")));
    ASSERT_NE(counts, nullptr);
    StartHost();
  }
  // A host of its own on a fresh copy of kScene.
  void StartHost() {
    app.reset();
    app = std::make_unique<HostApp>(GetModuleHandleA(nullptr), plugins);
    ASSERT_TRUE(app->Create(SW_SHOWNORMAL));
    char temp[MAX_PATH];
    GetTempPathA(sizeof temp, temp);
    scenePath = std::string(temp) + "minihost_host_test.json";
    std::FILE* f = std::fopen(scenePath.c_str(), "wb");
    std::fputs(kScene, f);
    std::fclose(f);
    std::string error;
    ASSERT_TRUE(app->LoadScene(scenePath, error)) << error;
    testsupport::Pump(*app);
  }
  void TearDown() override {
    app.reset();
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
    UnloadPlugins(plugins);
    DeleteFileA(scenePath.c_str());
  }

  void OpenProbe() {
    HWND button = uidrive::FindButton({app->UtilitiesPage()}, "Probe");
    ASSERT_NE(button, nullptr);
    uidrive::Click(button);
    testsupport::Pump(*app);
  }
  HWND PageControl(int id) { return uidrive::FindControl(app->UtilityPages(), id); }
  std::string PageText(int id) { return uidrive::TextOf(PageControl(id)); }
  void Click(const std::string& shown, bool ctrl = false) {
    HTREEITEM item = uidrive::FindTreeItem(app->SceneWindow(), shown);
    ASSERT_NE(item, nullptr) << shown;
    uidrive::ClickTreeItem(app->SceneWindow(), item, ctrl);
    testsupport::Pump(*app);
  }
  Names Selection() {
    Names names;
    for (int i = 0; i < app->GetSelNodeCount(); ++i) names.push_back(app->GetSelNode(i)->GetName());
    return names;
  }
  int Changes() {
    int begun = 0, ended = 0, changes = 0;
    counts(&begun, &ended, &changes);
    return changes;
  }
  std::pair<int, int> Life() {
    int begun = 0, ended = 0, changes = 0;
    counts(&begun, &ended, &changes);
    return {begun, ended};
  }

  PluginSet plugins;
  ProbeCountsFn counts = nullptr;
  std::unique_ptr<HostApp> app;
  std::string scenePath;
};

TEST_F(HostWithProbe, UtilitiesPageListsOnlyPublicUtilitiesUnderTheirCategory) {
  std::vector<std::string> texts;
  for (HWND c : uidrive::Children({app->UtilitiesPage()})) texts.push_back(uidrive::TextOf(c));
  EXPECT_EQ(texts, (Names{"MiniHost Tests", "Probe"}));
}

TEST_F(HostWithProbe, OpenCloseAndReopenGiveFreshPagesWithAboutClosed) {
  auto [begun0, ended0] = Life();
  OpenProbe();
  std::vector<HWND> first = app->UtilityPages();
  ASSERT_EQ(first.size(), 2u);
  EXPECT_TRUE(IsWindowVisible(first[0]));
  EXPECT_FALSE(IsWindowVisible(first[1]));
  EXPECT_EQ(Life(), std::make_pair(begun0 + 1, ended0));

  // Its title bar opens the About-like page.
  uidrive::Click(app->Panel().TitleBar(first[1]));
  testsupport::Pump(*app);
  EXPECT_TRUE(IsWindowVisible(first[1]));

  uidrive::Click(uidrive::FindButton(first, "Close"));
  testsupport::Pump(*app);
  EXPECT_TRUE(app->UtilityPages().empty());
  EXPECT_FALSE(IsWindow(first[0]));
  EXPECT_FALSE(IsWindow(first[1]));
  EXPECT_EQ(Life(), std::make_pair(begun0 + 1, ended0 + 1));

  OpenProbe();
  std::vector<HWND> second = app->UtilityPages();
  ASSERT_EQ(second.size(), 2u);
  EXPECT_TRUE(IsWindowVisible(second[0]));
  EXPECT_FALSE(IsWindowVisible(second[1]));
  EXPECT_EQ(PageText(IDC_PROBE_LIFE),
            "opened " + std::to_string(begun0 + 2) + " closed " + std::to_string(ended0 + 1));

  // Opening it again ends the open one first.
  OpenProbe();
  EXPECT_EQ(Life(), std::make_pair(begun0 + 3, ended0 + 2));
  EXPECT_EQ(app->UtilityPages().size(), 2u);
}

TEST_F(HostWithProbe, PagesThatDoNotFitScroll) {
  OpenProbe();
  std::vector<HWND> pages = app->UtilityPages();
  app->Panel().SetOpen(pages[1], true);
  HWND panel = app->Panel().Window();
  auto top = [&](HWND w) {
    RECT r;
    GetWindowRect(w, &r);
    MapWindowPoints(HWND_DESKTOP, panel, reinterpret_cast<POINT*>(&r), 2);
    return r.top;
  };
  // Stacked in order under their title bars.
  EXPECT_LT(top(app->UtilitiesPage()), top(pages[0]));
  EXPECT_LT(top(pages[0]), top(app->Panel().TitleBar(pages[1])));
  EXPECT_LT(top(app->Panel().TitleBar(pages[1])), top(pages[1]));

  SetWindowPos(app->GetMAXHWnd(), nullptr, 0, 0, 600, 220, SWP_NOMOVE | SWP_NOZORDER);
  testsupport::Pump(*app);
  SCROLLINFO si{};
  si.cbSize = sizeof si;
  si.fMask = SIF_ALL;
  GetScrollInfo(panel, SB_VERT, &si);
  RECT client;
  GetClientRect(panel, &client);
  EXPECT_GT(si.nMax + 1, client.bottom);
  int before = top(pages[1]);
  SendMessageA(panel, WM_VSCROLL, SB_PAGEDOWN, 0);
  EXPECT_LT(top(pages[1]), before);
  SendMessageA(panel, WM_VSCROLL, SB_PAGEUP, 0);
  EXPECT_EQ(top(pages[1]), before);
}

// The colours in the window's place as the main window's surface holds them, as a
// screenshot copies them: a window that was not drawn again is one flat colour.
std::set<COLORREF> ShownColours(HWND w) {
  RECT r;
  GetWindowRect(w, &r);
  HDC dc = GetWindowDC(w);
  std::set<COLORREF> colours;
  for (int y = 0; y < r.bottom - r.top; y += 2)
    for (int x = 0; x < r.right - r.left; x += 2) colours.insert(GetPixel(dc, x, y));
  ReleaseDC(w, dc);
  return colours;
}

// After Maximize, after Restore and after a change of width alone, each title bar and each
// open page lies in the panel's client area and is drawn, not left blank.
TEST_F(HostWithProbe, PanelIsDrawnAfterEachChangeOfSize) {
  OpenProbe();
  HWND main = app->GetMAXHWnd();
  HWND panel = app->Panel().Window();
  const std::function<void()> changes[] = {
      [&] { ShowWindow(main, SW_MAXIMIZE); },
      [&] { ShowWindow(main, SW_RESTORE); },
      [&] { SetWindowPos(main, nullptr, 0, 0, 900, 600, SWP_NOMOVE | SWP_NOZORDER); },
  };
  for (std::size_t i = 0; i < std::size(changes); ++i) {
    SCOPED_TRACE(i);
    changes[i]();
    testsupport::Pump(*app);
    RECT client;
    GetClientRect(panel, &client);
    MapWindowPoints(panel, HWND_DESKTOP, reinterpret_cast<POINT*>(&client), 2);
    for (HWND page : app->Panel().Pages()) {
      for (HWND w : {app->Panel().TitleBar(page), page}) {
        if (!IsWindowVisible(w)) continue;
        RECT r, inside;
        GetWindowRect(w, &r);
        EXPECT_TRUE(IntersectRect(&inside, &r, &client) && EqualRect(&inside, &r))
            << uidrive::TextOf(w);
        EXPECT_GT(ShownColours(w).size(), 1u) << uidrive::TextOf(w);
      }
    }
  }
}

TEST_F(HostWithProbe, EverySelectionChangeIsReportedAndNothingElse) {
  OpenProbe();
  struct Step {
    const char* what;
    std::function<void()> act;
    Names selection;
    int reports;
  };
  HWND tree = app->SceneWindow();
  const Step steps[] = {
      {"click Box01", [&] { Click("Box01"); }, {"Box01"}, 1},
      {"click Box01 again", [&] { Click("Box01"); }, {"Box01"}, 0},
      {"ctrl-click closed group member's head",
       [&] { Click("[Chair01]", true); },
       {"Box01", "Chair01", "Leg01", "Seat01"},
       1},
      {"click open group member", [&] { Click("Drawer01"); }, {"Drawer01"}, 1},
      {"ctrl-click Drawer01 off", [&] { Click("Drawer01", true); }, {}, 1},
      {"click empty space, nothing selected",
       [&] {
         uidrive::ClickTreeSpace(tree);
         testsupport::Pump(*app);
       },
       {},
       0},
      {"click closed inner group", [&] { Click("[Handle01]"); }, {"Handle01", "Knob01"}, 1},
      {"Delete key",
       [&] {
         SetFocus(tree);
         uidrive::PostKeyPress(tree, VK_DELETE);
         testsupport::Pump(*app);
       },
       {},
       1},
  };
  for (const Step& s : steps) {
    int before = Changes();
    s.act();
    EXPECT_EQ(Selection(), s.selection) << s.what;
    EXPECT_EQ(Changes() - before, s.reports) << s.what;
  }
  EXPECT_EQ(uidrive::FindTreeItem(tree, "[Handle01]"), nullptr);
  EXPECT_EQ(app->GetINodeByHandle(0), nullptr);
  EXPECT_EQ(PageText(IDC_PROBE_CHANGES), "changes " + std::to_string(Changes()) + ": ");
}

TEST_F(HostWithProbe, DeletedNodesNoLongerResolve) {
  scene::SceneNode* box = app->GetScene().FindByName("Box02");
  NodeHandle boxHandle = box->Handle();
  NodeHandle legHandle = app->GetScene().FindByName("Leg01")->Handle();
  NodeHandle coneHandle = app->GetScene().FindByName("Cone01")->Handle();
  EXPECT_EQ(app->GetINodeByHandle(boxHandle), box);
  Click("Box02");
  uidrive::PostKeyPress(app->SceneWindow(), VK_DELETE);
  testsupport::Pump(*app);
  Click("[Chair01]");
  uidrive::PostKeyPress(app->SceneWindow(), VK_DELETE);
  testsupport::Pump(*app);
  EXPECT_EQ(app->GetINodeByHandle(boxHandle), nullptr);
  EXPECT_EQ(app->GetINodeByHandle(legHandle), nullptr);
  EXPECT_EQ(app->GetScene().FindByName("Seat01"), nullptr);
  ASSERT_NE(app->GetINodeByHandle(coneHandle), nullptr);

  // A scene loaded afterwards gives its nodes new handles: old ones stay dead.
  std::string error;
  ASSERT_TRUE(app->LoadScene(scenePath, error)) << error;
  EXPECT_EQ(app->GetINodeByHandle(coneHandle), nullptr);
  EXPECT_EQ(app->GetINodeByHandle(boxHandle), nullptr);
  EXPECT_NE(app->GetScene().FindByName("Box02"), nullptr);
}

TEST_F(HostWithProbe, GroupMenuOpensAndClosesTheSelectedGroup) {
  OpenProbe();
  HWND main = app->GetMAXHWnd();
  auto menu = [&](int id) {
    PostMessageA(main, WM_COMMAND, MAKEWPARAM(id, 0), 0);
    testsupport::Pump(*app);
  };
  Click("[Chair01]");
  EXPECT_EQ(uidrive::FindTreeItem(app->SceneWindow(), "Leg01"), nullptr);
  menu(ID_GROUP_OPEN);
  Click("Leg01");
  EXPECT_EQ(Selection(), (Names{"Leg01"}));
  int before = Changes();
  // Closing from a member closes its group and selects the group whole.
  menu(ID_GROUP_CLOSE);
  EXPECT_EQ(uidrive::FindTreeItem(app->SceneWindow(), "Leg01"), nullptr);
  EXPECT_EQ(Selection(), (Names{"Chair01", "Leg01", "Seat01"}));
  EXPECT_EQ(Changes(), before + 1);
}

// Closing the window and File > Exit ask first when the scene has unsaved changes: Cancel
// keeps the host open, No closes it with the file as it was, Yes saves the scene first.
TEST_F(HostWithProbe, ClosingWithUnsavedChangesAsksFirst) {
  struct Case {
    bool fromMenu;
    const char* answer;
    bool closes;
    bool saved;
  };
  const Case cases[] = {{false, "Cancel", false, false},
                        {true, "Cancel", false, false},
                        {true, "No", true, false},
                        {false, "Yes", true, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.fromMenu ? "File > Exit, " : "close, ") + c.answer);
    StartHost();
    Click("Box01");
    app->DeleteSelected();
    std::string asked;
    uidrive::OnNextDialog([&](HWND d) {
      asked = uidrive::TextOf(uidrive::FindControl({d}, 0xFFFF));
      uidrive::Click(uidrive::FindButton({d}, c.answer));
    });
    HWND main = app->GetMAXHWnd();
    if (c.fromMenu) {
      SendMessageA(main, WM_COMMAND, MAKEWPARAM(ID_FILE_EXIT, 0), 0);
    } else {
      SendMessageA(main, WM_CLOSE, 0, 0);
    }
    testsupport::Pump(*app);
    EXPECT_EQ(uidrive::DropPendingWatches(), 0u);
    EXPECT_EQ(asked, "Save changes to minihost_host_test.json?");
    EXPECT_EQ(IsWindow(main) == FALSE, c.closes);
    scene::Scene saved;
    std::string error;
    ASSERT_TRUE(scene::LoadSceneFile(scenePath, saved, error)) << error;
    EXPECT_EQ(saved.FindByName("Box01") == nullptr, c.saved);
  }
}

// The text background an item is drawn with, the tree painted into a bitmap of its own
// that starts out black.
COLORREF ItemBackground(HWND tree, const std::string& shown) {
  HTREEITEM item = uidrive::FindTreeItem(tree, shown);
  RECT text{};
  if (!item || !TreeView_GetItemRect(tree, item, &text, TRUE)) return CLR_INVALID;
  RECT client;
  GetClientRect(tree, &client);
  HDC dc = CreateCompatibleDC(nullptr);
  HBITMAP bitmap = CreateBitmap(client.right, client.bottom, 1, 32, nullptr);
  HGDIOBJ old = SelectObject(dc, bitmap);
  FillRect(dc, &client, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
  SendMessageA(tree, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(dc), PRF_CLIENT);
  COLORREF color = GetPixel(dc, text.left + 1, text.top + 1);
  SelectObject(dc, old);
  DeleteObject(bitmap);
  DeleteDC(dc);
  return color;
}

TEST_F(HostWithProbe, SceneViewDrawsTheSelectionWithAndWithoutTheFocus) {
  HWND tree = app->SceneWindow();
  Click("Box02");
  Click("[Chair01]", true);
  ASSERT_EQ(GetFocus(), tree);
  EXPECT_EQ(ItemBackground(tree, "Box02"), GetSysColor(COLOR_HIGHLIGHT));
  EXPECT_EQ(ItemBackground(tree, "[Chair01]"), GetSysColor(COLOR_HIGHLIGHT));
  EXPECT_NE(ItemBackground(tree, "Box01"), GetSysColor(COLOR_HIGHLIGHT));
  EXPECT_NE(ItemBackground(tree, "Cone01"), GetSysColor(COLOR_HIGHLIGHT));

  // Without the focus the selection still shows, as the tree shows its own.
  SetFocus(app->GetMAXHWnd());
  testsupport::Pump(*app);
  EXPECT_EQ(ItemBackground(tree, "Box02"), GetSysColor(COLOR_BTNFACE));
  EXPECT_NE(ItemBackground(tree, "Box01"), GetSysColor(COLOR_BTNFACE));

  Click("Box01");
  EXPECT_EQ(ItemBackground(tree, "Box01"), GetSysColor(COLOR_HIGHLIGHT));
  EXPECT_NE(ItemBackground(tree, "Box02"), GetSysColor(COLOR_HIGHLIGHT));
}

TEST_F(HostWithProbe, AcceleratorsOffWhileTheCustEditHasTheFocus) {
  OpenProbe();
  int dialogs = 0;
  auto watchForDialogs = [&] {
    uidrive::OnNextDialog([&](HWND d) {
      ++dialogs;
      uidrive::CancelDialog(d);
    });
  };
  watchForDialogs();
  HWND edit = PageControl(IDC_PROBE_FIELD);
  SetFocus(edit);
  EXPECT_FALSE(AcceleratorsEnabled());
  uidrive::PostKeyPress(GetFocus(), 'H');
  testsupport::Pump(*app);
  EXPECT_EQ(uidrive::TextOf(edit), "h");
  EXPECT_EQ(dialogs, 0);

  // Back in the scene view the same key opens the select-by-name dialog.
  uidrive::DropPendingWatches();
  dialogs = 0;
  watchForDialogs();
  SetFocus(app->SceneWindow());
  EXPECT_TRUE(AcceleratorsEnabled());
  uidrive::PostKeyPress(app->SceneWindow(), 'H');
  testsupport::Pump(*app);
  EXPECT_EQ(dialogs, 1);
  EXPECT_EQ(uidrive::TextOf(edit), "h");
}

TEST_F(HostWithProbe, CheckButtonStaysPressedWhileItsDialogRuns) {
  OpenProbe();
  uidrive::OnNextDialog([](HWND d) { uidrive::CancelDialog(d); });
  uidrive::Click(PageControl(IDC_PROBE_PICK));
  testsupport::Pump(*app);
  EXPECT_EQ(PageText(IDC_PROBE_PICKED), "pressed, cancelled");
  EXPECT_FALSE(uidrive::IsChecked(PageControl(IDC_PROBE_PICK)));
}

// A File command that fails says why in a box, the same text a script reports, and
// leaves the scene as it was.
TEST_F(HostWithProbe, FailedFileCommandsSayWhyInABox) {
  std::string caption, text;
  auto readBox = [&](HWND box) {
    caption = uidrive::TextOf(box);
    text = uidrive::TextOf(uidrive::FindControl({box}, 0xFFFF));
    uidrive::PressDialogButton(box, IDOK);
  };
  const std::string refused = scenePath + ".refused.json";
  std::FILE* f = std::fopen(refused.c_str(), "wb");
  std::fputs("{\"nodes\": [}", f);
  std::fclose(f);
  uidrive::OnNextDialog([&](HWND dialog) {
    uidrive::OnNextDialog(readBox);
    uidrive::AnswerFileDialog(dialog, refused);
  });
  SendMessageA(app->GetMAXHWnd(), WM_COMMAND, ID_FILE_OPEN, 0);
  EXPECT_EQ(caption, "Open");
  EXPECT_EQ(text.rfind(refused + ":1:12: syntax error", 0), 0u) << text;
  EXPECT_EQ(app->FileCommandError(), text);
  EXPECT_FALSE(app->FileCommandRunning());
  EXPECT_NE(app->GetScene().FindByName("Chair01"), nullptr);
  DeleteFileA(refused.c_str());

  // The scene's own file replaced by a folder: Save cannot put the new file in its place.
  DeleteFileA(scenePath.c_str());
  ASSERT_TRUE(CreateDirectoryA(scenePath.c_str(), nullptr));
  uidrive::OnNextDialog(readBox);
  SendMessageA(app->GetMAXHWnd(), WM_COMMAND, ID_FILE_SAVE, 0);
  RemoveDirectoryA(scenePath.c_str());
  EXPECT_EQ(caption, "Save");
  EXPECT_EQ(text.rfind(scenePath + ": not saved: cannot replace it: ", 0), 0u) << text;
  EXPECT_EQ(app->FileCommandError(), text);
}

// A path longer than Windows allows and a name that Windows keeps for a device, typed into
// File > Save As or File > Open, are refused with a box; the dialog stays up, and
// cancelling it leaves the scene and its file alone.
TEST_F(HostWithProbe, FileDialogsRefuseWhatWindowsCannotTake) {
  const std::string tooLong = scenePath + "." + std::string(300, 'd') + ".json";
  struct Refused {
    std::string typed, box;
  };
  const Refused cases[] = {
      {tooLong,
       "The path has " + std::to_string(tooLong.size()) + " characters; at most 259 are allowed."},
      {"Aux.json", "Aux.json: cannot be used: \"Aux\" is a reserved device name in Windows."},
      {"com1", "com1: cannot be used: \"com1\" is a reserved device name in Windows."},
  };
  for (const Refused& c : cases) {
    for (int command : {ID_FILE_SAVE_AS, ID_FILE_OPEN}) {
      SCOPED_TRACE(c.typed.substr(0, 20) + " " + std::to_string(command));
      std::string box;
      bool stillUp = false;
      uidrive::OnNextDialog([&](HWND dialog) {
        uidrive::OnNextOwnedDialog(
            dialog, [](HWND) { return true; },
            [&, dialog](HWND refusal) {
              box = uidrive::TextOf(uidrive::FindControl({refusal}, 0xFFFF));
              uidrive::PressDialogButton(refusal, IDOK);
              stillUp = IsWindowVisible(dialog) != FALSE;
              uidrive::CancelDialog(dialog);
            });
        SetDlgItemTextA(dialog, GetDlgItem(dialog, cmb13) ? cmb13 : edt1, c.typed.c_str());
        uidrive::PressDialogButton(dialog, IDOK);
      });
      SendMessageA(app->GetMAXHWnd(), WM_COMMAND, command, 0);
      EXPECT_EQ(box, c.box);
      EXPECT_TRUE(stillUp);
      EXPECT_TRUE(app->FileCommandError().empty());
      EXPECT_NE(app->GetScene().FindByName("Chair01"), nullptr);
    }
  }
}

// Runs the select-by-name dialog and answers it with `answer`; gives its list and result.
struct ByName {
  Names list;
  bool confirmed;
  Names selection;
};

class SelectByName : public HostWithProbe {
 protected:
  ByName Run(const std::function<void(HWND dialog, HWND list)>& answer) {
    ByName out;
    uidrive::OnNextDialog([&](HWND d) {
      HWND list = GetDlgItem(d, IDC_NAME_LIST);
      auto n = static_cast<int>(SendMessageA(list, LB_GETCOUNT, 0, 0));
      for (int i = 0; i < n; ++i) {
        char text[256] = {};
        SendMessageA(list, LB_GETTEXT, i, reinterpret_cast<LPARAM>(text));
        out.list.push_back(text);
      }
      answer(d, list);
    });
    out.confirmed = app->DoHitByNameDialog();
    out.selection = Selection();
    return out;
  }
  static void Press(HWND dialog, const char* label) {
    uidrive::Click(uidrive::FindButton({dialog}, label));
  }
  static std::function<void(HWND, HWND)> PickRows(std::vector<int> rows) {
    return [rows](HWND d, HWND list) {
      SendMessageA(list, LB_SETSEL, FALSE, -1);
      for (int r : rows) SendMessageA(list, LB_SETSEL, TRUE, r);
      Press(d, "Select");
    };
  }
};

TEST_F(SelectByName, ListsSceneOrderWithClosedGroupsAsHeads) {
  ByName r = Run([](HWND d, HWND) { Press(d, "Cancel"); });
  EXPECT_EQ(r.list, (Names{"Box01", "Box02", "[Chair01]", "[Desk01]", "  Drawer01", "  [Handle01]",
                           "Cone01"}));
}

TEST_F(SelectByName, PicksBecomeTheSelection) {
  struct Case {
    const char* what;
    std::function<void(HWND, HWND)> answer;
    Names selection;
  };
  const Case cases[] = {
      {"list order, closed group whole",
       PickRows({6, 2, 4}),
       {"Chair01", "Leg01", "Seat01", "Drawer01", "Cone01"}},
      {"open group's head alone", PickRows({3}), {"Desk01"}},
      {"closed group inside an open one", PickRows({5}), {"Handle01", "Knob01"}},
      {"All",
       [](HWND d, HWND) {
         Press(d, "All");
         Press(d, "Select");
       },
       {"Box01", "Box02", "Chair01", "Leg01", "Seat01", "Desk01", "Drawer01", "Handle01", "Knob01",
        "Cone01"}},
      {"None",
       [](HWND d, HWND list) {
         SendMessageA(list, LB_SETSEL, TRUE, 0);
         Press(d, "None");
         Press(d, "Select");
       },
       {}},
  };
  for (const Case& c : cases) {
    Click("Box02");
    ByName r = Run(c.answer);
    EXPECT_TRUE(r.confirmed) << c.what;
    EXPECT_EQ(r.selection, c.selection) << c.what;
  }
}

// The dialog opens with the selection highlighted (a closed group as its head), so that
// Select alone keeps it.
TEST_F(SelectByName, OpensWithTheSelectionHighlighted) {
  Click("Box02");
  Click("[Chair01]", true);
  Click("Drawer01", true);
  std::vector<int> highlighted;
  ByName r = Run([&](HWND d, HWND list) {
    auto n = static_cast<int>(SendMessageA(list, LB_GETCOUNT, 0, 0));
    for (int i = 0; i < n; ++i)
      if (SendMessageA(list, LB_GETSEL, i, 0) > 0) highlighted.push_back(i);
    Press(d, "Select");
  });
  EXPECT_EQ(highlighted, (std::vector<int>{1, 2, 4}));
  EXPECT_TRUE(r.confirmed);
  EXPECT_EQ(r.selection, (Names{"Box02", "Chair01", "Leg01", "Seat01", "Drawer01"}));
}

TEST_F(SelectByName, CancelChangesNothing) {
  OpenProbe();
  Click("Box02");
  int before = Changes();
  ByName r = Run([](HWND d, HWND list) {
    SendMessageA(list, LB_SETSEL, TRUE, 0);
    Press(d, "Cancel");
  });
  EXPECT_FALSE(r.confirmed);
  EXPECT_EQ(r.selection, (Names{"Box02"}));
  EXPECT_EQ(Changes(), before);
}

TEST(PluginLoading, BrokenFilesAreSkippedWithTheirReason) {
  PluginSet set = LoadPlugins(ProbeFolder("mixed"));
  ASSERT_EQ(set.plugins.size(), 1u);
  EXPECT_EQ(set.plugins[0].file, "Probe.dlu");
  EXPECT_EQ(set.plugins[0].classes.size(), 3u);
  std::vector<ClassDesc*> utilities = UtilityClasses(set);
  ASSERT_EQ(utilities.size(), 1u);
  EXPECT_STREQ(utilities[0]->ClassName(), "Probe");
  ASSERT_EQ(set.skipped.size(), 6u);
  EXPECT_EQ(set.skipped[0],
            "Bad.dlu: skipped: cannot be loaded: not a 32-bit Windows library (error 193)");
  EXPECT_EQ(set.skipped[1],
            "LeastClasses.dlu: skipped: LibNumberClasses gives -2147483648; this host takes 0 "
            "to 1000 classes");
  EXPECT_EQ(set.skipped[2],
            "ManyClasses.dlu: skipped: LibNumberClasses gives 1000000; this host takes 0 to 1000 "
            "classes");
  EXPECT_EQ(set.skipped[3],
            "NegativeClasses.dlu: skipped: LibNumberClasses gives -1; this host takes 0 to 1000 "
            "classes");
  EXPECT_EQ(set.skipped[4], "NoVersion.dlu: skipped: has no entry point LibVersion");
  EXPECT_EQ(set.skipped[5],
            "OldVersion.dlu: skipped: version 0x0bb80600 is release 3000, interface 6; this "
            "host takes release 3000, interface 7");
  UnloadPlugins(set);
  PluginSet none = LoadPlugins(ProbeFolder("missing"));
  EXPECT_TRUE(none.plugins.empty());
  EXPECT_TRUE(none.skipped.empty());
  EXPECT_EQ(none.folderError, ProbeFolder("missing") + ": does not exist");
}

}  // namespace
}  // namespace minihost
