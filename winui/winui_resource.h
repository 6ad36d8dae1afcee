// Identifiers of the texts that winui itself shows; the program's string table holds them. Read by
// the resource compiler too, so it holds nothing but definitions.
#pragma once

#define IDS_WINUI_OUT_OF_MEMORY 0xE100
#define IDS_WINUI_UNEXPECTED_ERROR 0xE101
// The file dialog's filter, its parts separated by "|" where the dialog wants a zero.
#define IDS_WINUI_FILE_FILTER 0xE102
