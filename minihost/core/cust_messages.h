#pragma once

// Messages of MiniHost's custom controls beyond the standard button and edit messages, for
// the host's own code and its UI drivers. A "CustButton" also answers BM_CLICK, BM_GETCHECK
// and BM_SETCHECK; a "CustEdit" answers WM_GETTEXT and WM_SETTEXT with its field's text.

#include <windows.h>

// CustButton: the type given by SetType (0 for a plain push button, CBT_CHECK).
constexpr UINT CBM_GETTYPE = WM_USER + 0x300;
constexpr UINT CBM_SETTYPE = WM_USER + 0x301;
// CustButton: wParam is the COLORREF drawn while the button is pressed.
constexpr UINT CBM_SETHIGHLIGHT = WM_USER + 0x302;
