// Identifiers of Tessaly.exe's resources, shared by the resource script and the program.
#pragma once

// The embedded package's identifier IDR_INFO_PACKAGE, which the package layer reads it by.
#include "package/package_resource.h"
// The texts that winui shows, which this program's string table holds.
#include "winui/winui_resource.h"

#define IDM_ABOUTBOX 0x0010
// Outside 16 to 31, which all open the About box.
#define IDM_RESTORE 0x0030
#define IDD_ABOUTBOX 100
#define IDS_ABOUTBOX 101
#define IDD_MAIN_DIALOG 102
#define IDD_RESTORE_DIALOG 103
#define IDR_MAINFRAME 128

#define IDC_EN_TO_TC 1002
#define IDC_INFO_TEXT 1003
#define IDC_FORUM_LINK 1004
#define IDC_PATH_EN 1005
#define IDC_LABEL_EN 1006
#define IDC_PATH_TC 1007
#define IDC_LABEL_TC 1008
#define IDC_LINK_NOTE 1009
#define IDC_TC_TO_EN 1010
#define IDC_RESTORE 1011
#define IDC_KEPT_LIST 1012
#define IDC_KEPT_NOTE 1013

// Texts of the restore item and its dialog.
#define IDS_RESTORE_ITEM 201
#define IDS_KEPT_COLUMN_FIELD 202
#define IDS_KEPT_COLUMN_EDITION 203
#define IDS_KEPT_COLUMN_TIME 204
#define IDS_KEPT_COLUMN_SIZE 205
#define IDS_KEPT_COLUMN_COMMAND 206
#define IDS_KEPT_NOTE 207
#define IDS_KEPT_NONE 208
#define IDS_RESTORE_QUESTION 209
#define IDS_RESTORE_QUESTION_NO_SAVE 210
#define IDS_RESTORE_DONE 211
#define IDS_RESTORE_DONE_NO_SAVE 212
#define IDS_RESTORE_DAMAGED 213
#define IDS_RESTORE_NOTHING 214
#define IDS_RESTORE_NOT_WHOLE 215
#define IDS_KEPT_COLUMN_WRITTEN 216
#define IDS_KEPT_COLUMN_SAME 217
#define IDS_RESTORE_CHANGED 218

// Texts of the conversions: the words for editions and commands, the questions, the refusals and
// the completion message.
#define IDS_EDITION_EN 220
#define IDS_EDITION_TC 221
#define IDS_EDITION_UNKNOWN 222
#define IDS_COMMAND_EN_TO_TC 223
#define IDS_COMMAND_TC_TO_EN 224
#define IDS_COMMAND_RESTORE 225
#define IDS_COMMAND_BACKUP_FILE 226
#define IDS_FIELD_EN 227
#define IDS_FIELD_TC 228
#define IDS_FIELD_BACKUP 229
#define IDS_COMMAND_UNKNOWN_ORIGIN 219
#define IDS_CONVERSION_DONE 230
#define IDS_SOURCE_OTHER_EDITION 231
#define IDS_SOURCE_NOT_WHOLE 232
#define IDS_TARGET_NEWER 233
#define IDS_REFUSED_EMPTY_SOURCE 234
#define IDS_REFUSED_EMPTY_TARGET 235
#define IDS_REFUSED_SOURCE_IS_BACKUP 236
#define IDS_REFUSED_SOURCE_IS_TEMPORARY 237
#define IDS_REFUSED_NO_TARGET_FOLDER 238
#define IDS_REFUSED_BUSY 239
#define IDS_REFUSED_HELD_OPEN 240
#define IDS_NOTHING_CHANGED 241
#define IDS_REFUSED_TARGET_IN_HISTORY 242
#define IDS_REFUSED_TARGET_CHANGED 243
#define IDS_CONVERSION_UNCONFIRMED 244
#define IDS_NOTE_TEMPORARY_LEFT 245
#define IDS_NOTE_UNGUARDED 246
#define IDS_RESTORE_UNCONFIRMED 247
#define IDS_NOTE_CONVERTED_LEFT 248
#define IDS_NOTE_HISTORY_UNCONFIRMED 249

// A file that cannot be a save by its length, %1 where its path goes.
#define IDS_SAVE_TOO_SHORT 250
#define IDS_SAVE_TOO_LARGE 251

// A file of the run's own that could not be removed, %1 where its path goes.
#define IDS_NOTE_LEFT_BEHIND 252

// The link control's address is the string of the same id.
#define IDS_FORUM_LINK_URL IDC_FORUM_LINK
