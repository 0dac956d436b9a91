// Resource ids of Kitroll.dlu, shared by the resource script and the code.
#pragma once

#define IDD_CENSUS_PANEL 103
#define IDD_CENSUS_LIST 104
#define IDD_ATTRIB_PANEL 105
#define IDD_ABOUT 108

#define IDB_ROW_IMAGES 105
#define IDB_ROW_MASK 106

#define IDC_SELECT_PARTS 1003
#define IDC_ATTRIB_FILE 1004
#define IDC_GET 1005
#define IDC_PUT 1006
#define IDC_CENSUS_LIST 1015
#define IDC_EXPLODE_GROUPS 1017
#define IDC_IGNORE_ATTRIBS 1018
#define IDC_SUBGROUPS 1018
#define IDC_ATTRIB_LIST 1019
#define IDC_DATA 1022
#define IDC_FILE_LABEL 1029
