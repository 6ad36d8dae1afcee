// The program-wide objects that the main window and its commands share.
#pragma once

#include "package/info_list.h"
#include "package/package_reader.h"
#include "platform/wide_string.h"

class CMyTessalyApp;

extern CMyTessalyApp theApp;
extern tessaly::CPackageReader g_package;
extern tessaly::CInfoList g_infoList;
extern tessaly::WString g_strSaveEn;
extern tessaly::WString g_strSaveTc;
