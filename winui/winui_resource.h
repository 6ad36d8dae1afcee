// Identifiers of the texts that winui itself shows; the program's string table holds them. Read by
// the resource compiler too, so it holds nothing but definitions.
#pragma once

#define IDS_WINUI_OUT_OF_MEMORY 0xE100
#define IDS_WINUI_UNEXPECTED_ERROR 0xE101
// The file dialog's filter, its parts separated by "|" where the dialog wants a zero.
#define IDS_WINUI_FILE_FILTER 0xE102
// Said in English at start when no installed font can show the window's Chinese texts.
#define IDS_WINUI_NO_CJK_FONT 0xE103
// A file error's sentence for each cause, %1 where the path goes; and the note put before it when
// the backup failed.
#define IDS_WINUI_FILE_NONE 0xE110
#define IDS_WINUI_FILE_GENERIC 0xE111
#define IDS_WINUI_FILE_NOT_FOUND 0xE112
#define IDS_WINUI_FILE_BAD_PATH 0xE113
#define IDS_WINUI_FILE_TOO_MANY_OPEN 0xE114
#define IDS_WINUI_FILE_ACCESS_DENIED 0xE115
#define IDS_WINUI_FILE_INVALID 0xE116
#define IDS_WINUI_FILE_BAD_SEEK 0xE117
#define IDS_WINUI_FILE_HARD_IO 0xE118
#define IDS_WINUI_FILE_SHARING 0xE119
#define IDS_WINUI_FILE_LOCK 0xE11A
#define IDS_WINUI_FILE_DISK_FULL 0xE11B
#define IDS_WINUI_FILE_END_OF_FILE 0xE11C
#define IDS_WINUI_FILE_OUT_OF_MEMORY 0xE11D
#define IDS_WINUI_FILE_NOT_A_FILE 0xE11E
#define IDS_WINUI_FILE_LINK_REFUSED 0xE11F
#define IDS_WINUI_FILE_EXISTS 0xE120
#define IDS_WINUI_FILE_BACKUP_FAILED 0xE121
#define IDS_WINUI_FILE_IS_FOLDER 0xE122
#define IDS_WINUI_FILE_READ_ONLY_DISK 0xE123
#define IDS_WINUI_FILE_READ_ONLY 0xE124
#define IDS_WINUI_FILE_DEVICE 0xE125
#define IDS_WINUI_FILE_CLOUD_ONLY 0xE126
#define IDS_WINUI_FILE_NEW_FILES_TAKEN 0xE127
