// Resource ids of minihost.exe, shared by its resource script and its code.
#pragma once

#define IDR_MAIN_MENU 100
#define IDR_ACCELERATORS 101

#define IDD_SELECT_BY_NAME 200
#define IDC_NAME_LIST 201
#define IDC_ALL 202
#define IDC_NONE 203

#define ID_FILE_OPEN 40001
#define ID_FILE_SAVE 40002
#define ID_FILE_SAVE_AS 40003
#define ID_FILE_EXIT 40004
#define ID_EDIT_SELECT_BY_NAME 40010
#define ID_EDIT_DELETE 40011
#define ID_GROUP_OPEN 40020
#define ID_GROUP_CLOSE 40021
