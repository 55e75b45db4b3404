#pragma once
// WebView2.h includes <EventToken.h> as the Windows SDK spells it; MinGW-w64
// ships the same header as <eventtoken.h>, and Linux file names are case
// sensitive.
#include <eventtoken.h>
