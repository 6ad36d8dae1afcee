// Identifiers of Tessaly.exe's resources, shared by the resource script and the program.
#pragma once

#define IDM_ABOUTBOX 0x0010
#define IDD_ABOUTBOX 100
#define IDS_ABOUTBOX 101
#define IDD_MAIN_DIALOG 102
#define IDR_MAINFRAME 128
#define IDR_INFO_PACKAGE 131

#define IDC_EN_TO_TC 1002
#define IDC_INFO_TEXT 1003
#define IDC_FORUM_LINK 1004
#define IDC_PATH_EN 1005
#define IDC_LABEL_EN 1006
#define IDC_PATH_TC 1007
#define IDC_LABEL_TC 1008
#define IDC_LINK_NOTE 1009
#define IDC_TC_TO_EN 1010

// The link control's address is the string of the same id.
#define IDS_FORUM_LINK_URL IDC_FORUM_LINK
