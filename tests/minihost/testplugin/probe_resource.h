// Resource ids of the test plug-in.
#pragma once

#define IDD_PROBE_PANEL 101
#define IDD_PROBE_ABOUT 102

#define IDC_PROBE_PICK 1001
#define IDC_PROBE_FIELD 1002
#define IDC_PROBE_FLAG 1003
#define IDC_PROBE_CHANGES 1004
#define IDC_PROBE_LIFE 1005
#define IDC_PROBE_PICKED 1006
#define IDC_PROBE_CHOICE 1007
#define IDC_PROBE_BROWSE 1008
