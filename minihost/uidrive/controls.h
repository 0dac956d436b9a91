#pragma once

#include <windows.h>

#include <string>
#include <vector>

namespace uidrive {

// The modal dialog a user would act in now: the visible, enabled top-level "#32770" of
// this thread that owns no other such dialog; null when there is none.
HWND ActiveModalDialog();

// A dialog of this thread that is enabled but not shown yet: a modal dialog whose template
// lacks WS_VISIBLE is shown only once its message queue runs empty.
HWND PendingDialog();

// The window's class name.
std::string ClassOf(HWND window);
// The window's text; a "CustEdit" gives its field's text.
std::string TextOf(HWND window);

// Controls under each root, depth-first in child order.
std::vector<HWND> Descendants(const std::vector<HWND>& roots);
// Direct child controls of each root, in child (tab) order.
std::vector<HWND> Children(const std::vector<HWND>& roots);

// A push button, check box or radio button ("Button" other than a group box), or a
// "CustButton", whose text with the '&' marks taken out is `label`; null when none.
HWND FindButton(const std::vector<HWND>& roots, const std::string& label);
// The first control with this id; null when none.
HWND FindControl(const std::vector<HWND>& roots, int id);

// A "Button" of check box or radio kind, or a check-type "CustButton".
bool IsCheckable(HWND control);
bool IsChecked(HWND control);

// Clicks the control as the mouse would, posted, so that what the click opens runs in the
// caller's message loop.
bool Click(HWND control);
// Selects the item with exactly this text and notifies the parent (CBN_SELCHANGE, posted).
bool ChooseComboItem(HWND combo, const std::string& item, std::string* error);
// Posts a key's press and release to the window, as the keyboard would, so that the
// message loop's accelerators and TranslateMessage see it.
void PostKeyPress(HWND target, UINT vk);
// Focus in, the text replacing what the field held, focus out.
void TypeText(HWND control, const std::string& text);

}  // namespace uidrive
