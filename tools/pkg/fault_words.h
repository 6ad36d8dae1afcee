// tessaly-pkg's words for what the package reader and the info text parser found wrong.
#pragma once

#include "package/info_list.h"
#include "package/package_entry.h"

namespace tessaly::pkg {

// A short English sentence for a package fault, for messages.
const char* PackageFaultText(PackageFault fault);

// A short English sentence for an info text fault, for messages.
const char* InfoFaultText(InfoFault fault);

}  // namespace tessaly::pkg
