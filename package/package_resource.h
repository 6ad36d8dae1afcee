// The resource that holds the program's embedded package: type "DATA", this identifier. Read by
// the resource compiler too, so it holds nothing but definitions.
#pragma once

#define IDR_INFO_PACKAGE 131
