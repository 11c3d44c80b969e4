#pragma once

// The drafting floor's list: every command family registers its commands and system functions
// into the program's tables. A second call changes nothing.
void registerDrafting();
