#pragma once

// Puts the drills and the record screen into the screen flow's routing.
void InstallScreenHooks();
