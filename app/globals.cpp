// The program-wide objects, defined together so that they are constructed in this order and
// destroyed in the reverse one.
#include "app/globals.h"

#include "app/tessaly_app.h"

CMyTessalyApp theApp;
tessaly::CPackageReader g_package;
tessaly::CInfoList g_infoList;
tessaly::WString g_strSaveEn;
tessaly::WString g_strSaveTc;
