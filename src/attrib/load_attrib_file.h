#pragma once

#include <windows.h>

#include "attrib/attrib_table.h"

// Asks for an attribute file with the common open dialog and reads it into `table`.
// 1 when a file was chosen, opened and read. A cancel empties `label` (256 chars) and
// keeps the table; otherwise `label` gets the file's name without its folder and the
// table is emptied first, so a file that cannot be opened leaves it empty (result 0).
int LoadAttribFile(HWND owner, char* label, AttribTable& table);
